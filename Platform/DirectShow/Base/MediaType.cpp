/*
 * Keeps an AM_MEDIA_TYPE whose format block and pUnk reference belong to the object. Copy
 * construction and copy assignment go through Set, which builds a full copy before letting go of
 * the old contents, while moves take over the pointers and empty the source. Matches treats
 * GUID_NULL as a wildcard; Equals compares it like any other GUID.
 */
#include "Platform/DirectShow/Base/MediaType.h"

#include "Platform/Com/ComApi.h"

#include <cstring>
#include <utility>

namespace {

void InitEmpty(AM_MEDIA_TYPE& mt)
{
    std::memset(&mt, 0, sizeof(mt));
    mt.bFixedSizeSamples = TRUE;
    mt.lSampleSize = 1;
}

} // namespace

MediaType::MediaType()
{
    InitEmpty(*this);
}

MediaType::MediaType(REFGUID major, REFGUID sub, REFGUID format)
{
    InitEmpty(*this);
    majortype = major;
    subtype = sub;
    formattype = format;
}

MediaType::MediaType(const AM_MEDIA_TYPE& other)
{
    // Set frees the current format block and pUnk, so both must be null before it runs.
    InitEmpty(*this);
    Set(other);
}

MediaType::MediaType(const MediaType& other) : MediaType(static_cast<const AM_MEDIA_TYPE&>(other)) {}

MediaType::MediaType(MediaType&& other) noexcept
{
    *static_cast<AM_MEDIA_TYPE*>(this) = other;
    // The pointers now belong to this object; left in other as well, they would be freed twice.
    InitEmpty(other);
}

MediaType& MediaType::operator=(const AM_MEDIA_TYPE& other)
{
    Set(other);
    return *this;
}

MediaType& MediaType::operator=(const MediaType& other)
{
    Set(other);
    return *this;
}

MediaType& MediaType::operator=(MediaType&& other) noexcept
{
    if (this != &other) {
        FreeMediaType(*this);
        *static_cast<AM_MEDIA_TYPE*>(this) = other;
        InitEmpty(other);
    }
    return *this;
}

MediaType::~MediaType()
{
    FreeMediaType(*this);
}

HRESULT MediaType::Set(const AM_MEDIA_TYPE& other)
{
    if (&other == this)
        return S_OK;
    // Copying first keeps this correct when other shares this object's block or pUnk. On failure
    // the old contents are cleared, not kept.
    AM_MEDIA_TYPE copy;
    const HRESULT hr = CopyMediaType(&copy, &other);
    if (FAILED(hr)) {
        Clear();
        return hr;
    }
    FreeMediaType(*this);
    *static_cast<AM_MEDIA_TYPE*>(this) = copy;
    return S_OK;
}

void MediaType::Clear()
{
    FreeMediaType(*this);
    InitEmpty(*this);
}

HRESULT MediaType::SetFormat(const void* data, ULONG size)
{
    // The new block is filled before the old one is freed, so data may point into the current
    // block, and running out of memory leaves the old format in place.
    BYTE* block = nullptr;
    if (size != 0) {
        block = static_cast<BYTE*>(CoTaskMemAlloc(size));
        if (!block)
            return E_OUTOFMEMORY;
        if (data)
            std::memcpy(block, data, size);
        else
            std::memset(block, 0, size);
    }
    CoTaskMemFree(pbFormat);
    pbFormat = block;
    cbFormat = size;
    return S_OK;
}

bool MediaType::IsFullySpecified() const
{
    return majortype != GUID_NULL && subtype != GUID_NULL && formattype != GUID_NULL;
}

bool MediaType::Matches(const AM_MEDIA_TYPE& partial) const
{
    if (partial.majortype != GUID_NULL && partial.majortype != majortype)
        return false;
    if (partial.subtype != GUID_NULL && partial.subtype != subtype)
        return false;
    if (partial.formattype != GUID_NULL) {
        if (partial.formattype != formattype)
            return false;
        // A partial type with a format GUID but no block accepts any block of that format.
        if (partial.cbFormat != 0 && partial.pbFormat &&
            (partial.cbFormat != cbFormat || !pbFormat || std::memcmp(partial.pbFormat, pbFormat, cbFormat) != 0))
            return false;
    }
    return true;
}

bool MediaType::Equals(const AM_MEDIA_TYPE& other) const
{
    if (majortype != other.majortype || subtype != other.subtype || formattype != other.formattype)
        return false;
    if (cbFormat != other.cbFormat)
        return false;
    // The sizes are equal here; two empty blocks match even when their pointers differ.
    if (cbFormat == 0 || !pbFormat || !other.pbFormat)
        return pbFormat == other.pbFormat || cbFormat == 0;
    return std::memcmp(pbFormat, other.pbFormat, cbFormat) == 0;
}
