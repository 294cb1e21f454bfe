#include "Media/PictureConverter.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Media;

namespace {

// A YUV 4:2:0 frame whose top half is white and bottom half black, with
// chroma planes of distinct values so their order shows.
FramePtr MakeTwoToneFrame(int width, int height, uint8_t u, uint8_t v)
{
    FramePtr frame = MakeFrame();
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = width;
    frame->height = height;
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        return nullptr;
    for (int y = 0; y < height; ++y)
        std::fill_n(frame->data[0] + y * frame->linesize[0], width, y < height / 2 ? 235 : 16);
    for (int y = 0; y < (height + 1) / 2; ++y) {
        std::fill_n(frame->data[1] + y * frame->linesize[1], (width + 1) / 2, u);
        std::fill_n(frame->data[2] + y * frame->linesize[2], (width + 1) / 2, v);
    }
    return frame;
}

} // namespace

TEST(PictureLayoutTest, SizesFollowTheBitmapRules)
{
    const struct {
        PictureFormat format;
        int width;
        int height;
        LONG stride;
        DWORD size;
    } cases[] = {
        {PictureFormat::YV12, 176, 144, 176, 176 * 144 * 3 / 2},
        {PictureFormat::YV12, 7, 5, 8, 8 * 5 + 2 * 4 * 3},
        {PictureFormat::YUY2, 176, 144, 352, 352 * 144},
        {PictureFormat::YUY2, 7, 2, 16, 32},
        {PictureFormat::RGB32, 5, 3, 20, 60},
        {PictureFormat::RGB24, 5, 3, 16, 48},
        {PictureFormat::RGB24, 4, 2, 12, 24},
    };
    for (const auto& c : cases) {
        const PictureLayout layout = MakeLayout(c.format, c.width, c.height);
        EXPECT_EQ(layout.stride, c.stride) << c.width;
        EXPECT_EQ(ImageSize(layout), c.size) << c.width;
    }
}

TEST(PictureLayoutTest, UnusableLayoutsHaveNoSize)
{
    PictureLayout layout = MakeLayout(PictureFormat::RGB24, 10, 10);
    layout.stride = 29;
    EXPECT_EQ(ImageSize(layout), 0u);
    layout = MakeLayout(PictureFormat::YV12, 10, 10);
    layout.stride = 11;
    EXPECT_EQ(ImageSize(layout), 0u);
    EXPECT_EQ(ImageSize(MakeLayout(PictureFormat::YUY2, 0, 10)), 0u);
    EXPECT_EQ(ImageSize(MakeLayout(PictureFormat::YUY2, 10, -4)), 0u);
    EXPECT_EQ(ImageSize(MakeLayout(PictureFormat::RGB32, 100000, 2)), 0u);
}

TEST(PictureConverterTest, RgbIsStoredBottomRowFirst)
{
    FramePtr frame = MakeTwoToneFrame(16, 8, 128, 128);
    ASSERT_TRUE(frame);
    PictureConverter converter;
    for (PictureFormat format : {PictureFormat::RGB32, PictureFormat::RGB24}) {
        PictureLayout layout = MakeLayout(format, 16, 8);
        std::vector<BYTE> buffer(ImageSize(layout));
        ASSERT_EQ(converter.FrameToBuffer(*frame, layout, buffer.data(), static_cast<DWORD>(buffer.size())), S_OK);
        // The last byte of RGB32 is alpha; look at the last blue one.
        const size_t lastBlue = buffer.size() - (format == PictureFormat::RGB32 ? 4 : 3);
        EXPECT_LT(buffer.front(), 20);
        EXPECT_GT(buffer[lastBlue], 235);
        layout.topDown = true;
        ASSERT_EQ(converter.FrameToBuffer(*frame, layout, buffer.data(), static_cast<DWORD>(buffer.size())), S_OK);
        EXPECT_GT(buffer.front(), 235);
        EXPECT_LT(buffer[lastBlue], 20);
    }
}

TEST(PictureConverterTest, Yv12KeepsVBeforeU)
{
    FramePtr frame = MakeTwoToneFrame(16, 8, 60, 200);
    ASSERT_TRUE(frame);
    const PictureLayout layout = MakeLayout(PictureFormat::YV12, 16, 8);
    std::vector<BYTE> buffer(ImageSize(layout));
    PictureConverter converter;
    ASSERT_EQ(converter.FrameToBuffer(*frame, layout, buffer.data(), static_cast<DWORD>(buffer.size())), S_OK);
    EXPECT_EQ(buffer[0], 235);
    EXPECT_EQ(buffer[16 * 8], 200);
    EXPECT_EQ(buffer[16 * 8 + 8 * 4], 60);
}

TEST(PictureConverterTest, RoundTripThroughEachFormatKeepsThePicture)
{
    // Grey tones, so that no colour falls outside what RGB can hold.
    FramePtr source = MakeTwoToneFrame(32, 16, 128, 128);
    ASSERT_TRUE(source);
    PictureConverter converter(SWS_POINT);
    for (PictureFormat format : {PictureFormat::YV12, PictureFormat::YUY2, PictureFormat::RGB32, PictureFormat::RGB24}) {
        const PictureLayout layout = MakeLayout(format, 32, 16);
        std::vector<BYTE> buffer(ImageSize(layout));
        ASSERT_EQ(converter.FrameToBuffer(*source, layout, buffer.data(), static_cast<DWORD>(buffer.size())), S_OK);
        FramePtr back = MakeFrame();
        back->format = AV_PIX_FMT_YUV420P;
        back->width = 32;
        back->height = 16;
        ASSERT_GE(av_frame_get_buffer(back.get(), 0), 0);
        ASSERT_EQ(converter.BufferToFrame(layout, buffer.data(), static_cast<DWORD>(buffer.size()), *back), S_OK);
        for (int plane = 0; plane < 3; ++plane) {
            const int rows = plane == 0 ? 16 : 8;
            const int columns = plane == 0 ? 32 : 16;
            for (int y = 0; y < rows; y += 3)
                for (int x = 0; x < columns; x += 5)
                    EXPECT_NEAR(back->data[plane][y * back->linesize[plane] + x],
                                source->data[plane][y * source->linesize[plane] + x], 6)
                        << static_cast<int>(format) << " plane " << plane;
        }
    }
}

TEST(PictureConverterTest, ScalesToTheLayoutSize)
{
    FramePtr frame = MakeTwoToneFrame(64, 32, 128, 128);
    ASSERT_TRUE(frame);
    const PictureLayout layout = MakeLayout(PictureFormat::RGB32, 16, 8);
    std::vector<BYTE> buffer(ImageSize(layout));
    PictureConverter converter;
    ASSERT_EQ(converter.FrameToBuffer(*frame, layout, buffer.data(), static_cast<DWORD>(buffer.size())), S_OK);
    EXPECT_LT(buffer[0], 20);
    EXPECT_GT(buffer[buffer.size() - 2], 235);
}

TEST(PictureConverterTest, SmallBuffersAndBadLayoutsAreRefused)
{
    FramePtr frame = MakeTwoToneFrame(16, 8, 128, 128);
    ASSERT_TRUE(frame);
    PictureConverter converter;
    const PictureLayout layout = MakeLayout(PictureFormat::RGB24, 16, 8);
    std::vector<BYTE> buffer(ImageSize(layout));
    EXPECT_EQ(converter.FrameToBuffer(*frame, layout, buffer.data(), static_cast<DWORD>(buffer.size() - 1)), E_INVALIDARG);
    EXPECT_EQ(converter.FrameToBuffer(*frame, layout, nullptr, 0), E_POINTER);
    PictureLayout bad = layout;
    bad.stride = 3;
    EXPECT_EQ(converter.FrameToBuffer(*frame, bad, buffer.data(), static_cast<DWORD>(buffer.size())), E_INVALIDARG);
    FramePtr empty = MakeFrame();
    EXPECT_EQ(converter.BufferToFrame(layout, buffer.data(), static_cast<DWORD>(buffer.size()), *empty), E_INVALIDARG);
}
