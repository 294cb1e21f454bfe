/*
 * Parses a cue sheet line by line into files and tracks, and finds the named data files beside the
 * sheet. The parser's state is whether a track is open in the current file: TRACK sets it, FILE
 * clears it and INDEX requires it. A start of -1 marks a track whose INDEX 01 has not come yet;
 * this is checked at the next FILE, the next TRACK and the end of the sheet. Lines with other
 * keywords are skipped.
 */
#include "Filters/VxCDASource/CueSheet.h"

#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/Win32/Path.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string Lower(std::string text)
{
    // std::tolower is defined only for unsigned char values and EOF, so a negative char has to be
    // converted first.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// "mm:ss:ff" in frames of 1/75 s; -1 when malformed.
LONG FramesOf(const std::string& text)
{
    int minutes = 0;
    int seconds = 0;
    int frames = 0;
    char end = 0;
    // The trailing %c catches leftover text: "00:02:00x" converts four items instead of three and
    // is refused.
    if (std::sscanf(text.c_str(), "%d:%d:%d%c", &minutes, &seconds, &frames, &end) != 3 || minutes < 0 ||
        minutes > 99 || seconds < 0 || seconds > 59 || frames < 0 || frames > 74)
        return -1;
    // "01:02:10" gives (1 * 60 + 2) * 75 + 10 = 4660.
    return (minutes * 60 + seconds) * 75 + frames;
}

} // namespace

// The sheet is cleared first, but after a failure it may hold the entries parsed up to the bad
// line.
HRESULT ReadCueSheet(const std::string& path, CueSheet* sheet)
{
    *sheet = CueSheet();
    std::ifstream in(path);
    if (!in)
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    bool trackOpen = false;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string keyword;
        words >> keyword;
        keyword = Lower(keyword);
        if (keyword == "file") {
            if (trackOpen && sheet->tracks.back().start < 0)
                return VFW_E_INVALID_FILE_FORMAT;
            CueFile file;
            // Blanks are skipped so that peek sees the opening quote. A quoted name may contain
            // spaces; an unquoted one ends at the first blank.
            words >> std::ws;
            if (words.peek() == '"') {
                words.get();
                std::getline(words, file.name, '"');
            } else {
                words >> file.name;
            }
            words >> file.type;
            file.type = Lower(file.type);
            if (file.name.empty())
                return VFW_E_INVALID_FILE_FORMAT;
            sheet->files.push_back(file);
            trackOpen = false;
        } else if (keyword == "track") {
            int number = 0;
            std::string kind;
            // Numbers must rise but may leave gaps or start above 1, since only the order and the
            // range 1 to 99 are checked.
            if (sheet->files.empty() || !(words >> number >> kind) || number < 1 || number > 99 ||
                (!sheet->tracks.empty() && number <= sheet->tracks.back().number) ||
                (trackOpen && sheet->tracks.back().start < 0))
                return VFW_E_INVALID_FILE_FORMAT;
            sheet->tracks.push_back({number, Lower(kind) == "audio", sheet->files.size() - 1, -1});
            trackOpen = true;
        } else if (keyword == "index") {
            int index = 0;
            std::string time;
            if (!trackOpen || !(words >> index >> time))
                return VFW_E_INVALID_FILE_FORMAT;
            const LONG frames = FramesOf(time);
            if (frames < 0)
                return VFW_E_INVALID_FILE_FORMAT;
            // Other indexes, such as a pregap's INDEX 00, must be well formed but are not stored.
            if (index == 1)
                sheet->tracks.back().start = frames;
        }
    }
    if (sheet->files.empty() || sheet->tracks.empty() || sheet->tracks.back().start < 0)
        return VFW_E_INVALID_FILE_FORMAT;
    return S_OK;
}

bool FindCueFile(const std::string& sheet, const std::string& name, std::string* found)
{
    // A name with directories is resolved from the sheet's folder, while an absolute name replaces
    // that folder altogether.
    const std::filesystem::path file = std::filesystem::path(sheet).parent_path() / name;
    return FindFileNoCase(file.parent_path().string(), file.filename().string(), found);
}
