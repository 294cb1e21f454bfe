#pragma once
// How RenderFile and AddSourceFilter pick the source filter of a file: by
// bytes at fixed offsets (all patterns of a rule must match), or by the
// file's extension.

#include "Platform/Win32/WinTypes.h"

#include <string>
#include <vector>

struct BytePattern {
    ULONGLONG offset = 0;
    std::vector<BYTE> value;
    // Empty, or one mask byte per value byte.
    std::vector<BYTE> mask;

    bool Matches(const std::vector<BYTE>& head) const;
    ULONGLONG End() const { return offset + value.size(); }
};

struct SourceRule {
    CLSID source = CLSID_NULL;
    // The stream type handed to IFileSourceFilter::Load; GUID_NULL for none.
    GUID majortype = GUID_NULL;
    GUID subtype = GUID_NULL;
    std::vector<BytePattern> patterns;
    // With the dot, matched without regard to case (".avi").
    std::vector<std::string> extensions;

    bool MatchesContent(const std::vector<BYTE>& head) const;
    bool MatchesExtension(const std::string& path) const;
};

// The platform's asynchronous file reader: the source for a file that no rule claims.
inline constexpr CLSID CLSID_AsyncReader = {0xE436EBB5, 0x524F, 0x11CE, {0x9F, 0x53, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
