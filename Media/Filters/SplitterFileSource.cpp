/*
 * Lets a splitter act as its own file source: Load checks the path and opens it through OpenFile,
 * and GetCurFile hands back a copy of the remembered name. Load takes a file only while the filter
 * is stopped and nothing is open. Both calls hold the filter's lock, so the name and the open
 * state are seen together.
 */
#include "Media/Filters/SplitterFileSource.h"

#include "Platform/Com/ComApi.h"
#include "Platform/Win32/CodePageText.h"

#include <cstring>
#include <filesystem>

namespace Media {

SplitterFileSource::SplitterFileSource(REFCLSID clsid) : SplitterFilter(clsid, false) {}

STDMETHODIMP SplitterFileSource::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IFileSourceFilter) {
        *ppv = static_cast<IFileSourceFilter*>(this);
        AddRef();
        return S_OK;
    }
    return SplitterFilter::QueryInterface(riid, ppv);
}

// Both base classes declare the reference count methods; forwarding keeps one count whichever
// interface pointer is used.
STDMETHODIMP_(ULONG) SplitterFileSource::AddRef() { return SplitterFilter::AddRef(); }
STDMETHODIMP_(ULONG) SplitterFileSource::Release() { return SplitterFilter::Release(); }

STDMETHODIMP SplitterFileSource::Load(LPCOLESTR pszFileName, const AM_MEDIA_TYPE* /*pmt*/)
{
    if (!pszFileName)
        return E_POINTER;
    std::lock_guard lock(Lock());
    if (State() != State_Stopped || IsOpen())
        return E_UNEXPECTED;
    const std::string path = Utf16ToUtf8(pszFileName);
    std::error_code error;
    // The error_code overload returns false on a failed lookup instead of throwing out of a COM
    // method.
    if (!std::filesystem::is_regular_file(path, error))
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    const HRESULT hr = OpenFile(path.c_str());
    if (SUCCEEDED(hr))
        m_fileName = pszFileName;
    return hr;
}

STDMETHODIMP SplitterFileSource::GetCurFile(LPOLESTR* ppszFileName, AM_MEDIA_TYPE* pmt)
{
    if (!ppszFileName)
        return E_POINTER;
    *ppszFileName = nullptr;
    std::lock_guard lock(Lock());
    if (!IsOpen())
        return E_FAIL;
    // The terminator is counted too: "a.avi" has 5 characters and takes 12 bytes. The caller frees
    // the copy with CoTaskMemFree.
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

} // namespace Media
