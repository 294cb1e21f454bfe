/*
 * Translates the two kinds of negative FFmpeg code, negated errno values and FFmpeg's own tags,
 * into HRESULTs. Tags are matched first and the rest goes through the errno table. Results of
 * reading media take a stricter route that blames the data for most failures.
 */
#include "Media/FFmpegError.h"

extern "C" {
#include <libavutil/error.h>
}

#include <cerrno>

namespace Media {

namespace {

// Above this an FFmpeg code is one of its own tags rather than AVERROR(errno).
constexpr int MAX_ERRNO = 4095;

// ENOENT is 2 and arrives as -2, which passes; the tag for end of file lies far below -4095 and
// does not.
bool IsErrno(int error) { return error < 0 && -error <= MAX_ERRNO; }

} // namespace

// Expects the positive errno value; callers holding an FFmpeg code must negate it first.
HRESULT HResultFromErrno(int error)
{
    switch (error) {
    case 0:
        return S_OK;
    case ENOMEM:
        return E_OUTOFMEMORY;
    case EINVAL:
        return E_INVALIDARG;
    case ENOSYS:
    case EOPNOTSUPP:
        return E_NOTIMPL;
    case ENOENT:
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    case ENOTDIR:
    case ELOOP:
        return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
    case EACCES:
    case EPERM:
        return HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED);
    case EROFS:
        return HRESULT_FROM_WIN32(ERROR_WRITE_PROTECT);
    case EISDIR:
        return HRESULT_FROM_WIN32(ERROR_DIRECTORY_NOT_SUPPORTED);
    case ENOSPC:
    case EDQUOT:
        return HRESULT_FROM_WIN32(ERROR_DISK_FULL);
    case EFBIG:
        return HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE);
    case ENAMETOOLONG:
        return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
    case EMFILE:
    case ENFILE:
        return HRESULT_FROM_WIN32(ERROR_TOO_MANY_OPEN_FILES);
    case EIO:
        return HRESULT_FROM_WIN32(ERROR_IO_DEVICE);
    default:
        return E_FAIL;
    }
}

HRESULT HResultFromAVError(int error)
{
    // Many FFmpeg calls return a count or size on success, so positive values are no errors.
    if (error >= 0)
        return S_OK;
    switch (error) {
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
        // A full disk arrives as -ENOSPC, is negated back to ENOSPC and becomes ERROR_DISK_FULL.
        // An unlisted tag gives E_FAIL.
        return IsErrno(error) ? HResultFromErrno(-error) : E_FAIL;
    }
}

HRESULT HResultFromDataError(int error)
{
    if (error >= 0)
        return S_OK;
    switch (error) {
    // Differs from HResultFromAVError, which reports EIO as a device error.
    case AVERROR(EIO):
        return HRESULT_FROM_WIN32(ERROR_READ_FAULT);
    case AVERROR(ENOSYS):
    case AVERROR_PATCHWELCOME:
    case AVERROR_EXIT:
    case AVERROR_EOF:
    case AVERROR_DEMUXER_NOT_FOUND:
    case AVERROR_DECODER_NOT_FOUND:
    case AVERROR_STREAM_NOT_FOUND:
        return HResultFromAVError(error);
    default:
        return VFW_E_INVALID_FILE_FORMAT;
    }
}

std::string AVErrorText(int error)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    // For a code it does not know, av_strerror still writes a generic text, so its result can be
    // ignored.
    av_strerror(error, text, sizeof text);
    return text;
}

} // namespace Media
