#pragma once
// The destination-format and encoder enumerators of the batch encoder, with
// the records they copy out. Only in-process callers reach them.

#include "Platform/Com/Unknown.h"

#include <cstddef>
#include <string>

class CRavloBEProfilesManager;

inline constexpr IID IID_IBEDestFormatsEnumerator = {
    0x7C252991, 0xC8AD, 0x4770, {0xB7, 0xDC, 0xFA, 0xA6, 0xE4, 0x22, 0x40, 0xD4}};
inline constexpr IID IID_IBEVideoEncodersEnumerator = {
    0x21F8AE64, 0x44DD, 0x42DF, {0xBB, 0xE3, 0x2B, 0x38, 0x7A, 0xA6, 0x2B, 0xF9}};
inline constexpr IID IID_IBEAudioEncodersEnumerator = {
    0x90BE676D, 0x19A2, 0x44F1, {0xB0, 0xA4, 0x2F, 0x3C, 0x3D, 0xB8, 0x2A, 0xCC}};

// One destination format; zeroed before it is filled, padding included.
struct BEDestFormatInfo {
    GUID guidFormat;    // all zero for the audio-only formats
    DWORD dwFormatType; // the catalogue's type flag
    DWORD dwGroup;      // the catalogue's kind, and the filter of the interface
    char szName[80];
    BYTE bAudioOnly;
    BYTE bPadding[3];
};
static_assert(sizeof(BEDestFormatInfo) == 108);
static_assert(offsetof(BEDestFormatInfo, dwFormatType) == 16);
static_assert(offsetof(BEDestFormatInfo, dwGroup) == 20);
static_assert(offsetof(BEDestFormatInfo, szName) == 24);
static_assert(offsetof(BEDestFormatInfo, bAudioOnly) == 104);

// One encoder; zeroed before it is filled.
struct BEEncoderInfo {
    GUID guidEncoder; // the guidEncoder of the encoder's codec settings
    char szName[80];
    WCHAR wszDescription[128];
    DWORD dwNameSID;  // string-table id of the codec settings' name
    DWORD dwCategory; // 4 video, 3 audio
};
static_assert(sizeof(BEEncoderInfo) == 360);
static_assert(offsetof(BEEncoderInfo, szName) == 16);
static_assert(offsetof(BEEncoderInfo, wszDescription) == 96);
static_assert(offsetof(BEEncoderInfo, dwNameSID) == 352);
static_assert(offsetof(BEEncoderInfo, dwCategory) == 356);

// A group is a dwGroup value; an index counts the active formats of its group.
struct IBEDestFormatsEnumerator : IUnknown {
    STDMETHOD(Reserved)(LONG reserved) PURE;                                               // 3
    STDMETHOD(Clear)() PURE;                                                               // 4
    STDMETHOD(GetFormatCount)(LONG* count, LONG group) PURE;                               // 5
    STDMETHOD(GetFormat)(LONG index, LONG group, BEDestFormatInfo* format) PURE;           // 6
    // The format's built-in profile list as XML text, built anew each time.
    STDMETHOD(GetProfilesXml)(LONG index, LONG group, std::string* xml) PURE;              // 7
    STDMETHOD(GetProfiles)(LONG index, LONG group, CRavloBEProfilesManager* profiles) PURE; // 8
    STDMETHOD(Reserved2)(LONG first, LONG second) PURE;                                    // 9
    STDMETHOD(Reserved3)(LONG first, LONG second) PURE;                                    // 10

protected:
    ~IBEDestFormatsEnumerator() = default;
};

// The reserved arguments are not read.
struct IBEVideoEncodersEnumerator : IUnknown {
    STDMETHOD(GetEncoderCount)(LONG reserved, LONG* count) PURE;                           // 3
    STDMETHOD(GetEncoder)(LONG reserved, ULONG index, BEEncoderInfo* encoder) PURE;        // 4
    // The ZRV5 encoder's parameter records as XML text; S_FALSE.
    STDMETHOD(GetEncoderProfilesXml)(LONG reserved, LONG reserved2, std::string* xml) PURE; // 5

protected:
    ~IBEVideoEncodersEnumerator() = default;
};

// Not implemented: E_POINTER for a missing pointer, else E_NOTIMPL.
struct IBEAudioEncodersEnumerator : IUnknown {
    STDMETHOD(GetAudioEncoderCount)(LONG reserved, LONG* count) PURE;                           // 3
    STDMETHOD(GetAudioEncoder)(LONG reserved, ULONG index, BEEncoderInfo* encoder) PURE;        // 4
    STDMETHOD(GetAudioEncoderProfilesXml)(LONG reserved, LONG reserved2, std::string* xml) PURE; // 5

protected:
    ~IBEAudioEncodersEnumerator() = default;
};
