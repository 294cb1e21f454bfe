/*
 * Holds the MPEG-1/2 settings, maps them to libavcodec options and fits the input's timing to a
 * picture rate that MPEG can code. Setters go through Change and getters through Read, both under
 * the filter lock. MakeVideoSettings picks the coded rate; RestartStream then notes whether it
 * differs from the input's, and if so EncodeSample repeats or drops pictures to keep the playing
 * time. The slot counter must stay in step with the base class's own count.
 */
#include "Filters/ZRV5Mpeg2Codec/MpegVideoEncoderFilter.h"

#include "Media/ReferenceTime.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr INT MIN_KILOBITS = 8;
constexpr INT MAX_KILOBITS = 80000;
constexpr INT MAX_IP_DISTANCE = 8;
constexpr INT MAX_GOP_LENGTH = 300;
// The largest VBV buffer MPEG-2 Main Level allows, in bits.
constexpr int64_t MAX_VBV_BITS = 1835008;

// The picture rates a sequence header can name. MPEG-2 may scale them by
// n/d (n 1..4, d 1..32) in its sequence extension; MPEG-1 cannot.
constexpr AVRational SEQUENCE_FRAME_RATES[] = {{24000, 1001}, {24, 1}, {25, 1},        {30000, 1001},
                                               {30, 1},       {50, 1}, {60000, 1001}, {60, 1}};
constexpr int MAX_EXTENSION_N = 4;
constexpr int MAX_EXTENSION_D = 32;

// The input's rate when the version can code it exactly, else the nearest it can.
AVRational CodedFrameRate(INT version, AVRational rate)
{
    const double wanted = av_q2d(rate);
    const int extensionN = version == 2 ? MAX_EXTENSION_N : 1;
    const int extensionD = version == 2 ? MAX_EXTENSION_D : 1;
    AVRational nearest = SEQUENCE_FRAME_RATES[0];
    for (const AVRational base : SEQUENCE_FRAME_RATES)
        for (int n = 1; n <= extensionN; ++n)
            for (int d = 1; d <= extensionD; ++d) {
                const AVRational candidate = av_mul_q(base, AVRational{n, d});
                // Compared as fractions, because 30000/1001 and 30 are too close to trust to
                // rounding. An exact match returns the caller's own fraction.
                if (av_cmp_q(candidate, rate) == 0)
                    return rate;
                // The strict comparison keeps the earlier candidate on a tie.
                if (std::fabs(av_q2d(candidate) - wanted) < std::fabs(av_q2d(nearest) - wanted))
                    nearest = candidate;
            }
    return nearest;
}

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

MpegVideoEncoderFilter::MpegVideoEncoderFilter(REFCLSID clsid) : VideoEncoderFilter(clsid) {}

STDMETHODIMP MpegVideoEncoderFilter::QueryInterface(REFIID riid, void** ppv)
{
    if (ppv && riid == IID_IMpegVideoEncoderConfig) {
        *ppv = static_cast<IMpegVideoEncoderConfig*>(this);
        AddRef();
        return S_OK;
    }
    return VideoEncoderFilter::QueryInterface(riid, ppv);
}

// Shared by all the setters; the member pointer says which field to set. The value is stored first
// so that ConfigurationChanged judges the new configuration, and the whole old one returns if it
// is refused. Callers check the range beforehand.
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

// Shared by all the getters, which leave the null check to it.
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
    // Keeps the connection check and the change together; Change locks the recursive mutex again.
    std::lock_guard<std::recursive_mutex> lock(Lock());
    // Setting the current version again is allowed on a connected output, as the type stays the
    // same.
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
    // Accepted for MPEG-1 as well; the value is kept but not used until the version is 2.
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
    // The setters check each value alone, so the relation between the two is checked here: a
    // distance of 3 needs a GOP of at least 3 pictures.
    if (config.ipDistance > config.gopLength)
        return E_INVALIDARG;
    settings->codecName = config.version == 1 ? "mpeg1video" : "mpeg2video";
    // On entry frameRate holds the input's rate; it is replaced by the one the stream will carry.
    settings->frameRate = CodedFrameRate(config.version, settings->frameRate);
    const int64_t bitRate = int64_t{config.kilobits} * 1000;
    settings->bitRate = bitRate;
    settings->keyFrameInterval = config.gopLength;
    // A distance of 3 leaves two B pictures between reference pictures, and 1 leaves none.
    settings->maxBFrames = config.ipDistance - 1;
    auto& options = settings->options;
    if (config.version == 2) {
        options.emplace_back("profile", std::to_string(config.profile));
        options.emplace_back("level", std::to_string(config.level));
    }
    // One second of the stream, up to the VBV limit: 1000 kbit/s gives 1000000 bits, while 4000
    // kbit/s is cut to 1835008.
    const std::string buffer = std::to_string(std::min(bitRate, MAX_VBV_BITS));
    // Equal minimum and maximum rates make the stream constant. VBR sets only a peak, 8000000
    // bit/s for a 4000 kbit/s target, and ABR sets neither peak nor buffer.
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

// Prepares the slot count for a new stream, after the base has restarted its own.
void MpegVideoEncoderFilter::RestartStream(const MediaType& input, const Media::Encoder& encoder)
{
    VideoEncoderFilter::RestartStream(input, encoder);
    Media::VideoInput video;
    // Rates are compared by value, so 50/2 and 25/1 count as equal and need no retiming.
    m_retimed = SUCCEEDED(Media::DescribeVideoInput(input, &video)) &&
                av_cmp_q(video.frameRate, encoder.Context().framerate) != 0;
    // One input picture's length in 100 ns units, 400000 at 25 pictures a second. It stands in for
    // a missing stop time.
    m_inputFrameLength = av_rescale_q(1, av_inv_q(video.frameRate), Media::REFERENCE_TIME_BASE);
    m_nextSlot = 0;
}

// Codes one input picture as many times as it has output slots, which may be none. With 15
// pictures a second coded at 24000/1001, the first lasts until slot 1.6, rounded to 2, and fills
// slots 0 and 1; the second ends at 3.2, rounded to 3, and fills only slot 2.
HRESULT MpegVideoEncoderFilter::EncodeSample(IMediaSample* sample, Media::Encoder& encoder,
                                             const Media::PacketSink& sink)
{
    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = 0;
    const HRESULT timed = sample->GetTime(&start, &stop);
    // The base gives every picture it encodes the slot after the one before;
    // m_nextSlot counts the same way, so both agree on the next slot.
    if (!m_retimed || (timed != S_OK && timed != VFW_S_NO_STOP_TIME)) {
        ++m_nextSlot;
        return VideoEncoderFilter::EncodeSample(sample, encoder, sink);
    }
    // Without a usable stop time the picture is taken to last one input frame.
    if (timed != S_OK || stop <= start)
        stop = start + m_inputFrameLength;
    // The input picture [start, stop) fills the slots whose numbers its times
    // round to; the base numbers the first from start and each repeat after it.
    const AVRational timeBase = encoder.Context().time_base;
    // Converts a stream time, counted from Anchor(), to the nearest slot number. As one picture's
    // stop and the next one's start round alike, adjoining pictures leave no gap and share no
    // slot.
    const auto slot = [&](REFERENCE_TIME time) {
        return av_rescale_q_rnd(time - Anchor(), Media::REFERENCE_TIME_BASE, timeBase,
                                static_cast<AVRounding>(AV_ROUND_NEAR_INF | AV_ROUND_PASS_MINMAX));
    };
    const int64_t end = slot(stop);
    HRESULT hr = S_OK;
    // Starting no earlier than m_nextSlot keeps overlapping pictures from filling a slot twice. A
    // picture too short to reach a new slot skips the loop and is dropped with S_OK.
    for (int64_t next = std::max(m_nextSlot, slot(start)); next < end && SUCCEEDED(hr); ++next) {
        hr = VideoEncoderFilter::EncodeSample(sample, encoder, sink);
        // Counted even when the call fails, as on the path without retiming.
        m_nextSlot = next + 1;
    }
    return hr;
}
