#pragma once
// The writer tests' fixtures, from the shared table, and their output files.

#include "tests/Support/Ffprobe.h"
#include "tests/Support/FixtureRecipes.h"

#include <string>

namespace WriterTest {

using TestSupport::Fixture;
using TestSupport::FixturePath;
using TestSupport::ProbedFile;
using TestSupport::ProbedStream;
using TestSupport::ProbeFile;

// Pictures are 176x144 at 25 frames/s; every fixture lasts one second.
constexpr int FIXTURE_WIDTH = 176;
constexpr int FIXTURE_HEIGHT = 144;
constexpr double FIXTURE_SECONDS = 1.0;

// A fresh path in the tests' temporary folder.
std::string OutputPath(const std::string& name);
bool FileExists(const std::string& path);
long long FileSize(const std::string& path);

} // namespace WriterTest
