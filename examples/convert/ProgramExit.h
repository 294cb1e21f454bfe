#pragma once
// How the program ends: its exit codes, and the message of a step that
// failed.

#include "Platform/Win32/HResult.h"

#include <string>

enum : int {
    kExitConverted = 0,
    kExitFailed = 1,
    kExitBadArguments = 2,
};

// Prints "convert: what: 0x80004005 (The operation failed.)" on stderr;
// kExitFailed.
int Failed(const std::string& what, HRESULT hr);
