/*
 * Checks the pull model, where the input pin's own thread fetches data through the output pin's
 * IAsyncReader. One filter serves ranges of a byte pattern from memory; the other appends each
 * chunk under a mutex and wakes waiting tests through a condition variable. Tests connect the two,
 * run only the sink, where the pulling happens, and compare what was collected. Further cases
 * cover a limited range, a failing read, a stop in the middle and a peer without IAsyncReader.
 */
#include "TestFilters.h"

#include "Platform/DirectShow/Base/PullPin.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace dstest {
namespace {

constexpr CLSID CLSID_MemoryReader = {0x3E0B6A41, 0x1C55, 0x4B7E, {0x8D, 0x21, 0x6A, 0x0F, 0x44, 0x9C, 0x20, 0x04}};
constexpr CLSID CLSID_ByteSink = {0x3E0B6A41, 0x1C55, 0x4B7E, {0x8D, 0x21, 0x6A, 0x0F, 0x44, 0x9C, 0x20, 0x05}};

// The output pin of a reader over bytes in memory; it can fail after a given offset.
// A pull-model output pin: it offers IAsyncReader instead of pushing samples.
class MemoryReaderPin final : public PinBase, public IAsyncReader {
public:
    MemoryReaderPin(FilterBase* filter, std::vector<BYTE> bytes)
        : PinBase(filter, PINDIR_OUTPUT, u"Output"), m_bytes(std::move(bytes))
    {
    }

    // Answers for IAsyncReader here, because this class adds that base to PinBase, and passes
    // other interfaces on. A PullPin refuses a peer that does not offer it.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (ppv && riid == IID_IAsyncReader) {
            *ppv = static_cast<IAsyncReader*>(this);
            AddRef();
            return S_OK;
        }
        return PinBase::QueryInterface(riid, ppv);
    }
    // Both bases bring in AddRef and Release; forwarding to PinBase keeps one count, whichever
    // interface a caller holds.
    STDMETHODIMP_(ULONG) AddRef() override { return PinBase::AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return PinBase::Release(); }

    HRESULT CheckMediaType(const MediaType& mt) override { return mt.majortype == MEDIATYPE_Stream ? S_OK : S_FALSE; }
    HRESULT GetMediaType(int position, MediaType* mt) override
    {
        if (position != 0)
            return VFW_S_NO_MORE_ITEMS;
        *mt = MediaType(MEDIATYPE_Stream, MEDIASUBTYPE_Avi, FORMAT_None);
        return S_OK;
    }

    void FailAfter(LONGLONG offset) { m_failAfter = offset; }

    STDMETHODIMP RequestAllocator(IMemAllocator* pPreferred, ALLOCATOR_PROPERTIES* pProps,
                                  IMemAllocator** ppActual) override
    {
        if (!pPreferred || !pProps || !ppActual)
            return E_POINTER;
        ALLOCATOR_PROPERTIES actual{};
        // The reader has no allocator of its own: it settles the properties on the caller's and
        // hands that one back.
        const HRESULT hr = pPreferred->SetProperties(pProps, &actual);
        if (FAILED(hr))
            return hr;
        // This reference goes to the caller through ppActual, in addition to the one it already
        // holds.
        pPreferred->AddRef();
        *ppActual = pPreferred;
        return S_OK;
    }
    STDMETHODIMP Request(IMediaSample*, DWORD_PTR) override { return E_NOTIMPL; }
    STDMETHODIMP WaitForNext(DWORD, IMediaSample**, DWORD_PTR*) override { return E_NOTIMPL; }
    // The byte range travels in the sample's times, with one byte as 10,000,000 units of 100 ns.
    // Times of 10,240,000,000 and 20,480,000,000 mean offset 1024 and length 1024. The data length
    // is set only after a good read.
    STDMETHODIMP SyncReadAligned(IMediaSample* pSample) override
    {
        REFERENCE_TIME from = 0;
        REFERENCE_TIME to = 0;
        pSample->GetTime(&from, &to);
        const LONGLONG start = from / 10000000;
        const LONG length = static_cast<LONG>(to / 10000000 - start);
        BYTE* data = nullptr;
        pSample->GetPointer(&data);
        const HRESULT hr = SyncRead(start, length, data);
        if (SUCCEEDED(hr))
            pSample->SetActualDataLength(length);
        return hr;
    }
    STDMETHODIMP SyncRead(LONGLONG llPosition, LONG lLength, BYTE* pBuffer) override
    {
        // Only the start of a read counts: with a limit of 3000, a read of 1024 bytes at 2048
        // still succeeds and the one at 3072 fails.
        if (m_failAfter >= 0 && llPosition >= m_failAfter)
            return E_FAIL;
        // A range must lie wholly inside the data, as there are no short reads. With 10000 bytes,
        // a read at 9216 may be 784 long but not 1024, so the caller has to trim its last chunk.
        if (llPosition < 0 || lLength < 0 || llPosition + lLength > static_cast<LONGLONG>(m_bytes.size()))
            return E_INVALIDARG;
        std::memcpy(pBuffer, m_bytes.data() + llPosition, static_cast<std::size_t>(lLength));
        return S_OK;
    }
    STDMETHODIMP Length(LONGLONG* pTotal, LONGLONG* pAvailable) override
    {
        *pTotal = *pAvailable = static_cast<LONGLONG>(m_bytes.size());
        return S_OK;
    }
    STDMETHODIMP BeginFlush() override { return S_OK; }
    STDMETHODIMP EndFlush() override { return S_OK; }

private:
    // Never changes after construction, so the pulling thread can read it without a lock.
    const std::vector<BYTE> m_bytes;
    // A negative offset means that reads do not fail on purpose.
    LONGLONG m_failAfter = -1;
};

class MemoryReader final : public FilterBase {
public:
    explicit MemoryReader(std::vector<BYTE> bytes) : FilterBase(CLSID_MemoryReader)
    {
        m_out = AddPin(std::make_unique<MemoryReaderPin>(this, std::move(bytes)));
    }
    MemoryReaderPin* Out() const { return m_out; }

private:
    // Points at the pin that was given to AddPin through a unique_ptr, so it is not deleted here.
    MemoryReaderPin* m_out;
};

class CollectingPullPin final : public PullPin {
public:
    CollectingPullPin(FilterBase* filter, LONG chunk) : PullPin(filter, u"Input", true, chunk) {}

    HRESULT CheckMediaType(const MediaType& mt) override { return mt.majortype == MEDIATYPE_Stream ? S_OK : S_FALSE; }

    // Returns a copy made under the lock, so the test can compare it while the pulling thread goes
    // on appending.
    std::vector<BYTE> Bytes()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_bytes;
    }
    bool WaitForEnd()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        // The predicate's value is the result: false if the end has not come within kWait. It also
        // covers an end that came before the wait began.
        return m_changed.wait_for(lock, kWait, [this] { return m_ended; });
    }
    bool WaitForBytes(std::size_t count)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        return m_changed.wait_for(lock, kWait, [&] { return m_bytes.size() >= count; });
    }
    bool Pulling()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_pulling;
    }

protected:
    // Runs on the pulling thread. The flag is set under a lock of its own, which is let go before
    // the data is taken, so that Pulling can see a delivery that has begun but not finished.
    HRESULT OnPulledData(IMediaSample* sample, LONGLONG position) override
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_pulling = true;
        }
        BYTE* data = nullptr;
        sample->GetPointer(&data);
        std::lock_guard<std::mutex> lock(m_lock);
        // Chunks must follow each other without gap or overlap. With a start of 2500 and 1024
        // bytes collected, the next position has to be 3524.
        EXPECT_EQ(position, m_first + static_cast<LONGLONG>(m_bytes.size()));
        m_bytes.insert(m_bytes.end(), data, data + sample->GetActualDataLength());
        m_pulling = false;
        m_changed.notify_all();
        return S_OK;
    }
    // Comes after a failed read as well as after the last byte, so WaitForEnd alone does not prove
    // that the data is complete.
    void OnEndOfData() override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_ended = true;
        m_changed.notify_all();
    }

public:
    // The offset of the first expected byte. Set it before Run, because the pulling thread reads
    // it while checking positions.
    LONGLONG m_first = 0;

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<BYTE> m_bytes;
    bool m_pulling = false;
    bool m_ended = false;
};

class ByteSink final : public FilterBase {
public:
    explicit ByteSink(LONG chunk) : FilterBase(CLSID_ByteSink)
    {
        m_in = AddPin(std::make_unique<CollectingPullPin>(this, chunk));
    }
    CollectingPullPin* In() const { return m_in; }

private:
    CollectingPullPin* m_in;
};

std::vector<BYTE> Pattern(std::size_t size)
{
    std::vector<BYTE> bytes(size);
    // The cast keeps the low byte: byte 0 is 3, byte 1 is 10, byte 36 is 255 and byte 37 wraps to
    // 6. As 7 is odd, any 256 neighbouring bytes all differ.
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<BYTE>(i * 7 + 3);
    return bytes;
}

class PullPinTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The sink stops first, which ends its pulling thread before the reader is stopped and the
        // pins are unlinked.
        sink->Stop();
        reader->Stop();
        Unlink(reader->Out(), sink->In());
        sink->JoinFilterGraph(nullptr, nullptr);
    }

    // Declared first and so destroyed last, after the filters that may have joined it.
    EventGraph graph;
    ComPtr<MemoryReader> reader{new MemoryReader(Pattern(10000))};
    ComPtr<ByteSink> sink{new ByteSink(1024)};
};

TEST_F(PullPinTest, ReadsEveryByteInOrder)
{
    ASSERT_EQ(reader->Out()->Connect(sink->In(), nullptr), S_OK);
    EXPECT_NE(sink->In()->Reader(), nullptr);
    ASSERT_EQ(sink->Run(0), S_OK);
    ASSERT_TRUE(sink->In()->WaitForEnd());
    // 10000 is no multiple of the chunk size of 1024, so this also covers a shorter last chunk of
    // 784 bytes after nine full ones.
    EXPECT_EQ(sink->In()->Bytes(), Pattern(10000));
}

TEST_F(PullPinTest, ReadsTheGivenRange)
{
    ASSERT_EQ(reader->Out()->Connect(sink->In(), nullptr), S_OK);
    ASSERT_EQ(sink->In()->SetRange(2500, 4000), S_OK);
    // A stop before the start is refused and must leave the range set above in force.
    EXPECT_EQ(sink->In()->SetRange(10, 5), E_INVALIDARG);
    sink->In()->m_first = 2500;
    ASSERT_EQ(sink->Run(0), S_OK);
    ASSERT_TRUE(sink->In()->WaitForEnd());
    const auto all = Pattern(10000);
    // The stop offset is exclusive: bytes 2500 to 3999 arrive, 1500 in all.
    EXPECT_EQ(sink->In()->Bytes(), std::vector<BYTE>(all.begin() + 2500, all.begin() + 4000));
}

TEST_F(PullPinTest, ReadFailurePostsErrorAbortAndEndsTheData)
{
    ASSERT_EQ(reader->Out()->Connect(sink->In(), nullptr), S_OK);
    reader->Out()->FailAfter(3000);
    sink->JoinFilterGraph(&graph, u"Sink");
    ASSERT_EQ(sink->Run(0), S_OK);
    ASSERT_TRUE(sink->In()->WaitForEnd());
    // Waited for separately, so the test does not depend on whether the event or the end of data
    // comes first.
    EXPECT_TRUE(graph.WaitFor(EC_ERRORABORT));
    EXPECT_EQ(graph.Events().front().param1, E_FAIL);
    // The reads at 0, 1024 and 2048 start below 3000 and succeed; the one at 3072 fails, leaving
    // three whole chunks.
    EXPECT_EQ(sink->In()->Bytes().size(), 3072u);
}

TEST_F(PullPinTest, StopWhileReadingJoinsTheThread)
{
    // 4 MiB in chunks of 16 bytes takes 262144 reads, so the stop after about sixteen of them
    // falls far from the end.
    ComPtr<MemoryReader> big(new MemoryReader(Pattern(4 << 20)));
    ComPtr<ByteSink> slow(new ByteSink(16));
    ASSERT_EQ(big->Out()->Connect(slow->In(), nullptr), S_OK);
    ASSERT_EQ(slow->Run(0), S_OK);
    // Stopped while reading: some chunks are in, most of the data is not.
    ASSERT_TRUE(slow->In()->WaitForBytes(16 * 16));
    ASSERT_EQ(slow->Stop(), S_OK);
    // Stop returns with the thread joined: no chunk is half delivered, and
    // none comes after the pin is disconnected.
    EXPECT_FALSE(slow->In()->Pulling());
    const std::size_t read = slow->In()->Bytes().size();
    EXPECT_LT(read, std::size_t{4} << 20);
    Unlink(big->Out(), slow->In());
    EXPECT_EQ(slow->In()->Bytes().size(), read);
}

TEST(PullPinConnect, PeerWithoutAsyncReaderIsRefused)
{
    ComPtr<FrameSource> source(new FrameSource(1));
    ComPtr<ByteSink> sink(new ByteSink(64));
    // The push pin wants IMemInputPin, the pull pin IAsyncReader.
    EXPECT_EQ(source->Out()->Connect(sink->In(), nullptr), E_NOINTERFACE);
    const MediaType frames = FrameType(SUBTYPE_TestA);
    // Asks the input directly, so that this refusal comes from the pull pin and not from the push
    // pin's own demand.
    EXPECT_EQ(sink->In()->ReceiveConnection(source->Out(), &frames), E_NOINTERFACE);
    EXPECT_FALSE(sink->In()->IsConnected());
}

} // namespace
} // namespace dstest
