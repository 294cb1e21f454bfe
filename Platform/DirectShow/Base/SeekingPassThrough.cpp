#include "Platform/DirectShow/Base/SeekingPassThrough.h"

#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"

SeekingPassThrough::SeekingPassThrough(IUnknown* owner, IPin* input) : m_owner(owner), m_input(input) {}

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
    ComPtr<IPin> peer;
    if (FAILED(m_input->ConnectedTo(&peer)) || !peer)
        return VFW_E_NOT_CONNECTED;
    return SUCCEEDED(peer.As(IID_IMediaSeeking, seeking)) ? S_OK : E_NOTIMPL;
}

STDMETHODIMP SeekingPassThrough::GetCapabilities(DWORD* pCapabilities)
{
    ComPtr<IMediaSeeking> upstream;
    const HRESULT hr = Upstream(&upstream);
    return FAILED(hr) ? hr : upstream->GetCapabilities(pCapabilities);
}

STDMETHODIMP SeekingPassThrough::CheckCapabilities(DWORD* pCapabilities)
{
    ComPtr<IMediaSeeking> upstream;
    const HRESULT hr = Upstream(&upstream);
    return FAILED(hr) ? hr : upstream->CheckCapabilities(pCapabilities);
}

STDMETHODIMP SeekingPassThrough::IsFormatSupported(const GUID* pFormat)
{
    ComPtr<IMediaSeeking> upstream;
    const HRESULT hr = Upstream(&upstream);
    return FAILED(hr) ? hr : upstream->IsFormatSupported(pFormat);
}

STDMETHODIMP SeekingPassThrough::QueryPreferredFormat(GUID* pFormat)
{
    ComPtr<IMediaSeeking> upstream;
    const HRESULT hr = Upstream(&upstream);
    return FAILED(hr) ? hr : upstream->QueryPreferredFormat(pFormat);
}

STDMETHODIMP SeekingPassThrough::GetTimeFormat(GUID* pFormat)
{
    ComPtr<IMediaSeeking> upstream;
    const HRESULT hr = Upstream(&upstream);
    return FAILED(hr) ? hr : upstream->GetTimeFormat(pFormat);
}

STDMETHODIMP SeekingPassThrough::IsUsingTimeFormat(const GUID* pFormat)
{
    ComPtr<IMediaSeeking> upstream;
    const HRESULT hr = Upstream(&upstream);
    return FAILED(hr) ? hr : upstream->IsUsingTimeFormat(pFormat);
}

STDMETHODIMP SeekingPassThrough::SetTimeFormat(const GUID* pFormat)
{
    ComPtr<IMediaSeeking> upstream;
    const HRESULT hr = Upstream(&upstream);
    return FAILED(hr) ? hr : upstream->SetTimeFormat(pFormat);
}

STDMETHODIMP SeekingPassThrough::GetDuration(LONGLONG* pDuration)
{
    ComPtr<IMediaSeeking> upstream;
    const HRESULT hr = Upstream(&upstream);
    return FAILED(hr) ? hr : upstream->GetDuration(pDuration);
}

STDMETHODIMP SeekingPassThrough::GetStopPosition(LONGLONG* pStop)
{
    ComPtr<IMediaSeeking> upstream;
    const HRESULT hr = Upstream(&upstream);
    return FAILED(hr) ? hr : upstream->GetStopPosition(pStop);
}

STDMETHODIMP SeekingPassThrough::GetCurrentPosition(LONGLONG* pCurrent)
{
    ComPtr<IMediaSeeking> upstream;
    const HRESULT hr = Upstream(&upstream);
    return FAILED(hr) ? hr : upstream->GetCurrentPosition(pCurrent);
}

STDMETHODIMP SeekingPassThrough::ConvertTimeFormat(LONGLONG* pTarget, const GUID* pTargetFormat, LONGLONG Source, const GUID* pSourceFormat)
{
    ComPtr<IMediaSeeking> upstream;
    const HRESULT hr = Upstream(&upstream);
    return FAILED(hr) ? hr : upstream->ConvertTimeFormat(pTarget, pTargetFormat, Source, pSourceFormat);
}

STDMETHODIMP SeekingPassThrough::SetPositions(LONGLONG* pCurrent, DWORD dwCurrentFlags, LONGLONG* pStop, DWORD dwStopFlags)
{
    ComPtr<IMediaSeeking> upstream;
    const HRESULT hr = Upstream(&upstream);
    return FAILED(hr) ? hr : upstream->SetPositions(pCurrent, dwCurrentFlags, pStop, dwStopFlags);
}

STDMETHODIMP SeekingPassThrough::GetPositions(LONGLONG* pCurrent, LONGLONG* pStop)
{
    ComPtr<IMediaSeeking> upstream;
    const HRESULT hr = Upstream(&upstream);
    return FAILED(hr) ? hr : upstream->GetPositions(pCurrent, pStop);
}

STDMETHODIMP SeekingPassThrough::GetAvailable(LONGLONG* pEarliest, LONGLONG* pLatest)
{
    ComPtr<IMediaSeeking> upstream;
    const HRESULT hr = Upstream(&upstream);
    return FAILED(hr) ? hr : upstream->GetAvailable(pEarliest, pLatest);
}

STDMETHODIMP SeekingPassThrough::SetRate(double dRate)
{
    ComPtr<IMediaSeeking> upstream;
    const HRESULT hr = Upstream(&upstream);
    return FAILED(hr) ? hr : upstream->SetRate(dRate);
}

STDMETHODIMP SeekingPassThrough::GetRate(double* pdRate)
{
    ComPtr<IMediaSeeking> upstream;
    const HRESULT hr = Upstream(&upstream);
    return FAILED(hr) ? hr : upstream->GetRate(pdRate);
}

STDMETHODIMP SeekingPassThrough::GetPreroll(LONGLONG* pllPreroll)
{
    ComPtr<IMediaSeeking> upstream;
    const HRESULT hr = Upstream(&upstream);
    return FAILED(hr) ? hr : upstream->GetPreroll(pllPreroll);
}
