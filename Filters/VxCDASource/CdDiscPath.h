#pragma once
// How a path names an audio CD on Linux. A ".cda" path ("…/Track03.cda")
// names a track of the disc its folder part names; any other path names a
// disc. A disc is a CD drive's device node ("/dev/sr0"), a cue sheet, or a
// folder holding exactly one cue sheet. A cue sheet describes either the
// raw CD-DA image libcdio reads (one FILE "….bin" BINARY named like the
// sheet) or tracks in WAVE files (FILE "….wav" WAVE, any number of them).

#include "Platform/Win32/HResult.h"
#include "Platform/Win32/WinTypes.h"

#include <string>

enum class CdDiscKind { Drive, BinImage, WaveSheet };

struct CdDiscLocation {
    CdDiscKind kind = CdDiscKind::Drive;
    // The device node or the cue sheet.
    std::string path;
    // Sectors a raw image holds; -1 otherwise.
    LONGLONG imageSectors = -1;
    // The track a ".cda" path names; -1 for the whole disc.
    LONG track = -1;
};

HRESULT LocateCdDisc(const std::string& path, CdDiscLocation* location);
