/*
 * Checks the size arithmetic of picture layouts and the conversion between FFmpeg frames and
 * packed image buffers, in both directions. The tests build small synthetic frames, size a buffer
 * with MakeLayout and ImageSize, run FrameToBuffer or BufferToFrame, and look at chosen bytes
 * whose values can be worked out by hand. Where no exact value is at hand they compare with the
 * source frame or with a direct libswscale conversion. A frame needs its format, width and height
 * set before its planes are allocated, and the helpers hand back null when that allocation fails,
 * so callers assert on the result first. The only state shared between tests is the counter fed by
 * a temporary libav log callback.
 */
#include "Media/PictureConverter.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libavutil/pixdesc.h>
}

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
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
    // 235 and 16 are white and black in video range, so a conversion to RGB should reach nearly
    // 255 and 0. Rows are addressed through linesize because FFmpeg may pad them beyond the width.
    for (int y = 0; y < height; ++y)
        std::fill_n(frame->data[0] + y * frame->linesize[0], width, y < height / 2 ? 235 : 16);
    // Chroma has half the rows and columns, rounded up so that an odd last row or column still has
    // its sample: 5 rows of luma need 3 of chroma.
    for (int y = 0; y < (height + 1) / 2; ++y) {
        std::fill_n(frame->data[1] + y * frame->linesize[1], (width + 1) / 2, u);
        std::fill_n(frame->data[2] + y * frame->linesize[2], (width + 1) / 2, v);
    }
    return frame;
}

} // namespace

TEST(PictureLayoutTest, SizesFollowTheBitmapRules)
{
    // RGB and YUY2 rows are padded to a multiple of four bytes: 5 pixels of RGB24 take 15 bytes
    // and get a stride of 16, 7 pixels of YUY2 take 14 and also get 16. For YV12 at 7 by 5 the
    // luma stride is 8, each chroma row is 4 bytes and there are 3 of them per plane, so the size
    // is 40 + 24 = 64.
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
    // Ten RGB24 pixels need 30 bytes, so a stride of 29 is one short.
    layout.stride = 29;
    EXPECT_EQ(ImageSize(layout), 0u);
    layout = MakeLayout(PictureFormat::YV12, 10, 10);
    // 11 is wide enough for the ten luma bytes, but it is odd and half of it is no whole chroma
    // stride.
    layout.stride = 11;
    EXPECT_EQ(ImageSize(layout), 0u);
    EXPECT_EQ(ImageSize(MakeLayout(PictureFormat::YUY2, 0, 10)), 0u);
    EXPECT_EQ(ImageSize(MakeLayout(PictureFormat::YUY2, 10, -4)), 0u);
    // This picture would take only 800000 bytes, so it is not an overflow of the DWORD size that
    // makes it unusable.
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
        // Bottom row first means that the buffer opens with the black half and ends with the white
        // one. Sixteen pixels fill a row of either format without padding, so the last pixel
        // really does end the buffer: its blue byte is at 508 of 512 for RGB32 and at 381 of 384
        // for RGB24.
        EXPECT_LT(buffer.front(), 20);
        EXPECT_GT(buffer[lastBlue], 235);
        // Turning the rows round does not change the image size, so the same buffer is used again
        // and both expectations swap.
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
    // Source and target are both video range, so luma must arrive unscaled. The luma plane takes
    // 16 * 8 = 128 bytes, the first chroma plane starts at 128 and holds V, and the second starts
    // 8 * 4 = 32 bytes later, at 160, with U.
    EXPECT_EQ(buffer[0], 235);
    EXPECT_EQ(buffer[16 * 8], 200);
    EXPECT_EQ(buffer[16 * 8 + 8 * 4], 60);
}

TEST(PictureConverterTest, RoundTripThroughEachFormatKeepsThePicture)
{
    // Grey tones, so that no colour falls outside what RGB can hold.
    FramePtr source = MakeTwoToneFrame(32, 16, 128, 128);
    ASSERT_TRUE(source);
    // Nearest neighbour keeps the edge between the white and black halves sharp. A smoothing
    // kernel could blend the rows beside it and push them out of the tolerance below.
    PictureConverter converter(SWS_POINT);
    for (PictureFormat format : {PictureFormat::YV12, PictureFormat::YUY2, PictureFormat::RGB32, PictureFormat::RGB24}) {
        const PictureLayout layout = MakeLayout(format, 32, 16);
        std::vector<BYTE> buffer(ImageSize(layout));
        ASSERT_EQ(converter.FrameToBuffer(*source, layout, buffer.data(), static_cast<DWORD>(buffer.size())), S_OK);
        FramePtr back = MakeFrame();
        // BufferToFrame writes into planes that the caller has allocated and takes the target
        // format and size from the frame, so all of this has to be set up before the call.
        back->format = AV_PIX_FMT_YUV420P;
        back->width = 32;
        back->height = 16;
        ASSERT_GE(av_frame_get_buffer(back.get(), 0), 0);
        ASSERT_EQ(converter.BufferToFrame(layout, buffer.data(), static_cast<DWORD>(buffer.size()), *back), S_OK);
        // The steps of 3 and 5 sample both halves of each plane without testing every pixel. The
        // tolerance of 6 leaves room for the rounding of two colour conversions. The RGB formats
        // are stored bottom row first, so a flip made in only one direction would show up here as
        // black against white.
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

// Between a frame and a buffer of the same format and size nothing may
// change: every byte of noise comes back, at widths that are not whole
// vector blocks too.
TEST(PictureConverterTest, SameFormatRoundTripIsExact)
{
    // 130 is 8 * 16 + 2 and leaves a remainder after blocks of 16 pixels, while 176 is 11 * 16 and
    // leaves none. At 130 an RGB24 row is 390 bytes in a stride of 392, so row padding is covered
    // as well.
    for (const int width : {130, 176})
        for (PictureFormat format :
             {PictureFormat::YV12, PictureFormat::YUY2, PictureFormat::RGB32, PictureFormat::RGB24}) {
            const int height = 6;
            const auto pixelFormat = PixelFormatOf(format);
            FramePtr source = MakeFrame();
            FramePtr back = MakeFrame();
            for (AVFrame* frame : {source.get(), back.get()}) {
                frame->format = pixelFormat;
                frame->width = width;
                frame->height = height;
                ASSERT_GE(av_frame_get_buffer(frame, 0), 0);
            }
            int rowBytes[4] = {};
            // These are the bytes that belong to the picture in each row, without the padding that
            // linesize may add. Only they are compared at the end, since the padding need not
            // survive the trip.
            ASSERT_GE(av_image_fill_linesizes(rowBytes, pixelFormat, width), 0);
            const int planes = av_pix_fmt_count_planes(pixelFormat);
            // The noise fills the padding too. Planes after the first have half the rows, which
            // matters for YV12 alone, as the packed formats have a single plane.
            for (int plane = 0; plane < planes; ++plane)
                for (int i = 0; i < source->linesize[plane] * height / (plane ? 2 : 1); ++i)
                    source->data[plane][i] = static_cast<uint8_t>(std::rand());
            const PictureLayout layout = MakeLayout(format, width, height);
            std::vector<BYTE> buffer(ImageSize(layout));
            PictureConverter converter;
            ASSERT_EQ(converter.FrameToBuffer(*source, layout, buffer.data(), static_cast<DWORD>(buffer.size())), S_OK);
            ASSERT_EQ(converter.BufferToFrame(layout, buffer.data(), static_cast<DWORD>(buffer.size()), *back), S_OK);
            // For RGB32 the comparison takes in the fourth byte of each pixel, so that byte has to
            // be carried through in both directions too.
            for (int plane = 0; plane < planes; ++plane)
                for (int y = 0; y < (plane ? height / 2 : height); ++y)
                    ASSERT_EQ(0, std::memcmp(source->data[plane] + y * source->linesize[plane],
                                             back->data[plane] + y * back->linesize[plane],
                                             static_cast<size_t>(rowBytes[plane])))
                        << static_cast<int>(format) << " width " << width << " plane " << plane << " row " << y;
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
    // The 64 by 32 frame shrinks by four each way, and the buffer still starts with the black
    // bottom row. The last pixel ends with blue, green, red and alpha, so size - 2, here 510 of
    // 512, is the red byte of the white top right corner.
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
    // Each call spoils one thing only. The image takes 48 * 8 = 384 bytes, and a buffer declared
    // as 383 must already be refused.
    EXPECT_EQ(converter.FrameToBuffer(*frame, layout, buffer.data(), static_cast<DWORD>(buffer.size() - 1)), E_INVALIDARG);
    // The size of 0 would be refused on its own with E_INVALIDARG, so E_POINTER shows that the
    // null pointer is judged before the size.
    EXPECT_EQ(converter.FrameToBuffer(*frame, layout, nullptr, 0), E_POINTER);
    PictureLayout bad = layout;
    bad.stride = 3;
    EXPECT_EQ(converter.FrameToBuffer(*frame, bad, buffer.data(), static_cast<DWORD>(buffer.size())), E_INVALIDARG);
    // A fresh frame has no format, size or planes, so there is nothing to convert into.
    FramePtr empty = MakeFrame();
    EXPECT_EQ(converter.BufferToFrame(layout, buffer.data(), static_cast<DWORD>(buffer.size()), *empty), E_INVALIDARG);
}

namespace {

// Every byte value in each plane of a 4:2:0 frame of the format.
FramePtr MakeEveryLevelFrame(AVPixelFormat format, int width, int height)
{
    FramePtr frame = MakeFrame();
    frame->format = format;
    frame->width = width;
    frame->height = height;
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        return nullptr;
    // A plane shows all 256 values only if it has at least that many samples, and the sizes must
    // be even. At 64 by 16 luma runs through the values four times, and each chroma plane of 32 by
    // 8 holds every value exactly once. The offset of 85 per plane starts U at 85 and V at 170, so
    // mixed-up planes cannot match.
    for (int plane = 0; plane < 3; ++plane) {
        const int rows = plane == 0 ? height : height / 2;
        const int columns = plane == 0 ? width : width / 2;
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < columns; ++x)
                frame->data[plane][y * frame->linesize[plane] + x] = static_cast<uint8_t>((y * columns + x + plane * 85) % 256);
    }
    return frame;
}

// libswscale's own answer for one frame-to-frame conversion.
FramePtr ReferenceConversion(const AVFrame& source, AVPixelFormat format)
{
    FramePtr target = MakeFrame();
    target->format = format;
    target->width = source.width;
    target->height = source.height;
    if (av_frame_get_buffer(target.get(), 0) < 0)
        return nullptr;
    // Source and target sizes are equal, so no scaling takes part and only the pixel format and
    // its range change.
    SwsContext* scaler = sws_getContext(source.width, source.height, static_cast<AVPixelFormat>(source.format),
                                        source.width, source.height, format, SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (!scaler)
        return nullptr;
    sws_scale(scaler, source.data, source.linesize, 0, source.height, target->data, target->linesize);
    sws_freeContext(scaler);
    return target;
}

int LargestDifference(const uint8_t* const a[], const int aLines[], const uint8_t* const b[], const int bLines[],
                      int width, int height)
{
    // Both pictures bring their own line sizes, and only picture samples are read, never padding.
    // The bytes are promoted to int before the subtraction, so 3 - 5 is -2 and counts as 2 instead
    // of wrapping round.
    int largest = 0;
    for (int plane = 0; plane < 3; ++plane) {
        const int rows = plane == 0 ? height : height / 2;
        const int columns = plane == 0 ? width : width / 2;
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < columns; ++x)
                largest = std::max(largest, std::abs(a[plane][y * aLines[plane] + x] - b[plane][y * bLines[plane] + x]));
    }
    return largest;
}

// Atomic because libav may log from several threads at once.
std::atomic<int> g_rebuildWarnings{0};

void CountRebuildWarnings(void*, int, const char* format, va_list)
{
    // The unexpanded format string is enough to recognise the message, so the arguments stay
    // untouched. While this callback is installed, all other messages are dropped.
    if (std::strstr(format, "deprecated pixel format"))
        ++g_rebuildWarnings;
}

} // namespace

// Full-range (JPEG) pictures go to and from the video range as libswscale
// would convert them, in both directions of the converter.
TEST(PictureConverterTest, RangeChangesAgreeWithLibswscale)
{
    constexpr int WIDTH = 64;
    constexpr int HEIGHT = 16;
    const PictureLayout layout = MakeLayout(PictureFormat::YV12, WIDTH, HEIGHT);
    std::vector<BYTE> buffer(ImageSize(layout));
    uint8_t* planes[4];
    int lineSizes[4];
    // The planes point into the buffer, so they show whatever is written there later. They come in
    // the frame's order of Y, U, V, although V lies before U in memory, which is why they can be
    // compared plane by plane with a frame.
    PlanesOf(layout, buffer.data(), planes, lineSizes);

    FramePtr full = MakeEveryLevelFrame(AV_PIX_FMT_YUVJ420P, WIDTH, HEIGHT);
    ASSERT_TRUE(full);
    PictureConverter converter;
    ASSERT_EQ(converter.FrameToBuffer(*full, layout, buffer.data(), static_cast<DWORD>(buffer.size())), S_OK);
    FramePtr compressed = ReferenceConversion(*full, AV_PIX_FMT_YUV420P);
    ASSERT_TRUE(compressed);
    // One step of difference is allowed, as two ways of computing the same scaling may round
    // differently.
    EXPECT_LE(LargestDifference(planes, lineSizes, compressed->data, compressed->linesize, WIDTH, HEIGHT), 1);

    FramePtr video = MakeEveryLevelFrame(AV_PIX_FMT_YUV420P, WIDTH, HEIGHT);
    ASSERT_TRUE(video);
    // The result of the first direction has been checked by now, so the buffer is overwritten with
    // the video-range picture as input for the other direction.
    av_image_copy(planes, lineSizes, const_cast<const uint8_t**>(video->data), video->linesize, AV_PIX_FMT_YUV420P,
                  WIDTH, HEIGHT);
    FramePtr expanded = MakeFrame();
    expanded->format = AV_PIX_FMT_YUVJ420P;
    expanded->width = WIDTH;
    expanded->height = HEIGHT;
    ASSERT_GE(av_frame_get_buffer(expanded.get(), 0), 0);
    ASSERT_EQ(converter.BufferToFrame(layout, buffer.data(), static_cast<DWORD>(buffer.size()), *expanded), S_OK);
    FramePtr reference = ReferenceConversion(*video, AV_PIX_FMT_YUVJ420P);
    ASSERT_TRUE(reference);
    EXPECT_LE(LargestDifference(expanded->data, expanded->linesize, reference->data, reference->linesize, WIDTH, HEIGHT),
              1);
}

// The ends and the middle of each range land exactly where the other range has them.
TEST(PictureConverterTest, RangeChangesKeepTheRangeEnds)
{
    // Towards video range luma becomes 16 + v * 219 / 255 and chroma 128 + (v - 128) * 224 / 255:
    // luma 128 gives 125.9, so 126, and chroma 0 gives 15.6, so 16. The other way chroma 16 gives
    // 128 - 112 * 255 / 224 = 0.5, so 1. The last case lies outside the video range: luma 0 would
    // give about -19 and chroma 255 about 273, and both must be clamped instead of wrapping.
    const struct {
        AVPixelFormat from;
        BYTE luma;
        BYTE chroma;
        BYTE expectedLuma;
        BYTE expectedChroma;
    } cases[] = {
        {AV_PIX_FMT_YUVJ420P, 0, 0, 16, 16},     {AV_PIX_FMT_YUVJ420P, 255, 255, 235, 240},
        {AV_PIX_FMT_YUVJ420P, 128, 128, 126, 128}, {AV_PIX_FMT_YUV420P, 16, 16, 0, 1},
        {AV_PIX_FMT_YUV420P, 235, 240, 255, 255},  {AV_PIX_FMT_YUV420P, 0, 255, 0, 255},
    };
    const PictureLayout layout = MakeLayout(PictureFormat::YV12, 16, 8);
    std::vector<BYTE> buffer(ImageSize(layout));
    uint8_t* planes[4];
    int lineSizes[4];
    PlanesOf(layout, buffer.data(), planes, lineSizes);
    for (const auto& c : cases) {
        FramePtr frame = MakeFrame();
        frame->format = c.from == AV_PIX_FMT_YUV420P ? AV_PIX_FMT_YUVJ420P : AV_PIX_FMT_YUV420P;
        frame->width = 16;
        frame->height = 8;
        ASSERT_GE(av_frame_get_buffer(frame.get(), 0), 0);
        PictureConverter converter;
        if (c.from == AV_PIX_FMT_YUVJ420P) {
            FramePtr source = MakeTwoToneFrame(16, 8, c.chroma, c.chroma);
            ASSERT_TRUE(source);
            // The full-range format has the same plane layout as the one allocated, so changing
            // the label is enough. The next line then replaces both luma tones, padding included,
            // by the one under test.
            source->format = AV_PIX_FMT_YUVJ420P;
            std::fill_n(source->data[0], source->linesize[0] * 8, c.luma);
            ASSERT_EQ(converter.FrameToBuffer(*source, layout, buffer.data(), static_cast<DWORD>(buffer.size())), S_OK);
            EXPECT_EQ(planes[0][0], c.expectedLuma) << int(c.luma);
            EXPECT_EQ(planes[1][0], c.expectedChroma) << int(c.chroma);
            // This looks at the second row and column, so that a conversion of the first sample
            // alone would not pass.
            EXPECT_EQ(planes[2][lineSizes[2] + 1], c.expectedChroma) << int(c.chroma);
        } else {
            std::fill_n(planes[0], lineSizes[0] * 8, c.luma);
            std::fill_n(planes[1], lineSizes[1] * 4, c.chroma);
            std::fill_n(planes[2], lineSizes[2] * 4, c.chroma);
            ASSERT_EQ(converter.BufferToFrame(layout, buffer.data(), static_cast<DWORD>(buffer.size()), *frame), S_OK);
            // Row 7 and column 15 are the last luma sample of the 16 by 8 picture, and row 3 and
            // column 7 the last of each chroma plane, so the conversion has to reach the far
            // corner.
            EXPECT_EQ(frame->data[0][frame->linesize[0] * 7 + 15], c.expectedLuma) << int(c.luma);
            EXPECT_EQ(frame->data[1][0], c.expectedChroma) << int(c.chroma);
            EXPECT_EQ(frame->data[2][frame->linesize[2] * 3 + 7], c.expectedChroma) << int(c.chroma);
        }
    }
}

// A converter keeps its scaler from picture to picture, also for the
// full-range formats that libswscale files under other names.
TEST(PictureConverterTest, RepeatedFullRangeConversionsReuseTheScaler)
{
    FramePtr frame = MakeFrame();
    frame->format = AV_PIX_FMT_YUVJ422P;
    frame->width = 32;
    frame->height = 16;
    ASSERT_GE(av_frame_get_buffer(frame.get(), 0), 0);
    const PictureLayout layout = MakeLayout(PictureFormat::YUY2, 32, 16);
    std::vector<BYTE> buffer(ImageSize(layout));
    PictureConverter converter;
    // The counter is global, so it has to start from zero before the callback is installed.
    g_rebuildWarnings = 0;
    av_log_set_callback(CountRebuildWarnings);
    // The frame's pixels are left unset because only the log messages count. EXPECT is used rather
    // than ASSERT, which would leave the test before the default callback is put back.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(converter.FrameToBuffer(*frame, layout, buffer.data(), static_cast<DWORD>(buffer.size())), S_OK);
    av_log_set_callback(av_log_default_callback);
    // libswscale gives this warning when a context is set up for a full-range format. One warning
    // for three pictures means one setup, where a rebuild for each picture would give three.
    EXPECT_EQ(g_rebuildWarnings.load(), 1);
}

// 4:2:0 to YUY2 at the same size: smooth kernels weigh the two chroma rows
// nearest each picture row 3:1, nearest neighbour repeats each chroma row.
TEST(PictureConverterTest, PlanarToYuy2InterpolatesChromaBetweenRows)
{
    // Wide enough for a vector block and a remainder.
    constexpr int WIDTH = 36;
    constexpr int HEIGHT = 8;
    FramePtr frame = MakeTwoToneFrame(WIDTH, HEIGHT, 0, 0);
    ASSERT_TRUE(frame);
    // Luma counts along each row, so the order of the two pixels of a pair shows.
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x)
            frame->data[0][y * frame->linesize[0] + x] = static_cast<uint8_t>(x + 3 * y);
    // Chroma steps by 40 from row to row and by 1 from pair to pair.
    for (int row = 0; row < HEIGHT / 2; ++row)
        for (int pair = 0; pair < WIDTH / 2; ++pair) {
            // The largest values are 120 + 17 = 137 here and 200 + 17 = 217 for V, so nothing
            // wraps in a byte.
            frame->data[1][row * frame->linesize[1] + pair] = static_cast<uint8_t>(40 * row + pair);
            frame->data[2][row * frame->linesize[2] + pair] = static_cast<uint8_t>(200 - 40 * row + pair);
        }
    // The chroma rows start at 0, 40, 80 and 120. Picture row 1 lies nearest chroma row 0 and next
    // to row 1, which gives (3 * 0 + 40) / 4 = 10, and picture row 2 gives (3 * 40 + 0) / 4 = 30.
    // The first and last picture rows have no neighbour beyond the edge and keep 0 and 120. Steps
    // of 40 divide evenly by 4, so the results are whole and can be compared exactly.
    const struct {
        const char* name;
        int flags;
        BYTE u[HEIGHT];
    } cases[] = {
        {"bilinear", SWS_BILINEAR, {0, 10, 30, 50, 70, 90, 110, 120}},
        {"bicubic", SWS_BICUBIC, {0, 10, 30, 50, 70, 90, 110, 120}},
        {"nearest", SWS_POINT, {0, 0, 40, 40, 80, 80, 120, 120}},
    };
    const PictureLayout layout = MakeLayout(PictureFormat::YUY2, WIDTH, HEIGHT);
    for (const auto& c : cases) {
        std::vector<BYTE> buffer(ImageSize(layout));
        PictureConverter converter(c.flags);
        ASSERT_EQ(converter.FrameToBuffer(*frame, layout, buffer.data(), static_cast<DWORD>(buffer.size())), S_OK);
        for (int y = 0; y < HEIGHT; ++y) {
            const BYTE* row = buffer.data() + y * layout.stride;
            for (int pair = 0; pair < WIDTH / 2; ++pair) {
                // A pair of YUY2 pixels is four bytes: first luma, U, second luma, V.
                const BYTE* pixels = row + 4 * pair;
                ASSERT_EQ(pixels[0], 2 * pair + 3 * y) << c.name << " row " << y << " pair " << pair;
                ASSERT_EQ(pixels[2], 2 * pair + 1 + 3 * y) << c.name << " row " << y << " pair " << pair;
                ASSERT_EQ(pixels[1], c.u[y] + pair) << c.name << " row " << y << " pair " << pair;
                // V falls as U rises, so the planes cannot have changed places.
                ASSERT_EQ(pixels[3], 200 - c.u[y] + pair) << c.name << " row " << y << " pair " << pair;
            }
        }
    }
}

// libswscale's vector code writes whole blocks of pixels: a width that is
// no multiple of 16 must still leave the bytes after the picture alone, and
// every row arrive whole.
TEST(PictureConverterTest, ConversionsStayInsideTheBuffer)
{
    constexpr int HEIGHT = 8;
    constexpr size_t GUARD = 64;
    const struct {
        const char* name;
        AVPixelFormat source;
        PictureFormat target;
        int flags;
    } cases[] = {
        {"yuv420p to RGB32", AV_PIX_FMT_YUV420P, PictureFormat::RGB32, SWS_BICUBIC},
        {"yuv420p to RGB24", AV_PIX_FMT_YUV420P, PictureFormat::RGB24, SWS_BICUBIC},
        {"yuv420p to YUY2, nearest", AV_PIX_FMT_YUV420P, PictureFormat::YUY2, SWS_POINT},
        {"yuv422p to YUY2", AV_PIX_FMT_YUV422P, PictureFormat::YUY2, SWS_BICUBIC},
    };
    // Widths libswscale's vector loops do not divide, and ones they do (converted in place).
    for (const int WIDTH : {120, 130, 176, 352, 720})
    for (const auto& c : cases) {
        FramePtr frame = MakeFrame();
        frame->format = c.source;
        frame->width = WIDTH;
        frame->height = HEIGHT;
        ASSERT_GE(av_frame_get_buffer(frame.get(), 0), 0);
        // Mid grey everywhere: every output pixel of a row is the same.
        for (int plane = 0; plane < 3; ++plane)
            std::fill_n(frame->data[plane], frame->linesize[plane] * HEIGHT, 128);
        const PictureLayout layout = MakeLayout(c.target, WIDTH, HEIGHT);
        const size_t size = ImageSize(layout);
        // The guard bytes lie behind the image, and the converter is told only the image size.
        // Grey output is nowhere near 0xAB, so a stray write changes the count below.
        std::vector<BYTE> buffer(size + GUARD, 0xAB);
        PictureConverter converter(c.flags);
        ASSERT_EQ(converter.FrameToBuffer(*frame, layout, buffer.data(), static_cast<DWORD>(size)), S_OK) << c.name;
        EXPECT_EQ(std::count(buffer.begin() + size, buffer.end(), 0xAB), static_cast<long>(GUARD)) << c.name << " width " << WIDTH;
        const int pixelBytes = c.target == PictureFormat::RGB24 ? 3 : c.target == PictureFormat::RGB32 ? 4 : 2;
        for (int y = 0; y < HEIGHT; ++y) {
            const BYTE* row = buffer.data() + y * layout.stride;
            // Each pair of pixels is compared with the first pair of its row, so no expected
            // colour is needed. Pairs are used because YUY2 shares its chroma between two pixels.
            // The last x reaches pixels WIDTH - 2 and WIDTH - 1, so a row cut short at its end is
            // noticed.
            for (int x = 1; x < WIDTH / 2; ++x)
                ASSERT_EQ(0, std::memcmp(row, row + 2 * x * pixelBytes, 2 * pixelBytes))
                    << c.name << " row " << y << " pixel " << 2 * x;
        }
    }
}
