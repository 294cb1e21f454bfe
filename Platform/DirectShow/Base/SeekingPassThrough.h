#pragma once
// IMediaSeeking for a pin or filter that does not seek itself: every call
// goes to the output pin connected to a given input pin, so a seek on a
// transform's output or on a renderer reaches the source upstream.

#include "Platform/DirectShow/Interfaces/PinInterfaces.h"
#include "Platform/DirectShow/Interfaces/SeekingInterfaces.h"
#include "Platform/Com/ComPtr.h"

class SeekingPassThrough final : public IMediaSeeking {
public:
    // owner answers QueryInterface, AddRef and Release; input is the pin whose
    // upstream peer seeks. Both outlive this object.
    SeekingPassThrough(IUnknown* owner, IPin* input);

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    STDMETHODIMP GetCapabilities(DWORD* pCapabilities) override;
    STDMETHODIMP CheckCapabilities(DWORD* pCapabilities) override;
    STDMETHODIMP IsFormatSupported(const GUID* pFormat) override;
    STDMETHODIMP QueryPreferredFormat(GUID* pFormat) override;
    STDMETHODIMP GetTimeFormat(GUID* pFormat) override;
    STDMETHODIMP IsUsingTimeFormat(const GUID* pFormat) override;
    STDMETHODIMP SetTimeFormat(const GUID* pFormat) override;
    STDMETHODIMP GetDuration(LONGLONG* pDuration) override;
    STDMETHODIMP GetStopPosition(LONGLONG* pStop) override;
    STDMETHODIMP GetCurrentPosition(LONGLONG* pCurrent) override;
    STDMETHODIMP ConvertTimeFormat(LONGLONG* pTarget, const GUID* pTargetFormat, LONGLONG Source,
                                   const GUID* pSourceFormat) override;
    STDMETHODIMP SetPositions(LONGLONG* pCurrent, DWORD dwCurrentFlags, LONGLONG* pStop,
                              DWORD dwStopFlags) override;
    STDMETHODIMP GetPositions(LONGLONG* pCurrent, LONGLONG* pStop) override;
    STDMETHODIMP GetAvailable(LONGLONG* pEarliest, LONGLONG* pLatest) override;
    STDMETHODIMP SetRate(double dRate) override;
    STDMETHODIMP GetRate(double* pdRate) override;
    STDMETHODIMP GetPreroll(LONGLONG* pllPreroll) override;

private:
    // VFW_E_NOT_CONNECTED without a peer, E_NOTIMPL when the peer does not seek.
    HRESULT Upstream(IMediaSeeking** seeking) const;
    // Calls method with args on the upstream peer, or answers why there is none.
    template <class Method, class... Args>
    HRESULT Forward(Method method, Args... args) const;

    IUnknown* const m_owner;
    IPin* const m_input;
};
