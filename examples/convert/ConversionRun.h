#pragma once
// One conversion as the program runs it: the converter created, one job
// built from the request and the profile text, the event sink advised, the
// batch started and followed to its end.

#include "examples/convert/CommandLine.h"

#include <string>

// An exit code of ProgramExit.h; what went wrong is printed on stderr.
int RunConversion(const ConvertRequest& request, const std::string& profileXml);
