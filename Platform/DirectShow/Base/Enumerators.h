#pragma once
// IEnumPins over a filter's pins and IEnumMediaTypes over a pin's preferred
// types. Both hold a reference on the filter and go out of sync
// (VFW_E_ENUM_OUT_OF_SYNC) when the list changes, until Reset.

#include "Platform/Com/SingleInterfaceObject.h"
#include "Platform/DirectShow/Interfaces/PinInterfaces.h"

class FilterBase;
class PinBase;

class PinEnumerator final : public SingleInterfaceObject<IEnumPins, IID_IEnumPins> {
public:
    explicit PinEnumerator(FilterBase* filter, ULONG position = 0);

    STDMETHODIMP Next(ULONG cPins, IPin** ppPins, ULONG* pcFetched) override;
    STDMETHODIMP Skip(ULONG cPins) override;
    STDMETHODIMP Reset() override;
    STDMETHODIMP Clone(IEnumPins** ppEnum) override;

private:
    ~PinEnumerator() override;

    FilterBase* const m_filter;
    ULONG m_position;
    int m_version;
};

class MediaTypeEnumerator final : public SingleInterfaceObject<IEnumMediaTypes, IID_IEnumMediaTypes> {
public:
    explicit MediaTypeEnumerator(PinBase* pin, ULONG position = 0);

    STDMETHODIMP Next(ULONG cMediaTypes, AM_MEDIA_TYPE** ppMediaTypes, ULONG* pcFetched) override;
    STDMETHODIMP Skip(ULONG cMediaTypes) override;
    STDMETHODIMP Reset() override;
    STDMETHODIMP Clone(IEnumMediaTypes** ppEnum) override;

private:
    ~MediaTypeEnumerator() override;

    PinBase* const m_pin;
    ULONG m_position;
    int m_version;
};
