/*
 * Puts a transform filter between the frame source and the recording renderer and runs the same
 * tests in place and in copy mode. SetUp creates the transform and renderer and joins all three
 * filters to an event graph, Connect links them from the source down, and Run starts them from the
 * renderer up. NumberTransform changes frame numbers by a fixed rule, so the recorded numbers show
 * which mode handled a sample. The final test needs no transform: it calls an input pin by hand to
 * check when samples are accepted.
 */
#include "TestFilters.h"

#include "Platform/DirectShow/Base/TransformFilter.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <thread>

namespace dstest {
namespace {

constexpr CLSID CLSID_TestTransform = {0x3E0B6A41, 0x1C55, 0x4B7E, {0x8D, 0x21, 0x6A, 0x0F, 0x44, 0x9C, 0x20, 0x03}};

// In place: adds 1000 to the frame number. Copy: turns TestA into TestB and
// writes the frame number times two.
class NumberTransform final : public TransformFilter {
public:
    explicit NumberTransform(Mode mode) : TransformFilter(CLSID_TestTransform, mode), m_mode(mode) {}

    void FailAt(LONG number) { m_failAt = number; }

protected:
    HRESULT CheckInputType(const MediaType& mt) override
    {
        // The input takes TestA only, although the renderer accepts both subtypes, so TestB at the
        // renderer has to come from copy mode.
        return mt.majortype == MEDIATYPE_Video && mt.subtype == SUBTYPE_TestA ? S_OK : S_FALSE;
    }
    HRESULT CheckTransform(const MediaType& in, const MediaType& out) override
    {
        // In place, the type rules are left to the base class. Copy mode looks only at the output
        // subtype.
        if (m_mode == Mode::InPlace)
            return TransformFilter::CheckTransform(in, out);
        return out.subtype == SUBTYPE_TestB ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    }
    HRESULT GetOutputType(int position, MediaType* mt) override
    {
        if (m_mode == Mode::InPlace)
            return TransformFilter::GetOutputType(position, mt);
        if (position > 0)
            return VFW_S_NO_MORE_ITEMS;
        *mt = FrameType(SUBTYPE_TestB);
        return S_OK;
    }
    HRESULT TransformInPlace(IMediaSample* sample) override
    {
        LONG number = 0;
        BYTE* data = nullptr;
        sample->GetPointer(&data);
        std::memcpy(&number, data, sizeof(number));
        // Compared before the number is changed, so m_failAt means the source's frame number in
        // both modes.
        if (number == m_failAt)
            return E_UNEXPECTED;
        // The result goes back into the same buffer: frame 3 leaves as 1003 and the source's value
        // is overwritten.
        number += 1000;
        std::memcpy(data, &number, sizeof(number));
        return S_OK;
    }
    HRESULT Transform(IMediaSample* in, IMediaSample* out) override
    {
        BYTE* from = nullptr;
        BYTE* to = nullptr;
        in->GetPointer(&from);
        out->GetPointer(&to);
        LONG number = 0;
        std::memcpy(&number, from, sizeof(number));
        if (number == m_failAt)
            return E_UNEXPECTED;
        // Frame 3 leaves as 6, and the input buffer stays as it was.
        number *= 2;
        std::memcpy(to, &number, sizeof(number));
        // Only the data length is copied here. The tests still expect the source's start times on
        // the output, so those have to be carried over outside this method.
        return out->SetActualDataLength(in->GetActualDataLength());
    }

private:
    const Mode m_mode;
    LONG m_failAt = -1;
};

class TransformTest : public ::testing::TestWithParam<TransformFilter::Mode> {
protected:
    void SetUp() override
    {
        transform = new NumberTransform(GetParam());
        renderer = new RecordingRenderer(1, {SUBTYPE_TestA, SUBTYPE_TestB});
        for (FilterBase* f : {static_cast<FilterBase*>(source.Get()), static_cast<FilterBase*>(transform.Get()),
                              static_cast<FilterBase*>(renderer.Get())})
            f->JoinFilterGraph(&graph, u"F");
    }
    void Connect()
    {
        // The input side has to be connected first, because the output offers no media types until
        // the input has one.
        ASSERT_EQ(source->Out()->Connect(transform->Input(), nullptr), S_OK);
        ASSERT_EQ(transform->Output()->Connect(renderer->In(0), nullptr), S_OK);
    }
    void Run()
    {
        // Started from the renderer up, so that each filter is ready to receive before the one
        // feeding it begins to deliver.
        ASSERT_EQ(renderer->Run(0), S_OK);
        ASSERT_EQ(transform->Run(0), S_OK);
        ASSERT_EQ(source->Run(0), S_OK);
    }
    void TearDown() override
    {
        // Runs after tests that have already stopped the filters, so each Stop has to accept being
        // repeated.
        renderer->Stop();
        transform->Stop();
        source->Stop();
        Unlink(source->Out(), transform->Input());
        Unlink(transform->Output(), renderer->In(0));
        for (FilterBase* f : {static_cast<FilterBase*>(source.Get()), static_cast<FilterBase*>(transform.Get()),
                              static_cast<FilterBase*>(renderer.Get())})
            f->JoinFilterGraph(nullptr, nullptr);
    }
    bool InPlace() const { return GetParam() == TransformFilter::Mode::InPlace; }

    EventGraph graph;
    ComPtr<FrameSource> source{new FrameSource(20)};
    ComPtr<NumberTransform> transform;
    ComPtr<RecordingRenderer> renderer;
};

TEST_P(TransformTest, OutputTypesFollowTheInput)
{
    ComPtr<IEnumMediaTypes> types;
    ASSERT_EQ(transform->Output()->EnumMediaTypes(&types), S_OK);
    AM_MEDIA_TYPE* mt = nullptr;
    // With no input type yet, the list is empty and the connection attempt below finds nothing to
    // agree on.
    EXPECT_EQ(types->Next(1, &mt, nullptr), S_FALSE);
    EXPECT_EQ(transform->Output()->Connect(renderer->In(0), nullptr), VFW_E_NO_ACCEPTABLE_TYPES);

    ASSERT_EQ(source->Out()->Connect(transform->Input(), nullptr), S_OK);
    // Connecting the input changed the output's type list, so the enumerator made earlier is stale
    // until Reset.
    EXPECT_EQ(types->Next(1, &mt, nullptr), VFW_E_ENUM_OUT_OF_SYNC);
    types->Reset();
    ASSERT_EQ(types->Next(1, &mt, nullptr), S_OK);
    EXPECT_EQ(mt->subtype, InPlace() ? SUBTYPE_TestA : SUBTYPE_TestB);
    // Next hands the media type to the caller, who has to free it.
    DeleteMediaType(mt);
}

TEST_P(TransformTest, SamplesAreTransformedAndDeliveredFromReceive)
{
    Connect();
    Run();
    ASSERT_TRUE(graph.WaitFor(EC_COMPLETE));
    const auto samples = renderer->In(0)->Samples();
    ASSERT_EQ(samples.size(), 20u);
    // Written lists the source's buffers in frame order, so entry i belongs to sample i. Buffers
    // may be reused, but each pair is still compared by frame.
    const auto written = source->Out()->Written();
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const LONG n = static_cast<LONG>(i);
        EXPECT_EQ(samples[i].number, InPlace() ? n + 1000 : n * 2);
        EXPECT_EQ(samples[i].start, n * kFrame);
        // In place, the renderer sees the very buffer the source filled.
        EXPECT_EQ(samples[i].pointer == written[i], InPlace());
    }
}

TEST_P(TransformTest, FailingTransformAbortsAndEndsTheStream)
{
    Connect();
    // Frames 0 to 6 pass, which gives the seven samples below. EC_COMPLETE still follows the
    // abort, so waiting for it works here too.
    transform->FailAt(7);
    Run();
    ASSERT_TRUE(graph.WaitFor(EC_COMPLETE));
    EXPECT_EQ(graph.Count(EC_ERRORABORT), 1);
    EXPECT_EQ(renderer->In(0)->Samples().size(), 7u);
}

TEST_P(TransformTest, SeekingOnTheOutputReachesTheSource)
{
    ComPtr<IMediaSeeking> seeking;
    ASSERT_EQ(transform->Output()->QueryInterface(IID_IMediaSeeking, reinterpret_cast<void**>(&seeking)), S_OK);
    LONGLONG duration = 0;
    // The seeking interface exists before any connection but has nowhere to pass calls. The same
    // pointer has to work once Connect has run.
    EXPECT_EQ(seeking->GetDuration(&duration), VFW_E_NOT_CONNECTED);
    Connect();
    ASSERT_EQ(seeking->GetDuration(&duration), S_OK);
    EXPECT_EQ(duration, 20 * kFrame);
    // Of the source's 20 frames, 15 to 19 are left, so five samples arrive.
    LONGLONG start = 15 * kFrame;
    ASSERT_EQ(seeking->SetPositions(&start, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning), S_OK);
    Run();
    ASSERT_TRUE(renderer->In(0)->WaitForEndOfStream());
    EXPECT_EQ(renderer->In(0)->Samples().size(), 5u);
    EXPECT_EQ(renderer->In(0)->LastSegmentStart(), start);
}

// Runs, seeks while running and stops in changing order and timing, with
// the transform delivering through its output queue: no deadlock, and
// nothing arrives once everything is stopped.
TEST_P(TransformTest, SeekAndStopWhileStreamingThroughAQueue)
{
    // Replaces the 20-frame source from SetUp so that the stream does not run out during the
    // rounds.
    source = new FrameSource(EndlessFrames());
    transform->Output()->UseOutputQueue(true);
    Connect();
    ComPtr<IMediaSeeking> seeking;
    ASSERT_EQ(transform->Output()->QueryInterface(IID_IMediaSeeking, reinterpret_cast<void**>(&seeking)), S_OK);
    std::mt19937 random(11);
    for (int round = 0; round < 100; ++round) {
        Run();
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 300));
        // Seeks happen every third round and the stop order changes every round, so seeks meet
        // both orders: round 0 stops the source first, round 3 the renderer.
        if (round % 3 == 0) {
            LONGLONG start = static_cast<LONGLONG>(random() % 1000) * kFrame;
            ASSERT_EQ(seeking->SetPositions(&start, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning),
                      S_OK);
        }
        if (round % 2) {
            renderer->Stop();
            transform->Stop();
            source->Stop();
        } else {
            source->Stop();
            transform->Stop();
            renderer->Stop();
        }
        // Samples still in the queue must not arrive after the three stops, so the count has to
        // hold through the sleep.
        const std::size_t seen = renderer->In(0)->Samples().size();
        std::this_thread::sleep_for(std::chrono::microseconds(50));
        ASSERT_EQ(renderer->In(0)->Samples().size(), seen);
        renderer->In(0)->ClearRecord();
    }
    // Seeking and stopping interrupt deliveries, but those refusals must not be reported as stream
    // errors.
    EXPECT_EQ(graph.Count(EC_ERRORABORT), 0);
}

// Each TEST_P above runs once for each mode; InPlace() picks the expected values.
INSTANTIATE_TEST_SUITE_P(Modes, TransformTest,
                         ::testing::Values(TransformFilter::Mode::InPlace, TransformFilter::Mode::Copy));

TEST(InputPinState, ReceiveFollowsStateFlushAndEndOfStream)
{
    ComPtr<FrameSource> source(new FrameSource(1));
    ComPtr<RecordingRenderer> renderer(new RecordingRenderer());
    ASSERT_EQ(source->Out()->Connect(renderer->In(0), nullptr), S_OK);
    IMemAllocator* allocator = source->Out()->Allocator();
    // The source never runs in this test, so its allocator is committed by hand to obtain a
    // sample.
    ASSERT_EQ(allocator->Commit(), S_OK);
    ComPtr<IMediaSample> sample;
    ASSERT_EQ(allocator->GetBuffer(&sample, nullptr, nullptr, 0), S_OK);
    RecordingPin* in = renderer->In(0);

    // The renderer is still stopped, so both calls are refused and neither reaches the recording
    // overrides.
    EXPECT_EQ(in->Receive(sample), VFW_E_WRONG_STATE);
    EXPECT_EQ(in->EndOfStream(), VFW_E_WRONG_STATE);
    EXPECT_EQ(in->Receive(nullptr), E_POINTER);
    ASSERT_EQ(renderer->Run(0), S_OK);
    EXPECT_EQ(in->Receive(sample), S_OK);
    EXPECT_EQ(in->BeginFlush(), S_OK);
    // During a flush the sample is turned away with S_FALSE, which is not an error code. EndFlush
    // makes the pin accept samples again.
    EXPECT_EQ(in->Receive(sample), S_FALSE);
    EXPECT_EQ(in->EndFlush(), S_OK);
    EXPECT_EQ(in->Receive(sample), S_OK);
    EXPECT_EQ(in->EndOfStream(), S_OK);
    // After the end of stream further samples are rejected until a flush clears that state, as the
    // next three calls show.
    EXPECT_EQ(in->Receive(sample), VFW_E_SAMPLE_REJECTED_EOS);
    EXPECT_EQ(in->BeginFlush(), S_OK);
    EXPECT_EQ(in->EndFlush(), S_OK);
    EXPECT_EQ(in->Receive(sample), S_OK);
    // The three are the first accepted sample and one after each flush. Refused calls leave no
    // record, so the early EndOfStream is not counted either.
    EXPECT_EQ(in->Samples().size(), 3u);
    EXPECT_EQ(in->EndOfStreamCount(), 1);

    // The sample goes back before Decommit, since an allocator can free its memory only once its
    // buffers have been returned.
    sample = nullptr;
    renderer->Stop();
    allocator->Decommit();
    Unlink(source->Out(), renderer->In(0));
}

} // namespace
} // namespace dstest
