/*
 * Declares a decoder filter that also exposes a second COM interface, IAc3Processing. The base
 * class supplies the decoding, while this class fills the interface's slots: five methods work on
 * the stored settings and the reserved ones answer E_NOTIMPL. The settings start at zero and share
 * one lock.
 */
#pragma once
// The AC3 decoder: AC-3 and E-AC-3 to PCM. The processing settings the
// engine makes are kept and reported back; the decoded sound does not
// depend on them.

#include "Filters/Common/FilterModule.h"
#include "Filters/ac3filter/Ac3Processing.h"
#include "Media/Filters/DecoderFilter.h"

#include <mutex>

inline constexpr CLSID CLSID_VxAc3Decoder = {
    0xA753A1EC, 0x973E, 0x4718, {0xAF, 0x8E, 0xA3, 0xF5, 0x54, 0xD4, 0x5C, 0x44}};

class Ac3Decoder final : public Media::DecoderFilter, public IAc3Processing {
public:
    Ac3Decoder();

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    // Both bases have AddRef and Release; overriding them here sends calls made through either one
    // to the same reference count.
    STDMETHODIMP_(ULONG) AddRef() override { return DecoderFilter::AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return DecoderFilter::Release(); }

    // The interface declares the reserved slots pure virtual, so they need bodies for the class to
    // be instantiable. A caller that reaches one gets a failure code.
    STDMETHODIMP Reserved3() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved4() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved5() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved6() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved7() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved8() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved9() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved10() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved11() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved12() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved13() override { return E_NOTIMPL; }
    STDMETHODIMP GetLevels(double* first, double* second) override;
    STDMETHODIMP SetGain(double gain) override;
    STDMETHODIMP Reserved16() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved17() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved18() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved19() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved20() override { return E_NOTIMPL; }
    STDMETHODIMP SetAutoGain(INT enabled) override;
    STDMETHODIMP Reserved22() override { return E_NOTIMPL; }
    STDMETHODIMP SetNormalize(INT enabled) override;
    STDMETHODIMP Reserved24() override { return E_NOTIMPL; }
    STDMETHODIMP GetStatus(BYTE* flag, double* first, double* second) override;

private:
    // Guards the three settings below; setters and getters hold it while they touch them.
    std::mutex m_settingsLock;
    // Stored as passed, with no range check, and returned as the second value of GetLevels and
    // GetStatus.
    double m_gain = 0.0;
    // Kept as the caller's INT; GetStatus reduces it to one bit.
    INT m_autoGain = 0;
    INT m_normalize = 0;
    ModuleObjectToken m_token;
};
