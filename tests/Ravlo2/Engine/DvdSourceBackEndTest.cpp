// The DVD source back end on the disc authored with dvdauthor: titles and
// chapters opened into registered decoded pins and played into renderers,
// the chosen audio streams, subpictures mixed into the picture or kept as
// streams of their own, the two-pass build states, and the paths it loads.

#include "Ravlo2/Engine/Sources/CRavloBEDVDSource.h"

#include "EngineTestSupport.h"
#include "SampleRecorder.h"

#include "Filters/VXDvdPlusSource/TitleInterfaces.h"
#include "Filters/VxTRnd/TestRendererTypes.h"
#include "Media/Filters/DecoderFilter.h"
#include "Ravlo2/Engine/GraphUtilities.h"
#include "tests/Support/CommandOutput.h"
#include "tests/Support/DvdFixture.h"

#include "Platform/Com/ComApi.h"
#include "Platform/DirectShow/Interfaces/EventInterfaces.h"
#include "Platform/DirectShow/Interfaces/FormatBlocks.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"
#include "Platform/DirectShow/Interfaces/SeekingInterfaces.h"
#include "Platform/Win32/HResult.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>

namespace {

using DecoderTest::SampleRecorder;
using TestSupport::DvdBox;

// An integer here, unlike the seconds it is multiplied with, so that sums and differences of times
// are exact.
constexpr REFERENCE_TIME UNITS_PER_SECOND = 10'000'000;
// 400,000 units, the length of one picture at 25 pictures a second and the usual tolerance below.
constexpr REFERENCE_TIME FRAME = UNITS_PER_SECOND / 25;
// The longest audio frame of the disc, an AC-3 frame of 1536 samples at 48 kHz.
constexpr REFERENCE_TIME AUDIO_FRAME = 1536 * UNITS_PER_SECOND / 48000;

// Rounds instead of truncating, so that a product landing just under a whole number does not lose
// a unit; 1.8 s becomes 18,000,000.
REFERENCE_TIME Units(double seconds) { return static_cast<REFERENCE_TIME>(std::llround(seconds * UNITS_PER_SECOND)); }

// The first member is the stream type, numbered as in GetPinCount and GetPin: 0 for pictures, 1
// for sound, 3 for subpictures. The second is the stream id on the disc.
StreamSelectionRecord Video() { return {0, 0, 0}; }
StreamSelectionRecord Audio(LONG id) { return {1, id, 0}; }
// A flag of zero asks for the subpicture to be mixed into the pictures, any other value used here
// for a pin of its own.
StreamSelectionRecord Subpicture(LONG id, BYTE flag) { return {3, id, flag}; }

// What ffprobe reads from a title set's first VOB file.
struct ProbedStream {
    std::string codec;
    int width = 0;
    int height = 0;
    std::string aspect;
    int sampleRate = 0;
    int channels = 0;
};

// The options make ffprobe print one line per stream with its keys kept and no section name, so
// that a line such as "codec_name=ac3|sample_rate=48000|channels=2" splits first at the bars and
// then at the equals sign. Keys that a stream does not have leave the defaults of ProbedStream,
// such as a width of 0 for sound.
std::vector<ProbedStream> Probe(const std::string& path)
{
    std::istringstream lines(TestSupport::CommandOutput(
        "ffprobe -v error -show_entries stream=codec_name,width,height,display_aspect_ratio,sample_rate,channels "
        "-of compact=p=0:nk=0 " +
        TestSupport::Quoted(path)));
    std::vector<ProbedStream> streams;
    for (std::string line; std::getline(lines, line);) {
        ProbedStream stream;
        std::istringstream fields(line);
        for (std::string field; std::getline(fields, field, '|');) {
            const auto equals = field.find('=');
            // A piece without an equals sign holds no key and is passed over.
            if (equals == std::string::npos)
                continue;
            const std::string key = field.substr(0, equals);
            const std::string value = field.substr(equals + 1);
            if (key == "codec_name")
                stream.codec = value;
            else if (key == "width")
                stream.width = std::atoi(value.c_str());
            else if (key == "height")
                stream.height = std::atoi(value.c_str());
            else if (key == "display_aspect_ratio")
                stream.aspect = value;
            else if (key == "sample_rate")
                stream.sampleRate = std::atoi(value.c_str());
            else if (key == "channels")
                stream.channels = std::atoi(value.c_str());
        }
        streams.push_back(stream);
    }
    return streams;
}

// Gives the first stream of that codec as a pointer into the caller's vector, so it is good only
// while that vector lives unchanged. Null means there is none, which callers must check.
const ProbedStream* FindCodec(const std::vector<ProbedStream>& streams, const std::string& codec)
{
    const auto found = std::find_if(streams.begin(), streams.end(),
                                    [&](const ProbedStream& stream) { return stream.codec == codec; });
    return found == streams.end() ? nullptr : &*found;
}

// Takes a null pin and gives a null peer for it, as for a pin that is not connected. Lookups can
// therefore be nested, and a missing decoder, pin or connection ends as the id -1 in AudioIdOf and
// SubpictureIdOf.
ComPtr<IPin> PeerOf(IPin* pin)
{
    ComPtr<IPin> peer;
    if (pin)
        pin->ConnectedTo(&peer);
    return peer;
}

// The stream id behind a pin of the DVD filter, or -1.
LONG AudioIdOf(IPin* dvdPin)
{
    ComPtr<IStreamPinInformation> stream;
    LONG id = -1;
    if (dvdPin && SUCCEEDED(dvdPin->QueryInterface(IID_IStreamPinInformation, stream.ReleaseAndGetVoidAddressOf())))
        stream->GetAudioStreamId(&id);
    return id;
}

// Works on the DVD filter's own pins, as AudioIdOf does; a test that starts from a decoder's input
// goes through PeerOf first.
LONG SubpictureIdOf(IPin* dvdPin)
{
    ComPtr<IStreamPinInformation> stream;
    LONG id = -1;
    if (dvdPin && SUCCEEDED(dvdPin->QueryInterface(IID_IStreamPinInformation, stream.ReleaseAndGetVoidAddressOf())))
        stream->GetSubpictureStreamId(&id);
    return id;
}

// Averages the brightness inside a box. In YV12 the luma plane comes first with one byte per
// pixel, so pixel (x, y) is read at y * DVD_WIDTH + x, which takes the rows to be packed without
// padding.
double MeanLuma(const std::vector<BYTE>& picture, const DvdBox& box)
{
    // Keeps the indexing below inside the buffer; a picture without a full luma plane counts as
    // black.
    if (picture.size() < size_t{TestSupport::DVD_WIDTH} * TestSupport::DVD_HEIGHT)
        return 0;
    double sum = 0;
    for (int y = box.y; y < box.y + box.height; ++y)
        for (int x = box.x; x < box.x + box.width; ++x)
            sum += picture[static_cast<size_t>(y) * TestSupport::DVD_WIDTH + static_cast<size_t>(x)];
    return sum / (box.width * box.height);
}

// Sign changes of the first channel of 16-bit PCM, per second.
double CrossingsPerSecond(const std::vector<BYTE>& pcm, int channels, int rate)
{
    // One frame is a 16-bit sample for each channel, so stereo takes 4 bytes. The division below
    // drops an incomplete frame at the end.
    const size_t frameBytes = 2 * static_cast<size_t>(channels);
    const size_t frames = pcm.size() / frameBytes;
    int crossings = 0;
    int16_t previous = 0;
    for (size_t i = 0; i < frames; ++i) {
        int16_t value = 0;
        // Copied out, since the byte buffer promises no alignment for a 16-bit read.
        std::memcpy(&value, &pcm[i * frameBytes], sizeof(value));
        // Zero counts as positive, so a wave passing through an exact zero is still one crossing.
        // The first frame has nothing before it to compare with.
        if (i > 0 && (value < 0) != (previous < 0))
            ++crossings;
        previous = value;
    }
    // The crossings are scaled from the length of the buffer to one second. A tone crosses zero
    // twice per cycle, so 440 Hz gives about 880. Without any frame the answer is 0 and nothing is
    // divided.
    return frames ? crossings * static_cast<double>(rate) / static_cast<double>(frames) : 0;
}

// Gives each test a graph of its own and a DVD source bound to it. A test opens the source,
// connects recorders or renderers to the registered pins, runs the graph and reads what was
// recorded. Tests with a table of cases call TearDown and SetUp themselves before each case, so
// that every case begins with an empty graph; the calls stay paired, as the framework makes the
// first SetUp and the last TearDown.
class DvdBackEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        root = TestSupport::SharedDvdFixture();
        ASSERT_FALSE(root.empty()) << "dvdauthor could not author the disc";
        // libavcodec's own worker threads are not under test, and the thread
        // checker cannot see their synchronisation.
        Media::DecoderFilter::SetThreadCount(1);
        HRESULT hr = E_FAIL;
        graph = std::make_unique<CRavloGraph>(&hr);
        ASSERT_EQ(S_OK, hr);
        source = std::make_unique<CRavloBEDVDSource>(graph.get());
    }
    void TearDown() override
    {
        // The graph may be missing, because TearDown also runs when an assertion has ended SetUp
        // early.
        if (graph && graph->GetMediaControl())
            graph->GetMediaControl()->Stop();
        // The source was given a plain pointer to the graph, so it goes before the graph does. COM
        // is closed last, when the objects above have been let go.
        source.reset();
        recorders.clear();
        graph.reset();
        // The thread count is a static setting and would otherwise carry over into later tests of
        // the same process.
        Media::DecoderFilter::SetThreadCount(0);
        CoUninitialize();
    }

    // Meant for a source fresh from SetUp: it sets the state, then the title, then opens the disc.
    // A chapter of -1 stands for the whole title.
    HRESULT Open(LONG title, LONG chapter, const std::vector<StreamSelectionRecord>& selection,
                 LONG state = RAVLO_BUILD_SINGLE_PASS)
    {
        // SetState answers S_FALSE when the state stays as it is. A new source is already in the
        // single-pass state, so only the other states give S_OK.
        EXPECT_EQ(state == RAVLO_BUILD_SINGLE_PASS ? S_FALSE : S_OK, source->SetState(state));
        // Has to come before Open, which refuses a source without a title; once open, the source
        // no longer takes a new one.
        EXPECT_EQ(S_OK, source->SetTitleChapter(title, chapter));
        return source->Open(root, selection, chapter);
    }

    IFilterGraph2* Graph() const { return graph->GetFilterGraph2(); }
    // Null when the graph has no filter of that name, which the tests use to check that a decoder
    // was not built.
    ComPtr<IBaseFilter> Named(const char16_t* name) const
    {
        ComPtr<IBaseFilter> filter;
        Graph()->FindFilterByName(name, &filter);
        return filter;
    }
    // Index 0 is a decoder's main input; index 1 of the video decoder is the one that takes a
    // subpicture stream to mix in. A missing decoder gives a null pin.
    ComPtr<IPin> DecoderInput(const char16_t* name, ULONG index) const
    {
        ComPtr<IPin> pin;
        if (ComPtr<IBaseFilter> decoder = Named(name))
            GetInputPin(decoder, index, &pin);
        return pin;
    }
    // The subpicture stream mixed into the pictures, or -1.
    LONG MixedSubpicture() const { return SubpictureIdOf(PeerOf(DecoderInput(u"VX Mpeg Video decoder", 1))); }

    // Connects directly, so no converter can be put in between and the recorder sees exactly what
    // the registered pin delivers. The fixture keeps a reference until TearDown.
    ComPtr<SampleRecorder> Record(IPin* pin, REFGUID subtype, REFGUID format, REFGUID major)
    {
        ComPtr<SampleRecorder> recorder(new SampleRecorder(subtype, format, major));
        // Numbered by the recorders so far, Recorder0 first, to keep the names in the graph
        // distinct.
        const std::u16string name = u"Recorder" + std::u16string(1, static_cast<char16_t>(u'0' + recorders.size()));
        EXPECT_EQ(S_OK, Graph()->AddFilter(recorder, name.c_str()));
        EXPECT_EQ(S_OK, Graph()->ConnectDirect(pin, recorder->In(), nullptr));
        recorders.push_back(recorder);
        return recorder;
    }
    // Ends a stream whose samples the test does not look at. The renderer is returned so that its
    // position can be asked for after the run.
    ComPtr<IBaseFilter> Render(IPin* pin)
    {
        ComPtr<IBaseFilter> renderer;
        const std::u16string name = u"TRND" + std::u16string(1, static_cast<char16_t>(u'0' + renderers++));
        EXPECT_EQ(S_OK, graph->AddFilterByCLSID(CLSID_VxTestRenderer, &renderer, name.c_str()));
        ComPtr<IPin> input;
        EXPECT_EQ(S_OK, GetInputPin(renderer, 0, &input));
        EXPECT_EQ(S_OK, Graph()->ConnectDirect(pin, input, nullptr));
        return renderer;
    }
    // Plays the connected graph to its end and stops it. The graph reports completion when all its
    // renderers have seen the end of their streams.
    void Run()
    {
        ComPtr<IMediaFilter> clockless;
        ASSERT_EQ(S_OK, Graph()->QueryInterface(IID_IMediaFilter, clockless.ReleaseAndGetVoidAddressOf()));
        // Without a clock the samples are not held back until their times, so seconds of material
        // pass as fast as they can be decoded.
        clockless->SetSyncSource(nullptr);
        // Run may answer S_FALSE while the filters are still changing state, which is a success as
        // well.
        ASSERT_TRUE(SUCCEEDED(graph->GetMediaControl()->Run()));
        LONG event = 0;
        // Waits for at most 60 s. An error while playing also ends the wait with S_OK, so the
        // event code is checked too.
        EXPECT_EQ(S_OK, graph->GetMediaEvent()->WaitForCompletion(60000, &event));
        EXPECT_EQ(EC_COMPLETE, event);
        // Ends the streaming before the caller reads the recordings.
        graph->GetMediaControl()->Stop();
    }

    std::string root;
    std::unique_ptr<CRavloGraph> graph;
    // Declared after the graph, so that it is destroyed first even without TearDown.
    std::unique_ptr<CRavloBEDVDSource> source;
    std::vector<ComPtr<SampleRecorder>> recorders;
    // Not reset by TearDown, so the numbers in the renderers' names run on from case to case.
    int renderers = 0;
};

// The cases that run the graph.
class DvdBackEndPlaybackTest : public DvdBackEndTest {};

// Each title and chapter gives one decoded picture pin and one decoded
// sound pin, and plays exactly its own pictures.
struct TitleCase {
    // Title and chapter count from zero, with -1 for a whole title. The VOB file is where ffprobe
    // reads the expected picture and sound formats, and the codec picks the sound stream in it.
    const char* name;
    LONG title;
    LONG chapter;
    double seconds;
    const char* vob;
    const char* audioCodec;
};

// Found by googletest through the type, so a failing case is shown by its name and not as raw
// bytes.
void PrintTo(const TitleCase& c, std::ostream* out) { *out << c.name; }

// The fixture is a plain Test, so the parameter comes in through the separate interface class.
class DvdTitlePlaybackTest : public DvdBackEndTest, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(DvdTitlePlaybackTest, TitleOrChapterPlaysItsPicturesThroughRegisteredDecodedPins)
{
    const TitleCase& c = GetParam();
    ASSERT_EQ(S_OK, Open(c.title, c.chapter, {Video(), Audio(0)}));
    ASSERT_EQ(1, source->GetPinCount(0));
    ASSERT_EQ(1, source->GetPinCount(1));
    EXPECT_EQ(0, source->GetPinCount(3));
    EXPECT_EQ(S_FALSE, source->CheckReady());

    const std::vector<ProbedStream> probed = Probe(root + "/VIDEO_TS/" + c.vob);
    // The expected format is taken from the disc's own file, so the assertions below hold for
    // either title set without constants of their own.
    const ProbedStream* video = FindCodec(probed, "mpeg2video");
    const ProbedStream* sound = FindCodec(probed, c.audioCodec);
    ASSERT_TRUE(video && sound) << "ffprobe did not read " << c.vob;

    VideoStreamRecord picture = {};
    ASSERT_EQ(S_OK, GetVideoStreamInfo(source->GetPin(0, 0), &picture));
    EXPECT_EQ(video->width, picture.lWidth);
    // Compared without the sign, because a bitmap height may be negative to mean rows stored from
    // the top.
    EXPECT_EQ(video->height, std::abs(picture.lHeight));
    LONGLONG aspectX = 0;
    LONGLONG aspectY = 0;
    EXPECT_EQ(S_OK, source->GetAspectRatio(&aspectX, &aspectY));
    // Compared as text in ffprobe's form, so 16 and 9 must come as "16:9" and an unreduced ratio
    // would not match.
    EXPECT_EQ(video->aspect, std::to_string(aspectX) + ":" + std::to_string(aspectY));

    const AM_MEDIA_TYPE* audioType = source->GetPinMediaType(1, 0);
    ASSERT_NE(nullptr, audioType);
    // Fatal, because the format block may be read as a WAVEFORMATEX only under this format type.
    ASSERT_EQ(FORMAT_WaveFormatEx, audioType->formattype);
    const auto* wave = reinterpret_cast<const WAVEFORMATEX*>(audioType->pbFormat);
    // AC-3 and LPCM titles alike leave their decoder as 16-bit PCM.
    EXPECT_EQ(WAVE_FORMAT_PCM, wave->wFormatTag);
    EXPECT_EQ(16, wave->wBitsPerSample);
    EXPECT_EQ(sound->sampleRate, static_cast<int>(wave->nSamplesPerSec));
    EXPECT_EQ(sound->channels, wave->nChannels);

    // The pictures are recorded to be counted and timed; for the sound the renderer's final
    // position is enough.
    const ComPtr<SampleRecorder> pictures = Record(source->GetPin(0, 0), GUID_NULL, GUID_NULL, MEDIATYPE_Video);
    const ComPtr<IBaseFilter> renderer = Render(source->GetPin(1, 0));
    Run();
    const std::vector<DecoderTest::RecordedSample> samples = pictures->Record().samples;
    // At 25 pictures a second 6 s make 150 pictures and 1.8 s make 45, give or take one.
    const double frames = c.seconds * 25;
    EXPECT_NEAR(frames, static_cast<double>(samples.size()), 1.0);
    ASSERT_FALSE(samples.empty());
    // Times count from the start of what was opened: the last chapter begins 4 s into its title,
    // yet its first picture is expected near 0.
    EXPECT_NEAR(0.0, static_cast<double>(samples.front().start), static_cast<double>(FRAME));
    EXPECT_NEAR(static_cast<double>(Units(c.seconds)), static_cast<double>(samples.back().stop),
                static_cast<double>(FRAME));
    ComPtr<IMediaSeeking> heard;
    ASSERT_EQ(S_OK, renderer->QueryInterface(IID_IMediaSeeking, heard.ReleaseAndGetVoidAddressOf()));
    LONGLONG position = 0;
    EXPECT_EQ(S_OK, heard->GetCurrentPosition(&position));
    // Sound frames do not end where pictures do, so one frame of each is allowed: 400,000 +
    // 320,000 units, or 72 ms.
    EXPECT_NEAR(static_cast<double>(Units(c.seconds)), static_cast<double>(position),
                static_cast<double>(FRAME + AUDIO_FRAME));
}

// The first two titles lie in title set 1 with AC-3 sound, the third in title set 2 with LPCM. The
// chapter rows check that playback stops at the chapter's end: the last chapter of the 6 s title
// plays 2 s.
const TitleCase kTitleCases[] = {
    {"whole_first_title", 0, -1, 6.0, "VTS_01_1.VOB", "ac3"},
    {"last_chapter", 0, 2, 2.0, "VTS_01_1.VOB", "ac3"},
    {"chapter_whose_times_restart", 1, 1, 1.8, "VTS_01_1.VOB", "ac3"},
    {"wide_title_with_lpcm", 2, -1, 4.0, "VTS_02_1.VOB", "pcm_dvd"},
    {"wide_first_chapter", 2, 0, 2.0, "VTS_02_1.VOB", "pcm_dvd"},
};

// The names become part of the test names, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Titles, DvdTitlePlaybackTest, ::testing::ValuesIn(kTitleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// One audio stream of two: its decoder is numbered by the pin's place and
// the sound is that stream's (440 Hz for the first, 880 Hz for the second).
TEST_F(DvdBackEndPlaybackTest, ChosenAudioStreamGetsTheDecoderNumberedByItsPin)
{
    // The ids in the order they are selected, then the decoders and tones expected in the order of
    // the registered pins.
    struct Case {
        std::vector<LONG> chosen;
        std::vector<const char16_t*> decoders;
        std::vector<double> tones;
    };
    // The last row selects the streams in reverse and still expects pin order, so stream 0 with
    // 440 Hz comes first.
    const Case cases[] = {
        {{1}, {u"ADecoder[001]"}, {880}},
        {{0}, {u"ADecoder[000]"}, {440}},
        {{1, 0}, {u"ADecoder[000]", u"ADecoder[001]"}, {440, 880}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.chosen.size() << " chosen, the first " << c.chosen.front());
        TearDown();
        SetUp();
        std::vector<StreamSelectionRecord> selection = {Video()};
        for (const LONG id : c.chosen)
            selection.push_back(Audio(id));
        ASSERT_EQ(S_OK, Open(0, 0, selection));
        ASSERT_EQ(static_cast<LONG>(c.decoders.size()), source->GetPinCount(1));
        // Looks for both names in every case, so a decoder built for a stream that was not chosen
        // is noticed as well.
        for (const char16_t* other : {u"ADecoder[000]", u"ADecoder[001]"}) {
            const bool expected = std::find(c.decoders.begin(), c.decoders.end(), std::u16string(other)) !=
                                  c.decoders.end();
            EXPECT_EQ(expected, static_cast<bool>(Named(other)));
        }
        for (size_t i = 0; i < c.decoders.size(); ++i) {
            const LONG id = AudioIdOf(PeerOf(DecoderInput(c.decoders[i], 0)));
            // The tone identifies the stream: 880 Hz lies above 600 and means id 1, 440 Hz means
            // id 0.
            EXPECT_EQ(c.tones[i] > 600 ? 1 : 0, id);
            // The registered pin is that decoder's output.
            ComPtr<IPin> output;
            ASSERT_EQ(S_OK, GetOutputPin(Named(c.decoders[i]), 0, &output));
            EXPECT_EQ(output.Get(), source->GetPin(1, static_cast<LONG>(i)));
        }
        std::vector<ComPtr<SampleRecorder>> sounds;
        // Nothing looks at the pictures here; they only need a place to go.
        Render(source->GetPin(0, 0));
        for (LONG i = 0; i < source->GetPinCount(1); ++i)
            sounds.push_back(Record(source->GetPin(1, i), MEDIASUBTYPE_PCM, FORMAT_WaveFormatEx, MEDIATYPE_Audio));
        Run();
        for (size_t i = 0; i < sounds.size(); ++i) {
            // Held in a local variable, because the pointer below leads into its format block.
            const MediaType type = sounds[i]->ConnectedType();
            const auto* wave = reinterpret_cast<const WAVEFORMATEX*>(type.pbFormat);
            ASSERT_NE(nullptr, wave);
            const double crossings =
                CrossingsPerSecond(sounds[i]->Record().last, wave->nChannels, static_cast<int>(wave->nSamplesPerSec));
            // Measured on the last sample recorded. The ranges are 880 ± 110 for the first tone
            // and 1760 ± 220 for the second; they do not touch, so swapped streams cannot pass.
            EXPECT_NEAR(2 * c.tones[i], crossings, 0.25 * c.tones[i]) << i;
        }
    }
}

// Subpicture selections: the first mixed-in one (in pin order) shows in the
// decoded picture, one with a non-zero flag becomes a registered stream.
TEST_F(DvdBackEndPlaybackTest, SubpicturesAreMixedIntoThePictureOrKeptAsStreams)
{
    // The mixed member is the id expected in the picture, or -1 for none; ownStreams holds the ids
    // expected behind the registered subpicture pins, in order.
    struct Case {
        const char* name;
        std::vector<StreamSelectionRecord> subpictures;
        LONG mixed;
        std::vector<LONG> ownStreams;
    };
    // In the second row stream 1 is selected first but stream 0 is mixed, as the order of the pins
    // decides. The last row uses the flags 2 and 1 to show that both keep a stream.
    const Case cases[] = {
        {"one mixed, one kept", {Subpicture(0, 0), Subpicture(1, 1)}, 0, {1}},
        {"two mixed: the first pin wins", {Subpicture(1, 0), Subpicture(0, 0)}, 0, {}},
        {"only the second mixed", {Subpicture(1, 0)}, 1, {}},
        {"both kept", {Subpicture(0, 2), Subpicture(1, 1)}, -1, {0, 1}},
    };
    const DvdBox boxes[] = {TestSupport::DVD_BOX_0, TestSupport::DVD_BOX_1};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        std::vector<StreamSelectionRecord> selection = {Video()};
        selection.insert(selection.end(), c.subpictures.begin(), c.subpictures.end());
        ASSERT_EQ(S_OK, Open(0, -1, selection));
        EXPECT_EQ(c.mixed, MixedSubpicture());
        ASSERT_EQ(static_cast<LONG>(c.ownStreams.size()), source->GetPinCount(3));
        for (size_t i = 0; i < c.ownStreams.size(); ++i) {
            // A kept subpicture is registered with the DVD filter's own pin, so its id can be
            // asked for without going through a decoder.
            EXPECT_EQ(c.ownStreams[i], SubpictureIdOf(source->GetPin(3, static_cast<LONG>(i))));
        }

        // The picture at 1 s, while both subpictures would show.
        ASSERT_EQ(S_OK, source->SetPositions(0, UNITS_PER_SECOND));
        // YV12 is asked for so that MeanLuma finds the luma plane at the start of the buffer.
        const ComPtr<SampleRecorder> pictures =
            Record(source->GetPin(0, 0), MEDIASUBTYPE_YV12, FORMAT_VideoInfo, MEDIATYPE_Video);
        for (LONG i = 0; i < source->GetPinCount(3); ++i)
            Render(source->GetPin(3, i));
        Run();
        const DecoderTest::Recording record = pictures->Record();
        ASSERT_FALSE(record.samples.empty());
        // The last picture ends at 1 s, so the recording's last buffer is the one in which the
        // boxes are measured.
        EXPECT_NEAR(static_cast<double>(UNITS_PER_SECOND), static_cast<double>(record.samples.back().stop),
                    static_cast<double>(FRAME));
        for (LONG id = 0; id < 2; ++id) {
            const double luma = MeanLuma(record.last, boxes[id]);
            // Only the mixed stream's box may be bright. In the first case box 0 must exceed 200
            // and box 1 stay under 170, though its stream is kept; with -1 no id matches and both
            // must stay dark. The gap between the limits leaves room for coding loss.
            if (id == c.mixed) {
                EXPECT_GT(luma, 200) << id;
            } else {
                EXPECT_LT(luma, 170) << id;
            }
        }
    }
}

// A segment plays through the graph's seeking once renderers are connected;
// before that the graph has nothing to seek and the DVD filter's pins are
// seeked instead.
TEST_F(DvdBackEndPlaybackTest, SegmentPlaysWhetherTheGraphOrTheDvdPinsSeek)
{
    // Both orders must give the same segment: renderers connected before the seek, or only after
    // it.
    for (const bool connectFirst : {true, false}) {
        SCOPED_TRACE(connectFirst ? "graph seeks" : "pins seek");
        TearDown();
        SetUp();
        ASSERT_EQ(S_OK, Open(0, -1, {Video(), Audio(0)}));
        LONGLONG start = UNITS_PER_SECOND;
        // 2.5 s, or 25,000,000 units. Both times are variables because the graph's own
        // SetPositions takes them by address.
        LONGLONG stop = 5 * UNITS_PER_SECOND / 2;
        ComPtr<SampleRecorder> pictures;
        const auto connect = [&] {
            pictures = Record(source->GetPin(0, 0), GUID_NULL, GUID_NULL, MEDIATYPE_Video);
            Render(source->GetPin(1, 0));
        };
        if (connectFirst) {
            connect();
        } else {
            // Nothing is rendered yet, so the graph refuses to seek.
            EXPECT_EQ(E_NOTIMPL, graph->GetMediaSeeking()->SetPositions(&start, AM_SEEKING_AbsolutePositioning, &stop,
                                                                        AM_SEEKING_AbsolutePositioning));
        }
        ASSERT_EQ(S_OK, source->SetPositions(start, stop));
        if (!connectFirst)
            connect();
        Run();
        const std::vector<DecoderTest::RecordedSample> samples = pictures->Record().samples;
        // The 1.5 s segment holds 37.5 pictures, so 37 or 38 are accepted.
        EXPECT_NEAR(1.5 * 25, static_cast<double>(samples.size()), 1.0);
        ASSERT_FALSE(samples.empty());
        // Times count from the start of the segment, so the last picture ends near 15,000,000 and
        // not near the stop position in the title.
        EXPECT_NEAR(static_cast<double>(stop - start), static_cast<double>(samples.back().stop),
                    static_cast<double>(FRAME));
    }
}

// Two passes: the first builds the pictures with the mixed-in subpicture,
// the second adds the sound and the subpictures of their own, once.
TEST_F(DvdBackEndTest, FirstPassBuildsPicturesAndTheSecondAddsTheRestOnce)
{
    const std::vector<StreamSelectionRecord> selection = {Video(), Audio(0), Audio(1), Subpicture(0, 0),
                                                          Subpicture(1, 1)};
    // The mixed-in subpicture is connected already in this pass, being part of the pictures; the
    // sound and the kept subpicture are not there yet.
    ASSERT_EQ(S_OK, Open(0, 1, selection, RAVLO_BUILD_FIRST_PASS));
    EXPECT_EQ(1, source->GetPinCount(0));
    EXPECT_EQ(0, source->GetPinCount(1));
    EXPECT_EQ(0, source->GetPinCount(3));
    EXPECT_EQ(0, MixedSubpicture());
    EXPECT_FALSE(Named(u"ADecoder[000]"));
    const size_t firstPassFilters = enginetest::FiltersOf(Graph()).size();

    // The second pass reopens nothing, whatever the name.
    EXPECT_EQ(S_OK, source->SetState(RAVLO_BUILD_SECOND_PASS));
    const size_t secondPassFilters = enginetest::FiltersOf(Graph()).size();
    // The two are the audio decoders. The kept subpicture adds a pin but no filter, since its pin
    // is on the DVD filter that is already in the graph.
    EXPECT_EQ(firstPassFilters + 2, secondPassFilters);
    // Succeeds for a path that does not exist, and the file name below is still the first one:
    // this call reads no disc.
    EXPECT_EQ(S_OK, source->Open("/no/such/disc", selection, 1));
    EXPECT_EQ(root, source->GetFileName());
    // Setting the same state again answers S_FALSE and must not build a second set of decoders,
    // which the filter count below confirms.
    EXPECT_EQ(S_FALSE, source->SetState(RAVLO_BUILD_SECOND_PASS));
    EXPECT_EQ(secondPassFilters, enginetest::FiltersOf(Graph()).size());
    EXPECT_EQ(1, source->GetPinCount(0));
    EXPECT_EQ(2, source->GetPinCount(1));
    ASSERT_EQ(1, source->GetPinCount(3));
    EXPECT_EQ(1, SubpictureIdOf(source->GetPin(3, 0)));
    EXPECT_EQ(0, MixedSubpicture());
    EXPECT_TRUE(Named(u"ADecoder[000]"));
    EXPECT_TRUE(Named(u"ADecoder[001]"));
}

// A selection without pictures builds the sound part at once, in any state,
// and leaves the subpictures alone.
TEST_F(DvdBackEndTest, SelectionWithoutPicturesBuildsOnlyTheSound)
{
    // The state is the first pass, in which sound would otherwise wait. The subpicture asks to be
    // kept and still gets no pin.
    ASSERT_EQ(S_OK, Open(0, -1, {Audio(1), Subpicture(1, 1)}, RAVLO_BUILD_FIRST_PASS));
    EXPECT_EQ(0, source->GetPinCount(0));
    EXPECT_EQ(1, source->GetPinCount(1));
    EXPECT_EQ(0, source->GetPinCount(3));
    EXPECT_FALSE(Named(u"VX Mpeg Video decoder"));
    // The decoder is numbered 001 although it is the only one, as the number follows the pin's
    // place on the DVD filter and not the count of chosen streams.
    EXPECT_EQ(1, AudioIdOf(PeerOf(DecoderInput(u"ADecoder[001]", 0))));
}

TEST_F(DvdBackEndTest, OpenRefusesTitlesNamesAndPathsItCannotUse)
{
    struct Case {
        const char* name;
        LONG title;
        LONG chapter;
        std::string path;
        HRESULT expected;
    };
    // Titles and chapters count from zero. The disc has three titles, so 3 is the first bad title,
    // and the first title has three chapters, so 3 is its first bad chapter. The long name has 301
    // characters.
    const Case cases[] = {
        {"title equal to the count", 3, -1, root, E_INVALIDARG},
        {"chapter past the end", 0, 3, root, E_INVALIDARG},
        {"one-character name", 0, -1, "x", E_INVALIDARG},
        {"name too long to convert", 0, -1, "/" + std::string(300, 'd'), HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER)},
        {"no disc there", 0, -1, root + "/missing", HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Accepted even for numbers the disc does not have; they are refused in Open, when there
        // is a disc to compare them with.
        ASSERT_EQ(S_OK, source->SetTitleChapter(c.title, c.chapter));
        EXPECT_EQ(c.expected, source->Open(c.path, {Video(), Audio(0)}, c.chapter));
        EXPECT_EQ(0, source->GetPinCount(-1));
        // A failed Open leaves the source open to another title.
        EXPECT_EQ(S_OK, source->SetTitleChapter(0, -1));
    }
    // A source whose title was never set has none to open.
    TearDown();
    SetUp();
    // The path is the good one, so only the title can be the reason for the refusal.
    EXPECT_EQ(E_INVALIDARG, source->Open(root, {Video()}, -1));
}

TEST_F(DvdBackEndTest, DiscRootVideoTsFolderAndStructureFilesLoad)
{
    // The same root written with backslashes, which must load just as well, alone and with the
    // folder after it.
    std::string backslashed = root;
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    const std::string paths[] = {
        root,
        root + "/",
        root + "/VIDEO_TS",
        root + "/VIDEO_TS/",
        root + "/VIDEO_TS/VIDEO_TS.IFO",
        root + "/VIDEO_TS/VTS_01_0.IFO",
        backslashed,
        backslashed + "\\VIDEO_TS",
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        TearDown();
        SetUp();
        // The same title for each path: naming the structure file of a title set does not choose
        // the title.
        ASSERT_EQ(S_OK, source->SetTitleChapter(1, -1));
        ASSERT_EQ(S_OK, source->Open(path, {Video(), Audio(0)}, -1));
        // The name is kept exactly as given, with its trailing slash or backslashes.
        EXPECT_EQ(path, source->GetFileName());
        EXPECT_EQ(1, source->GetPinCount(0));
        EXPECT_EQ(1, source->GetPinCount(1));
    }
}

// Reset takes out of the graph everything Open put in, the DVD filter
// included, so that the source opens again.
TEST_F(DvdBackEndTest, ResetEmptiesTheGraphForAnotherOpen)
{
    // Before Open there is no DVD filter to seek. The same answer is expected again after Reset,
    // as a sign that the source is back where it began.
    EXPECT_EQ(E_POINTER, source->SetPositions(0, UNITS_PER_SECOND));
    ASSERT_EQ(S_OK, Open(0, -1, {Video(), Audio(0)}));
    EXPECT_TRUE(Named(u"VX DVD(Plus) Source Filter"));
    // The DVD filter, the video decoder and the audio decoder. The second Open below selects no
    // sound and makes two.
    EXPECT_EQ(3u, enginetest::FiltersOf(Graph()).size());
    // An open source keeps its title; the same call succeeds once Reset has closed it.
    EXPECT_EQ(E_ACCESSDENIED, source->SetTitleChapter(1, -1));
    EXPECT_EQ(S_OK, source->SetPositions(UNITS_PER_SECOND, 2 * UNITS_PER_SECOND));
    EXPECT_EQ(S_OK, source->GetSourceExtra(5));

    EXPECT_EQ(S_OK, source->Reset());
    EXPECT_TRUE(enginetest::FiltersOf(Graph()).empty());
    EXPECT_EQ(E_POINTER, source->SetPositions(0, UNITS_PER_SECOND));
    EXPECT_EQ(S_OK, source->SetTitleChapter(1, -1));
    ASSERT_EQ(S_OK, source->Open(root, {Video()}, -1));
    EXPECT_EQ(2u, enginetest::FiltersOf(Graph()).size());
}

} // namespace
