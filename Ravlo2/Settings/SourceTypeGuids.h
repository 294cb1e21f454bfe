#pragma once
// Source types of a job's source (guidFileType); any other value is a plain media file.

#include "Platform/Win32/WinTypes.h"

// {BD40C5F0-DD12-49E6-93B4-553F025E4AE1}
inline constexpr GUID GUID_SourceTypeDVDVideo = {
    0xBD40C5F0, 0xDD12, 0x49E6, {0x93, 0xB4, 0x55, 0x3F, 0x02, 0x5E, 0x4A, 0xE1}};
// {754DBBCE-B312-4E0D-9A78-372C9F6736A6}
inline constexpr GUID GUID_SourceTypeAudioCD = {
    0x754DBBCE, 0xB312, 0x4E0D, {0x9A, 0x78, 0x37, 0x2C, 0x9F, 0x67, 0x36, 0xA6}};
// {A01568C0-0E4C-4859-AC97-A921239A9992}
inline constexpr GUID GUID_SourceTypeDVDVR = {
    0xA01568C0, 0x0E4C, 0x4859, {0xAC, 0x97, 0xA9, 0x21, 0x23, 0x9A, 0x99, 0x92}};
