#pragma once
// How a demuxed stream's pictures follow each other, as libavformat found it.

extern "C" {
#include <libavformat/avformat.h>
}

namespace Media {

// The average rate, else the base rate; {0, 1} when neither is known.
AVRational StreamFrameRate(const AVStream& stream);

// How many pictures a decoder of the stream holds back to put them in order.
int StreamReorderDepth(const AVStream& stream);

} // namespace Media
