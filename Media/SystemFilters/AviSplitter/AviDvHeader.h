#pragma once
// The header list of an AVI file, read for a type-1 DV stream ("iavs"):
// libavformat splits such a stream into picture and sound and keeps none of
// its stream format, so the splitter reads the header itself.

#include "Platform/DirectShow/Interfaces/FormatBlocks.h"

namespace Media {
struct ByteSource;
}

struct InterleavedDvHeader {
    DWORD handler = 0;
    // The stream format block when it is a DVINFO.
    bool hasInfo = false;
    DVINFO info = {};
};

// True when the file's first stream is an interleaved DV stream.
bool FindInterleavedDvHeader(Media::ByteSource& bytes, InterleavedDvHeader* header);
