#pragma once
// What kind of source a path names: a DVD-Video, DVD-VR or audio-CD folder
// or structure file, an MP4-family or FLV file, an MPEG-2 transport or
// program stream, or the stream subtype the file reader finds in a file.

#include "Platform/Win32/HResult.h"
#include "Platform/Win32/WinTypes.h"
#include "Ravlo2/Settings/SourceTypeGuids.h"

// The engine's own file types; they never reach a job description.
inline constexpr GUID GUID_FileTypeMP4 = {0x9EAB7322, 0x8390, 0x4626, {0x95, 0x95, 0xE5, 0xBC, 0x4C, 0xE3, 0x0F, 0x26}};
inline constexpr GUID GUID_FileTypeFLV = {0x1E31FCB0, 0x80E6, 0x4850, {0x9F, 0x51, 0x78, 0x5F, 0xCF, 0xC2, 0xCC, 0x0A}};

// outPath, when given with more than one character, receives the path of
// the file, or for a folder the structure file found (or the VIDEO_TS
// subfolder when none was), cut to outPathChars - 1 characters. For a folder
// in which nothing is found, *type keeps the caller's value.
HRESULT GetFileMediaType(LPCWSTR path, WCHAR* outPath, GUID* type, UINT outPathChars);

// Conversions with the code page of the file functions; E_FAIL when the
// text does not fit (dest then holds an empty string).
HRESULT WideToFileApiText(char* dest, int destBytes, LPCWSTR src);
HRESULT FileApiTextToWide(WCHAR* dest, int destChars, const char* src);
