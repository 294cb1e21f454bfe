#pragma once
// DVINFO blocks: what one says about its DV stream (the system and the sound
// rate in its source packs, the display aspect in the video control pack),
// one built for streams that carry none, and the one a DV picture type
// carries after its bitmap header.

#include "Platform/DirectShow/Interfaces/FormatBlocks.h"

extern "C" {
#include <libavcodec/codec_par.h>
#include <libavutil/rational.h>
}

namespace Media {

struct DvStreamFacts {
    // 625 lines at 25 frames per second; else 525 lines at 29.97.
    bool system50 = true;
    // 0 when the audio source pack names no rate.
    int sampleRate = 0;
    // Shown at 16:9; else at 4:3.
    bool wide = false;
};

DvStreamFacts ReadDvInfo(const DVINFO& info);
DVINFO MakeDvInfo(const DvStreamFacts& facts);
// Rewrites only the display mode of the video control pack: the one nearer
// to what the stream's sample aspect ratio shows its pictures at; nothing
// when that ratio is unknown.
void SetDvDisplayFromStream(DVINFO& info, const AVCodecParameters& parameters);
// The sample aspect ratio that shows the stored picture at 16:9 or 4:3.
AVRational DvSampleAspect(bool wide, int width, int height);

// The DVINFO for a DV picture stream: the stream's own block when its extra
// data is one, else one made for its system; its display mode set from the
// stream as above.
DVINFO DvInfoForPictures(const AVCodecParameters& parameters);

} // namespace Media
