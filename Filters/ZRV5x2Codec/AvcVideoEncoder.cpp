/*
 * Drives libx264 from an XML profile. SetProfileText parses the text, swaps the result into
 * m_profile under the filter lock and calls ConfigurationChanged. MakeVideoSettings translates
 * m_profile into codec settings and options, and OutputFourCC builds the output code from it.
 * Those two take the same lock, whose recursive mutex lets a thread that already holds it enter
 * again.
 */
#include "Filters/ZRV5x2Codec/AvcVideoEncoder.h"

#include "Platform/Com/Bstr.h"
#include "Platform/Win32/CodePageText.h"

#include <string>

namespace {

// libx264's names for the profile_idc values.
const char* ProfileName(LONG profile)
{
    switch (profile) {
    case 66:
        return "baseline";
    case 77:
        return "main";
    case 100:
        return "high";
    // Without a name MakeVideoSettings sends no profile option, so 0 and unlisted values leave the
    // choice to the encoder.
    default:
        return nullptr;
    }
}

} // namespace

AvcVideoEncoder::AvcVideoEncoder() : VideoEncoderFilter(CLSID_Zrv5AvcEncoder) {}

STDMETHODIMP AvcVideoEncoder::QueryInterface(REFIID riid, void** ppv)
{
    if (ppv && riid == IID_IAvcEncoderConfig) {
        *ppv = static_cast<IAvcEncoderConfig*>(this);
        // The caller receives a counted reference, which it has to release.
        AddRef();
        return S_OK;
    }
    return VideoEncoderFilter::QueryInterface(riid, ppv);
}

STDMETHODIMP AvcVideoEncoder::SetProfileText(BSTR text)
{
    if (!text)
        return E_POINTER;
    AvcProfileSettings wanted;
    // SysStringLen gives the length stored with the BSTR, so no terminator is searched for.
    // Parsing comes before the lock, and text that fails leaves the current profile in place.
    HRESULT hr = ParseAvcProfile(Utf16ToUtf8(std::u16string_view(text, SysStringLen(text))), &wanted);
    if (FAILED(hr))
        return hr;
    std::lock_guard<std::recursive_mutex> lock(Lock());
    AvcProfileSettings previous = std::move(m_profile);
    m_profile = std::move(wanted);
    hr = ConfigurationChanged();
    // A profile that cannot be applied is rolled back and the old one applied again; the caller
    // gets the first failure code, not the result of the second call.
    if (FAILED(hr)) {
        m_profile = std::move(previous);
        ConfigurationChanged();
    }
    return hr;
}

HRESULT AvcVideoEncoder::MakeVideoSettings(const Media::VideoInput&, bool trial,
                                           Media::EncoderSettings* settings) const
{
    std::lock_guard<std::recursive_mutex> lock(const_cast<AvcVideoEncoder*>(this)->Lock());
    const AvcProfileSettings& p = m_profile;
    settings->codecName = "libx264";
    // MP4 and FLV writers want the parameter sets in the type.
    settings->globalHeader = true;
    if (p.resize) {
        settings->width = p.width;
        settings->height = p.height;
    }
    if (p.maxKeyFrameInterval > 0)
        settings->keyFrameInterval = p.maxKeyFrameInterval;
    settings->maxBFrames = p.useBFrames ? p.bFrames : 0;
    auto& options = settings->options;
    const bool twoPass = p.rateControl == AVC_RATE_FIRST_PASS || p.rateControl == AVC_RATE_SECOND_PASS;
    // The second pass may have its own rate: with bitRate 1000 and secondPassBitRate 1500 it runs
    // at 1500 kbit/s, or 1500000 bit/s below. With secondPassBitRate 0 it stays at 1000.
    const int kilobits =
        p.rateControl == AVC_RATE_SECOND_PASS && p.secondPassBitRate > 0 ? p.secondPassBitRate : p.bitRate;
    settings->bitRate = int64_t{kilobits} * 1000;
    if (p.vbvMaxBitRate > 0)
        options.emplace_back("maxrate", std::to_string(int64_t{p.vbvMaxBitRate} * 1000));
    if (p.vbvBufferSize > 0)
        options.emplace_back("bufsize", std::to_string(int64_t{p.vbvBufferSize} * 1000));
    if (p.minKeyFrameInterval > 0)
        options.emplace_back("keyint_min", std::to_string(p.minKeyFrameInterval));
    if (p.referenceFrames > 0)
        options.emplace_back("refs", std::to_string(p.referenceFrames));
    if (const char* profile = ProfileName(p.profile))
        options.emplace_back("profile", profile);
    if (p.level > 0)
        options.emplace_back("level", std::to_string(p.level));
    std::string parameters = std::string("cabac=") + (p.cabac ? "1" : "0");
    // The macroblock-tree file would be a second temporary file beside the statistics.
    if (twoPass)
        parameters += ":mbtree=0";
    options.emplace_back("x264-params", parameters);
    // A trial gets the same rates and x264 parameters as a real run, but neither a pass nor the
    // statistics file.
    if (!trial && twoPass) {
        settings->pass = p.rateControl == AVC_RATE_FIRST_PASS ? Media::EncoderPass::First : Media::EncoderPass::Second;
        settings->statsFile = p.statisticsFile;
    }
    return S_OK;
}

DWORD AvcVideoEncoder::OutputFourCC() const
{
    std::lock_guard<std::recursive_mutex> lock(const_cast<AvcVideoEncoder*>(this)->Lock());
    const std::string& f = m_profile.fourcc;
    return MAKEFOURCC(f[0], f[1], f[2], f[3]);
}
