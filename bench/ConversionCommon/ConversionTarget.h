#pragma once
// The four conversions the conversion benchmarks compare: what each output
// holds, the engine's file-format settings that ask for it, and the ffmpeg
// tool's options that ask for the same codec settings. Both sides read the
// numbers from one table.

#include "Ravlo2/Engine/Writers/CRavloBEBaseWriter.h"
#include "Ravlo2/Settings/CRavloBECmFileFormatSettings.h"

#include <memory>
#include <string>
#include <string_view>

namespace conversionbench {

struct ConversionTarget {
    const char* name;
    LONG container;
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
    // What ffprobe must report for the output.
    const char* videoCodec;
    const char* audioCodec;
};

// Null for an unknown name.
const ConversionTarget* FindTarget(std::string_view name);

// The job's settings for the target, the video and audio codecs chosen.
std::unique_ptr<CRavloBECmFileFormatSettings> MakeSettings(const ConversionTarget& target);
// The engine's writer for the target's container.
std::unique_ptr<CRavloBEBaseWriter> MakeWriter(const ConversionTarget& target, CRavloBaseManager* graph);

// The ffmpeg tool's output options for the same conversion (codecs, rates,
// sizes, container), without thread options and file name.
std::string FfmpegOutputOptions(const ConversionTarget& target);

// Answers a benchmark script's question about the named target on stdout:
// "--ffmpeg-options" the options above, "--describe" what ffprobe must find
// in the output (video and audio codec, width, height). False for any
// other question or an unknown target.
bool AnswerTargetQuestion(std::string_view question, std::string_view targetName);

} // namespace conversionbench
