/*
 * Recognises and builds the media type of DVD subpicture streams, and writes the palette a type
 * may carry as text for libavcodec. MakeSubpictureType sets no format block itself, so a palette
 * has to be put into the type by its user.
 */
#include "Media/Filters/SubpictureMediaType.h"

#include "Platform/DirectShow/Interfaces/MediaGuids.h"

#include <algorithm>
#include <cstdio>

namespace Media {

namespace {

// The cast cuts off the fraction, hence the added half; clamping comes first because converting a
// double outside the byte's range is undefined.
uint8_t ClampByte(double value)
{
    return static_cast<uint8_t>(std::clamp(value + 0.5, 0.0, 255.0));
}

} // namespace

bool IsSubpictureStream(const AVCodecParameters& parameters)
{
    return parameters.codec_type == AVMEDIA_TYPE_SUBTITLE && parameters.codec_id == AV_CODEC_ID_DVD_SUBTITLE;
}

HRESULT MakeSubpictureType(MediaType* type)
{
    if (!type)
        return E_POINTER;
    *type = MediaType(MEDIATYPE_Video, MEDIASUBTYPE_DVD_SUBPICTURE, FORMAT_None);
    type->bFixedSizeSamples = FALSE;
    type->lSampleSize = 0;
    return S_OK;
}

bool IsSubpictureType(const AM_MEDIA_TYPE& type)
{
    return type.majortype == MEDIATYPE_Video && type.subtype == MEDIASUBTYPE_DVD_SUBPICTURE;
}

std::string SubpicturePaletteOption(const AM_MEDIA_TYPE& type)
{
    if (!type.pbFormat || type.cbFormat != SUBPICTURE_PALETTE_BYTES)
        return {};
    std::string option;
    for (ULONG i = 0; i < SUBPICTURE_PALETTE_BYTES; i += 4) {
        // Studio-range BT.601, as DVD palettes are.
        const double y = 1.164 * (type.pbFormat[i + 1] - 16);
        const double cr = type.pbFormat[i + 2] - 128;
        const double cb = type.pbFormat[i + 3] - 128;
        char entry[8];
        // Black (Y 16, both chroma 128) gives 000000; Y 235 gives 1.164 * 219 = 254.9, hence
        // ffffff.
        std::snprintf(entry, sizeof(entry), "%02x%02x%02x", ClampByte(y + 1.596 * cr),
                      ClampByte(y - 0.813 * cr - 0.391 * cb), ClampByte(y + 2.018 * cb));
        if (!option.empty())
            option += ',';
        option += entry;
    }
    return option;
}

} // namespace Media
