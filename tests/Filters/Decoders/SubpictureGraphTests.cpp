// The VOB with a subpicture stream through a graph: file reader, MPEG
// demuxer, MPEG video decoder with its subpicture input connected or not,
// and a renderer. The pixels are compared with the same file decoded
// without the subpicture and with ffmpeg's own decode.

#include "DecoderTestCase.h"
#include "MpegDecodeGraph.h"
#include "SubpictureFixture.h"

#include "Filters/VxMpegDc/MpegVideoDecoder.h"
#include "Filters/VxTRnd/TestRendererTypes.h"
#include "Media/Filters/DecoderFilter.h"
#include "Media/Filters/SubpictureMediaType.h"
#include "Platform/DirectShow/Base/OutputPin.h"
#include "Platform/DirectShow/Interfaces/ControlInterfaces.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/GraphInterfaces.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"

#include <atomic>
#include <string>
#include <vector>

namespace DecoderTest {
namespace {

constexpr size_t LUMA_BYTES = size_t{VOB_WIDTH} * VOB_HEIGHT;
constexpr size_t PICTURE_BYTES = LUMA_BYTES * 3 / 2;
// The fixture's opaque white in the decoder's guessed colour (254 each):
// the demuxer knows no palette.
constexpr double GUESSED_Y = 16 + (0.257 + 0.504 + 0.098) * 254;

std::u16string PinName(IPin* pin)
{
    PIN_INFO info{};
    if (FAILED(pin->QueryPinInfo(&info)))
        return {};
    if (info.pFilter)
        info.pFilter->Release();
    return info.achName;
}

bool InsideBox(size_t x, size_t y)
{
    return x >= static_cast<size_t>(VOB_BOX.x) && x < static_cast<size_t>(VOB_BOX.x + VOB_BOX.width) &&
           y >= static_cast<size_t>(VOB_BOX.y) && y < static_cast<size_t>(VOB_BOX.y + VOB_BOX.height);
}

// The mixed pictures are the plain ones, but for the box in those of the
// subpicture's window.
void ExpectBoxInTheWindowOnly(const std::vector<RecordedSample>& plain, const std::vector<RecordedSample>& mixed)
{
    ASSERT_EQ(static_cast<size_t>(VOB_FRAMES), plain.size());
    ASSERT_EQ(plain.size(), mixed.size());
    int shown = 0;
    for (size_t i = 0; i < mixed.size(); ++i) {
        ASSERT_EQ(PICTURE_BYTES, mixed[i].data.size());
        const bool inWindow = mixed[i].start >= VOB_SHOW && mixed[i].start < VOB_HIDE;
        if (!inWindow) {
            EXPECT_EQ(plain[i].data, mixed[i].data) << "picture " << i << " at " << mixed[i].start;
            continue;
        }
        ++shown;
        for (size_t y = 0; y < static_cast<size_t>(VOB_HEIGHT); ++y)
            for (size_t x = 0; x < static_cast<size_t>(VOB_WIDTH); ++x) {
                const size_t at = y * VOB_WIDTH + x;
                if (InsideBox(x, y))
                    ASSERT_NEAR(GUESSED_Y, mixed[i].data[at], 2.0) << "picture " << i << " at " << x << "," << y;
                else
                    ASSERT_EQ(plain[i].data[at], mixed[i].data[at]) << "picture " << i << " at " << x << "," << y;
            }
    }
    // The pictures at 0.92 s to 1.92 s, 25 a second.
    EXPECT_EQ(26, shown);
}

// Between the demuxer's subpicture pin and the decoder: each subpicture goes
// on only once the first picture has come out, so that the pictures are free
// to run ahead of it. Its input says, as the decoder's does, that Receive
// never blocks, so the demuxer delivers to it as it would to the decoder;
// the wait stands for a slow Receive.
class SubpictureGate final : public FilterBase {
public:
    explicit SubpictureGate(SampleRecorder* pictures) : FilterBase(CLSID_SubpictureGate), m_pictures(pictures)
    {
        m_in = AddPin(std::make_unique<Input>(this));
        m_out = AddPin(std::make_unique<Output>(this));
    }
    IPin* In() const { return m_in; }
    IPin* Out() const { return m_out; }
    bool TimedOut() const { return m_timedOut; }

private:
    static constexpr CLSID CLSID_SubpictureGate = {
        0x2B8E61C4, 0x7D35, 0x4A0F, {0x93, 0x1E, 0x5C, 0x08, 0xA2, 0x6F, 0xD4, 0x17}};

    class Output final : public OutputPin {
    public:
        explicit Output(SubpictureGate* gate) : OutputPin(gate, u"Out"), m_gate(gate) {}
        HRESULT CheckMediaType(const MediaType& mt) override
        {
            return Media::IsSubpictureType(mt) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
        }
        HRESULT GetMediaType(int position, MediaType* mt) override
        {
            if (position != 0 || !m_gate->m_in->IsConnected())
                return VFW_S_NO_MORE_ITEMS;
            return mt->Set(m_gate->m_in->CurrentMediaType());
        }

    private:
        SubpictureGate* const m_gate;
    };

    class Input final : public InputPin {
    public:
        explicit Input(SubpictureGate* gate) : InputPin(gate, u"In"), m_gate(gate) {}
        HRESULT CheckMediaType(const MediaType& mt) override
        {
            return Media::IsSubpictureType(mt) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
        }
        STDMETHODIMP ReceiveCanBlock() override { return S_FALSE; }

    protected:
        HRESULT OnReceive(IMediaSample* sample) override
        {
            if (!m_gate->m_pictures->WaitForSamples(1, 20000))
                m_gate->m_timedOut = true;
            return m_gate->m_out->Deliver(sample);
        }
        HRESULT OnEndOfStream() override { return m_gate->m_out->DeliverEndOfStream(); }
        HRESULT OnBeginFlush() override { return m_gate->m_out->DeliverBeginFlush(); }
        HRESULT OnEndFlush() override { return m_gate->m_out->DeliverEndFlush(); }
        HRESULT OnNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override
        {
            return m_gate->m_out->DeliverNewSegment(start, stop, rate);
        }

    private:
        SubpictureGate* const m_gate;
    };

    SampleRecorder* const m_pictures;
    Output* m_out;
    Input* m_in;
    std::atomic<bool> m_timedOut{false};
};

class SubpictureGraphTest : public ComTest {
protected:
    void SetUp() override
    {
        ComTest::SetUp();
        Media::DecoderFilter::SetThreadCount(1);
        path = SubpictureVobPath();
        ASSERT_FALSE(path.empty());
        BuildGraph();
    }

    // A new graph: reader, demuxer, and the decoder on the demuxer's video.
    void BuildGraph()
    {
        StopGraph();
        decoder.Reset();
        demuxer.Reset();
        ASSERT_EQ(S_OK, CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                         graph.ReleaseAndGetVoidAddressOf()));
        ASSERT_EQ(S_OK, AddMpegDecoding(graph, path, demuxer, decoder));
    }
    void StopGraph()
    {
        ComPtr<IMediaControl> control;
        if (graph && SUCCEEDED(graph.As(IID_IMediaControl, &control)))
            control->Stop();
    }
    void TearDown() override
    {
        StopGraph();
        decoder.Reset();
        demuxer.Reset();
        graph.Reset();
        Media::DecoderFilter::SetThreadCount(0);
        ComTest::TearDown();
    }

    void ConnectSubpicture()
    {
        ComPtr<IPin> out = PinOf(demuxer, PINDIR_OUTPUT, 1);
        ASSERT_TRUE(out);
        ASSERT_EQ(S_OK, graph->Connect(out.Get(), PinOf(decoder, PINDIR_INPUT, 1).Get()));
    }

    void RunToTheEnd()
    {
        ComPtr<IMediaControl> control;
        ComPtr<IMediaEventEx> events;
        ASSERT_EQ(S_OK, graph.As(IID_IMediaControl, &control));
        ASSERT_EQ(S_OK, graph.As(IID_IMediaEventEx, &events));
        ASSERT_EQ(S_OK, control->Run());
        LONG code = 0;
        ASSERT_EQ(S_OK, events->WaitForCompletion(20000, &code));
        EXPECT_EQ(EC_COMPLETE, code);
        control->Stop();
    }

    // A recorder of every picture the decoder sends.
    ComPtr<SampleRecorder> AddRecorder(REFGUID subtype)
    {
        ComPtr<SampleRecorder> recorder(new SampleRecorder(subtype, FORMAT_VideoInfo));
        recorder->KeepEverySample();
        EXPECT_EQ(S_OK, graph->AddFilter(recorder, u"Pictures"));
        EXPECT_EQ(S_OK, graph->ConnectDirect(PinOf(decoder, PINDIR_OUTPUT).Get(), recorder->In(), nullptr));
        return recorder;
    }

    // Every picture the decoder sends, with or without the subpicture.
    std::vector<RecordedSample> Decode(bool withSubpicture, REFGUID subtype = MEDIASUBTYPE_YV12)
    {
        if (withSubpicture)
            ConnectSubpicture();
        ComPtr<SampleRecorder> recorder = AddRecorder(subtype);
        RunToTheEnd();
        return recorder->Record().samples;
    }

    std::string path;
    ComPtr<IGraphBuilder> graph;
    ComPtr<IBaseFilter> demuxer;
    ComPtr<IBaseFilter> decoder;
};

TEST_F(SubpictureGraphTest, DemuxerOffersTheSubpictureStreamAfterTheVideo)
{
    EXPECT_EQ("dvd_subtitle\n",
              CommandOutput("ffprobe -v error -select_streams s -show_entries stream=codec_name -of csv=p=0 '" +
                            path + "'"));
    ComPtr<IPin> pin = PinOf(demuxer, PINDIR_OUTPUT, 1);
    ASSERT_TRUE(pin);
    EXPECT_EQ(u"Subpicture", PinName(pin.Get()));
    EXPECT_FALSE(PinOf(demuxer, PINDIR_OUTPUT, 2));
    ComPtr<IEnumMediaTypes> types;
    ASSERT_EQ(S_OK, pin->EnumMediaTypes(&types));
    AM_MEDIA_TYPE* type = nullptr;
    ASSERT_EQ(S_OK, types->Next(1, &type, nullptr));
    EXPECT_EQ(MEDIATYPE_Video, type->majortype);
    EXPECT_EQ(MEDIASUBTYPE_DVD_SUBPICTURE, type->subtype);
    DeleteMediaType(type);
    // Stream selection keeps it out of the pictures' group.
    ComPtr<IAMStreamSelect> select;
    ASSERT_EQ(S_OK, demuxer->QueryInterface(IID_IAMStreamSelect, select.ReleaseAndGetVoidAddressOf()));
    DWORD groups[2] = {};
    for (LONG index = 0; index < 2; ++index)
        ASSERT_EQ(S_OK, select->Info(index, nullptr, nullptr, nullptr, &groups[index], nullptr, nullptr, nullptr));
    EXPECT_NE(groups[0], groups[1]);
    // The decoder's subpicture input takes it.
    EXPECT_EQ(S_OK, graph->ConnectDirect(pin.Get(), PinOf(decoder, PINDIR_INPUT, 1).Get(), nullptr));
}

TEST_F(SubpictureGraphTest, UnmixedPicturesAreFfmpegsDecode)
{
    const std::vector<RecordedSample> pictures = Decode(false);
    const std::string reference =
        CommandOutput("ffmpeg -nostdin -v error -i '" + path + "' -map 0:v:0 -f rawvideo -pix_fmt yuv420p -");
    ASSERT_EQ(VOB_FRAMES * PICTURE_BYTES, reference.size());
    ASSERT_EQ(static_cast<size_t>(VOB_FRAMES), pictures.size());
    for (size_t i = 0; i < pictures.size(); ++i) {
        const std::vector<BYTE>& ours = pictures[i].data;
        ASSERT_EQ(PICTURE_BYTES, ours.size());
        const auto* theirs = reinterpret_cast<const BYTE*>(reference.data()) + i * PICTURE_BYTES;
        // YV12 carries V before U; ffmpeg's yuv420p U before V.
        const size_t chroma = LUMA_BYTES / 4;
        EXPECT_TRUE(std::equal(ours.begin(), ours.begin() + LUMA_BYTES, theirs)) << "luma of picture " << i;
        EXPECT_TRUE(
            std::equal(ours.begin() + LUMA_BYTES, ours.begin() + LUMA_BYTES + chroma, theirs + LUMA_BYTES + chroma))
            << "V of picture " << i;
        EXPECT_TRUE(std::equal(ours.begin() + LUMA_BYTES + chroma, ours.end(), theirs + LUMA_BYTES))
            << "U of picture " << i;
    }
}

// The subpicture stream has its one packet early and then ends, long
// before the video: the pictures go on regardless.
TEST_F(SubpictureGraphTest, BoxAppearsInThePicturesOfItsWindowOnly)
{
    const std::vector<RecordedSample> plain = Decode(false);
    BuildGraph();
    ExpectBoxInTheWindowOnly(plain, Decode(true));
}

// The subpicture's way to the decoder is slow: the pictures read before it
// still come out meanwhile, and those read after it do not overtake it.
TEST_F(SubpictureGraphTest, SlowSubpictureHoldsNoPictureBackAndMissesNone)
{
    const std::vector<RecordedSample> plain = Decode(false);
    BuildGraph();
    ComPtr<SampleRecorder> pictures = AddRecorder(MEDIASUBTYPE_YV12);
    ComPtr<SubpictureGate> gate(new SubpictureGate(pictures.Get()));
    ASSERT_EQ(S_OK, graph->AddFilter(gate, u"Gate"));
    ASSERT_EQ(S_OK, graph->ConnectDirect(PinOf(demuxer, PINDIR_OUTPUT, 1).Get(), gate->In(), nullptr));
    ASSERT_EQ(S_OK, graph->ConnectDirect(gate->Out(), PinOf(decoder, PINDIR_INPUT, 1).Get(), nullptr));
    RunToTheEnd();
    EXPECT_FALSE(gate->TimedOut());
    ExpectBoxInTheWindowOnly(plain, pictures->Record().samples);
}

TEST_F(SubpictureGraphTest, RgbPicturesShowTheBoxToo)
{
    const std::vector<RecordedSample> mixed = Decode(true, MEDIASUBTYPE_RGB32);
    ASSERT_EQ(static_cast<size_t>(VOB_FRAMES), mixed.size());
    // Bottom-up rows of 4 bytes a pixel; the noise never gets near white.
    const size_t row = VOB_HEIGHT - 1 - (VOB_BOX.y + VOB_BOX.height / 2);
    const size_t at = (row * VOB_WIDTH + VOB_BOX.x + VOB_BOX.width / 2) * 4;
    for (const RecordedSample& picture : mixed) {
        ASSERT_EQ(LUMA_BYTES * 4, picture.data.size());
        const bool inWindow = picture.start >= VOB_SHOW && picture.start < VOB_HIDE;
        for (size_t channel = 0; channel < 3; ++channel)
            EXPECT_EQ(inWindow, picture.data[at + channel] >= 240) << "picture at " << picture.start;
    }
}

TEST_F(SubpictureGraphTest, RunsToTheEndIntoTheTestRenderer)
{
    ConnectSubpicture();
    ComPtr<IBaseFilter> renderer;
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_VxTestRenderer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                     renderer.ReleaseAndGetVoidAddressOf()));
    ComPtr<TestRendererTypes> types;
    ASSERT_EQ(S_OK, renderer.As(IID_TestRendererTypes, &types));
    const MediaType rgb(MEDIATYPE_Video, MEDIASUBTYPE_RGB32, FORMAT_VideoInfo);
    ASSERT_EQ(S_OK, types->AddAcceptedType(&rgb));
    ASSERT_EQ(S_OK, graph->AddFilter(renderer, u"TRND00000000"));
    ASSERT_EQ(S_OK, graph->Connect(PinOf(decoder, PINDIR_OUTPUT).Get(), PinOf(renderer, PINDIR_INPUT).Get()));
    RunToTheEnd();
}

using SubpictureRenderFileTest = ComTest;

// RenderFile finds the decoder already in the graph for the subpicture pin.
TEST_F(SubpictureRenderFileTest, SubpicturePinEndsUpOnTheDecodersSubpictureInput)
{
    const std::string path = SubpictureVobPath();
    ASSERT_FALSE(path.empty());
    ComPtr<IGraphBuilder> graph;
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                     graph.ReleaseAndGetVoidAddressOf()));
    ComPtr<SampleRecorder> pictures(new SampleRecorder(GUID_NULL, GUID_NULL, MEDIATYPE_Video));
    ASSERT_EQ(S_OK, graph->AddFilter(pictures, u"Pictures"));
    const std::u16string wide(path.begin(), path.end());
    ASSERT_EQ(S_OK, graph->RenderFile(wide.c_str(), nullptr));
    ComPtr<IBaseFilter> demuxer;
    ASSERT_EQ(S_OK, graph->FindFilterByName(u"VX MPEG1/2 Demuxer", &demuxer));
    ComPtr<IPin> subpicture = PinOf(demuxer, PINDIR_OUTPUT, 1);
    ASSERT_TRUE(subpicture);
    ComPtr<IPin> decoderInput;
    ASSERT_EQ(S_OK, subpicture->ConnectedTo(&decoderInput));
    EXPECT_EQ(u"Subpicture", PinName(decoderInput.Get()));
    PIN_INFO info{};
    ASSERT_EQ(S_OK, decoderInput->QueryPinInfo(&info));
    ComPtr<IBaseFilter> decoder;
    decoder.Attach(info.pFilter);
    CLSID clsid{};
    ASSERT_EQ(S_OK, decoder->GetClassID(&clsid));
    EXPECT_EQ(CLSID_VxMpegVideoDecoder, clsid);
}

} // namespace
} // namespace DecoderTest
