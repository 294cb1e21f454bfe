/*
 * Decodes AC-3 and E-AC-3 through the base decoder filter and keeps three processing settings for
 * callers of IAc3Processing. The setters store values as given and the getters report them, both
 * under m_settingsLock, so calls from different threads do not race.
 */
#include "Filters/ac3filter/Ac3Decoder.h"

Ac3Decoder::Ac3Decoder() : DecoderFilter(CLSID_VxAc3Decoder, {{AV_CODEC_ID_AC3, AV_CODEC_ID_EAC3}})
{
}

STDMETHODIMP Ac3Decoder::QueryInterface(REFIID riid, void** ppv)
{
    if (ppv && riid == IID_IAc3Processing) {
        *ppv = static_cast<IAc3Processing*>(this);
        AddRef();
        return S_OK;
    }
    return DecoderFilter::QueryInterface(riid, ppv);
}

STDMETHODIMP Ac3Decoder::GetLevels(double* first, double* second)
{
    // Both pointers are checked first, so a failed call writes neither output.
    if (!first || !second)
        return E_POINTER;
    std::lock_guard<std::mutex> lock(m_settingsLock);
    *first = 0.0;
    *second = m_gain;
    return S_OK;
}

STDMETHODIMP Ac3Decoder::SetGain(double gain)
{
    std::lock_guard<std::mutex> lock(m_settingsLock);
    m_gain = gain;
    return S_OK;
}

STDMETHODIMP Ac3Decoder::SetAutoGain(INT enabled)
{
    std::lock_guard<std::mutex> lock(m_settingsLock);
    m_autoGain = enabled;
    return S_OK;
}

STDMETHODIMP Ac3Decoder::SetNormalize(INT enabled)
{
    std::lock_guard<std::mutex> lock(m_settingsLock);
    m_normalize = enabled;
    return S_OK;
}

STDMETHODIMP Ac3Decoder::GetStatus(BYTE* flag, double* first, double* second)
{
    if (!flag || !first || !second)
        return E_POINTER;
    // In the flag byte, bit 0 is auto gain and bit 1 normalize, and a nonzero INT counts as on:
    // auto gain 0 with normalize 5 gives 2.
    std::lock_guard<std::mutex> lock(m_settingsLock);
    *flag = static_cast<BYTE>((m_autoGain ? 1 : 0) | (m_normalize ? 2 : 0));
    *first = 0.0;
    *second = m_gain;
    return S_OK;
}
