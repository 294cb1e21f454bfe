// Running graphs: completion, errors, time-outs, seeking, stopping while
// samples flow, and one thread feeding two inputs of one renderer.

#include "GraphFixture.h"

#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/SeekingInterfaces.h"

#include <chrono>
#include <random>
#include <thread>

namespace graphtest {
namespace {

using GraphStreamingTest = GraphFixture;

// Two separate streams run in one graph, one of 5 frames and one of 200 that also passes through a
// transform. EC_COMPLETE must wait for the slower one, so both end flags and both full frame
// counts are checked after a single wait.
TEST_F(GraphStreamingTest, CompletesOnceBothRenderersEnded)
{
    const ComPtr<IBaseFilter> shortSource = FrameSource::Create(SUBTYPE_Plain, 5);
    const ComPtr<IBaseFilter> longSource = FrameSource::Create(SUBTYPE_Plain, 200);
    const ComPtr<IBaseFilter> transform = TestTransform::Create(CLSID_PassTransform, SUBTYPE_Plain, SUBTYPE_Plain);
    const ComPtr<CountingRenderer> first = CountingRenderer::Create();
    const ComPtr<CountingRenderer> second = CountingRenderer::Create();
    graph->AddFilter(shortSource, u"Short");
    graph->AddFilter(longSource, u"Long");
    graph->AddFilter(transform, u"Transform");
    graph->AddFilter(first, u"First");
    graph->AddFilter(second, u"Second");
    ASSERT_EQ(S_OK, graph->ConnectDirect(Out(shortSource), In(first), nullptr));
    ASSERT_EQ(S_OK, graph->ConnectDirect(Out(longSource), In(transform), nullptr));
    ASSERT_EQ(S_OK, graph->ConnectDirect(Out(transform), In(second), nullptr));

    ASSERT_EQ(S_OK, control->Run());
    LONG code = 0;
    ASSERT_EQ(S_OK, events->WaitForCompletion(5000, &code));
    EXPECT_EQ(EC_COMPLETE, code);
    EXPECT_TRUE(first->RecordOf(0).ended);
    EXPECT_TRUE(second->RecordOf(0).ended);
    EXPECT_EQ(5u, first->RecordOf(0).frames.size());
    EXPECT_EQ(200u, second->RecordOf(0).frames.size());

    // Handed out once; the graph stays running until Stop.
    EXPECT_EQ(E_ABORT, events->WaitForCompletion(20, &code));
    OAFilterState state = 0;
    control->GetState(0, &state);
    EXPECT_EQ(State_Running, state);
    EXPECT_EQ(S_OK, control->Stop());
    // Stopping a graph that is already stopped succeeds too, so callers need not track the state.
    EXPECT_EQ(S_OK, control->Stop());
}

TEST_F(GraphStreamingTest, AnUnconnectedRendererDoesNotCompleteTheGraph)
{
    // The source never ends by itself, so a completion seen here could come just from the renderer
    // that has no connection.
    const ComPtr<IBaseFilter> source = FrameSource::Create(SUBTYPE_Plain, EndlessFrames);
    const ComPtr<CountingRenderer> connected = CountingRenderer::Create();
    const ComPtr<CountingRenderer> unconnected = CountingRenderer::Create();
    graph->AddFilter(source, u"Source");
    graph->AddFilter(connected, u"Connected");
    graph->AddFilter(unconnected, u"Unconnected");
    ASSERT_EQ(S_OK, graph->ConnectDirect(Out(source), In(connected), nullptr));

    // An idle renderer would have completed within Run itself.
    ASSERT_EQ(S_OK, control->Run());
    LONG code = 0;
    // A time-out of 0 asks without waiting: E_ABORT means that no completion is queued at this
    // moment.
    EXPECT_EQ(E_ABORT, events->WaitForCompletion(0, &code));
    EXPECT_FALSE(connected->RecordOf(0).ended);
}

TEST_F(GraphStreamingTest, AnUnconnectedRendererNeitherHoldsBackNorPositionsTheGraph)
{
    constexpr LONG frames = 200;
    const ComPtr<IBaseFilter> source = FrameSource::Create(SUBTYPE_Plain, frames);
    const ComPtr<CountingRenderer> unconnected = CountingRenderer::Create();
    const ComPtr<CountingRenderer> connected = CountingRenderer::Create();
    // The unconnected renderer is added before the connected one on purpose. A graph that simply
    // asked its first renderer for the position would then get the wrong one.
    graph->AddFilter(unconnected, u"Unconnected");
    graph->AddFilter(source, u"Source");
    graph->AddFilter(connected, u"Connected");
    ASSERT_EQ(S_OK, graph->ConnectDirect(Out(source), In(connected), nullptr));

    ASSERT_EQ(S_OK, control->Run());
    LONG code = 0;
    ASSERT_EQ(S_OK, events->WaitForCompletion(5000, &code));
    EXPECT_EQ(EC_COMPLETE, code);
    EXPECT_TRUE(connected->RecordOf(0).ended);
    EXPECT_EQ(static_cast<size_t>(frames), connected->RecordOf(0).frames.size());
    LONGLONG position = 0;
    ASSERT_EQ(S_OK, seeking->GetCurrentPosition(&position));
    // After 200 frames the position stands at the end of the stream, 200 * FrameDuration, which is
    // the value of the renderer that really received them.
    EXPECT_EQ(frames * FrameDuration, position);
    EXPECT_EQ(E_ABORT, events->WaitForCompletion(0, &code));
}

TEST_F(GraphStreamingTest, ARendererCompletesOnlyAfterEveryInputHandledItsEnd)
{
    // Two endless outputs, one for each renderer input. The ends of stream in this test are
    // therefore those it sends itself, in an order it controls.
    const ComPtr<IBaseFilter> source = FrameSource::Create(SUBTYPE_Plain, EndlessFrames, 2);
    const ComPtr<CountingRenderer> renderer = CountingRenderer::Create(2);
    graph->AddFilter(source, u"Source");
    graph->AddFilter(renderer, u"Renderer");
    ASSERT_EQ(S_OK, graph->Connect(Out(source, 0), In(renderer, 0)));
    ASSERT_EQ(S_OK, graph->Connect(Out(source, 1), In(renderer, 1)));
    // Input 1 ends while input 0 is still busy with its own end (a writer
    // flushing its file): the graph must not complete before input 0 is done.
    bool completedTooEarly = false;
    // This runs while input 0 is handling its end. It ends input 1 from inside that call and then
    // asks at once whether the graph has completed. For input 1 it returns immediately, so ending
    // input 1 doesn't start the same steps again.
    renderer->whileEnding = [&](int input) {
        if (input != 0)
            return;
        renderer->InputPin(1)->EndOfStream();
        LONG early = 0;
        completedTooEarly = events->WaitForCompletion(0, &early) == S_OK;
    };
    ASSERT_EQ(S_OK, control->Run());
    ASSERT_EQ(S_OK, renderer->InputPin(0)->EndOfStream());
    LONG code = 0;
    ASSERT_EQ(S_OK, events->WaitForCompletion(5000, &code));
    EXPECT_EQ(EC_COMPLETE, code);
    EXPECT_FALSE(completedTooEarly);
    ASSERT_EQ(S_OK, control->Stop());
    // The function refers to local variables of this test, while the graph keeps the renderer
    // alive until TearDown. It is cleared after Stop, when no streaming thread can be calling it.
    renderer->whileEnding = nullptr;
}

TEST_F(GraphStreamingTest, FailingFilterReportsErrorAbortAndTheSegmentStillEnds)
{
    const ComPtr<IBaseFilter> source = FrameSource::Create(SUBTYPE_Plain, 50);
    // The last argument makes the transform fail on its sixth sample, so 5 of the 50 frames reach
    // the renderer, as checked below.
    const ComPtr<IBaseFilter> broken = TestTransform::Create(CLSID_PassTransform, SUBTYPE_Plain, SUBTYPE_Plain, 6);
    const ComPtr<CountingRenderer> renderer = CountingRenderer::Create();
    graph->AddFilter(source, u"Source");
    graph->AddFilter(broken, u"Broken");
    graph->AddFilter(renderer, u"Renderer");
    ASSERT_EQ(S_OK, graph->Connect(Out(source), In(broken)));
    ASSERT_EQ(S_OK, graph->Connect(Out(broken), In(renderer)));

    ASSERT_EQ(S_OK, control->Run());
    LONG code = 0;
    ASSERT_EQ(S_OK, events->WaitForCompletion(5000, &code));
    EXPECT_EQ(EC_ERRORABORT, code);
    // The error doesn't replace the end of the stream: EC_ERRORABORT comes first, then the
    // renderer still gets its end and the graph reports EC_COMPLETE. A caller that stops listening
    // after the first event leaves the second in the queue.
    ASSERT_EQ(S_OK, events->WaitForCompletion(5000, &code));
    EXPECT_EQ(EC_COMPLETE, code);
    EXPECT_EQ(5u, renderer->RecordOf(0).frames.size());
    EXPECT_EQ(E_ABORT, events->WaitForCompletion(0, &code));
}

TEST_F(GraphStreamingTest, EventsComeOnceInOrderAndRunClearsThem)
{
    LONG code = 0;
    LONG_PTR p1 = 0;
    LONG_PTR p2 = 0;
    EXPECT_EQ(E_ABORT, events->GetEvent(&code, &p1, &p2, 10));
    // Waiting for completion makes sense just while the graph runs. In a stopped graph the call
    // fails at once with VFW_E_WRONG_STATE and does not use up its time-out.
    EXPECT_EQ(VFW_E_WRONG_STATE, events->WaitForCompletion(10, &code));

    const ComPtr<IBaseFilter> source = FrameSource::Create(SUBTYPE_Plain, EndlessFrames);
    const ComPtr<CountingRenderer> renderer = CountingRenderer::Create();
    graph->AddFilter(source, u"Source");
    graph->AddFilter(renderer, u"Renderer");
    ASSERT_EQ(S_OK, graph->Connect(Out(source), In(renderer)));
    ASSERT_EQ(S_OK, control->Run());
    EXPECT_EQ(E_ABORT, events->WaitForCompletion(30, &code));

    ComPtr<IMediaEventSink> sink;
    ASSERT_EQ(S_OK, graph.As(IID_IMediaEventSink, &sink));
    sink->Notify(EC_PAUSED, 7, 0);
    sink->Notify(EC_USERABORT, 0, 0);
    sink->Notify(EC_TIME, 8, 0);
    // WaitForCompletion looks past EC_PAUSED, takes EC_USERABORT from the middle of the queue and
    // leaves the others. GetEvent then returns EC_PAUSED and EC_TIME in the order they were sent,
    // and after that the queue is empty.
    ASSERT_EQ(S_OK, events->WaitForCompletion(0, &code));
    EXPECT_EQ(EC_USERABORT, code);
    ASSERT_EQ(S_OK, events->GetEvent(&code, &p1, &p2, 0));
    EXPECT_EQ(EC_PAUSED, code);
    EXPECT_EQ(7, p1);
    // Event parameters can own memory or references, so each event taken with GetEvent is to be
    // followed by FreeEventParams.
    EXPECT_EQ(S_OK, events->FreeEventParams(code, p1, p2));
    ASSERT_EQ(S_OK, events->GetEvent(&code, &p1, &p2, 0));
    EXPECT_EQ(EC_TIME, code);
    EXPECT_EQ(E_ABORT, events->GetEvent(&code, &p1, &p2, 0));

    // This abort is left unread on purpose. If it survived Stop and Run, the wait below would end
    // at once with an event from the previous run.
    sink->Notify(EC_USERABORT, 0, 0);
    ASSERT_EQ(S_OK, control->Stop());
    ASSERT_EQ(S_OK, control->Run());
    EXPECT_EQ(E_ABORT, events->WaitForCompletion(0, &code));
}

// Positions are set on the graph, pass through a transform to the source, and come back as frames.
// The frame numbers are those of the whole stream, while the time stamps start again at zero in
// each segment.
TEST_F(GraphStreamingTest, SeekedSegmentDeliversExactlyItsFramesFromTimeZero)
{
    const ComPtr<IBaseFilter> source = FrameSource::Create(SUBTYPE_Plain, 100);
    const ComPtr<IBaseFilter> transform = TestTransform::Create(CLSID_PassTransform, SUBTYPE_Plain, SUBTYPE_Plain);
    const ComPtr<CountingRenderer> renderer = CountingRenderer::Create();
    graph->AddFilter(source, u"Source");
    graph->AddFilter(transform, u"Transform");
    graph->AddFilter(renderer, u"Renderer");
    ASSERT_EQ(S_OK, graph->Connect(Out(source), In(transform)));
    ASSERT_EQ(S_OK, graph->Connect(Out(transform), In(renderer)));

    LONGLONG duration = 0;
    ASSERT_EQ(S_OK, seeking->GetDuration(&duration));
    EXPECT_EQ(100 * FrameDuration, duration);

    struct Segment {
        LONG first;
        LONG end;
    };
    // The segments jump forward, then back to the beginning, then to the very end of the 100
    // frames, so no segment can pass by simply carrying on where the last one stopped.
    for (const Segment segment : {Segment{10, 30}, Segment{0, 5}, Segment{95, 100}}) {
        SCOPED_TRACE(segment.first);
        LONGLONG start = segment.first * FrameDuration;
        LONGLONG stop = segment.end * FrameDuration;
        ASSERT_EQ(S_OK, seeking->SetPositions(&start, AM_SEEKING_AbsolutePositioning, &stop,
                                              AM_SEEKING_AbsolutePositioning));
        LONGLONG current = -1;
        LONGLONG reportedStop = -1;
        ASSERT_EQ(S_OK, seeking->GetPositions(&current, &reportedStop));
        EXPECT_EQ(start, current);
        EXPECT_EQ(stop, reportedStop);

        ASSERT_EQ(S_OK, control->Run());
        LONG code = 0;
        ASSERT_EQ(S_OK, events->WaitForCompletion(5000, &code));
        EXPECT_EQ(EC_COMPLETE, code);

        const CountingRenderer::Record record = renderer->RecordOf(0);
        EXPECT_EQ(start, record.segmentStart);
        // The end is exclusive: segment 10 to 30 gives 20 frames, numbered 10 to 29, with start
        // times from 0 to 19 * FrameDuration.
        ASSERT_EQ(static_cast<size_t>(segment.end - segment.first), record.frames.size());
        for (size_t i = 0; i < record.frames.size(); ++i) {
            EXPECT_EQ(segment.first + static_cast<LONG>(i), record.frames[i]);
            EXPECT_EQ(static_cast<REFERENCE_TIME>(i) * FrameDuration, record.starts[i]);
        }
        ASSERT_EQ(S_OK, seeking->GetPositions(&current, nullptr));
        EXPECT_EQ(stop, current);
        LONGLONG relative = -1;
        ASSERT_EQ(S_OK, renderer->GetCurrentPosition(&relative));
        // The renderer counts from the start of its segment, the graph from the start of the
        // stream. For segment 10 to 30 the graph ends at 30 * FrameDuration and the renderer at 20
        // * FrameDuration.
        EXPECT_EQ(stop - start, relative);
        ASSERT_EQ(S_OK, control->Stop());
    }
}

TEST_F(GraphStreamingTest, SeekingNeedsASeekableSourceAndSaneInput)
{
    LONGLONG start = 0;
    // With no filters in the graph there is nothing to seek, so even a valid position is answered
    // with E_NOTIMPL.
    EXPECT_EQ(E_NOTIMPL, seeking->SetPositions(&start, AM_SEEKING_AbsolutePositioning, nullptr,
                                               AM_SEEKING_NoPositioning));
    const ComPtr<IBaseFilter> source = FrameSource::Create(SUBTYPE_Plain, 10);
    const ComPtr<CountingRenderer> renderer = CountingRenderer::Create();
    graph->AddFilter(source, u"Source");
    graph->AddFilter(renderer, u"Renderer");
    ASSERT_EQ(S_OK, graph->Connect(Out(source), In(renderer)));
    EXPECT_EQ(E_POINTER, seeking->SetPositions(nullptr, AM_SEEKING_AbsolutePositioning, nullptr,
                                               AM_SEEKING_NoPositioning));
    LONGLONG later = 5 * FrameDuration;
    LONGLONG earlier = 2 * FrameDuration;
    // The start lies at frame 5 and the stop at frame 2. Such a reversed range is refused.
    EXPECT_EQ(E_INVALIDARG, seeking->SetPositions(&later, AM_SEEKING_AbsolutePositioning, &earlier,
                                                  AM_SEEKING_AbsolutePositioning));
    EXPECT_EQ(S_OK, seeking->IsFormatSupported(&TIME_FORMAT_MEDIA_TIME));
    // S_FALSE means "not supported" here but counts as success, so the exact value must be
    // compared. Trying to set that format does fail.
    EXPECT_EQ(S_FALSE, seeking->IsFormatSupported(&TIME_FORMAT_FRAME));
    EXPECT_EQ(VFW_E_NO_TIME_FORMAT, seeking->SetTimeFormat(&TIME_FORMAT_FRAME));

    ComPtr<IMediaPosition> position;
    ASSERT_EQ(S_OK, graph.As(IID_IMediaPosition, &position));
    REFTIME seconds = 0;
    ASSERT_EQ(S_OK, position->get_Duration(&seconds));
    // IMediaPosition counts in seconds. The 10 frames last 0.1 s, so one frame is 10 ms and the
    // position 0.05 set below is the start of frame 5.
    EXPECT_DOUBLE_EQ(0.1, seconds);
    ASSERT_EQ(S_OK, position->put_CurrentPosition(0.05));
    ASSERT_EQ(S_OK, position->get_CurrentPosition(&seconds));
    EXPECT_DOUBLE_EQ(0.05, seconds);
}

// Both inputs get their samples from one thread, so a renderer that blocked in one input until the
// other had data would wait forever: the thread that should bring that data is the one being held.
TEST_F(GraphStreamingTest, OneThreadFeedingBothInputsOfOneRendererDoesNotDeadlock)
{
    const ComPtr<IBaseFilter> source = FrameSource::Create(SUBTYPE_Plain, 300, 2);
    const ComPtr<CountingRenderer> renderer = CountingRenderer::Create(2);
    graph->AddFilter(source, u"Source");
    graph->AddFilter(renderer, u"Renderer");
    ASSERT_EQ(S_OK, graph->Connect(Out(source, 0), In(renderer, 0)));
    ASSERT_EQ(S_OK, graph->Connect(Out(source, 1), In(renderer, 1)));
    ASSERT_EQ(S_OK, control->Run());
    LONG code = 0;
    // A blocked delivery would show up here as a time-out instead of EC_COMPLETE.
    ASSERT_EQ(S_OK, events->WaitForCompletion(10000, &code));
    EXPECT_EQ(EC_COMPLETE, code);
    EXPECT_EQ(300u, renderer->RecordOf(0).frames.size());
    EXPECT_EQ(300u, renderer->RecordOf(1).frames.size());
}

TEST_F(GraphStreamingTest, StopWhileSamplesFlowNeverDeadlocksOrDeliversLate)
{
    // Packed frames force Connect to insert the converter, so Stop has to deal with samples that
    // are on their way through three filters.
    const ComPtr<IBaseFilter> source = FrameSource::Create(SUBTYPE_Packed, EndlessFrames);
    const ComPtr<CountingRenderer> renderer = CountingRenderer::Create();
    graph->AddFilter(source, u"Source");
    graph->AddFilter(renderer, u"Renderer");
    ASSERT_EQ(S_OK, graph->Connect(Out(source), In(renderer)));

    // The fixed seed gives the same series of pauses on each run, which makes a failure easier to
    // repeat.
    std::mt19937 random(5);
    std::uniform_int_distribution<int> pause(0, 300);
    for (int round = 0; round < 1000; ++round) {
        ASSERT_EQ(S_OK, control->Run());
        // Pauses of 0 to 300 microseconds let Stop arrive at different moments, from a stream that
        // has hardly started to one in the middle of a delivery.
        std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
        ASSERT_EQ(S_OK, control->Stop());
        const size_t afterStop = renderer->TotalSamples();
        // Once Stop has returned, the sample count must stand still. Waiting 2 ms to see this in
        // every round would take 2 seconds, so it is done in 10 of the 1000; the renderer's own
        // count of late samples covers the rest at the end.
        if (round % 100 == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            ASSERT_EQ(afterStop, renderer->TotalSamples());
        }
    }
    EXPECT_EQ(0, renderer->LateSamples());
}

} // namespace
} // namespace graphtest
