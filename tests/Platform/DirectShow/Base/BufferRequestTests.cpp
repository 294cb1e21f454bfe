/*
 * Checks how RequestBuffers turns an input's buffer request and two minimums into a SetProperties
 * call, and which result it hands back. A fake allocator stores the properties it is asked for,
 * then either returns a preset failure or grants them with the size capped. The table cases
 * compare the stored request field by field, while the two failure tests drive the error results
 * through the cap and the preset code.
 */
#include "Platform/DirectShow/Base/BufferRequest.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Records what it was asked for and grants at most maxBytes per buffer, or
// fails with refusal.
class RecordingAllocator final : public IMemAllocator {
public:
    STDMETHODIMP QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    // The allocator lives on the test's stack, so the count is a constant and Release deletes
    // nothing.
    STDMETHODIMP_(ULONG) AddRef() override { return 1; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }

    STDMETHODIMP SetProperties(ALLOCATOR_PROPERTIES* pRequest, ALLOCATOR_PROPERTIES* pActual) override
    {
        // Stored before the refusal check, so a refused request is recorded too.
        asked = *pRequest;
        if (FAILED(refusal))
            return refusal;
        *pActual = *pRequest;
        // Only the size is cut; count, alignment and prefix are granted as asked. The call still
        // returns S_OK, so a caller learns of a short grant only by comparing pActual with its
        // request.
        pActual->cbBuffer = std::min(pRequest->cbBuffer, maxBytes);
        return S_OK;
    }
    STDMETHODIMP GetProperties(ALLOCATOR_PROPERTIES*) override { return E_NOTIMPL; }
    STDMETHODIMP Commit() override { return E_NOTIMPL; }
    STDMETHODIMP Decommit() override { return E_NOTIMPL; }
    STDMETHODIMP GetBuffer(IMediaSample**, REFERENCE_TIME*, REFERENCE_TIME*, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP ReleaseBuffer(IMediaSample*) override { return E_NOTIMPL; }

    ALLOCATOR_PROPERTIES asked{};
    // Above every size in the table, whose largest is 65536, so those cases are granted in full.
    LONG maxBytes = 1 << 20;
    HRESULT refusal = S_OK;
};

struct RequestCase {
    const char* name;
    ALLOCATOR_PROPERTIES request;
    LONG minBuffers;
    LONG minBytes;
    // The request the allocator must see: count and size are each the larger of request and
    // minimum, and an alignment of 0 becomes 1.
    ALLOCATOR_PROPERTIES asked;
};

class BufferRequestTest : public ::testing::TestWithParam<RequestCase> {};

TEST_P(BufferRequestTest, RaisesTheInputsRequestToTheMinimums)
{
    const RequestCase& c = GetParam();
    RecordingAllocator allocator;
    EXPECT_EQ(RequestBuffers(&allocator, c.request, c.minBuffers, c.minBytes), S_OK);
    EXPECT_EQ(allocator.asked.cBuffers, c.asked.cBuffers);
    EXPECT_EQ(allocator.asked.cbBuffer, c.asked.cbBuffer);
    EXPECT_EQ(allocator.asked.cbAlign, c.asked.cbAlign);
    EXPECT_EQ(allocator.asked.cbPrefix, c.asked.cbPrefix);
}

// {cBuffers, cbBuffer, cbAlign, cbPrefix}
INSTANTIATE_TEST_SUITE_P(
    Requests, BufferRequestTest,
    ::testing::Values(RequestCase{"empty_request", {0, 0, 0, 0}, 3, 4096, {3, 4096, 1, 0}},
                      RequestCase{"larger_request_kept", {8, 65536, 16, 4}, 3, 4096, {8, 65536, 16, 4}},
                      RequestCase{"only_size_raised", {6, 100, 1, 0}, 1, 4096, {6, 4096, 1, 0}},
                      RequestCase{"only_count_raised", {1, 8192, 8, 0}, 4, 4096, {4, 8192, 8, 0}}),
    [](const ::testing::TestParamInfo<RequestCase>& info) { return info.param.name; });

TEST(BufferRequestFailureTest, SmallerBuffersThanAskedFail)
{
    RecordingAllocator allocator;
    allocator.maxBytes = 4095;
    EXPECT_EQ(RequestBuffers(&allocator, {0, 0, 0, 0}, 1, 4096), E_FAIL);
    // A larger request from the input must be met too, not only the minimum.
    allocator.maxBytes = 5000;
    // 5000 bytes would cover the minimum of 4096, but the input asked for 6000.
    EXPECT_EQ(RequestBuffers(&allocator, {1, 6000, 1, 0}, 1, 4096), E_FAIL);
}

TEST(BufferRequestFailureTest, AllocatorErrorIsHandedBack)
{
    RecordingAllocator allocator;
    allocator.refusal = VFW_E_ALREADY_COMMITTED;
    EXPECT_EQ(RequestBuffers(&allocator, {0, 0, 0, 0}, 1, 1), VFW_E_ALREADY_COMMITTED);
}

} // namespace
