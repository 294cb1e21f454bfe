#pragma once
// The MP3 encoder's class, its configuration record and its private
// interface, shared by the module and its callers.

#include "Platform/Com/Unknown.h"

#include <cstddef>

inline constexpr CLSID CLSID_VxLameWrapper = {
    0xA30709DC, 0x574C, 0x468C, {0x87, 0xDA, 0x91, 0x18, 0x59, 0x7D, 0x4B, 0x65}};
inline constexpr IID IID_LameEncoderConfig = {
    0x66CCF207, 0x8F4A, 0x4826, {0x89, 0xFA, 0x5E, 0xAE, 0x3F, 0x92, 0xA7, 0x59}};

constexpr DWORD BE_CONFIG_LAME = 256;
constexpr DWORD BE_CONFIG_VERSION = 1;

constexpr LONG BE_MP3_MODE_STEREO = 0;
constexpr LONG BE_MP3_MODE_JSTEREO = 1;
constexpr LONG BE_MP3_MODE_DUALCHANNEL = 2;
constexpr LONG BE_MP3_MODE_MONO = 3;

#pragma pack(push, 1)
struct BE_CONFIG {
    DWORD dwConfig;
    DWORD dwStructVersion;
    DWORD dwStructSize;
    // The PCM's rate; dwReSampleRate, when not 0, the MP3's.
    DWORD dwSampleRate;
    DWORD dwReSampleRate;
    LONG nMode;
    // kbit/s.
    DWORD dwBitrate;
    DWORD dwMaxBitrate;
    LONG nPreset;
    DWORD dwMpegVersion;
    DWORD dwPsyModel;
    DWORD dwEmphasis;
    BOOL bPrivate;
    BOOL bCRC;
    BOOL bCopyright;
    BOOL bOriginal;
    BOOL bWriteVBRHeader;
    BOOL bEnableVBR;
    // 0 best .. 9 smallest.
    INT nVBRQuality;
    DWORD dwVbrAbr_bps;
    INT nVbrMethod;
    BOOL bNoRes;
    BOOL bStrictIso;
    WORD nQuality;
    BYTE btReserved[237];
};
#pragma pack(pop)

static_assert(sizeof(BE_CONFIG) == 331);
static_assert(offsetof(BE_CONFIG, dwSampleRate) == 12);
static_assert(offsetof(BE_CONFIG, nMode) == 20);
static_assert(offsetof(BE_CONFIG, dwBitrate) == 24);
static_assert(offsetof(BE_CONFIG, bEnableVBR) == 68);
static_assert(offsetof(BE_CONFIG, nQuality) == 92);
static_assert(offsetof(BE_CONFIG, btReserved) == 94);

struct LameEncoderConfig : IUnknown {
    // Fills the record with the current configuration. The caller sets
    // dwConfig BE_CONFIG_LAME and dwStructSize 331 (E_INVALIDARG otherwise).
    STDMETHOD(GetConfig)(BE_CONFIG* config) PURE;
    // Takes a whole record: rates, mode, bit rate and, with bEnableVBR,
    // nVBRQuality are what the encoder uses; the other fields are kept and
    // handed back by GetConfig. A combination MP3 has not (a bit rate the
    // rate's MPEG version lacks, an unknown mode) gives E_INVALIDARG; while
    // the output is connected VFW_E_ALREADY_CONNECTED.
    STDMETHOD(SetConfig)(BE_CONFIG config) PURE;

protected:
    ~LameEncoderConfig() = default;
};
