#pragma once
// The interfaces of the job object: IZRV5MediaConverterJob, with which a host
// puts one conversion job together, IZRV5MediaConverterJobInfo, which reads
// it back, and IZRV5MediaConverterJobIntern, which only the module's own
// converter uses. Strings are BSTRs, times seconds.

#include "Platform/Com/Unknown.h"

inline constexpr IID IID_IZRV5MediaConverterJob = {
    0x0C0AC99E, 0xCD7E, 0x45F6, {0x81, 0xC1, 0x7B, 0xEE, 0xFE, 0x9B, 0xF8, 0xC1}};
inline constexpr IID IID_IZRV5MediaConverterJobInfo = {
    0x0C0AC99E, 0xCD7E, 0x45F6, {0x81, 0xC1, 0x7B, 0xEE, 0xFE, 0x9B, 0xF8, 0xC2}};
inline constexpr IID IID_IZRV5MediaConverterJobIntern = {
    0x60C0D321, 0xC8BE, 0x48AA, {0xAA, 0x3A, 0x12, 0xC9, 0x85, 0xBA, 0xFF, 0xFF}};

struct IZRV5MediaConverterJob : IUnknown {
    // Each source method empties the job first; a stop below 0 converts to
    // the end. Needs a profile.
    STDMETHOD(SetSourceFile)(BSTR destination, BSTR source, double start, double stop) PURE;
    STDMETHOD(SetDVDSource)(BSTR destination, BSTR source, LONG title, double start, double stop) PURE;
    STDMETHOD(SetAudioCDSource)(BSTR destination, BSTR source, LONG track, double start, double stop) PURE;
    // Ids above 1000 count from 1000. Each stream takes a copy of the
    // profile's settings as they are when it is added.
    STDMETHOD(AddVideoStream)(LONG streamId, BOOL direct) PURE;
    STDMETHOD(AddAudioStream)(LONG streamId, BOOL direct) PURE;
    // Burned into the video; the second argument is not read.
    STDMETHOD(AddSubpictureStream)(LONG streamId, LONG reserved) PURE;
    STDMETHOD(SetProfileXml)(BSTR xml) PURE;
    STDMETHOD(Reset)() PURE;
    // A new BSTR the caller frees.
    STDMETHOD(GetJobXml)(BSTR* xml) PURE;
    STDMETHOD(SetMetadata)(BSTR name, BSTR value) PURE;
    STDMETHOD(ClearMetadata)() PURE;

protected:
    ~IZRV5MediaConverterJob() = default;
};

// The arguments named reserved are not read.
struct IZRV5MediaConverterJobInfo : IUnknown {
    STDMETHOD(Reserved)(LONG reserved1, LONG reserved2, LONG reserved3, LONG reserved4) PURE;
    // A new BSTR the caller frees, or null while the job has no destination.
    STDMETHOD(GetDestinationFile)(BSTR* name, LONG reserved1, LONG reserved2, LONG reserved3, LONG reserved4) PURE;
    // The interface has this getter twice, in two slots.
    STDMETHOD(GetDestinationFile2)(BSTR* name, LONG reserved1, LONG reserved2, LONG reserved3, LONG reserved4) PURE;
    STDMETHOD(GetVideoStreamCount)(LONG* count) PURE;
    STDMETHOD(GetAudioStreamCount)(LONG* count) PURE;
    STDMETHOD(GetSubpictureStreamCount)(LONG* count) PURE;
    STDMETHOD(GetVideoStreamId)(LONG index, LONG* streamId, LONG reserved) PURE;
    STDMETHOD(GetAudioStreamId)(LONG index, LONG* streamId, LONG reserved) PURE;
    STDMETHOD(GetSubpictureStreamId)(LONG index, LONG* streamId, LONG reserved) PURE;

protected:
    ~IZRV5MediaConverterJobInfo() = default;
};

struct IZRV5MediaConverterJobIntern : IUnknown {
    // The CZRV5MediaConverterJobImpl itself, without a reference: for code
    // inside the module only.
    STDMETHOD(GetImpl)(void** object) PURE;

protected:
    ~IZRV5MediaConverterJobIntern() = default;
};
