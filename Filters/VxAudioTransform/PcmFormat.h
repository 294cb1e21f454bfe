#pragma once
// The facts of an integer PCM audio type (plain WAVE_FORMAT_PCM or the
// extensible form with a PCM subformat) that the audio processing modules
// work with.

#include "Platform/DirectShow/Base/MediaType.h"
#include "Platform/DirectShow/Interfaces/FormatBlocks.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"

struct PcmFormat {
    int rate = 0;
    int channels = 0;
    int bits = 0;

    int BlockAlign() const { return channels * bits / 8; }
};

// False unless mt is 8- or 16-bit integer PCM of 1 to 8 channels with a
// consistent block alignment.
inline bool ReadPcmFormat(const AM_MEDIA_TYPE& mt, PcmFormat* format)
{
    if (mt.majortype != MEDIATYPE_Audio || mt.formattype != FORMAT_WaveFormatEx || !mt.pbFormat ||
        mt.cbFormat < sizeof(WAVEFORMATEX))
        return false;
    const auto* wave = reinterpret_cast<const WAVEFORMATEX*>(mt.pbFormat);
    bool pcm = wave->wFormatTag == WAVE_FORMAT_PCM;
    if (wave->wFormatTag == WAVE_FORMAT_EXTENSIBLE && mt.cbFormat >= sizeof(WAVEFORMATEXTENSIBLE))
        pcm = reinterpret_cast<const WAVEFORMATEXTENSIBLE*>(mt.pbFormat)->SubFormat == MEDIASUBTYPE_PCM;
    if (!pcm || (wave->wBitsPerSample != 8 && wave->wBitsPerSample != 16) || wave->nChannels < 1 ||
        wave->nChannels > 8 || wave->nSamplesPerSec < 1 || wave->nSamplesPerSec > 384000 ||
        wave->nBlockAlign != wave->nChannels * wave->wBitsPerSample / 8)
        return false;
    format->rate = static_cast<int>(wave->nSamplesPerSec);
    format->channels = wave->nChannels;
    format->bits = wave->wBitsPerSample;
    return true;
}
