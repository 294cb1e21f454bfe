#pragma once
// The progress and error records that the batch encoder passes by value to
// its callbacks, and the four callback signatures.

#include "Platform/Win32/WinTypes.h"

#include <cstddef>

struct BEProgressInfo {
    LONG lBatchPerMille;
    LONG lJobPerMille;
    LONG lReserved;
    LONG lJobIndex;
    LONG lSourceIndex;
    LONG lJobCount;
    LONGLONG llJobBytes;   // the writer's count, 0 below 1
    LONGLONG llBatchBytes; // jobs 0 to the current one
    char szDestFileName[260];
    char szSourceFileName[260];
    LONG lIsPlainFile;
    LONG lIsDVD;
    LONG lTitle;
    LONG lReserved2; // -1
    LONG lChapter;
    LONG lReserved3; // -1
    BYTE bReserved[12];
    LONG lPass;      // 1 or 2, -1 in a single-pass job
    LONG lPassCount; // 2 or 1
    BYTE bReserved2[4];
};
static_assert(sizeof(BEProgressInfo) == 608);
static_assert(offsetof(BEProgressInfo, lJobCount) == 20);
static_assert(offsetof(BEProgressInfo, llJobBytes) == 24);
static_assert(offsetof(BEProgressInfo, szDestFileName) == 40);
static_assert(offsetof(BEProgressInfo, szSourceFileName) == 300);
static_assert(offsetof(BEProgressInfo, lIsPlainFile) == 560);
static_assert(offsetof(BEProgressInfo, lChapter) == 576);
static_assert(offsetof(BEProgressInfo, lPass) == 596);
static_assert(offsetof(BEProgressInfo, lPassCount) == 600);

struct BEErrorInfo {
    HRESULT hr;
    char szErrorText[160];    // DirectShow's text for hr
    char szMessage[80];       // the engine's message
    char szDestFileName[260]; // the job's destination
    BYTE bReserved[292];
};
static_assert(sizeof(BEErrorInfo) == 796);
static_assert(offsetof(BEErrorInfo, szErrorText) == 4);
static_assert(offsetof(BEErrorInfo, szMessage) == 164);
static_assert(offsetof(BEErrorInfo, szDestFileName) == 244);
static_assert(offsetof(BEErrorInfo, bReserved) == 504);

// Called on the worker thread. A negative result of the progress or the
// error callback aborts the batch.
using BEStartCallback = LONG (*)(LONG reserved, void* context);
// result: 0 all jobs done, 1 aborted, else the HRESULT that ended the batch.
using BEStopCallback = LONG (*)(LONG result, void* context);
using BEProgressCallback = LONG (*)(BEProgressInfo progress, void* context);
using BEErrorCallback = LONG (*)(BEErrorInfo error, void* context);
