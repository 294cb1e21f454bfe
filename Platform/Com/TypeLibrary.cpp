#include "Platform/Com/TypeLibrary.h"

#include "Platform/Com/GuidText.h"
#include "Platform/Win32/CodePageText.h"

#include <cstdlib>
#include <fstream>
#include <limits>
#include <new>
#include <sstream>

namespace {

constexpr char kMagicLine[] = "RavloTypeLib 1";
// Larger files are modules or data, never one of our text libraries.
constexpr std::streamsize kMaxFileBytes = 1 << 20;

bool ParseDecimal(const std::string& text, unsigned long long max, unsigned long long* value)
{
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 10)
        return false;
    const unsigned long long v = std::strtoull(text.c_str(), nullptr, 10);
    if (v > max)
        return false;
    *value = v;
    return true;
}

bool ParseSyskind(const std::string& text, SYSKIND* kind)
{
    if (text == "win32")
        *kind = SYS_WIN32;
    else if (text == "win64")
        *kind = SYS_WIN64;
    else if (text == "linux64")
        *kind = SYS_LINUX64;
    else
        return false;
    return true;
}

std::string StripCarriageReturn(std::string line)
{
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

} // namespace

HRESULT TypeLibrary::Load(const std::string& path, TypeLibrary** library)
{
    *library = nullptr;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return TYPE_E_CANTLOADLIBRARY;
    std::string text(static_cast<std::size_t>(kMaxFileBytes) + 1, '\0');
    file.read(text.data(), kMaxFileBytes + 1);
    const std::streamsize got = file.gcount();
    if (got > kMaxFileBytes)
        return TYPE_E_CANTLOADLIBRARY;
    text.resize(static_cast<std::size_t>(got));

    auto* loaded = new (std::nothrow) TypeLibrary;
    if (!loaded)
        return E_OUTOFMEMORY;
    if (!loaded->Parse(text)) {
        loaded->Release();
        return TYPE_E_CANTLOADLIBRARY;
    }
    loaded->m_path = path;
    *library = loaded;
    return S_OK;
}

bool TypeLibrary::Parse(const std::string& text)
{
    std::istringstream lines(text);
    std::string line;
    if (!std::getline(lines, line) || StripCarriageReturn(line) != kMagicLine)
        return false;
    m_attr.syskind = SYS_LINUX64;
    bool haveLibid = false, haveName = false, haveVersion = false;
    while (std::getline(lines, line)) {
        line = StripCarriageReturn(line);
        if (line.empty() || line[0] == '#')
            continue;
        const auto space = line.find(' ');
        if (space == std::string::npos)
            return false;
        const std::string keyword = line.substr(0, space);
        const std::string value = line.substr(space + 1);
        unsigned long long number = 0;
        if (keyword == "libid") {
            if (!GuidFromString(value, &m_attr.guid))
                return false;
            haveLibid = true;
        } else if (keyword == "name") {
            if (value.empty())
                return false;
            m_name = value;
            haveName = true;
        } else if (keyword == "version") {
            const auto dot = value.find('.');
            unsigned long long minor = 0;
            if (dot == std::string::npos || !ParseDecimal(value.substr(0, dot), 0xFFFF, &number) ||
                !ParseDecimal(value.substr(dot + 1), 0xFFFF, &minor))
                return false;
            m_attr.wMajorVerNum = static_cast<WORD>(number);
            m_attr.wMinorVerNum = static_cast<WORD>(minor);
            haveVersion = true;
        } else if (keyword == "lcid") {
            if (!ParseDecimal(value, std::numeric_limits<DWORD>::max(), &number))
                return false;
            m_attr.lcid = static_cast<LCID>(number);
        } else if (keyword == "syskind") {
            if (!ParseSyskind(value, &m_attr.syskind))
                return false;
        } else if (keyword == "flags") {
            if (!ParseDecimal(value, 0xFFFF, &number))
                return false;
            m_attr.wLibFlags = static_cast<WORD>(number);
        } else if (keyword == "interface") {
            if (value.empty())
                return false;
            m_interfaces.push_back(value);
        } else {
            return false;
        }
    }
    return haveLibid && haveName && haveVersion;
}

STDMETHODIMP TypeLibrary::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_ITypeLib) {
        *ppv = static_cast<ITypeLib*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) TypeLibrary::AddRef()
{
    return ++m_refs;
}

STDMETHODIMP_(ULONG) TypeLibrary::Release()
{
    const ULONG refs = --m_refs;
    if (refs == 0)
        delete this;
    return refs;
}

STDMETHODIMP_(UINT) TypeLibrary::GetTypeInfoCount()
{
    return static_cast<UINT>(m_interfaces.size());
}

STDMETHODIMP TypeLibrary::GetTypeInfo(UINT, ITypeInfo** ppTInfo)
{
    if (ppTInfo)
        *ppTInfo = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP TypeLibrary::GetTypeInfoType(UINT, TYPEKIND*)
{
    return E_NOTIMPL;
}

STDMETHODIMP TypeLibrary::GetTypeInfoOfGuid(REFGUID, ITypeInfo** ppTinfo)
{
    if (ppTinfo)
        *ppTinfo = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP TypeLibrary::GetLibAttr(TLIBATTR** ppTLibAttr)
{
    if (!ppTLibAttr)
        return E_INVALIDARG;
    auto* attr = new (std::nothrow) TLIBATTR(m_attr);
    *ppTLibAttr = attr;
    return attr ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP TypeLibrary::GetTypeComp(ITypeComp** ppTComp)
{
    if (ppTComp)
        *ppTComp = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP TypeLibrary::GetDocumentation(INT index, BSTR* pBstrName, BSTR* pBstrDocString, DWORD* pdwHelpContext,
                                           BSTR* pBstrHelpFile)
{
    if (index != -1)
        return E_NOTIMPL;
    // Every out parameter is optional; only the name is known.
    if (pBstrDocString)
        *pBstrDocString = nullptr;
    if (pdwHelpContext)
        *pdwHelpContext = 0;
    if (pBstrHelpFile)
        *pBstrHelpFile = nullptr;
    if (pBstrName) {
        const std::u16string name = Utf8ToUtf16(m_name);
        *pBstrName = SysAllocStringLen(name.data(), static_cast<UINT>(name.size()));
        if (!*pBstrName)
            return E_OUTOFMEMORY;
    }
    return S_OK;
}

STDMETHODIMP TypeLibrary::IsName(LPOLESTR, ULONG, BOOL*)
{
    return E_NOTIMPL;
}

STDMETHODIMP TypeLibrary::FindName(LPOLESTR, ULONG, ITypeInfo**, MEMBERID*, USHORT*)
{
    return E_NOTIMPL;
}

STDMETHODIMP_(void) TypeLibrary::ReleaseTLibAttr(TLIBATTR* pTLibAttr)
{
    delete pTLibAttr;
}
