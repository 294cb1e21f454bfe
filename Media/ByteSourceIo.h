#pragma once
// A libavformat I/O context that reads through a ByteSource.

#include "Media/ByteSource.h"
#include "Media/FFmpegHandles.h"

namespace Media {

class ByteSourceIo {
public:
    // The source must outlive this object.
    static HRESULT Create(ByteSource& source, std::unique_ptr<ByteSourceIo>* result);

    AVIOContext* Context() const { return m_context.get(); }

private:
    explicit ByteSourceIo(ByteSource& source) : m_source(source) {}

    static int ReadCallback(void* opaque, uint8_t* buffer, int size);
    static int64_t SeekCallback(void* opaque, int64_t offset, int whence);

    ByteSource& m_source;
    LONGLONG m_position = 0;
    IoContextPtr m_context;
};

} // namespace Media
