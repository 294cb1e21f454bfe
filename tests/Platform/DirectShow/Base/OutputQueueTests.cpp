/*
 * Checks that OutputQueue lets a delivering thread go on while the receiving pin is blocked.
 * Receive and EndOfStream queue their work and return, and the queue's own thread passes it to the
 * pin in order. The fixture supplies numbered samples and a renderer whose input can be closed to
 * hold the receiver up and opened again. The tests cover order, flushing, late failures, stopping,
 * two queues fed by one thread, and an output pin that uses a queue.
 */
#include "TestFilters.h"

#include "Platform/DirectShow/Base/MemAllocator.h"
#include "Platform/DirectShow/Base/OutputQueue.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"

#include <gtest/gtest.h>

#include <cstring>

namespace dstest {
namespace {

class OutputQueueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Sixteen buffers of 16 bytes. The largest demand in these tests is twelve samples, six
        // for each of two queues, so GetBuffer need not wait for a free buffer even while an input
        // is closed.
        ALLOCATOR_PROPERTIES wanted{16, 16, 1, 0};
        ALLOCATOR_PROPERTIES got{};
        allocator->SetProperties(&wanted, &got);
        allocator->Commit();
        ASSERT_EQ(renderer->Run(0), S_OK);
        ASSERT_EQ(queue.Start(), S_OK);
    }
    void TearDown() override
    {
        // Opened before the queue is stopped, so that a test that ends early with the input closed
        // does not leave the queue's thread held there.
        renderer->In(0)->Open();
        queue.Stop();
        renderer->Stop();
        allocator->Decommit();
    }
    // Returns a sample whose data is just the bytes of number, which the renderer's record later
    // shows, so tests can check order and identity.
    ComPtr<IMediaSample> Numbered(LONG number)
    {
        ComPtr<IMediaSample> sample;
        EXPECT_EQ(allocator->GetBuffer(&sample, nullptr, nullptr, 0), S_OK);
        BYTE* data = nullptr;
        sample->GetPointer(&data);
        std::memcpy(data, &number, sizeof(number));
        sample->SetActualDataLength(sizeof(number));
        return sample;
    }

    ComPtr<MemAllocator> allocator{new MemAllocator()};
    ComPtr<RecordingRenderer> renderer{new RecordingRenderer()};
    // Declared after renderer because it is built from the renderer's pin; members are also
    // destroyed in reverse, so the queue goes first.
    OutputQueue queue{renderer->In(0)};
};

TEST_F(OutputQueueTest, CallerIsNotBlockedByABlockedReceiver)
{
    renderer->In(0)->Close();
    for (LONG n = 0; n < 5; ++n)
        ASSERT_EQ(queue.Receive(Numbered(n)), S_OK);
    ASSERT_EQ(queue.EndOfStream(), S_OK);
    // Five samples and the end of stream have been accepted by now, yet none is recorded, so the
    // calls returned without waiting for delivery.
    EXPECT_EQ(renderer->In(0)->Samples().size(), 0u);
    renderer->In(0)->Open();
    ASSERT_TRUE(renderer->In(0)->WaitForEndOfStream());
    const auto samples = renderer->In(0)->Samples();
    ASSERT_EQ(samples.size(), 5u);
    for (LONG n = 0; n < 5; ++n)
        EXPECT_EQ(samples[static_cast<std::size_t>(n)].number, n);
}

TEST_F(OutputQueueTest, FlushDropsWhatIsQueued)
{
    renderer->In(0)->Close();
    for (LONG n = 0; n < 4; ++n)
        queue.Receive(Numbered(n));
    ASSERT_EQ(queue.BeginFlush(), S_OK);
    // During a flush the sample is turned away with S_FALSE, which is a success code, so a check
    // with FAILED would not notice it.
    EXPECT_EQ(queue.Receive(Numbered(9)), S_FALSE);
    // Opened before EndFlush, so that a thread still held in the input can come out.
    renderer->In(0)->Open();
    ASSERT_EQ(queue.EndFlush(), S_OK);
    // At most the one sample the thread had already taken got through.
    EXPECT_LE(renderer->In(0)->Samples().size(), 1u);
    EXPECT_EQ(renderer->In(0)->FlushCount(), 1);
    // The dropped samples and the refused one must all have gone back to the allocator.
    EXPECT_EQ(static_cast<MemAllocator*>(allocator.Get())->Outstanding(), 0);
    // Either 0 or 1 samples got through before the flush, so the wait below counts from here.
    const std::size_t before = renderer->In(0)->Samples().size();
    ASSERT_EQ(queue.Receive(Numbered(10)), S_OK);
    ASSERT_TRUE(renderer->In(0)->WaitForSamples(before + 1));
    EXPECT_EQ(renderer->In(0)->Samples().back().number, 10);
}

TEST_F(OutputQueueTest, DownstreamFailureComesBackOnTheNextCall)
{
    renderer->In(0)->FailReceiveWith(VFW_E_RUNTIME_ERROR);
    // Nothing has failed yet when this sample is queued, so the caller still sees success.
    ASSERT_EQ(queue.Receive(Numbered(1)), S_OK);
    ASSERT_TRUE(renderer->In(0)->WaitForSamples(1));
    // The failure may not be kept yet; it is once the thread has taken the
    // sample queued after the failed one.
    HRESULT hr = queue.Receive(Numbered(2));
    if (hr == S_OK) {
        // Sample 2 was accepted before the failure was kept; once it has reached the input, the
        // failure of sample 1 must show on the call for sample 3.
        ASSERT_TRUE(renderer->In(0)->WaitForSamples(2));
        hr = queue.Receive(Numbered(3));
    }
    EXPECT_EQ(hr, VFW_E_RUNTIME_ERROR);
    // The end of the stream still gets through, or the graph would never complete.
    EXPECT_EQ(queue.EndOfStream(), S_OK);
    EXPECT_TRUE(renderer->In(0)->WaitForEndOfStream());
}

TEST_F(OutputQueueTest, StoppedQueueRefusesAndReleases)
{
    // TearDown stops the queue again, so Stop has to bear a second call.
    queue.Stop();
    EXPECT_EQ(queue.Receive(Numbered(1)), VFW_E_WRONG_STATE);
    // Shows that the queue kept no reference to the sample it refused.
    EXPECT_EQ(static_cast<MemAllocator*>(allocator.Get())->Outstanding(), 0);
}

// One thread feeds two inputs of one renderer through two queues; one input
// is stuck, yet the thread goes on and the other stream runs to its end.
TEST_F(OutputQueueTest, OneThreadFeedsTwoInputsWhileOneIsStuck)
{
    ComPtr<RecordingRenderer> both(new RecordingRenderer(2));
    OutputQueue first(both->In(0));
    OutputQueue second(both->In(1));
    ASSERT_EQ(both->Run(0), S_OK);
    ASSERT_EQ(first.Start(), S_OK);
    ASSERT_EQ(second.Start(), S_OK);
    both->In(1)->Close();
    std::thread feeder([&] {
        for (LONG n = 0; n < 6; ++n) {
            first.Receive(Numbered(n));
            second.Receive(Numbered(n));
        }
        first.EndOfStream();
        second.EndOfStream();
    });
    // Input 1 is still closed here, so the join returns only if its queue never held the feeder
    // up.
    feeder.join();
    EXPECT_TRUE(both->In(0)->WaitForEndOfStream());
    EXPECT_EQ(both->In(0)->Samples().size(), 6u);
    both->In(1)->Open();
    EXPECT_TRUE(both->In(1)->WaitForEndOfStream());
    EXPECT_EQ(both->In(1)->Samples().size(), 6u);
    first.Stop();
    second.Stop();
    both->Stop();
}

TEST(OutputQueuePins, OutputPinDeliversThroughItsQueue)
{
    ComPtr<FrameSource> source(new FrameSource(30));
    ComPtr<RecordingRenderer> renderer(new RecordingRenderer());
    source->Out()->UseOutputQueue(true);
    ASSERT_EQ(source->Out()->Connect(renderer->In(0), nullptr), S_OK);
    // The second round shows that the pin's queue works again after a stop; the record is cleared
    // so that 30 is counted afresh.
    for (int round = 0; round < 2; ++round) {
        renderer->In(0)->ClearRecord();
        // The renderer runs first, so it can take samples as soon as the source starts.
        ASSERT_EQ(renderer->Run(0), S_OK);
        ASSERT_EQ(source->Run(0), S_OK);
        ASSERT_TRUE(renderer->In(0)->WaitForEndOfStream());
        EXPECT_EQ(renderer->In(0)->Samples().size(), 30u);
        EXPECT_EQ(renderer->In(0)->LastSegmentStart(), 0);
        source->Stop();
        renderer->Stop();
    }
    Unlink(source->Out(), renderer->In(0));
}

} // namespace
} // namespace dstest
