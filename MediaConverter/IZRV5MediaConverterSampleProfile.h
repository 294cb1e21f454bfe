#pragma once
// The interface of the sample-profile object: a conversion profile built
// for a device, or given as XML text, with a few values a host may adjust.
// The object remembers every value it accepted and applies them again to a
// rebuilt profile on ReapplySettings.

#include "Platform/Com/Unknown.h"

inline constexpr IID IID_IZRV5MediaConverterSampleProfile = {
    0x090D0AA2, 0x3608, 0x4406, {0x84, 0x2C, 0xD3, 0xF2, 0xB0, 0xE6, 0x70, 0xC3}};

// Device types of CreateSampleProfile; 1, 2 and 4 are not built.
enum : ULONG {
    SAMPLEPROFILE_NINTENDO_WII = 3,
    SAMPLEPROFILE_ZUNE = 5,
    SAMPLEPROFILE_XBOX = 6,
    SAMPLEPROFILE_FLASH_VIDEO = 7,
};

struct IZRV5MediaConverterSampleProfile : IUnknown {
    STDMETHOD(SetProfileXml)(BSTR xml) PURE;
    STDMETHOD(CreateSampleProfile)(ULONG type) PURE;
    // A new BSTR the caller frees.
    STDMETHOD(GetProfileXml)(BSTR* xml) PURE;
    STDMETHOD(ReapplySettings)() PURE;
    // Builds the profile of the current device type again.
    STDMETHOD(Reset)() PURE;
    // Quality presets of the Wii, ZUNE and X-Box profiles: 1 or 2 high,
    // 3 medium, any other level low.
    STDMETHOD(SetQuality)(LONG level) PURE;
    STDMETHOD(SetVideoSize)(LONG width, LONG height) PURE;
    // 1 is one pass, any other value two passes.
    STDMETHOD(SetEncodingMode)(LONG mode) PURE;
    // Only stream 0; the bit rate must be one the audio codec offers.
    STDMETHOD(SetAudioBitrate)(LONG stream, LONG bitrate) PURE;
    // 1 stereo, 2 joint stereo, 3 mono.
    STDMETHOD(SetAudioStereoMode)(LONG stream, LONG mode) PURE;
    STDMETHOD(SetAudioSampleRate)(LONG stream, LONG rate) PURE;
    // kbit/s.
    STDMETHOD(SetVideoBitrate)(LONG bitrate) PURE;
    // Bytes; 0 does not split.
    STDMETHOD(SetFileSplittingSize)(LONGLONG size) PURE;
    STDMETHOD(SetFrameRate)(double fps) PURE;

protected:
    ~IZRV5MediaConverterSampleProfile() = default;
};
