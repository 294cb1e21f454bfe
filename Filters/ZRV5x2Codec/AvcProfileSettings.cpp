/*
 * Turns the XML text of an encoder profile into an AvcProfileSettings. ParseAvcProfile starts from
 * the struct's defaults, lets the Read helpers overwrite what the document supplies, and has
 * IsValid check the result as a whole. The caller's object is assigned after that check, so a
 * refused text leaves it as it was. AvcVideoEncoder relies on these limits and does not test them
 * again.
 */
#include "Filters/ZRV5x2Codec/AvcProfileSettings.h"

#include "Filters/ZRV5x2Codec/AvcEncoderConfig.h"

#include <pugixml.hpp>

namespace {

constexpr int MAX_DIMENSION = 16384;
constexpr int MAX_B_FRAMES = 16;
constexpr int MAX_REFERENCE_FRAMES = 16;
constexpr int MAX_KILOBITS = 200000;

// A missing child gives a null node, whose attribute is a null attribute, so the chain needs no
// test in between; callers test the result.
pugi::xml_attribute Value(const pugi::xml_node& root, const char* key, const char* attribute = "value")
{
    return root.child(key).attribute(attribute);
}

void Read(const pugi::xml_node& root, const char* key, int* value)
{
    if (const pugi::xml_attribute found = Value(root, key))
        *value = found.as_int(*value);
}

void Read(const pugi::xml_node& root, const char* key, bool* value)
{
    if (const pugi::xml_attribute found = Value(root, key))
        *value = found.as_bool(*value);
}

void Read(const pugi::xml_node& root, const char* key, std::string* value)
{
    if (const pugi::xml_attribute found = Value(root, key))
        *value = found.value();
}

void ReadEnum(const pugi::xml_node& root, const char* key, LONG* value)
{
    if (const pugi::xml_attribute found = Value(root, key, "lValue"))
        *value = found.as_int(*value);
}

bool InRange(int value, int low, int high)
{
    return value >= low && value <= high;
}

bool IsValid(const AvcProfileSettings& s)
{
    const bool twoPass = s.rateControl == AVC_RATE_FIRST_PASS || s.rateControl == AVC_RATE_SECOND_PASS;
    if (!twoPass && s.rateControl != AVC_RATE_BITRATE)
        return false;
    // Either pass needs a statistics file. bitRate must be at least 1 even when a second-pass rate
    // would replace it.
    if ((twoPass && s.statisticsFile.empty()) || !InRange(s.bitRate, 1, MAX_KILOBITS))
        return false;
    // 0 is allowed here and means unset: MakeVideoSettings then falls back to bitRate or leaves
    // the option out.
    if (!InRange(s.secondPassBitRate, 0, MAX_KILOBITS) || !InRange(s.vbvBufferSize, 0, MAX_KILOBITS) ||
        !InRange(s.vbvMaxBitRate, 0, MAX_KILOBITS))
        return false;
    // A maximum of 0 switches the comparison off: a minimum of 300 passes with maximum 0 but fails
    // with 250.
    if (s.minKeyFrameInterval < 0 || s.maxKeyFrameInterval < 0 ||
        (s.maxKeyFrameInterval > 0 && s.minKeyFrameInterval > s.maxKeyFrameInterval))
        return false;
    if ((s.useBFrames && !InRange(s.bFrames, 0, MAX_B_FRAMES)) ||
        !InRange(s.referenceFrames, 0, MAX_REFERENCE_FRAMES))
        return false;
    // OutputFourCC reads characters 0 to 3, so a string of another length has to be refused here.
    if (s.fourcc.size() != 4)
        return false;
    if (s.resize && (!InRange(s.width, 1, MAX_DIMENSION) || !InRange(s.height, 1, MAX_DIMENSION)))
        return false;
    return true;
}

} // namespace

HRESULT ParseAvcProfile(const std::string& text, AvcProfileSettings* settings)
{
    pugi::xml_document document;
    if (!document.load_buffer(text.data(), text.size()))
        return E_INVALIDARG;
    const pugi::xml_node root = document.child("ZRV5x2PropertyAVCProfile");
    if (!root)
        return E_INVALIDARG;
    AvcProfileSettings s;
    ReadEnum(root, "eRateControlMode", &s.rateControl);
    Read(root, "iBitrate", &s.bitRate);
    Read(root, "iSecondPassBitrate", &s.secondPassBitRate);
    Read(root, "iVBVBufferSize", &s.vbvBufferSize);
    Read(root, "iVBVMaxBitrate", &s.vbvMaxBitRate);
    Read(root, "iMinKeyFrameInterval", &s.minKeyFrameInterval);
    Read(root, "iMaxKeyFrameInterval", &s.maxKeyFrameInterval);
    Read(root, "wsIntermeiateFile", &s.statisticsFile);
    Read(root, "bUseBFrames", &s.useBFrames);
    Read(root, "iNumberOfBFrames", &s.bFrames);
    Read(root, "bUseCabac", &s.cabac);
    Read(root, "iAVCNbOfRefFrames", &s.referenceFrames);
    ReadEnum(root, "eAVCProfile", &s.profile);
    ReadEnum(root, "eAVCLevel", &s.level);
    // Read into a separate string so that an empty value keeps "H264" instead of failing the
    // four-character check.
    std::string fourcc;
    Read(root, "sFourCC", &fourcc);
    if (!fourcc.empty())
        s.fourcc = fourcc;
    Read(root, "bResize", &s.resize);
    Read(root, "iResize_width", &s.width);
    Read(root, "iResize_height", &s.height);
    if (!IsValid(s))
        return E_INVALIDARG;
    *settings = std::move(s);
    return S_OK;
}
