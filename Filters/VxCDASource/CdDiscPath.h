#pragma once
// How a path names an audio CD on Linux. A ".cda" path ("…/Track03.cda")
// names a track of the disc its folder part names; any other path names a
// disc. A disc is a CD drive's device node ("/dev/sr0"), a cue sheet, or a
// folder holding exactly one cue sheet. A cue sheet describes one raw
// CD-DA image (FILE "….bin" BINARY) named like the sheet, as libcdio reads it.

#include "Platform/Win32/HResult.h"
#include "Platform/Win32/WinTypes.h"

#include <string>

struct CdDiscLocation {
    bool device = false;
    // The device node or the cue sheet.
    std::string path;
    // Sectors the image holds; -1 for a drive.
    LONGLONG imageSectors = -1;
    // The track a ".cda" path names; -1 for the whole disc.
    LONG track = -1;
};

HRESULT LocateCdDisc(const std::string& path, CdDiscLocation* location);
