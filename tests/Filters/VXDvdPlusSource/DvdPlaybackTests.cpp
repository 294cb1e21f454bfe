// The DVD source in graphs: pins in the title's stream order, a chapter or a
// title played exactly into renderers, seeking inside the selection, and a
// subpicture mixed into the decoded pictures with the title's palette.

#include "DvdSourceTestCase.h"

#include "DecoderChain.h"
#include "SampleRecorder.h"

#include "Filters/VxMpegDc/MpegVideoDecoder.h"
#include "Filters/VxTRnd/TestRendererTypes.h"
#include "Media/Filters/DecoderFilter.h"
#include "Platform/DirectShow/Interfaces/ControlInterfaces.h"
#include "Platform/DirectShow/Interfaces/FormatBlocks.h"
#include "Platform/DirectShow/Interfaces/GraphInterfaces.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"
#include "Platform/DirectShow/Interfaces/SeekingInterfaces.h"

#include "tests/Support/TemporaryFolder.h"

#include <filesystem>
#include <fstream>
#include <vector>

namespace DvdTest {
namespace {

using DecoderTest::PinOf;
using DecoderTest::RecordedSample;
using DecoderTest::SampleRecorder;
using TestSupport::DvdBox;

// An AC-3 frame, the longest of the fixture's audio frames.
constexpr REFERENCE_TIME AUDIO_FRAME = 1536 * UNITS_PER_SECOND / 48000;
// One byte per pixel for the Y plane, which comes first in a YV12 picture; MeanLuma needs at least
// this much data.
constexpr size_t LUMA_BYTES = size_t{TestSupport::DVD_WIDTH} * TestSupport::DVD_HEIGHT;

// Returns the type the pin offers first. If the pin offers none the result stays invalid, and the
// pin test uses that to recognise a pin that carries nothing.
MediaType FirstType(IPin* pin)
{
    ComPtr<IEnumMediaTypes> types;
    AM_MEDIA_TYPE* type = nullptr;
    MediaType result;
    if (SUCCEEDED(pin->EnumMediaTypes(&types)) && types->Next(1, &type, nullptr) == S_OK) {
        result = *type;
        // The caller owns what Next returns, so the structure and its format block are freed once
        // the result has been assigned.
        DeleteMediaType(type);
    }
    return result;
}

// Rows are DVD_WIDTH bytes apart. The box must lie inside the picture and must not be empty, since
// the sum is divided by its area.
double MeanLuma(const std::vector<BYTE>& picture, const DvdBox& box)
{
    double sum = 0;
    for (int y = box.y; y < box.y + box.height; ++y)
        for (int x = box.x; x < box.x + box.width; ++x)
            sum += picture[static_cast<size_t>(y) * TestSupport::DVD_WIDTH + static_cast<size_t>(x)];
    return sum / (box.width * box.height);
}

// Holds one source in one graph. SetUp opens the fixture disc, then a test calls Select,
// BuildGraph and Run in that order: the selection decides what the source's pins carry, so it has
// to be applied before they are linked. Run hands back the recorded pictures, while decoded sound
// is read from the recorders in sounds.
class DvdPlaybackTest : public DvdSourceTest {
protected:
    void SetUp() override
    {
        DvdSourceTest::SetUp();
        // The setting is static and outlives the test, so TearDown puts it back to 0.
        Media::DecoderFilter::SetThreadCount(1);
        Open(VideoTs("VTS_01_1.IFO"));
    }
    // A fresh source loaded from path, in a fresh graph.
    void Open(const std::string& path)
    {
        // Open can be called again in a test: the source is made anew and the pointer lets go of
        // the earlier graph before it takes the new one.
        CreateSource();
        ASSERT_EQ(S_OK, Load(path));
        ASSERT_EQ(S_OK, CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                         graph.ReleaseAndGetVoidAddressOf()));
        ASSERT_EQ(S_OK, graph->AddFilter(source, u"VX DVD(Plus) Source Filter"));
    }
    // Stops the graph before the references to its filters are dropped. The graph may be null if
    // SetUp failed early, hence the check.
    void TearDown() override
    {
        ComPtr<IMediaControl> control;
        if (graph && SUCCEEDED(graph.As(IID_IMediaControl, &control)))
            control->Stop();
        recorder.Reset();
        sounds.clear();
        decoder.Reset();
        graph.Reset();
        Media::DecoderFilter::SetThreadCount(0);
        DvdSourceTest::TearDown();
    }

    // Titles and chapters count from 0, and a negative chapter selects the whole title. The choice
    // takes effect with ApplySelection.
    void Select(LONG title, LONG chapter)
    {
        ASSERT_EQ(S_OK, selection->SelectTitle(title));
        if (chapter >= 0) {
            ASSERT_EQ(S_OK, selection->SelectChapter(title, chapter));
        }
        ASSERT_EQ(S_OK, selection->ApplySelection());
    }

    // The pictures through the MPEG video decoder into a recorder, each
    // audio pin into a test renderer or, decoded, into a recorder of its
    // own; subpicture pins stay unconnected unless mixed.
    void BuildGraph(int mixedSubpicture = -1, bool decodeAudio = false)
    {
        ASSERT_EQ(S_OK, CoCreateInstance(CLSID_VxMpegVideoDecoder, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                         decoder.ReleaseAndGetVoidAddressOf()));
        ASSERT_EQ(S_OK, graph->AddFilter(decoder, u"VX Mpeg Video decoder"));
        // Connect lets the graph put other filters in between, whereas ConnectDirect below links
        // exactly these two pins.
        ASSERT_EQ(S_OK, graph->Connect(PinOf(source, PINDIR_OUTPUT, 0).Get(), PinOf(decoder, PINDIR_INPUT).Get()));
        recorder = new SampleRecorder(MEDIASUBTYPE_YV12, FORMAT_VideoInfo);
        recorder->KeepEverySample();
        ASSERT_EQ(S_OK, graph->AddFilter(recorder, u"Pictures"));
        ASSERT_EQ(S_OK, graph->ConnectDirect(PinOf(decoder, PINDIR_OUTPUT).Get(), recorder->In(), nullptr));
        int subpicture = 0;
        // Pin 0 is the video and already linked. The loop ends at the first index for which there
        // is no pin.
        for (size_t index = 1; ComPtr<IPin> pin = PinOf(source, PINDIR_OUTPUT, index); ++index) {
            const MediaType type = FirstType(pin.Get());
            // A single digit is added, so the names are only readable for indexes up to 9.
            const std::u16string name = u"Sound" + std::u16string(1, static_cast<char16_t>(u'0' + index));
            if (type.majortype == MEDIATYPE_Audio && decodeAudio) {
                ComPtr<SampleRecorder> sound(new SampleRecorder(MEDIASUBTYPE_PCM, FORMAT_WaveFormatEx, MEDIATYPE_Audio));
                ASSERT_EQ(S_OK, graph->AddFilter(sound, name.c_str()));
                // The recorder takes PCM only, so for coded sound the graph has to find a decoder
                // and insert it.
                ASSERT_EQ(S_OK, graph->Connect(pin.Get(), sound->In()));
                sounds.push_back(sound);
            } else if (type.majortype == MEDIATYPE_Audio) {
                ComPtr<IBaseFilter> renderer;
                ASSERT_EQ(S_OK, CoCreateInstance(CLSID_VxTestRenderer, nullptr, CLSCTX_INPROC_SERVER,
                                                 IID_IBaseFilter, renderer.ReleaseAndGetVoidAddressOf()));
                ASSERT_EQ(S_OK, graph->AddFilter(renderer, name.c_str()));
                ASSERT_EQ(S_OK, graph->ConnectDirect(pin.Get(), PinOf(renderer, PINDIR_INPUT).Get(), nullptr));
            } else if (subpicture++ == mixedSubpicture) {
                ASSERT_EQ(S_OK, graph->Connect(pin.Get(), PinOf(decoder, PINDIR_INPUT, 1).Get()));
            }
        }
    }

    // Uses EXPECT throughout because GoogleTest's ASSERT macros cannot be used in a function that
    // returns a value.
    std::vector<RecordedSample> Run()
    {
        ComPtr<IMediaControl> control;
        ComPtr<IMediaEventEx> events;
        EXPECT_EQ(S_OK, graph.As(IID_IMediaControl, &control));
        EXPECT_EQ(S_OK, graph.As(IID_IMediaEventEx, &events));
        EXPECT_EQ(S_OK, control->Run());
        LONG code = 0;
        // Waits up to 30 seconds. If that runs out, the code is not EC_COMPLETE and the next check
        // fails.
        EXPECT_EQ(S_OK, events->WaitForCompletion(30000, &code));
        EXPECT_EQ(EC_COMPLETE, code);
        // Stopping first ensures that no filter is still delivering when the record is read.
        control->Stop();
        return recorder->Record().samples;
    }

    ComPtr<IGraphBuilder> graph;
    ComPtr<IBaseFilter> decoder;
    ComPtr<SampleRecorder> recorder;
    std::vector<ComPtr<SampleRecorder>> sounds;
};

TEST_F(DvdPlaybackTest, PinsFollowTheTitlesStreamOrder)
{
    // An id of -1 marks a pin that is not of that kind, and GUID_NULL as subtype skips the subtype
    // check.
    struct Expected {
        GUID major;
        GUID subtype;
        LONG audioId;
        LONG subpictureId;
    };
    const Expected pins[] = {
        {MEDIATYPE_Video, MEDIASUBTYPE_MPEG2_VIDEO, -1, -1},
        {MEDIATYPE_Audio, MEDIASUBTYPE_DOLBY_AC3, 0, -1},
        {MEDIATYPE_Audio, GUID_NULL, 1, -1},
        {MEDIATYPE_Video, MEDIASUBTYPE_DVD_SUBPICTURE, -1, 0},
        {MEDIATYPE_Video, MEDIASUBTYPE_DVD_SUBPICTURE, -1, 1},
    };
    // Chapter 1 holds no subpicture packet: its pins come from the title's tables.
    for (size_t i = 0; i < 2 * std::size(pins); ++i) {
        SCOPED_TRACE(i);
        // The table is walked twice: i = 0 selects the whole title, and i = 5 selects chapter 1
        // and starts again at the first pin.
        if (i % std::size(pins) == 0)
            Select(0, i == 0 ? -1 : 1);
        ComPtr<IPin> pin = PinOf(source, PINDIR_OUTPUT, i % std::size(pins));
        ASSERT_TRUE(pin);
        const MediaType type = FirstType(pin.Get());
        const Expected& expected = pins[i % std::size(pins)];
        EXPECT_EQ(expected.major, type.majortype);
        if (expected.subtype != GUID_NULL) {
            EXPECT_EQ(expected.subtype, type.subtype);
        }
        if (const auto* format = type.FormatAs<MPEG2VIDEOINFO>(); format && type.formattype == FORMAT_MPEG2Video) {
            EXPECT_EQ(4u, format->hdr.dwPictAspectRatioX);
            EXPECT_EQ(3u, format->hdr.dwPictAspectRatioY);
        }
        ComPtr<IStreamPinInformation> stream;
        ASSERT_EQ(S_OK, pin.As(IID_IStreamPinInformation, &stream));
        LONG id = -1;
        // A pin of the other kind must refuse and leave the id untouched, which is why it starts
        // at -1 and is reset before the second call.
        EXPECT_EQ(expected.audioId < 0 ? E_NOTIMPL : S_OK, stream->GetAudioStreamId(&id));
        EXPECT_EQ(expected.audioId, id);
        id = -1;
        EXPECT_EQ(expected.subpictureId < 0 ? E_NOTIMPL : S_OK, stream->GetSubpictureStreamId(&id));
        EXPECT_EQ(expected.subpictureId, id);
        // Subpicture pins carry the title's palette.
        if (expected.subpictureId >= 0) {
            EXPECT_EQ(64u, type.cbFormat);
        }
    }
    // One index past the table: there must be no further pin.
    EXPECT_FALSE(PinOf(source, PINDIR_OUTPUT, std::size(pins)));

    // A title with another shape and a single LPCM stream, selected on the same source to see the
    // pins change.
    Select(2, -1);
    const MediaType wide = FirstType(PinOf(source, PINDIR_OUTPUT, 0).Get());
    ASSERT_EQ(FORMAT_MPEG2Video, wide.formattype);
    ASSERT_TRUE(wide.FormatAs<MPEG2VIDEOINFO>());
    EXPECT_EQ(16u, wide.FormatAs<MPEG2VIDEOINFO>()->hdr.dwPictAspectRatioX);
    EXPECT_EQ(9u, wide.FormatAs<MPEG2VIDEOINFO>()->hdr.dwPictAspectRatioY);
    ASSERT_TRUE(PinOf(source, PINDIR_OUTPUT, 1));
    EXPECT_EQ(MEDIASUBTYPE_DVD_LPCM_AUDIO, FirstType(PinOf(source, PINDIR_OUTPUT, 1).Get()).subtype);
    // The pins the first title needed stay, carrying nothing.
    for (size_t i = 2; i < std::size(pins); ++i) {
        ComPtr<IPin> left = PinOf(source, PINDIR_OUTPUT, i);
        ASSERT_TRUE(left);
        EXPECT_FALSE(FirstType(left.Get()).IsValid());
    }
}

TEST_F(DvdPlaybackTest, EachSelectionPlaysExactlyItsRange)
{
    // From and to are seconds within the title. Only their difference enters the checks, since
    // playback is expected to start at 0 for each selection.
    struct Case {
        LONG title;
        LONG chapter;
        double from;
        double to;
    };
    // Title 1's cells restart their time stamps; title 2 carries LPCM.
    const Case cases[] = {{0, 1, 2.0, 4.0}, {0, -1, 0.0, 6.0}, {1, 1, 1.2, 3.0}, {1, -1, 0.0, 3.0}, {2, 0, 0.0, 2.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "title " << c.title << " chapter " << c.chapter);
        // Gives each case a new source and graph. The pair stays balanced, because GoogleTest has
        // already called SetUp once and calls TearDown once after the loop.
        TearDown();
        SetUp();
        Select(c.title, c.chapter);
        BuildGraph(-1, true);
        const REFERENCE_TIME length = Seconds(c.to - c.from);
        ComPtr<IMediaSeeking> seeking;
        ASSERT_EQ(S_OK, PinOf(source, PINDIR_OUTPUT, 0).As(IID_IMediaSeeking, &seeking));
        LONGLONG duration = 0;
        ASSERT_EQ(S_OK, seeking->GetDuration(&duration));
        // The duration must be that of the selection, not of the title, to within one frame.
        EXPECT_NEAR(length, duration, FRAME);
        const std::vector<RecordedSample> pictures = Run();
        // At 25 pictures a second, the 2.0 seconds of title 0's chapter 1 make 50 pictures and the
        // 1.8 seconds of title 1's chapter 1 make 45.
        ASSERT_EQ(static_cast<size_t>(length / FRAME), pictures.size());
        EXPECT_EQ(0, pictures.front().start);
        EXPECT_EQ(length, pictures.back().stop);
        // Each picture must start where the last one stopped. With the first at 0 and the last
        // ending at the full length, no gap or overlap can hide.
        for (size_t i = 1; i < pictures.size(); ++i)
            ASSERT_EQ(pictures[i - 1].stop, pictures[i].start) << "picture " << i;
        // Sound as long as the pictures, give or take one coded audio frame.
        ASSERT_EQ(c.title == 2 ? 1u : 2u, sounds.size());
        for (const ComPtr<SampleRecorder>& sound : sounds) {
            const DecoderTest::Recording heard = sound->Record();
            ASSERT_FALSE(heard.samples.empty());
            // Four bytes make one 16-bit stereo sample at 48 kHz: 384,000 bytes are 96,000
            // samples, or 2 seconds.
            const REFERENCE_TIME played = heard.bytes / 4 * UNITS_PER_SECOND / 48000;
            EXPECT_NEAR(length, played, AUDIO_FRAME);
            EXPECT_NEAR(0, heard.samples.front().start, AUDIO_FRAME);
        }
    }
}

TEST_F(DvdPlaybackTest, TitleSplitOverVobFilesPlaysThrough)
{
    // Discs split a title set's VOB data into files of at most 1 GB; here
    // the first one ends inside chapter 1.
    TestSupport::TemporaryFolder copy("ravlo-dvd-split-");
    ASSERT_TRUE(TestSupport::CopyDvdFixture(copy.Path().string()));
    const std::filesystem::path folder = copy.Path() / "VIDEO_TS";
    const std::filesystem::path first = folder / "VTS_01_1.VOB";
    const auto size = std::filesystem::file_size(first);
    // Rounds the middle of the file down to a whole 2048-byte sector, so no sector is split: a
    // size of 10,000 would give 5,000 and then 4,096.
    const auto cut = size / 2 / 2048 * 2048;
    {
        // The inner scope closes the input file before it is resized.
        std::ifstream in(first, std::ios::binary);
        std::string bytes(size, '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(size));
        // The tail has to be copied before the first file is cut, or it would be lost. The
        // temporary stream is closed at the end of the statement.
        std::ofstream(folder / "VTS_01_2.VOB", std::ios::binary).write(bytes.data() + cut, static_cast<std::streamsize>(size - cut));
    }
    std::filesystem::resize_file(first, cut);
    // Replaces the source and graph that SetUp made for the unsplit disc.
    Open((folder / "VIDEO_TS.IFO").string());
    Select(0, -1);
    BuildGraph(-1, true);
    const std::vector<RecordedSample> pictures = Run();
    // All 6 seconds at 25 pictures a second; a picture lost where the files join would show here
    // or as a gap below.
    ASSERT_EQ(150u, pictures.size());
    for (size_t i = 1; i < pictures.size(); ++i)
        ASSERT_EQ(pictures[i - 1].stop, pictures[i].start) << "picture " << i;
    for (const ComPtr<SampleRecorder>& sound : sounds)
        EXPECT_NEAR(Seconds(6.0), sound->Record().bytes / 4 * UNITS_PER_SECOND / 48000, AUDIO_FRAME);
}

TEST_F(DvdPlaybackTest, SeekingCountsFromTheSelectedChapter)
{
    Select(0, 2);
    BuildGraph();
    ComPtr<IMediaSeeking> seeking;
    ASSERT_EQ(S_OK, graph.As(IID_IMediaSeeking, &seeking));
    // Both positions are relative to the start of chapter 2. The 0.8 seconds between them make 20
    // pictures.
    LONGLONG start = Seconds(0.4);
    LONGLONG stop = Seconds(1.2);
    ASSERT_EQ(S_OK, seeking->SetPositions(&start, AM_SEEKING_AbsolutePositioning, &stop,
                                          AM_SEEKING_AbsolutePositioning));
    const std::vector<RecordedSample> pictures = Run();
    EXPECT_EQ(static_cast<size_t>((stop - start) / FRAME), pictures.size());
}

TEST_F(DvdPlaybackTest, MixedSubpictureShowsInThePicture)
{
    Select(0, 0);
    // Mixes the first subpicture stream; the second stays unconnected.
    BuildGraph(0);
    const std::vector<RecordedSample> pictures = Run();
    ASSERT_EQ(50u, pictures.size());
    // Picture 5 is 0.2 seconds in, before the subpicture appears.
    const size_t before = 5;
    // The middle of the time it is shown, in seconds, times 25 pictures a second, which keeps
    // clear of both ends.
    const size_t shown = static_cast<size_t>((TestSupport::DVD_SUBPICTURE_SHOW + TestSupport::DVD_SUBPICTURE_HIDE) /
                                             2 * 25);
    ASSERT_GE(pictures[shown].data.size(), LUMA_BYTES);
    // Grey noise around 128 everywhere but under the mixed stream's box.
    EXPECT_NEAR(128, MeanLuma(pictures[before].data, TestSupport::DVD_BOX_0), 20);
    // The mean may move either way from the grey, so only its distance is checked.
    EXPECT_GT(std::abs(MeanLuma(pictures[shown].data, TestSupport::DVD_BOX_0) - 128), 40);
    // The box of the stream that is not connected must stay grey.
    EXPECT_NEAR(128, MeanLuma(pictures[shown].data, TestSupport::DVD_BOX_1), 20);
    // By the last picture the subpicture must be gone again.
    EXPECT_NEAR(128, MeanLuma(pictures.back().data, TestSupport::DVD_BOX_0), 20);
}

} // namespace
} // namespace DvdTest
