#pragma once
// The splitter tests' fixtures, a scratch folder per test run, and what
// ffprobe says about a file.

#include "tests/Support/FixtureRecipes.h"

#include <string>
#include <vector>

struct ProbedStream {
    std::string codecType;
    int packets = 0;
    // Seconds; the file's duration when the stream gives none.
    double duration = 0;
};

struct ProbedFile {
    bool ok = false;
    double duration = 0;
    std::vector<ProbedStream> streams;
};

// The fixtures come from the one table of tests/Support.
using TestSupport::Fixture;
using TestSupport::FixtureFileName;
using TestSupport::FixtureName;
using TestSupport::FixturePath;

// A scratch path in the run's folder.
std::string ScratchPath(const std::string& name);
ProbedFile ProbeFile(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes);
std::vector<unsigned char> ReadBytes(const std::string& path);
