/*
 * Checks the media sample allocator: its properties, the reuse of its buffers and the waiting for
 * a free one. The fixture sets up an allocator with two buffers, and a test must call Commit
 * before GetBuffer can hand them out as samples. Dropping the last reference to a sample returns
 * its buffer to the pool. Two held samples therefore exhaust the pool, which the waiting tests use
 * to block a third request until a sample is released or Decommit is called.
 */
#include "Platform/DirectShow/Base/MemAllocator.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/Com/ComPtr.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>

namespace {

class AllocatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        allocator = new MemAllocator();
        // Two buffers of 4096 bytes, aligned to 64, each with a 16-byte prefix; later tests rely
        // on these numbers.
        ALLOCATOR_PROPERTIES wanted{2, 4096, 64, 16};
        ASSERT_EQ(allocator->SetProperties(&wanted, &actual), S_OK);
    }

    ComPtr<MemAllocator> allocator;
    ALLOCATOR_PROPERTIES actual{};
};

TEST_F(AllocatorTest, PropertiesAreKeptAndChecked)
{
    EXPECT_EQ(actual.cBuffers, 2);
    EXPECT_EQ(actual.cbBuffer, 4096);
    EXPECT_EQ(actual.cbAlign, 64);
    EXPECT_EQ(actual.cbPrefix, 16);

    ALLOCATOR_PROPERTIES badAlign{1, 100, 3, 0};
    EXPECT_EQ(allocator->SetProperties(&badAlign, &actual), VFW_E_BADALIGN);
    ALLOCATOR_PROPERTIES negative{-1, 100, 1, 0};
    EXPECT_EQ(allocator->SetProperties(&negative, &actual), E_INVALIDARG);
    EXPECT_EQ(allocator->SetProperties(nullptr, &actual), E_POINTER);

    ASSERT_EQ(allocator->Commit(), S_OK);
    ALLOCATOR_PROPERTIES again{4, 100, 1, 0};
    // Properties can change only while the allocator is not committed.
    EXPECT_EQ(allocator->SetProperties(&again, &actual), VFW_E_ALREADY_COMMITTED);
    allocator->Decommit();
}

TEST_F(AllocatorTest, BuffersAreAlignedAndReusedWithoutCopies)
{
    ASSERT_EQ(allocator->Commit(), S_OK);
    ComPtr<IMediaSample> first;
    ASSERT_EQ(allocator->GetBuffer(&first, nullptr, nullptr, 0), S_OK);
    BYTE* data = nullptr;
    ASSERT_EQ(first->GetPointer(&data), S_OK);
    EXPECT_EQ(first->GetSize(), 4096);
    // The alignment applies to the start of the prefix, not to the data. The data pointer lies 16
    // bytes after a multiple of 64, so the prefix is subtracted first.
    EXPECT_EQ((reinterpret_cast<std::uintptr_t>(data) - 16) % 64, 0u);
    // The mark must still be there when the buffer is handed out again, which shows that its
    // memory was neither cleared nor replaced.
    data[0] = 0x5A;
    first = nullptr;

    ComPtr<IMediaSample> again;
    ASSERT_EQ(allocator->GetBuffer(&again, nullptr, nullptr, 0), S_OK);
    BYTE* reused = nullptr;
    again->GetPointer(&reused);
    EXPECT_EQ(reused, data);
    EXPECT_EQ(reused[0], 0x5A);
    again = nullptr;
    EXPECT_EQ(allocator->Outstanding(), 0);
    allocator->Decommit();
}

TEST_F(AllocatorTest, GetBufferNeedsCommitAndHonoursNoWait)
{
    ComPtr<IMediaSample> sample;
    EXPECT_EQ(allocator->GetBuffer(&sample, nullptr, nullptr, 0), VFW_E_NOT_COMMITTED);
    ASSERT_EQ(allocator->Commit(), S_OK);
    ComPtr<IMediaSample> a;
    ComPtr<IMediaSample> b;
    ASSERT_EQ(allocator->GetBuffer(&a, nullptr, nullptr, 0), S_OK);
    ASSERT_EQ(allocator->GetBuffer(&b, nullptr, nullptr, 0), S_OK);
    // With both buffers held, a plain call would block here for good; the flag makes it return at
    // once.
    EXPECT_EQ(allocator->GetBuffer(&sample, nullptr, nullptr, AM_GBF_NOWAIT), VFW_E_TIMEOUT);
    EXPECT_EQ(allocator->GetBuffer(nullptr, nullptr, nullptr, 0), E_POINTER);
    allocator->Decommit();
}

TEST_F(AllocatorTest, DecommitWakesAWaitingThread)
{
    ASSERT_EQ(allocator->Commit(), S_OK);
    ComPtr<IMediaSample> a;
    ComPtr<IMediaSample> b;
    allocator->GetBuffer(&a, nullptr, nullptr, 0);
    allocator->GetBuffer(&b, nullptr, nullptr, 0);
    HRESULT waited = S_OK;
    std::thread waiter([&] {
        ComPtr<IMediaSample> c;
        waited = allocator->GetBuffer(&c, nullptr, nullptr, 0);
    });
    // Waits up to ten seconds until the thread is really blocked in GetBuffer. Without this,
    // Decommit could run first and the test would pass without waking anyone.
    EXPECT_TRUE(allocator->WaitForWaiters(1, std::chrono::seconds(10)));
    allocator->Decommit();
    // The thread writes waited, so it may be read only after the join.
    waiter.join();
    EXPECT_EQ(waited, VFW_E_NOT_COMMITTED);
}

TEST_F(AllocatorTest, ReleasingASampleWakesAWaitingThread)
{
    ASSERT_EQ(allocator->Commit(), S_OK);
    ComPtr<IMediaSample> a;
    ComPtr<IMediaSample> b;
    allocator->GetBuffer(&a, nullptr, nullptr, 0);
    allocator->GetBuffer(&b, nullptr, nullptr, 0);
    BYTE* freed = nullptr;
    // The address is kept before the release, since the waiting thread must receive exactly this
    // buffer.
    a->GetPointer(&freed);
    BYTE* got = nullptr;
    std::thread waiter([&] {
        ComPtr<IMediaSample> c;
        if (SUCCEEDED(allocator->GetBuffer(&c, nullptr, nullptr, 0)))
            c->GetPointer(&got);
    });
    EXPECT_TRUE(allocator->WaitForWaiters(1, std::chrono::seconds(10)));
    a = nullptr;
    waiter.join();
    EXPECT_EQ(got, freed);
    allocator->Decommit();
}

TEST_F(AllocatorTest, SamplesOutliveTheAllocatorReference)
{
    ASSERT_EQ(allocator->Commit(), S_OK);
    ComPtr<IMediaSample> sample;
    ASSERT_EQ(allocator->GetBuffer(&sample, nullptr, nullptr, 0), S_OK);
    allocator->Decommit();
    // The test gives up its reference while a sample is still out, so the sample's memory has to
    // stay valid without it. Writing byte 4095 touches the very end of the buffer.
    allocator = nullptr;
    BYTE* data = nullptr;
    ASSERT_EQ(sample->GetPointer(&data), S_OK);
    data[4095] = 1;
    sample = nullptr;
}

TEST_F(AllocatorTest, SamplePropertiesStartFreshEachTime)
{
    ASSERT_EQ(allocator->Commit(), S_OK);
    REFERENCE_TIME start = 10;
    REFERENCE_TIME stop = 20;
    ComPtr<IMediaSample> sample;
    // The times passed here are stored on the sample, as GetTime shows below.
    ASSERT_EQ(allocator->GetBuffer(&sample, &start, &stop, 0), S_OK);
    REFERENCE_TIME s = 0;
    REFERENCE_TIME e = 0;
    EXPECT_EQ(sample->GetTime(&s, &e), S_OK);
    EXPECT_EQ(s, 10);
    EXPECT_EQ(e, 20);
    // One byte more than the buffer holds.
    EXPECT_EQ(sample->SetActualDataLength(4097), VFW_E_BUFFER_OVERFLOW);
    EXPECT_EQ(sample->SetActualDataLength(100), S_OK);
    sample->SetSyncPoint(TRUE);
    sample->SetDiscontinuity(TRUE);
    AM_MEDIA_TYPE mt{};
    mt.majortype = MEDIATYPE_Video;
    EXPECT_EQ(sample->SetMediaType(&mt), S_OK);
    // The sample goes back with times, flags, a length and a media type set, and none of these may
    // show up on the next one.
    sample = nullptr;

    ComPtr<IMediaSample> next;
    ASSERT_EQ(allocator->GetBuffer(&next, nullptr, nullptr, 0), S_OK);
    EXPECT_EQ(next->GetTime(&s, &e), VFW_E_SAMPLE_TIME_NOT_SET);
    EXPECT_EQ(next->GetActualDataLength(), 0);
    EXPECT_EQ(next->IsSyncPoint(), S_FALSE);
    EXPECT_EQ(next->IsDiscontinuity(), S_FALSE);
    AM_MEDIA_TYPE* type = nullptr;
    // S_FALSE with a null pointer means that the sample carries no media type of its own.
    EXPECT_EQ(next->GetMediaType(&type), S_FALSE);
    EXPECT_EQ(type, nullptr);
    EXPECT_EQ(next->GetMediaTime(&s, &e), VFW_E_MEDIA_TIME_NOT_SET);
    next = nullptr;
    allocator->Decommit();
}

TEST_F(AllocatorTest, SamplesOfAnotherAllocatorAreRefused)
{
    ComPtr<MemAllocator> other(new MemAllocator());
    ALLOCATOR_PROPERTIES wanted{1, 16, 1, 0};
    ALLOCATOR_PROPERTIES got{};
    other->SetProperties(&wanted, &got);
    other->Commit();
    ComPtr<IMediaSample> foreign;
    ASSERT_EQ(other->GetBuffer(&foreign, nullptr, nullptr, 0), S_OK);
    // Refused because the sample came from the other allocator. Its own allocator refuses the
    // direct call too, as the buffer returns only when the last reference is dropped.
    EXPECT_EQ(allocator->ReleaseBuffer(foreign), E_INVALIDARG);
    EXPECT_EQ(other->ReleaseBuffer(foreign), E_INVALIDARG);  // still referenced
    foreign = nullptr;
    other->Decommit();
}

} // namespace
