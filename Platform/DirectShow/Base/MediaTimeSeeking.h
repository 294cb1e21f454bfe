#pragma once
// Media-time seeking as every IMediaSeeking of the platform and its filters
// answers it: the time formats (media time only), the capability check, and
// what the positioning flags of SetPositions mean.

#include "Platform/DirectShow/Interfaces/SeekingInterfaces.h"

// Where a stream stands when SetPositions is called.
struct SeekState {
    // The segment start in force.
    REFERENCE_TIME start = 0;
    // The position reached, as GetCurrentPosition reports it.
    REFERENCE_TIME current = 0;
    // The stop in force: the one set, else the duration.
    REFERENCE_TIME stop = 0;
    bool stopSet = false;
};

// The positions a SetPositions call asks for.
struct SeekPositions {
    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = 0;
    bool startChanged = false;
    bool stopChanged = false;
};

// Absolute positions are taken as given; a relative start counts from the
// current position and a relative stop from the stop in force; an
// incremental stop counts from the new start. E_POINTER when a position to
// change is missing; E_INVALIDARG for an incremental start, a negative start,
// or a start after a stop that is set.
HRESULT ResolveSeekPositions(const SeekState& now, const LONGLONG* pCurrent, DWORD dwCurrentFlags,
                             const LONGLONG* pStop, DWORD dwStopFlags, SeekPositions* positions);
// Writes the positions back where the flags carry AM_SEEKING_ReturnTime.
void ReturnSeekPositions(const SeekPositions& positions, LONGLONG* pCurrent, DWORD dwCurrentFlags, LONGLONG* pStop,
                         DWORD dwStopFlags);

// The part of IMediaSeeking that is the same for every media-time seeker.
class MediaTimeSeeking : public IMediaSeeking {
public:
    // Against GetCapabilities.
    STDMETHODIMP CheckCapabilities(DWORD* pCapabilities) override;
    STDMETHODIMP IsFormatSupported(const GUID* pFormat) override;
    STDMETHODIMP QueryPreferredFormat(GUID* pFormat) override;
    STDMETHODIMP GetTimeFormat(GUID* pFormat) override;
    STDMETHODIMP IsUsingTimeFormat(const GUID* pFormat) override;
    STDMETHODIMP SetTimeFormat(const GUID* pFormat) override;
    STDMETHODIMP ConvertTimeFormat(LONGLONG* pTarget, const GUID* pTargetFormat, LONGLONG Source,
                                   const GUID* pSourceFormat) override;

protected:
    // otherFormat: what SetTimeFormat and ConvertTimeFormat answer for a
    // format other than media time.
    explicit MediaTimeSeeking(HRESULT otherFormat = E_INVALIDARG) : m_otherFormat(otherFormat) {}

private:
    const HRESULT m_otherFormat;
};
