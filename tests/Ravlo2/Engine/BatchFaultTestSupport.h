#pragma once
// What the batch fault and stop tests share: a job's settings for the two
// containers they write, and what a conversion left at its destination as
// ffprobe sees it.

#include "Ravlo2/Settings/CRavloBECmFileFormatSettings.h"

#include <memory>
#include <ostream>
#include <string>

namespace faulttest {

// AVI with MP3 sound, or MP4 with AAC sound; mpeg4 pictures in both, and
// the file name extension that goes with the container.
std::unique_ptr<CRavloBECmFileFormatSettings> ContainerSettings(LONG container);

enum class FileLeft {
    Gone,
    // ffprobe cannot read it.
    Unreadable,
    // ffprobe reads it, but its header disagrees with what it holds (a file
    // that was never completed), or it holds no picture.
    Broken,
    // A completed file: its header counts the pictures it holds.
    Sound,
};

void PrintTo(FileLeft left, std::ostream* out);

struct LeftFile {
    FileLeft state = FileLeft::Gone;
    double seconds = 0;
    long long bytes = 0;
};

LeftFile WhatIsLeft(const std::string& path);

} // namespace faulttest
