/*
 * Scales 16-bit PCM by a percentage while copying it from the input buffer to the output buffer.
 * The type checks accept only 16-bit PCM with the same rate and channels on both sides, and
 * Transform relies on that when it treats the data as a plain run of 16-bit values. SetLevel and
 * Transform share just the atomic level, so the volume can change while audio is running.
 */
#include "Filters/VxAudioNormalizer/AudioNormalizer.h"

#include "Filters/VxAudioTransform/PcmFormat.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

constexpr INT MAX_LEVEL = 500;

bool IsPcm16(const AM_MEDIA_TYPE& mt, PcmFormat* format)
{
    return ReadPcmFormat(mt, format) && format->bits == 16;
}

} // namespace

AudioNormalizer::AudioNormalizer() : TransformFilter(CLSID_VxAudioNormalizer, Mode::Copy)
{
}

STDMETHODIMP AudioNormalizer::QueryInterface(REFIID riid, void** ppv)
{
    if (ppv && riid == IID_IAudioNormalizerLevel) {
        *ppv = static_cast<IAudioNormalizerLevel*>(this);
        // COM requires a reference to be added for each interface pointer handed out; the caller
        // releases it.
        AddRef();
        return S_OK;
    }
    return FilterBase::QueryInterface(riid, ppv);
}

STDMETHODIMP AudioNormalizer::Reserved3()
{
    return E_NOTIMPL;
}

STDMETHODIMP AudioNormalizer::SetLevel(INT percent)
{
    if (percent < 0 || percent > MAX_LEVEL)
        return E_INVALIDARG;
    m_level = percent;
    return S_OK;
}

HRESULT AudioNormalizer::CheckInputType(const MediaType& mt)
{
    PcmFormat format;
    return IsPcm16(mt, &format) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT AudioNormalizer::CheckTransform(const MediaType& in, const MediaType& out)
{
    // Samples pass unchanged in layout, so both ends must agree on it.
    PcmFormat from;
    PcmFormat to;
    if (!IsPcm16(in, &from) || !IsPcm16(out, &to))
        return VFW_E_TYPE_NOT_ACCEPTED;
    return from.rate == to.rate && from.channels == to.channels ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT AudioNormalizer::Transform(IMediaSample* in, IMediaSample* out)
{
    // A copy, as the upstream buffer may be shared and read-only.
    BYTE* source = nullptr;
    BYTE* target = nullptr;
    if (FAILED(in->GetPointer(&source)) || FAILED(out->GetPointer(&target)))
        return E_POINTER;
    const LONG length = in->GetActualDataLength();
    if (length < 0 || length > out->GetSize())
        return VFW_E_BUFFER_OVERFLOW;
    // Read once, so a level set during the loop cannot change the volume in the middle of a
    // buffer.
    const INT level = m_level.load();
    // Channels need no separate handling, as each value is scaled alike. An odd last byte is left
    // out: 7 bytes give 3 values and an output length of 6.
    const size_t count = static_cast<size_t>(length) / 2;
    for (size_t i = 0; i < count; ++i) {
        int16_t value;
        std::memcpy(&value, source + 2 * i, 2);
        // At 200 percent 20000 becomes 40000 and is clipped to 32767, where a bare cast would wrap
        // to a negative value. The product is at most 32768 * 500 = 16384000 in size, which fits
        // in 32 bits because SetLevel limits the level.
        value = static_cast<int16_t>(std::clamp<int32_t>(value * level / 100, INT16_MIN, INT16_MAX));
        std::memcpy(target + 2 * i, &value, 2);
    }
    out->SetActualDataLength(static_cast<LONG>(count * 2));
    return S_OK;
}
