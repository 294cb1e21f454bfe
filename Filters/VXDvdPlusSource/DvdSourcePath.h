#pragma once
// Which DVD-Video folder a path given to Load names.

#include "Platform/Win32/HResult.h"

#include <string>

namespace Dvd {

// The path must name an ".IFO" file (which need not exist) in a folder that
// is called VIDEO_TS or holds VIDEO_TS.IFO, names matched without regard to
// case; *folder receives that folder. A folder itself, or a file of another
// kind or place, gives HRESULT_FROM_WIN32(ERROR_BAD_PATHNAME); a folder that
// does not exist HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND).
HRESULT FolderOfIfoPath(const std::string& path, std::string* folder);

} // namespace Dvd
