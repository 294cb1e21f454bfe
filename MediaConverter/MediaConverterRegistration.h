#pragma once
// Self-registration of a class table under HKEY_CLASSES_ROOT: for each class
// its CLSID key with the module as in-process (or local) server, ProgID and
// version-independent ProgID, and the keys of both ProgIDs naming the CLSID;
// the type library after the first class.

#include "MediaConverter/MediaConverterClass.h"

#include <span>

// E_FAIL for an empty table; else S_OK or the type library's failure
// (its absence is accepted). Registry failures are ignored.
HRESULT MCRegisterServer(std::span<const MediaConverterClass> classes);
// Removes the type library's keys, then for each class the CLSID key and the
// keys named by both ProgIDs, each with everything under it.
HRESULT MCUnregisterServer(std::span<const MediaConverterClass> classes);
