#pragma once
// Random-access bytes a demuxer can read from: a file reader's IAsyncReader
// stands behind it in the source filters.

#include "Platform/Win32/HResult.h"

namespace Media {

struct ByteSource {
    // Reads up to length bytes at position. S_OK when all were read, S_FALSE
    // when the end came first; *got holds the count either way.
    virtual HRESULT Read(LONGLONG position, LONG length, BYTE* buffer, LONG* got) = 0;
    virtual HRESULT Length(LONGLONG* total) = 0;

protected:
    ~ByteSource() = default;
};

} // namespace Media
