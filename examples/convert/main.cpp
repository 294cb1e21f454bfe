// convert: converts one media file with the component, as a host program
// does: through the COM server module beside it.

#include "examples/convert/CommandLine.h"
#include "examples/convert/ConversionRun.h"
#include "examples/convert/ProfileChoices.h"
#include "examples/convert/ProgramExit.h"
#include "examples/convert/ServerRegistration.h"
#include "Platform/Com/ComApi.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

// COM for the calls of the program's thread, from construction to destruction.
class ComApartment {
public:
    ComApartment() : m_result(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
    ~ComApartment()
    {
        if (SUCCEEDED(m_result))
            CoUninitialize();
    }

    HRESULT Result() const { return m_result; }

private:
    const HRESULT m_result;
};

// COM up and the server registered; an exit code when that fails.
int PrepareServer(const ComApartment& apartment)
{
    if (FAILED(apartment.Result()))
        return Failed("COM cannot be initialised", apartment.Result());
    std::string problem;
    const HRESULT hr = RegisterServerWhenNeeded(&problem);
    if (FAILED(hr)) {
        std::fprintf(stderr, "convert: %s\n", problem.c_str());
        return kExitFailed;
    }
    return kExitConverted;
}

int ListProfiles(const ProfileChoices& choices)
{
    ComApartment apartment;
    if (const int failed = PrepareServer(apartment))
        return failed;
    std::size_t width = 0;
    for (const ProfileChoice& choice : choices.All())
        width = std::max(width, choice.name.size());
    const int column = static_cast<int>(width) + 2;
    std::printf("%-*s%-14s%s\n", column, "NAME", "CONTAINER", "EXTENSION");
    for (const ProfileChoice& choice : choices.All()) {
        std::string xml;
        ProfileFormat format;
        HRESULT hr = ProfileText(choice, &xml);
        if (SUCCEEDED(hr))
            hr = ReadProfileFormat(xml, &format);
        if (FAILED(hr))
            return Failed("the profile \"" + choice.name + "\" cannot be made", hr);
        std::printf("%-*s%-14s%s\n", column, choice.name.c_str(), format.container.c_str(),
                    format.extension.c_str());
    }
    return kExitConverted;
}

// What can be told before the component is asked: a missing input, or an
// output that would overwrite the input while it is read.
bool FilesUsable(const ConvertRequest& request)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(request.input, error)) {
        std::fprintf(stderr, "convert: %s is not a file that can be read\n", request.input.c_str());
        return false;
    }
    if (std::filesystem::equivalent(request.input, request.output, error)) {
        std::fprintf(stderr, "convert: OUTPUT would overwrite INPUT\n");
        return false;
    }
    return true;
}

int Convert(const ConvertRequest& request, const ProfileChoices& choices)
{
    const ProfileChoice* choice = choices.Find(request.profile);
    if (!choice) {
        std::fprintf(stderr, "convert: there is no profile named \"%s\"; convert --list-profiles shows them\n",
                     request.profile.c_str());
        return kExitBadArguments;
    }
    if (!FilesUsable(request))
        return kExitFailed;
    ComApartment apartment;
    if (const int failed = PrepareServer(apartment))
        return failed;
    std::string xml;
    const HRESULT hr = ProfileText(*choice, &xml);
    if (FAILED(hr))
        return Failed("the profile \"" + choice->name + "\" cannot be made", hr);
    return RunConversion(request, xml);
}

} // namespace

int main(int argc, char** argv)
{
    const ParsedCommandLine parsed = ParseCommandLine({argv + 1, argv + argc});
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "convert: %s\n\n%s", parsed.error.c_str(), UsageText().c_str());
        return kExitBadArguments;
    }
    if (parsed.request.action == ConvertAction::Help) {
        std::printf("%s", UsageText().c_str());
        return kExitConverted;
    }
    ProfileChoices choices;
    const HRESULT hr = choices.Load();
    if (FAILED(hr))
        return Failed("the profile catalogue cannot be built", hr);
    if (parsed.request.action == ConvertAction::ListProfiles)
        return ListProfiles(choices);
    return Convert(parsed.request, choices);
}
