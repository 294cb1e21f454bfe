/*
 * Builds the media types offered for decoded pictures and PCM sound, and reads a picture type back
 * into a memory layout. One table ties each PictureFormat to its subtype and compression code and
 * serves both directions. The functions that build types or layouts assemble the result in a local
 * and hand it over last, so on failure the caller's object is left as it was.
 */
#include "Media/DecodedTypes.h"

#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/FormatBlocks.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/mathematics.h>
}

#include <climits>
#include <cstring>

namespace Media {

namespace {

// Bounds both sides before any arithmetic, which also keeps the negation of a top-down height from
// overflowing.
constexpr int MAX_DIMENSION = 16384;

struct FormatName {
    PictureFormat format;
    const GUID* subtype;
    // Both RGB formats carry BI_RGB, so this value does not identify a format; the subtype does,
    // and the bit count differs.
    DWORD compression;
};

// Most codecs decode to 4:2:0 and most encoders take it: YV12 comes first,
// so that a link picking the first type it can take needs no conversion.
const FormatName FORMATS[] = {
    {PictureFormat::YV12, &MEDIASUBTYPE_YV12, MAKEFOURCC('Y', 'V', '1', '2')},
    {PictureFormat::YUY2, &MEDIASUBTYPE_YUY2, MAKEFOURCC('Y', 'U', 'Y', '2')},
    {PictureFormat::RGB24, &MEDIASUBTYPE_RGB24, BI_RGB},
    {PictureFormat::RGB32, &MEDIASUBTYPE_RGB32, BI_RGB},
};

const FormatName& NameOf(PictureFormat format)
{
    for (const FormatName& name : FORMATS)
        if (name.format == format)
            return name;
    return FORMATS[0];
}

} // namespace

PictureDescription DescribePicture(int width, int height, AVRational sampleAspect, AVRational frameRate)
{
    PictureDescription picture;
    picture.width = width;
    picture.height = height;
    // Time is in units of 100 ns: 25/1 gives 400000, and 30000/1001 gives 333667 after rounding to
    // nearest. An unknown rate leaves the field at its default.
    if (frameRate.num > 0 && frameRate.den > 0)
        picture.timePerFrame = av_rescale(10'000'000, frameRate.den, frameRate.num);
    // Display aspect is the pixel size times the sample aspect, reduced. For 720x576 with 16:15
    // samples that is 11520:8640, or 4:3. The products are taken in 64 bits because they can
    // exceed an int.
    if (sampleAspect.num > 0 && sampleAspect.den > 0 && width > 0 && height > 0)
        av_reduce(&picture.displayAspect.num, &picture.displayAspect.den, int64_t{width} * sampleAspect.num,
                  int64_t{height} * sampleAspect.den, INT_MAX);
    return picture;
}

HRESULT MakePictureType(PictureFormat format, const PictureDescription& picture, bool videoInfo2, MediaType* type)
{
    if (!type)
        return E_POINTER;
    const PictureLayout layout = MakeLayout(format, picture.width, picture.height);
    const DWORD imageSize = ImageSize(layout);
    // An image size of zero is how the layout helpers report dimensions they cannot lay out.
    if (imageSize == 0 || picture.timePerFrame < 0)
        return E_INVALIDARG;
    const FormatName& name = NameOf(format);
    BITMAPINFOHEADER bitmap = {};
    bitmap.biSize = sizeof bitmap;
    bitmap.biWidth = picture.width;
    // The height is positive, which for the RGB formats means rows stored bottom-up.
    bitmap.biHeight = picture.height;
    bitmap.biPlanes = 1;
    bitmap.biBitCount = BitCountOf(format);
    bitmap.biCompression = name.compression;
    bitmap.biSizeImage = imageSize;
    const RECT full = {0, 0, picture.width, picture.height};

    MediaType result(MEDIATYPE_Video, *name.subtype, videoInfo2 ? FORMAT_VideoInfo2 : FORMAT_VideoInfo);
    result.bFixedSizeSamples = TRUE;
    result.bTemporalCompression = FALSE;
    result.lSampleSize = imageSize;
    HRESULT hr = S_OK;
    if (videoInfo2) {
        VIDEOINFOHEADER2 info = {};
        info.rcSource = full;
        info.rcTarget = full;
        info.AvgTimePerFrame = picture.timePerFrame;
        AVRational aspect = picture.displayAspect;
        // Without a known display aspect the pixels are taken as square, so 720x576 is announced
        // as 5:4. VIDEOINFOHEADER has no aspect field, so only this branch can pass it on.
        if (aspect.num <= 0 || aspect.den <= 0)
            aspect = {picture.width, picture.height};
        int x = 0;
        int y = 0;
        av_reduce(&x, &y, aspect.num, aspect.den, INT_MAX);
        info.dwPictAspectRatioX = static_cast<DWORD>(x);
        info.dwPictAspectRatioY = static_cast<DWORD>(y);
        info.bmiHeader = bitmap;
        hr = result.SetFormat(&info, sizeof info);
    } else {
        VIDEOINFOHEADER info = {};
        info.rcSource = full;
        info.rcTarget = full;
        info.AvgTimePerFrame = picture.timePerFrame;
        info.bmiHeader = bitmap;
        hr = result.SetFormat(&info, sizeof info);
    }
    if (FAILED(hr))
        return hr;
    *type = std::move(result);
    return S_OK;
}

HRESULT MakePictureTypes(const PictureDescription& picture, std::vector<MediaType>* types)
{
    if (!types)
        return E_POINTER;
    std::vector<MediaType> result;
    // Yields eight types: the four formats with VIDEOINFOHEADER first, then the same four with
    // VIDEOINFOHEADER2. Receivers that know only the older block thus find theirs early in the
    // list.
    for (bool videoInfo2 : {false, true}) {
        for (const FormatName& name : FORMATS) {
            MediaType type;
            const HRESULT hr = MakePictureType(name.format, picture, videoInfo2, &type);
            if (FAILED(hr))
                return hr;
            result.push_back(std::move(type));
        }
    }
    *types = std::move(result);
    return S_OK;
}

HRESULT MakePcmType(int sampleRate, int channels, MediaType* type)
{
    if (!type)
        return E_POINTER;
    if (sampleRate <= 0 || sampleRate > 1'000'000 || channels <= 0 || channels > 8)
        return E_INVALIDARG;
    // The extensible structure begins with a WAVEFORMATEX, so one variable serves both forms and
    // size decides how much of it is copied into the type.
    WAVEFORMATEXTENSIBLE wave = {};
    WAVEFORMATEX& format = wave.Format;
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = static_cast<WORD>(channels);
    format.nSamplesPerSec = static_cast<DWORD>(sampleRate);
    format.wBitsPerSample = 16;
    format.nBlockAlign = static_cast<WORD>(channels * 2);
    // Six channels at 48000 Hz give 12 bytes a block and 576000 bytes a second. The limits checked
    // above keep the product well inside a DWORD.
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    ULONG size = sizeof(WAVEFORMATEX);
    if (channels > 2) {
        // More than two channels need their speaker positions named.
        AVChannelLayout layout = {};
        av_channel_layout_default(&layout, channels);
        format.wFormatTag = WAVE_FORMAT_EXTENSIBLE;
        format.cbSize = sizeof(WAVEFORMATEXTENSIBLE) - sizeof(WAVEFORMATEX);
        wave.Samples.wValidBitsPerSample = 16;
        // FFmpeg's native order numbers these speakers with the same low bits as the Windows mask.
        // Zero leaves the positions unassigned when there is no native layout.
        wave.dwChannelMask = layout.order == AV_CHANNEL_ORDER_NATIVE ? static_cast<DWORD>(layout.u.mask) : 0;
        wave.SubFormat = MEDIASUBTYPE_PCM;
        av_channel_layout_uninit(&layout);
        size = sizeof wave;
    }
    MediaType result(MEDIATYPE_Audio, MEDIASUBTYPE_PCM, FORMAT_WaveFormatEx);
    result.bFixedSizeSamples = TRUE;
    result.bTemporalCompression = FALSE;
    result.lSampleSize = format.nBlockAlign;
    const HRESULT hr = result.SetFormat(&wave, size);
    if (FAILED(hr))
        return hr;
    *type = std::move(result);
    return S_OK;
}

// Writes the format only on a match and expects a valid pointer.
bool PictureFormatOf(REFGUID subtype, PictureFormat* format)
{
    for (const FormatName& name : FORMATS) {
        if (*name.subtype == subtype) {
            *format = name.format;
            return true;
        }
    }
    return false;
}

HRESULT LayoutFromMediaType(const AM_MEDIA_TYPE& type, PictureLayout* layout)
{
    if (!layout)
        return E_POINTER;
    PictureFormat format;
    if (type.majortype != MEDIATYPE_Video || !PictureFormatOf(type.subtype, &format) || !type.pbFormat)
        return VFW_E_TYPE_NOT_ACCEPTED;
    const BITMAPINFOHEADER* bitmap = nullptr;
    const RECT* target = nullptr;
    // The block's size is checked before the cast, so a format shorter than its header is refused
    // without its fields being read.
    if (type.formattype == FORMAT_VideoInfo && type.cbFormat >= sizeof(VIDEOINFOHEADER)) {
        const auto* info = reinterpret_cast<const VIDEOINFOHEADER*>(type.pbFormat);
        bitmap = &info->bmiHeader;
        target = &info->rcTarget;
    } else if (type.formattype == FORMAT_VideoInfo2 && type.cbFormat >= sizeof(VIDEOINFOHEADER2)) {
        const auto* info = reinterpret_cast<const VIDEOINFOHEADER2*>(type.pbFormat);
        bitmap = &info->bmiHeader;
        target = &info->rcTarget;
    } else {
        return VFW_E_INVALID_MEDIA_TYPE;
    }
    if (bitmap->biWidth <= 0 || bitmap->biWidth > MAX_DIMENSION || bitmap->biHeight == 0 ||
        bitmap->biHeight < -MAX_DIMENSION || bitmap->biHeight > MAX_DIMENSION)
        return VFW_E_INVALID_MEDIA_TYPE;
    PictureLayout result;
    result.format = format;
    // Stride comes from the full bitmap width and must not follow the narrowing below. With
    // biWidth 768 and a target 720 wide, the picture is 720 across but its rows remain 768 pixels
    // apart.
    result.stride = DefaultStride(format, bitmap->biWidth);
    result.topDown = bitmap->biHeight < 0;
    result.width = bitmap->biWidth;
    result.height = result.topDown ? -bitmap->biHeight : bitmap->biHeight;
    const LONG targetWidth = target->right - target->left;
    const LONG targetHeight = target->bottom - target->top;
    // An empty target rectangle, which many types carry, means the whole bitmap; so does one with
    // a negative origin.
    if (targetWidth > 0 && targetHeight > 0 && target->left >= 0 && target->top >= 0) {
        // The picture may be smaller than the buffer a renderer gave.
        if (target->right > result.width || target->bottom > result.height)
            return VFW_E_INVALID_MEDIA_TYPE;
        result.width = targetWidth;
        result.height = targetHeight;
    }
    // Tested on the final size, as the target may have replaced the bitmap's own dimensions.
    if (ImageSize(result) == 0)
        return VFW_E_INVALID_MEDIA_TYPE;
    *layout = result;
    return S_OK;
}

} // namespace Media
