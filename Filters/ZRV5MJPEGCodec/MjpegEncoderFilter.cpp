/*
 * Holds a rate mode and a bit rate and turns them into libavcodec's MJPEG settings. Each setter
 * checks its value, copies the configuration, alters one field and hands the copy to Change, which
 * keeps it only if the base class agrees. Getters and MakeVideoSettings read under the same filter
 * lock.
 */
#include "Filters/ZRV5MJPEGCodec/MjpegEncoderFilter.h"

#include "Platform/DirectShow/Interfaces/MediaGuids.h"

#include <string>

namespace {

constexpr INT MAX_KILOBITS = 500000;
// libavcodec's quantiser scale for the finest constant quality.
constexpr int FINEST_QUANTISER = 2;

} // namespace

MjpegEncoderFilter::MjpegEncoderFilter() : VideoEncoderFilter(CLSID_Zrv5MjpegEncoder) {}

STDMETHODIMP MjpegEncoderFilter::QueryInterface(REFIID riid, void** ppv)
{
    if (ppv && riid == IID_IMjpegEncoderConfig) {
        *ppv = static_cast<IMjpegEncoderConfig*>(this);
        AddRef();
        return S_OK;
    }
    return VideoEncoderFilter::QueryInterface(riid, ppv);
}

// The new values must be in place before ConfigurationChanged runs, since the base reads them
// through MakeVideoSettings. A refusal puts the old ones back.
HRESULT MjpegEncoderFilter::Change(const Config& config)
{
    std::lock_guard<std::recursive_mutex> lock(Lock());
    const Config old = m_config;
    m_config = config;
    const HRESULT hr = ConfigurationChanged();
    if (FAILED(hr))
        m_config = old;
    return hr;
}

STDMETHODIMP MjpegEncoderFilter::SetRateMode(INT mode)
{
    if (mode != MJPEG_RATE_QUALITY && mode != MJPEG_RATE_BITRATE)
        return E_INVALIDARG;
    // Held from the copy to the end of Change, or another setter's update in between would be
    // lost. The mutex is recursive, so Change can take it again.
    std::lock_guard<std::recursive_mutex> lock(Lock());
    Config config = m_config;
    config.mode = mode;
    return Change(config);
}

STDMETHODIMP MjpegEncoderFilter::GetRateMode(INT* mode)
{
    if (!mode)
        return E_POINTER;
    std::lock_guard<std::recursive_mutex> lock(Lock());
    *mode = m_config.mode;
    return S_OK;
}

STDMETHODIMP MjpegEncoderFilter::SetBitRate(INT kilobits)
{
    if (kilobits < 1 || kilobits > MAX_KILOBITS)
        return E_INVALIDARG;
    // The rate is stored in quality mode too, and takes effect once the mode is
    // MJPEG_RATE_BITRATE.
    std::lock_guard<std::recursive_mutex> lock(Lock());
    Config config = m_config;
    config.kilobits = kilobits;
    return Change(config);
}

STDMETHODIMP MjpegEncoderFilter::GetBitRate(INT* kilobits)
{
    if (!kilobits)
        return E_POINTER;
    std::lock_guard<std::recursive_mutex> lock(Lock());
    *kilobits = m_config.kilobits;
    return S_OK;
}

HRESULT MjpegEncoderFilter::MakeVideoSettings(const Media::VideoInput&, bool, Media::EncoderSettings* settings) const
{
    std::lock_guard<std::recursive_mutex> lock(const_cast<MjpegEncoderFilter*>(this)->Lock());
    settings->codecName = "mjpeg";
    if (m_config.mode == MJPEG_RATE_BITRATE) {
        settings->bitRate = int64_t{m_config.kilobits} * 1000;
    } else {
        // The flag selects a fixed quantiser, without which global_quality would not set the
        // quality. The value is in lambda units: 2 times FF_QP2LAMBDA (118) is 236.
        settings->options.emplace_back("flags", "+qscale");
        settings->options.emplace_back("global_quality", std::to_string(FINEST_QUANTISER * FF_QP2LAMBDA));
    }
    return S_OK;
}

DWORD MjpegEncoderFilter::OutputFourCC() const
{
    return MAKEFOURCC('M', 'J', 'P', 'G');
}
