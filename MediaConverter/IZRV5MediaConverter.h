#pragma once
// The converter's interfaces: IZRV5MediaConverter, with which a host queues
// jobs and runs the batch, IZRV5MediaConverterState, which tells whether a
// batch runs, and the IID of the outgoing event interface. The events are
// called by name through each sink's IDispatch: OnStart(), OnStop(result),
// OnError(hr, text) and OnProgress(batch per mille, job per mille, 0, job
// index, job count, job bytes, batch bytes, destination, source, plain file,
// DVD, pass, pass count).

#include "Platform/Com/Unknown.h"

inline constexpr IID IID_IZRV5MediaConverter = {
    0x032513A3, 0x83EE, 0x4420, {0xAE, 0xBC, 0xD4, 0x75, 0x80, 0x90, 0x2F, 0xDD}};
inline constexpr IID IID_IZRV5MediaConverterState = {
    0x0DD6F308, 0x7187, 0x476B, {0xBC, 0x09, 0xAB, 0xF1, 0x1D, 0x7D, 0xFA, 0xA0}};
inline constexpr IID IID_IZRV5MediaConverterEvents = {
    0x0C128224, 0x9259, 0x4CA8, {0xAB, 0x13, 0x57, 0x5E, 0x67, 0x1A, 0xBD, 0xDD}};

struct IZRV5MediaConverterJob;

struct IZRV5MediaConverter : IUnknown {
    STDMETHOD(ClearJobs)() PURE;
    STDMETHOD(AddJob)(IZRV5MediaConverterJob* job) PURE;
    // The text of a CRavloBEJobEntry document.
    STDMETHOD(AddJobXml)(BSTR xml) PURE;
    // E_FAIL, not E_POINTER, for a null count.
    STDMETHOD(GetJobCount)(LONG* count) PURE;
    // Keeps a copy but answers E_NOTIMPL.
    STDMETHOD(put_StringValue)(BSTR value) PURE;
    STDMETHOD(get_StringValue)(BSTR* value) PURE;
    STDMETHOD(Start)() PURE;
    STDMETHOD(Stop)() PURE;
    STDMETHOD(Reserved)() PURE;

protected:
    ~IZRV5MediaConverter() = default;
};

enum : LONG {
    ZRV5_CONVERTER_BUSY = 1,
    ZRV5_CONVERTER_IDLE = 2,
};

struct IZRV5MediaConverterState : IUnknown {
    STDMETHOD(GetState)(LONG* state) PURE;
    STDMETHOD(Reserved)(LONG reserved1, LONG reserved2, LONG reserved3, LONG reserved4, LONG reserved5,
                        LONG reserved6, LONG reserved7, LONG reserved8, LONG reserved9, LONG reserved10,
                        LONG reserved11, LONG reserved12, LONG reserved13) PURE;

protected:
    ~IZRV5MediaConverterState() = default;
};
