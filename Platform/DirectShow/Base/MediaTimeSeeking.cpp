#include "Platform/DirectShow/Base/MediaTimeSeeking.h"

#include "Platform/DirectShow/Interfaces/MediaGuids.h"

namespace {

// TIME_FORMAT_NONE and a null format stand for the format in use.
bool IsMediaTime(const GUID* format)
{
    return !format || *format == TIME_FORMAT_MEDIA_TIME || *format == TIME_FORMAT_NONE;
}

DWORD Positioning(DWORD flags)
{
    return flags & AM_SEEKING_PositioningBitsMask;
}

} // namespace

HRESULT ResolveSeekPositions(const SeekState& now, const LONGLONG* pCurrent, DWORD dwCurrentFlags,
                             const LONGLONG* pStop, DWORD dwStopFlags, SeekPositions* positions)
{
    const DWORD startMode = Positioning(dwCurrentFlags);
    const DWORD stopMode = Positioning(dwStopFlags);
    if ((startMode != AM_SEEKING_NoPositioning && !pCurrent) || (stopMode != AM_SEEKING_NoPositioning && !pStop))
        return E_POINTER;
    if (startMode == AM_SEEKING_IncrementalPositioning)
        return E_INVALIDARG;

    SeekPositions result{now.start, now.stop, startMode != AM_SEEKING_NoPositioning,
                         stopMode != AM_SEEKING_NoPositioning};
    if (startMode == AM_SEEKING_AbsolutePositioning)
        result.start = *pCurrent;
    else if (startMode == AM_SEEKING_RelativePositioning)
        result.start = now.current + *pCurrent;
    if (stopMode == AM_SEEKING_AbsolutePositioning)
        result.stop = *pStop;
    else if (stopMode == AM_SEEKING_RelativePositioning)
        result.stop = now.stop + *pStop;
    else if (stopMode == AM_SEEKING_IncrementalPositioning)
        result.stop = result.start + *pStop;

    if (result.start < 0 || ((result.stopChanged || now.stopSet) && result.stop < result.start))
        return E_INVALIDARG;
    *positions = result;
    return S_OK;
}

void ReturnSeekPositions(const SeekPositions& positions, LONGLONG* pCurrent, DWORD dwCurrentFlags, LONGLONG* pStop,
                         DWORD dwStopFlags)
{
    if (pCurrent && (dwCurrentFlags & AM_SEEKING_ReturnTime))
        *pCurrent = positions.start;
    if (pStop && (dwStopFlags & AM_SEEKING_ReturnTime))
        *pStop = positions.stop;
}

STDMETHODIMP MediaTimeSeeking::CheckCapabilities(DWORD* pCapabilities)
{
    if (!pCapabilities)
        return E_POINTER;
    DWORD available = 0;
    const HRESULT hr = GetCapabilities(&available);
    if (FAILED(hr))
        return hr;
    const DWORD asked = *pCapabilities;
    *pCapabilities = asked & available;
    if (*pCapabilities == asked)
        return S_OK;
    return *pCapabilities ? S_FALSE : E_FAIL;
}

STDMETHODIMP MediaTimeSeeking::IsFormatSupported(const GUID* pFormat)
{
    if (!pFormat)
        return E_POINTER;
    return *pFormat == TIME_FORMAT_MEDIA_TIME ? S_OK : S_FALSE;
}

STDMETHODIMP MediaTimeSeeking::QueryPreferredFormat(GUID* pFormat)
{
    return GetTimeFormat(pFormat);
}

STDMETHODIMP MediaTimeSeeking::GetTimeFormat(GUID* pFormat)
{
    if (!pFormat)
        return E_POINTER;
    *pFormat = TIME_FORMAT_MEDIA_TIME;
    return S_OK;
}

STDMETHODIMP MediaTimeSeeking::IsUsingTimeFormat(const GUID* pFormat)
{
    return IsFormatSupported(pFormat);
}

STDMETHODIMP MediaTimeSeeking::SetTimeFormat(const GUID* pFormat)
{
    if (!pFormat)
        return E_POINTER;
    return IsMediaTime(pFormat) ? S_OK : m_otherFormat;
}

STDMETHODIMP MediaTimeSeeking::ConvertTimeFormat(LONGLONG* pTarget, const GUID* pTargetFormat, LONGLONG Source,
                                                 const GUID* pSourceFormat)
{
    if (!pTarget)
        return E_POINTER;
    if (!IsMediaTime(pTargetFormat) || !IsMediaTime(pSourceFormat))
        return m_otherFormat;
    *pTarget = Source;
    return S_OK;
}
