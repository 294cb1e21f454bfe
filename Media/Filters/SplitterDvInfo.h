#pragma once
// The media types a DV stream travels with.

#include "Media/DvInfo.h"
#include "Platform/DirectShow/Base/MediaType.h"
#include "Platform/DirectShow/Interfaces/FormatBlocks.h"

namespace Media {

// The single pin of a type-1 DV stream in an AVI file.
HRESULT DvInterleavedType(DWORD handler, const DVINFO& info, MediaType* type);
// The DV splitter's outputs for such a stream: the frames as DV video, their sound as PCM.
HRESULT DvVideoTypeFor(const DvStreamFacts& facts, MediaType* type);
HRESULT DvAudioTypeFor(const DvStreamFacts& facts, MediaType* type);

} // namespace Media
