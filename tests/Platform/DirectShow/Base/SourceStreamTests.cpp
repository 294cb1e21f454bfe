/*
 * Streams numbered frames from a source on its own thread into a recording renderer and checks
 * order, times, completion events, seeking, errors and stopping. A test calls Build, then Join if
 * it needs events, then Start, waits on the renderer pin or the graph, and compares what was
 * recorded. Closing a renderer pin holds a frame inside Receive, which lets a test fix the moment
 * at which a seek or an end of stream happens. TearDown stops, disconnects and detaches the
 * fixture's own two filters.
 */
#include "TestFilters.h"

#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"

#include <gtest/gtest.h>

#include <random>
#include <thread>

namespace dstest {
namespace {

// A source pushing into a renderer, pin to pin, optionally inside an event-only graph.
class SourceStreamTest : public ::testing::Test {
protected:
    // Only input 0 is connected here. A test that asks for more inputs connects the others itself
    // and also has to undo those connections.
    void Build(LONG frames, int inputs = 1)
    {
        source = new FrameSource(frames);
        renderer = new RecordingRenderer(inputs);
        ASSERT_EQ(source->Out()->Connect(renderer->In(0), nullptr), S_OK);
    }
    // Filters that have not joined have no event sink, so tests that skip this call wait on the
    // renderer pin instead of the graph.
    void Join()
    {
        source->JoinFilterGraph(&graph, u"Source");
        renderer->JoinFilterGraph(&graph, u"Renderer");
    }
    void Start()
    {
        // The renderer runs first because a stopped input pin answers Receive with
        // VFW_E_WRONG_STATE, so a source started earlier could have its first frame refused.
        ASSERT_EQ(renderer->Run(0), S_OK);
        ASSERT_EQ(source->Run(0), S_OK);
    }
    // Stops downstream first. StopWhileStreamingNeverDeliversAfterwards also covers the opposite
    // order.
    void Halt()
    {
        renderer->Stop();
        source->Stop();
    }
    void TearDown() override
    {
        // source is empty when a test ends without calling Build. Otherwise the filters may
        // already have been halted by the test, so stopping twice has to work.
        if (!source)
            return;
        Halt();
        Unlink(source->Out(), renderer->In(0));
        source->JoinFilterGraph(nullptr, nullptr);
        renderer->JoinFilterGraph(nullptr, nullptr);
    }

    // Declared before the filters so that it is destroyed after them: its AddRef and Release do
    // not count, so a reference held by a filter would not keep it alive.
    EventGraph graph;
    ComPtr<FrameSource> source;
    ComPtr<RecordingRenderer> renderer;
};

TEST_F(SourceStreamTest, OutsideAnyGraphAllFramesArriveInOrder)
{
    Build(25);
    Start();
    ASSERT_TRUE(renderer->In(0)->WaitForEndOfStream());
    const auto samples = renderer->In(0)->Samples();
    ASSERT_EQ(samples.size(), 25u);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        EXPECT_EQ(samples[i].number, static_cast<LONG>(i));
        // Frame 3, for example, has to arrive with start 1,200,000 and stop 1,600,000, the stop
        // being the start of frame 4.
        EXPECT_EQ(samples[i].start, static_cast<REFERENCE_TIME>(i) * kFrame);
        EXPECT_EQ(samples[i].stop, static_cast<REFERENCE_TIME>(i + 1) * kFrame);
    }
    EXPECT_EQ(renderer->In(0)->LastSegmentStart(), 0);
    EXPECT_EQ(renderer->In(0)->EndOfStreamCount(), 1);
}

TEST_F(SourceStreamTest, RendererPostsCompleteOnceInAGraph)
{
    Build(5);
    Join();
    Start();
    ASSERT_TRUE(graph.WaitFor(EC_COMPLETE));
    // Halting before the events are read makes the list final, so a size of one also shows that
    // stopping posts nothing more.
    Halt();
    const auto events = graph.Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].param1, S_OK);
    // The second parameter carries the sender as an IBaseFilter pointer. The cast matters because
    // another base of the same object may have a different address.
    EXPECT_EQ(events[0].param2, reinterpret_cast<LONG_PTR>(static_cast<IBaseFilter*>(renderer.Get())));
}

TEST_F(SourceStreamTest, CompleteWaitsForEveryConnectedInput)
{
    Build(3, 2);
    ComPtr<FrameSource> second(new FrameSource(400));
    ASSERT_EQ(second->Out()->Connect(renderer->In(1), nullptr), S_OK);
    second->JoinFilterGraph(&graph, u"Second");
    Join();
    // With its pin closed, the second stream is held at its first frame and cannot end while the
    // first one does.
    renderer->In(1)->Close();
    Start();
    ASSERT_EQ(second->Run(0), S_OK);
    ASSERT_TRUE(renderer->In(0)->WaitForEndOfStream());
    // Joining the first source's thread means its end-of-stream call has
    // returned: a completion posted for that input alone would be there now.
    ASSERT_EQ(source->Stop(), S_OK);
    EXPECT_EQ(graph.Count(EC_COMPLETE), 0);
    renderer->In(1)->Open();
    ASSERT_TRUE(graph.WaitFor(EC_COMPLETE));
    EXPECT_EQ(renderer->In(1)->Samples().size(), 400u);
    // TearDown knows only the fixture's source, so the second one is stopped, unlinked and
    // detached here, before its ComPtr goes out of scope.
    renderer->Stop();
    second->Stop();
    Unlink(second->Out(), renderer->In(1));
    second->JoinFilterGraph(nullptr, nullptr);
    EXPECT_EQ(graph.Count(EC_COMPLETE), 1);
}

TEST_F(SourceStreamTest, EndOfStreamWhilePausedCompletesOnRun)
{
    Build(2);
    Join();
    // A paused renderer accepts samples and the end of stream but has to hold back EC_COMPLETE
    // until it runs.
    ASSERT_EQ(renderer->Pause(), S_OK);
    ASSERT_EQ(source->Run(0), S_OK);
    ASSERT_TRUE(renderer->In(0)->WaitForEndOfStream());
    EXPECT_EQ(graph.Count(EC_COMPLETE), 0);
    ASSERT_EQ(renderer->Run(0), S_OK);
    // The input counts as ended only once its end-of-stream call returns,
    // which may be just after Run: the completion can come from either.
    ASSERT_TRUE(graph.WaitFor(EC_COMPLETE));
    EXPECT_EQ(graph.Count(EC_COMPLETE), 1);
}

TEST_F(SourceStreamTest, SeekDeliversTheRangeWithTimesFromZero)
{
    Build(100);
    REFERENCE_TIME start = 10 * kFrame;
    REFERENCE_TIME stop = 20 * kFrame;
    // The same seek is made twice because absolute positions must not add up: the range stays at
    // frames 10 to 20.
    for (int repeat = 0; repeat < 2; ++repeat)
        ASSERT_EQ(source->Out()->SetPositions(&start, AM_SEEKING_AbsolutePositioning, &stop,
                                              AM_SEEKING_AbsolutePositioning),
                  S_OK);
    Start();
    ASSERT_TRUE(renderer->In(0)->WaitForEndOfStream());
    const auto samples = renderer->In(0)->Samples();
    // OnSeek turns 4,000,000 into frame 10. Frame 20 would start exactly at the stop position, so
    // it is left out and frames 10 to 19 remain.
    ASSERT_EQ(samples.size(), 10u);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        EXPECT_EQ(samples[i].number, static_cast<LONG>(10 + i));
        // Sample times count from the segment start: frame 10 is at 4,000,000 in the source but
        // arrives with start 0.
        EXPECT_EQ(samples[i].start, static_cast<REFERENCE_TIME>(i) * kFrame);
    }
    EXPECT_EQ(renderer->In(0)->LastSegmentStart(), start);
    LONGLONG current = 0;
    LONGLONG end = 0;
    ASSERT_EQ(source->Out()->GetPositions(&current, &end), S_OK);
    // The current position is the start of the last delivered frame, 19, and not its end. The
    // duration below ignores the chosen stop.
    EXPECT_EQ(current, 19 * kFrame);
    EXPECT_EQ(end, stop);
    LONGLONG duration = 0;
    ASSERT_EQ(source->Out()->GetDuration(&duration), S_OK);
    EXPECT_EQ(duration, 100 * kFrame);
}

TEST_F(SourceStreamTest, SeekArgumentsAreChecked)
{
    Build(10);
    LONGLONG start = 5 * kFrame;
    LONGLONG stop = 2 * kFrame;
    EXPECT_EQ(source->Out()->SetPositions(&start, AM_SEEKING_AbsolutePositioning, &stop,
                                          AM_SEEKING_AbsolutePositioning),
              E_INVALIDARG);
    EXPECT_EQ(source->Out()->SetPositions(nullptr, AM_SEEKING_AbsolutePositioning, nullptr,
                                          AM_SEEKING_NoPositioning),
              E_POINTER);
    LONGLONG relative = 3 * kFrame;
    // One variable serves as both arguments: an absolute start of three frames and a stop three
    // frames further on. That gives the range 1,200,000 to 2,400,000, checked below as frames 3
    // and 6.
    ASSERT_EQ(source->Out()->SetPositions(&relative, AM_SEEKING_AbsolutePositioning | AM_SEEKING_ReturnTime,
                                          &relative, AM_SEEKING_IncrementalPositioning),
              S_OK);
    LONGLONG current = 0;
    ASSERT_EQ(source->Out()->GetPositions(&current, &stop), S_OK);
    EXPECT_EQ(current, 3 * kFrame);
    EXPECT_EQ(stop, 6 * kFrame);
    const GUID frames = TIME_FORMAT_FRAME;
    EXPECT_EQ(source->Out()->SetTimeFormat(&frames), E_INVALIDARG);
    EXPECT_EQ(source->Out()->IsFormatSupported(&frames), S_FALSE);
    EXPECT_EQ(source->Out()->SetRate(0.0), E_INVALIDARG);
}

TEST_F(SourceStreamTest, FailingSourcePostsErrorAbortAndEndsTheStream)
{
    Build(10);
    // Frames 0 to 3 get through before the failure, hence the four samples expected at the end.
    source->Out()->FailAt(4, VFW_E_RUNTIME_ERROR);
    Join();
    Start();
    ASSERT_TRUE(graph.WaitFor(EC_COMPLETE));
    EXPECT_EQ(graph.Count(EC_ERRORABORT), 1);
    // Taking the first event also checks the order: the error has to be posted before the
    // completion that follows it.
    EXPECT_EQ(graph.Events().front().param1, VFW_E_RUNTIME_ERROR);
    EXPECT_EQ(renderer->In(0)->Samples().size(), 4u);
}

TEST_F(SourceStreamTest, RefusingRendererEndsTheSourceThread)
{
    Build(10);
    // Set before Start because the pin reads this result without a lock around the setter.
    // OnReceive records the frame before it returns the failure, so exactly one sample is
    // expected.
    renderer->In(0)->FailReceiveWith(E_FAIL);
    Start();
    ASSERT_TRUE(renderer->In(0)->WaitForSamples(1));
    Halt();
    EXPECT_EQ(renderer->In(0)->Samples().size(), 1u);
}

TEST_F(SourceStreamTest, SeekWhileRunningFlushesAndRestarts)
{
    Build(EndlessFrames());
    renderer->In(0)->Close();
    Start();
    // The seek meets a stream that is running: a frame waits in Receive.
    ASSERT_TRUE(renderer->In(0)->WaitForHeldReceive());
    LONGLONG start = 50 * kFrame;
    // The seek gets its own thread because it may have to wait for the held frame, which only this
    // thread can release.
    std::thread seeker([&] {
        source->Out()->SetPositions(&start, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning);
    });
    // The pin opens only after the flush has begun, so the seek really meets a frame still inside
    // Receive.
    while (renderer->In(0)->FlushCount() == 0)
        std::this_thread::yield();
    renderer->In(0)->Open();
    seeker.join();
    ASSERT_TRUE(renderer->In(0)->WaitForSamples(3));
    Halt();
    EXPECT_EQ(renderer->In(0)->LastSegmentStart(), start);
    const auto samples = renderer->In(0)->Samples();
    bool restarted = false;
    // The held frame is recorded too once the pin opens, so frame 50 need not come first and is
    // looked for in the whole list.
    for (const auto& s : samples)
        restarted = restarted || s.number == 50;
    EXPECT_TRUE(restarted);
}

TEST_F(SourceStreamTest, StopWhileStreamingNeverDeliversAfterwards)
{
    Build(EndlessFrames());
    // The fixed seed repeats the same series of delays on each run, though thread scheduling still
    // varies.
    std::mt19937 random(5);
    for (int round = 0; round < 200; ++round) {
        Start();
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 500));
        if (round % 2)
            Halt();
        else {
            source->Stop();
            renderer->Stop();
        }
        // After both stops have returned the count must stay the same. The short sleep gives a
        // late delivery time to show up.
        const std::size_t seen = renderer->In(0)->Samples().size();
        std::this_thread::sleep_for(std::chrono::microseconds(50));
        ASSERT_EQ(renderer->In(0)->Samples().size(), seen);
        renderer->In(0)->ClearRecord();
    }
}

} // namespace
} // namespace dstest
