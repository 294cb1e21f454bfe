/*
 * Checks who owns what in AM_MEDIA_TYPE and its value class MediaType. A copy gets its own format
 * block and its own reference on pUnk, freeing gives both back, and a move leaves the source
 * without a block. Further tests cover matching against partly specified types and subtypes made
 * from four-character codes.
 */
#include "Platform/DirectShow/Base/MediaType.h"
#include "Platform/DirectShow/Interfaces/FormatBlocks.h"
#include "Platform/Com/ComApi.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>

namespace {

// Counts its references so that the helpers' AddRef/Release pairs show.
class CountedUnknown final : public IUnknown {
public:
    STDMETHODIMP QueryInterface(REFIID, void** ppv) override
    {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
    // Never deletes, as the object lives on the stack; a count of 1 means that only the initial
    // reference is left.
    STDMETHODIMP_(ULONG) Release() override { return --refs; }
    std::atomic<ULONG> refs{1};
};

// Builds a YUY2 type in which only the width varies, so two results of different width share all
// three GUIDs and differ only inside the format block.
MediaType VideoType(LONG width)
{
    MediaType mt(MEDIATYPE_Video, MEDIASUBTYPE_YUY2, FORMAT_VideoInfo);
    VIDEOINFOHEADER vih{};
    vih.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    vih.bmiHeader.biWidth = width;
    vih.bmiHeader.biHeight = 480;
    vih.bmiHeader.biCompression = MAKEFOURCC('Y', 'U', 'Y', '2');
    EXPECT_EQ(mt.SetFormat(&vih, sizeof(vih)), S_OK);
    return mt;
}

TEST(MediaTypeHelpers, CopyIsDeepAndAddRefsUnknown)
{
    CountedUnknown unk;
    MediaType source = VideoType(640);
    source.pUnk = &unk;
    // Assigning pUnk takes no reference, so the one that source gives back in Clear is added by
    // hand.
    unk.AddRef();

    AM_MEDIA_TYPE copy;
    ASSERT_EQ(CopyMediaType(&copy, &source), S_OK);
    EXPECT_NE(copy.pbFormat, source.pbFormat);
    EXPECT_EQ(copy.cbFormat, sizeof(VIDEOINFOHEADER));
    EXPECT_EQ(std::memcmp(copy.pbFormat, source.pbFormat, copy.cbFormat), 0);
    // One initial reference, one held by source and one taken by the copy.
    EXPECT_EQ(unk.refs, 3u);

    FreeMediaType(copy);
    // The struct itself is on the stack, so only its contents are freed; the cleared fields keep a
    // later free from touching them again.
    EXPECT_EQ(copy.pbFormat, nullptr);
    EXPECT_EQ(copy.cbFormat, 0u);
    EXPECT_EQ(copy.pUnk, nullptr);
    EXPECT_EQ(unk.refs, 2u);
    source.Clear();
    EXPECT_EQ(unk.refs, 1u);
}

TEST(MediaTypeHelpers, CreateAndDeleteUseTaskMemory)
{
    CountedUnknown unk;
    MediaType source = VideoType(320);
    AM_MEDIA_TYPE* created = CreateMediaType(&source);
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(source.Equals(*created));
    created->pUnk = &unk;
    unk.AddRef();
    // Has to release pUnk as well as free the block and the struct, which brings the count from 2
    // back to 1.
    DeleteMediaType(created);
    EXPECT_EQ(unk.refs, 1u);

    EXPECT_EQ(CreateMediaType(nullptr), nullptr);
    DeleteMediaType(nullptr);
    EXPECT_EQ(CopyMediaType(nullptr, &source), E_POINTER);
}

TEST(MediaTypeHelpers, TypeWithoutBlockCopiesNoBlock)
{
    MediaType source(MEDIATYPE_Audio, MEDIASUBTYPE_PCM, FORMAT_WaveFormatEx);
    source.cbFormat = 18;  // a count without a block must not be trusted
    AM_MEDIA_TYPE copy;
    ASSERT_EQ(CopyMediaType(&copy, &source), S_OK);
    EXPECT_EQ(copy.cbFormat, 0u);
    EXPECT_EQ(copy.pbFormat, nullptr);
    FreeMediaType(copy);
    // Makes the count agree with the absent block again before source is destroyed.
    source.cbFormat = 0;
}

TEST(MediaTypeValue, CopyMoveAndAssign)
{
    MediaType a = VideoType(720);
    MediaType b(a);
    EXPECT_TRUE(a == b);
    EXPECT_NE(a.pbFormat, b.pbFormat);

    MediaType c(std::move(b));
    EXPECT_TRUE(c == a);
    // The block has gone over to c, so b must not point at it any more or both would free it.
    EXPECT_EQ(b.pbFormat, nullptr);
    EXPECT_FALSE(b.IsValid());

    MediaType d;
    d = c;
    // Assignment to itself must not free the block before copying from it.
    d = d;
    EXPECT_TRUE(d == a);
    d = VideoType(1920);
    EXPECT_FALSE(d == a);
    ASSERT_NE(d.FormatAs<VIDEOINFOHEADER>(), nullptr);
    EXPECT_EQ(d.FormatAs<VIDEOINFOHEADER>()->bmiHeader.biWidth, 1920);
    // The block is a VIDEOINFOHEADER, so asking for the other layout gives null instead of a
    // wrongly typed pointer.
    EXPECT_EQ(d.FormatAs<VIDEOINFOHEADER2>(), nullptr);
}

TEST(MediaTypeValue, PartialMatching)
{
    const MediaType full = VideoType(640);
    struct Case {
        GUID major;
        GUID sub;
        GUID format;
        bool matches;
    };
    const Case cases[] = {
        {GUID_NULL, GUID_NULL, GUID_NULL, true},
        {MEDIATYPE_Video, GUID_NULL, GUID_NULL, true},
        {MEDIATYPE_Video, MEDIASUBTYPE_YUY2, GUID_NULL, true},
        {MEDIATYPE_Video, MEDIASUBTYPE_YUY2, FORMAT_VideoInfo, true},
        {MEDIATYPE_Audio, GUID_NULL, GUID_NULL, false},
        {MEDIATYPE_Video, MEDIASUBTYPE_YV12, GUID_NULL, false},
        {GUID_NULL, GUID_NULL, FORMAT_VideoInfo2, false},
    };
    for (const Case& c : cases) {
        MediaType partial(c.major, c.sub, c.format);
        // GUID_NULL in the partial type fits anything, while a GUID that is set must be equal. The
        // last row leaves major type and subtype open and still fails on the format.
        EXPECT_EQ(full.Matches(partial), c.matches);
    }
    EXPECT_TRUE(full.Matches(VideoType(640)));
    // With a format block on both sides the contents count too: 640 and 641 differ only in the
    // width.
    EXPECT_FALSE(full.Matches(VideoType(641)));
    EXPECT_TRUE(full.IsFullySpecified());
    EXPECT_FALSE(MediaType(MEDIATYPE_Video, GUID_NULL).IsFullySpecified());
}

TEST(MediaGuids, FourCCSubtypes)
{
    // The first character sits in the lowest byte: 'Y' 0x59, 'U' 0x55, 'Y' 0x59 and '2' 0x32 give
    // 0x32595559.
    EXPECT_EQ(MEDIASUBTYPE_YUY2.Data1, 0x32595559u);
    EXPECT_EQ(MEDIASUBTYPE_YV12.Data1, 0x32315659u);
    EXPECT_EQ(MEDIATYPE_Video.Data1, 0x73646976u);
    EXPECT_TRUE(IsFourCCSubtype(MEDIASUBTYPE_MJPG));
    EXPECT_TRUE(IsFourCCSubtype(MEDIASUBTYPE_PCM));
    EXPECT_FALSE(IsFourCCSubtype(MEDIASUBTYPE_RGB24));
}

} // namespace
