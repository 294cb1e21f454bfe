#pragma once
// What the user asked the convert program for, read from its arguments.

#include <optional>
#include <string>
#include <vector>

enum class ConvertAction { Help, ListProfiles, Convert };

struct ConvertRequest {
    ConvertAction action = ConvertAction::Help;
    std::string input;
    std::string output;
    std::string profile;
    // Seconds; both given or neither.
    std::optional<double> start;
    std::optional<double> stop;
};

struct ParsedCommandLine {
    ConvertRequest request;
    // Empty when the arguments make sense.
    std::string error;
};

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

std::string UsageText();
