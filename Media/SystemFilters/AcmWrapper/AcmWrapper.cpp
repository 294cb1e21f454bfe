/*
 * Gives the shared decoder filter an input rule that names a fixed list of compressed audio
 * codecs, passed once at construction.
 */
#include "Media/SystemFilters/AcmWrapper/AcmWrapper.h"

namespace {

Media::DecoderInputRule AcmRule()
{
    Media::DecoderInputRule rule;
    rule.codecs = {AV_CODEC_ID_ADPCM_MS, AV_CODEC_ID_PCM_ALAW, AV_CODEC_ID_PCM_MULAW, AV_CODEC_ID_ADPCM_IMA_WAV,
                   AV_CODEC_ID_GSM_MS,   AV_CODEC_ID_MP1,      AV_CODEC_ID_MP2,       AV_CODEC_ID_MP3};
    return rule;
}

} // namespace

AcmWrapper::AcmWrapper() : DecoderFilter(CLSID_ACMWrapper, AcmRule())
{
}
