#include "Media/FFmpegError.h"

extern "C" {
#include <libavutil/error.h>
}

#include <cerrno>

namespace Media {

HRESULT HResultFromAVError(int error)
{
    if (error >= 0)
        return S_OK;
    switch (error) {
    case AVERROR(ENOMEM):
        return E_OUTOFMEMORY;
    case AVERROR(EINVAL):
        return E_INVALIDARG;
    case AVERROR(ENOENT):
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    case AVERROR(EACCES):
    case AVERROR(EPERM):
        return E_ACCESSDENIED;
    case AVERROR(ENOSYS):
    case AVERROR_PATCHWELCOME:
        return E_NOTIMPL;
    case AVERROR_EXIT:
        return E_ABORT;
    case AVERROR_EOF:
        return HRESULT_END_OF_FILE;
    case AVERROR_INVALIDDATA:
        return VFW_E_INVALID_FILE_FORMAT;
    case AVERROR_DEMUXER_NOT_FOUND:
        return VFW_E_UNKNOWN_FILE_TYPE;
    case AVERROR_DECODER_NOT_FOUND:
        return VFW_E_NO_DECOMPRESSOR;
    case AVERROR_ENCODER_NOT_FOUND:
    case AVERROR_MUXER_NOT_FOUND:
    case AVERROR_STREAM_NOT_FOUND:
        return VFW_E_UNSUPPORTED_STREAM;
    default:
        return E_FAIL;
    }
}

std::string AVErrorText(int error)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof text);
    return text;
}

} // namespace Media
