/*
 * Tests the media detector object against ffprobe's view of the same files: stream count, kinds,
 * lengths and formats. ExpectDetectorAgreesWithProbe does the comparison for one file, with a new
 * detector each time, and two tests run it over the lists of fixtures. The others check the source
 * filter it hands out and its errors when no file could be opened.
 */
#include "ExtraFixtures.h"
#include "SplitterFixtures.h"

#include "Platform/Com/Bstr.h"
#include "Platform/Com/ComApi.h"
#include "Platform/Com/ComPtr.h"
#include "Platform/DirectShow/Interfaces/FilterInterfaces.h"
#include "Platform/DirectShow/Interfaces/FormatBlocks.h"
#include "Platform/DirectShow/Interfaces/MediaDetInterfaces.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"
#include "Platform/DirectShow/Mapper/SourceRule.h"
#include "Platform/Win32/CodePageText.h"

#include <gtest/gtest.h>

namespace {

constexpr double kDurationTolerance = 0.1;

ComPtr<IMediaDet> Detector()
{
    // The result of the creation is not returned; on failure the pointer stays null, which callers
    // can test.
    ComPtr<IMediaDet> detector;
    CoCreateInstance(CLSID_MediaDet, nullptr, CLSCTX_INPROC_SERVER, IID_IMediaDet,
                     detector.ReleaseAndGetVoidAddressOf());
    return detector;
}

HRESULT PutFilename(IMediaDet* detector, const std::string& path)
{
    const std::u16string name = Utf8ToUtf16(path);
    BSTR text = SysAllocString(name.c_str());
    // put_Filename takes the string as an input, so it still belongs to this function and is freed
    // here whatever the call returned.
    const HRESULT hr = detector->put_Filename(text);
    SysFreeString(text);
    return hr;
}

void ExpectDetectorAgreesWithProbe(const std::string& path)
{
    const ProbedFile probed = ProbeFile(path);
    ASSERT_TRUE(probed.ok);
    ComPtr<IMediaDet> detector = Detector();
    ASSERT_TRUE(detector);
    ASSERT_EQ(S_OK, PutFilename(detector, path));
    LONG count = 0;
    ASSERT_EQ(S_OK, detector->get_OutputStreams(&count));
    // The loop uses one index for both lists, so the counts must match, and the detector must list
    // the streams in ffprobe's order.
    ASSERT_EQ(static_cast<LONG>(probed.streams.size()), count);
    for (LONG stream = 0; stream < count; ++stream) {
        // The calls that follow report on the current stream, so it has to be chosen first in each
        // round.
        ASSERT_EQ(S_OK, detector->put_CurrentStream(stream));
        GUID major = GUID_NULL;
        ASSERT_EQ(S_OK, detector->get_StreamType(&major));
        const bool video = probed.streams[static_cast<std::size_t>(stream)].codecType == "video";
        EXPECT_EQ(video ? MEDIATYPE_Video : MEDIATYPE_Audio, major);
        double seconds = 0;
        ASSERT_EQ(S_OK, detector->get_StreamLength(&seconds));
        EXPECT_NEAR(probed.streams[static_cast<std::size_t>(stream)].duration, seconds, kDurationTolerance)
            << "stream " << stream;
        AM_MEDIA_TYPE type = {};
        ASSERT_EQ(S_OK, detector->get_StreamMediaType(&type));
        EXPECT_EQ(video ? FORMAT_VideoInfo : FORMAT_WaveFormatEx, type.formattype);
        FreeMediaType(type);
        double rate = 0;
        // The call has to succeed for sound too, but only a picture stream must give a rate above
        // zero.
        ASSERT_EQ(S_OK, detector->get_FrameRate(&rate));
        if (video) {
            EXPECT_GT(rate, 0);
        }
    }
    // Streams are numbered from 0, so count is the first index out of range.
    EXPECT_EQ(E_INVALIDARG, detector->put_CurrentStream(count));
}

TEST(MediaDetectorTest, ReportsTheProbedStreamsAndLengths)
{
    for (std::size_t i = 0; i < kSplitterCaseCount; ++i) {
        SCOPED_TRACE(FixtureFileName(kSplitterCases[i].fixture));
        const std::string path = FixturePath(kSplitterCases[i].fixture);
        ASSERT_FALSE(path.empty());
        // A failed ASSERT in there ends only that call, so the loop goes on to the next fixture
        // and the trace names the one that failed.
        ExpectDetectorAgreesWithProbe(path);
    }
}

TEST(MediaDetectorTest, ReportsTheFixturesTheToolCannotWrite)
{
    const std::string paths[] = {VideoCdTrackPath(), TypeOneDvPath(true), AmrFixturePath()};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        // Only the third path, the AMR file, may be empty, as its encoder can be absent from the
        // build. Comparing addresses picks out that entry, so the order of the array matters.
        if (path.empty() && &path == &paths[2])
            continue;
        ASSERT_FALSE(path.empty());
        ExpectDetectorAgreesWithProbe(path);
    }
}

TEST(MediaDetectorTest, HandsOutTheSourceFilterForTheFile)
{
    const std::string path = FixturePath(kSplitterCases[0].fixture);
    ASSERT_FALSE(path.empty());
    ComPtr<IMediaDet> detector = Detector();
    ASSERT_EQ(S_OK, PutFilename(detector, path));
    ComPtr<IUnknown> filter;
    ASSERT_EQ(S_OK, detector->get_Filter(filter.ReleaseAndGetAddressOf()));
    ComPtr<IBaseFilter> source;
    // The detector returns a bare IUnknown, so the filter interface is queried before the class
    // can be read.
    ASSERT_EQ(S_OK, filter.As(IID_IBaseFilter, &source));
    CLSID clsid = CLSID_NULL;
    ASSERT_EQ(S_OK, source->GetClassID(&clsid));
    EXPECT_EQ(CLSID_AsyncReader, clsid);
}

TEST(MediaDetectorTest, FailsForMissingOrUnreadableFiles)
{
    ComPtr<IMediaDet> detector = Detector();
    ASSERT_TRUE(detector);
    LONG count = 0;
    // No file has been set yet, so there are no streams to count.
    EXPECT_EQ(E_INVALIDARG, detector->get_OutputStreams(&count));
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), PutFilename(detector, ScratchPath("missing.avi")));
    const std::string empty = ScratchPath("empty-det.wav");
    // The file exists but has no bytes, so opening works and recognising the content is what must
    // fail.
    WriteBytes(empty, {});
    EXPECT_TRUE(FAILED(PutFilename(detector, empty)));
    // After two failed attempts the detector must answer as it did before any file was named.
    EXPECT_EQ(E_INVALIDARG, detector->get_OutputStreams(&count));
}

} // namespace
