// Registry calls from a process of its own, for the registry tests.
//   Win32RegistryHelper set <subkey> <name> <number>     REG_DWORD under HKCU
//   Win32RegistryHelper expect <subkey> <name> <number>  exit 0 when it has that value
//   Win32RegistryHelper fill <subkey> <prefix> <count>   values <prefix>0 .. <prefix>count-1
//   Win32RegistryHelper write-loop <subkey>              rewrites a large value until killed
// Exit status: 0 done, 1 a call failed or a value differs, 2 bad usage.

#include <cstdlib>
#include <string>
#include <vector>

#include "Platform/Win32/Registry.h"

namespace {

bool OpenKey(const char* subKey, HKEY* key)
{
    return RegCreateKeyExA(HKEY_CURRENT_USER, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                           key, nullptr) == static_cast<LONG>(ERROR_SUCCESS);
}

bool SetNumber(HKEY key, const std::string& name, DWORD value)
{
    return RegSetValueExA(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value)) ==
           static_cast<LONG>(ERROR_SUCCESS);
}

int Run(const std::string& command, const char* subKey, char** rest, int restCount)
{
    HKEY key = nullptr;
    if (!OpenKey(subKey, &key))
        return 1;
    bool ok = true;
    if (command == "set" && restCount == 2) {
        ok = SetNumber(key, rest[0], static_cast<DWORD>(std::strtoul(rest[1], nullptr, 10)));
    } else if (command == "expect" && restCount == 2) {
        DWORD value = 0;
        DWORD type = 0;
        DWORD size = sizeof(value);
        ok = RegQueryValueExA(key, rest[0], nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) ==
                 static_cast<LONG>(ERROR_SUCCESS) &&
             type == REG_DWORD && value == std::strtoul(rest[1], nullptr, 10);
    } else if (command == "fill" && restCount == 2) {
        const unsigned long count = std::strtoul(rest[1], nullptr, 10);
        for (unsigned long i = 0; ok && i < count; ++i)
            ok = SetNumber(key, rest[0] + std::to_string(i), static_cast<DWORD>(i));
    } else if (command == "write-loop" && restCount == 0) {
        std::vector<BYTE> payload(256 * 1024);
        for (DWORD round = 1; ok; ++round) {
            payload.assign(payload.size(), static_cast<BYTE>(round));
            ok = RegSetValueExA(key, "Payload", 0, REG_BINARY, payload.data(), static_cast<DWORD>(payload.size())) ==
                 static_cast<LONG>(ERROR_SUCCESS);
        }
    } else {
        RegCloseKey(key);
        return 2;
    }
    RegCloseKey(key);
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    return Run(argv[1], argv[2], argv + 3, argc - 3);
}
