#pragma once
// The media analyser's three interfaces. Only the batch encoder's AddJob
// creates an analyser; no host reaches these interfaces.

#include "Platform/Com/Unknown.h"
#include "Ravlo2/Engine/GraphUtilities.h"

inline constexpr IID IID_IPlayerMediaAnalyzer = {
    0xB673ADAF, 0x7CB9, 0x4513, {0x83, 0x20, 0x7C, 0x10, 0x8D, 0x79, 0x37, 0xD5}};
inline constexpr IID IID_IPlayerDVDInfo = {
    0x78ED9D2E, 0xAE1C, 0x4A35, {0xA5, 0x5E, 0x8E, 0x26, 0x41, 0xF6, 0x3A, 0x54}};
inline constexpr IID IID_IRavloSourceMediaInfo = {
    0x14A962E2, 0x5DCB, 0x463C, {0xB1, 0x2C, 0xCF, 0xE3, 0x41, 0x2A, 0x7A, 0x1F}};

// No analysis fills it: it stays all zero.
struct SourceInformationRecord {
    BYTE bReserved[720];
};
static_assert(sizeof(SourceInformationRecord) == 720);

struct IPlayerMediaAnalyzer : IUnknown {
    STDMETHOD(Analyse)(LPCWSTR path, LONG reserved) PURE;                       // 3
    STDMETHOD(AnalyseA)(LPCSTR path, LONG reserved) PURE;                       // 4
    STDMETHOD(GetMediaType)(GUID* mediaType) PURE;                              // 5
    // Writes the name's length; with a buffer also the name, cut to fit.
    STDMETHOD(GetSourceTypeName)(LPSTR buffer, LONG bufferBytes, LONG* length) PURE;  // 6
    STDMETHOD(IsDVD)() PURE;                                                    // 7
    STDMETHOD(IsDVDVR)() PURE;                                                  // 8
    STDMETHOD(IsAudioCD)() PURE;                                                // 9
    STDMETHOD(IsMediaFile)() PURE;                                              // 10
    STDMETHOD(GetReservedValue)(LONG* value) PURE;                              // 11
    STDMETHOD(GetSourceCLSID)(CLSID* clsid) PURE;                               // 12

protected:
    ~IPlayerMediaAnalyzer() = default;
};

// Methods 3 to 21 pass their arguments to the title-information interface
// of the DVD or audio-CD source filter (methods 3-5 and 7-22 there).
struct IPlayerDVDInfo : IUnknown {
    STDMETHOD(GetVolumeInfo)(LONG* titleSetCount, LONG* discSide, LONG* regionMask) PURE;      // 3
    STDMETHOD(GetTitleLocation)(LONG title, LONG* titleSet, LONG* titleInSet) PURE;           // 4
    STDMETHOD(GetAngleCount)(LONG title, LONG* angleCount) PURE;                              // 5
    STDMETHOD(GetTitleSetCount)(LONG* count) PURE;                                            // 6
    STDMETHOD(GetTitleCount)(LONG* count) PURE;                                               // 7
    STDMETHOD(GetTitleDuration)(LONG title, LONG reserved, LONGLONG* duration, LONG reserved2) PURE;  // 8
    STDMETHOD(GetAudioStreamCount)(LONG title, LONG* count) PURE;                             // 9
    STDMETHOD(GetSubpictureStreamCount)(LONG title, LONG* count) PURE;                        // 10
    STDMETHOD(GetAudioLanguage)(LONG title, LONG stream, LONG* language) PURE;                // 11
    STDMETHOD(GetProgramChainCount)(LONG title, LONG* count) PURE;                            // 12
    STDMETHOD(GetSubpictureLanguage)(LONG title, LONG stream, LONG* language) PURE;           // 13
    STDMETHOD(GetChapterCount)(LONG title, LONG* count) PURE;                                 // 14
    STDMETHOD(GetChapterDuration)(LONG title, LONG chapter, LONG reserved, LONGLONG* duration) PURE;  // 15
    STDMETHOD(GetVideoAttributes)(LONG title, LONG* width, LONG* height, LONG* aspectX, LONG* aspectY,
                                  LONG* frameRate1000, LONG* mpegVersion, LONG* isPal, LONG* isLetterboxed) PURE;  // 16
    STDMETHOD(GetSelection)(LONG* title, LONG* chapter) PURE;                                 // 17
    STDMETHOD(GetMainTitle)(LONG* title) PURE;                                                // 18
    STDMETHOD(GetChapterStart)(LONG title, LONG chapter, LONG reserved, LONGLONG* start) PURE;  // 19
    STDMETHOD(GetAudioAttributes)(LONG title, LONG stream, LONG* format, LONG* channels, LONG* sampleRate,
                                  LONG* bitsPerSample) PURE;                                  // 20
    STDMETHOD(GetSubpictureAttributes)(LONG title, LONG stream, LONG* codingMode, LONG* type,
                                       LONG* languageExtension, LONG* streamNumber) PURE;     // 21

protected:
    ~IPlayerDVDInfo() = default;
};

// A missing out pointer is E_POINTER; an index not below the count is
// E_INVALIDARG and copies nothing.
struct IRavloSourceMediaInfo : IUnknown {
    STDMETHOD(GetSourceInfo)(SourceInformationRecord* info) PURE;               // 3
    STDMETHOD(GetAudioStreamCount)(LONG* count) PURE;                           // 4
    STDMETHOD(GetVideoStreamCount)(LONG* count) PURE;                           // 5
    STDMETHOD(GetAudioStream)(ULONG index, AudioStreamRecord* record) PURE;     // 6
    STDMETHOD(GetVideoStream)(ULONG index, VideoStreamRecord* record) PURE;     // 7
    STDMETHOD(GetAudioStreamAt)(ULONG index, AudioStreamRecord* record) PURE;   // 8
    STDMETHOD(GetVideoStreamAt)(ULONG index, VideoStreamRecord* record) PURE;   // 9

protected:
    ~IRavloSourceMediaInfo() = default;
};
