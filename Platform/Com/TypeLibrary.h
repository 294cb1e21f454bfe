#pragma once
// A type library read from the platform's text format (see TypeLib.h).

#include "Platform/Com/TypeLib.h"

#include <atomic>
#include <string>
#include <vector>

class TypeLibrary final : public ITypeLib {
public:
    // Reads the file at a UTF-8 path: TYPE_E_CANTLOADLIBRARY for anything
    // that is not a type library.
    static HRESULT Load(const std::string& path, TypeLibrary** library);

    const std::string& Path() const { return m_path; }

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    STDMETHODIMP_(UINT) GetTypeInfoCount() override;
    STDMETHODIMP GetTypeInfo(UINT index, ITypeInfo** ppTInfo) override;
    STDMETHODIMP GetTypeInfoType(UINT index, TYPEKIND* pTKind) override;
    STDMETHODIMP GetTypeInfoOfGuid(REFGUID guid, ITypeInfo** ppTinfo) override;
    STDMETHODIMP GetLibAttr(TLIBATTR** ppTLibAttr) override;
    STDMETHODIMP GetTypeComp(ITypeComp** ppTComp) override;
    STDMETHODIMP GetDocumentation(INT index, BSTR* pBstrName, BSTR* pBstrDocString, DWORD* pdwHelpContext,
                                  BSTR* pBstrHelpFile) override;
    STDMETHODIMP IsName(LPOLESTR szNameBuf, ULONG lHashVal, BOOL* pfName) override;
    STDMETHODIMP FindName(LPOLESTR szNameBuf, ULONG lHashVal, ITypeInfo** ppTInfo, MEMBERID* rgMemId,
                          USHORT* pcFound) override;
    STDMETHODIMP_(void) ReleaseTLibAttr(TLIBATTR* pTLibAttr) override;

private:
    TypeLibrary() = default;
    ~TypeLibrary() = default;

    bool Parse(const std::string& text);

    std::atomic<ULONG> m_refs{1};
    std::string m_path;
    std::string m_name;
    TLIBATTR m_attr{};
    std::vector<std::string> m_interfaces;
};
