/*
 * Walks a table of names and values and writes each to the current user's registry. The key is
 * opened and closed once per entry, so a failure with one does not stop the next.
 */
#include "Ravlo2/Engine/Sources/DivXDecoderSettings.h"

#include "Platform/Win32/Registry.h"

namespace {

constexpr const char* DivXSettingsKey = "Software\\DivXNetworks\\DivX4Windows";

struct DivXSetting {
    const char* name;
    DWORD value;
};

constexpr DivXSetting DivXSettings[] = {
    {"Extended Overlay Mode", 0},
    {"Disable Logo", 1},
    {"Deinterlacing", 0},
};

// Changes the value only when it is there as a DWORD; nothing is created.
void ChangeExistingDword(const DivXSetting& setting)
{
    HKEY key = nullptr;
    // The query needs read access and the change needs write access; a key that does not grant
    // both is skipped.
    if (RegOpenKeyExA(HKEY_CURRENT_USER, DivXSettingsKey, 0, KEY_READ | KEY_WRITE, &key) != ERROR_SUCCESS)
        return;
    DWORD type = REG_NONE;
    DWORD current = 0;
    DWORD size = sizeof(current);
    // The size passed in limits the read to four bytes, so a longer value makes the query fail and
    // is not overwritten.
    if (RegQueryValueExA(key, setting.name, nullptr, &type, reinterpret_cast<BYTE*>(&current), &size) ==
            ERROR_SUCCESS &&
        type == REG_DWORD) {
        RegSetValueExA(key, setting.name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&setting.value),
                       sizeof(setting.value));
    }
    RegCloseKey(key);
}

} // namespace

void AdjustDivXDecoderSettings()
{
    for (const DivXSetting& setting : DivXSettings)
        ChangeExistingDword(setting);
}
