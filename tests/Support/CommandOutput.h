#pragma once
// Running the ffmpeg and ffprobe tools from the tests.

#include <string>

namespace TestSupport {

// What the shell command writes on its standard output; empty when it cannot run.
std::string CommandOutput(const std::string& command);

// text without the line ends it finishes with.
std::string WithoutTrailingLineEnds(std::string text);

// text in single quotes, for a path in a shell command.
std::string Quoted(const std::string& text);

} // namespace TestSupport
