/*
 * Lays out the encoder's parameter block byte for byte and supplies its starting values. Callers
 * and Zrv5VideoEncoder copy the struct as raw memory, so size and member offsets are a binary
 * contract, which the static assertions check at compile time. DefaultZrv5EncoderBlock gives a
 * block that the encoder's own validation accepts.
 */
#pragma once
// The ZRV5 encoder's 420-byte parameter block, as exchanged through
// IZrv5Configuration (little-endian; bytes not named here are 0).

#include "Platform/Win32/WinTypes.h"

#include <cstddef>

inline constexpr CLSID CLSID_Zrv5VideoEncoder = {
    0x4444BBA8, 0x4D61, 0x492B, {0xB6, 0x50, 0xEE, 0x19, 0xB5, 0xE6, 0x98, 0x11}};

inline constexpr ULONG ZRV5_ENCODER_BLOCK_SIZE = 420;
// Counts the terminating null, which leaves 259 characters for the path itself.
inline constexpr size_t ZRV5_PATH_CHARS = 260;

enum Zrv5Pass : INT { ZRV5_PASS_SINGLE = 0, ZRV5_PASS_FIRST = 1, ZRV5_PASS_SECOND = 2 };
// The method matters when the block's resize member is nonzero; that member, not ZRV5_RESIZE_OFF,
// switches resizing.
enum Zrv5ResizeMethod : INT { ZRV5_RESIZE_OFF = -1, ZRV5_RESIZE_NORMAL = 0, ZRV5_RESIZE_SOFT = 1, ZRV5_RESIZE_SHARP = 2 };

// The numeric members are 4 bytes wide and the path is 260, a multiple of 4, so no padding arises:
// ten members take bytes 0 to 39, the path 40 to 299, and quality starts at 300. Numbers in member
// names are byte offsets.
struct Zrv5EncoderBlock {
    INT version;
    INT profile;
    // 0 H.263, 1 MPEG quantisation matrices.
    INT quantizationMode;
    INT reserved12;
    INT bFrames;
    INT numBFrames;
    INT pass;
    INT useQuantizer;
    INT kilobits;
    float quantizer;
    char statisticsPath[ZRV5_PATH_CHARS];
    // 0 highest .. 5 real time.
    INT quality;
    INT keyFrameInterval;
    INT constant308;
    INT reserved312[2];
    INT quarterPel;
    INT reserved324[4];
    // 0 progressive, 1 top field first, 2 bottom field first.
    INT interlaced;
    INT reserved344[5];
    INT resize;
    INT resizeMethod;
    INT resizeWidth;
    INT resizeHeight;
    INT reserved380;
    // 0 "ZRV5", 1 "DX50", 2 "XVID", 3 "MP4V", 4 "MP4S".
    INT fourcc;
    INT reserved388;
    float rcDeviation;
    INT psychovisualLevel;
    INT constant400;
    INT constant404;
    INT reserved408[1];
    INT contentType;
    INT reserved416;
};

static_assert(sizeof(Zrv5EncoderBlock) == ZRV5_ENCODER_BLOCK_SIZE);
static_assert(offsetof(Zrv5EncoderBlock, pass) == 24);
static_assert(offsetof(Zrv5EncoderBlock, quantizer) == 36);
static_assert(offsetof(Zrv5EncoderBlock, statisticsPath) == 40);
static_assert(offsetof(Zrv5EncoderBlock, quality) == 300);
static_assert(offsetof(Zrv5EncoderBlock, quarterPel) == 320);
static_assert(offsetof(Zrv5EncoderBlock, interlaced) == 340);
static_assert(offsetof(Zrv5EncoderBlock, resize) == 364);
static_assert(offsetof(Zrv5EncoderBlock, fourcc) == 384);
static_assert(offsetof(Zrv5EncoderBlock, rcDeviation) == 392);
static_assert(offsetof(Zrv5EncoderBlock, constant404) == 404);
static_assert(offsetof(Zrv5EncoderBlock, contentType) == 412);

// The block a new encoder holds: single pass at 128 kbit/s, "DX50".
inline Zrv5EncoderBlock DefaultZrv5EncoderBlock()
{
    // Zeroes the reserved members and the path, and leaves B-frames, resizing and the fixed
    // quantizer off.
    Zrv5EncoderBlock block = {};
    block.version = 5;
    // Takes effect once bFrames is set; likewise the quantizer of 4 waits for useQuantizer, and
    // until then kilobits rules.
    block.numBFrames = 1;
    block.kilobits = 128;
    block.quantizer = 4.0f;
    block.quality = 2;
    block.keyFrameInterval = 300;
    block.constant308 = 127;
    block.fourcc = 1;
    block.rcDeviation = 0.5f;
    block.constant400 = 1;
    block.constant404 = 1;
    return block;
}
