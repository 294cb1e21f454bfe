#pragma once
// Uncompressed picture types and frames for the video module cases.

#include "tests/Support/RecordingSink.h"

#include "Media/DecodedTypes.h"

#include <string>

namespace processingtest {

using TestSupport::TimedSample;

MediaType PictureType(Media::PictureFormat format, int width, int height, REFERENCE_TIME timePerFrame,
                      bool videoInfo2 = false, AVRational displayAspect = {0, 1});
// count frames of length each; every byte of frame i holds Marker(i).
std::vector<TimedSample> MarkedFrames(const MediaType& type, int count, REFERENCE_TIME length);
BYTE Marker(int frame);
// A picture of one grey level: luma (or each RGB byte) level, neutral chroma.
std::vector<BYTE> GreyPicture(Media::PictureFormat format, int width, int height, BYTE level);
// The luma (or first RGB byte) of pixel (x, y) counted from the top.
BYTE LevelAt(const MediaType& type, const std::vector<BYTE>& picture, int x, int y);
// ffprobe's name of the pixel format.
std::string ProbeName(Media::PictureFormat format);

} // namespace processingtest
