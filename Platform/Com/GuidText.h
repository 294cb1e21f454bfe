#pragma once
// GUID text in the registry form: "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}",
// capital hex digits, braces included.

#include "Platform/Win32/WinTypes.h"

#include <string>

std::string GuidToString(const GUID& guid);
// Parses the registry form (hex digits of either case). On text that is not
// a GUID it stores GUID_NULL and returns false (false also for a null guid).
bool GuidFromString(const std::string& text, GUID* guid);
