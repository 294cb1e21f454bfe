/*
 * Builds picture types and frames whose content can be checked from single bytes. Sizes and plane
 * positions come from the Media layout helpers, so the fixtures follow the same memory layout as
 * the media type. MarkedFrames stamps each frame with its Marker, and LevelAt reads back one pixel
 * of a picture such as GreyPicture makes.
 */
#include "PictureFixtures.h"

#include <algorithm>

namespace processingtest {

MediaType PictureType(Media::PictureFormat format, int width, int height, REFERENCE_TIME timePerFrame,
                      bool videoInfo2, AVRational displayAspect)
{
    Media::PictureDescription picture;
    picture.width = width;
    picture.height = height;
    picture.timePerFrame = timePerFrame;
    picture.displayAspect = displayAspect;
    MediaType type;
    Media::MakePictureType(format, picture, videoInfo2, &type);
    return type;
}

// Values stay within 16 to 235 and repeat after 220 frames: frame 219 gives 235 and frame 220
// gives 16 again. Frames can be told apart only in shorter runs.
BYTE Marker(int frame)
{
    return static_cast<BYTE>(16 + frame % 220);
}

std::vector<TimedSample> MarkedFrames(const MediaType& type, int count, REFERENCE_TIME length)
{
    Media::PictureLayout layout;
    Media::LayoutFromMediaType(type, &layout);
    std::vector<TimedSample> frames;
    for (int i = 0; i < count; ++i)
        frames.push_back({std::vector<BYTE>(Media::ImageSize(layout), Marker(i)), i * length, (i + 1) * length});
    return frames;
}

std::vector<BYTE> GreyPicture(Media::PictureFormat format, int width, int height, BYTE level)
{
    const Media::PictureLayout layout = Media::MakeLayout(format, width, height);
    std::vector<BYTE> picture(Media::ImageSize(layout), level);
    if (format == Media::PictureFormat::YV12) {
        // The luma plane comes first, stride times height bytes, and both chroma planes follow.
        // With a stride of 64 and a height of 48, the bytes from 3072 on become neutral.
        std::fill(picture.begin() + static_cast<ptrdiff_t>(layout.stride) * height, picture.end(), BYTE{128});
    } else if (format == Media::PictureFormat::YUY2) {
        // The bytes run Y, U, Y, V, so the odd ones are chroma.
        for (size_t i = 1; i < picture.size(); i += 2)
            picture[i] = 128;
    }
    return picture;
}

BYTE LevelAt(const MediaType& type, const std::vector<BYTE>& picture, int x, int y)
{
    Media::PictureLayout layout;
    Media::LayoutFromMediaType(type, &layout);
    uint8_t* planes[4];
    int lineSizes[4];
    Media::PlanesOf(layout, const_cast<BYTE*>(picture.data()), planes, lineSizes);
    int bytesPerPixel = 1;
    if (layout.format == Media::PictureFormat::YUY2)
        bytesPerPixel = 2;
    else if (layout.format == Media::PictureFormat::RGB32)
        bytesPerPixel = 4;
    else if (layout.format == Media::PictureFormat::RGB24)
        bytesPerPixel = 3;
    return planes[0][static_cast<ptrdiff_t>(y) * lineSizes[0] + x * bytesPerPixel];
}

std::string ProbeName(Media::PictureFormat format)
{
    switch (format) {
    case Media::PictureFormat::YV12:
        return "yuv420p";
    case Media::PictureFormat::YUY2:
        return "yuyv422";
    case Media::PictureFormat::RGB32:
        return "bgra";
    case Media::PictureFormat::RGB24:
        return "bgr24";
    }
    return "";
}

} // namespace processingtest
