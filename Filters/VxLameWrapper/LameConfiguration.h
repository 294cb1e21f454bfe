#pragma once
// What a BE_CONFIG record asks of libmp3lame, and whether MP3 has it.

#include "Filters/VxLameWrapper/LameEncoderConfig.h"
#include "Media/Encoder.h"

namespace Lame {

// The record GetConfig hands out before any SetConfig: the PCM's rate and
// a mode fitting its channels when it is known (rate 0: not connected).
BE_CONFIG DefaultConfig(DWORD inputRate, WORD inputChannels);

// S_OK when the record's rates, mode and bit rate make an MP3 stream;
// E_INVALIDARG otherwise.
HRESULT Validate(const BE_CONFIG& config);

// The encoder for the record; the PCM is resampled and remixed to it.
HRESULT MakeSettings(const BE_CONFIG& config, Media::EncoderSettings* settings);

} // namespace Lame
