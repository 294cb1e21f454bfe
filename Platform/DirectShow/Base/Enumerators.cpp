#include "Platform/DirectShow/Base/Enumerators.h"

#include "Platform/DirectShow/Base/FilterBase.h"
#include "Platform/DirectShow/Base/PinBase.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"

#include <mutex>

PinEnumerator::PinEnumerator(FilterBase* filter, ULONG position)
    : m_filter(filter), m_position(position), m_version(filter->PinVersion())
{
    m_filter->AddRef();
}

PinEnumerator::~PinEnumerator()
{
    m_filter->Release();
}

STDMETHODIMP PinEnumerator::Next(ULONG cPins, IPin** ppPins, ULONG* pcFetched)
{
    if (!ppPins || (cPins != 1 && !pcFetched))
        return E_POINTER;
    if (pcFetched)
        *pcFetched = 0;
    std::lock_guard<std::recursive_mutex> lock(m_filter->Lock());
    if (m_version != m_filter->PinVersion())
        return VFW_E_ENUM_OUT_OF_SYNC;
    ULONG fetched = 0;
    while (fetched < cPins && m_position < static_cast<ULONG>(m_filter->PinCount())) {
        PinBase* pin = m_filter->PinAt(static_cast<int>(m_position++));
        pin->AddRef();
        ppPins[fetched++] = pin;
    }
    if (pcFetched)
        *pcFetched = fetched;
    return fetched == cPins ? S_OK : S_FALSE;
}

STDMETHODIMP PinEnumerator::Skip(ULONG cPins)
{
    std::lock_guard<std::recursive_mutex> lock(m_filter->Lock());
    if (m_version != m_filter->PinVersion())
        return VFW_E_ENUM_OUT_OF_SYNC;
    const ULONG count = static_cast<ULONG>(m_filter->PinCount());
    if (cPins > count - m_position) {
        m_position = count;
        return S_FALSE;
    }
    m_position += cPins;
    return S_OK;
}

STDMETHODIMP PinEnumerator::Reset()
{
    std::lock_guard<std::recursive_mutex> lock(m_filter->Lock());
    m_position = 0;
    m_version = m_filter->PinVersion();
    return S_OK;
}

STDMETHODIMP PinEnumerator::Clone(IEnumPins** ppEnum)
{
    if (!ppEnum)
        return E_POINTER;
    std::lock_guard<std::recursive_mutex> lock(m_filter->Lock());
    if (m_version != m_filter->PinVersion()) {
        *ppEnum = nullptr;
        return VFW_E_ENUM_OUT_OF_SYNC;
    }
    auto* clone = new PinEnumerator(m_filter, m_position);
    clone->AddRef();
    *ppEnum = clone;
    return S_OK;
}

MediaTypeEnumerator::MediaTypeEnumerator(PinBase* pin, ULONG position)
    : m_pin(pin), m_position(position), m_version(pin->TypesVersion())
{
    m_pin->AddRef();
}

MediaTypeEnumerator::~MediaTypeEnumerator()
{
    m_pin->Release();
}

STDMETHODIMP MediaTypeEnumerator::Next(ULONG cMediaTypes, AM_MEDIA_TYPE** ppMediaTypes, ULONG* pcFetched)
{
    if (!ppMediaTypes || (cMediaTypes != 1 && !pcFetched))
        return E_POINTER;
    if (pcFetched)
        *pcFetched = 0;
    std::lock_guard<std::recursive_mutex> lock(m_pin->Filter()->Lock());
    if (m_version != m_pin->TypesVersion())
        return VFW_E_ENUM_OUT_OF_SYNC;
    ULONG fetched = 0;
    while (fetched < cMediaTypes) {
        MediaType mt;
        if (m_pin->GetMediaType(static_cast<int>(m_position), &mt) != S_OK)
            break;
        AM_MEDIA_TYPE* copy = mt.CreateCopy();
        if (!copy) {
            for (ULONG i = 0; i < fetched; ++i) {
                DeleteMediaType(ppMediaTypes[i]);
                ppMediaTypes[i] = nullptr;
            }
            if (pcFetched)
                *pcFetched = 0;
            return E_OUTOFMEMORY;
        }
        ++m_position;
        ppMediaTypes[fetched++] = copy;
    }
    if (pcFetched)
        *pcFetched = fetched;
    return fetched == cMediaTypes ? S_OK : S_FALSE;
}

STDMETHODIMP MediaTypeEnumerator::Skip(ULONG cMediaTypes)
{
    std::lock_guard<std::recursive_mutex> lock(m_pin->Filter()->Lock());
    if (m_version != m_pin->TypesVersion())
        return VFW_E_ENUM_OUT_OF_SYNC;
    MediaType mt;
    while (cMediaTypes > 0) {
        if (m_pin->GetMediaType(static_cast<int>(m_position), &mt) != S_OK)
            return S_FALSE;
        ++m_position;
        --cMediaTypes;
    }
    return S_OK;
}

STDMETHODIMP MediaTypeEnumerator::Reset()
{
    std::lock_guard<std::recursive_mutex> lock(m_pin->Filter()->Lock());
    m_position = 0;
    m_version = m_pin->TypesVersion();
    return S_OK;
}

STDMETHODIMP MediaTypeEnumerator::Clone(IEnumMediaTypes** ppEnum)
{
    if (!ppEnum)
        return E_POINTER;
    std::lock_guard<std::recursive_mutex> lock(m_pin->Filter()->Lock());
    if (m_version != m_pin->TypesVersion()) {
        *ppEnum = nullptr;
        return VFW_E_ENUM_OUT_OF_SYNC;
    }
    auto* clone = new MediaTypeEnumerator(m_pin, m_position);
    clone->AddRef();
    *ppEnum = clone;
    return S_OK;
}
