#pragma once
// IEnumPins over a filter's pins and IEnumMediaTypes over a pin's preferred
// types. Both hold a reference on the filter and go out of sync
// (VFW_E_ENUM_OUT_OF_SYNC) when the list changes, until Reset.

#include "Platform/DirectShow/Interfaces/PinInterfaces.h"

#include <atomic>

class FilterBase;
class PinBase;

class PinEnumerator final : public IEnumPins {
public:
    explicit PinEnumerator(FilterBase* filter, ULONG position = 0);

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    STDMETHODIMP Next(ULONG cPins, IPin** ppPins, ULONG* pcFetched) override;
    STDMETHODIMP Skip(ULONG cPins) override;
    STDMETHODIMP Reset() override;
    STDMETHODIMP Clone(IEnumPins** ppEnum) override;

private:
    ~PinEnumerator();

    std::atomic<ULONG> m_refs{0};
    FilterBase* const m_filter;
    ULONG m_position;
    int m_version;
};

class MediaTypeEnumerator final : public IEnumMediaTypes {
public:
    explicit MediaTypeEnumerator(PinBase* pin, ULONG position = 0);

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    STDMETHODIMP Next(ULONG cMediaTypes, AM_MEDIA_TYPE** ppMediaTypes, ULONG* pcFetched) override;
    STDMETHODIMP Skip(ULONG cMediaTypes) override;
    STDMETHODIMP Reset() override;
    STDMETHODIMP Clone(IEnumMediaTypes** ppEnum) override;

private:
    ~MediaTypeEnumerator();

    std::atomic<ULONG> m_refs{0};
    PinBase* const m_pin;
    ULONG m_position;
    int m_version;
};
