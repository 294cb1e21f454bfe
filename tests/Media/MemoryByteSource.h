/*
 * Serves a byte vector held in memory through the Media::ByteSource interface, either as it is or
 * through a wrapper that refuses reads past a chosen position. Running out of bytes is a short
 * read answered with S_FALSE, while the wrapper's refusal is E_FAIL.
 */
#pragma once
// ByteSources over bytes in memory, for feeding the demuxer cut or broken files.

#include "Media/ByteSource.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace MediaTest {

inline std::vector<BYTE> ReadWholeFile(const std::string& path)
{
    // A path that cannot be opened yields an empty vector, not an error.
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class MemoryByteSource final : public Media::ByteSource {
public:
    explicit MemoryByteSource(std::vector<BYTE> bytes) : bytes_(std::move(bytes)) {}

    HRESULT Read(LONGLONG position, LONG length, BYTE* buffer, LONG* got) override
    {
        *got = 0;
        if (position < 0 || length < 0)
            return E_INVALIDARG;
        // With 10 bytes, reading 4 at position 8 copies 2, and position 20 gives 0 because the
        // clamp stops a negative count.
        const LONGLONG size = static_cast<LONGLONG>(bytes_.size());
        const LONGLONG available = std::max<LONGLONG>(0, size - position);
        const LONG count = static_cast<LONG>(std::min<LONGLONG>(available, length));
        if (count > 0)
            std::memcpy(buffer, bytes_.data() + position, static_cast<size_t>(count));
        *got = count;
        return count == length ? S_OK : S_FALSE;
    }
    HRESULT Length(LONGLONG* total) override
    {
        *total = static_cast<LONGLONG>(bytes_.size());
        return S_OK;
    }

private:
    std::vector<BYTE> bytes_;
};

// Gives the first bytes, then fails as a broken disc or network would.
class FailingByteSource final : public Media::ByteSource {
public:
    FailingByteSource(std::vector<BYTE> bytes, LONGLONG failFrom) : inner_(std::move(bytes)), failFrom_(failFrom) {}

    HRESULT Read(LONGLONG position, LONG length, BYTE* buffer, LONG* got) override
    {
        // The whole request fails when its end passes failFrom_: with 100, reading 10 at 90 goes
        // through, at 91 nothing is copied.
        if (position + length > failFrom_) {
            *got = 0;
            return E_FAIL;
        }
        return inner_.Read(position, length, buffer, got);
    }
    HRESULT Length(LONGLONG* total) override { return inner_.Length(total); }

private:
    MemoryByteSource inner_;
    LONGLONG failFrom_;
};

} // namespace MediaTest
