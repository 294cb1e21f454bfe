#pragma once
// FFmpeg error codes and system error numbers as HRESULTs, and their text
// for logs.

#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"

#include <string>

namespace Media {

// ERROR_HANDLE_EOF: reading went past the end.
inline constexpr HRESULT HRESULT_END_OF_FILE = HRESULT_FROM_WIN32(ERROR_HANDLE_EOF);

// S_OK for values >= 0; otherwise the closest HRESULT, E_FAIL when none fits.
HRESULT HResultFromAVError(int error);

// For what demuxing and decoding return: a damaged file is the data's fault,
// whatever system error number FFmpeg chose for it (many parsers return a
// bare -1, which is EPERM, or ENOMEM for a size they cannot believe), so
// those become VFW_E_INVALID_FILE_FORMAT. Only what says something beyond
// the data (end of file, abort, a missing decoder, a feature FFmpeg lacks, a
// read that failed) keeps its own HRESULT.
HRESULT HResultFromDataError(int error);

// An errno value as the matching HRESULT_FROM_WIN32 code; E_FAIL when none fits.
HRESULT HResultFromErrno(int error);

// FFmpeg's own description of the error, for diagnostics only.
std::string AVErrorText(int error);

} // namespace Media
