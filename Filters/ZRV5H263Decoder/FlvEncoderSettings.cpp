/*
 * Reads the encoder's XML document into a settings struct and checks it as a whole. Values are
 * gathered in a local copy that starts from the defaults, and the caller's struct is written only
 * after every check has passed, so a refused document leaves it as it was.
 */
#include "Filters/ZRV5H263Decoder/FlvEncoderSettings.h"

#include <pugixml.hpp>

#include <cstring>

namespace {

constexpr int MAX_KILOBITS = 100000;
constexpr int MAX_GOP = 10000;

// Matches are exact and case-sensitive; an unknown name leaves *mode alone.
bool ModeOf(const char* text, FlvEncodingMode* mode)
{
    if (std::strcmp(text, "onepass_abr") == 0)
        *mode = FlvEncodingMode::OnePass;
    else if (std::strcmp(text, "twopass_abr_first_pass") == 0)
        *mode = FlvEncodingMode::FirstPass;
    else if (std::strcmp(text, "twopass_abr_second_pass") == 0)
        *mode = FlvEncodingMode::SecondPass;
    else
        return false;
    return true;
}

// Both ends are allowed.
bool InRange(int value, int low, int high)
{
    return value >= low && value <= high;
}

} // namespace

HRESULT ParseFlvEncoderDoc(const std::string& text, FlvEncoderSettings* settings)
{
    pugi::xml_document document;
    if (!document.load_buffer(text.data(), text.size()))
        return E_INVALIDARG;
    const pugi::xml_node root = document.child("ZRV5x2FLVEncoderDoc");
    if (!root)
        return E_INVALIDARG;
    FlvEncoderSettings s;
    // Each default is passed back in as the fallback, so a missing attribute keeps it.
    s.bitRate = root.attribute("iBitrate").as_int(s.bitRate);
    s.minGopInterval = root.attribute("iMinGOPInterval").as_int(s.minGopInterval);
    s.maxGopInterval = root.attribute("iMaxGOPInterval").as_int(s.maxGopInterval);
    s.bitRateVariance = root.attribute("dBitrateVariance").as_double(s.bitRateVariance);
    s.vbvMinBitRate = root.attribute("iVBVMinBitrate").as_int(s.vbvMinBitRate);
    s.vbvMaxBitRate = root.attribute("iVBVMaxBitrate").as_int(s.vbvMaxBitRate);
    s.statisticsFile = root.attribute("sTempFileName").value();
    // A missing mode means one pass, but one that is present and empty is refused.
    if (const pugi::xml_attribute mode = root.attribute("sEncodingMode"); mode && !ModeOf(mode.value(), &s.mode))
        return E_INVALIDARG;
    // The only search the encoder offers.
    const char* method = root.attribute("sMotionEstimationMethod").value();
    // A missing or empty method is accepted as well as "normal".
    if (*method && std::strcmp(method, "normal") != 0)
        return E_INVALIDARG;
    // The longest GOP is checked before it serves as the upper limit of the shortest. The two VBV
    // rates are compared only when there is a maximum, as 0 means no limit: a minimum of 800
    // passes with a maximum of 0 but not with 600.
    if (!InRange(s.bitRate, 1, MAX_KILOBITS) || !InRange(s.maxGopInterval, 1, MAX_GOP) ||
        !InRange(s.minGopInterval, 0, s.maxGopInterval) || s.bitRateVariance < 0 ||
        !InRange(s.vbvMinBitRate, 0, MAX_KILOBITS) || !InRange(s.vbvMaxBitRate, 0, MAX_KILOBITS) ||
        (s.vbvMaxBitRate > 0 && s.vbvMinBitRate > s.vbvMaxBitRate))
        return E_INVALIDARG;
    // Both passes of two need the statistics file, which carries the first pass's results to the
    // second.
    if (s.mode != FlvEncodingMode::OnePass && s.statisticsFile.empty())
        return E_INVALIDARG;
    *settings = std::move(s);
    return S_OK;
}
