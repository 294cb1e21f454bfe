/*
 * Accepts a path only when both its last component and the first bytes of the file mark a DVD-VR
 * manager, and then remembers the path as it was given. Load opens the file just for this check
 * and closes it before returning. Load and GetCurFile share m_fileName and both touch it under the
 * filter lock.
 */
#include "Filters/VXMvrSource/MvrSource.h"

#include "Platform/Com/ComApi.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/Win32/CodePageText.h"
#include "Platform/Win32/Path.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <memory>

namespace {

constexpr char kManagerIdentifier[] = "DVD_RTR_VMG0";

bool IsManagerName(std::string name)
{
    // toupper is undefined for negative values, so the bytes of a UTF-8 name go in as unsigned
    // char.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
    return name == "VR_MANGR.IFO";
}

} // namespace

STDMETHODIMP MvrSource::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IFileSourceFilter) {
        *ppv = static_cast<IFileSourceFilter*>(this);
        AddRef();
        return S_OK;
    }
    return FilterBase::QueryInterface(riid, ppv);
}

STDMETHODIMP_(ULONG) MvrSource::AddRef() { return FilterBase::AddRef(); }
STDMETHODIMP_(ULONG) MvrSource::Release() { return FilterBase::Release(); }

STDMETHODIMP MvrSource::Load(LPCOLESTR pszFileName, const AM_MEDIA_TYPE* /*pmt*/)
{
    if (!pszFileName)
        return E_POINTER;
    std::lock_guard lock(Lock());
    const std::string path = Utf16ToUtf8(pszFileName);
    // The name is tested before the file is opened, so a missing file under another name gives the
    // format error.
    if (!IsManagerName(std::filesystem::path(NativePath(path)).filename().string()))
        return VFW_E_INVALID_FILE_FORMAT;
    std::unique_ptr<FILE, int (*)(FILE*)> file(OpenFileNoCase(path, "rb"), std::fclose);
    if (!file)
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    char identifier[sizeof(kManagerIdentifier) - 1] = {};
    // The terminating null is not compared, and a file shorter than the 12 identifier bytes fails
    // on the read count.
    if (std::fread(identifier, 1, sizeof(identifier), file.get()) != sizeof(identifier) ||
        std::memcmp(identifier, kManagerIdentifier, sizeof(identifier)) != 0)
        return VFW_E_INVALID_FILE_FORMAT;
    // Set only after every check has passed, so a failed Load keeps the earlier name.
    m_fileName = pszFileName;
    return S_OK;
}

STDMETHODIMP MvrSource::GetCurFile(LPOLESTR* ppszFileName, AM_MEDIA_TYPE* pmt)
{
    if (!ppszFileName)
        return E_POINTER;
    *ppszFileName = nullptr;
    std::lock_guard lock(Lock());
    if (m_fileName.empty())
        return E_FAIL;
    // Room for the terminating null too: a name of 12 characters takes 26 bytes. The caller frees
    // the block with CoTaskMemFree.
    const std::size_t bytes = (m_fileName.size() + 1) * sizeof(char16_t);
    auto* copy = static_cast<LPOLESTR>(CoTaskMemAlloc(bytes));
    if (!copy)
        return E_OUTOFMEMORY;
    std::memcpy(copy, m_fileName.c_str(), bytes);
    if (pmt)
        *pmt = AM_MEDIA_TYPE{};
    *ppszFileName = copy;
    return S_OK;
}
