#pragma once
// The media detector: streams of a file and their types without a graph of
// the caller's own.

#include "Platform/DirectShow/Interfaces/MediaTypes.h"

inline constexpr IID IID_IMediaDet = {0x65BD0710, 0x24D2, 0x4FF7, {0x93, 0x24, 0xED, 0x2E, 0x5D, 0x3A, 0xBA, 0xFA}};
inline constexpr CLSID CLSID_MediaDet = {0x65BD0711, 0x24D2, 0x4FF7, {0x93, 0x24, 0xED, 0x2E, 0x5D, 0x3A, 0xBA, 0xFA}};

// Not implemented; it keeps GetSampleGrabber's slot typed.
struct ISampleGrabber;

struct IMediaDet : IUnknown {
    STDMETHOD(get_Filter)(IUnknown** pVal) PURE;
    STDMETHOD(put_Filter)(IUnknown* newVal) PURE;
    STDMETHOD(get_OutputStreams)(LONG* pVal) PURE;
    STDMETHOD(get_CurrentStream)(LONG* pVal) PURE;
    STDMETHOD(put_CurrentStream)(LONG newVal) PURE;
    STDMETHOD(get_StreamType)(GUID* pVal) PURE;
    STDMETHOD(get_StreamTypeB)(BSTR* pVal) PURE;
    STDMETHOD(get_StreamLength)(double* pVal) PURE;
    STDMETHOD(get_Filename)(BSTR* pVal) PURE;
    STDMETHOD(put_Filename)(BSTR newVal) PURE;
    STDMETHOD(GetBitmapBits)(double StreamTime, LONG* pBufferSize, char* pBuffer, LONG Width, LONG Height) PURE;
    STDMETHOD(WriteBitmapBits)(double StreamTime, LONG Width, LONG Height, BSTR Filename) PURE;
    STDMETHOD(get_StreamMediaType)(AM_MEDIA_TYPE* pVal) PURE;
    STDMETHOD(GetSampleGrabber)(ISampleGrabber** ppVal) PURE;
    STDMETHOD(get_FrameRate)(double* pVal) PURE;
    STDMETHOD(EnterBitmapGrabMode)(double SeekTime) PURE;

protected:
    ~IMediaDet() = default;
};
