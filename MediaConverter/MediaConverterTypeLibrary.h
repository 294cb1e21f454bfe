#pragma once
// The module's type library: read from the module itself when it holds one,
// else from the file beside it named like the module with the extension
// ".tlb". TYPE_E_CANTLOADLIBRARY when there is none.

#include "Platform/Win32/HResult.h"

#include <string>

// Registers the library with the module's folder as its help folder.
HRESULT MCRegisterTypeLibrary(const std::string& modulePath);
HRESULT MCUnregisterTypeLibrary(const std::string& modulePath);
