/*
 * Bridges libavformat's read and seek callbacks to a ByteSource, which takes an explicit position
 * with each read. The object keeps that position itself: reads advance it, seeks only set it, and
 * the source is touched by a seek only when its length is needed.
 */
#include "Media/ByteSourceIo.h"

#include <cstdio>
#include <new>

namespace Media {

namespace {
constexpr int BUFFER_SIZE = 64 * 1024;
}

HRESULT ByteSourceIo::Create(ByteSource& source, std::unique_ptr<ByteSourceIo>* result)
{
    if (!result)
        return E_POINTER;
    std::unique_ptr<ByteSourceIo> io(new (std::nothrow) ByteSourceIo(source));
    if (!io)
        return E_OUTOFMEMORY;
    auto* buffer = static_cast<unsigned char*>(av_malloc(BUFFER_SIZE));
    if (!buffer)
        return E_OUTOFMEMORY;
    // The object's address is the opaque pointer both callbacks cast back, so it must stay on the
    // heap at one place. The zero makes the context read-only.
    io->m_context.reset(avio_alloc_context(buffer, BUFFER_SIZE, 0, io.get(), &ReadCallback, nullptr, &SeekCallback));
    if (!io->m_context) {
        // A failed allocation does not take over the buffer.
        av_free(buffer);
        return E_OUTOFMEMORY;
    }
    *result = std::move(io);
    return S_OK;
}

int ByteSourceIo::ReadCallback(void* opaque, uint8_t* buffer, int size)
{
    auto* self = static_cast<ByteSourceIo*>(opaque);
    LONG got = 0;
    const HRESULT hr = self->m_source.Read(self->m_position, size, buffer, &got);
    if (FAILED(hr))
        return AVERROR(EIO);
    // A short read counts as success; only an empty one becomes end of file, since libavformat
    // does not accept zero as a count.
    if (got <= 0)
        return AVERROR_EOF;
    if (got > size)
        return AVERROR(EIO);
    self->m_position += got;
    return got;
}

int64_t ByteSourceIo::SeekCallback(void* opaque, int64_t offset, int whence)
{
    auto* self = static_cast<ByteSourceIo*>(opaque);
    LONGLONG total = 0;
    const bool needsLength = (whence & AVSEEK_SIZE) || (whence & ~AVSEEK_FORCE) == SEEK_END;
    if (needsLength && FAILED(self->m_source.Length(&total)))
        return AVERROR(ENOSYS);
    // A size query must leave the position alone.
    if (whence & AVSEEK_SIZE)
        return total;
    LONGLONG target = 0;
    switch (whence & ~AVSEEK_FORCE) {
    case SEEK_SET:
        target = offset;
        break;
    case SEEK_CUR:
        target = self->m_position + offset;
        break;
    case SEEK_END:
        target = total + offset;
        break;
    default:
        return AVERROR(EINVAL);
    }
    if (target < 0)
        return AVERROR(EINVAL);
    self->m_position = target;
    return target;
}

} // namespace Media
