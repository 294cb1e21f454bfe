#pragma once
// Process-wide state of the COM server module: its instance handle, the
// count of live objects and class factories, and the count of server locks.
// The module may be unloaded only while both counts are 0.

#include "Platform/Win32/HResult.h"
#include "Platform/Win32/WinTypes.h"

#include <string>

namespace MCModule {

void SetInstance(HINSTANCE instance);
HINSTANCE Instance();
// The module's full path (at most 1024 characters), or "" when it cannot be
// taken whole.
std::string Path();

void ObjectCreated();
void ObjectDestroyed();
LONG ObjectCount();

void Lock(BOOL lock);
LONG LockCount();

// S_FALSE while an object, a factory or a lock is alive; else S_OK.
HRESULT CanUnloadNow();

} // namespace MCModule
