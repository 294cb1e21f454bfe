// LoadTypeLib and the HKEY_CLASSES_ROOT\TypeLib keys of a library.

#include "Platform/Com/TypeLib.h"

#include "Platform/Com/ComPtr.h"
#include "Platform/Com/GuidText.h"
#include "Platform/Com/TypeLibrary.h"
#include "Platform/Win32/CodePageText.h"
#include "Platform/Win32/Registry.h"

#include <strings.h>

#include <cstdio>
#include <string>

namespace {

// Needs a non-null, zero-terminated text; the callers check for null first.
std::string WideToUtf8(LPCOLESTR text)
{
    std::u16string_view view(text);
    return Utf16ToUtf8(view);
}

// Gives null for a value outside the enumeration, which registering and unregistering turn into
// E_INVALIDARG before they touch the registry.
const char* SyskindKeyName(SYSKIND kind)
{
    switch (kind) {
    case SYS_WIN16: return "win16";
    case SYS_WIN32: return "win32";
    case SYS_MAC: return "mac";
    case SYS_WIN64: return "win64";
    case SYS_LINUX64: return "linux64";
    }
    return nullptr;
}

// Version numbers are written in hex without padding: version 1.10 becomes the key "1.a".
// Registering and unregistering both build the path here, so they agree on it.
std::string VersionKeyPath(REFGUID libid, WORD major, WORD minor)
{
    char version[16];
    std::snprintf(version, sizeof version, "%x.%x", major, minor);
    return "TypeLib\\" + GuidToString(libid) + "\\" + version;
}

// Hex as well: LCID 1033 becomes "409".
std::string LocaleKeyName(LCID lcid)
{
    char text[16];
    std::snprintf(text, sizeof text, "%x", lcid);
    return text;
}

// Creates hKey\subKey and sets its default value to text.
bool SetDefaultValue(HKEY parent, const std::string& subKey, const std::string& text)
{
    HKEY key = nullptr;
    if (RegCreateKeyExA(parent, subKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return false;
    // The stored size counts the terminating zero, so "0" is written as two bytes.
    const LONG result = RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                       static_cast<DWORD>(text.size() + 1));
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

// Tells whether the key holds a subkey besides the two names given, compared without regard to
// case.
bool HasSubkeyOtherThan(HKEY key, const char* a, const char* b)
{
    for (DWORD index = 0;; ++index) {
        char name[256];
        DWORD length = sizeof name;
        const LONG result = RegEnumKeyExA(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (result == ERROR_NO_MORE_ITEMS)
            return false;
        // An enumeration error counts as "yes", so the caller keeps a key it could not fully
        // inspect.
        if (result != ERROR_SUCCESS)
            return true;
        if (strcasecmp(name, a) != 0 && strcasecmp(name, b) != 0)
            return true;
    }
}

} // namespace

extern "C" {

HRESULT LoadTypeLibEx(LPCOLESTR szFile, REGKIND regkind, ITypeLib** pptlib)
{
    if (!pptlib)
        return E_INVALIDARG;
    *pptlib = nullptr;
    if (!szFile)
        return E_INVALIDARG;
    TypeLibrary* library = nullptr;
    const HRESULT hr = TypeLibrary::Load(WideToUtf8(szFile), &library);
    if (FAILED(hr))
        return hr;
    // Registration comes before the library is handed out: if it fails, the reference is released
    // here and *pptlib stays null. The path is stored as the caller gave it, and no HELPDIR is
    // written. REGKIND_DEFAULT loads without registering.
    if (regkind == REGKIND_REGISTER) {
        const HRESULT registered = RegisterTypeLib(library, szFile, nullptr);
        if (FAILED(registered)) {
            library->Release();
            return registered;
        }
    }
    *pptlib = library;
    return S_OK;
}

HRESULT LoadTypeLib(LPCOLESTR szFile, ITypeLib** pptlib)
{
    return LoadTypeLibEx(szFile, REGKIND_NONE, pptlib);
}

HRESULT RegisterTypeLib(ITypeLib* ptlib, LPCOLESTR szFullPath, LPCOLESTR szHelpDir)
{
    if (!ptlib || !szFullPath)
        return E_INVALIDARG;
    TLIBATTR* attr = nullptr;
    HRESULT hr = ptlib->GetLibAttr(&attr);
    if (FAILED(hr))
        return hr;
    // Copied by value because attr must not be used once it has been given back to the library.
    const TLIBATTR copy = *attr;
    ptlib->ReleaseTLibAttr(attr);
    const char* syskind = SyskindKeyName(copy.syskind);
    if (!syskind)
        return E_INVALIDARG;

    BSTR name = nullptr;
    hr = ptlib->GetDocumentation(-1, &name, nullptr, nullptr, nullptr);
    if (FAILED(hr))
        return hr;
    // Takes the length from the BSTR itself instead of searching for a terminator, and converts
    // before the string is freed.
    const std::string libraryName = Utf16ToUtf8(std::u16string_view(name, SysStringLen(name)));
    SysFreeString(name);

    HKEY versionKey = nullptr;
    if (RegCreateKeyExA(HKEY_CLASSES_ROOT, VersionKeyPath(copy.guid, copy.wMajorVerNum, copy.wMinorVerNum).c_str(), 0,
                        nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &versionKey,
                        nullptr) != ERROR_SUCCESS)
        return TYPE_E_REGISTRYACCESS;
    // The empty subkey name addresses the version key itself, which receives the library name. The
    // locale path spans two levels, for example "0\linux64". The && chain stops at the first write
    // that fails.
    bool written = SetDefaultValue(versionKey, "", libraryName) &&
                   SetDefaultValue(versionKey, LocaleKeyName(copy.lcid) + "\\" + syskind, WideToUtf8(szFullPath)) &&
                   SetDefaultValue(versionKey, "FLAGS", std::to_string(copy.wLibFlags));
    if (written && szHelpDir)
        written = SetDefaultValue(versionKey, "HELPDIR", WideToUtf8(szHelpDir));
    RegCloseKey(versionKey);
    return written ? S_OK : TYPE_E_REGISTRYACCESS;
}

// Works from the leaf upwards, because a key that still has subkeys is not deleted: first the
// syskind key, then the locale, the version and finally the library id.
HRESULT UnRegisterTypeLib(REFGUID libID, WORD wVerMajor, WORD wVerMinor, LCID lcid, SYSKIND syskind)
{
    const char* syskindName = SyskindKeyName(syskind);
    if (!syskindName)
        return E_INVALIDARG;
    const std::string versionPath = VersionKeyPath(libID, wVerMajor, wVerMinor);
    HKEY versionKey = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, versionPath.c_str(), 0, KEY_ALL_ACCESS, &versionKey) != ERROR_SUCCESS)
        return TYPE_E_REGISTRYACCESS;

    const std::string localeKey = LocaleKeyName(lcid);
    HRESULT hr = S_OK;
    // The result depends on this deletion: if it fails, the keys above are left alone and
    // TYPE_E_REGISTRYACCESS is returned.
    if (RegDeleteKeyA(versionKey, (localeKey + "\\" + syskindName).c_str()) != ERROR_SUCCESS) {
        hr = TYPE_E_REGISTRYACCESS;
    } else {
        // Refused while other platforms of the locale remain registered.
        RegDeleteKeyA(versionKey, localeKey.c_str());
    }
    // FLAGS and HELPDIR belong to the version, not to a locale, so they do not keep it alive. With
    // "409" still present the version stays; with just these two left it goes.
    const bool versionInUse = HasSubkeyOtherThan(versionKey, "FLAGS", "HELPDIR");
    if (SUCCEEDED(hr) && !versionInUse) {
        // Removed first, since either one would block deleting the version key. HELPDIR may not
        // exist, so the results are not checked.
        RegDeleteKeyA(versionKey, "FLAGS");
        RegDeleteKeyA(versionKey, "HELPDIR");
    }
    // The answer in versionInUse was taken while the handle was open; the version key is then
    // deleted by its path from HKEY_CLASSES_ROOT.
    RegCloseKey(versionKey);
    if (SUCCEEDED(hr) && !versionInUse) {
        if (RegDeleteKeyA(HKEY_CLASSES_ROOT, versionPath.c_str()) != ERROR_SUCCESS)
            return TYPE_E_REGISTRYACCESS;
        // Refused while other versions remain.
        RegDeleteKeyA(HKEY_CLASSES_ROOT, ("TypeLib\\" + GuidToString(libID)).c_str());
    }
    return hr;
}

} // extern "C"
