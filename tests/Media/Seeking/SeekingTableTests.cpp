// Every IMediaSeeking of the system reads the positioning flags of
// SetPositions alike: the graph, a splitter's pin, a source stream pin, a
// pass-through and the test renderer (which both reach the splitter), and
// the multiplexer, which takes no positions at all. Each case starts from a
// segment of [0, 1 s).

#include "tests/Media/MediaFixtures.h"
#include "tests/Platform/DirectShow/Base/TestFilters.h"

#include "Filters/VxTRnd/TestRendererTypes.h"
#include "Media/Filters/MuxInterfaces.h"
#include "Media/SystemFilters/AviSplitter/AviSplitter.h"
#include "Platform/Com/ComApi.h"
#include "Platform/DirectShow/Base/SeekingPassThrough.h"
#include "Platform/DirectShow/Graph/PinQueries.h"
#include "Platform/DirectShow/Interfaces/GraphInterfaces.h"
#include "Platform/DirectShow/Mapper/FilterMapper.h"
#include "Platform/Win32/CodePageText.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <tuple>

namespace {

// Times are in units of 100 ns, so Second is 10,000,000, Half is 5,000,000 and Quarter is
// 2,500,000.
constexpr LONGLONG Second = 10'000'000;
constexpr LONGLONG Quarter = Second / 4;
constexpr LONGLONG Half = Second / 2;

// Graph, SplitterPin, PassThrough and Renderer are four views of one connected chain;
// SourceStreamPin and Mux each stand on an object of their own.
enum class Subject { Graph, SplitterPin, SourceStreamPin, PassThrough, Renderer, Mux };

std::string SubjectName(Subject subject)
{
    switch (subject) {
    case Subject::Graph:
        return "graph";
    case Subject::SplitterPin:
        return "splitter_pin";
    case Subject::SourceStreamPin:
        return "source_stream_pin";
    case Subject::PassThrough:
        return "pass_through";
    case Subject::Renderer:
        return "renderer";
    case Subject::Mux:
        return "mux";
    }
    // Reached only by a value outside the enumeration.
    return "unknown";
}

// One row is a single SetPositions call made on the segment [0, 1 s) and what must hold
// afterwards. The startAfter value is compared only in rows that expect S_OK, through the value
// the call writes back; stopAfter is also read back with GetStopPosition, whatever the result.
struct FlagCase {
    const char* name;
    LONGLONG current;
    DWORD currentFlags;
    LONGLONG stop;
    DWORD stopFlags;
    HRESULT expected;
    // The positions in force afterwards.
    LONGLONG startAfter;
    LONGLONG stopAfter;
    // Comes last and has a default so that ordinary rows can leave it out. When set, the test
    // passes a null pointer in place of the start.
    bool nullCurrent = false;
};

// Each combination carries ReturnTime, which asks SetPositions to replace the caller's value with
// the resulting absolute time. The test depends on that to compare positions, even for a position
// that is kept.
constexpr DWORD Abs = AM_SEEKING_AbsolutePositioning | AM_SEEKING_ReturnTime;
constexpr DWORD Rel = AM_SEEKING_RelativePositioning | AM_SEEKING_ReturnTime;
constexpr DWORD Incr = AM_SEEKING_IncrementalPositioning | AM_SEEKING_ReturnTime;
constexpr DWORD Keep = AM_SEEKING_NoPositioning | AM_SEEKING_ReturnTime;

// The numbers follow from the segment [0, 1 s). A relative stop of Half counts from the old stop:
// 10,000,000 + 5,000,000 = 15,000,000. An incremental stop of Half counts from the start set in
// the same call: 2,500,000 + 5,000,000 = 7,500,000. A start of 12,500,000 with a kept stop fails
// because it lies past 10,000,000. Refused rows list the old segment, since a refused call must
// change nothing.
const FlagCase FLAG_CASES[] = {
    {"absolute_start", Quarter, Abs, 0, Keep, S_OK, Quarter, Second},
    {"relative_start_from_the_position", Quarter, Rel, 0, Keep, S_OK, Quarter, Second},
    {"incremental_start_refused", Quarter, Incr, 0, Keep, E_INVALIDARG, 0, Second},
    {"absolute_stop", 0, Keep, Half, Abs, S_OK, 0, Half},
    {"relative_stop_from_the_stop", 0, Keep, Half, Rel, S_OK, 0, Second + Half},
    {"incremental_stop_from_the_new_start", Quarter, Abs, Half, Incr, S_OK, Quarter, Quarter + Half},
    {"stop_before_start_refused", Second - Quarter, Abs, Half, Abs, E_INVALIDARG, 0, Second},
    {"start_after_the_stop_refused", Second + Quarter, Abs, 0, Keep, E_INVALIDARG, 0, Second},
    {"negative_start_refused", -1, Abs, 0, Keep, E_INVALIDARG, 0, Second},
    {"missing_start_refused", 0, Abs, 0, Keep, E_POINTER, 0, Second, true},
};

// The filters behind each subject, kept alive for the case.
class SeekingSubject {
public:
    explicit SeekingSubject(Subject subject) : m_subject(subject)
    {
        // COM has to be up on this thread before the first object is created; the destructor makes
        // the matching CoUninitialize call.
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        switch (subject) {
        case Subject::SourceStreamPin:
            // The member m_source holds the filter for as long as m_seeking points at its pin.
            m_source = new dstest::FrameSource(100);
            m_seeking = static_cast<IMediaSeeking*>(m_source->Out());
            break;
        case Subject::Mux:
            // The result is not looked at here: a failed creation leaves m_seeking null, which the
            // test's ASSERT_NE reports.
            CoCreateInstance(CLSID_VxAviWriterMS, nullptr, CLSCTX_INPROC_SERVER, IID_IMediaSeeking,
                             m_seeking.ReleaseAndGetVoidAddressOf());
            break;
        default:
            BuildSplitterGraph();
            break;
        }
    }
    ~SeekingSubject()
    {
        // The order matters. The pass-through was built from plain pointers to the renderer and
        // its input pin, so it goes before them. Everything is released by hand because the
        // members' own destructors run after this body, which would be after CoUninitialize.
        m_passThrough.reset();
        m_seeking.Reset();
        m_rendererInput.Reset();
        m_renderer.Reset();
        m_splitter.Reset();
        m_graph.Reset();
        m_source.Reset();
        CoUninitialize();
    }

    // Only the PassThrough subject fills m_passThrough, and it leaves m_seeking empty. The pointer
    // is borrowed and lasts no longer than this object; null means that the setup failed.
    IMediaSeeking* Seeking() const { return m_passThrough ? m_passThrough.get() : m_seeking.Get(); }

private:
    // Builds file source, splitter and renderer into one graph, then takes the interface the
    // subject asks for. Each early return leaves both m_seeking and m_passThrough empty, so a
    // failed step surfaces as a null Seeking() instead of an error code.
    void BuildSplitterGraph()
    {
        const std::string path = MediaTest::FixturePath(MediaTest::Fixture::AviMpeg4Mp3);
        if (path.empty() || FAILED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER,
                                                    IID_IGraphBuilder, m_graph.ReleaseAndGetVoidAddressOf())))
            return;
        ComPtr<IBaseFilter> reader;
        const std::u16string name = Utf8ToUtf16(path);
        // The steps run left to right and stop at the first failure. Both filters must be in the
        // graph before ConnectDirect can join their pins.
        if (FAILED(m_graph->AddSourceFilter(name.c_str(), u"Source", reader.ReleaseAndGetAddressOf())) ||
            FAILED(CoCreateInstance(CLSID_AviSplitter, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                    m_splitter.ReleaseAndGetVoidAddressOf())) ||
            FAILED(CoCreateInstance(CLSID_VxTestRenderer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                    m_renderer.ReleaseAndGetVoidAddressOf())) ||
            FAILED(m_graph->AddFilter(m_splitter, u"Splitter")) || FAILED(m_graph->AddFilter(m_renderer, u"Renderer")) ||
            FAILED(m_graph->ConnectDirect(FilterPins(reader, PINDIR_OUTPUT).at(0),
                                          FilterPins(m_splitter, PINDIR_INPUT).at(0), nullptr)))
            return;
        // Looked up only now because a splitter knows its streams, and so its output pins, after
        // its input is connected and the file has been parsed.
        const ComPtr<IPin> splitterPin = FilterPins(m_splitter, PINDIR_OUTPUT).at(0);
        m_rendererInput = FilterPins(m_renderer, PINDIR_INPUT).at(0);
        if (FAILED(m_graph->ConnectDirect(splitterPin, m_rendererInput, nullptr)))
            return;
        // The renderer is connected before an interface is taken, since the renderer and the
        // pass-through answer by asking upstream through that input pin.
        switch (m_subject) {
        case Subject::Graph:
            m_graph.As(IID_IMediaSeeking, &m_seeking);
            break;
        case Subject::SplitterPin:
            splitterPin.As(IID_IMediaSeeking, &m_seeking);
            break;
        case Subject::PassThrough:
            m_passThrough = std::make_unique<SeekingPassThrough>(m_renderer.Get(), m_rendererInput.Get());
            break;
        default:
            m_renderer.As(IID_IMediaSeeking, &m_seeking);
            break;
        }
    }

    const Subject m_subject;
    ComPtr<dstest::FrameSource> m_source;
    ComPtr<IGraphBuilder> m_graph;
    ComPtr<IBaseFilter> m_splitter;
    ComPtr<IBaseFilter> m_renderer;
    ComPtr<IPin> m_rendererInput;
    ComPtr<IMediaSeeking> m_seeking;
    std::unique_ptr<SeekingPassThrough> m_passThrough;
};

class SeekingFlagsTest : public ::testing::TestWithParam<std::tuple<Subject, FlagCase>> {};

TEST_P(SeekingFlagsTest, ReadsThePositioningFlagsAlike)
{
    const auto& [subject, row] = GetParam();
    SeekingSubject fixture(subject);
    IMediaSeeking* seeking = fixture.Seeking();
    ASSERT_NE(nullptr, seeking);

    // A writer takes what arrives: it refuses every position.
    if (subject == Subject::Mux) {
        // The row's expected result plays no part here: valid, invalid and null positions all have
        // to give E_NOTIMPL. The copies are needed because SetPositions takes pointers to writable
        // values.
        LONGLONG current = row.current;
        LONGLONG stop = row.stop;
        EXPECT_EQ(E_NOTIMPL, seeking->SetPositions(row.nullCurrent ? nullptr : &current, row.currentFlags, &stop,
                                                   row.stopFlags));
        return;
    }

    LONGLONG start = 0;
    LONGLONG stop = Second;
    // Puts each subject on the same segment first. Without it the stop would be whatever the
    // subject begins with, and the relative rows would have no known base.
    ASSERT_EQ(S_OK, seeking->SetPositions(&start, AM_SEEKING_AbsolutePositioning, &stop,
                                          AM_SEEKING_AbsolutePositioning));
    // The call overwrites its arguments, so it works on copies and the row stays as written.
    LONGLONG current = row.current;
    stop = row.stop;
    EXPECT_EQ(row.expected, seeking->SetPositions(row.nullCurrent ? nullptr : &current, row.currentFlags, &stop,
                                                  row.stopFlags));
    // The variables now hold absolute times. In the incremental stop row they go in as 2,500,000
    // and 5,000,000 and come back as 2,500,000 and 7,500,000.
    if (row.expected == S_OK) {
        EXPECT_EQ(row.startAfter, current);
        EXPECT_EQ(row.stopAfter, stop);
    }
    // The -1 matches no row, so a call that succeeds without writing a stop is noticed. Refused
    // rows are checked too: after stop_before_start_refused the stop must still be 10,000,000, not
    // 5,000,000.
    LONGLONG stopAfter = -1;
    ASSERT_EQ(S_OK, seeking->GetStopPosition(&stopAfter));
    EXPECT_EQ(row.stopAfter, stopAfter);
}

// Six subjects times ten rows give 60 tests, named like "splitter_pin_absolute_stop". GoogleTest
// needs unique names made of letters, digits and underscores, so new subjects and rows must keep
// to that.
INSTANTIATE_TEST_SUITE_P(Seekers, SeekingFlagsTest,
                         ::testing::Combine(::testing::Values(Subject::Graph, Subject::SplitterPin,
                                                              Subject::SourceStreamPin, Subject::PassThrough,
                                                              Subject::Renderer, Subject::Mux),
                                            ::testing::ValuesIn(FLAG_CASES)),
                         [](const auto& info) {
                             return SubjectName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });

} // namespace
