#pragma once
// The sound of one DV frame as interleaved 16-bit PCM, taken out of the
// frame's audio blocks by libavformat's DV demuxer.

#include "Platform/Win32/HResult.h"

#include <vector>

namespace Media {

struct DvFrameSound {
    int sampleRate = 0;
    int channels = 0;
    // The first channel pair only: DV carries a second pair in the frame's other half.
    std::vector<BYTE> pcm;
};

// S_OK with the sound, S_FALSE for a frame without audio, a failure for
// bytes that are no DV frame.
HRESULT ExtractDvFrameSound(const BYTE* frame, LONG size, DvFrameSound* sound);

} // namespace Media
