/*
 * Builds wave format blocks and media types for ADPCM streams to be encoded, and checks and reads
 * those of streams to be decoded. MakeAdpcmType wraps the block from CompleteWaveFormat, which
 * takes IMA ADPCM sizes from ImaLayout. On the reading side DecoderParameters relies on
 * AdpcmTagOf, and that on WaveFormatOf, so the block's length is checked before any field is read.
 * The functions share no state.
 */
#include "Filters/VxADPCMCodec/AdpcmFormats.h"

#include <cstring>

namespace Adpcm {

// At 44100 Hz one channel gives 1024 bytes and (1024 - 4) * 8 / 4 + 1 = 2041 samples; two channels
// give 2048 bytes and again 2041, as samples are counted per channel. The channel count must not
// be 0, since it is a divisor.
ImaBlockLayout ImaLayout(int channels, int sampleRate)
{
    const int perChannel = sampleRate <= 11025 ? 256 : sampleRate <= 22050 ? 512 : 1024;
    const int blockAlign = perChannel * channels;
    // A 4-byte header per channel holds the first sample; the rest are 4-bit codes.
    const int samplesPerBlock = (blockAlign - 4 * channels) * 8 / (4 * channels) + 1;
    return {static_cast<WORD>(blockAlign), static_cast<WORD>(samplesPerBlock)};
}

// Takes the tag, channels, rate and bits from in and works out the rest. The block at out is
// written only after the checks have passed, so a failure leaves it unchanged.
HRESULT CompleteWaveFormat(const WAVEFORMATEX& in, WAVEFORMATEX* out, ULONG outExtraBytes)
{
    if (!out)
        return E_POINTER;
    WAVEFORMATEX format = in;
    if (in.wFormatTag == WAVE_FORMAT_G726_ADPCM) {
        // A width outside 2 to 5 becomes the default of 4 instead of an error. Channels and rate
        // are likewise overwritten with the only values the encoder takes.
        const int bits = in.wBitsPerSample >= 2 && in.wBitsPerSample <= 5 ? in.wBitsPerSample : G726DefaultBits;
        format.nChannels = 1;
        format.nSamplesPerSec = G726Rate;
        format.wBitsPerSample = static_cast<WORD>(bits);
        format.nBlockAlign = 1;
        // 3 bits per sample give 8000 * 3 / 8 = 3000 bytes per second.
        format.nAvgBytesPerSec = static_cast<DWORD>(G726Rate * bits / 8);
        format.cbSize = 0;
        *out = format;
        return S_OK;
    }
    if (in.wFormatTag != WAVE_FORMAT_IMA_ADPCM)
        return E_INVALIDARG;
    if ((in.nChannels != 1 && in.nChannels != 2) || in.nSamplesPerSec == 0 || in.nSamplesPerSec > 384000)
        return E_INVALIDARG;
    if (outExtraBytes < sizeof(WORD))
        return E_INVALIDARG;
    const ImaBlockLayout layout = ImaLayout(in.nChannels, static_cast<int>(in.nSamplesPerSec));
    format.wBitsPerSample = 4;
    format.nBlockAlign = layout.blockAlign;
    // Each block plays for samplesPerBlock samples, so 44100 Hz mono gives 44100 * 1024 / 2041 =
    // 22125 bytes per second, rounded down.
    format.nAvgBytesPerSec =
        static_cast<DWORD>(static_cast<ULONGLONG>(in.nSamplesPerSec) * layout.blockAlign / layout.samplesPerBlock);
    format.cbSize = sizeof(WORD);
    *out = format;
    // The extra word lies directly behind the structure, in the room that outExtraBytes vouched
    // for.
    std::memcpy(reinterpret_cast<BYTE*>(out) + sizeof(WAVEFORMATEX), &layout.samplesPerBlock, sizeof(WORD));
    return S_OK;
}

HRESULT MakeAdpcmType(WORD tag, int channels, int sampleRate, int bits, MediaType* type)
{
    if (!type)
        return E_POINTER;
    if (channels <= 0 || channels > 0xFFFF || sampleRate <= 0)
        return E_INVALIDARG;
    BYTE block[sizeof(WAVEFORMATEX) + sizeof(WORD)] = {};
    WAVEFORMATEX request = {};
    request.wFormatTag = tag;
    request.nChannels = static_cast<WORD>(channels);
    request.nSamplesPerSec = static_cast<DWORD>(sampleRate);
    request.wBitsPerSample = static_cast<WORD>(bits);
    WAVEFORMATEX* format = reinterpret_cast<WAVEFORMATEX*>(block);
    HRESULT hr = CompleteWaveFormat(request, format, sizeof(WORD));
    if (FAILED(hr))
        return hr;
    MediaType mt(MEDIATYPE_Audio, MediaSubtypeFromFourCC(tag), FORMAT_WaveFormatEx);
    // cbSize is 0 for G.726 and 2 for IMA ADPCM, so the stored format is 18 or 20 bytes long.
    hr = mt.SetFormat(block, sizeof(WAVEFORMATEX) + format->cbSize);
    if (FAILED(hr))
        return hr;
    mt.bFixedSizeSamples = TRUE;
    // The unit is one byte for G.726 and one whole block for IMA ADPCM.
    mt.lSampleSize = format->nBlockAlign;
    *type = std::move(mt);
    return S_OK;
}

// The result points into mt's own format block, so it is valid only as long as that block is.
const WAVEFORMATEX* WaveFormatOf(const AM_MEDIA_TYPE& mt)
{
    if (mt.majortype != MEDIATYPE_Audio || mt.formattype != FORMAT_WaveFormatEx || !mt.pbFormat ||
        mt.cbFormat < sizeof(WAVEFORMATEX))
        return nullptr;
    const WAVEFORMATEX* format = reinterpret_cast<const WAVEFORMATEX*>(mt.pbFormat);
    // A block claiming more extra bytes than it has is refused: cbSize 22 in an 18-byte format
    // gives NULL.
    return sizeof(WAVEFORMATEX) + format->cbSize <= mt.cbFormat ? format : nullptr;
}

WORD AdpcmTagOf(const AM_MEDIA_TYPE& mt)
{
    const WAVEFORMATEX* format = WaveFormatOf(mt);
    // Only the first field of the subtype is compared, which is where the format tag sits in wave
    // subtypes.
    if (!format || format->wFormatTag != mt.subtype.Data1)
        return 0;
    const WORD tag = format->wFormatTag;
    return tag == WAVE_FORMAT_G726_ADPCM || tag == WAVE_FORMAT_IMA_ADPCM ? tag : 0;
}

int G726BitsOf(const WAVEFORMATEX& format)
{
    if (format.wBitsPerSample != 0)
        return format.wBitsPerSample;
    if (format.nSamplesPerSec == 0)
        return 0;
    // 4000 bytes per second at 8000 Hz give 4 bits. The result is not checked for range here;
    // DecoderParameters does that.
    return static_cast<int>(static_cast<ULONGLONG>(format.nAvgBytesPerSec) * 8 / format.nSamplesPerSec);
}

// All checks come before the first write, so a refused type leaves parameters unchanged. The
// caller keeps ownership of them.
HRESULT DecoderParameters(const AM_MEDIA_TYPE& mt, AVCodecParameters* parameters)
{
    if (!parameters)
        return E_POINTER;
    const WORD tag = AdpcmTagOf(mt);
    if (tag == 0)
        return VFW_E_TYPE_NOT_ACCEPTED;
    const WAVEFORMATEX& format = *WaveFormatOf(mt);
    if (format.nChannels == 0 || format.nSamplesPerSec == 0 || format.nSamplesPerSec > 384000)
        return VFW_E_TYPE_NOT_ACCEPTED;
    if (tag == WAVE_FORMAT_G726_ADPCM) {
        const int bits = G726BitsOf(format);
        // Unlike the encoder, decoding is not tied to 8000 Hz; any rate that passed the check
        // above will do.
        if (format.nChannels != 1 || bits < 2 || bits > 5)
            return VFW_E_TYPE_NOT_ACCEPTED;
        parameters->codec_id = AV_CODEC_ID_ADPCM_G726;
        parameters->bits_per_coded_sample = bits;
        parameters->bit_rate = static_cast<int64_t>(bits) * format.nSamplesPerSec;
    } else {
        // FFmpeg's decoder takes one or two channels; each block starts with
        // a 4-byte header per channel.
        if (format.nChannels > 2 || format.nBlockAlign <= 4 * format.nChannels)
            return VFW_E_TYPE_NOT_ACCEPTED;
        parameters->codec_id = AV_CODEC_ID_ADPCM_IMA_WAV;
        parameters->bits_per_coded_sample = 4;
        parameters->block_align = format.nBlockAlign;
    }
    parameters->codec_type = AVMEDIA_TYPE_AUDIO;
    parameters->sample_rate = static_cast<int>(format.nSamplesPerSec);
    // Releases whatever the old layout held before the default one for this channel count
    // overwrites it.
    av_channel_layout_uninit(&parameters->ch_layout);
    av_channel_layout_default(&parameters->ch_layout, format.nChannels);
    return S_OK;
}

} // namespace Adpcm
