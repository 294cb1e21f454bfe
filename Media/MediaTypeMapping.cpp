/*
 * Translates both ways between DirectShow media types and libavcodec's codec parameters.
 * MediaTypeFromCodec hands over to a video or an audio half, which picks subtype and tag and then
 * lays out a format block with the codec's extra data behind the header. CodecFromMediaType goes
 * back: it checks the sizes the format block declares against cbFormat, finds the codec from the
 * subtype and tags, and fills fresh parameters. Either way the result is built aside, so a refused
 * input leaves the caller's output as it was.
 */
#include "Media/MediaTypeMapping.h"

#include "Media/CodecTypeTable.h"
#include "Media/DvInfo.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/FormatBlocks.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/mathematics.h>
#include <libavutil/mem.h>
}

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <vector>

namespace Media {

namespace {

constexpr int MAX_DIMENSION = 16384;
// With 32-bit samples, 64 channels make a block of 256 bytes, and at 1'000'000 Hz 256'000'000
// bytes a second, so the PCM fields nBlockAlign and nAvgBytesPerSec cannot overflow.
constexpr int MAX_CHANNELS = 64;
constexpr int MAX_SAMPLE_RATE = 1'000'000;
constexpr int MAX_EXTRA_DATA = 1 << 20;
constexpr LONGLONG UNITS = 10'000'000;
// Bytes before the sequence header, which is where the extra data starts. sizeof would also count
// the array's placeholder element and any padding.
constexpr ULONG MPEG1VIDEOINFO_FIXED = offsetof(MPEG1VIDEOINFO, bSequenceHeader);
constexpr ULONG MPEG2VIDEOINFO_FIXED = offsetof(MPEG2VIDEOINFO, dwSequenceHeader);

// Frees the extra data and channel layout along with the structure, so an early return in
// CodecFromMediaType leaves nothing behind.
struct CodecParametersDeleter {
    void operator()(AVCodecParameters* parameters) const { avcodec_parameters_free(&parameters); }
};
using CodecParametersPtr = std::unique_ptr<AVCodecParameters, CodecParametersDeleter>;

// Goes to the nearer end instead of wrapping: 5'000'000'000 becomes 4294967295, a negative value
// 0.
DWORD ClampToDword(int64_t value)
{
    return static_cast<DWORD>(std::clamp<int64_t>(value, 0, UINT32_MAX));
}

// The formats written as plain PCM or float. Others, A-law among them, go through the tag lookups
// like compressed audio.
bool IsPcm(AVCodecID codec)
{
    switch (codec) {
    case AV_CODEC_ID_PCM_U8:
    case AV_CODEC_ID_PCM_S16LE:
    case AV_CODEC_ID_PCM_S24LE:
    case AV_CODEC_ID_PCM_S32LE:
    case AV_CODEC_ID_PCM_F32LE:
        return true;
    default:
        return false;
    }
}

// MPEG-2 profile and level codes differ between the two worlds.
DWORD DirectShowMpeg2Profile(int profile)
{
    switch (profile) {
    case FF_PROFILE_MPEG2_SIMPLE:
        return 1;
    case FF_PROFILE_MPEG2_MAIN:
        return 2;
    case FF_PROFILE_MPEG2_SNR_SCALABLE:
        return 3;
    case FF_PROFILE_MPEG2_SS:
        return 4;
    case FF_PROFILE_MPEG2_HIGH:
        return 5;
    // 0 stands for a profile without a counterpart.
    default:
        return 0;
    }
}

DWORD DirectShowMpeg2Level(int level)
{
    // The codec's numbers fall as the level rises while DirectShow's go up, so 10, 8, 6 and 4
    // become 1 to 4.
    switch (level) {
    case 10:
        return 1;
    case 8:
        return 2;
    case 6:
        return 3;
    case 4:
        return 4;
    default:
        return 0;
    }
}

REFERENCE_TIME TimePerFrame(AVRational frameRate)
{
    if (frameRate.num <= 0 || frameRate.den <= 0)
        return 0;
    // Rounded to nearest: 30000/1001 gives 333667. The 0 above stands for an unknown rate.
    return av_rescale(UNITS, frameRate.den, frameRate.num);
}

// What ChooseVideoCoding settles for VideoTypeFromCodec: the subtype, the value for biCompression,
// and which of the three format blocks to build.
struct VideoCoding {
    GUID subtype;
    DWORD compression;
    FormatBlock block;
};

// Goes from the most to the least specific source: untagged raw video by its depth, the file's own
// tag, the codec table, and last the RIFF tag of the codec. coding is written only when one of
// them fits.
HRESULT ChooseVideoCoding(const AVCodecParameters& parameters, ContainerKind container, VideoCoding* coding)
{
    if (parameters.codec_id == AV_CODEC_ID_RAWVIDEO && parameters.codec_tag == 0) {
        switch (parameters.bits_per_coded_sample) {
        case 32:
            *coding = {MEDIASUBTYPE_RGB32, BI_RGB, FormatBlock::VideoInfo};
            return S_OK;
        case 24:
            *coding = {MEDIASUBTYPE_RGB24, BI_RGB, FormatBlock::VideoInfo};
            return S_OK;
        case 16:
            *coding = {MEDIASUBTYPE_RGB555, BI_RGB, FormatBlock::VideoInfo};
            return S_OK;
        default:
            return VFW_E_UNSUPPORTED_VIDEO;
        }
    }
    // A tag from AVI or ASF tells variants of one codec apart, DIVX from XVID for instance, so it
    // is passed on unchanged. Raw video keeps its tag from any container, since the tag (YUY2,
    // say) is what names the pixel layout.
    const bool keepFileTag = (container == ContainerKind::Avi || container == ContainerKind::Asf ||
                              parameters.codec_id == AV_CODEC_ID_RAWVIDEO) &&
                             parameters.codec_tag != 0;
    if (keepFileTag) {
        *coding = {MediaSubtypeFromFourCC(parameters.codec_tag), parameters.codec_tag, FormatBlock::VideoInfo};
        return S_OK;
    }
    // Audio rows are passed over. A row without a subtype of its own gets one built from its tag.
    if (const CodecTypeRow* row = FindRowForCodec(parameters.codec_id);
        row && row->format != FormatBlock::WaveFormatEx) {
        *coding = {row->subtype ? *row->subtype : MediaSubtypeFromFourCC(row->tag), row->tag, row->format};
        return S_OK;
    }
    const DWORD tag = RiffVideoTag(parameters.codec_id);
    if (tag == 0)
        return VFW_E_UNSUPPORTED_VIDEO;
    *coding = {MediaSubtypeFromFourCC(tag), tag, FormatBlock::VideoInfo};
    return S_OK;
}

// Puts a common BITMAPINFOHEADER into one of three format blocks. The extra data follows the
// bitmap header in a VIDEOINFOHEADER and becomes the sequence header in the two MPEG blocks.
HRESULT VideoTypeFromCodec(const AVCodecParameters& parameters, AVRational frameRate, ContainerKind container,
                           MediaType* type)
{
    const int width = parameters.width;
    const int height = parameters.height;
    if (width <= 0 || height <= 0 || width > MAX_DIMENSION || height > MAX_DIMENSION)
        return VFW_E_INVALID_MEDIA_TYPE;
    VideoCoding coding;
    HRESULT hr = ChooseVideoCoding(parameters, container, &coding);
    if (FAILED(hr))
        return hr;
    const BYTE* extra = parameters.extradata;
    // MediaTypeFromCodec has limited extradata_size to 0 up to MAX_EXTRA_DATA, so neither this
    // cast nor the sums below can wrap.
    ULONG extraSize = extra ? static_cast<ULONG>(parameters.extradata_size) : 0;
    // DV pictures name their display aspect in the frames only; the type
    // takes it along in a DVINFO after the bitmap header.
    DVINFO dvInfo = {};
    // The DVINFO takes the place of any extra data of the codec. extra then points at dvInfo,
    // which therefore has to live until the block is filled.
    if (parameters.codec_id == AV_CODEC_ID_DVVIDEO) {
        dvInfo = DvInfoForPictures(parameters);
        extra = reinterpret_cast<const BYTE*>(&dvInfo);
        extraSize = sizeof dvInfo;
    }

    BITMAPINFOHEADER bitmap = {};
    bitmap.biSize = sizeof(BITMAPINFOHEADER);
    bitmap.biWidth = width;
    bitmap.biHeight = height;
    bitmap.biPlanes = 1;
    // Where the codec gives no depth, 24 stands in, which also sets the picture size below.
    bitmap.biBitCount = static_cast<WORD>(parameters.bits_per_coded_sample > 0 ? parameters.bits_per_coded_sample : 24);
    bitmap.biCompression = coding.compression;
    // Computed in 64 bits: 16384 x 16384 at 32 bits is 2^33 before the division. 720 x 576 at 24
    // bits gives 1244160 bytes.
    bitmap.biSizeImage = ClampToDword(int64_t{width} * height * bitmap.biBitCount / 8);
    const RECT full = {0, 0, width, height};
    const REFERENCE_TIME timePerFrame = TimePerFrame(frameRate);
    const DWORD bitRate = ClampToDword(parameters.bit_rate);

    std::vector<BYTE> block;
    GUID formatType = FORMAT_VideoInfo;
    if (coding.block == FormatBlock::VideoInfo) {
        // Here biSize is what announces the extra bytes, and BitmapExtra reads their number back
        // from it. The MPEG blocks leave biSize alone and use cbSequenceHeader.
        bitmap.biSize += extraSize;
        VIDEOINFOHEADER info = {};
        info.rcSource = full;
        info.rcTarget = full;
        info.dwBitRate = bitRate;
        info.AvgTimePerFrame = timePerFrame;
        info.bmiHeader = bitmap;
        block.resize(sizeof info + extraSize);
        std::memcpy(block.data(), &info, sizeof info);
        if (extraSize)
            std::memcpy(block.data() + sizeof info, extra, extraSize);
    } else if (coding.block == FormatBlock::MpegVideo) {
        formatType = FORMAT_MPEGVideo;
        MPEG1VIDEOINFO info = {};
        info.hdr.rcSource = full;
        info.hdr.rcTarget = full;
        info.hdr.dwBitRate = bitRate;
        info.hdr.AvgTimePerFrame = timePerFrame;
        info.hdr.bmiHeader = bitmap;
        info.cbSequenceHeader = extraSize;
        // Never shorter than the structure, so that a check of cbFormat against sizeof passes even
        // with little or no extra data; resize leaves the gap zeroed.
        block.resize(std::max<size_t>(sizeof info, MPEG1VIDEOINFO_FIXED + extraSize));
        // Only the fixed part is copied, because the extra data begins at that offset and not at
        // the end of the structure.
        std::memcpy(block.data(), &info, MPEG1VIDEOINFO_FIXED);
        if (extraSize)
            std::memcpy(block.data() + MPEG1VIDEOINFO_FIXED, extra, extraSize);
    } else {
        formatType = FORMAT_MPEG2Video;
        MPEG2VIDEOINFO info = {};
        info.hdr.rcSource = full;
        info.hdr.rcTarget = full;
        info.hdr.dwBitRate = bitRate;
        info.hdr.AvgTimePerFrame = timePerFrame;
        AVRational sample = parameters.sample_aspect_ratio;
        // An unknown sample aspect counts as square, so the display aspect becomes that of the
        // pixel counts.
        if (sample.num <= 0 || sample.den <= 0)
            sample = {1, 1};
        int aspectX = 0;
        int aspectY = 0;
        // Display aspect is size times sample aspect: 720 x 576 with samples of 64:45 gives
        // 46080:25920, reduced to 16:9. VideoCodecFromType does the reverse.
        av_reduce(&aspectX, &aspectY, int64_t{width} * sample.num, int64_t{height} * sample.den, INT_MAX);
        info.hdr.dwPictAspectRatioX = static_cast<DWORD>(aspectX);
        info.hdr.dwPictAspectRatioY = static_cast<DWORD>(aspectY);
        info.hdr.bmiHeader = bitmap;
        info.cbSequenceHeader = extraSize;
        info.dwProfile = DirectShowMpeg2Profile(parameters.profile);
        info.dwLevel = DirectShowMpeg2Level(parameters.level);
        block.resize(std::max<size_t>(sizeof info, MPEG2VIDEOINFO_FIXED + extraSize));
        std::memcpy(block.data(), &info, MPEG2VIDEOINFO_FIXED);
        if (extraSize)
            std::memcpy(block.data() + MPEG2VIDEOINFO_FIXED, extra, extraSize);
    }

    MediaType result(MEDIATYPE_Video, coding.subtype, formatType);
    const AVCodecDescriptor* descriptor = avcodec_descriptor_get(parameters.codec_id);
    // A codec without a descriptor counts as one whose pictures depend on each other.
    const bool intraOnly = descriptor && (descriptor->props & AV_CODEC_PROP_INTRA_ONLY);
    result.bFixedSizeSamples = parameters.codec_id == AV_CODEC_ID_RAWVIDEO;
    result.bTemporalCompression = !intraOnly;
    // Compressed pictures vary in size, for which 0 stands.
    result.lSampleSize = result.bFixedSizeSamples ? bitmap.biSizeImage : 0;
    hr = result.SetFormat(block.data(), static_cast<ULONG>(block.size()));
    if (FAILED(hr))
        return hr;
    *type = std::move(result);
    return S_OK;
}

// Finds the format tag first, then writes a plain WAVEFORMATEX with the extra data behind it, or
// for larger PCM formats a WAVEFORMATEXTENSIBLE without any.
HRESULT AudioTypeFromCodec(const AVCodecParameters& parameters, ContainerKind container, MediaType* type)
{
    const int channels = parameters.ch_layout.nb_channels;
    const int rate = parameters.sample_rate;
    if (channels <= 0 || channels > MAX_CHANNELS || rate <= 0 || rate > MAX_SAMPLE_RATE)
        return VFW_E_INVALID_MEDIA_TYPE;
    const AVCodecID codec = parameters.codec_id;
    const bool pcm = IsPcm(codec);
    DWORD tag = 0;
    GUID subtype = GUID_NULL;
    // Only a tag that fits the 16 bits of wFormatTag can be kept; a larger one would be cut into a
    // different tag.
    const bool keepFileTag = (container == ContainerKind::Avi || container == ContainerKind::Wave ||
                              container == ContainerKind::Asf) &&
                             parameters.codec_tag != 0 && parameters.codec_tag <= 0xFFFF;
    // PCM is settled before the file's tag is looked at: a WAVE file may tag it
    // WAVE_FORMAT_EXTENSIBLE, which says nothing about the sample format.
    if (pcm) {
        tag = codec == AV_CODEC_ID_PCM_F32LE ? WAVE_FORMAT_IEEE_FLOAT : WAVE_FORMAT_PCM;
        subtype = MediaSubtypeFromFourCC(tag);
    } else if (keepFileTag) {
        tag = parameters.codec_tag;
        subtype = MediaSubtypeFromFourCC(tag);
    } else if (const CodecTypeRow* row = FindRowForCodec(codec); row && row->format == FormatBlock::WaveFormatEx) {
        tag = row->tag;
        subtype = row->subtype ? *row->subtype : MediaSubtypeFromFourCC(tag);
    } else if ((tag = RiffAudioTag(codec)) != 0) {
        subtype = MediaSubtypeFromFourCC(tag);
    } else {
        return VFW_E_UNSUPPORTED_AUDIO;
    }

    // For PCM the codec id fixes the depth, so the result does not hang on whether the demuxer
    // filled in bits_per_coded_sample.
    const int bits = pcm ? av_get_bits_per_sample(codec) : parameters.bits_per_coded_sample;
    WAVEFORMATEXTENSIBLE wave = {};
    WAVEFORMATEX& format = wave.Format;
    format.wFormatTag = static_cast<WORD>(tag);
    format.nChannels = static_cast<WORD>(channels);
    format.nSamplesPerSec = static_cast<DWORD>(rate);
    format.wBitsPerSample = static_cast<WORD>(std::max(bits, 0));
    // Stereo at 16 bits gives blocks of 4 bytes, and at 48000 Hz 192000 bytes a second. Compressed
    // audio without a block size gets 1, so that nobody divides by zero.
    if (pcm)
        format.nBlockAlign = static_cast<WORD>(channels * bits / 8);
    else
        format.nBlockAlign = static_cast<WORD>(parameters.block_align > 0 ? parameters.block_align : 1);
    format.nAvgBytesPerSec = pcm ? format.nBlockAlign * format.nSamplesPerSec : ClampToDword(parameters.bit_rate / 8);

    std::vector<BYTE> block;
    if (pcm && (channels > 2 || bits > 16)) {
        // Beyond stereo 16-bit, PCM names its channels and sample format.
        format.wFormatTag = WAVE_FORMAT_EXTENSIBLE;
        // 40 - 18 = 22 bytes follow the WAVEFORMATEX.
        format.cbSize = sizeof(WAVEFORMATEXTENSIBLE) - sizeof(WAVEFORMATEX);
        wave.Samples.wValidBitsPerSample = static_cast<WORD>(bits);
        // Only a native layout holds a mask in its union. For others the mask stays 0, which names
        // no speaker positions.
        if (parameters.ch_layout.order == AV_CHANNEL_ORDER_NATIVE)
            wave.dwChannelMask = static_cast<DWORD>(parameters.ch_layout.u.mask);
        // The media type keeps this same subtype; only wFormatTag turns extensible.
        wave.SubFormat = subtype;
        block.resize(sizeof wave);
        std::memcpy(block.data(), &wave, sizeof wave);
    } else {
        const ULONG extraSize = parameters.extradata ? static_cast<ULONG>(parameters.extradata_size) : 0;
        // cbSize has 16 bits, so audio allows less than MAX_EXTRA_DATA does.
        if (extraSize > 0xFFFF)
            return VFW_E_INVALID_MEDIA_TYPE;
        format.cbSize = static_cast<WORD>(extraSize);
        block.resize(sizeof format + extraSize);
        std::memcpy(block.data(), &format, sizeof format);
        if (extraSize)
            std::memcpy(block.data() + sizeof format, parameters.extradata, extraSize);
    }

    MediaType result(MEDIATYPE_Audio, subtype, FORMAT_WaveFormatEx);
    result.bFixedSizeSamples = pcm;
    result.bTemporalCompression = FALSE;
    result.lSampleSize = pcm ? format.nBlockAlign : 0;
    const HRESULT hr = result.SetFormat(block.data(), static_cast<ULONG>(block.size()));
    if (FAILED(hr))
        return hr;
    *type = std::move(result);
    return S_OK;
}

// Expects parameters without extra data, since an earlier pointer would be overwritten and lost.
// With size 0 nothing is allocated and data is not read.
HRESULT SetExtraData(AVCodecParameters& parameters, const BYTE* data, size_t size)
{
    if (size == 0)
        return S_OK;
    if (size > MAX_EXTRA_DATA)
        return VFW_E_INVALID_MEDIA_TYPE;
    // Comes from libavutil's allocator because freeing the parameters frees it there too. The
    // zeroed padding is for bitstream readers, which may read past the end.
    parameters.extradata = static_cast<uint8_t*>(av_mallocz(size + AV_INPUT_BUFFER_PADDING_SIZE));
    if (!parameters.extradata)
        return E_OUTOFMEMORY;
    std::memcpy(parameters.extradata, data, size);
    parameters.extradata_size = static_cast<int>(size);
    return S_OK;
}

// What the four kinds of video block have in common. The pointers lead into the media type's own
// format block, so a view must not outlive it. An aspect of 0 means that the block gives none.
struct VideoBlockView {
    const BITMAPINFOHEADER* bitmap = nullptr;
    REFERENCE_TIME timePerFrame = 0;
    DWORD bitRate = 0;
    DWORD aspectX = 0;
    DWORD aspectY = 0;
    const BYTE* extra = nullptr;
    size_t extraSize = 0;
};

// Bytes of the block that follow the bitmap header, as far as biSize and
// cbFormat both allow.
void BitmapExtra(const AM_MEDIA_TYPE& type, size_t bitmapOffset, VideoBlockView& view)
{
    // A biSize of 56 declares 16 extra bytes; if only 10 follow the header, the view gets 10. A
    // biSize of 40 or less declares none.
    const size_t declared = view.bitmap->biSize > sizeof(BITMAPINFOHEADER) ? view.bitmap->biSize - sizeof(BITMAPINFOHEADER) : 0;
    // Cannot wrap: ViewVideoBlock has made sure that the block holds the whole structure, bitmap
    // header included.
    const size_t available = type.cbFormat - bitmapOffset - sizeof(BITMAPINFOHEADER);
    view.extraSize = std::min(declared, available);
    view.extra = type.pbFormat + bitmapOffset + sizeof(BITMAPINFOHEADER);
}

// Each case checks the size before it reads the block. A block too short for its format type
// matches no case and is refused at the end.
HRESULT ViewVideoBlock(const AM_MEDIA_TYPE& type, VideoBlockView* view)
{
    if (!type.pbFormat)
        return VFW_E_INVALID_MEDIA_TYPE;
    if (type.formattype == FORMAT_VideoInfo && type.cbFormat >= sizeof(VIDEOINFOHEADER)) {
        const auto* info = reinterpret_cast<const VIDEOINFOHEADER*>(type.pbFormat);
        *view = {&info->bmiHeader, info->AvgTimePerFrame, info->dwBitRate, 0, 0, nullptr, 0};
        BitmapExtra(type, offsetof(VIDEOINFOHEADER, bmiHeader), *view);
        return S_OK;
    }
    if (type.formattype == FORMAT_VideoInfo2 && type.cbFormat >= sizeof(VIDEOINFOHEADER2)) {
        const auto* info = reinterpret_cast<const VIDEOINFOHEADER2*>(type.pbFormat);
        *view = {&info->bmiHeader, info->AvgTimePerFrame, info->dwBitRate, info->dwPictAspectRatioX,
                 info->dwPictAspectRatioY, nullptr, 0};
        BitmapExtra(type, offsetof(VIDEOINFOHEADER2, bmiHeader), *view);
        return S_OK;
    }
    if (type.formattype == FORMAT_MPEGVideo && type.cbFormat >= MPEG1VIDEOINFO_FIXED) {
        const auto* info = reinterpret_cast<const MPEG1VIDEOINFO*>(type.pbFormat);
        // Subtracting from cbFormat, which is known to be large enough, avoids the sum, which a
        // huge cbSequenceHeader could wrap. The MPEG-2 case does the same.
        if (info->cbSequenceHeader > type.cbFormat - MPEG1VIDEOINFO_FIXED)
            return VFW_E_INVALID_MEDIA_TYPE;
        *view = {&info->hdr.bmiHeader, info->hdr.AvgTimePerFrame, info->hdr.dwBitRate, 0, 0,
                 type.pbFormat + MPEG1VIDEOINFO_FIXED, info->cbSequenceHeader};
        return S_OK;
    }
    if (type.formattype == FORMAT_MPEG2Video && type.cbFormat >= MPEG2VIDEOINFO_FIXED) {
        const auto* info = reinterpret_cast<const MPEG2VIDEOINFO*>(type.pbFormat);
        if (info->cbSequenceHeader > type.cbFormat - MPEG2VIDEOINFO_FIXED)
            return VFW_E_INVALID_MEDIA_TYPE;
        *view = {&info->hdr.bmiHeader,       info->hdr.AvgTimePerFrame,          info->hdr.dwBitRate,
                 info->hdr.dwPictAspectRatioX, info->hdr.dwPictAspectRatioY,       type.pbFormat + MPEG2VIDEOINFO_FIXED,
                 info->cbSequenceHeader};
        return S_OK;
    }
    return VFW_E_INVALID_MEDIA_TYPE;
}

// Asks the subtype first, by table and then by its FourCC, and turns to biCompression only if that
// yields nothing. The uncompressed RGB subtypes come last, as they contain no FourCC to look up.
// The result is AV_CODEC_ID_NONE when nothing matches.
AVCodecID VideoCodecOf(const AM_MEDIA_TYPE& type, const BITMAPINFOHEADER& bitmap)
{
    AVCodecID codec = CodecForSubtype(type.majortype, type.subtype);
    if (codec == AV_CODEC_ID_NONE && IsFourCCSubtype(type.subtype))
        codec = CodecForVideoTag(type.subtype.Data1);
    // BI_RGB is 0 and thus no tag to search for.
    if (codec == AV_CODEC_ID_NONE && bitmap.biCompression != BI_RGB)
        codec = CodecForVideoTag(bitmap.biCompression);
    const GUID* const rgb[] = {&MEDIASUBTYPE_RGB32, &MEDIASUBTYPE_RGB24, &MEDIASUBTYPE_RGB555, &MEDIASUBTYPE_RGB565,
                               &MEDIASUBTYPE_ARGB32};
    for (const GUID* subtype : rgb)
        if (codec == AV_CODEC_ID_NONE && type.subtype == *subtype)
            codec = AV_CODEC_ID_RAWVIDEO;
    return codec;
}

// Expects fresh parameters. frameRate is written only if the block gives a time per frame, so the
// caller's initial value stands for unknown.
HRESULT VideoCodecFromType(const AM_MEDIA_TYPE& type, AVCodecParameters& parameters, AVRational& frameRate)
{
    VideoBlockView view;
    HRESULT hr = ViewVideoBlock(type, &view);
    if (FAILED(hr))
        return hr;
    const BITMAPINFOHEADER& bitmap = *view.bitmap;
    // Top-down pictures give a negative height.
    const int64_t signedHeight = bitmap.biHeight;
    // Widened before negating, because the smallest LONG has no positive counterpart in 32 bits.
    const int64_t height = signedHeight < 0 ? -signedHeight : signedHeight;
    if (bitmap.biWidth <= 0 || bitmap.biWidth > MAX_DIMENSION || height <= 0 || height > MAX_DIMENSION)
        return VFW_E_INVALID_MEDIA_TYPE;
    const AVCodecID codec = VideoCodecOf(type, bitmap);
    if (codec == AV_CODEC_ID_NONE)
        return VFW_E_TYPE_NOT_ACCEPTED;
    parameters.codec_type = AVMEDIA_TYPE_VIDEO;
    parameters.codec_id = codec;
    parameters.codec_tag = bitmap.biCompression;
    parameters.width = bitmap.biWidth;
    parameters.height = static_cast<int>(height);
    parameters.bits_per_coded_sample = bitmap.biBitCount;
    parameters.bit_rate = view.bitRate;
    // Turns the display aspect into that of a sample: 16:9 at 720 x 576 gives 9216:6480, which is
    // 64:45. An aspect in the block goes before the one in a DVINFO.
    if (view.aspectX > 0 && view.aspectY > 0 && view.aspectX <= INT_MAX && view.aspectY <= INT_MAX)
        av_reduce(&parameters.sample_aspect_ratio.num, &parameters.sample_aspect_ratio.den,
                  view.aspectX * height, int64_t{view.aspectY} * bitmap.biWidth, INT_MAX);
    else if (codec == AV_CODEC_ID_DVVIDEO && view.extraSize >= sizeof(DVINFO)) {
        DVINFO info;
        // Copied instead of cast, since extra is a byte pointer that promises no alignment.
        std::memcpy(&info, view.extra, sizeof info);
        parameters.sample_aspect_ratio = DvSampleAspect(ReadDvInfo(info).wide, parameters.width, parameters.height);
    }
    // A time of 400000 gives 25/1. Nothing is snapped to a standard rate here: 333667 gives
    // 10000000/333667.
    if (view.timePerFrame > 0)
        av_reduce(&frameRate.num, &frameRate.den, UNITS, view.timePerFrame, INT_MAX);
    return SetExtraData(parameters, view.extra, view.extraSize);
}

// One tag covers several codecs, so the depth decides. In WAVE data 8-bit samples are unsigned and
// wider ones signed. A depth not listed, 20 bits for instance, gives AV_CODEC_ID_NONE.
AVCodecID PcmCodec(DWORD tag, int bits)
{
    if (tag == WAVE_FORMAT_IEEE_FLOAT)
        return bits == 32 ? AV_CODEC_ID_PCM_F32LE : bits == 64 ? AV_CODEC_ID_PCM_F64LE : AV_CODEC_ID_NONE;
    switch (bits) {
    case 8:
        return AV_CODEC_ID_PCM_U8;
    case 16:
        return AV_CODEC_ID_PCM_S16LE;
    case 24:
        return AV_CODEC_ID_PCM_S24LE;
    case 32:
        return AV_CODEC_ID_PCM_S32LE;
    default:
        return AV_CODEC_ID_NONE;
    }
}

// Reads the WAVEFORMATEX, unwraps an extensible one to the format inside it, and then looks for
// the codec. As for video, the parameters must be fresh.
HRESULT AudioCodecFromType(const AM_MEDIA_TYPE& type, AVCodecParameters& parameters)
{
    if (type.formattype != FORMAT_WaveFormatEx || !type.pbFormat || type.cbFormat < sizeof(WAVEFORMATEX))
        return VFW_E_INVALID_MEDIA_TYPE;
    const auto* format = reinterpret_cast<const WAVEFORMATEX*>(type.pbFormat);
    // The extra bytes announced must lie within the block; the subtraction cannot wrap after the
    // size check above.
    if (format->cbSize > type.cbFormat - sizeof(WAVEFORMATEX))
        return VFW_E_INVALID_MEDIA_TYPE;
    if (format->nChannels == 0 || format->nChannels > MAX_CHANNELS || format->nSamplesPerSec == 0 ||
        format->nSamplesPerSec > MAX_SAMPLE_RATE)
        return VFW_E_INVALID_MEDIA_TYPE;
    DWORD tag = format->wFormatTag;
    const int bits = format->wBitsPerSample;
    uint64_t channelMask = 0;
    const BYTE* extra = type.pbFormat + sizeof(WAVEFORMATEX);
    size_t extraSize = format->cbSize;
    constexpr size_t EXTENSION = sizeof(WAVEFORMATEXTENSIBLE) - sizeof(WAVEFORMATEX);
    if (tag == WAVE_FORMAT_EXTENSIBLE && format->cbSize >= EXTENSION) {
        const auto* extensible = reinterpret_cast<const WAVEFORMATEXTENSIBLE*>(type.pbFormat);
        // A SubFormat built on the FourCC pattern carries an ordinary wave tag in Data1, 1 for
        // PCM. Any other GUID has no tag to go on with.
        if (!IsFourCCSubtype(extensible->SubFormat))
            return VFW_E_TYPE_NOT_ACCEPTED;
        tag = extensible->SubFormat.Data1;
        channelMask = extensible->dwChannelMask;
        // Steps over the extension's 22 bytes, so that only what follows it counts as the codec's
        // extra data: a cbSize of 22 leaves none.
        extra += EXTENSION;
        extraSize -= EXTENSION;
    }
    // The subtype goes first. PCM and float tags come next because they need the depth, then the
    // subtype's own tag, and last the tag from the format block. WAVE_FORMAT_EXTENSIBLE as a
    // subtype is passed over, as it is only a wrapper.
    AVCodecID codec = CodecForSubtype(type.majortype, type.subtype);
    if (codec == AV_CODEC_ID_NONE && (tag == WAVE_FORMAT_PCM || tag == WAVE_FORMAT_IEEE_FLOAT))
        codec = PcmCodec(tag, bits);
    if (codec == AV_CODEC_ID_NONE && IsFourCCSubtype(type.subtype) && type.subtype.Data1 != WAVE_FORMAT_EXTENSIBLE)
        codec = CodecForAudioTag(type.subtype.Data1);
    if (codec == AV_CODEC_ID_NONE)
        codec = CodecForAudioTag(tag);
    if (codec == AV_CODEC_ID_NONE)
        return VFW_E_TYPE_NOT_ACCEPTED;

    parameters.codec_type = AVMEDIA_TYPE_AUDIO;
    parameters.codec_id = codec;
    // A tag taken from SubFormat can exceed 16 bits; it is then given as 0, that is, none.
    parameters.codec_tag = tag <= 0xFFFF ? tag : 0;
    parameters.sample_rate = static_cast<int>(format->nSamplesPerSec);
    parameters.block_align = format->nBlockAlign;
    parameters.bit_rate = int64_t{format->nAvgBytesPerSec} * 8;
    parameters.bits_per_coded_sample = bits;
    av_channel_layout_uninit(&parameters.ch_layout);
    // A mask is used only if it names as many channels as the block has: 0x3F suits 6 channels,
    // while 0x3 with 6 channels names two and gives way to the default layout for 6.
    if (channelMask == 0 || av_channel_layout_from_mask(&parameters.ch_layout, channelMask) < 0 ||
        parameters.ch_layout.nb_channels != format->nChannels)
        av_channel_layout_default(&parameters.ch_layout, format->nChannels);
    return SetExtraData(parameters, extra, extraSize);
}

} // namespace

// frameRate matters to video only; a rate of {0, 1} is allowed and gives an AvgTimePerFrame of 0.
HRESULT MediaTypeFromCodec(const AVCodecParameters& parameters, AVRational frameRate, ContainerKind container,
                           MediaType* type)
{
    if (!type)
        return E_POINTER;
    // Checked here once for both halves, which cast the size to unsigned without another look.
    if (parameters.extradata_size < 0 || parameters.extradata_size > MAX_EXTRA_DATA)
        return VFW_E_INVALID_MEDIA_TYPE;
    switch (parameters.codec_type) {
    case AVMEDIA_TYPE_VIDEO:
        return VideoTypeFromCodec(parameters, frameRate, container, type);
    case AVMEDIA_TYPE_AUDIO:
        return AudioTypeFromCodec(parameters, container, type);
    default:
        return VFW_E_UNSUPPORTED_STREAM;
    }
}

// The parameters passed in must come from avcodec_parameters_alloc or be initialised likewise,
// because copying into them first frees what they hold.
HRESULT CodecFromMediaType(const AM_MEDIA_TYPE& type, AVCodecParameters* parameters, AVRational* frameRate)
{
    if (!parameters || !frameRate)
        return E_POINTER;
    CodecParametersPtr fresh(avcodec_parameters_alloc());
    if (!fresh)
        return E_OUTOFMEMORY;
    // Stays so for audio, and for video whose block gives no time per frame.
    AVRational rate = {0, 1};
    // The answer for a major type that is neither video nor audio.
    HRESULT hr = VFW_E_TYPE_NOT_ACCEPTED;
    if (type.majortype == MEDIATYPE_Video)
        hr = VideoCodecFromType(type, *fresh, rate);
    else if (type.majortype == MEDIATYPE_Audio)
        hr = AudioCodecFromType(type, *fresh);
    if (FAILED(hr))
        return hr;
    // A deep copy with its own extra data, so fresh can be freed on return.
    if (avcodec_parameters_copy(parameters, fresh.get()) < 0)
        return E_OUTOFMEMORY;
    *frameRate = rate;
    return S_OK;
}

} // namespace Media
