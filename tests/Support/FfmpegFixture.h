#pragma once
// Media fixtures made by the ffmpeg tool from a recipe (or written by hand), once: the files live
// in one folder beside the test programs, so that the many processes ctest
// starts share them, under names that carry the recipe's hash so that a
// changed recipe makes a fresh file.

#include <string>

namespace TestSupport {

// arguments: the ffmpeg inputs and output options, without the output file.
// The path of the file, or empty when ffmpeg failed.
std::string FfmpegFixture(const std::string& fileName, const std::string& arguments);
// A fixture written by hand, once, in the same folder; empty when write fails.
std::string HandMadeFixture(const std::string& fileName, bool (*write)(const std::string& path));

} // namespace TestSupport
