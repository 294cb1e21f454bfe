#include "Platform/Win32/StringTable.h"

#include <cstring>
#include <fstream>
#include <string>

#include "Platform/Win32/LastError.h"
#include "Platform/Win32/Module.h"

namespace {

// "<module path without extension>.strings"
bool TablePath(HINSTANCE instance, std::string* path)
{
    char module[4096];
    const DWORD length = GetModuleFileNameA(static_cast<HMODULE>(instance), module, sizeof(module));
    if (length == 0 || length >= sizeof(module))
        return false;
    std::string result(module, length);
    const std::size_t slash = result.rfind('/');
    const std::size_t dot = result.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        result.resize(dot);
    *path = result + ".strings";
    return true;
}

bool FindString(std::ifstream& table, UINT id, std::string* text)
{
    std::string line;
    while (std::getline(table, line)) {
        const std::size_t tab = line.find('\t');
        if (tab == 0 || tab == std::string::npos || line.find_first_not_of("0123456789") != tab)
            continue;
        if (tab > 10 || std::stoull(line.substr(0, tab)) != id)
            continue;
        *text = line.substr(tab + 1);
        if (!text->empty() && text->back() == '\r')
            text->pop_back();
        return true;
    }
    return false;
}

// The longest beginning of at most limit bytes that does not split a UTF-8
// character.
std::size_t CutLength(const std::string& text, std::size_t limit)
{
    if (text.size() <= limit)
        return text.size();
    std::size_t length = limit;
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        --length;
    return length;
}

}  // namespace

extern "C" int LoadStringA(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax)
{
    if (!lpBuffer || cchBufferMax <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    *lpBuffer = '\0';
    std::string path;
    if (!TablePath(hInstance, &path))
        return 0;
    std::ifstream table(path, std::ios::binary);
    if (!table) {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return 0;
    }
    std::string text;
    if (!FindString(table, uID, &text)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    const std::size_t length = CutLength(text, static_cast<std::size_t>(cchBufferMax) - 1);
    std::memcpy(lpBuffer, text.data(), length);
    lpBuffer[length] = '\0';
    return static_cast<int>(length);
}
