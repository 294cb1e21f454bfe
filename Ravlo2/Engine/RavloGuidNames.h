#pragma once
// Symbolic names of the media-type GUIDs that the log's dumps print.

#include "Platform/Win32/WinTypes.h"

// "GUID_NULL" for the null GUID, "Unknown GUID Name" for one not listed.
const char* RavloGuidName(REFGUID guid);
