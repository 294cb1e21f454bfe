#pragma once
// A ByteSource over a file reader's IAsyncReader, so that a splitter's
// input pin can feed libavformat.

#include "Media/ByteSource.h"
#include "Platform/Com/ComPtr.h"
#include "Platform/DirectShow/Interfaces/PinInterfaces.h"

namespace Media {

class AsyncReaderByteSource final : public ByteSource {
public:
    // Holds a reference to the reader.
    explicit AsyncReaderByteSource(IAsyncReader* reader) : m_reader(reader) {}

    HRESULT Read(LONGLONG position, LONG length, BYTE* buffer, LONG* got) override;
    HRESULT Length(LONGLONG* total) override;

private:
    ComPtr<IAsyncReader> m_reader;
};

} // namespace Media
