#pragma once
// Small media files made with the ffmpeg tool on first use, in one temporary
// folder per test run, and what ffprobe says about them.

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

struct FixtureRecipe {
    const char* name;
    // ffmpeg arguments between the inputs and the output file.
    const char* inputs;
    const char* outputOptions;
};

// The fixture's path, made once; empty when ffmpeg failed.
std::string FixturePath(const FixtureRecipe& recipe);
// A scratch path in the run's folder.
std::string ScratchPath(const std::string& name);
ProbedFile ProbeFile(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes);
std::vector<unsigned char> ReadBytes(const std::string& path);
