#pragma once
// The title interfaces of the disc sources: the DVD source implements all
// three, the audio-CD source the first two. Shared by the modules and their
// callers, so every slot keeps its place even where a caller never uses it.
//
// Numbering: DVD titles, chapters and streams count from 0; a chapter of -1
// means the whole title; title sets and a title's number in its set are
// numbered as on the disc, from 1 (VTS_01). On an audio CD the disc is title 0 and its tracks are
// chapters numbered as on the disc, from 1 (track 1 is "Track01.cda").
// Durations and times are 100-ns units. Languages are two ISO 639 letters
// packed as (first << 8) | second, 0 when the disc gives none.

#include "Platform/Com/Unknown.h"

inline constexpr CLSID CLSID_VxDvdPlusSource = {
    0x5F3C00B3, 0x28DA, 0x45E9, {0x95, 0xF7, 0x84, 0x42, 0x50, 0xAE, 0x28, 0x40}};
inline constexpr IID IID_ITitleInformation = {
    0x5E774A9A, 0x8B36, 0x4A21, {0x8D, 0x2A, 0xF0, 0x2C, 0x47, 0xB5, 0xFB, 0x10}};
inline constexpr IID IID_ITitleSelection = {
    0x23275BC4, 0x101D, 0x4F01, {0x99, 0x2E, 0x11, 0x1D, 0x32, 0xD8, 0x77, 0xE5}};
inline constexpr IID IID_IStreamPinInformation = {
    0xBA386F69, 0x4985, 0x41EF, {0xAF, 0x45, 0xE9, 0x7F, 0xA2, 0xBF, 0x28, 0x94}};

// Audio formats reported by GetAudioAttributes.
inline constexpr LONG TITLE_AUDIO_AC3 = 0;
inline constexpr LONG TITLE_AUDIO_MPEG1 = 2;
inline constexpr LONG TITLE_AUDIO_MPEG2 = 3;
inline constexpr LONG TITLE_AUDIO_LPCM = 4;
inline constexpr LONG TITLE_AUDIO_DTS = 6;

// Out pointers may not be null; a title, chapter or stream past the end is
// E_INVALIDARG; reserved arguments are 0.
struct ITitleInformation : IUnknown {
    // regionMask as the disc stores it: a bit set for each region it may not play in.
    STDMETHOD(GetVolumeInfo)(LONG* titleSetCount, LONG* discSide, LONG* regionMask) PURE;      // 3
    STDMETHOD(GetTitleLocation)(LONG title, LONG* titleSet, LONG* titleInSet) PURE;           // 4
    STDMETHOD(GetAngleCount)(LONG title, LONG* angleCount) PURE;                              // 5
    STDMETHOD(Reserved6)() PURE;                                                              // 6
    STDMETHOD(GetTitleSetCount)(LONG* count) PURE;                                            // 7
    STDMETHOD(GetTitleCount)(LONG* count) PURE;                                               // 8
    STDMETHOD(GetTitleDuration)(LONG title, LONG reserved, LONGLONG* duration, LONG reserved2) PURE;  // 9
    STDMETHOD(GetAudioStreamCount)(LONG title, LONG* count) PURE;                             // 10
    STDMETHOD(GetSubpictureStreamCount)(LONG title, LONG* count) PURE;                        // 11
    STDMETHOD(GetAudioLanguage)(LONG title, LONG stream, LONG* language) PURE;                // 12
    STDMETHOD(GetProgramChainCount)(LONG title, LONG* count) PURE;                            // 13
    STDMETHOD(GetSubpictureLanguage)(LONG title, LONG stream, LONG* language) PURE;           // 14
    STDMETHOD(GetChapterCount)(LONG title, LONG* count) PURE;                                 // 15
    STDMETHOD(GetChapterDuration)(LONG title, LONG chapter, LONG reserved, LONGLONG* duration) PURE;  // 16
    // Frame rate in thousandths of a frame per second; MPEG version 1 or 2.
    STDMETHOD(GetVideoAttributes)(LONG title, LONG* width, LONG* height, LONG* aspectX, LONG* aspectY,
                                  LONG* frameRate1000, LONG* mpegVersion, LONG* isPal, LONG* isLetterboxed) PURE;  // 17
    STDMETHOD(GetSelection)(LONG* title, LONG* chapter) PURE;                                 // 18
    // The longest title.
    STDMETHOD(GetMainTitle)(LONG* title) PURE;                                                // 19
    STDMETHOD(GetChapterStart)(LONG title, LONG chapter, LONG reserved, LONGLONG* start) PURE;  // 20
    // bitsPerSample for LPCM only, 0 for coded formats.
    STDMETHOD(GetAudioAttributes)(LONG title, LONG stream, LONG* format, LONG* channels, LONG* sampleRate,
                                  LONG* bitsPerSample) PURE;                                  // 21
    // Coding mode 0 (run-length), type 1 (language), the language extension
    // code and the stream number in the program stream (0x20 + n; -1 when
    // the title's program chain leaves the stream out).
    STDMETHOD(GetSubpictureAttributes)(LONG title, LONG stream, LONG* codingMode, LONG* type,
                                       LONG* languageExtension, LONG* streamNumber) PURE;     // 22

protected:
    ~ITitleInformation() = default;
};

// SelectTitle and SelectChapter only note the choice; ApplySelection makes the
// output pins and the seeking range follow it.
struct ITitleSelection : IUnknown {
    STDMETHOD(Reserved3)() PURE;                                                              // 3
    STDMETHOD(SelectTitle)(LONG title) PURE;                                                  // 4
    STDMETHOD(SelectChapter)(LONG title, LONG chapter) PURE;                                  // 5
    STDMETHOD(Reserved6)() PURE;                                                              // 6
    STDMETHOD(Reserved7)() PURE;                                                              // 7
    STDMETHOD(Reserved8)() PURE;                                                              // 8
    STDMETHOD(Reserved9)() PURE;                                                              // 9
    STDMETHOD(Reserved10)() PURE;                                                             // 10
    STDMETHOD(Reserved11)() PURE;                                                             // 11
    STDMETHOD(Reserved12)() PURE;                                                             // 12
    STDMETHOD(ApplySelection)() PURE;                                                         // 13

protected:
    ~ITitleSelection() = default;
};

// On the DVD source's output pins: the stream number within the title of an
// audio or a subpicture pin; the other kind answers E_NOTIMPL.
struct IStreamPinInformation : IUnknown {
    STDMETHOD(Reserved3)() PURE;                                                              // 3
    STDMETHOD(GetAudioStreamId)(LONG* streamId) PURE;                                         // 4
    STDMETHOD(GetSubpictureStreamId)(LONG* streamId) PURE;                                    // 5

protected:
    ~IStreamPinInformation() = default;
};
