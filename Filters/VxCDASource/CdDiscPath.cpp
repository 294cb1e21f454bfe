/*
 * Turns a path into a disc kind, the path to open and an optional track number. LocateCdDisc
 * splits a ".cda" name into track and folder, LocateDisc decides by what the file system holds
 * there, and CheckCueSheet tells raw images from WAVE sheets. All three fill the same location as
 * they go, so after a failure it may be partly set.
 */
#include "Filters/VxCDASource/CdDiscPath.h"

#include "Filters/VxCDASource/CdDisc.h"
#include "Filters/VxCDASource/CueSheet.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/Win32/Path.h"

#include <cdio/cdio.h>

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool HasExtension(const fs::path& path, const char* extension) { return Lower(path.extension().string()) == extension; }

// "TrackNN" (any case) gives NN, 1 to 99; else -1.
LONG TrackOfName(const std::string& stem)
{
    const std::string name = Lower(stem);
    // Five letters plus one or two digits: "Track7" gives 7 and "track03" gives 3, while "track0"
    // and "track100" give -1.
    if (name.size() < 6 || name.size() > 7 || name.compare(0, 5, "track") != 0)
        return -1;
    LONG track = 0;
    for (size_t i = 5; i < name.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(name[i])))
            return -1;
        track = track * 10 + (name[i] - '0');
    }
    return track >= 1 && track <= 99 ? track : -1;
}

bool SameFile(const std::string& a, const std::string& b)
{
    struct stat sa = {};
    struct stat sb = {};
    // Device and inode identify the file itself, so different spellings of a path or a symbolic
    // link still match. A file that cannot be examined matches nothing.
    return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Every file the sheet names must be there; a raw image must be the one
// libcdio reads, WAVE files are read by the source itself.
HRESULT CheckCueSheet(const std::string& cue, CdDiscLocation* location)
{
    CueSheet sheet;
    const HRESULT hr = ReadCueSheet(cue, &sheet);
    if (FAILED(hr))
        return hr;
    std::vector<std::string> found(sheet.files.size());
    for (size_t i = 0; i < sheet.files.size(); ++i) {
        if (!FindCueFile(cue, sheet.files[i].name, &found[i]))
            return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    }
    const auto allOfType = [&sheet](const char* type) {
        return std::all_of(sheet.files.begin(), sheet.files.end(), [type](const CueFile& f) { return f.type == type; });
    };
    if (allOfType("wave")) {
        location->kind = CdDiscKind::WaveSheet;
        return S_OK;
    }
    // A sheet that mixes WAVE and binary files fails both tests and is refused here.
    if (!allOfType("binary"))
        return VFW_E_UNSUPPORTED_AUDIO;
    // libcdio returns an allocated name, or null when it does not accept the sheet. The name is
    // copied so that it can be freed at once.
    char* read = cdio_is_cuefile(cue.c_str());
    const std::string image = read ? read : "";
    std::free(read);
    // Several FILE entries pass only if all of them lead to the one image libcdio opens.
    for (const std::string& file : found) {
        if (image.empty() || !SameFile(file, image))
            return VFW_E_INVALID_FILE_FORMAT;
    }
    struct stat info = {};
    if (stat(image.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    // A partial sector at the end means the image was cut short.
    if (info.st_size == 0 || info.st_size % kCdSectorBytes != 0)
        return VFW_E_FILE_TOO_SHORT;
    location->kind = CdDiscKind::BinImage;
    // The division is exact after the check above: 23520 bytes give 10 sectors.
    location->imageSectors = info.st_size / kCdSectorBytes;
    return S_OK;
}

HRESULT LocateDisc(const fs::path& disc, CdDiscLocation* location)
{
    struct stat info = {};
    // stat follows links, so a link to a device node counts as a drive.
    if (stat(disc.c_str(), &info) != 0)
        return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
    if (S_ISBLK(info.st_mode) || S_ISCHR(info.st_mode)) {
        location->kind = CdDiscKind::Drive;
        location->path = disc.string();
        return S_OK;
    }
    if (S_ISREG(info.st_mode)) {
        if (!HasExtension(disc, ".cue"))
            return VFW_E_UNKNOWN_FILE_TYPE;
        location->path = disc.string();
        return CheckCueSheet(location->path, location);
    }
    if (!S_ISDIR(info.st_mode))
        return VFW_E_UNKNOWN_FILE_TYPE;
    std::vector<fs::path> sheets;
    std::error_code error;
    // With the error argument, a folder that cannot be opened yields no entries instead of
    // throwing, and so ends up as file not found below.
    for (const fs::directory_entry& entry : fs::directory_iterator(disc, error)) {
        if (entry.is_regular_file(error) && HasExtension(entry.path(), ".cue"))
            sheets.push_back(entry.path());
    }
    if (sheets.empty())
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    // Two sheets leave the disc unclear.
    if (sheets.size() > 1)
        return VFW_E_INVALID_FILE_FORMAT;
    location->path = sheets.front().string();
    return CheckCueSheet(location->path, location);
}

} // namespace

HRESULT LocateCdDisc(const std::string& path, CdDiscLocation* location)
{
    *location = CdDiscLocation();
    fs::path native = NativePath(path);
    if (native.empty())
        return E_INVALIDARG;
    // A trailing slash leaves no file name and would hide the extension, so "/media/cd/" becomes
    // "/media/cd".
    if (!native.has_filename())
        native = native.parent_path();
    if (HasExtension(native, ".cda")) {
        location->track = TrackOfName(native.stem().string());
        if (location->track < 0)
            return VFW_E_INVALID_FILE_FORMAT;
        // Only the name of the ".cda" file is used; the file need not exist. "/music/Track03.cda"
        // gives track 3 and the folder "/music", and a bare "Track03.cda" means the current
        // folder. Whether the disc has that track is not checked here.
        native = native.parent_path();
        if (native.empty())
            native = ".";
    }
    return LocateDisc(native, location);
}
