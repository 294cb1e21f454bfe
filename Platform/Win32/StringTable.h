#pragma once
// The host program's string table: "<executable without extension>.strings"
// beside the executable, UTF-8 lines of "number<TAB>text".

#include "Platform/Win32/WinTypes.h"

extern "C" int LoadStringA(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax);
