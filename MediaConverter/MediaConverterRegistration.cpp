/*
 * Writes and removes the registry keys that let COM find the module's classes. Registration takes
 * the module path once, then writes each row's CLSID key and ProgID keys, with the type library
 * registered after the first row. Failures to write a key are passed over, so the result speaks
 * only of the table, the path and the type library. Removal starts with the type library and then
 * deletes the key trees of each class.
 */
#include "MediaConverter/MediaConverterRegistration.h"

#include "MediaConverter/MediaConverterModule.h"
#include "MediaConverter/MediaConverterTypeLibrary.h"
#include "Platform/Com/ComErrors.h"
#include "Platform/Com/GuidText.h"
#include "Platform/Win32/Registry.h"

#include <cstring>
#include <string>

namespace {

constexpr DWORD kMaxKeyName = 256;

void SetStringValue(HKEY key, const char* name, const std::string& text)
{
    // REG_SZ data includes its closing NUL, so "Both" is written as 5 bytes.
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>(text.size() + 1));
}

// Creates (or opens) parent\subKey and sets its default value.
void SetKeyDefault(HKEY parent, const std::string& subKey, const std::string& text)
{
    HKEY key = nullptr;
    if (RegCreateKeyExA(parent, subKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return;
    SetStringValue(key, nullptr, text);
    RegCloseKey(key);
}

bool EndsInExe(const std::string& path)
{
    // The size is checked first because size() - 3 would wrap around for a shorter path.
    return path.size() >= 3 && path.compare(path.size() - 3, 3, "exe") == 0;
}

void RegisterClass(const MediaConverterClass& row, const std::string& modulePath)
{
    HKEY classKey = nullptr;
    if (RegCreateKeyExA(HKEY_CLASSES_ROOT, ("CLSID\\" + GuidToString(row.clsid)).c_str(), 0, nullptr,
                        REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &classKey, nullptr) != ERROR_SUCCESS)
        return;
    SetStringValue(classKey, nullptr, row.description);
    if (EndsInExe(modulePath)) {
        SetKeyDefault(classKey, "LocalServer32", modulePath);
    } else {
        HKEY serverKey = nullptr;
        if (RegCreateKeyExA(classKey, "InProcServer32", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                            &serverKey, nullptr) == ERROR_SUCCESS) {
            SetStringValue(serverKey, nullptr, modulePath);
            // "Both" lets COM create the objects directly in the caller's apartment, whether
            // single-threaded or multithreaded.
            SetStringValue(serverKey, "ThreadingModel", "Both");
            RegCloseKey(serverKey);
        }
    }
    SetKeyDefault(classKey, "ProgID", row.progId);
    SetKeyDefault(classKey, "VersionIndependentProgID", row.versionIndependentProgId);
    RegCloseKey(classKey);
}

// The keys by which CLSIDFromProgID finds the class: both ProgIDs name the
// CLSID, and the version-independent one its current version.
void RegisterProgIds(const MediaConverterClass& row)
{
    const std::string clsid = GuidToString(row.clsid);
    const std::string progId = row.progId;
    const std::string versionIndependentProgId = row.versionIndependentProgId;
    SetKeyDefault(HKEY_CLASSES_ROOT, progId, row.description);
    SetKeyDefault(HKEY_CLASSES_ROOT, progId + "\\CLSID", clsid);
    SetKeyDefault(HKEY_CLASSES_ROOT, versionIndependentProgId, row.description);
    SetKeyDefault(HKEY_CLASSES_ROOT, versionIndependentProgId + "\\CLSID", clsid);
    SetKeyDefault(HKEY_CLASSES_ROOT, versionIndependentProgId + "\\CurVer", progId);
}

// Deletes parent\subKey with everything under it.
LONG DeleteKeyTree(HKEY parent, const char* subKey)
{
    HKEY key = nullptr;
    LONG result = RegOpenKeyExA(parent, subKey, 0, KEY_ALL_ACCESS, &key);
    if (result != ERROR_SUCCESS)
        return result;
    // Index 0 is read on each pass, because a deleted subkey drops out of the enumeration and the
    // next one takes its place. With subkeys A and B, the first pass deletes A, the second B, and
    // the third finds none.
    for (;;) {
        char name[kMaxKeyName + 1] = {};
        // The call overwrites length with the length of the name, so it has to be set to the full
        // buffer size again on each pass.
        DWORD length = kMaxKeyName + 1;
        if (RegEnumKeyExA(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        result = DeleteKeyTree(key, name);
        // Going on after a failed delete would meet the same subkey at index 0 again and never
        // end.
        if (result != ERROR_SUCCESS) {
            RegCloseKey(key);
            return result;
        }
    }
    RegCloseKey(key);
    // RegDeleteKeyA refuses a key that still has subkeys, so the key itself goes last.
    return RegDeleteKeyA(parent, subKey);
}

} // namespace

HRESULT MCRegisterServer(std::span<const MediaConverterClass> classes)
{
    if (classes.empty())
        return E_FAIL;
    const std::string modulePath = MCModule::Path();
    if (modulePath.empty())
        return E_FAIL;
    for (std::size_t row = 0; row < classes.size(); ++row) {
        RegisterClass(classes[row], modulePath);
        RegisterProgIds(classes[row]);
        if (row == 0) {
            const HRESULT hr = MCRegisterTypeLibrary(modulePath);
            // A module without a type library still registers. Another failure returns at once,
            // after the first class's keys were tried and before the later rows.
            if (FAILED(hr) && hr != TYPE_E_CANTLOADLIBRARY)
                return hr;
        }
    }
    return S_OK;
}

HRESULT MCUnregisterServer(std::span<const MediaConverterClass> classes)
{
    if (classes.empty())
        return E_FAIL;
    const HRESULT hr = MCUnregisterTypeLibrary(MCModule::Path());
    // These failures do not stop the removal of the class keys. An empty module path arrives here
    // too, as TYPE_E_CANTLOADLIBRARY.
    if (FAILED(hr) && hr != TYPE_E_REGISTRYACCESS && hr != TYPE_E_CANTLOADLIBRARY && hr != E_ACCESSDENIED)
        return hr;
    for (const MediaConverterClass& row : classes) {
        // The results are ignored, so a key that is already gone does not keep the others from
        // being deleted.
        DeleteKeyTree(HKEY_CLASSES_ROOT, ("CLSID\\" + GuidToString(row.clsid)).c_str());
        DeleteKeyTree(HKEY_CLASSES_ROOT, row.versionIndependentProgId);
        DeleteKeyTree(HKEY_CLASSES_ROOT, row.progId);
    }
    return S_OK;
}
