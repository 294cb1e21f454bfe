#pragma once
// The whole Win32 part of the platform.

#include "Platform/Win32/CodePage.h"
#include "Platform/Win32/CodePageText.h"
#include "Platform/Win32/FloatControl.h"
#include "Platform/Win32/HResult.h"
#include "Platform/Win32/LastError.h"
#include "Platform/Win32/LocalTime.h"
#include "Platform/Win32/Module.h"
#include "Platform/Win32/Path.h"
#include "Platform/Win32/Registry.h"
#include "Platform/Win32/SafeFormat.h"
#include "Platform/Win32/StringTable.h"
#include "Platform/Win32/Sync.h"
#include "Platform/Win32/Thread.h"
#include "Platform/Win32/WinTypes.h"
