/*
 * Turns the program's arguments into a ConvertRequest or one error text. ParseCommandLine runs an
 * ArgumentReader over the list: help and the profile list are answered first, then a single pass
 * collects options and file names, and the combination is checked last. The first error stops the
 * pass and is the one reported. Nothing is printed and no file is opened here.
 */
#include "examples/convert/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {

// The job object refuses shorter ranges.
constexpr double kShortestRange = 1.0;

std::optional<double> ParseSeconds(const std::string& text)
{
    // strtod would read an empty text as 0 and leave end at the terminator, so the check below
    // would let it pass.
    if (text.empty())
        return std::nullopt;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success.
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    // The whole text has to be a number: "1.5x" stops at the x, "1e999" sets errno, "inf" and
    // "nan" are not finite, and "-1" is negative.
    if (errno != 0 || *end != '\0' || !std::isfinite(value) || value < 0)
        return std::nullopt;
    return value;
}

// Keeps a reference to the arguments, which must outlive it, and serves for one Read: m_error is
// not cleared for a second.
class ArgumentReader {
public:
    explicit ArgumentReader(const std::vector<std::string>& arguments) : m_arguments(arguments) {}

    ParsedCommandLine Read()
    {
        // Help wins over everything else, mistakes included; even "--profile --help" asks for
        // help.
        for (const std::string& argument : m_arguments) {
            if (argument == "--help" || argument == "-h")
                return Answer(ConvertAction::Help);
        }
        if (m_arguments.size() == 1 && m_arguments[0] == "--list-profiles")
            return Answer(ConvertAction::ListProfiles);

        ConvertRequest request;
        request.action = ConvertAction::Convert;
        std::vector<std::string> files;
        // m_next moves past each argument as it is read, and Value moves it once more for an
        // option's value. A lone "-" counts as a file name.
        for (m_next = 0; m_next < m_arguments.size() && m_error.empty();) {
            const std::string& argument = m_arguments[m_next++];
            if (argument == "--profile")
                TakeText(argument, request.profile);
            else if (argument == "--start")
                TakeSeconds(argument, request.start);
            else if (argument == "--stop")
                TakeSeconds(argument, request.stop);
            else if (argument == "--list-profiles")
                m_error = "--list-profiles takes no other arguments";
            else if (argument.size() > 1 && argument[0] == '-')
                m_error = "unknown option " + argument;
            else
                files.push_back(argument);
        }
        if (m_error.empty())
            CheckRequest(files, request);
        // With an error the request may be only partly filled, so the error has to be looked at
        // first.
        return {request, m_error};
    }

private:
    static ParsedCommandLine Answer(ConvertAction action)
    {
        ParsedCommandLine parsed;
        parsed.request.action = action;
        return parsed;
    }

    const std::string* Value(const std::string& option)
    {
        if (m_next >= m_arguments.size()) {
            m_error = option + " needs a value";
            return nullptr;
        }
        // The next argument is the value whatever it looks like: "--profile --start" names a
        // profile "--start".
        return &m_arguments[m_next++];
    }

    void TakeText(const std::string& option, std::string& target)
    {
        const std::string* value = Value(option);
        if (!value)
            return;
        // An empty target stands for "not given yet", which works only because empty values are
        // refused below.
        if (!target.empty())
            m_error = option + " is given twice";
        else if (value->empty())
            m_error = option + " needs a value";
        else
            target = *value;
    }

    void TakeSeconds(const std::string& option, std::optional<double>& target)
    {
        const std::string* value = Value(option);
        if (!value)
            return;
        // The optional itself records whether the option came before, so a second "--start" is
        // caught even after "--start 0".
        if (target)
            m_error = option + " is given twice";
        else if (!(target = ParseSeconds(*value)))
            m_error = option + " needs a number of seconds of 0 or more, not \"" + *value + "\"";
    }

    void CheckRequest(const std::vector<std::string>& files, ConvertRequest& request)
    {
        if (files.size() != 2) {
            m_error = files.size() < 2 ? "INPUT and OUTPUT are needed" : "only one INPUT and one OUTPUT are taken";
            return;
        }
        request.input = files[0];
        request.output = files[1];
        // The range is compared only once both ends are known to be there: 5 to 6 passes, while 5
        // to 5.5 and 6 to 5 are refused.
        if (request.profile.empty())
            m_error = "--profile is needed";
        else if (request.start.has_value() != request.stop.has_value())
            m_error = "--start and --stop go together";
        else if (request.start && *request.stop - *request.start < kShortestRange)
            m_error = "--stop must be at least one second after --start";
    }

    const std::vector<std::string>& m_arguments;
    std::size_t m_next = 0;
    std::string m_error;
};

} // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments)
{
    return ArgumentReader(arguments).Read();
}

std::string UsageText()
{
    // The option names and the one-second minimum are written out by hand and have to follow Read
    // and kShortestRange.
    return "Usage:\n"
           "  convert INPUT OUTPUT --profile NAME [--start SECONDS --stop SECONDS]\n"
           "  convert --list-profiles\n"
           "  convert --help\n"
           "\n"
           "Converts the media file INPUT into OUTPUT with the conversion profile NAME\n"
           "(see --list-profiles; names match without regard to case). With --start\n"
           "and --stop only that part of INPUT is converted; it must last a second or more.\n"
           "Exits with 0 when the file was converted, 1 when the conversion failed and 2\n"
           "for arguments it cannot use.\n";
}
