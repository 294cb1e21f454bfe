#include "Filters/ZRV5Mpeg2Codec/MpegVideoEncoderFilter.h"

#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"

#include <algorithm>
#include <string>

namespace {

constexpr INT MIN_KILOBITS = 8;
constexpr INT MAX_KILOBITS = 80000;
constexpr INT MAX_IP_DISTANCE = 8;
constexpr INT MAX_GOP_LENGTH = 300;
// The largest VBV buffer MPEG-2 Main Level allows, in bits.
constexpr int64_t MAX_VBV_BITS = 1835008;

bool IsProfile(INT profile)
{
    return profile == MPEG2_PROFILE_HIGH || profile == MPEG2_PROFILE_MAIN || profile == MPEG2_PROFILE_SIMPLE;
}

bool IsLevel(INT level)
{
    return level == MPEG2_LEVEL_HIGH || level == MPEG2_LEVEL_HIGH_1440 || level == MPEG2_LEVEL_MAIN ||
           level == MPEG2_LEVEL_LOW;
}

} // namespace

MpegVideoEncoderFilter::MpegVideoEncoderFilter() : VideoEncoderFilter(CLSID_Zrv5MpegVideoEncoder) {}

STDMETHODIMP MpegVideoEncoderFilter::QueryInterface(REFIID riid, void** ppv)
{
    if (ppv && riid == IID_IMpegVideoEncoderConfig) {
        *ppv = static_cast<IMpegVideoEncoderConfig*>(this);
        AddRef();
        return S_OK;
    }
    return VideoEncoderFilter::QueryInterface(riid, ppv);
}

HRESULT MpegVideoEncoderFilter::Change(INT Config::*field, INT value)
{
    std::lock_guard<std::recursive_mutex> lock(Lock());
    const Config old = m_config;
    m_config.*field = value;
    const HRESULT hr = ConfigurationChanged();
    if (FAILED(hr))
        m_config = old;
    return hr;
}

HRESULT MpegVideoEncoderFilter::Read(INT Config::*field, INT* value)
{
    if (!value)
        return E_POINTER;
    std::lock_guard<std::recursive_mutex> lock(Lock());
    *value = m_config.*field;
    return S_OK;
}

STDMETHODIMP MpegVideoEncoderFilter::SetMpegVersion(INT version)
{
    if (version != 1 && version != 2)
        return E_INVALIDARG;
    std::lock_guard<std::recursive_mutex> lock(Lock());
    if (version != m_config.version && Output()->IsConnected())
        return VFW_E_ALREADY_CONNECTED;
    return Change(&Config::version, version);
}

STDMETHODIMP MpegVideoEncoderFilter::GetMpegVersion(INT* version)
{
    return Read(&Config::version, version);
}

STDMETHODIMP MpegVideoEncoderFilter::SetProfile(INT profile)
{
    return IsProfile(profile) ? Change(&Config::profile, profile) : E_INVALIDARG;
}

STDMETHODIMP MpegVideoEncoderFilter::GetProfile(INT* profile)
{
    return Read(&Config::profile, profile);
}

STDMETHODIMP MpegVideoEncoderFilter::SetLevel(INT level)
{
    return IsLevel(level) ? Change(&Config::level, level) : E_INVALIDARG;
}

STDMETHODIMP MpegVideoEncoderFilter::GetLevel(INT* level)
{
    return Read(&Config::level, level);
}

STDMETHODIMP MpegVideoEncoderFilter::SetBitRate(INT kilobits)
{
    if (kilobits < MIN_KILOBITS || kilobits > MAX_KILOBITS)
        return E_INVALIDARG;
    return Change(&Config::kilobits, kilobits);
}

STDMETHODIMP MpegVideoEncoderFilter::GetBitRate(INT* kilobits)
{
    return Read(&Config::kilobits, kilobits);
}

STDMETHODIMP MpegVideoEncoderFilter::SetIPDistance(INT distance)
{
    if (distance < 1 || distance > MAX_IP_DISTANCE)
        return E_INVALIDARG;
    return Change(&Config::ipDistance, distance);
}

STDMETHODIMP MpegVideoEncoderFilter::GetIPDistance(INT* distance)
{
    return Read(&Config::ipDistance, distance);
}

STDMETHODIMP MpegVideoEncoderFilter::SetGopLength(INT pictures)
{
    if (pictures < 1 || pictures > MAX_GOP_LENGTH)
        return E_INVALIDARG;
    return Change(&Config::gopLength, pictures);
}

STDMETHODIMP MpegVideoEncoderFilter::GetGopLength(INT* pictures)
{
    return Read(&Config::gopLength, pictures);
}

STDMETHODIMP MpegVideoEncoderFilter::SetRateControl(INT mode)
{
    if (mode != MPEG_RATE_CBR && mode != MPEG_RATE_VBR && mode != MPEG_RATE_ABR)
        return E_INVALIDARG;
    return Change(&Config::rateControl, mode);
}

STDMETHODIMP MpegVideoEncoderFilter::GetRateControl(INT* mode)
{
    return Read(&Config::rateControl, mode);
}

HRESULT MpegVideoEncoderFilter::MakeVideoSettings(const Media::VideoInput&, bool,
                                                  Media::EncoderSettings* settings) const
{
    std::lock_guard<std::recursive_mutex> lock(const_cast<MpegVideoEncoderFilter*>(this)->Lock());
    const Config& config = m_config;
    if (config.ipDistance > config.gopLength)
        return E_INVALIDARG;
    settings->codecName = config.version == 1 ? "mpeg1video" : "mpeg2video";
    const int64_t bitRate = int64_t{config.kilobits} * 1000;
    settings->bitRate = bitRate;
    settings->keyFrameInterval = config.gopLength;
    settings->maxBFrames = config.ipDistance - 1;
    auto& options = settings->options;
    if (config.version == 2) {
        options.emplace_back("profile", std::to_string(config.profile));
        options.emplace_back("level", std::to_string(config.level));
    }
    const std::string buffer = std::to_string(std::min(bitRate, MAX_VBV_BITS));
    if (config.rateControl == MPEG_RATE_CBR) {
        options.emplace_back("minrate", std::to_string(bitRate));
        options.emplace_back("maxrate", std::to_string(bitRate));
        options.emplace_back("bufsize", buffer);
    } else if (config.rateControl == MPEG_RATE_VBR) {
        options.emplace_back("maxrate", std::to_string(2 * bitRate));
        options.emplace_back("bufsize", buffer);
    }
    return S_OK;
}
