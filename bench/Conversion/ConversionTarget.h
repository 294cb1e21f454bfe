#pragma once
// The four conversions the benchmark compares: what each output holds, how
// our modules are configured for it, and the ffmpeg tool's options that ask
// for the same codec settings. Both sides read the numbers from one table.

#include "Platform/Com/Unknown.h"
#include "Platform/DirectShow/Interfaces/FilterInterfaces.h"

#include <string>
#include <string_view>

namespace conversionbench {

struct ConversionTarget {
    const char* name;
    // Output picture; the resizer runs when the size differs from the
    // input's, the frame-rate corrector when the rate does.
    int width;
    int height;
    double frameRate;
    int videoKilobits;
    // Pictures from one key picture to the next, and B pictures between
    // reference pictures.
    int keyFrameInterval;
    int bFrames;
    int sampleRate;
    int channels;
    int audioKilobits;
    CLSID videoEncoder;
    CLSID audioEncoder;
    CLSID writer;
    // What ffprobe must report for the output.
    const char* videoCodec;
    const char* audioCodec;
};

// Null for an unknown name.
const ConversionTarget* FindTarget(std::string_view name);

// The encoders take their settings after their input is linked and
// before their output is; the writer before anything is linked to it.
HRESULT ConfigureVideoEncoder(const ConversionTarget& target, IBaseFilter* encoder);
HRESULT ConfigureAudioEncoder(const ConversionTarget& target, IBaseFilter* encoder);
HRESULT ConfigureWriter(const ConversionTarget& target, IBaseFilter* writer);

// The ffmpeg tool's output options for the same conversion (codecs, rates,
// sizes, container), without thread options and file name.
std::string FfmpegOutputOptions(const ConversionTarget& target);

} // namespace conversionbench
