/*
 * Finds the module's type library and registers or unregisters it. Both operations load it through
 * one helper, which also hands back the path it tried last, since registration must name the file
 * the library came from. Unregistering loads the library only to read the identity it was
 * registered under.
 */
#include "MediaConverter/MediaConverterTypeLibrary.h"

#include "Platform/Com/ComPtr.h"
#include "Platform/Com/TypeLib.h"
#include "Platform/Win32/CodePageText.h"

#include <filesystem>

namespace {

// The library and the path it was read from.
HRESULT LoadModuleTypeLibrary(const std::string& modulePath, ComPtr<ITypeLib>& library, std::u16string* path)
{
    if (modulePath.empty())
        return TYPE_E_CANTLOADLIBRARY;
    *path = Utf8ToUtf16(modulePath);
    if (SUCCEEDED(LoadTypeLib(path->c_str(), &library)))
        return S_OK;
    *path = Utf8ToUtf16(std::filesystem::path(modulePath).replace_extension(".tlb").string());
    // For "/lib/a.dll" this tries "/lib/a.tlb", and its result is the final one.
    return LoadTypeLib(path->c_str(), &library);
}

} // namespace

HRESULT MCRegisterTypeLibrary(const std::string& modulePath)
{
    ComPtr<ITypeLib> library;
    std::u16string path;
    const HRESULT hr = LoadModuleTypeLibrary(modulePath, library, &path);
    if (FAILED(hr))
        return hr;
    const std::u16string helpFolder = Utf8ToUtf16(std::filesystem::path(modulePath).parent_path().string());
    return RegisterTypeLib(library, path.c_str(), helpFolder.c_str());
}

HRESULT MCUnregisterTypeLibrary(const std::string& modulePath)
{
    ComPtr<ITypeLib> library;
    std::u16string path;
    HRESULT hr = LoadModuleTypeLibrary(modulePath, library, &path);
    if (FAILED(hr))
        return hr;
    TLIBATTR* attr = nullptr;
    hr = library->GetLibAttr(&attr);
    if (FAILED(hr))
        return hr;
    // The attributes belong to the library, so they are released only after use, and whether or
    // not the call succeeded.
    hr = UnRegisterTypeLib(attr->guid, attr->wMajorVerNum, attr->wMinorVerNum, attr->lcid, attr->syskind);
    library->ReleaseTLibAttr(attr);
    return hr;
}
