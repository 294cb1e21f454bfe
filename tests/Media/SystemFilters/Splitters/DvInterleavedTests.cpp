/*
 * Plays type-1 DV AVI files through real filter graphs and compares pins, media types, durations
 * and sample counts with what ffprobe and the raw DV frames say. DvChain holds one graph and is
 * built in steps: OpenAvi, then AddDvSplitter if wanted, then RenderOutputs on the last splitter,
 * then Play, after which Counts gives the tallies. The tests share files that the suite makes once
 * and use a new chain for each graph. Two tests build no graph and check the extraction of sound
 * from single frames directly.
 */
#include "CountingRenderer.h"
#include "ExtraFixtures.h"
#include "SplitterFixtures.h"
#include "TypeOneDvAvi.h"

#include "Media/DvFrameSound.h"
#include "Platform/Com/ComApi.h"
#include "Platform/Com/ComPtr.h"
#include "Platform/DirectShow/Graph/PinQueries.h"
#include "Platform/DirectShow/Interfaces/ControlInterfaces.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/EventInterfaces.h"
#include "Platform/DirectShow/Interfaces/GraphInterfaces.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"
#include "Platform/DirectShow/Interfaces/SeekingInterfaces.h"
#include "Platform/Win32/CodePageText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr LONG kPlayTimeoutMs = 30000;
// Reference times count units of 100 ns, so 400000 of them are 0.04 s.
constexpr double kUnitsPerSecond = 1e7;
constexpr double kDurationTolerance = 0.05;

// A file reader, the AVI splitter on a type-1 file and, when asked, the DV
// splitter on its interleaved pin; a counting renderer on every output.
class DvChain {
public:
    DvChain()
    {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                         graph.ReleaseAndGetVoidAddressOf());
    }
    ~DvChain()
    {
        // Streaming is stopped before anything is released. The members are reset by hand because
        // their own destructors would run after this body, and so after CoUninitialize.
        ComPtr<IMediaControl> control;
        if (graph && SUCCEEDED(graph.As(IID_IMediaControl, &control)))
            control->Stop();
        outputs.clear();
        renderers.clear();
        dvSplitter.Reset();
        aviSplitter.Reset();
        source.Reset();
        graph.Reset();
        CoUninitialize();
    }

    HRESULT OpenAvi(const std::string& path)
    {
        // The constructor cannot return its HRESULT, so a graph that could not be created is
        // reported here.
        if (!graph)
            return E_FAIL;
        const std::u16string name = Utf8ToUtf16(path);
        HRESULT hr = graph->AddSourceFilter(name.c_str(), u"File Source", source.ReleaseAndGetAddressOf());
        if (SUCCEEDED(hr))
            hr = Add(CLSID_TestAviSplitter, u"AVI Splitter", aviSplitter);
        // The splitter has to be in the graph before ConnectDirect can join its pin to the
        // reader's.
        if (SUCCEEDED(hr))
            hr = graph->ConnectDirect(FilterPins(source, PINDIR_OUTPUT).at(0),
                                      FilterPins(aviSplitter, PINDIR_INPUT).at(0), nullptr);
        return hr;
    }

    HRESULT AddDvSplitter(const AM_MEDIA_TYPE* type)
    {
        // Needs the aviSplitter that OpenAvi made. A null type leaves the choice of media type to
        // the two pins, while a given one is what the connection must use. When the connection
        // fails, dvSplitter stays set and in the graph, so a test can try its input pin again with
        // another type.
        HRESULT hr = Add(CLSID_TestDvSplitter, u"DV Splitter", dvSplitter);
        if (SUCCEEDED(hr))
            hr = graph->ConnectDirect(FilterPins(aviSplitter, PINDIR_OUTPUT).at(0),
                                      FilterPins(dvSplitter, PINDIR_INPUT).at(0), type);
        return hr;
    }

    HRESULT RenderOutputs(IBaseFilter* filter)
    {
        // This list starts afresh on each call while renderers keeps growing, so an index means
        // the same stream in both only if the chain calls this once.
        outputs.clear();
        for (const ComPtr<IPin>& pin : FilterPins(filter, PINDIR_OUTPUT)) {
            // The raw pointer is there to reach Input, which IBaseFilter does not have; the ComPtr
            // holds the object.
            auto* renderer = new CountingRenderer;
            ComPtr<IBaseFilter> rendererFilter(static_cast<IBaseFilter*>(renderer));
            const std::u16string rendererName = u"Count " + Utf8ToUtf16(std::to_string(renderers.size()));
            HRESULT hr = graph->AddFilter(rendererFilter, rendererName.c_str());
            if (SUCCEEDED(hr))
                hr = graph->ConnectDirect(pin, renderer->Input(), nullptr);
            if (FAILED(hr))
                return hr;
            // Both lists grow only after the connection is made, so a failure part way leaves just
            // the connected pairs in them.
            renderers.push_back(rendererFilter);
            outputs.push_back(pin);
        }
        // Without a reference clock the graph runs as fast as its filters deliver, not at the pace
        // of the file.
        ComPtr<IMediaFilter> clock;
        if (SUCCEEDED(graph.As(IID_IMediaFilter, &clock)))
            clock->SetSyncSource(nullptr);
        return S_OK;
    }

    HRESULT Play(LONG* code)
    {
        ComPtr<IMediaControl> control;
        ComPtr<IMediaEvent> events;
        // Each step runs only if the one before it succeeded, so the result is that of the first
        // failure.
        HRESULT hr = graph.As(IID_IMediaControl, &control);
        if (SUCCEEDED(hr))
            hr = graph.As(IID_IMediaEvent, &events);
        if (SUCCEEDED(hr))
            hr = control->Run();
        // WaitForCompletion gives E_ABORT when the timeout passes first; otherwise code receives
        // the event that ended playback, such as EC_COMPLETE. The tallies stay readable after the
        // stop because the chain still holds the renderers.
        if (SUCCEEDED(hr))
            hr = events->WaitForCompletion(kPlayTimeoutMs, code);
        control->Stop();
        return hr;
    }

    CountedStream Counts(std::size_t renderer) const
    {
        // The cast holds because RenderOutputs puts nothing but CountingRenderer objects in this
        // list. An index past its end throws.
        return static_cast<CountingRenderer*>(renderers.at(renderer).Get())->Counts();
    }

    ComPtr<IGraphBuilder> graph;
    ComPtr<IBaseFilter> source;
    ComPtr<IBaseFilter> aviSplitter;
    ComPtr<IBaseFilter> dvSplitter;
    std::vector<ComPtr<IPin>> outputs;
    std::vector<ComPtr<IBaseFilter>> renderers;

private:
    HRESULT Add(REFCLSID clsid, const char16_t* name, ComPtr<IBaseFilter>& filter)
    {
        HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                      filter.ReleaseAndGetVoidAddressOf());
        return SUCCEEDED(hr) ? graph->AddFilter(filter, name) : hr;
    }
};

MediaType TypeOf(IPin* pin)
{
    // ConnectionMediaType leaves the format block to the caller, hence FreeMediaType once result
    // has been assigned. For a pin that is not connected, result stays as constructed.
    AM_MEDIA_TYPE type = {};
    MediaType result;
    if (SUCCEEDED(pin->ConnectionMediaType(&type))) {
        result = type;
        FreeMediaType(type);
    }
    return result;
}

LONGLONG DurationOf(IPin* pin)
{
    ComPtr<IMediaSeeking> seeking;
    // A pin without IMediaSeeking gives -1. Divided by kUnitsPerSecond that is practically 0 s,
    // which fails the duration check for a file longer than kDurationTolerance.
    LONGLONG duration = -1;
    if (SUCCEEDED(pin->QueryInterface(IID_IMediaSeeking, seeking.ReleaseAndGetVoidAddressOf())))
        seeking->GetDuration(&duration);
    return duration;
}

// Holds the paths of the raw DV file and of the two AVI files made from it, shared by the whole
// suite. An empty path means the file could not be made, so each test asserts on the path before
// use.
class TypeOneDvTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        raw = new std::string(FixturePath(kSplitterCases[3].fixture));
        avi = new std::string(TypeOneDvPath(true));
        aviWithoutFormat = new std::string(TypeOneDvPath(false));
        // Clearing avi as well lets a single check of avi stand for both AVI files.
        if (aviWithoutFormat->empty())
            avi->clear();
    }
    static void TearDownTestSuite()
    {
        delete raw;
        delete avi;
        delete aviWithoutFormat;
    }
    static std::string* raw;
    static std::string* avi;
    static std::string* aviWithoutFormat;
};

std::string* TypeOneDvTest::raw = nullptr;
std::string* TypeOneDvTest::avi = nullptr;
std::string* TypeOneDvTest::aviWithoutFormat = nullptr;

TEST_F(TypeOneDvTest, AviSplitterOffersOneInterleavedPinOfWholeFrames)
{
    ASSERT_FALSE(avi->empty());
    const ProbedFile probed = ProbeFile(*avi);
    ASSERT_TRUE(probed.ok) << "ffprobe does not read the hand-made file";
    ASSERT_EQ(2u, probed.streams.size());
    const std::vector<unsigned char> bytes = ReadBytes(*raw);
    // The splitter's format block has to equal the DVINFO worked out from the first raw frame,
    // which starts at byte 0.
    const DVINFO expected = DvInfoOfFrame(bytes.data());

    DvChain chain;
    ASSERT_EQ(S_OK, chain.OpenAvi(*avi));
    ASSERT_EQ(S_OK, chain.RenderOutputs(chain.aviSplitter));
    ASSERT_EQ(1u, chain.outputs.size());
    const MediaType type = TypeOf(chain.outputs[0]);
    EXPECT_EQ(MEDIATYPE_Interleaved, type.majortype);
    EXPECT_EQ(MediaSubtypeFromFourCC(MAKEFOURCC('d', 'v', 's', 'd')), type.subtype);
    EXPECT_EQ(FORMAT_DvInfo, type.formattype);
    // DVINFO is eight DWORDs, 32 bytes. This has to be an ASSERT, since the memcmp below reads
    // that many bytes from pbFormat.
    ASSERT_EQ(32u, type.cbFormat);
    EXPECT_EQ(0, std::memcmp(&expected, type.pbFormat, sizeof expected));
    EXPECT_NEAR(probed.duration, DurationOf(chain.outputs[0]) / kUnitsPerSecond, kDurationTolerance);

    LONG code = 0;
    ASSERT_EQ(S_OK, chain.Play(&code));
    EXPECT_EQ(EC_COMPLETE, code);
    const CountedStream frames = chain.Counts(0);
    // The picture may be either of ffprobe's two streams, so it is picked by codec type and not by
    // position.
    const ProbedStream& picture = probed.streams[0].codecType == "video" ? probed.streams[0] : probed.streams[1];
    // An interleaved sample carries a whole frame, sound included, so the one pin must deliver as
    // many samples as there are video packets.
    const int probedFrames = picture.packets;
    EXPECT_EQ(probedFrames, frames.samples);
    EXPECT_TRUE(frames.ended);
}

TEST_F(TypeOneDvTest, DvSplitterTakesTheInterleavedPinApart)
{
    ASSERT_FALSE(avi->empty());
    const ProbedFile probed = ProbeFile(*avi);
    ASSERT_EQ(2u, probed.streams.size());
    DvChain chain;
    ASSERT_EQ(S_OK, chain.OpenAvi(*avi));
    // Takes the first type the interleaved pin lists. If a call fails, result stays as constructed
    // and the IsValid check stops the test. Next allocates the structure as well as its format
    // block, which is why DeleteMediaType is used here and FreeMediaType in TypeOf.
    const MediaType offered = [&] {
        ComPtr<IEnumMediaTypes> types;
        AM_MEDIA_TYPE* first = nullptr;
        MediaType result;
        const ComPtr<IPin> pin = FilterPins(chain.aviSplitter, PINDIR_OUTPUT).at(0);
        if (SUCCEEDED(pin->EnumMediaTypes(types.ReleaseAndGetAddressOf())) && types->Next(1, &first, nullptr) == S_OK) {
            result = *first;
            DeleteMediaType(first);
        }
        return result;
    }();
    ASSERT_TRUE(offered.IsValid());
    // Exactly as the type is offered, the way callers connect it.
    ASSERT_EQ(S_OK, chain.AddDvSplitter(&offered));
    // From here on the outputs are those of the DV splitter, picture at 0 and sound at 1; the loop
    // over the counts below relies on that order.
    ASSERT_EQ(S_OK, chain.RenderOutputs(chain.dvSplitter));
    ASSERT_EQ(2u, chain.outputs.size());

    const MediaType video = TypeOf(chain.outputs[0]);
    EXPECT_EQ(MEDIATYPE_Video, video.majortype);
    EXPECT_EQ(MediaSubtypeFromFourCC(MAKEFOURCC('d', 'v', 's', 'd')), video.subtype);
    ASSERT_EQ(FORMAT_VideoInfo, video.formattype);
    const auto* info = video.FormatAs<VIDEOINFOHEADER>();
    ASSERT_TRUE(info);
    EXPECT_EQ(720, info->bmiHeader.biWidth);
    EXPECT_EQ(576, info->bmiHeader.biHeight);
    // 400000 units of 100 ns are 40 ms, or 25 frames per second.
    EXPECT_EQ(400000, info->AvgTimePerFrame);
    const MediaType audio = TypeOf(chain.outputs[1]);
    EXPECT_EQ(MEDIATYPE_Audio, audio.majortype);
    const auto* wave = audio.FormatAs<WAVEFORMATEX>();
    ASSERT_TRUE(wave);
    // Format tag 1 is plain PCM.
    EXPECT_EQ(1, wave->wFormatTag);
    EXPECT_EQ(48000u, wave->nSamplesPerSec);
    EXPECT_EQ(2, wave->nChannels);
    for (const ComPtr<IPin>& pin : chain.outputs)
        EXPECT_NEAR(probed.duration, DurationOf(pin) / kUnitsPerSecond, kDurationTolerance);

    LONG code = 0;
    ASSERT_EQ(S_OK, chain.Play(&code));
    EXPECT_EQ(EC_COMPLETE, code);
    for (std::size_t i = 0; i < 2; ++i) {
        const std::string kind = i == 0 ? "video" : "audio";
        // Matched by codec type again, because ffprobe's order need not be the order of the pins.
        const ProbedStream& expected = probed.streams[0].codecType == kind ? probed.streams[0] : probed.streams[1];
        const CountedStream counted = chain.Counts(i);
        EXPECT_EQ(expected.packets, counted.samples) << kind;
        EXPECT_TRUE(counted.ended) << kind;
        EXPECT_EQ(0, counted.firstStart) << kind;
        // The first sample starts at 0, so the last of n starts at (n - 1) * 400000: with 25
        // packets that is 9600000, or 0.96 s. Sound is held to the same spacing, one sample for
        // each frame.
        EXPECT_EQ(static_cast<REFERENCE_TIME>(expected.packets - 1) * 400000, counted.lastStart) << kind;
    }
}

TEST_F(TypeOneDvTest, AFileWithoutTheStreamFormatGetsOneFromTheStream)
{
    // This covers aviWithoutFormat too, since SetUpTestSuite empties avi when the other file is
    // missing.
    ASSERT_FALSE(avi->empty());
    DvChain chain;
    ASSERT_EQ(S_OK, chain.OpenAvi(*aviWithoutFormat));
    // The file has no DVINFO block, so the height and sample rate checked below must come from the
    // frames themselves. The null type leaves the splitters to agree on what they found.
    ASSERT_EQ(S_OK, chain.AddDvSplitter(nullptr));
    ASSERT_EQ(S_OK, chain.RenderOutputs(chain.dvSplitter));
    ASSERT_EQ(2u, chain.outputs.size());
    const MediaType video = TypeOf(chain.outputs[0]);
    const auto* info = video.FormatAs<VIDEOINFOHEADER>();
    ASSERT_TRUE(info);
    EXPECT_EQ(576, info->bmiHeader.biHeight);
    const MediaType audio = TypeOf(chain.outputs[1]);
    const auto* wave = audio.FormatAs<WAVEFORMATEX>();
    ASSERT_TRUE(wave);
    EXPECT_EQ(48000u, wave->nSamplesPerSec);
}

// The sound taken out of each frame is what the ffmpeg tool decodes from the raw file.
TEST_F(TypeOneDvTest, FrameSoundMatchesTheToolsPcm)
{
    ASSERT_FALSE(raw->empty());
    const std::string pcmPath = ScratchPath("dv-sound.raw");
    // The s16le output has no header, so the tool's file can be compared byte for byte with the
    // joined sound of the frames.
    const std::string command = "ffmpeg -hide_banner -loglevel error -nostdin -y -i '" + *raw +
                                "' -vn -f s16le -c:a pcm_s16le '" + pcmPath + "'";
    ASSERT_EQ(0, std::system(command.c_str()));
    const std::vector<unsigned char> expected = ReadBytes(pcmPath);
    const std::vector<unsigned char> dv = ReadBytes(*raw);
    std::vector<unsigned char> extracted;
    // The condition admits whole frames only: data of two and a half frames would give two rounds,
    // and the rest would not be read.
    for (std::size_t offset = 0; offset + kPalDvFrameSize <= dv.size(); offset += kPalDvFrameSize) {
        Media::DvFrameSound sound;
        ASSERT_EQ(S_OK, Media::ExtractDvFrameSound(dv.data() + offset, kPalDvFrameSize, &sound));
        EXPECT_EQ(48000, sound.sampleRate);
        EXPECT_EQ(2, sound.channels);
        // Frames are appended in file order, so one frame with a few samples too many or too few
        // shifts all that follows and fails the comparison.
        extracted.insert(extracted.end(), sound.pcm.begin(), sound.pcm.end());
    }
    EXPECT_EQ(expected, extracted);
}

TEST_F(TypeOneDvTest, FrameSoundRefusesBrokenFrames)
{
    ASSERT_FALSE(raw->empty());
    const std::vector<unsigned char> dv = ReadBytes(*raw);
    Media::DvFrameSound sound;
    EXPECT_EQ(E_POINTER, Media::ExtractDvFrameSound(nullptr, kPalDvFrameSize, &sound));
    EXPECT_EQ(E_INVALIDARG, Media::ExtractDvFrameSound(dv.data(), 0, &sound));
    // Every size here falls short of a full frame, from a single byte to one byte less than the
    // whole.
    for (const LONG size : {LONG{1}, LONG{80}, LONG{6000}, kPalDvFrameSize / 2, kPalDvFrameSize - 1})
        EXPECT_NE(S_OK, Media::ExtractDvFrameSound(dv.data(), size, &sound)) << size;
    // Noise of exactly one frame's size, so that the length cannot be the reason for the refusal.
    // The fixed seed gives the same bytes on every run, and the shift takes higher bits because
    // the low ones of such a generator repeat quickly.
    std::vector<unsigned char> noise(kPalDvFrameSize);
    unsigned state = 12345;
    for (unsigned char& byte : noise)
        byte = static_cast<unsigned char>((state = state * 1103515245 + 12345) >> 16);
    EXPECT_NE(S_OK, Media::ExtractDvFrameSound(noise.data(), kPalDvFrameSize, &sound));
}

TEST_F(TypeOneDvTest, SeekingTheDvSplitterSeeksTheAviSplitter)
{
    ASSERT_FALSE(avi->empty());
    DvChain chain;
    ASSERT_EQ(S_OK, chain.OpenAvi(*avi));
    ASSERT_EQ(S_OK, chain.AddDvSplitter(nullptr));
    ASSERT_EQ(S_OK, chain.RenderOutputs(chain.dvSplitter));
    ComPtr<IMediaSeeking> seeking;
    // The seek is made on an output of the DV splitter before the graph runs; the samples and the
    // segment start seen later show whether it took effect upstream.
    ASSERT_EQ(S_OK, chain.outputs.at(0).As(IID_IMediaSeeking, &seeking));
    // Both ends lie on frame starts: 1200000 / 400000 is frame 3 and 3200000 / 400000 is frame 8.
    // The frame that begins at the stop time must not arrive, which leaves frames 3 to 7.
    LONGLONG start = 1'200'000;
    LONGLONG stop = 3'200'000;
    ASSERT_EQ(S_OK, seeking->SetPositions(&start, AM_SEEKING_AbsolutePositioning, &stop,
                                          AM_SEEKING_AbsolutePositioning));
    LONGLONG current = 0;
    LONGLONG reportedStop = 0;
    ASSERT_EQ(S_OK, seeking->GetPositions(&current, &reportedStop));
    EXPECT_EQ(start, current);
    EXPECT_EQ(stop, reportedStop);
    LONG code = 0;
    ASSERT_EQ(S_OK, chain.Play(&code));
    // Preroll is not part of samples, so frames sent ahead of the start would be allowed if they
    // are marked as such.
    const CountedStream video = chain.Counts(0);
    // Frames at 0.12 s (key frames all) up to 0.28 s.
    EXPECT_EQ(5, video.samples);
    // The tally starts with segmentStart at -1, so this also fails if no new segment reached the
    // renderer.
    EXPECT_EQ(start, video.segmentStart);
}

// Cut and damaged files: the chain fails to build or ends, never hangs or crashes.
TEST_F(TypeOneDvTest, BrokenFilesFailOrEnd)
{
    ASSERT_FALSE(avi->empty());
    const std::vector<unsigned char> whole = ReadBytes(*avi);
    std::vector<std::vector<unsigned char>> broken;
    // The first two cuts leave less than the 4096 bytes kept whole below, the third ends well
    // inside the file and the last loses only its final 1000 bytes.
    for (const std::size_t cut : {std::size_t{64}, std::size_t{300}, whole.size() / 3, whole.size() - 1000})
        broken.emplace_back(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
    // The generator runs on through all three rounds, so each file is damaged differently, yet in
    // the same way on every run.
    unsigned state = 2026;
    for (int round = 0; round < 3; ++round) {
        std::vector<unsigned char> damaged = whole;
        // The header stays whole so that the damage reaches the frames.
        for (int flip = 0; flip < 200; ++flip) {
            state = state * 1103515245 + 12345;
            // The remainder keeps the index between 4096 and the last byte. This needs a file
            // longer than 4096 bytes, or the divisor would be zero or wrap around. A position can
            // come up twice, so at most 200 bytes change.
            damaged[4096 + state % (damaged.size() - 4096)] = static_cast<unsigned char>(state >> 16);
        }
        broken.push_back(std::move(damaged));
    }
    for (std::size_t i = 0; i < broken.size(); ++i) {
        const std::string path = ScratchPath("broken-type1-" + std::to_string(i) + ".avi");
        WriteBytes(path, broken[i]);
        DvChain chain;
        // The order matters, as each step uses filters set up by the one before, and the first
        // failure skips the rest. A refusal to build is an accepted result.
        if (FAILED(chain.OpenAvi(path)) || FAILED(chain.AddDvSplitter(nullptr)) ||
            FAILED(chain.RenderOutputs(chain.dvSplitter)))
            continue;
        LONG code = 0;
        const HRESULT hr = chain.Play(&code);
        // E_ABORT would mean that the wait ran out, that is, the graph hung. Other failures are
        // allowed, and a graph that does finish must report completion or an error.
        EXPECT_NE(E_ABORT, hr) << i;
        if (SUCCEEDED(hr)) {
            EXPECT_TRUE(code == EC_COMPLETE || code == EC_ERRORABORT) << i;
        }
    }
}

TEST_F(TypeOneDvTest, DvSplitterRefusesInterleavedTypesWithoutDvInfo)
{
    ASSERT_FALSE(avi->empty());
    DvChain chain;
    ASSERT_EQ(S_OK, chain.OpenAvi(*avi));
    // Major type, subtype and format type are those the splitter takes, but no format block is
    // set, so the missing DVINFO is what sets this type apart.
    MediaType bare(MEDIATYPE_Interleaved, MediaSubtypeFromFourCC(MAKEFOURCC('d', 'v', 's', 'd')), FORMAT_DvInfo);
    EXPECT_TRUE(FAILED(chain.AddDvSplitter(&bare)));
    MediaType video(MEDIATYPE_Video, MediaSubtypeFromFourCC(MAKEFOURCC('d', 'v', 's', 'd')));
    // Uses the splitter that the failed AddDvSplitter left in the graph, this time with the wrong
    // major type.
    EXPECT_TRUE(FAILED(chain.graph->ConnectDirect(FilterPins(chain.aviSplitter, PINDIR_OUTPUT).at(0),
                                                  FilterPins(chain.dvSplitter, PINDIR_INPUT).at(0), &video)));
}

} // namespace
