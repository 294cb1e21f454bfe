#pragma once
// IMediaSeeking: positions in a time format, 100 ns units by default.

#include "Platform/DirectShow/Interfaces/MediaGuids.h"
#include "Platform/Com/Unknown.h"

inline constexpr IID IID_IMediaSeeking = {0x36B73880, 0xC2C8, 0x11CF, {0x8B, 0x46, 0x00, 0x80, 0x5F, 0x6C, 0xEF, 0x60}};

// SetPositions flags.
constexpr DWORD AM_SEEKING_NoPositioning = 0x00;
constexpr DWORD AM_SEEKING_AbsolutePositioning = 0x01;
constexpr DWORD AM_SEEKING_RelativePositioning = 0x02;
constexpr DWORD AM_SEEKING_IncrementalPositioning = 0x03;
constexpr DWORD AM_SEEKING_PositioningBitsMask = 0x03;
constexpr DWORD AM_SEEKING_SeekToKeyFrame = 0x04;
constexpr DWORD AM_SEEKING_ReturnTime = 0x08;
constexpr DWORD AM_SEEKING_Segment = 0x10;
constexpr DWORD AM_SEEKING_NoFlush = 0x20;

// Capability bits.
constexpr DWORD AM_SEEKING_CanSeekAbsolute = 0x001;
constexpr DWORD AM_SEEKING_CanSeekForwards = 0x002;
constexpr DWORD AM_SEEKING_CanSeekBackwards = 0x004;
constexpr DWORD AM_SEEKING_CanGetCurrentPos = 0x008;
constexpr DWORD AM_SEEKING_CanGetStopPos = 0x010;
constexpr DWORD AM_SEEKING_CanGetDuration = 0x020;
constexpr DWORD AM_SEEKING_CanPlayBackwards = 0x040;
constexpr DWORD AM_SEEKING_CanDoSegments = 0x080;
constexpr DWORD AM_SEEKING_Source = 0x100;

struct IMediaSeeking : IUnknown {
    STDMETHOD(GetCapabilities)(DWORD* pCapabilities) PURE;
    STDMETHOD(CheckCapabilities)(DWORD* pCapabilities) PURE;
    STDMETHOD(IsFormatSupported)(const GUID* pFormat) PURE;
    STDMETHOD(QueryPreferredFormat)(GUID* pFormat) PURE;
    STDMETHOD(GetTimeFormat)(GUID* pFormat) PURE;
    STDMETHOD(IsUsingTimeFormat)(const GUID* pFormat) PURE;
    STDMETHOD(SetTimeFormat)(const GUID* pFormat) PURE;
    STDMETHOD(GetDuration)(LONGLONG* pDuration) PURE;
    STDMETHOD(GetStopPosition)(LONGLONG* pStop) PURE;
    STDMETHOD(GetCurrentPosition)(LONGLONG* pCurrent) PURE;
    STDMETHOD(ConvertTimeFormat)(LONGLONG* pTarget, const GUID* pTargetFormat, LONGLONG Source,
                                 const GUID* pSourceFormat) PURE;
    STDMETHOD(SetPositions)(LONGLONG* pCurrent, DWORD dwCurrentFlags, LONGLONG* pStop, DWORD dwStopFlags) PURE;
    STDMETHOD(GetPositions)(LONGLONG* pCurrent, LONGLONG* pStop) PURE;
    STDMETHOD(GetAvailable)(LONGLONG* pEarliest, LONGLONG* pLatest) PURE;
    STDMETHOD(SetRate)(double dRate) PURE;
    STDMETHOD(GetRate)(double* pdRate) PURE;
    STDMETHOD(GetPreroll)(LONGLONG* pllPreroll) PURE;

protected:
    ~IMediaSeeking() = default;
};
