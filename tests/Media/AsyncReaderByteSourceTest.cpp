/*
 * Checks the byte source that wraps an IAsyncReader, using a reader that serves a vector from
 * memory. The tests cover reads at and past the end, failing reads, the reference held on the
 * reader, and a whole demux run through the wrapper. Each test declares the reader before the
 * source, so the source is destroyed first and can still release it.
 */
#include "Media/AsyncReaderByteSource.h"
#include "Media/Demuxer.h"
#include "MediaFixtures.h"
#include "MemoryByteSource.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Media;
using namespace MediaTest;

namespace {

// A file reader's pull interface over bytes in memory; only the calls a
// ByteSource makes do anything.
class MemoryAsyncReader final : public IAsyncReader {
public:
    explicit MemoryAsyncReader(std::vector<BYTE> bytes) : bytes_(std::move(bytes)) {}

    STDMETHODIMP QueryInterface(REFIID riid, void** object) override
    {
        if (riid == IID_IUnknown || riid == IID_IAsyncReader) {
            *object = static_cast<IAsyncReader*>(this);
            // COM hands out an interface with a reference already added for the caller.
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
    // The count is only recorded and never deletes the object, since the tests keep the reader on
    // the stack. It starts at 1 for the test itself.
    STDMETHODIMP_(ULONG) Release() override { return --references_; }
    STDMETHODIMP RequestAllocator(IMemAllocator*, ALLOCATOR_PROPERTIES*, IMemAllocator**) override { return E_NOTIMPL; }
    STDMETHODIMP Request(IMediaSample*, DWORD_PTR) override { return E_NOTIMPL; }
    STDMETHODIMP WaitForNext(DWORD, IMediaSample**, DWORD_PTR*) override { return E_NOTIMPL; }
    STDMETHODIMP SyncReadAligned(IMediaSample*) override { return E_NOTIMPL; }
    STDMETHODIMP SyncRead(LONGLONG position, LONG length, BYTE* buffer) override
    {
        if (failReads)
            return E_FAIL;
        const LONGLONG size = static_cast<LONGLONG>(bytes_.size());
        // Cuts the read to what is left: with 5 bytes, position 3 and length 8, count is 2 and the
        // result is S_FALSE. Only a full read returns S_OK.
        const LONGLONG count = std::clamp<LONGLONG>(size - position, 0, length);
        std::memcpy(buffer, bytes_.data() + position, static_cast<size_t>(count));
        return count == length ? S_OK : S_FALSE;
    }
    STDMETHODIMP Length(LONGLONG* total, LONGLONG* available) override
    {
        *total = *available = static_cast<LONGLONG>(bytes_.size());
        return S_OK;
    }
    STDMETHODIMP BeginFlush() override { return S_OK; }
    STDMETHODIMP EndFlush() override { return S_OK; }

    ULONG References() const { return references_; }
    bool failReads = false;

private:
    std::vector<BYTE> bytes_;
    ULONG references_ = 1;
};

} // namespace

TEST(AsyncReaderByteSourceTest, ReadsStopAtTheEndOfTheFile)
{
    MemoryAsyncReader reader({1, 2, 3, 4, 5});
    AsyncReaderByteSource source(&reader);
    BYTE buffer[8] = {};
    // Starts at a value no read reports, so a count that was never written would show.
    LONG got = -1;
    EXPECT_EQ(source.Read(1, 3, buffer, &got), S_OK);
    EXPECT_EQ(got, 3);
    EXPECT_EQ(buffer[0], 2);
    // Offset 3 leaves the bytes 4 and 5, so buffer[1] is the last byte of the file.
    EXPECT_EQ(source.Read(3, 8, buffer, &got), S_FALSE);
    EXPECT_EQ(got, 2);
    EXPECT_EQ(buffer[1], 5);
    EXPECT_EQ(source.Read(9, 8, buffer, &got), S_FALSE);
    EXPECT_EQ(got, 0);
    EXPECT_EQ(source.Read(-1, 8, buffer, &got), E_INVALIDARG);
    // Affects SyncRead alone, so Length below still succeeds.
    reader.failReads = true;
    EXPECT_EQ(source.Read(0, 2, buffer, &got), E_FAIL);
    EXPECT_EQ(got, 0);
    LONGLONG total = 0;
    EXPECT_EQ(source.Length(&total), S_OK);
    EXPECT_EQ(total, 5);
}

TEST(AsyncReaderByteSourceTest, HoldsTheReaderWhileAlive)
{
    MemoryAsyncReader reader({});
    {
        AsyncReaderByteSource source(&reader);
        // One reference is the test's own and the other belongs to the source; leaving the block
        // must drop the second.
        EXPECT_EQ(reader.References(), 2u);
    }
    EXPECT_EQ(reader.References(), 1u);
}

TEST(AsyncReaderByteSourceTest, DemuxesWhatTheReaderHolds)
{
    const std::string path = FixturePath(Fixture::MpegProgramMpeg2Mp2);
    MemoryAsyncReader reader(ReadWholeFile(path));
    AsyncReaderByteSource source(&reader);
    // Declared after the source it reads from, so it is destroyed before it.
    std::unique_ptr<Demuxer> demuxer;
    ASSERT_EQ(Demuxer::OpenSource(source, &demuxer), S_OK);
    EXPECT_EQ(demuxer->Kind(), ContainerKind::Mpeg2Program);
    long long video = 0;
    DemuxedPacket packet;
    while (demuxer->ReadPacket(&packet) == S_OK)
        video += packet.stream == demuxer->BestStream(AVMEDIA_TYPE_VIDEO);
    EXPECT_EQ(video, ProbePacketCount(path, "v:0"));
}
