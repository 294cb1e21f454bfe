#include "Media/FFmpegError.h"

extern "C" {
#include <libavutil/error.h>
}

#include <gtest/gtest.h>

#include <cerrno>

using namespace Media;

TEST(FFmpegErrorTest, MapsLibraryErrorsToHResults)
{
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
        {AVERROR_EOF, HRESULT_END_OF_FILE},
        {AVERROR_EXIT, E_ABORT},
        {AVERROR_INVALIDDATA, VFW_E_INVALID_FILE_FORMAT},
        {AVERROR_DEMUXER_NOT_FOUND, VFW_E_UNKNOWN_FILE_TYPE},
        {AVERROR_DECODER_NOT_FOUND, VFW_E_NO_DECOMPRESSOR},
        {AVERROR_ENCODER_NOT_FOUND, VFW_E_UNSUPPORTED_STREAM},
        {AVERROR_PATCHWELCOME, E_NOTIMPL},
        {AVERROR(EIO), E_FAIL},
        {AVERROR_BUG, E_FAIL},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HResultFromAVError(c.error), c.expected) << c.error;
}

TEST(FFmpegErrorTest, TextDescribesTheError)
{
    EXPECT_FALSE(AVErrorText(AVERROR_INVALIDDATA).empty());
    EXPECT_NE(AVErrorText(AVERROR_INVALIDDATA), AVErrorText(AVERROR(ENOMEM)));
}
