/*
 * Keeps the parsed settings and translates them into libavcodec options when the base class asks
 * for them. SetSettingsText replaces the settings as a whole and then lets the base accept or
 * refuse the change; MakeVideoSettings reads them under the same lock, so it never sees half a
 * change.
 */
#include "Filters/ZRV5H263Decoder/FlvVideoEncoder.h"

#include "Platform/Win32/CodePageText.h"

#include <cmath>
#include <string>

FlvVideoEncoder::FlvVideoEncoder() : VideoEncoderFilter(CLSID_Zrv5FlvEncoder) {}

STDMETHODIMP FlvVideoEncoder::QueryInterface(REFIID riid, void** ppv)
{
    if (ppv && riid == IID_IFlvEncoderConfig) {
        *ppv = static_cast<IFlvEncoderConfig*>(this);
        // The caller owns a reference to the interface it is handed.
        AddRef();
        return S_OK;
    }
    return VideoEncoderFilter::QueryInterface(riid, ppv);
}

STDMETHODIMP FlvVideoEncoder::SetSettingsText(LPCWSTR text)
{
    if (!text)
        return E_POINTER;
    FlvEncoderSettings wanted;
    // Parsed before the lock is taken, so bad text touches no state.
    HRESULT hr = ParseFlvEncoderDoc(Utf16ToUtf8(std::u16string_view(text)), &wanted);
    if (FAILED(hr))
        return hr;
    std::lock_guard<std::recursive_mutex> lock(Lock());
    FlvEncoderSettings previous = std::move(m_settings);
    m_settings = std::move(wanted);
    hr = ConfigurationChanged();
    if (FAILED(hr)) {
        m_settings = std::move(previous);
        // Called again so that the base acts on the restored settings; the caller still gets the
        // first call's error.
        ConfigurationChanged();
    }
    return hr;
}

HRESULT FlvVideoEncoder::MakeVideoSettings(const Media::VideoInput&, bool trial,
                                           Media::EncoderSettings* settings) const
{
    // Lock() is not const, hence the cast.
    std::lock_guard<std::recursive_mutex> lock(const_cast<FlvVideoEncoder*>(this)->Lock());
    const FlvEncoderSettings& s = m_settings;
    settings->codecName = "flv";
    const int64_t bitRate = int64_t{s.bitRate} * 1000;
    settings->bitRate = bitRate;
    settings->keyFrameInterval = s.maxGopInterval;
    auto& options = settings->options;
    if (s.minGopInterval > 0)
        options.emplace_back("keyint_min", std::to_string(s.minGopInterval));
    // The tolerance goes to the encoder in bits per second: a variance of 0.1 at 500 kbit/s gives
    // 50000.
    if (s.bitRateVariance > 0)
        options.emplace_back("bt", std::to_string(std::llround(s.bitRateVariance * static_cast<double>(bitRate))));
    if (s.vbvMaxBitRate > 0) {
        options.emplace_back("maxrate", std::to_string(int64_t{s.vbvMaxBitRate} * 1000));
        // The buffer holds one second at the peak rate.
        options.emplace_back("bufsize", std::to_string(int64_t{s.vbvMaxBitRate} * 1000));
    }
    if (s.vbvMinBitRate > 0)
        options.emplace_back("minrate", std::to_string(int64_t{s.vbvMinBitRate} * 1000));
    // A trial gets no pass and no statistics file; only real encoding uses them.
    if (!trial && s.mode != FlvEncodingMode::OnePass) {
        settings->pass = s.mode == FlvEncodingMode::FirstPass ? Media::EncoderPass::First : Media::EncoderPass::Second;
        settings->statsFile = s.statisticsFile;
    }
    return S_OK;
}
