#pragma once
// The program uses the server module that ships beside it. It registers that
// module (through the module's own DllRegisterServer) when the registry
// names no module, or another one, for a class the program creates.

#include "Platform/Win32/HResult.h"

#include <string>

// The module's path beside the running program.
std::string ServerModulePath();

// S_OK when the module is registered, now or before; on a failure *problem
// says what went wrong.
HRESULT RegisterServerWhenNeeded(std::string* problem);
