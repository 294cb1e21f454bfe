/*
 * Offers a set of older audio codecs as one built-in decoder filter. The constant at namespace
 * scope registers the class with its input types while the program's static objects are
 * initialised, and the constructor gives the base class DecoderFilter the codecs to accept. All
 * decoding is left to that base.
 */
#include "Platform/DirectShow/SystemFilters/AcmWrapper/AcmWrapper.h"

#include "Media/Filters/DecoderRegistration.h"
#include "Platform/Com/NewObject.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"

namespace {

// The codec list and the media types of the registration are separate, so a codec added here also
// needs its type there.
Media::DecoderInputRule AcmRule()
{
    Media::DecoderInputRule rule;
    rule.codecs = {AV_CODEC_ID_ADPCM_MS, AV_CODEC_ID_PCM_ALAW, AV_CODEC_ID_PCM_MULAW, AV_CODEC_ID_ADPCM_IMA_WAV,
                   AV_CODEC_ID_GSM_MS,   AV_CODEC_ID_MP1,      AV_CODEC_ID_MP2,       AV_CODEC_ID_MP3};
    return rule;
}

// A wave format tag becomes a subtype in the same way as a FOURCC: the value fills the first field
// of the GUID.
constexpr GUID WaveSubtype(DWORD tag)
{
    return MediaSubtypeFromFourCC(tag);
}

const bool registered = Media::RegisterBuiltinDecoder(CLSID_ACMWrapper, u"ACM Wrapper", MERIT_UNLIKELY,
                                                      {{MEDIATYPE_Audio, WaveSubtype(0x0002)},
                                                       {MEDIATYPE_Audio, WaveSubtype(0x0006)},
                                                       {MEDIATYPE_Audio, WaveSubtype(0x0007)},
                                                       {MEDIATYPE_Audio, WaveSubtype(0x0011)},
                                                       {MEDIATYPE_Audio, WaveSubtype(0x0031)},
                                                       {MEDIATYPE_Audio, MEDIASUBTYPE_MPEG1AudioPayload},
                                                       {MEDIATYPE_Audio, MEDIASUBTYPE_MP3}},
                                                      &CreateBuiltinObject<AcmWrapper>);

} // namespace

AcmWrapper::AcmWrapper() : DecoderFilter(CLSID_ACMWrapper, AcmRule())
{
}
