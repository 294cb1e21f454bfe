/*
 * Checks the media types offered for decoded pictures and sound, and the way back from a media
 * type to a picture layout. Expected values are worked out by hand for aspect ratios, frame times,
 * strides and block sizes. The layout test edits the format block in place between calls, so its
 * steps depend on their order.
 */
#include "Media/DecodedTypes.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/FormatBlocks.h"

#include <gtest/gtest.h>

using namespace Media;

TEST(DecodedTypesTest, PicturesAreOfferedAsVideoInfoThenVideoInfo2)
{
    // Frame time is in 100 ns units, so 400000 is 40 ms, or 25 frames/s.
    PictureDescription picture{720, 576, 400000, {16, 9}};
    std::vector<MediaType> types;
    ASSERT_EQ(MakePictureTypes(picture, &types), S_OK);
    const GUID order[] = {MEDIASUBTYPE_YV12, MEDIASUBTYPE_YUY2, MEDIASUBTYPE_RGB24, MEDIASUBTYPE_RGB32};
    ASSERT_EQ(types.size(), 8u);
    for (size_t i = 0; i < types.size(); ++i) {
        const MediaType& type = types[i];
        EXPECT_EQ(type.majortype, MEDIATYPE_Video);
        // The four subtypes repeat for each header kind: types[2] is RGB24 with VIDEOINFOHEADER,
        // and types[4] is YV12 with VIDEOINFOHEADER2. The casts below rely on these positions.
        EXPECT_EQ(type.subtype, order[i % 4]);
        EXPECT_EQ(type.formattype, i < 4 ? FORMAT_VideoInfo : FORMAT_VideoInfo2);
        EXPECT_TRUE(type.bFixedSizeSamples);
        PictureLayout layout;
        ASSERT_EQ(LayoutFromMediaType(type, &layout), S_OK);
        EXPECT_EQ(type.lSampleSize, ImageSize(layout));
    }
    const auto* info2 = reinterpret_cast<const VIDEOINFOHEADER2*>(types[4].pbFormat);
    EXPECT_EQ(info2->dwPictAspectRatioX, 16u);
    EXPECT_EQ(info2->dwPictAspectRatioY, 9u);
    EXPECT_EQ(info2->AvgTimePerFrame, 400000);
    EXPECT_EQ(info2->bmiHeader.biCompression, MAKEFOURCC('Y', 'V', '1', '2'));
    EXPECT_EQ(info2->bmiHeader.biBitCount, 12);
    const auto* rgb = reinterpret_cast<const VIDEOINFOHEADER*>(types[2].pbFormat);
    EXPECT_EQ(rgb->bmiHeader.biCompression, BI_RGB);
    // A row of 2160 bytes is already a multiple of 4, so it needs no padding.
    EXPECT_EQ(rgb->bmiHeader.biSizeImage, 720u * 3 * 576);

    // Without a given aspect the picture is taken as square pixels.
    picture.displayAspect = {0, 1};
    MediaType square;
    ASSERT_EQ(MakePictureType(PictureFormat::YV12, picture, true, &square), S_OK);
    // 720:576 divided by 144 is 5:4.
    EXPECT_EQ(reinterpret_cast<const VIDEOINFOHEADER2*>(square.pbFormat)->dwPictAspectRatioX, 5u);
    EXPECT_EQ(reinterpret_cast<const VIDEOINFOHEADER2*>(square.pbFormat)->dwPictAspectRatioY, 4u);
}

TEST(DecodedTypesTest, DescriptionCarriesTheDisplayAspectAndFrameTime)
{
    // The display aspect is the frame size times the sample aspect: 720 * 64 to 576 * 45 is 16:9,
    // and 720 * 8 to 480 * 9 is 4:3. At 30000/1001 frames/s a frame lasts 333666.7 units, rounded
    // up to 333667. An unknown sample aspect or rate of 0/1 stays 0.
    const struct {
        int width;
        int height;
        AVRational sample;
        AVRational rate;
        AVRational aspect;
        REFERENCE_TIME timePerFrame;
    } cases[] = {
        {720, 576, {64, 45}, {25, 1}, {16, 9}, 400000},
        {720, 480, {8, 9}, {30000, 1001}, {4, 3}, 333667},
        {176, 144, {0, 1}, {0, 1}, {0, 1}, 0},
    };
    for (const auto& c : cases) {
        const PictureDescription picture = DescribePicture(c.width, c.height, c.sample, c.rate);
        EXPECT_EQ(picture.width, c.width);
        // Compares by value, so an unreduced fraction would match too.
        EXPECT_EQ(av_cmp_q(picture.displayAspect, c.aspect), 0) << c.width << "x" << c.height;
        EXPECT_EQ(picture.timePerFrame, c.timePerFrame);
    }
}

TEST(DecodedTypesTest, PcmIsSixteenBitWithExtensibleBeyondStereo)
{
    // 18 bytes is a plain WAVEFORMATEX and 40 is WAVEFORMATEXTENSIBLE. The larger one begins with
    // the smaller, so the cast below fits both.
    const struct {
        int rate;
        int channels;
        ULONG size;
    } cases[] = {{44100, 1, 18}, {48000, 2, 18}, {48000, 6, 40}};
    for (const auto& c : cases) {
        MediaType type;
        ASSERT_EQ(MakePcmType(c.rate, c.channels, &type), S_OK);
        EXPECT_EQ(type.subtype, MEDIASUBTYPE_PCM);
        EXPECT_EQ(type.formattype, FORMAT_WaveFormatEx);
        ASSERT_EQ(type.cbFormat, c.size);
        const auto* wave = reinterpret_cast<const WAVEFORMATEX*>(type.pbFormat);
        EXPECT_EQ(wave->wBitsPerSample, 16);
        EXPECT_EQ(wave->nBlockAlign, c.channels * 2);
        EXPECT_EQ(wave->nAvgBytesPerSec, static_cast<DWORD>(c.rate * c.channels * 2));
        EXPECT_EQ(type.lSampleSize, static_cast<ULONG>(c.channels * 2));
    }
    MediaType type;
    // A zero rate and nine channels are both refused.
    EXPECT_EQ(MakePcmType(0, 2, &type), E_INVALIDARG);
    EXPECT_EQ(MakePcmType(44100, 9, &type), E_INVALIDARG);
}

TEST(DecodedTypesTest, LayoutFollowsTheBitmapAndTarget)
{
    MediaType type;
    ASSERT_EQ(MakePictureType(PictureFormat::RGB32, PictureDescription{100, 50, 0, {0, 1}}, false, &type), S_OK);
    // Points into the type's own format block, so the edits below change what LayoutFromMediaType
    // sees.
    auto* info = reinterpret_cast<VIDEOINFOHEADER*>(type.pbFormat);
    PictureLayout layout;
    ASSERT_EQ(LayoutFromMediaType(type, &layout), S_OK);
    // 100 pixels of 4 bytes. A positive bitmap height means the rows run bottom-up.
    EXPECT_EQ(layout.stride, 400);
    EXPECT_FALSE(layout.topDown);

    // A renderer asking for a wider buffer and top-down rows.
    info->bmiHeader.biWidth = 128;
    info->bmiHeader.biHeight = -50;
    ASSERT_EQ(LayoutFromMediaType(type, &layout), S_OK);
    // The stride follows the bitmap width, 128 * 4, while the picture keeps its 100 pixels. The
    // height of -50 gives 50 rows and sets topDown.
    EXPECT_EQ(layout.stride, 512);
    EXPECT_EQ(layout.width, 100);
    EXPECT_EQ(layout.height, 50);
    EXPECT_TRUE(layout.topDown);

    // A target of 200 is wider than the 128-pixel bitmap.
    info->rcTarget.right = 200;
    EXPECT_EQ(LayoutFromMediaType(type, &layout), VFW_E_INVALID_MEDIA_TYPE);
    // Put back within the bitmap, so that the zero height is the only reason for the next refusal.
    info->rcTarget.right = 100;
    info->bmiHeader.biHeight = 0;
    EXPECT_EQ(LayoutFromMediaType(type, &layout), VFW_E_INVALID_MEDIA_TYPE);

    // A compressed subtype, and below it a known subtype given no format block, are refused as not
    // accepted rather than as invalid.
    MediaType compressed(MEDIATYPE_Video, MEDIASUBTYPE_MJPG, FORMAT_VideoInfo);
    EXPECT_EQ(LayoutFromMediaType(compressed, &layout), VFW_E_TYPE_NOT_ACCEPTED);
    MediaType empty(MEDIATYPE_Video, MEDIASUBTYPE_YV12, FORMAT_VideoInfo);
    EXPECT_EQ(LayoutFromMediaType(empty, &layout), VFW_E_TYPE_NOT_ACCEPTED);
}
