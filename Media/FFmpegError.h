#pragma once
// FFmpeg error codes as HRESULTs, and their text for logs.

#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"

#include <string>

namespace Media {

// ERROR_HANDLE_EOF: reading went past the end.
inline constexpr HRESULT HRESULT_END_OF_FILE = HRESULT_FROM_WIN32(38);

// S_OK for values >= 0; otherwise the closest HRESULT, E_FAIL when none fits.
HRESULT HResultFromAVError(int error);

// FFmpeg's own description of the error, for diagnostics only.
std::string AVErrorText(int error);

} // namespace Media
