/*
 * Relays seeking calls to whatever is connected upstream of one input pin. A call goes through
 * Forward, which asks Upstream for the peer's IMediaSeeking, invokes the same method on it and
 * returns its result unchanged. No seeking state or peer pointer is kept between calls, so a
 * reconnected input is picked up by the next call.
 */
#include "Platform/DirectShow/Base/SeekingPassThrough.h"

#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"

SeekingPassThrough::SeekingPassThrough(IUnknown* owner, IPin* input) : m_owner(owner), m_input(input) {}

// Identity and lifetime belong to the owner: a client that queries this interface reaches
// everything the owner exposes, and its references count on the owner.
STDMETHODIMP SeekingPassThrough::QueryInterface(REFIID riid, void** ppv)
{
    return m_owner->QueryInterface(riid, ppv);
}

STDMETHODIMP_(ULONG) SeekingPassThrough::AddRef()
{
    return m_owner->AddRef();
}

STDMETHODIMP_(ULONG) SeekingPassThrough::Release()
{
    return m_owner->Release();
}

HRESULT SeekingPassThrough::Upstream(IMediaSeeking** seeking) const
{
    // ConnectedTo hands over a counted pin, which the ComPtr releases on return. The seeking
    // interface carries its own reference, so it outlasts the pin pointer.
    ComPtr<IPin> peer;
    if (FAILED(m_input->ConnectedTo(&peer)) || !peer)
        return VFW_E_NOT_CONNECTED;
    return SUCCEEDED(peer.As(IID_IMediaSeeking, seeking)) ? S_OK : E_NOTIMPL;
}

// The local ComPtr holds the peer's interface until the call returns, even if the pin is
// disconnected meanwhile. The member pointer names a virtual method, so the peer's implementation
// runs. Without a peer the arguments stay untouched, and callers must check the result before
// reading any output.
template <class Method, class... Args>
HRESULT SeekingPassThrough::Forward(Method method, Args... args) const
{
    ComPtr<IMediaSeeking> upstream;
    const HRESULT hr = Upstream(&upstream);
    return FAILED(hr) ? hr : (upstream.Get()->*method)(args...);
}

STDMETHODIMP SeekingPassThrough::GetCapabilities(DWORD* pCapabilities)
{
    return Forward(&IMediaSeeking::GetCapabilities, pCapabilities);
}

STDMETHODIMP SeekingPassThrough::CheckCapabilities(DWORD* pCapabilities)
{
    return Forward(&IMediaSeeking::CheckCapabilities, pCapabilities);
}

STDMETHODIMP SeekingPassThrough::IsFormatSupported(const GUID* pFormat)
{
    return Forward(&IMediaSeeking::IsFormatSupported, pFormat);
}

STDMETHODIMP SeekingPassThrough::QueryPreferredFormat(GUID* pFormat)
{
    return Forward(&IMediaSeeking::QueryPreferredFormat, pFormat);
}

STDMETHODIMP SeekingPassThrough::GetTimeFormat(GUID* pFormat)
{
    return Forward(&IMediaSeeking::GetTimeFormat, pFormat);
}

STDMETHODIMP SeekingPassThrough::IsUsingTimeFormat(const GUID* pFormat)
{
    return Forward(&IMediaSeeking::IsUsingTimeFormat, pFormat);
}

STDMETHODIMP SeekingPassThrough::SetTimeFormat(const GUID* pFormat)
{
    return Forward(&IMediaSeeking::SetTimeFormat, pFormat);
}

STDMETHODIMP SeekingPassThrough::GetDuration(LONGLONG* pDuration)
{
    return Forward(&IMediaSeeking::GetDuration, pDuration);
}

STDMETHODIMP SeekingPassThrough::GetStopPosition(LONGLONG* pStop)
{
    return Forward(&IMediaSeeking::GetStopPosition, pStop);
}

STDMETHODIMP SeekingPassThrough::GetCurrentPosition(LONGLONG* pCurrent)
{
    return Forward(&IMediaSeeking::GetCurrentPosition, pCurrent);
}

// Conversion is forwarded as well, because only the peer knows how its formats relate.
STDMETHODIMP SeekingPassThrough::ConvertTimeFormat(LONGLONG* pTarget, const GUID* pTargetFormat, LONGLONG Source, const GUID* pSourceFormat)
{
    return Forward(&IMediaSeeking::ConvertTimeFormat, pTarget, pTargetFormat, Source, pSourceFormat);
}

// The position pointers pass straight through, so values the peer writes back land in the caller's
// variables. Null pointers get no check here; the peer decides about them.
STDMETHODIMP SeekingPassThrough::SetPositions(LONGLONG* pCurrent, DWORD dwCurrentFlags, LONGLONG* pStop, DWORD dwStopFlags)
{
    return Forward(&IMediaSeeking::SetPositions, pCurrent, dwCurrentFlags, pStop, dwStopFlags);
}

STDMETHODIMP SeekingPassThrough::GetPositions(LONGLONG* pCurrent, LONGLONG* pStop)
{
    return Forward(&IMediaSeeking::GetPositions, pCurrent, pStop);
}

STDMETHODIMP SeekingPassThrough::GetAvailable(LONGLONG* pEarliest, LONGLONG* pLatest)
{
    return Forward(&IMediaSeeking::GetAvailable, pEarliest, pLatest);
}

STDMETHODIMP SeekingPassThrough::SetRate(double dRate)
{
    return Forward(&IMediaSeeking::SetRate, dRate);
}

STDMETHODIMP SeekingPassThrough::GetRate(double* pdRate)
{
    return Forward(&IMediaSeeking::GetRate, pdRate);
}

STDMETHODIMP SeekingPassThrough::GetPreroll(LONGLONG* pllPreroll)
{
    return Forward(&IMediaSeeking::GetPreroll, pllPreroll);
}
