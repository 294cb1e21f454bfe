// FFmpeg's libraries print their notes and warnings on the standard error of
// whatever program loaded them; inside a host's process they keep to errors.

extern "C" {
#include <libavutil/log.h>
}

namespace Media {
namespace {

const bool kErrorsOnly = [] {
    av_log_set_level(AV_LOG_ERROR);
    return true;
}();

} // namespace
} // namespace Media
