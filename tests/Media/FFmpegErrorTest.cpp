/*
 * Pins down how FFmpeg error numbers become HRESULTs and message text. HResultFromAVError is
 * checked for keeping system failures apart, HResultFromDataError for folding most codes into an
 * invalid file. The table rows run with EXPECT_EQ, so one wrong mapping does not hide the rows
 * after it, and a failure prints the FFmpeg number.
 */
#include "Media/FFmpegError.h"

extern "C" {
#include <libavutil/error.h>
}

#include <gtest/gtest.h>

#include <cerrno>

using namespace Media;

TEST(FFmpegErrorTest, MapsLibraryErrorsToHResults)
{
    // AVERROR negates an errno value, while names such as AVERROR_EOF are FFmpeg's own negative
    // tags, so both kinds need rows. FFmpeg calls also return counts, which is why a positive 5
    // must come out as S_OK.
    const struct {
        int error;
        HRESULT expected;
    } cases[] = {
        {0, S_OK},
        {5, S_OK},
        {AVERROR(ENOMEM), E_OUTOFMEMORY},
        {AVERROR(EINVAL), E_INVALIDARG},
        {AVERROR(ENOENT), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)},
        {AVERROR(EACCES), E_ACCESSDENIED},
        {AVERROR(EPERM), E_ACCESSDENIED},
        {AVERROR(ENOTDIR), HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND)},
        {AVERROR(EROFS), HRESULT_FROM_WIN32(ERROR_WRITE_PROTECT)},
        {AVERROR(EISDIR), HRESULT_FROM_WIN32(ERROR_DIRECTORY_NOT_SUPPORTED)},
        {AVERROR(ENOSPC), HRESULT_FROM_WIN32(ERROR_DISK_FULL)},
        {AVERROR(EDQUOT), HRESULT_FROM_WIN32(ERROR_DISK_FULL)},
        {AVERROR(EFBIG), HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE)},
        {AVERROR(ENAMETOOLONG), HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE)},
        {AVERROR(EMFILE), HRESULT_FROM_WIN32(ERROR_TOO_MANY_OPEN_FILES)},
        {AVERROR(EIO), HRESULT_FROM_WIN32(ERROR_IO_DEVICE)},
        {AVERROR(ENOSYS), E_NOTIMPL},
        {AVERROR(EXDEV), E_FAIL},
        {AVERROR_EOF, HRESULT_END_OF_FILE},
        {AVERROR_EXIT, E_ABORT},
        {AVERROR_INVALIDDATA, VFW_E_INVALID_FILE_FORMAT},
        {AVERROR_DEMUXER_NOT_FOUND, VFW_E_UNKNOWN_FILE_TYPE},
        {AVERROR_DECODER_NOT_FOUND, VFW_E_NO_DECOMPRESSOR},
        {AVERROR_ENCODER_NOT_FOUND, VFW_E_UNSUPPORTED_STREAM},
        {AVERROR_PATCHWELCOME, E_NOTIMPL},
        {AVERROR_BUG, E_FAIL},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HResultFromAVError(c.error), c.expected) << c.error;
}

TEST(FFmpegErrorTest, DamagedDataIsAnInvalidFileWhateverCodeTheParserChose)
{
    // The same code may map differently from the table above: ENOMEM is E_OUTOFMEMORY there and a
    // bad file here, and EIO turns from ERROR_IO_DEVICE into ERROR_READ_FAULT. End of file, an
    // abort and a missing decoder keep their own results.
    const struct {
        int error;
        HRESULT expected;
    } cases[] = {
        {0, S_OK},
        // A bare -1 is EPERM, and parsers answer ENOMEM for sizes they cannot believe.
        {-1, VFW_E_INVALID_FILE_FORMAT},
        {AVERROR(EACCES), VFW_E_INVALID_FILE_FORMAT},
        {AVERROR(ENOMEM), VFW_E_INVALID_FILE_FORMAT},
        {AVERROR(EINVAL), VFW_E_INVALID_FILE_FORMAT},
        {AVERROR(ENOSPC), VFW_E_INVALID_FILE_FORMAT},
        {AVERROR_INVALIDDATA, VFW_E_INVALID_FILE_FORMAT},
        {AVERROR_BUG, VFW_E_INVALID_FILE_FORMAT},
        {AVERROR(EIO), HRESULT_FROM_WIN32(ERROR_READ_FAULT)},
        {AVERROR_EOF, HRESULT_END_OF_FILE},
        {AVERROR_EXIT, E_ABORT},
        {AVERROR_DEMUXER_NOT_FOUND, VFW_E_UNKNOWN_FILE_TYPE},
        {AVERROR_DECODER_NOT_FOUND, VFW_E_NO_DECOMPRESSOR},
        {AVERROR_PATCHWELCOME, E_NOTIMPL},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HResultFromDataError(c.error), c.expected) << c.error;
}

TEST(FFmpegErrorTest, TextDescribesTheError)
{
    EXPECT_FALSE(AVErrorText(AVERROR_INVALIDDATA).empty());
    // Just a difference is asked for, so the wording can change without breaking the test.
    EXPECT_NE(AVErrorText(AVERROR_INVALIDDATA), AVErrorText(AVERROR(ENOMEM)));
}
