/*
 * Turns the path of an IFO file into the folder that holds it, checking first the path, then the
 * folder.
 */
#include "Filters/VXDvdPlusSource/DvdSourcePath.h"

#include "Platform/Win32/Path.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace Dvd {

namespace {

std::string Upper(std::string text)
{
    // The unsigned char parameter is needed: toupper is undefined for the negative values that
    // non-ASCII bytes have where char is signed.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

} // namespace

HRESULT FolderOfIfoPath(const std::string& path, std::string* folder)
{
    if (!folder)
        return E_POINTER;
    const std::filesystem::path native(NativePath(path));
    std::error_code error;
    if (native.empty() || std::filesystem::is_directory(native, error) || Upper(native.extension().string()) != ".IFO")
        return HRESULT_FROM_WIN32(ERROR_BAD_PATHNAME);
    // A bare file name has no parent and means the current directory, which then qualifies only by
    // holding VIDEO_TS.IFO.
    const std::filesystem::path parent = native.parent_path().empty() ? "." : native.parent_path();
    if (!std::filesystem::is_directory(parent, error))
        return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
    if (Upper(parent.filename().string()) != "VIDEO_TS" && !FindFileNoCase(parent.string(), "VIDEO_TS.IFO", nullptr))
        return HRESULT_FROM_WIN32(ERROR_BAD_PATHNAME);
    *folder = parent.string();
    return S_OK;
}

} // namespace Dvd
