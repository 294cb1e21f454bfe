#pragma once
// Which MEDIATYPE_Stream subtype a file's content shows: RIFF forms and the
// ASF header by their bytes, the MPEG kinds by what libavformat finds.

#include "Platform/Win32/WinTypes.h"

// GUID_NULL when the content names no subtype (MP4, FLV, raw DV, unknown).
GUID SniffStreamSubtype(const char* path);
