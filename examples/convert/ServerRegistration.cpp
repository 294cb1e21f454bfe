/*
 * Makes sure the COM classes the program creates are registered to the server module lying beside
 * the program. RegisterServerWhenNeeded compares the registry's entries with that module and, when
 * one of them differs or is absent, loads the module and calls its DllRegisterServer. It has to
 * run before the classes are created.
 */
#include "examples/convert/ServerRegistration.h"

#include "examples/convert/HostText.h"
#include "MediaConverter/MediaConverterClassTable.h"
#include "Platform/Com/ComApi.h"
#include "Platform/Win32/CodePageText.h"
#include "Platform/Win32/Module.h"
#include "Platform/Win32/Registry.h"

#include <filesystem>
#include <system_error>

namespace {

constexpr char kModuleFile[] = "ZRV5MediaConverter.dll";
constexpr DWORD kPathSize = 4096;
// The 38 characters of a GUID in braces and the terminator.
constexpr int kGuidTextSize = 39;

const CLSID* const kClassesUsed[] = {&CLSID_ZRV5MediaConverter, &CLSID_ZRV5MediaConverterJob,
                                     &CLSID_ZRV5MediaConverterSampleProfile};

std::string RegisteredModule(REFCLSID clsid)
{
    OLECHAR text[kGuidTextSize] = {};
    if (StringFromGUID2(clsid, text, kGuidTextSize) == 0)
        return {};
    const std::string keyName = "CLSID\\" + Utf16ToUtf8(text) + "\\InProcServer32";
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, keyName.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return {};
    char path[kPathSize] = {};
    // One byte is held back, so the zeroed array still ends the text if the stored value has no
    // terminator.
    DWORD size = sizeof path - 1;
    DWORD type = 0;
    const LONG result = RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(path), &size);
    RegCloseKey(key);
    // A value of another type, REG_EXPAND_SZ included, counts as not registered.
    return result == ERROR_SUCCESS && type == REG_SZ ? std::string(path) : std::string();
}

bool SameFile(const std::string& a, const std::string& b)
{
    std::error_code error;
    // Compares the files themselves, so two spellings of one path match. A registered file that no
    // longer exists gives an error and thus false.
    return !a.empty() && std::filesystem::equivalent(a, b, error);
}

// One class registered elsewhere or not at all is enough for false, and the whole module is then
// registered again.
bool RegisteredHere(const std::string& module)
{
    for (const CLSID* clsid : kClassesUsed) {
        if (!SameFile(RegisteredModule(*clsid), module))
            return false;
    }
    return true;
}

} // namespace

std::string ServerModulePath()
{
    char program[kPathSize] = {};
    const DWORD length = GetModuleFileNameA(nullptr, program, kPathSize);
    // A length equal to the buffer size means the path was cut off. The bare file name is the
    // fallback then, as it is when the call fails.
    if (length == 0 || length >= kPathSize)
        return kModuleFile;
    return (std::filesystem::path(program).parent_path() / kModuleFile).string();
}

HRESULT RegisterServerWhenNeeded(std::string* problem)
{
    const std::string module = ServerModulePath();
    if (!std::filesystem::is_regular_file(module)) {
        *problem = "the server module " + module + " is missing";
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    }
    if (RegisteredHere(module))
        return S_OK;
    HMODULE handle = LoadLibraryA(module.c_str());
    if (!handle) {
        *problem = "the server module " + module + " cannot be loaded";
        return CO_E_DLLNOTFOUND;
    }
    // This result stands when the module has no entry point to call.
    HRESULT hr = CO_E_ERRORINDLL;
    auto registerServer = reinterpret_cast<HRESULT (*)()>(GetProcAddress(handle, "DllRegisterServer"));
    if (registerServer)
        hr = registerServer();
    // The module must stay loaded until registerServer has returned. Afterwards the pointer is
    // only tested for null, not called.
    FreeLibrary(handle);
    if (!registerServer)
        *problem = "the server module " + module + " has no DllRegisterServer";
    else if (FAILED(hr))
        *problem = "registering " + module + " failed: " + ResultText(hr);
    return hr;
}
