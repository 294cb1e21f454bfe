/*
 * Loads files into the file reader filter and checks what its output pin offers and delivers. The
 * helpers create and load the filter, then fetch the pin's reading interface or its first media
 * type. One test compares that type with the table of splitter cases, another feeds in paths that
 * cannot be loaded. The last writes a file of known bytes and reads it directly, then through a
 * queued request, and ends with a timeout and a flush.
 */
#include "SplitterFixtures.h"

#include "Platform/Com/ComApi.h"
#include "Platform/Com/ComPtr.h"
#include "Platform/DirectShow/Base/MemAllocator.h"
#include "Platform/DirectShow/Graph/PinQueries.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"
#include "Platform/DirectShow/Mapper/SourceRule.h"
#include "Platform/Win32/CodePageText.h"

#include <gtest/gtest.h>

namespace {

// Reports through result, because ASSERT macros cannot be used in a function that returns a value.
// A failed creation gives null, but a failed Load still returns the filter, so callers have to
// check the result and not the pointer.
ComPtr<IBaseFilter> LoadedReader(const std::string& path, HRESULT* result)
{
    ComPtr<IBaseFilter> reader;
    ComPtr<IFileSourceFilter> loader;
    *result = CoCreateInstance(CLSID_AsyncReader, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                               reader.ReleaseAndGetVoidAddressOf());
    if (FAILED(*result))
        return nullptr;
    *result = reader.As(IID_IFileSourceFilter, &loader);
    if (FAILED(*result))
        return nullptr;
    *result = loader->Load(Utf8ToUtf16(path).c_str(), nullptr);
    return reader;
}

// Gives null both when the filter has no output pin and when the pin lacks the interface.
ComPtr<IAsyncReader> ReaderPin(IBaseFilter* filter)
{
    ComPtr<IAsyncReader> reader;
    const std::vector<ComPtr<IPin>> pins = FilterPins(filter, PINDIR_OUTPUT);
    if (!pins.empty())
        pins[0].As(IID_IAsyncReader, &reader);
    return reader;
}

// Looks at the first offered type only; GUID_NULL means that there was no pin or no type. The
// caller owns the enumerated type, so the subtype is copied before the type is deleted.
GUID OfferedSubtype(IBaseFilter* filter)
{
    const std::vector<ComPtr<IPin>> pins = FilterPins(filter, PINDIR_OUTPUT);
    ComPtr<IEnumMediaTypes> types;
    AM_MEDIA_TYPE* type = nullptr;
    ULONG fetched = 0;
    if (pins.empty() || FAILED(pins[0]->EnumMediaTypes(types.ReleaseAndGetAddressOf())) ||
        types->Next(1, &type, &fetched) != S_OK)
        return GUID_NULL;
    const GUID subtype = type->subtype;
    EXPECT_EQ(MEDIATYPE_Stream, type->majortype);
    DeleteMediaType(type);
    return subtype;
}

TEST(AsyncReaderTest, OffersTheSubtypeTheContentShows)
{
    for (std::size_t i = 0; i < kSplitterCaseCount; ++i) {
        const SplitterCase& test = kSplitterCases[i];
        const std::string path = FixturePath(test.fixture);
        ASSERT_FALSE(path.empty()) << FixtureFileName(test.fixture);
        HRESULT hr = E_FAIL;
        ComPtr<IBaseFilter> reader = LoadedReader(path, &hr);
        ASSERT_EQ(S_OK, hr) << FixtureFileName(test.fixture);
        EXPECT_EQ(test.readerSubtype, OfferedSubtype(reader)) << FixtureFileName(test.fixture);
    }
}

TEST(AsyncReaderTest, LoadFailsForAMissingFileOrAFolder)
{
    HRESULT hr = S_OK;
    LoadedReader(ScratchPath("no-such-file.avi"), &hr);
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), hr);
    // An empty name leaves the scratch folder itself as the path. Any failure will do here, while
    // the missing file must give its exact code.
    LoadedReader(ScratchPath(""), &hr);
    EXPECT_TRUE(FAILED(hr));
}

TEST(AsyncReaderTest, ReadsBytesSynchronouslyAndThroughRequests)
{
    const std::string path = ScratchPath("counting.bin");
    // The values wrap at 256 and neighbours always differ, so a read from the wrong offset shows.
    // Byte 995 is 6965 mod 256 = 53.
    std::vector<unsigned char> bytes(1000);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i * 7);
    WriteBytes(path, bytes);
    HRESULT hr = E_FAIL;
    ComPtr<IBaseFilter> filter = LoadedReader(path, &hr);
    ASSERT_EQ(S_OK, hr);
    ComPtr<IAsyncReader> reader = ReaderPin(filter);
    ASSERT_TRUE(reader);

    LONGLONG total = 0;
    LONGLONG available = 0;
    ASSERT_EQ(S_OK, reader->Length(&total, &available));
    EXPECT_EQ(1000, total);
    EXPECT_EQ(1000, available);
    BYTE buffer[16] = {};
    // Bytes 990 to 999 end exactly at the end of the file and count as a full read. Ten bytes from
    // 995 run five past it and give S_FALSE, which is a success code, so the exact value is
    // compared.
    ASSERT_EQ(S_OK, reader->SyncRead(990, 10, buffer));
    EXPECT_EQ(bytes[995], buffer[5]);
    EXPECT_EQ(S_FALSE, reader->SyncRead(995, 10, buffer));
    EXPECT_EQ(E_INVALIDARG, reader->SyncRead(-1, 10, buffer));

    // Two buffers of 100 bytes, alignment 1, no prefix. The allocator hands out no buffer before
    // Commit.
    ALLOCATOR_PROPERTIES wanted = {2, 100, 1, 0};
    ComPtr<IMemAllocator> allocator;
    ASSERT_EQ(S_OK, reader->RequestAllocator(nullptr, &wanted, allocator.ReleaseAndGetAddressOf()));
    ASSERT_EQ(S_OK, allocator->Commit());
    IMediaSample* sample = nullptr;
    ASSERT_EQ(S_OK, allocator->GetBuffer(&sample, nullptr, nullptr, 0));
    // A request carries its byte range in the sample times, each position multiplied by
    // 10,000,000. Positions 950 to 1050 ask for 100 bytes, just what the buffer holds; the file
    // ends at 1000, so 50 arrive.
    REFERENCE_TIME start = 950 * 10'000'000LL;
    REFERENCE_TIME stop = 1050 * 10'000'000LL;
    sample->SetTime(&start, &stop);
    ASSERT_EQ(S_OK, reader->Request(sample, 42));
    IMediaSample* done = nullptr;
    DWORD_PTR user = 0;
    // The range runs past the end: the sample holds what there was.
    EXPECT_EQ(S_FALSE, reader->WaitForNext(1000, &done, &user));
    EXPECT_EQ(sample, done);
    EXPECT_EQ(42u, user);
    EXPECT_EQ(50, done->GetActualDataLength());
    // Both pointers name the same sample but each holds its own reference, one from GetBuffer and
    // one from WaitForNext.
    sample->Release();
    done->Release();

    // No request is left, and a timeout of zero returns at once.
    EXPECT_EQ(VFW_E_TIMEOUT, reader->WaitForNext(0, &done, &user));
    // While flushing, a wait ends with an error and a null sample. EndFlush returns the pin to
    // normal use.
    ASSERT_EQ(S_OK, reader->BeginFlush());
    EXPECT_EQ(VFW_E_WRONG_STATE, reader->WaitForNext(1000, &done, &user));
    EXPECT_EQ(nullptr, done);
    ASSERT_EQ(S_OK, reader->EndFlush());
    allocator->Decommit();
}

} // namespace
