// The subpicture mixer on its own: packets from libavcodec's dvdsub encoder,
// pictures made here, pixels read back.

#include "SubpictureFixture.h"

#include "Media/Filters/SubpictureMixer.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace DecoderTest {
namespace {

// Times count units of 100 ns, so one millisecond is 10'000 of them, and the packet's time of
// 10'000'000 is 1 s.
constexpr REFERENCE_TIME MS = 10'000;
constexpr REFERENCE_TIME PACKET_TIME = 10'000'000;
// Far enough from the guessed white (about 234) and the palette's red (81) that a tolerance of 3
// cannot confuse drawn and undrawn pixels.
constexpr uint8_t BACKGROUND_Y = 50;
constexpr int WIDTH = 64;
constexpr int HEIGHT = 48;
// On a title without a palette the decoder guesses the colours: near white
// (254 each) for the one opaque colour.
constexpr SubpictureBox WHITE_BOX = {8, 8, 24, 16, 0xFFFFFFFF};
// Studio-range luma of an RGB grey: 16 + 0.859 * 254 is about 234.2. A grey has no colour
// difference, so both chroma values are the neutral 128.
constexpr double GUESSED_Y = 16 + (0.257 + 0.504 + 0.098) * 254;
constexpr double GUESSED_U = 128;
constexpr double GUESSED_V = 128;

// av_frame_free wants the address of the pointer so that it can null it. Here that is the
// deleter's own parameter; the buffer references go with the frame.
struct FrameDeleter {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
using Frame = std::unique_ptr<AVFrame, FrameDeleter>;

// A flat grey picture, or null when no buffer could be had. Rows are linesize bytes apart, which
// may be more than WIDTH, and the fill covers that padding too.
Frame MakePicture(AVPixelFormat format = AV_PIX_FMT_YUV420P)
{
    Frame frame(av_frame_alloc());
    frame->format = format;
    frame->width = WIDTH;
    frame->height = HEIGHT;
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        return nullptr;
    // 4:2:0 has half as many chroma rows as luma rows (24 for 48). Any other format is taken to
    // have full-height chroma, which holds for the 4:4:4 pictures used below.
    const int chromaHeight = format == AV_PIX_FMT_YUV420P ? HEIGHT / 2 : HEIGHT;
    for (int y = 0; y < HEIGHT; ++y)
        std::fill_n(frame->data[0] + y * frame->linesize[0], frame->linesize[0], BACKGROUND_Y);
    for (int plane = 1; plane < 3 && frame->data[plane]; ++plane)
        for (int y = 0; y < chromaHeight; ++y)
            std::fill_n(frame->data[plane] + y * frame->linesize[plane], frame->linesize[plane], uint8_t{128});
    return frame;
}

int Luma(const AVFrame& frame, int x, int y)
{
    return frame.data[0][y * frame.linesize[0] + x];
}

// Takes luma coordinates and halves them, so it reads 4:2:0 pictures only. The four pixels of a
// 2x2 block give the same sample. The 4:4:4 test reads its plane directly instead.
int Chroma(const AVFrame& frame, int plane, int x, int y)
{
    return frame.data[plane][(y / 2) * frame.linesize[plane] + x / 2];
}

// Compares exactly, with no tolerance: a single changed sample in any of the three planes counts
// as touched. For 4:2:0 pictures as MakePicture fills them.
bool Untouched(const AVFrame& frame)
{
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x)
            if (Luma(frame, x, y) != BACKGROUND_Y || Chroma(frame, 1, x, y) != 128 || Chroma(frame, 2, x, y) != 128)
                return false;
    return true;
}

// The palette bytes travel as the type's format block. With none given, no block is set and the
// mixer has to guess the colours.
MediaType SubpictureType(const std::vector<BYTE>& palette = {})
{
    MediaType type(MEDIATYPE_Video, MEDIASUBTYPE_DVD_SUBPICTURE, FORMAT_None);
    if (!palette.empty())
        type.SetFormat(palette.data(), static_cast<ULONG>(palette.size()));
    return type;
}

// In the encoder's ticks of 1024/90 ms these are exactly 45 and 135, so the window's edges can be
// tested to the single time unit. SHOWN_TIME, 1000 ms after the packet, lies well between them.
constexpr uint32_t SHOW_MS = 512;
constexpr uint32_t HIDE_MS = 1536;
constexpr REFERENCE_TIME SHOWN_TIME = PACKET_TIME + 1000 * MS;

// Every entry studio-range red: Y 81, Cr 240, Cb 90.
std::vector<BYTE> RedPalette()
{
    // Sixteen entries of four bytes, 64 in all: a zero, then Y, Cr, Cb. Cr comes before Cb, the
    // reverse of the u, v order in ColourCase.
    std::vector<BYTE> palette;
    for (int i = 0; i < 16; ++i)
        palette.insert(palette.end(), {0, 81, 240, 90});
    return palette;
}

// The box shown from SHOW_MS to HIDE_MS after the packet.
std::vector<uint8_t> BoxPacket(const SubpictureBox& box = WHITE_BOX, uint32_t hideMs = HIDE_MS)
{
    return EncodeSubpicturePacket(box, SHOW_MS, hideMs);
}

// Each test gets a mixer started without a palette, one valid packet of WHITE_BOX and a fresh grey
// 4:2:0 picture. Tests feed packets through Receive, let Apply draw into a picture for a given
// time, and then read the pixels back. Apply changes the picture in place, so a second look after
// something was drawn needs a new one.
class SubpictureMixerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(S_OK, mixer.Start(SubpictureType()));
        packet = BoxPacket();
        ASSERT_FALSE(packet.empty());
        picture = MakePicture();
        ASSERT_TRUE(picture);
    }
    HRESULT Receive(const std::vector<uint8_t>& bytes, REFERENCE_TIME time = PACKET_TIME)
    {
        return mixer.Receive(bytes.data(), static_cast<LONG>(bytes.size()), &time);
    }
    // Samples only the centre of the box, (20, 16) for WHITE_BOX, and expects the guessed white
    // there. It does not recognise a box in palette colours, nor say anything about the box's
    // edges.
    bool BoxShown(const AVFrame& frame, const SubpictureBox& box = WHITE_BOX) const
    {
        return std::abs(Luma(frame, box.x + box.width / 2, box.y + box.height / 2) - GUESSED_Y) < 3;
    }

    Media::SubpictureMixer mixer;
    std::vector<uint8_t> packet;
    Frame picture;
};

struct WindowCase {
    const char* name;
    REFERENCE_TIME pictureTime;
    bool shown;
};

class SubpictureWindowTest : public SubpictureMixerTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(SubpictureWindowTest, ShownOnlyInsideTheDisplayWindow)
{
    ASSERT_EQ(S_OK, Receive(packet));
    ASSERT_EQ(S_OK, mixer.Apply(*picture, GetParam().pictureTime));
    EXPECT_EQ(GetParam().shown, BoxShown(*picture));
    // A missing box is not enough outside the window: no sample of the picture may differ.
    if (!GetParam().shown) {
        EXPECT_TRUE(Untouched(*picture));
    }
}

// The window is half open. With the packet at 10'000'000 it starts at 15'120'000, which is shown
// while 15'119'999 is not, and ends at 25'360'000, which is no longer shown while 25'359'999 still
// is.
INSTANTIATE_TEST_SUITE_P(Times, SubpictureWindowTest,
                         ::testing::Values(WindowCase{"at_the_packet", PACKET_TIME, false},
                                           WindowCase{"just_before_start", PACKET_TIME + SHOW_MS * MS - 1, false},
                                           WindowCase{"at_start", PACKET_TIME + SHOW_MS * MS, true},
                                           WindowCase{"inside", SHOWN_TIME, true},
                                           WindowCase{"just_before_end", PACKET_TIME + HIDE_MS * MS - 1, true},
                                           WindowCase{"at_end", PACKET_TIME + HIDE_MS * MS, false},
                                           WindowCase{"long_after", PACKET_TIME + 5000 * MS, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ColourCase {
    const char* name;
    bool palette;
    double y;
    double u;
    double v;
};

// Runs each test once with guessed colours and once with a palette from the media type.
class SubpictureColourTest : public SubpictureMixerTest, public ::testing::WithParamInterface<ColourCase> {
protected:
    void SetUp() override
    {
        SubpictureMixerTest::SetUp();
        if (GetParam().palette) {
            // The base fixture has already started the mixer without a palette, so it is stopped
            // and started again with a type that carries one.
            mixer.Stop();
            ASSERT_EQ(S_OK, mixer.Start(SubpictureType(RedPalette())));
        }
    }
};

TEST_P(SubpictureColourTest, ColourCoversTheBoxAndNothingElse)
{
    const ColourCase& colour = GetParam();
    ASSERT_EQ(S_OK, Receive(packet));
    ASSERT_EQ(S_OK, mixer.Apply(*picture, SHOWN_TIME));
    // The box covers x 8 to 31 and y 8 to 23. Its edges fall on even coordinates, so every 4:2:0
    // chroma sample lies wholly inside or wholly outside it and can be held to one colour.
    const SubpictureBox& box = WHITE_BOX;
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            const bool inside = x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
            const double expected[] = {inside ? colour.y : BACKGROUND_Y, inside ? colour.u : 128,
                                       inside ? colour.v : 128};
            EXPECT_NEAR(expected[0], Luma(*picture, x, y), 3.0) << x << "," << y;
            EXPECT_NEAR(expected[1], Chroma(*picture, 1, x, y), 3.0) << x << "," << y;
            EXPECT_NEAR(expected[2], Chroma(*picture, 2, x, y), 3.0) << x << "," << y;
        }
    }
}

TEST_P(SubpictureColourTest, HalfTransparentColourBlendsWithThePicture)
{
    const ColourCase& colour = GetParam();
    ASSERT_EQ(S_OK, Receive(BoxPacket({8, 8, 24, 16, 0x80FFFFFF})));
    ASSERT_EQ(S_OK, mixer.Apply(*picture, SHOWN_TIME));
    // The stream keeps 4 bits of alpha: 8 of 15.
    const double alpha = 8.0 / 15.0;
    // For guessed white the luma is 50 + 184.2 * 8/15, about 148; for red it is about 66.5.
    // Guessed chroma equals the background's 128, so the chroma blend shows only with the palette,
    // where V comes to about 188 and U to about 108.
    EXPECT_NEAR(BACKGROUND_Y + (colour.y - BACKGROUND_Y) * alpha, Luma(*picture, 12, 12), 2.0);
    EXPECT_NEAR(128 + (colour.u - 128) * alpha, Chroma(*picture, 1, 12, 12), 2.0);
    EXPECT_NEAR(128 + (colour.v - 128) * alpha, Chroma(*picture, 2, 12, 12), 2.0);
}

TEST_P(SubpictureColourTest, FourFourFourPicturesGetFullResolutionChroma)
{
    const ColourCase& colour = GetParam();
    Frame full = MakePicture(AV_PIX_FMT_YUV444P);
    ASSERT_TRUE(full);
    ASSERT_EQ(S_OK, Receive(packet));
    ASSERT_EQ(S_OK, mixer.Apply(*full, SHOWN_TIME));
    const SubpictureBox& box = WHITE_BOX;
    // Plane 2 is indexed by the full coordinates, without the halving in Chroma. The checks take
    // the first and last pixel of the box and its direct neighbours to the left, above and right.
    // Only the palette case can tell them apart, as guessed V is 128 like the background.
    const auto v = [&full](int x, int y) { return full->data[2][y * full->linesize[2] + x]; };
    EXPECT_NEAR(colour.v, v(box.x, box.y), 3.0);
    EXPECT_NEAR(colour.v, v(box.x + box.width - 1, box.y + box.height - 1), 3.0);
    EXPECT_EQ(128, v(box.x - 1, box.y));
    EXPECT_EQ(128, v(box.x, box.y - 1));
    EXPECT_EQ(128, v(box.x + box.width, box.y));
}

INSTANTIATE_TEST_SUITE_P(Palettes, SubpictureColourTest,
                         ::testing::Values(ColourCase{"guessed", false, GUESSED_Y, GUESSED_U, GUESSED_V},
                                           ColourCase{"from_the_format_block", true, 81, 90, 240}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SubpictureMixerTest, LaterSubpictureReplacesTheOneShown)
{
    // Does not overlap WHITE_BOX, so the centre of each box tells on its own which subpicture was
    // drawn.
    constexpr SubpictureBox second = {40, 24, 16, 16, 0xFFFFFFFF};
    // The first has no end of its own; the second starts 1 s later.
    ASSERT_EQ(S_OK, Receive(BoxPacket(WHITE_BOX, 0)));
    // Both packets arrive before any picture. The second shows only from 2.512 s, so the picture
    // at 2 s must still have the first box, and the one at 3 s the second alone. The first must
    // not be dropped merely because a newer one is waiting.
    ASSERT_EQ(S_OK, Receive(BoxPacket(second, 0), PACKET_TIME + 1000 * MS));
    ASSERT_EQ(S_OK, mixer.Apply(*picture, SHOWN_TIME));
    EXPECT_TRUE(BoxShown(*picture));
    EXPECT_FALSE(BoxShown(*picture, second));

    Frame later = MakePicture();
    ASSERT_EQ(S_OK, mixer.Apply(*later, SHOWN_TIME + 1000 * MS));
    EXPECT_FALSE(BoxShown(*later));
    EXPECT_TRUE(BoxShown(*later, second));
}

TEST_F(SubpictureMixerTest, PictureSharedWithTheDecoderStaysClean)
{
    // As a reference picture the decoder still predicts from.
    Frame reference(av_frame_clone(picture.get()));
    // The clone refers to the same buffers as the picture and copies no pixels. Drawing straight
    // into them would change both frames, so the box must end up in memory the clone does not see.
    ASSERT_TRUE(reference);
    ASSERT_EQ(S_OK, Receive(packet));
    ASSERT_EQ(S_OK, mixer.Apply(*picture, SHOWN_TIME));
    EXPECT_TRUE(BoxShown(*picture));
    EXPECT_TRUE(Untouched(*reference));
}

TEST_F(SubpictureMixerTest, BoxPastThePictureEdgeIsClipped)
{
    // Starts at (48, 40) and would reach to (96, 72) in a picture of 64x48, leaving 16x8 pixels
    // visible. The checks take the visible part's two opposite corners and the pixel diagonally
    // outside it.
    constexpr SubpictureBox overhanging = {WIDTH - 16, HEIGHT - 8, 48, 32, 0xFFFFFFFF};
    ASSERT_EQ(S_OK, Receive(BoxPacket(overhanging)));
    ASSERT_EQ(S_OK, mixer.Apply(*picture, SHOWN_TIME));
    EXPECT_NEAR(GUESSED_Y, Luma(*picture, WIDTH - 1, HEIGHT - 1), 2.0);
    EXPECT_NEAR(GUESSED_Y, Luma(*picture, WIDTH - 16, HEIGHT - 8), 2.0);
    EXPECT_EQ(BACKGROUND_Y, Luma(*picture, WIDTH - 17, HEIGHT - 9));
}

TEST_F(SubpictureMixerTest, FlushForgetsWhatArrived)
{
    ASSERT_EQ(S_OK, Receive(packet));
    mixer.Flush();
    ASSERT_EQ(S_OK, mixer.Apply(*picture, SHOWN_TIME));
    EXPECT_TRUE(Untouched(*picture));
}

TEST_F(SubpictureMixerTest, StopForgetsWhatArrivedAndIgnoresLaterPackets)
{
    ASSERT_EQ(S_OK, Receive(packet));
    mixer.Stop();
    // A packet after Stop is accepted with S_OK and dropped, so the sender sees no error.
    EXPECT_EQ(S_OK, Receive(packet));
    ASSERT_EQ(S_OK, mixer.Apply(*picture, SHOWN_TIME));
    EXPECT_TRUE(Untouched(*picture));
}

TEST_F(SubpictureMixerTest, SubpictureSplitOverPacketsKeepsTheTimeOfItsFirst)
{
    const size_t half = packet.size() / 2;
    const std::vector<uint8_t> first(packet.begin(), packet.begin() + static_cast<std::ptrdiff_t>(half));
    const std::vector<uint8_t> rest(packet.begin() + static_cast<std::ptrdiff_t>(half), packet.end());
    ASSERT_EQ(S_OK, Receive(first));
    // A time on the continuation does not move the subpicture.
    ASSERT_EQ(S_OK, Receive(rest, PACKET_TIME + 5000 * MS));
    ASSERT_EQ(S_OK, mixer.Apply(*picture, SHOWN_TIME));
    EXPECT_TRUE(BoxShown(*picture));
}

TEST_F(SubpictureMixerTest, SubpictureThatOnlyEndsTheDisplayLeavesTheNextOnesTimeAlone)
{
    // Size 10, one control sequence at 4: stop display, end.
    const std::vector<uint8_t> stopOnly = {0x00, 0x0A, 0x00, 0x04, 0x00, 0x00, 0x00, 0x04, 0x02, 0xFF};
    // This lies at -4 s. If that time stuck to the next subpicture, its window would be over long
    // before the pictures checked below.
    ASSERT_EQ(S_OK, Receive(stopOnly, PACKET_TIME - 5000 * MS));
    ASSERT_EQ(S_OK, Receive(packet));
    // 200 ms after the packet is before its window. The picture stays unchanged, so it can be used
    // again for the second look.
    ASSERT_EQ(S_OK, mixer.Apply(*picture, PACKET_TIME + 200 * MS));
    EXPECT_TRUE(Untouched(*picture));
    ASSERT_EQ(S_OK, mixer.Apply(*picture, SHOWN_TIME));
    EXPECT_TRUE(BoxShown(*picture));
}

TEST_F(SubpictureMixerTest, PacketWithoutAnyTimeIsNotShown)
{
    // Calls the mixer directly because the fixture's Receive always passes a time.
    ASSERT_EQ(S_OK, mixer.Receive(packet.data(), static_cast<LONG>(packet.size()), nullptr));
    ASSERT_EQ(S_OK, mixer.Apply(*picture, 500 * MS));
    ASSERT_EQ(S_OK, mixer.Apply(*picture, SHOWN_TIME));
    EXPECT_TRUE(Untouched(*picture));
}

TEST_F(SubpictureMixerTest, PictureFormatsWithoutYuvPlanesAreLeftAlone)
{
    Frame rgb(av_frame_alloc());
    rgb->format = AV_PIX_FMT_RGB24;
    rgb->width = WIDTH;
    rgb->height = HEIGHT;
    ASSERT_EQ(0, av_frame_get_buffer(rgb.get(), 0));
    // RGB24 is one packed plane. The row padding is filled and checked as well, so a stray write
    // there would be noticed too.
    std::fill_n(rgb->data[0], rgb->linesize[0] * HEIGHT, uint8_t{7});
    ASSERT_EQ(S_OK, Receive(packet));
    ASSERT_EQ(S_OK, mixer.Apply(*rgb, SHOWN_TIME));
    for (int i = 0; i < rgb->linesize[0] * HEIGHT; ++i)
        ASSERT_EQ(7, rgb->data[0][i]);
}

// The damage is a function of a valid packet, since the packet itself is made only in SetUp, after
// the cases are listed. Lambdas without captures convert to the plain pointer.
struct BrokenCase {
    const char* name;
    std::vector<uint8_t> (*make)(const std::vector<uint8_t>& valid);
};

class BrokenSubpictureTest : public SubpictureMixerTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenSubpictureTest, IsSkippedAndTheStreamRecoversAfterAFlush)
{
    const std::vector<uint8_t> broken = GetParam().make(packet);
    EXPECT_EQ(S_OK, Receive(broken));
    ASSERT_EQ(S_OK, mixer.Apply(*picture, SHOWN_TIME));
    EXPECT_TRUE(Untouched(*picture));

    // A truncated packet looks just like the first part of a split one. Without the flush, the
    // next packet could be taken for its continuation.
    mixer.Flush();
    ASSERT_EQ(S_OK, Receive(packet));
    ASSERT_EQ(S_OK, mixer.Apply(*picture, SHOWN_TIME));
    EXPECT_TRUE(BoxShown(*picture));
}

// Works on its own copy, so the valid packet stays intact. Values that would fall past the end are
// dropped and the packet keeps its length.
std::vector<uint8_t> WithBytes(std::vector<uint8_t> bytes, size_t at, std::initializer_list<uint8_t> values)
{
    for (uint8_t value : values)
        if (at < bytes.size())
            bytes[at++] = value;
    return bytes;
}

// Bytes 0 and 1 hold the packet's size, and bytes 2 and 3 the offset of its control sequences,
// high byte first. The two offset cases set the latter to 65520 and to 0, which points back at the
// size itself.
INSTANTIATE_TEST_SUITE_P(
    Packets, BrokenSubpictureTest,
    ::testing::Values(
        BrokenCase{"empty", [](const std::vector<uint8_t>&) { return std::vector<uint8_t>(); }},
        BrokenCase{"one_byte", [](const std::vector<uint8_t>&) { return std::vector<uint8_t>{0x00}; }},
        BrokenCase{"truncated",
                   [](const std::vector<uint8_t>& valid) {
                       // The size field still announces the full length, so half of the subpicture
                       // is missing.
                       return std::vector<uint8_t>(valid.begin(), valid.begin() + valid.size() / 2);
                   }},
        BrokenCase{"control_offset_past_the_end",
                   [](const std::vector<uint8_t>& valid) { return WithBytes(valid, 2, {0xFF, 0xF0}); }},
        BrokenCase{"control_offset_zero",
                   [](const std::vector<uint8_t>& valid) { return WithBytes(valid, 2, {0, 0}); }},
        BrokenCase{"garbage",
                   [](const std::vector<uint8_t>& valid) {
                       std::vector<uint8_t> bytes(valid.size());
                       // A fixed pattern, the same on each run. It starts 11, 48, 85, 122, which
                       // reads as size 2864 and control offset 21882, beyond that size.
                       for (size_t i = 0; i < bytes.size(); ++i)
                           bytes[i] = static_cast<uint8_t>(i * 37 + 11);
                       return bytes;
                   }},
        BrokenCase{"commands_garbled",
                   [](const std::vector<uint8_t>& valid) {
                       std::vector<uint8_t> bytes = valid;
                       const size_t control = (size_t{bytes[2]} << 8) | bytes[3];
                       // The first four bytes of the control sequence, its delay and the offset of
                       // the next, stay valid, as do the size and the pixel data. Only what
                       // follows is overwritten, so the parser gets as far as the commands before
                       // it meets nonsense.
                       for (size_t i = control + 4; i < bytes.size(); ++i)
                           bytes[i] = static_cast<uint8_t>(0xFF - i);
                       return bytes;
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace DecoderTest
