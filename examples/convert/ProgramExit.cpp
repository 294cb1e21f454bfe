/*
 * Turns a failed step into one message and the exit code for failure.
 */
#include "examples/convert/ProgramExit.h"

#include "examples/convert/HostText.h"

#include <cstdio>

int Failed(const std::string& what, HRESULT hr)
{
    std::fprintf(stderr, "convert: %s: %s\n", what.c_str(), ResultText(hr).c_str());
    return kExitFailed;
}
