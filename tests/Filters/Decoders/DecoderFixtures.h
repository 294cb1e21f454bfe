#pragma once
// The decoder tests' fixtures, a folder for the files they make themselves,
// and ffprobe's counts as the reference.

#include "tests/Support/CommandOutput.h"
#include "tests/Support/Ffprobe.h"
#include "tests/Support/FixtureRecipes.h"

#include <string>

namespace DecoderTest {

// The fixtures come from the one table of tests/Support.
using TestSupport::Fixture;
using TestSupport::FixtureName;
using TestSupport::FixturePath;

using TestSupport::CommandOutput;
// A folder for files the tests make themselves, removed when the test
// program ends; empty when it could not be made.
std::string FixtureFolder();

// ffprobe's counts of decoded video frames ("v:0") and audio samples per channel ("a:0").
using TestSupport::ProbeAudioSamples;
using TestSupport::ProbeFrameCount;

} // namespace DecoderTest
