#include "Media/StreamTiming.h"

#include <algorithm>

namespace Media {

namespace {

// More than any codec reorders pictures by.
constexpr int MAXIMUM_REORDER_DEPTH = 16;

} // namespace

AVRational StreamFrameRate(const AVStream& stream)
{
    for (const AVRational rate : {stream.avg_frame_rate, stream.r_frame_rate})
        if (rate.num > 0 && rate.den > 0)
            return rate;
    return {0, 1};
}

int StreamReorderDepth(const AVStream& stream)
{
    return std::clamp(stream.codecpar->video_delay, 0, MAXIMUM_REORDER_DEPTH);
}

} // namespace Media
