// The source back-end base: pin model, build states, stored settings,
// aspect ratio and the filter list, on a real filter graph.

#include "Ravlo2/Engine/Sources/CRavloBEBaseSource.h"

#include "Ravlo2/Engine/GraphUtilities.h"

#include "SourceTestFilters.h"

#include "Platform/Com/ComApi.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"

#include <gtest/gtest.h>

using namespace enginetest;

namespace {

// Binding to an array of exactly five chars admits a four-letter literal plus its terminator;
// another length does not compile. MAKEFOURCC puts the first letter in the low byte, so "YV12"
// becomes 0x32315659.
constexpr DWORD FourCC(const char (&code)[5]) { return MAKEFOURCC(code[0], code[1], code[2], code[3]); }

// The smallest back end: it opens by storing, and counts its audio builds.
class TestSource final : public CRavloBEBaseSource {
public:
    using CRavloBEBaseSource::CRavloBEBaseSource;
    HRESULT CheckReady() override { return S_FALSE; }
    // Counts before it returns the preset result, so a build that fails is counted as well.
    // SetState(2) is the call that gets here.
    HRESULT BuildAudioPart() override
    {
        ++audioBuilds;
        return audioResult;
    }
    // Sets the base's flag directly, because Open on this class leaves the source unopened and the
    // title and chapter test needs the opened state.
    void MarkOpened() { m_opened = true; }
    // Returns a copy, so a list taken earlier does not follow a later Open or Reset.
    std::vector<StreamSelectionRecord> Selection() { return m_selection; }
    CRavloFilterList& Filters() { return m_filterList; }

    int audioBuilds = 0;
    HRESULT audioResult = S_OK;
};

// A back end without an audio part of its own.
class VideoOnlySource final : public CRavloBEBaseSource {
public:
    using CRavloBEBaseSource::CRavloBEBaseSource;
    // CheckReady is the sole override, which leaves BuildAudioPart to the base;
    // FailedAudioPartReturnsToTheFirstPass relies on the base version answering E_FAIL.
    HRESULT CheckReady() override { return S_FALSE; }
};

class SourceBaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // COM has to be up before CRavloGraph creates its graph objects; CoUninitialize in
        // TearDown balances this call.
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        // Starting from a failure code means a constructor that leaves hr unwritten fails the
        // assertion below. A fatal failure in SetUp makes gtest skip the test body but still run
        // TearDown, where resetting the empty pointers does nothing.
        HRESULT hr = E_FAIL;
        graph = std::make_unique<CRavloGraph>(&hr);
        ASSERT_EQ(S_OK, hr);
        source = std::make_unique<TestSource>(graph.get());
    }
    void TearDown() override
    {
        // The source was given a plain pointer to the graph, so it goes first. The COM references
        // in the list and the graph are dropped before CoUninitialize ends the apartment.
        source.reset();
        filters.clear();
        graph.reset();
        CoUninitialize();
    }

    // Registers output pin 0 of a new filter offering the types.
    IPin* Register(std::vector<MediaType> types, LONG streamId = 7)
    {
        // The list keeps the filter alive after this method returns, since the IPin* handed back
        // is a plain pointer. Growth of the vector moves the smart pointers, not the filters, so
        // pins from earlier calls keep their addresses.
        filters.push_back(OfferingFilter::Create({std::move(types)}));
        IPin* pin = static_cast<OfferingFilter*>(filters.back().Get())->Output(0);
        CRavloCnPin record;
        // The callers leave streamId at 7, so pins within a test share one id and are told apart
        // by kind and index alone.
        EXPECT_EQ(S_OK, record.Attach(pin, streamId));
        EXPECT_EQ(S_OK, source->AddPin(record));
        return pin;
    }

    std::unique_ptr<CRavloGraph> graph;
    std::unique_ptr<TestSource> source;
    std::vector<ComPtr<IBaseFilter>> filters;
};

// Asking an empty source for pins is not an error: counts are 0, lookups give null and flags are
// false, even for kind 4, which no test here ever sees filled.
TEST_F(SourceBaseTest, FreshSourceHasNoPins)
{
    EXPECT_EQ(0, source->GetPinCount(-1));
    EXPECT_EQ(0, source->GetPinCount(4));
    EXPECT_EQ(nullptr, source->GetPin(1, 0));
    EXPECT_EQ(nullptr, source->GetPinMediaType(0, 0));
    EXPECT_FALSE(source->GetPinFlag(0, 0));
    EXPECT_EQ(S_OK, source->LockedNoOp(1, 2));
    EXPECT_EQ(E_NOTIMPL, source->GetSourceExtra(0));
    EXPECT_EQ(S_FALSE, source->CheckReady());
}

// Kinds are 0 video, 1 audio, 2 text and 3 subpicture, while -1 counts the whole model. Eight pins
// are registered but the four kinds add up to seven: the stream pin is counted under -1 alone.
// Within a kind the index follows registration order, so interleaved is video 3 although text and
// subpicture pins came before it.
TEST_F(SourceBaseTest, PinsAreClassifiedAndTheirCurrentTypeChosen)
{
    // YUY2 comes last in the offer and is still the type expected below, so the choice is not
    // simply the first entry.
    IPin* video = Register({VideoInfoType(MEDIASUBTYPE_RGB24, 0), VideoInfoType(MEDIASUBTYPE_YV12, FourCC("YV12")),
                            VideoInfoType(MEDIASUBTYPE_YUY2, FourCC("YUY2"))});
    IPin* audio = Register({WaveType(0x55, MEDIASUBTYPE_MP3), WaveType(1, MEDIASUBTYPE_PCM)});
    // The major type is video here, yet the pin must land in kind 3; the subtype has to be looked
    // at before the major type settles the kind.
    IPin* subpicture = Register({MediaType(MEDIATYPE_Video, MEDIASUBTYPE_DVD_SUBPICTURE)});
    IPin* text = Register({MediaType(MEDIATYPE_Text, GUID_NULL)});
    // The same YUY2 offer in a VideoInfo2 block does not win: the expected type is RGB32, the
    // first in the list.
    IPin* vih2Only = Register({VideoInfo2Type(MEDIASUBTYPE_RGB32, 0), VideoInfo2Type(MEDIASUBTYPE_YUY2, 0)});
    // Without a YUY2 entry the first offer stands, so YV12 is expected and RGB24 is passed over.
    IPin* yv12First = Register({VideoInfoType(MEDIASUBTYPE_YV12, FourCC("YV12")), VideoInfoType(MEDIASUBTYPE_RGB24, 0)});
    IPin* interleaved = Register({MediaType(MEDIATYPE_Interleaved, MEDIASUBTYPE_dvsd)});
    IPin* other = Register({MediaType(MEDIATYPE_Stream, MEDIASUBTYPE_Avi)});

    EXPECT_EQ(8, source->GetPinCount(-1));
    EXPECT_EQ(4, source->GetPinCount(0));
    EXPECT_EQ(1, source->GetPinCount(1));
    EXPECT_EQ(1, source->GetPinCount(2));
    EXPECT_EQ(1, source->GetPinCount(3));
    EXPECT_EQ(video, source->GetPin(0, 0));
    EXPECT_EQ(vih2Only, source->GetPin(0, 1));
    EXPECT_EQ(yv12First, source->GetPin(0, 2));
    EXPECT_EQ(interleaved, source->GetPin(0, 3));
    EXPECT_EQ(audio, source->GetPin(1, 0));
    EXPECT_EQ(text, source->GetPin(2, 0));
    EXPECT_EQ(subpicture, source->GetPin(3, 0));
    EXPECT_EQ(nullptr, source->GetPin(0, 4));
    // The value -1 means the whole model to GetPinCount but is no valid kind for GetPin.
    EXPECT_EQ(nullptr, source->GetPin(-1, 0));
    EXPECT_NE(nullptr, other);

    EXPECT_EQ(MEDIASUBTYPE_YUY2, source->GetPinMediaType(0, 0)->subtype);
    EXPECT_EQ(MEDIASUBTYPE_RGB32, source->GetPinMediaType(0, 1)->subtype);
    EXPECT_EQ(MEDIASUBTYPE_YV12, source->GetPinMediaType(0, 2)->subtype);
    EXPECT_EQ(MEDIASUBTYPE_MP3, source->GetPinMediaType(1, 0)->subtype);
    // A full WAVEFORMATEX shows that the format block was kept along with the type's GUIDs.
    EXPECT_EQ(sizeof(WAVEFORMATEX), source->GetPinMediaType(1, 0)->cbFormat);
    EXPECT_TRUE(source->GetPinFlag(1, 0));
    EXPECT_FALSE(source->GetPinFlag(1, 1));
}

// Callers hold on to the pointer from GetPinMediaType while more pins are added. Twenty further
// registrations would force a plain vector of records to reallocate, so the equal address shows
// that the stored type stays in place, and reading the subtype through the old pointer checks its
// content.
TEST_F(SourceBaseTest, PinTypePointersSurviveLaterRegistrations)
{
    Register({VideoInfoType(MEDIASUBTYPE_YUY2, FourCC("YUY2"))});
    const AM_MEDIA_TYPE* first = source->GetPinMediaType(0, 0);
    for (int i = 0; i < 20; ++i)
        Register({WaveType(1, MEDIASUBTYPE_PCM)});
    EXPECT_EQ(first, source->GetPinMediaType(0, 0));
    EXPECT_EQ(MEDIASUBTYPE_YUY2, first->subtype);
}

TEST_F(SourceBaseTest, InputPinsAndEmptyPinsKeepNoTypes)
{
    // The nested empty braces make one output with an empty type list, not a filter without
    // outputs; the 1 adds an input pin.
    const ComPtr<IBaseFilter> filter = OfferingFilter::Create({{}}, 1);
    auto* offering = static_cast<OfferingFilter*>(filter.Get());
    CRavloCnPin input;
    EXPECT_EQ(S_OK, input.Attach(offering->Input(0), 1));
    EXPECT_EQ(-1, input.GetStreamType());
    EXPECT_EQ(nullptr, input.GetCurrentMediaType());
    // An input pin is skipped with S_FALSE, a success code, whereas the output without types below
    // gives E_FAIL.
    EXPECT_EQ(S_FALSE, input.ReadMediaTypes(offering->Input(0)));
    // The record is accepted although it has no kind: it raises the total to 1 and leaves the
    // video count at 0.
    source->AddPin(input);
    EXPECT_EQ(1, source->GetPinCount(-1));
    EXPECT_EQ(0, source->GetPinCount(0));

    CRavloCnPin empty;
    EXPECT_EQ(E_FAIL, empty.ReadMediaTypes(offering->Output(0)));
    EXPECT_EQ(-1, empty.GetStreamType());
    EXPECT_EQ(E_POINTER, empty.Attach(nullptr, 1));
    EXPECT_EQ(E_POINTER, empty.ReadMediaTypes(nullptr));
}

// The original is first detached and then destroyed before the copy is read, so the copy passes
// only if it holds its own pin reference and its own types.
TEST_F(SourceBaseTest, PinRecordCopiesOwnTheirPinAndTypes)
{
    const ComPtr<IBaseFilter> filter = OfferingFilter::Create({{WaveType(1, MEDIASUBTYPE_PCM)}});
    IPin* pin = static_cast<OfferingFilter*>(filter.Get())->Output(0);
    auto original = std::make_unique<CRavloCnPin>();
    original->Attach(pin, 42);
    const CRavloCnPin copy(*original);
    original->Detach();
    EXPECT_EQ(nullptr, original->GetPin());
    EXPECT_EQ(-1, original->GetStreamType());
    original.reset();
    EXPECT_EQ(pin, copy.GetPin());
    EXPECT_EQ(42, copy.GetStreamId());
    EXPECT_TRUE(copy.GetFlag());
    EXPECT_EQ(1, const_cast<CRavloCnPin&>(copy).GetStreamType());
    EXPECT_EQ(MEDIASUBTYPE_PCM, const_cast<CRavloCnPin&>(copy).GetCurrentMediaType()->subtype);
}

// State 0 is the single pass, 1 and 2 are the first and second pass. The only way up is 0 to 1 to
// 2, with no way back; repeating the current state gives S_FALSE and changes nothing.
TEST_F(SourceBaseTest, BuildStatesAcrossTwoPasses)
{
    struct Step {
        enum { SetState, Open } action;
        // The argument of SetState; Open steps ignore it.
        LONG value;
        HRESULT result;
        // The state after the step, which a refused change must leave as it was.
        LONG state;
        // Audio builds so far in the row, not in this step alone.
        int builds;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    // In the two-pass row the change to 2 lifts the build count from 0 to 1, and the repeated 2
    // keeps it at 1, so the audio part is built once. In the single-pass row a change to 1 is
    // refused once a name has been stored.
    const Case cases[] = {
        {"single pass", {{Step::SetState, 0, S_FALSE, 0, 0}, {Step::SetState, 2, E_INVALIDARG, 0, 0},
                         {Step::Open, 0, S_OK, 0, 0}, {Step::SetState, 1, E_INVALIDARG, 0, 0}}},
        {"two passes", {{Step::SetState, 1, S_OK, 1, 0}, {Step::Open, 0, S_OK, 1, 0}, {Step::SetState, 0, E_INVALIDARG, 1, 0},
                        {Step::SetState, 2, S_OK, 2, 1}, {Step::SetState, 2, S_FALSE, 2, 1},
                        {Step::SetState, 1, E_INVALIDARG, 2, 1}, {Step::SetState, 0, E_INVALIDARG, 2, 1}}},
        {"first pass again before a name", {{Step::SetState, 1, S_OK, 1, 0}, {Step::SetState, 1, S_FALSE, 1, 0}}},
    };
    for (const Case& c : cases) {
        // A new source per row starts at state 0 with no builds, so rows do not depend on each
        // other.
        TestSource fresh(graph.get());
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            const HRESULT hr = step.action == Step::SetState ? fresh.SetState(step.value) : fresh.Open("in.avi", {}, 0);
            EXPECT_EQ(step.result, hr) << c.what << " step " << i;
            EXPECT_EQ(step.state, fresh.GetState()) << c.what << " step " << i;
            EXPECT_EQ(step.builds, fresh.audioBuilds) << c.what << " step " << i;
        }
    }
}

// The second pass counts as entered only if the audio part was built. The error comes back
// unchanged, E_OUTOFMEMORY from the test class and E_FAIL from the base, and the state stays at 1.
TEST_F(SourceBaseTest, FailedAudioPartReturnsToTheFirstPass)
{
    source->audioResult = E_OUTOFMEMORY;
    ASSERT_EQ(S_OK, source->SetState(1));
    EXPECT_EQ(E_OUTOFMEMORY, source->SetState(2));
    EXPECT_EQ(1, source->GetState());
    VideoOnlySource videoOnly(graph.get());
    ASSERT_EQ(S_OK, videoOnly.SetState(1));
    EXPECT_EQ(E_FAIL, videoOnly.SetState(2));
    EXPECT_EQ(1, videoOnly.GetState());
}

TEST_F(SourceBaseTest, OpenStoresNameAndSelection)
{
    const std::vector<StreamSelectionRecord> selection = {{0, 1, 0}, {1, 2, 0}, {3, 5, 1}};
    // A one-character name is refused and not stored, but the selection is taken over all the
    // same: the name stays empty while three records are held.
    EXPECT_EQ(E_INVALIDARG, source->Open("a", selection, 0));
    EXPECT_EQ("", source->GetFileName());
    EXPECT_EQ(3u, source->Selection().size());
    // Two characters are enough. The new selection replaces the old one instead of being appended,
    // so the size goes from 3 to 1.
    EXPECT_EQ(S_OK, source->Open("ab", {{1, 9, 0}}, 0));
    EXPECT_EQ("ab", source->GetFileName());
    ASSERT_EQ(1u, source->Selection().size());
    EXPECT_EQ(9, source->Selection()[0].lStreamID);
    EXPECT_EQ(S_OK, source->Reset());
    EXPECT_TRUE(source->Selection().empty());
}

// The pair 0 and -1 is accepted, as is 3 and 12, while a title of -1 is refused. The opened flag
// locks both values until Reset clears it, which the last call shows by succeeding again.
TEST_F(SourceBaseTest, TitleAndChapterOnlyBeforeOpening)
{
    EXPECT_EQ(S_OK, source->SetTitleChapter(0, -1));
    EXPECT_EQ(S_OK, source->SetTitleChapter(3, 12));
    EXPECT_EQ(E_INVALIDARG, source->SetTitleChapter(-1, 0));
    source->MarkOpened();
    EXPECT_EQ(E_ACCESSDENIED, source->SetTitleChapter(0, -1));
    source->Reset();
    EXPECT_EQ(S_OK, source->SetTitleChapter(0, -1));
}

TEST_F(SourceBaseTest, AspectRatioFromTheVideoPin)
{
    LONGLONG x = 0;
    LONGLONG y = 0;
    // Before a pin has been read both values are -1, with S_OK. Either output pointer may be null.
    EXPECT_EQ(S_OK, source->GetAspectRatio(&x, &y));
    EXPECT_EQ(-1, x);
    EXPECT_EQ(-1, y);
    EXPECT_EQ(S_OK, source->GetAspectRatio(nullptr, nullptr));

    // Output 0 carries the 16:9 ratio in a VideoInfo2 block; output 1 is audio and has no ratio to
    // give.
    const ComPtr<IBaseFilter> filter = OfferingFilter::Create(
        {{VideoInfo2Type(MEDIASUBTYPE_YUY2, 0, 720, 576, 16, 9)}, {WaveType(1, MEDIASUBTYPE_PCM)}});
    auto* offering = static_cast<OfferingFilter*>(filter.Get());
    ASSERT_EQ(S_OK, source->SetAspectRatioFromPin(offering->Output(0)));
    source->GetAspectRatio(&x, &y);
    EXPECT_EQ(16, x);
    EXPECT_EQ(9, y);
    // A pin without a ratio is no failure, but it puts the stored 16 back to -1 instead of keeping
    // the earlier value.
    ASSERT_EQ(S_OK, source->SetAspectRatioFromPin(offering->Output(1)));
    source->GetAspectRatio(&x, nullptr);
    EXPECT_EQ(-1, x);
    EXPECT_EQ(E_POINTER, source->SetAspectRatioFromPin(nullptr));
}

TEST_F(SourceBaseTest, SeekingGoesToTheGraph)
{
    TestSource unattached(nullptr);
    EXPECT_EQ(E_POINTER, unattached.SetPositions(0, 10'000'000));
    LONGLONG start = 0;
    LONGLONG stop = 10'000'000;
    // What an empty graph answers to a seek is not fixed here. The test asks the graph itself and
    // expects the same code through the source; 10'000'000 units of 100 ns are one second.
    const HRESULT direct = graph->GetMediaSeeking()->SetPositions(&start, AM_SEEKING_AbsolutePositioning, &stop,
                                                                  AM_SEEKING_AbsolutePositioning);
    EXPECT_EQ(direct, source->SetPositions(0, 10'000'000));
}

TEST_F(SourceBaseTest, DecoderInsertionIsForwarded)
{
    const ComPtr<IBaseFilter> filter = OfferingFilter::Create({{WaveType(1, MEDIASUBTYPE_PCM)}});
    ASSERT_EQ(S_OK, graph->GetFilterGraph2()->AddFilter(filter, u"Source"));
    ComPtr<IBaseFilter> decoder;
    // S_FALSE with a null decoder means that nothing was inserted behind the PCM pin. Callers that
    // test with SUCCEEDED must still check the pointer.
    EXPECT_EQ(S_FALSE, source->ConnectAudioOutput(&decoder, static_cast<OfferingFilter*>(filter.Get())->Output(0)));
    EXPECT_EQ(nullptr, decoder.Get());
    EXPECT_EQ(E_POINTER, source->PrepareFilter(nullptr, 0));
    EXPECT_EQ(S_FALSE, source->PrepareFilter(filter, 0));
    TestSource unattached(nullptr);
    EXPECT_EQ(E_POINTER, unattached.ConnectVideoOutput(&decoder, static_cast<OfferingFilter*>(filter.Get())->Output(0)));
}

// The result is 0 for a match and 1 for none, so it must not be read as a boolean. Kind and stream
// both have to agree: for 3 and 5 the record {3, 4, 0} is passed over, and of the two that fit the
// earlier one wins, giving flag 1.
TEST(StreamSelectionTest, FindsKindAndStream)
{
    const std::vector<StreamSelectionRecord> selection = {{0, 1, 0}, {3, 4, 0}, {3, 5, 1}, {3, 5, 0}};
    // No record carries 9, so a flag left unwritten by the first lookup would be noticed.
    BYTE flag = 9;
    EXPECT_EQ(0, FindStreamSelection(selection, 3, 5, &flag));
    EXPECT_EQ(1, flag);
    EXPECT_EQ(0, FindStreamSelection(selection, 0, 1, nullptr));
    EXPECT_EQ(1, FindStreamSelection(selection, 1, 1, &flag));
    EXPECT_EQ(1, FindStreamSelection({}, 0, 1, &flag));
}

class FilterListTest : public SourceBaseTest {
protected:
    // The returned pointer keeps the filter alive after the list and the graph let go of it, so
    // its relation to a graph can still be asked.
    ComPtr<IBaseFilter> Added(const char16_t* name, int inputs = 1)
    {
        ComPtr<IBaseFilter> filter = OfferingFilter::Create({{WaveType(1, MEDIASUBTYPE_PCM)}}, inputs);
        EXPECT_EQ(S_OK, graph->GetFilterGraph2()->AddFilter(filter, name));
        return filter;
    }
    // The relation is S_OK for this graph, 2 for another graph and S_FALSE for none. All three are
    // success codes, hence the exact comparison.
    bool InGraph(IBaseFilter* filter) { return GetFilterGraphRelation(filter, graph->GetFilterGraph2()) == S_OK; }

    CRavloFilterList list;
};

TEST_F(FilterListTest, InputConnection)
{
    const ComPtr<IBaseFilter> upstream = Added(u"Up", 0);
    const ComPtr<IBaseFilter> downstream = Added(u"Down");
    const ComPtr<IBaseFilter> noInputs = Added(u"NoInputs", 0);
    EXPECT_EQ(E_POINTER, list.Add(nullptr));
    ASSERT_EQ(S_OK, list.Add(downstream));
    ASSERT_EQ(S_OK, list.Add(noInputs));
    EXPECT_EQ(2, list.GetCount());
    EXPECT_EQ(VFW_E_NOT_CONNECTED, list.IsInputConnected(0));
    // ConnectDirect puts no filter in between, and with a null type the pins agree on one of the
    // output's offers. The input takes whatever is proposed, so PCM is used.
    ASSERT_EQ(S_OK, graph->GetFilterGraph2()->ConnectDirect(static_cast<OfferingFilter*>(upstream.Get())->Output(0),
                                                            static_cast<OfferingFilter*>(downstream.Get())->Input(0),
                                                            nullptr));
    EXPECT_EQ(S_OK, list.IsInputConnected(0));
    // Entry 1 has no input pin at all, which is told apart from an unconnected input and from an
    // index outside 0 to 1.
    EXPECT_EQ(E_FAIL, list.IsInputConnected(1));
    EXPECT_EQ(E_INVALIDARG, list.IsInputConnected(2));
    EXPECT_EQ(E_INVALIDARG, list.IsInputConnected(-1));
}

TEST_F(FilterListTest, RemovalTouchesOnlyTheGivenGraph)
{
    const ComPtr<IBaseFilter> first = Added(u"First");
    const ComPtr<IBaseFilter> second = Added(u"Second");
    HRESULT hr = E_FAIL;
    CRavloGraph other(&hr);
    ASSERT_EQ(S_OK, hr);
    const ComPtr<IBaseFilter> elsewhere = OfferingFilter::Create({});
    ASSERT_EQ(S_OK, other.GetFilterGraph2()->AddFilter(elsewhere, u"Elsewhere"));
    list.Add(first);
    list.Add(elsewhere);
    list.Add(second);

    EXPECT_EQ(S_FALSE, list.Remove(OfferingFilter::Create({}), graph->GetFilterGraph2()));
    // The entry leaves the list, but its filter stays in the graph it belongs to, because that is
    // not the graph passed in.
    EXPECT_EQ(S_OK, list.Remove(elsewhere, graph->GetFilterGraph2()));
    EXPECT_EQ(2, list.GetCount());
    EXPECT_EQ(S_OK, GetFilterGraphRelation(elsewhere, other.GetFilterGraph2()));
    EXPECT_EQ(2, GetFilterGraphRelation(elsewhere, graph->GetFilterGraph2()));

    EXPECT_EQ(E_INVALIDARG, list.RemoveAt(2, graph->GetFilterGraph2()));
    // With elsewhere gone the list holds first and second, so index 1 is now second, and index 2
    // equals the count and is refused above.
    EXPECT_EQ(S_OK, list.RemoveAt(1, graph->GetFilterGraph2()));
    EXPECT_FALSE(InGraph(second));
    EXPECT_TRUE(InGraph(first));
    // The refused call must leave the list as it was; the next one still finds first and takes it
    // out of the graph.
    EXPECT_EQ(E_POINTER, list.RemoveAllFromGraph(nullptr));
    EXPECT_EQ(S_OK, list.RemoveAllFromGraph(graph->GetFilterGraph2()));
    EXPECT_EQ(0, list.GetCount());
    EXPECT_FALSE(InGraph(first));
    EXPECT_EQ(S_FALSE, GetFilterGraphRelation(first, graph->GetFilterGraph2()));
    EXPECT_EQ(S_FALSE, list.Remove(first, graph->GetFilterGraph2()));
    EXPECT_EQ(E_POINTER, list.Remove(nullptr, graph->GetFilterGraph2()));
    EXPECT_EQ(E_POINTER, list.Remove(first, nullptr));
}

} // namespace
