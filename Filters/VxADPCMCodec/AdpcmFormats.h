#pragma once
// The two ADPCM formats as wave format blocks, media types and codec
// parameters: G.726 (8000 Hz mono, 2 to 5 bits per sample) and IMA ADPCM
// (blocks of 4-bit codes, one or two channels).

#include "Filters/VxADPCMCodec/AdpcmCodecConfig.h"
#include "Platform/DirectShow/Base/MediaType.h"

extern "C" {
#include <libavcodec/codec_par.h>
}

namespace Adpcm {

constexpr int G726Rate = 8000;
constexpr int G726DefaultBits = 4;

// The block we encode IMA ADPCM in: 256 bytes per channel up to 11025 Hz,
// 512 up to 22050 Hz, 1024 above, as wave files usually carry it.
struct ImaBlockLayout {
    WORD blockAlign;
    WORD samplesPerBlock;
};
ImaBlockLayout ImaLayout(int channels, int sampleRate);

// The wave format block of an ADPCM stream we encode; 18 bytes plus the
// samples per block for IMA ADPCM.
HRESULT CompleteWaveFormat(const WAVEFORMATEX& in, WAVEFORMATEX* out, ULONG outExtraBytes);
// The media type of that stream: tag, channels, rate and (G.726) bits.
HRESULT MakeAdpcmType(WORD tag, int channels, int sampleRate, int bits, MediaType* type);

// The wave format of an audio type with a WAVEFORMATEX block, or NULL.
const WAVEFORMATEX* WaveFormatOf(const AM_MEDIA_TYPE& mt);
// The ADPCM tag the type carries (subtype and block agree), or 0.
WORD AdpcmTagOf(const AM_MEDIA_TYPE& mt);
// G.726 bits per sample from the block: wBitsPerSample, else the byte rate.
int G726BitsOf(const WAVEFORMATEX& format);

// Decoder parameters for an ADPCM type that AdpcmTagOf recognises.
HRESULT DecoderParameters(const AM_MEDIA_TYPE& mt, AVCodecParameters* parameters);

} // namespace Adpcm
