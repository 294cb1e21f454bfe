/*
 * Fetches a sample's buffer and length, writing the outputs only after all checks pass; an empty
 * sample succeeds with size 0, possibly with a null pointer.
 */
#include "Platform/DirectShow/Base/SampleBytes.h"

HRESULT SampleBytes(IMediaSample* sample, const BYTE** data, LONG* size)
{
    if (!sample || !data || !size)
        return E_POINTER;
    BYTE* buffer = nullptr;
    HRESULT hr = sample->GetPointer(&buffer);
    if (FAILED(hr))
        return hr;
    const LONG length = sample->GetActualDataLength();
    if (length < 0 || (length > 0 && !buffer))
        return E_INVALIDARG;
    *data = buffer;
    *size = length;
    return S_OK;
}
