#include "Media/AsyncReaderByteSource.h"

#include <algorithm>

namespace Media {

HRESULT AsyncReaderByteSource::Read(LONGLONG position, LONG length, BYTE* buffer, LONG* got)
{
    if (!got || (!buffer && length > 0))
        return E_POINTER;
    *got = 0;
    if (!m_reader)
        return E_UNEXPECTED;
    if (position < 0 || length < 0)
        return E_INVALIDARG;
    LONGLONG total = 0;
    HRESULT hr = Length(&total);
    if (FAILED(hr))
        return hr;
    // SyncRead tells only that it fell short, not by how much: ask for no
    // more than the file holds.
    const LONG count = static_cast<LONG>(std::clamp<LONGLONG>(total - position, 0, length));
    if (count > 0) {
        hr = m_reader->SyncRead(position, count, buffer);
        if (FAILED(hr))
            return hr;
        if (hr != S_OK)
            return E_FAIL;
    }
    *got = count;
    return count == length ? S_OK : S_FALSE;
}

HRESULT AsyncReaderByteSource::Length(LONGLONG* total)
{
    if (!total)
        return E_POINTER;
    if (!m_reader)
        return E_UNEXPECTED;
    LONGLONG available = 0;
    return m_reader->Length(total, &available);
}

} // namespace Media
