#pragma once
// The uncompressed types decoders offer: YV12, YUY2, RGB32 and RGB24
// pictures (FORMAT_VideoInfo, or FORMAT_VideoInfo2 with the picture aspect
// ratio) and 16-bit PCM.

#include "Media/PictureLayout.h"
#include "Platform/DirectShow/Base/MediaType.h"

extern "C" {
#include <libavutil/rational.h>
}

#include <vector>

namespace Media {

struct PictureDescription {
    int width = 0;
    int height = 0;
    REFERENCE_TIME timePerFrame = 0;
    // Width to height of the whole picture; {0, 1} means square pixels.
    AVRational displayAspect = {0, 1};
};

// A decoded stream's picture: sample aspect {0, 1} or frame rate {0, 1}
// when unknown.
PictureDescription DescribePicture(int width, int height, AVRational sampleAspect, AVRational frameRate);

HRESULT MakePictureType(PictureFormat format, const PictureDescription& picture, bool videoInfo2, MediaType* type);
// The order decoders list them in: the VideoInfo types (YV12, YUY2, RGB24,
// RGB32), then the same as VideoInfo2.
HRESULT MakePictureTypes(const PictureDescription& picture, std::vector<MediaType>* types);
HRESULT MakePcmType(int sampleRate, int channels, MediaType* type);

// The picture format of an uncompressed subtype; false for anything else.
bool PictureFormatOf(REFGUID subtype, PictureFormat* format);
// Where a picture of this type lies in a sample: the bitmap's width is the
// stride, rcTarget (when set) the picture, a negative height top-down RGB.
HRESULT LayoutFromMediaType(const AM_MEDIA_TYPE& type, PictureLayout* layout);

} // namespace Media
