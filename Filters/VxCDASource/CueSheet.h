#pragma once
// The parts of a cue sheet that lay out an audio disc: its data files with
// their types, and each track's number, kind, file and start (INDEX 01) in
// CD frames from the start of its file.

#include "Platform/Win32/HResult.h"
#include "Platform/Win32/WinTypes.h"

#include <string>
#include <vector>

struct CueFile {
    std::string name;
    // Lower case: "binary", "wave", "motorola", ...
    std::string type;
};

struct CueTrack {
    LONG number;
    bool audio;
    size_t file;
    LONG start;
};

struct CueSheet {
    std::vector<CueFile> files;
    std::vector<CueTrack> tracks;
};

// VFW_E_INVALID_FILE_FORMAT for a sheet without files or tracks, a track
// outside any file or without INDEX 01, numbers out of order or bad times.
HRESULT ReadCueSheet(const std::string& path, CueSheet* sheet);

// The file a sheet's FILE line names, looked up beside the sheet without
// regard to case; false when there is none.
bool FindCueFile(const std::string& sheet, const std::string& name, std::string* found);
