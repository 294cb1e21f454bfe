/*
 * Encodes to MPEG-4 part 2 with FFmpeg's mpeg4 encoder, configured by a Zrv5EncoderBlock.
 * ExchangeParameters checks an incoming block with IsValid, stores it in m_block and calls
 * ConfigurationChanged, going back to the previous block if that fails. MakeVideoSettings turns
 * m_block into codec settings, and OutputFourCC picks the output code. These share the filter's
 * recursive lock, while ScalerFlags reads a separate atomic copy. Code after IsValid relies on its
 * limits without testing again.
 */
#include "Filters/zrv5_dshow/Zrv5VideoEncoder.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr INT MAX_KILOBITS = 100000;
constexpr INT MAX_B_FRAMES = 5;
constexpr INT MAX_KEY_FRAME_INTERVAL = 4000;
constexpr int MAX_DIMENSION = 16384;
// Indexed by the block's fourcc member, so the order is part of the block's format: 0 is "ZRV5", 1
// is "DX50".
constexpr DWORD FOURCCS[] = {MAKEFOURCC('Z', 'R', 'V', '5'), MAKEFOURCC('D', 'X', '5', '0'),
                             MAKEFOURCC('X', 'V', 'I', 'D'), MAKEFOURCC('M', 'P', '4', 'V'),
                             MAKEFOURCC('M', 'P', '4', 'S')};
constexpr INT FOURCC_COUNT = static_cast<INT>(std::size(FOURCCS));

bool InRange(INT value, INT low, INT high)
{
    return value >= low && value <= high;
}

// The terminator has to lie within the 260 bytes, because MakeVideoSettings later reads the path
// as a C string.
bool HasPath(const Zrv5EncoderBlock& block)
{
    return block.statisticsPath[0] != '\0' &&
           std::memchr(block.statisticsPath, '\0', sizeof block.statisticsPath) != nullptr;
}

bool IsValid(const Zrv5EncoderBlock& block)
{
    if (block.version != ZRV5_CONFIGURATION_VERSION || !InRange(block.pass, ZRV5_PASS_SINGLE, ZRV5_PASS_SECOND) ||
        !InRange(block.profile, 0, 4) || !InRange(block.quantizationMode, 0, 1) || !InRange(block.quality, 0, 5) ||
        !InRange(block.interlaced, 0, 2) || !InRange(block.fourcc, 0, FOURCC_COUNT - 1) ||
        !InRange(block.psychovisualLevel, 0, 4) || !InRange(block.contentType, 0, 1) ||
        !InRange(block.keyFrameInterval, 1, MAX_KEY_FRAME_INTERVAL))
        return false;
    // Both passes need the file: the first writes the statistics that the second reads.
    if (block.pass != ZRV5_PASS_SINGLE && !HasPath(block))
        return false;
    // Only the rate control in use is checked, so kilobits may be 0 when a quantizer is set. The
    // negated comparison also refuses NaN, which would pass a test for being below 1 or above 31.
    if (block.useQuantizer ? !(block.quantizer >= 1.0f && block.quantizer <= 31.0f)
                           : !InRange(block.kilobits, 1, MAX_KILOBITS))
        return false;
    // numBFrames counts only with bFrames set, so a block with B-frames off may hold another
    // number there.
    if (block.bFrames && !InRange(block.numBFrames, 1, MAX_B_FRAMES))
        return false;
    if (block.resize && (!InRange(block.resizeMethod, ZRV5_RESIZE_OFF, ZRV5_RESIZE_SHARP) ||
                         !InRange(block.resizeWidth, 1, MAX_DIMENSION) || !InRange(block.resizeHeight, 1, MAX_DIMENSION)))
        return false;
    return true;
}

int ScalerFlagsOf(const Zrv5EncoderBlock& block)
{
    switch (block.resizeMethod) {
    case ZRV5_RESIZE_SOFT:
        return SWS_BILINEAR;
    case ZRV5_RESIZE_SHARP:
        return SWS_LANCZOS;
    // Takes in ZRV5_RESIZE_NORMAL and ZRV5_RESIZE_OFF, and values that IsValid leaves unchecked
    // while resize is 0.
    default:
        return SWS_BICUBIC;
    }
}

// Motion search and macroblock decisions from "Highest" (0) to "Real time" (5).
void AddQualityOptions(INT quality, Media::EncoderSettings* settings)
{
    // Levels 3 and 4 add nothing and so run on the encoder's defaults. Level 0 gets the options of
    // level 1 plus the satd comparisons below.
    auto& options = settings->options;
    if (quality <= 1) {
        options.emplace_back("mbd", "rd");
        options.emplace_back("trellis", "1");
    } else if (quality == 2) {
        options.emplace_back("mbd", "bits");
    } else if (quality == 5) {
        options.emplace_back("motion_est", "zero");
    }
    if (quality == 0) {
        options.emplace_back("cmp", "satd");
        options.emplace_back("subcmp", "satd");
    }
}

} // namespace

// m_scalerFlags is computed from m_block, and members are initialised in order of declaration, so
// m_block has to be declared first.
Zrv5VideoEncoder::Zrv5VideoEncoder()
    : VideoEncoderFilter(CLSID_Zrv5VideoEncoder), m_block(DefaultZrv5EncoderBlock()),
      m_scalerFlags(ScalerFlagsOf(m_block))
{
}

STDMETHODIMP Zrv5VideoEncoder::QueryInterface(REFIID riid, void** ppv)
{
    if (ppv && riid == IID_IZrv5Configuration) {
        *ppv = static_cast<IZrv5Configuration*>(this);
        AddRef();
        return S_OK;
    }
    return VideoEncoderFilter::QueryInterface(riid, ppv);
}

STDMETHODIMP Zrv5VideoEncoder::ExchangeParameters(INT code, void* block, INT)
{
    if (!block)
        return E_POINTER;
    // Checked for reads as well, so the caller fills in the version before asking for the block.
    if (*static_cast<const INT*>(block) != static_cast<INT>(ZRV5_CONFIGURATION_VERSION))
        return E_INVALIDARG;
    // Held across the whole exchange, so another thread cannot see a block that is still being
    // tried.
    std::lock_guard<std::recursive_mutex> lock(Lock());
    if (code == ZRV5_CONFIGURATION_READ) {
        std::memcpy(block, &m_block, sizeof m_block);
        return S_OK;
    }
    if (code != ZRV5_CONFIGURATION_WRITE)
        return E_INVALIDARG;
    // The check and the assignment work on one private copy, so what was checked is what gets
    // stored.
    Zrv5EncoderBlock wanted;
    std::memcpy(&wanted, block, sizeof wanted);
    if (!IsValid(wanted))
        return E_INVALIDARG;
    const Zrv5EncoderBlock previous = m_block;
    m_block = wanted;
    const HRESULT hr = ConfigurationChanged();
    // The second call applies the restored block again; its result is dropped and the caller gets
    // the original failure. m_scalerFlags has not been changed at this point.
    if (FAILED(hr)) {
        m_block = previous;
        ConfigurationChanged();
        return hr;
    }
    m_scalerFlags = ScalerFlagsOf(m_block);
    return S_OK;
}

HRESULT Zrv5VideoEncoder::MakeVideoSettings(const Media::VideoInput&, bool trial,
                                            Media::EncoderSettings* settings) const
{
    std::lock_guard<std::recursive_mutex> lock(const_cast<Zrv5VideoEncoder*>(this)->Lock());
    const Zrv5EncoderBlock& block = m_block;
    settings->codecName = "mpeg4";
    // MP4 and FLV writers want the VOL header in the type.
    settings->globalHeader = true;
    if (block.resize) {
        settings->width = block.resizeWidth;
        settings->height = block.resizeHeight;
    }
    settings->keyFrameInterval = block.keyFrameInterval;
    settings->maxBFrames = block.bFrames ? block.numBFrames : 0;
    std::string flags;
    // Constant quantizer and bit rate exclude each other: with the quantizer in use, bitRate is
    // left as it came.
    if (block.useQuantizer) {
        flags += "+qscale";
        // FFmpeg expects the quality in lambda units, with FF_QP2LAMBDA equal to 118: the default
        // quantizer 4.0 becomes "472".
        settings->options.emplace_back("global_quality",
                                       std::to_string(std::lround(block.quantizer * FF_QP2LAMBDA)));
    } else {
        settings->bitRate = int64_t{block.kilobits} * 1000;
    }
    if (block.quarterPel)
        flags += "+qpel";
    // Both field orders switch on interlaced DCT and interlaced motion estimation.
    if (block.interlaced)
        flags += "+ildct+ilme";
    // The pieces are joined into one option: constant quantizer with quarter-pel gives
    // "+qscale+qpel".
    if (!flags.empty())
        settings->options.emplace_back("flags", flags);
    if (block.quantizationMode == 1)
        settings->options.emplace_back("mpeg_quant", "1");
    AddQualityOptions(block.quality, settings);
    // A trial run gets no pass and no statistics file, even if the block asks for two-pass
    // encoding.
    if (!trial && block.pass != ZRV5_PASS_SINGLE) {
        settings->pass = block.pass == ZRV5_PASS_FIRST ? Media::EncoderPass::First : Media::EncoderPass::Second;
        settings->statsFile = block.statisticsPath;
    }
    return S_OK;
}

DWORD Zrv5VideoEncoder::OutputFourCC() const
{
    std::lock_guard<std::recursive_mutex> lock(const_cast<Zrv5VideoEncoder*>(this)->Lock());
    // The index needs no test here: the default is 1, and IsValid admits 0 to 4.
    return FOURCCS[m_block.fourcc];
}

int Zrv5VideoEncoder::ScalerFlags() const
{
    // An atomic read, so the caller does not have to take the filter lock.
    return m_scalerFlags.load();
}
