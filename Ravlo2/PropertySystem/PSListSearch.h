#pragma once
// Search and flag rules shared by the static lists and the object vectors:
// mode 0 matches the class name, mode 1 the display name of items that have
// an information part; comparisons are exact.

#include "Platform/Win32/HResult.h"

#include <vector>

class CPSDOM;

bool PSItemMatches(CPSDOM* item, const char* name, LONG mode);
// Mode 0: every match gets the flag, S_OK. Mode 1: the first match gets it
// and its answer is returned; no match S_OK. E_POINTER for a null name.
HRESULT PSSetItemsVisible(const std::vector<CPSDOM*>& items, const char* name, bool visible, LONG mode);
HRESULT PSSetItemsChangeable(const std::vector<CPSDOM*>& items, const char* name, bool changeable, LONG mode);
// Index of the n-th match, or -1 (also for a null name).
LONG PSFindItemIndex(const std::vector<CPSDOM*>& items, const char* name, LONG n, LONG mode);
