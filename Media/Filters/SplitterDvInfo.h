#pragma once
// DVINFO blocks: what one says about its DV stream (the system and the sound
// rate in its source packs), one built for files that carry none, and the
// media types a DV stream travels with.

#include "Platform/DirectShow/Base/MediaType.h"
#include "Platform/DirectShow/Interfaces/FormatBlocks.h"

namespace Media {

struct DvStreamFacts {
    // 625 lines at 25 frames per second; else 525 lines at 29.97.
    bool system50 = true;
    // 0 when the audio source pack names no rate.
    int sampleRate = 0;
};

DvStreamFacts ReadDvInfo(const DVINFO& info);
DVINFO MakeDvInfo(const DvStreamFacts& facts);

// The single pin of a type-1 DV stream in an AVI file.
HRESULT DvInterleavedType(DWORD handler, const DVINFO& info, MediaType* type);
// The DV splitter's outputs for such a stream: the frames as DV video, their sound as PCM.
HRESULT DvVideoTypeFor(const DvStreamFacts& facts, MediaType* type);
HRESULT DvAudioTypeFor(const DvStreamFacts& facts, MediaType* type);

} // namespace Media
