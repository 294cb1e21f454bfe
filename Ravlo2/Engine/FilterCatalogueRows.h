#pragma once
// The rows that every acquisition of an empty filter catalogue adds, in order.

#include "Platform/Win32/WinTypes.h"

#include <cstddef>

struct FilterCatalogueRow {
    CLSID clsid;
    const char* moduleFileName;
    const WCHAR* friendlyName;
};

inline constexpr std::size_t kFilterCatalogueRowCount = 56;
extern const FilterCatalogueRow kFilterCatalogueRows[kFilterCatalogueRowCount];
