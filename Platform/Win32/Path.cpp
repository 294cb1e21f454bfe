#include "Platform/Win32/Path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "Platform/Win32/CodePageText.h"
#include "Platform/Win32/LastError.h"
#include "Platform/Win32/UserFolders.h"

namespace {

template <typename Char>
bool IsSeparator(Char c)
{
    return c == Char('/') || c == Char('\\');
}

template <typename Char>
void CopyPart(Char* destination, std::size_t size, const Char* begin, const Char* end)
{
    if (!destination)
        return;
    const std::size_t length = std::min(static_cast<std::size_t>(end - begin), size - 1);
    std::copy(begin, begin + length, destination);
    destination[length] = Char(0);
}

template <typename Char>
void SplitPath(const Char* path, Char* drive, Char* dir, Char* fname, Char* ext)
{
    const Char* start = path;
    if (start[0] != Char(0) && start[1] == Char(':')) {
        CopyPart(drive, _MAX_DRIVE, start, start + 2);
        start += 2;
    } else {
        CopyPart(drive, _MAX_DRIVE, start, start);
    }
    const Char* end = start;
    while (*end != Char(0))
        ++end;
    const Char* nameStart = start;
    for (const Char* c = start; c != end; ++c) {
        if (IsSeparator(*c))
            nameStart = c + 1;
    }
    const Char* dot = end;
    for (const Char* c = nameStart; c != end; ++c) {
        if (*c == Char('.'))
            dot = c;
    }
    CopyPart(dir, _MAX_DIR, start, nameStart);
    CopyPart(fname, _MAX_FNAME, nameStart, dot);
    CopyPart(ext, _MAX_EXT, dot, end);
}

DWORD ErrorFromErrno(int error)
{
    switch (error) {
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
    case ELOOP:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
        return ERROR_ACCESS_DENIED;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    default:
        return ERROR_INVALID_PARAMETER;
    }
}

std::string TempFolder()
{
    const char* folder = std::getenv("TMPDIR");
    std::string result = folder && *folder == '/' ? folder : "/tmp";
    while (result.size() > 1 && result.back() == '/')
        result.pop_back();
    return result;
}

bool Exists(const std::string& path)
{
    struct stat status;
    return lstat(path.c_str(), &status) == 0;
}

// Finds an entry of a folder by name without regard to ASCII case; of several
// matches the first in byte order, so the answer does not depend on readdir.
bool FindEntryNoCase(const std::string& folder, const std::string& name, std::string* entryName)
{
    DIR* directory = opendir(folder.empty() ? "." : folder.c_str());
    if (!directory)
        return false;
    bool found = false;
    while (const dirent* entry = readdir(directory)) {
        if (strcasecmp(entry->d_name, name.c_str()) == 0 && (!found || entry->d_name < *entryName)) {
            *entryName = entry->d_name;
            found = true;
        }
    }
    closedir(directory);
    return found;
}

// Resolves each part of a Linux path, exactly where it exists, else without
// regard to case.
bool ResolveNoCase(const std::string& path, std::string* actualPath)
{
    if (path.empty())
        return false;
    if (Exists(path)) {
        *actualPath = path;
        return true;
    }
    std::string resolved = path.front() == '/' ? "/" : "";
    std::size_t start = path.front() == '/' ? 1 : 0;
    while (start <= path.size()) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        const std::string part = path.substr(start, slash - start);
        start = slash + 1;
        if (part.empty())
            continue;
        const std::string exact = resolved + part;
        std::string entry;
        if (Exists(exact))
            resolved = exact;
        else if (FindEntryNoCase(resolved, part, &entry))
            resolved += entry;
        else
            return false;
        if (slash < path.size())
            resolved += '/';
    }
    *actualPath = resolved;
    return true;
}

}  // namespace

extern "C" void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext)
{
    if (!path)
        errno = EINVAL;
    SplitPath(path ? path : "", drive, dir, fname, ext);
}

extern "C" void _wsplitpath(const WCHAR* path, WCHAR* drive, WCHAR* dir, WCHAR* fname, WCHAR* ext)
{
    if (!path)
        errno = EINVAL;
    SplitPath(path ? path : u"", drive, dir, fname, ext);
}

extern "C" BOOL PathIsDirectoryA(LPCSTR pszPath)
{
    if (!pszPath || !*pszPath)
        return FALSE;
    struct stat status;
    if (stat(NativePath(pszPath).c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        return FALSE;
    return static_cast<BOOL>(FILE_ATTRIBUTE_DIRECTORY);
}

extern "C" BOOL PathIsDirectoryW(LPCWSTR pszPath)
{
    return pszPath ? PathIsDirectoryA(Utf16ToUtf8(pszPath).c_str()) : FALSE;
}

extern "C" HRESULT SHGetFolderPathA(HWND, int csidl, HANDLE, DWORD, LPSTR pszPath)
{
    if (!pszPath)
        return E_INVALIDARG;
    *pszPath = '\0';
    if ((csidl & 0xFF) != CSIDL_LOCAL_APPDATA)  // the high byte holds flags
        return E_INVALIDARG;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    std::string folder = dataHome && *dataHome == '/' ? dataHome : Win32::HomeFolder();
    if (folder.empty())
        return E_FAIL;
    if (!(dataHome && *dataHome == '/'))
        folder += "/.local/share";
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    // The folder exists on every Windows system; here it is made on first use.
    if (folder.size() >= MAX_PATH || !Win32::MakeFolders(folder))
        return E_FAIL;
    std::memcpy(pszPath, folder.c_str(), folder.size() + 1);
    return S_OK;
}

extern "C" BOOL DeleteFileA(LPCSTR lpFileName)
{
    if (!lpFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (unlink(NativePath(lpFileName).c_str()) != 0) {
        SetLastError(ErrorFromErrno(errno));
        return FALSE;
    }
    return TRUE;
}

extern "C" DWORD GetTempPathA(DWORD nBufferLength, LPSTR lpBuffer)
{
    std::string folder = TempFolder();
    AppendPathSeparator(folder);
    if (folder.size() >= nBufferLength)
        return static_cast<DWORD>(folder.size() + 1);
    if (!lpBuffer) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::memcpy(lpBuffer, folder.c_str(), folder.size() + 1);
    return static_cast<DWORD>(folder.size());
}

std::string NativePath(const std::string& path)
{
    std::string result = path;
    std::replace(result.begin(), result.end(), '\\', '/');
    if (result.size() < 2 || result[1] != ':' || !std::isalpha(static_cast<unsigned char>(result[0])))
        return result;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(result[0])));
    std::string root;
    if (letter == 'C') {
        root = TempFolder();
    } else {
        const std::string variable = std::string("RAVLO_DRIVE_") + letter;
        const char* mapped = std::getenv(variable.c_str());
        // /dev/null is no folder, so nothing below it can be opened or made.
        root = mapped && *mapped ? mapped : std::string("/dev/null/") + letter + ":";
    }
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    std::string rest = result.substr(2);
    if (rest.empty())
        return root;
    if (rest.front() != '/')
        rest.insert(rest.begin(), '/');
    return root == "/" ? rest : root + rest;
}

void AppendPathSeparator(std::string& folder)
{
    if (folder.empty() || !IsSeparator(folder.back()))
        folder += '/';
}

bool FindFileNoCase(const std::string& folder, const std::string& name, std::string* actualPath)
{
    if (name.empty())
        return false;
    std::string path = NativePath(folder);
    if (!path.empty())
        AppendPathSeparator(path);
    std::string found;
    if (!ResolveNoCase(path + NativePath(name), &found))
        return false;
    if (actualPath)
        *actualPath = found;
    return true;
}

FILE* OpenFileNoCase(const std::string& path, const char* mode)
{
    if (path.empty() || !mode)
        return nullptr;
    const std::string native = NativePath(path);
    std::string found;
    return std::fopen(ResolveNoCase(native, &found) ? found.c_str() : native.c_str(), mode);
}
