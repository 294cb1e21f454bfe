#pragma once
// The test in-process server "ComTestServer.dll": one class whose objects
// answer IPersist::GetClassID, and a count of what keeps the module busy.

#include "Platform/Com/Unknown.h"

inline constexpr CLSID CLSID_ComTestObject = {0x6F1C2B1E, 0x4A0D, 0x4C55, {0x9E, 0x21, 0x3B, 0x7A, 0x50, 0x11, 0xC2, 0x8D}};

inline constexpr char kComTestServerFile[] = "ComTestServer.dll";

// Live objects, factories and server locks of the module.
using PFN_ComTestServerBusyCount = LONG (*)();
