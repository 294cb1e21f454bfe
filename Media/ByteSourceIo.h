#pragma once
// A libavformat I/O context that reads through a ByteSource.

#include "Media/ByteSource.h"
#include "Media/FFmpegHandles.h"

namespace Media {

class ByteSourceIo {
public:
    // The source must outlive this object.
    static HRESULT Create(ByteSource& source, std::unique_ptr<ByteSourceIo>* result);

    AVIOContext* Context() const { return context_.get(); }

private:
    explicit ByteSourceIo(ByteSource& source) : source_(source) {}

    static int ReadCallback(void* opaque, uint8_t* buffer, int size);
    static int64_t SeekCallback(void* opaque, int64_t offset, int whence);

    ByteSource& source_;
    LONGLONG position_ = 0;
    IoContextPtr context_;
};

} // namespace Media
