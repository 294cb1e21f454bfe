/*
 * Declares binary contracts only: each STDMETHOD is one vtable slot after those of IDispatch, so
 * the order of methods and their parameter types must stay as they are. Callers reach one
 * interface from another through QueryInterface with the identifiers below.
 */
#pragma once
// The graph's automation interfaces: IMediaControl, IMediaEvent(Ex) and
// IMediaPosition, all derived from IDispatch as on the platform.

#include "Platform/Com/Dispatch.h"

// These four identifiers differ only in their first field, so a slip there would hand out the
// wrong vtable.
inline constexpr IID IID_IMediaControl = {0x56A868B1, 0x0AD4, 0x11CE, {0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
inline constexpr IID IID_IMediaPosition = {0x56A868B2, 0x0AD4, 0x11CE, {0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
inline constexpr IID IID_IMediaEvent = {0x56A868B6, 0x0AD4, 0x11CE, {0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
inline constexpr IID IID_IMediaEventEx = {0x56A868C0, 0x0AD4, 0x11CE, {0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};

using OAFilterState = LONG;
using OAEVENT = LONG_PTR;
using OAHWND = LONG_PTR;
using REFTIME = double;

// Passed as msTimeout, this waits without limit; 0 returns at once.
constexpr LONG INFINITE_TIMEOUT = -1;

// Run, Pause and Stop may return before the change of state is finished; GetState waits up to
// msTimeout for it.
struct IMediaControl : IDispatch {
    STDMETHOD(Run)() PURE;
    STDMETHOD(Pause)() PURE;
    STDMETHOD(Stop)() PURE;
    STDMETHOD(GetState)(LONG msTimeout, OAFilterState* pfs) PURE;
    STDMETHOD(RenderFile)(BSTR strFilename) PURE;
    STDMETHOD(AddSourceFilter)(BSTR strFilename, IDispatch** ppUnk) PURE;
    STDMETHOD(get_FilterCollection)(IDispatch** ppUnk) PURE;
    STDMETHOD(get_RegFilterCollection)(IDispatch** ppUnk) PURE;
    STDMETHOD(StopWhenReady)() PURE;

protected:
    // Protected and not virtual: objects end through Release, delete on an interface pointer does
    // not compile, and no extra vtable slot appears.
    ~IMediaControl() = default;
};

struct IMediaEvent : IDispatch {
    STDMETHOD(GetEventHandle)(OAEVENT* hEvent) PURE;
    // Parameters may hold references or strings, so each event fetched here is handed to
    // FreeEventParams afterwards.
    STDMETHOD(GetEvent)(LONG* lEventCode, LONG_PTR* lParam1, LONG_PTR* lParam2, LONG msTimeout) PURE;
    STDMETHOD(WaitForCompletion)(LONG msTimeout, LONG* pEvCode) PURE;
    STDMETHOD(CancelDefaultHandling)(LONG lEvCode) PURE;
    STDMETHOD(RestoreDefaultHandling)(LONG lEvCode) PURE;
    STDMETHOD(FreeEventParams)(LONG lEvCode, LONG_PTR lParam1, LONG_PTR lParam2) PURE;

protected:
    ~IMediaEvent() = default;
};

// The new slots follow those of IMediaEvent, so a pointer to this interface also serves callers of
// the base.
struct IMediaEventEx : IMediaEvent {
    STDMETHOD(SetNotifyWindow)(OAHWND hwnd, LONG lMsg, LONG_PTR lInstanceData) PURE;
    STDMETHOD(SetNotifyFlags)(LONG lNoNotifyFlags) PURE;
    STDMETHOD(GetNotifyFlags)(LONG* lplNoNotifyFlags) PURE;

protected:
    ~IMediaEventEx() = default;
};

// Positions in seconds.
struct IMediaPosition : IDispatch {
    // REFTIME counts seconds as a double, unlike the 100 ns REFERENCE_TIME: 1.5 here is 15,000,000
    // there.
    STDMETHOD(get_Duration)(REFTIME* plength) PURE;
    STDMETHOD(put_CurrentPosition)(REFTIME llTime) PURE;
    STDMETHOD(get_CurrentPosition)(REFTIME* pllTime) PURE;
    STDMETHOD(get_StopTime)(REFTIME* pllTime) PURE;
    STDMETHOD(put_StopTime)(REFTIME llTime) PURE;
    STDMETHOD(get_PrerollTime)(REFTIME* pllTime) PURE;
    STDMETHOD(put_PrerollTime)(REFTIME llTime) PURE;
    // The setter comes first for the rate but second for the stop time; the slot order is not
    // uniform.
    STDMETHOD(put_Rate)(double dRate) PURE;
    STDMETHOD(get_Rate)(double* pdRate) PURE;
    STDMETHOD(CanSeekForward)(LONG* pCanSeekForward) PURE;
    STDMETHOD(CanSeekBackward)(LONG* pCanSeekBackward) PURE;

protected:
    ~IMediaPosition() = default;
};
