#pragma once
// The ACM wrapper: the compressed audio that the classic audio codecs of the
// platform handle (MS and IMA ADPCM, G.711, GSM 6.10, MPEG audio) to PCM.
// PCM itself is refused, so that a PCM stream never gets it as a decoder.

#include "Filters/Common/FilterModule.h"
#include "Media/Filters/DecoderFilter.h"

inline constexpr CLSID CLSID_ACMWrapper = {
    0x6A08CF80, 0x0E18, 0x11CF, {0xA2, 0x4D, 0x00, 0x20, 0xAF, 0xD7, 0x97, 0x67}};

class AcmWrapper final : public Media::DecoderFilter {
public:
    AcmWrapper();

private:
    ModuleObjectToken m_token;
};
