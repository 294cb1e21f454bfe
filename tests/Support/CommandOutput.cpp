/*
 * Runs a shell command through a pipe and collects its standard output, with helpers to trim that
 * text and quote paths.
 */
#include "tests/Support/CommandOutput.h"

#include <array>
#include <cstdio>
#include <memory>

namespace TestSupport {

std::string CommandOutput(const std::string& command)
{
    std::string output;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        return output;
    std::array<char, 4096> buffer{};
    size_t got = 0;
    // fread returns 0 both at the end and on a read error, so either one ends the output.
    while ((got = fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0)
        output.append(buffer.data(), got);
    return output;
}

std::string WithoutTrailingLineEnds(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

std::string Quoted(const std::string& text)
{
    return "'" + text + "'";
}

} // namespace TestSupport
