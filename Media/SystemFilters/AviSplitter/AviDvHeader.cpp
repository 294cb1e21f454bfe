/*
 * Walks the RIFF structure of an AVI file down to its first stream list and reports whether that
 * stream is interleaved DV. FindInterleavedDvHeader steps over the top-level chunks in the file
 * until it meets the header list, then loads that list into memory. NextChunk walks the loaded
 * list, and ReadStreamList uses it again on the stream list inside.
 */
#include "Media/SystemFilters/AviSplitter/AviDvHeader.h"

#include "Media/ByteSource.h"

#include <cstring>
#include <vector>

namespace {

// A header list this long holds no sensible AVI: read no further.
constexpr DWORD kMaximumHeaderList = 1 << 20;
// Bounds the number of reads on a file whose header list is far in or absent.
constexpr int kMaximumChunksBeforeHeader = 16;

// Little-endian on any host: the bytes of "RIFF" give 0x46464952, the same value as MAKEFOURCC.
DWORD ReadDword(const BYTE* bytes)
{
    return DWORD{bytes[0]} | DWORD{bytes[1]} << 8 | DWORD{bytes[2]} << 16 | DWORD{bytes[3]} << 24;
}

// A short read, which the source may report as S_FALSE, counts as a failure.
bool ReadExactly(Media::ByteSource& bytes, LONGLONG position, DWORD length, BYTE* buffer)
{
    LONG got = 0;
    return bytes.Read(position, static_cast<LONG>(length), buffer, &got) == S_OK && got == static_cast<LONG>(length);
}

// One chunk of a RIFF list body: its id, where its body starts and its size.
struct Chunk {
    DWORD id;
    // An offset into the list being walked, not into the file.
    std::size_t body;
    DWORD size;
};

// Returns false at the end of the list and also for a chunk that claims more bytes than are left.
// A chunk of size 5 at offset 0 has its body at 8 and moves the offset to 14, one pad byte
// included.
bool NextChunk(const std::vector<BYTE>& list, std::size_t* offset, Chunk* chunk)
{
    if (*offset + 8 > list.size())
        return false;
    chunk->id = ReadDword(&list[*offset]);
    chunk->size = ReadDword(&list[*offset + 4]);
    chunk->body = *offset + 8;
    // The check above keeps body within the list, so this subtraction cannot wrap, while adding
    // size to body could on a 32-bit size_t.
    if (chunk->size > list.size() - chunk->body)
        return false;
    // Chunks are padded to even sizes.
    *offset = chunk->body + chunk->size + (chunk->size & 1);
    return true;
}

// Fills the header as it goes, whatever the stream type turns out to be, so its contents count
// only when the result is true.
bool ReadStreamList(const std::vector<BYTE>& list, std::size_t begin, std::size_t end, InterleavedDvHeader* header)
{
    const std::vector<BYTE> body(list.begin() + static_cast<std::ptrdiff_t>(begin),
                                 list.begin() + static_cast<std::ptrdiff_t>(end));
    std::size_t offset = 0;
    Chunk chunk = {};
    bool interleaved = false;
    while (NextChunk(body, &offset, &chunk)) {
        // The first eight bytes of strh are the stream type and then the handler.
        if (chunk.id == MAKEFOURCC('s', 't', 'r', 'h') && chunk.size >= 8) {
            interleaved = ReadDword(&body[chunk.body]) == MAKEFOURCC('i', 'a', 'v', 's');
            header->handler = ReadDword(&body[chunk.body + 4]);
        } else if (chunk.id == MAKEFOURCC('s', 't', 'r', 'f') && chunk.size == sizeof(DVINFO)) {
            std::memcpy(&header->info, &body[chunk.body], sizeof(DVINFO));
            header->hasInfo = true;
        }
    }
    return interleaved;
}

} // namespace

bool FindInterleavedDvHeader(Media::ByteSource& bytes, InterleavedDvHeader* header)
{
    *header = InterleavedDvHeader{};
    BYTE riff[12];
    if (!ReadExactly(bytes, 0, sizeof riff, riff) || ReadDword(riff) != MAKEFOURCC('R', 'I', 'F', 'F') ||
        ReadDword(riff + 8) != MAKEFOURCC('A', 'V', 'I', ' '))
        return false;
    LONGLONG position = sizeof riff;
    for (int chunks = 0; chunks < kMaximumChunksBeforeHeader; ++chunks) {
        BYTE head[12];
        if (!ReadExactly(bytes, position, sizeof head, head))
            return false;
        const DWORD size = ReadDword(head + 4);
        const bool headerList =
            ReadDword(head) == MAKEFOURCC('L', 'I', 'S', 'T') && ReadDword(head + 8) == MAKEFOURCC('h', 'd', 'r', 'l');
        if (headerList) {
            if (size < 4 || size > kMaximumHeaderList)
                return false;
            // The size counts the four bytes of the list type "hdrl", which are already read. A
            // list of size 294 at position 12 leaves 290 bytes, starting at 24.
            std::vector<BYTE> list(size - 4);
            if (!ReadExactly(bytes, position + 12, size - 4, list.data()))
                return false;
            std::size_t offset = 0;
            Chunk chunk = {};
            while (NextChunk(list, &offset, &chunk)) {
                // The first stream list decides: libavformat takes type-1 DV only as the only stream.
                if (chunk.id == MAKEFOURCC('L', 'I', 'S', 'T') && chunk.size >= 4 &&
                    ReadDword(&list[chunk.body]) == MAKEFOURCC('s', 't', 'r', 'l'))
                    return ReadStreamList(list, chunk.body + 4, chunk.body + chunk.size, header);
            }
            return false;
        }
        // A chunk of size 27 at position 12 puts the next at 48. The sum is made in 64 bits, as a
        // size near 4 GiB would wrap a DWORD.
        position += 8 + LONGLONG{size} + (size & 1);
    }
    return false;
}
