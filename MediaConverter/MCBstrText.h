#pragma once
// BSTRs to and from the 8-bit text of the settings and jobs, converted with
// the thread's ANSI code page.

#include "Platform/Win32/HResult.h"
#include "Platform/Win32/WinTypes.h"

#include <string>

// Every character of the BSTR, embedded NULs included; "" for null.
std::string MCNarrowText(BSTR text);
// A new BSTR of the text into *out; E_OUTOFMEMORY (and *out null) when it
// cannot be made.
HRESULT MCNewBstr(const std::string& text, BSTR* out);
