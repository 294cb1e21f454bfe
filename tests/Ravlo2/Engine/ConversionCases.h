#pragma once
// The container and codec cases of the conversion tests: one row per
// container and codec choice with what ffprobe must read from the result,
// and the settings changes each row asks for.

#include "Ravlo2/Settings/CRavloBECmFileFormatSettings.h"

#include <iosfwd>
#include <span>
#include <string>

namespace writertest {

struct ConversionCase {
    const char* name;
    LONG container;
    const char* video;
    const char* audio;
    // Target picture and rate; the rate changes only with changeRate.
    int width;
    int height;
    bool changeRate;
    double rate;
    bool twoPass;
    LONG resizeMode;
    // Audio asked for: rate and channels (0: the codec's own).
    LONG sampleRate;
    int channels;
    // What ffprobe must read.
    const char* format;
    const char* videoCodec;
    const char* audioCodec;
    double frameRate;
};

// Every container value that has a writer, some of them more than once.
std::span<const ConversionCase> ConversionCases();

// The row's picture size, frame rate, pass count and resize mode.
void SetPicture(CRavloBECmFileFormatSettings& settings, const ConversionCase& row);
// The row's sample rate and channels, on the codecs that have them.
void SetSound(CRavloBECmFileFormatSettings& settings, const ConversionCase& row);

// Test parameters print as their case names.
void PrintTo(const ConversionCase& row, std::ostream* out);

// ffprobe's reading of the converted file against the row: container,
// codecs, picture size and rate, sound rate and channels, and the length
// of a source of sourceSeconds (pictures counted, or the sound's duration).
void ExpectFileHoldsCase(const ConversionCase& row, const std::string& file, double sourceSeconds);

} // namespace writertest
