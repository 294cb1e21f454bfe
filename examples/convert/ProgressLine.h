#pragma once
// The one line in which the program shows how far a conversion has come.

#include "examples/convert/ConverterEventSink.h"

#include <string>

// "[#########-----------]  45.0%  job 45.0%  pass 1/2  1.3 MiB  0:04 elapsed  0:05 left".
// The time left is guessed from the batch's progress so far.
std::string ProgressLine(const ConversionProgress& progress, double elapsedSeconds);
