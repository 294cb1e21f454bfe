#pragma once
// Path splitting, folder look-ups and the mapping of design paths (with '\'
// separators and drive letters) onto Linux paths.

#include <cstdio>
#include <string>

#include "Platform/Win32/HResult.h"
#include "Platform/Win32/WinTypes.h"

constexpr std::size_t _MAX_PATH = 260;
constexpr std::size_t _MAX_DRIVE = 3;
constexpr std::size_t _MAX_DIR = 256;
constexpr std::size_t _MAX_FNAME = 256;
constexpr std::size_t _MAX_EXT = 256;

constexpr int CSIDL_LOCAL_APPDATA = 0x001C;
constexpr int CSIDL_FLAG_CREATE = 0x8000;
constexpr DWORD SHGFP_TYPE_CURRENT = 0;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x00000010;

extern "C" {
// Both '\' and '/' separate; the drive is the leading "X:" if there is one.
// Each output may be NULL and is cut to its _MAX_ size.
void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext);
void _wsplitpath(const WCHAR* path, WCHAR* drive, WCHAR* dir, WCHAR* fname, WCHAR* ext);

// FILE_ATTRIBUTE_DIRECTORY for a folder, else FALSE.
BOOL PathIsDirectoryA(LPCSTR pszPath);
BOOL PathIsDirectoryW(LPCWSTR pszPath);

// CSIDL_LOCAL_APPDATA only: $XDG_DATA_HOME, else ~/.local/share.
HRESULT SHGetFolderPathA(HWND hwnd, int csidl, HANDLE hToken, DWORD dwFlags, LPSTR pszPath);

BOOL DeleteFileA(LPCSTR lpFileName);
// $TMPDIR, else /tmp, with a trailing separator.
DWORD GetTempPathA(DWORD nBufferLength, LPSTR lpBuffer);
}

// A design path as a Linux path: '\' becomes '/', a leading "c:" is the
// system's temporary folder, another drive letter X is the folder named by
// $RAVLO_DRIVE_X; an unmapped drive gives a path that no call can open.
std::string NativePath(const std::string& path);

// Appends the separator to a folder name, unless it ends in one already.
void AppendPathSeparator(std::string& folder);

// Looks for a file in a folder, its name matched without regard to case.
// *actualPath (optional) receives the Linux path of the file found.
bool FindFileNoCase(const std::string& folder, const std::string& name, std::string* actualPath);

// fopen of a design path whose last part is matched without regard to case.
FILE* OpenFileNoCase(const std::string& path, const char* mode);
