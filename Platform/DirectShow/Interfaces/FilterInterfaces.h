/*
 * Declares the vtables through which a graph drives its filters. A filter is one object seen
 * through several interfaces: IBaseFilter, with the state and clock methods it inherits from
 * IMediaFilter, is the main one, and the smaller ones are optional and found by QueryInterface.
 * The order of methods is part of the binary contract, so none may be moved or inserted.
 */
#pragma once
// Filters: IMediaFilter and IBaseFilter with their enumerator and the
// reference clock, plus the small per-filter interfaces (renderer flags,
// file source and sink, stream selection, DMO wrapper).

#include "Platform/DirectShow/Interfaces/PinInterfaces.h"

// QueryInterface compares all 16 bytes, and several of these identifiers differ only in the first
// field.
inline constexpr IID IID_IReferenceClock = {0x56A86897, 0x0AD4, 0x11CE, {0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
inline constexpr IID IID_IMediaFilter = {0x56A86899, 0x0AD4, 0x11CE, {0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
inline constexpr IID IID_IBaseFilter = {0x56A86895, 0x0AD4, 0x11CE, {0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
inline constexpr IID IID_IEnumFilters = {0x56A86893, 0x0AD4, 0x11CE, {0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
inline constexpr IID IID_IAMFilterMiscFlags = {0x2DD74950, 0xA890, 0x11D1, {0xAB, 0xE8, 0x00, 0xA0, 0xC9, 0x05, 0xF3, 0x75}};
inline constexpr IID IID_IFileSourceFilter = {0x56A868A6, 0x0AD4, 0x11CE, {0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
inline constexpr IID IID_IFileSinkFilter = {0xA2104830, 0x7C70, 0x11CF, {0x8B, 0xCE, 0x00, 0xAA, 0x00, 0xA3, 0xF1, 0xA6}};
inline constexpr IID IID_IFileSinkFilter2 = {0x00855B90, 0xCE1B, 0x11D0, {0xBD, 0x4F, 0x00, 0xA0, 0xC9, 0x11, 0xCE, 0x86}};
inline constexpr IID IID_IAMStreamSelect = {0xC1960960, 0x17F5, 0x11D1, {0xAB, 0xE1, 0x00, 0xA0, 0xC9, 0x05, 0xF3, 0x75}};
inline constexpr IID IID_IDMOWrapperFilter = {0x52D6F586, 0x9F0F, 0x4824, {0x8F, 0xC8, 0xE3, 0x2C, 0xA0, 0x49, 0x30, 0xC2}};
inline constexpr CLSID CLSID_DMOWrapperFilter = {0x94297043, 0xBD82, 0x4DFD, {0xB0, 0xDE, 0x81, 0x77, 0x73, 0x9C, 0x6D, 0x20}};

// Used only through pointers here, so a forward declaration is enough.
struct IFilterGraph;
struct IEnumPins;

// The fixed underlying type keeps the enum at 32 bits, as GetState writes it through a pointer.
enum FILTER_STATE : INT {
    State_Stopped = 0,
    State_Paused = 1,
    State_Running = 2,
};

// Counts the terminator, so a name has at most 127 characters.
constexpr int MAX_FILTER_NAME = 128;

// pGraph is AddRef'd by QueryFilterInfo when not NULL; the caller releases it.
struct FILTER_INFO {
    WCHAR achName[MAX_FILTER_NAME];
    IFilterGraph* pGraph;
};

using HEVENT = DWORD_PTR;
using HSEMAPHORE = DWORD_PTR;

// Times are in 100 ns units: 10,000,000 is one second.
struct IReferenceClock : IUnknown {
    STDMETHOD(GetTime)(REFERENCE_TIME* pTime) PURE;
    // Signals the event once, when the clock reaches baseTime plus streamTime.
    STDMETHOD(AdviseTime)(REFERENCE_TIME baseTime, REFERENCE_TIME streamTime, HEVENT hEvent,
                          DWORD_PTR* pdwAdviseCookie) PURE;
    // Releases the semaphore again after each period until the cookie is passed to Unadvise.
    STDMETHOD(AdvisePeriodic)(REFERENCE_TIME startTime, REFERENCE_TIME periodTime, HSEMAPHORE hSemaphore,
                              DWORD_PTR* pdwAdviseCookie) PURE;
    STDMETHOD(Unadvise)(DWORD_PTR dwAdviseCookie) PURE;

protected:
    ~IReferenceClock() = default;
};

// Its slots, after those of IPersist, come before the pin methods in every IBaseFilter.
struct IMediaFilter : IPersist {
    STDMETHOD(Stop)() PURE;
    STDMETHOD(Pause)() PURE;
    // Stream time is clock time minus tStart: with tStart 30,000,000, a clock reading of
    // 50,000,000 means 2 seconds into the stream.
    STDMETHOD(Run)(REFERENCE_TIME tStart) PURE;
    STDMETHOD(GetState)(DWORD dwMilliSecsTimeout, FILTER_STATE* State) PURE;
    // A null clock is allowed and means running without synchronization.
    STDMETHOD(SetSyncSource)(IReferenceClock* pClock) PURE;
    STDMETHOD(GetSyncSource)(IReferenceClock** pClock) PURE;

protected:
    ~IMediaFilter() = default;
};

struct IBaseFilter : IMediaFilter {
    STDMETHOD(EnumPins)(IEnumPins** ppEnum) PURE;
    STDMETHOD(FindPin)(LPCWSTR Id, IPin** ppPin) PURE;
    STDMETHOD(QueryFilterInfo)(FILTER_INFO* pInfo) PURE;
    // A null pGraph tells the filter that it is leaving. The filter keeps the graph pointer
    // without AddRef, since the graph already holds the filter and a cycle would keep both alive.
    STDMETHOD(JoinFilterGraph)(IFilterGraph* pGraph, LPCWSTR pName) PURE;
    STDMETHOD(QueryVendorInfo)(LPWSTR* pVendorInfo) PURE;

protected:
    ~IBaseFilter() = default;
};

struct IEnumFilters : IUnknown {
    // Returns S_OK only when all cFilters were delivered; each pointer delivered carries a
    // reference that the caller releases.
    STDMETHOD(Next)(ULONG cFilters, IBaseFilter** ppFilter, ULONG* pcFetched) PURE;
    STDMETHOD(Skip)(ULONG cFilters) PURE;
    STDMETHOD(Reset)() PURE;
    STDMETHOD(Clone)(IEnumFilters** ppEnum) PURE;

protected:
    ~IEnumFilters() = default;
};

constexpr ULONG AM_FILTER_MISC_FLAGS_IS_RENDERER = 0x00000001;
constexpr ULONG AM_FILTER_MISC_FLAGS_IS_SOURCE = 0x00000002;

// A filter whose flags include AM_FILTER_MISC_FLAGS_IS_RENDERER is one the
// graph waits for before it reports EC_COMPLETE.
struct IAMFilterMiscFlags : IUnknown {
    // Returns the flags directly and not an HRESULT, so the call has no way to report failure.
    STDMETHOD_(ULONG, GetMiscFlags)() PURE;

protected:
    ~IAMFilterMiscFlags() = default;
};

struct IFileSourceFilter : IUnknown {
    STDMETHOD(Load)(LPCOLESTR pszFileName, const AM_MEDIA_TYPE* pmt) PURE;
    // The file name comes back in task memory, which the caller frees.
    STDMETHOD(GetCurFile)(LPOLESTR* ppszFileName, AM_MEDIA_TYPE* pmt) PURE;

protected:
    ~IFileSourceFilter() = default;
};

struct IFileSinkFilter : IUnknown {
    STDMETHOD(SetFileName)(LPCOLESTR pszFileName, const AM_MEDIA_TYPE* pmt) PURE;
    STDMETHOD(GetCurFile)(LPOLESTR* ppszFileName, AM_MEDIA_TYPE* pmt) PURE;

protected:
    ~IFileSinkFilter() = default;
};

// A bit for SetMode; without it an existing file is not replaced from scratch.
constexpr DWORD AM_FILE_OVERWRITE = 0x00000001;

struct IFileSinkFilter2 : IFileSinkFilter {
    STDMETHOD(SetMode)(DWORD dwFlags) PURE;
    STDMETHOD(GetMode)(DWORD* pdwFlags) PURE;

protected:
    ~IFileSinkFilter2() = default;
};

// The info flags describe a stream and the enable flags request a change. Their values overlap:
// 0x02 means exclusive in the first set and enable all in the second, so they must not be mixed.
constexpr DWORD AMSTREAMSELECTINFO_ENABLED = 0x01;
constexpr DWORD AMSTREAMSELECTINFO_EXCLUSIVE = 0x02;
constexpr DWORD AMSTREAMSELECTENABLE_ENABLE = 0x01;
constexpr DWORD AMSTREAMSELECTENABLE_ENABLEALL = 0x02;

struct IAMStreamSelect : IUnknown {
    STDMETHOD(Count)(DWORD* pcStreams) PURE;
    STDMETHOD(Info)(LONG lIndex, AM_MEDIA_TYPE** ppmt, DWORD* pdwFlags, LCID* plcid, DWORD* pdwGroup,
                    WCHAR** ppszName, IUnknown** ppObject, IUnknown** ppUnk) PURE;
    // Flags of 0 turn streams off, so disabling needs no constant of its own.
    STDMETHOD(Enable)(LONG lIndex, DWORD dwFlags) PURE;

protected:
    ~IAMStreamSelect() = default;
};

struct IDMOWrapperFilter : IUnknown {
    // Names the DMO to wrap and its category; it has to succeed before the wrapper has pins to
    // connect.
    STDMETHOD(Init)(REFCLSID clsidDMO, REFCLSID catDMO) PURE;

protected:
    ~IDMOWrapperFilter() = default;
};
