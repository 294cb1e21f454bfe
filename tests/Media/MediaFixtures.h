#pragma once
// Small media files made by the ffmpeg tool when a test first asks for
// them, and ffprobe's view of them as the independent reference.

#include "tests/Support/Ffprobe.h"
#include "tests/Support/FixtureRecipes.h"

#include <string>
#include <vector>

namespace MediaTest {

// The fixtures come from the one table of tests/Support.
using TestSupport::Fixture;
using TestSupport::FixtureName;
using TestSupport::FixturePath;

// Any text made fit for a test name.
std::string TestName(const std::string& text);

// A fresh path in the test's temporary folder.
std::string TemporaryPath(const std::string& name);

// What a shell command printed, without the trailing newline.
std::string CommandOutput(const std::string& command);
// ffprobe's view of a file.
using TestSupport::ProbeEntry;
using TestSupport::ProbeFrameCount;
using TestSupport::ProbeFrameTimes;
using TestSupport::ProbePacketCount;

} // namespace MediaTest
