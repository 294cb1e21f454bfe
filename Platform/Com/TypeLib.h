#pragma once
// Type libraries in the platform's own text format. A type library file is
// UTF-8 text, one "keyword value" per line; blank lines and lines starting
// with '#' are ignored:
//
//   RavloTypeLib 1
//   libid {00000000-0000-0000-0000-000000000000}
//   name MyLibrary
//   version 1.0          (major.minor, decimal)
//   lcid 0               (decimal)
//   syskind linux64      (win32, win64 or linux64; linux64 when absent)
//   flags 0              (decimal TLIBATTR wLibFlags; 0 when absent)
//   interface IMyInterface
//
// The first line, libid, name and version are required; "interface" may
// repeat. Anything else (a missing file, a module, a broken line) is not a
// type library: TYPE_E_CANTLOADLIBRARY.
//
// RegisterTypeLib writes under HKEY_CLASSES_ROOT\TypeLib\{LIBID}\<major>.<minor>
// (hex digits, as Windows does): the default value = library name; subkey
// <lcid hex>\<syskind name> default = the file path; FLAGS default = the flags
// in decimal; HELPDIR default = the help folder (not written when none is
// given). Names are written as UTF-8. UnRegisterTypeLib removes the <lcid>\<syskind> key and then each
// key above it that is left without locale keys; a library that is not
// registered gives TYPE_E_REGISTRYACCESS, as does a registry that refuses.

#include "Platform/Com/ComErrors.h"
#include "Platform/Com/Dispatch.h"

enum SYSKIND : INT {
    SYS_WIN16 = 0,
    SYS_WIN32 = 1,
    SYS_MAC = 2,
    SYS_WIN64 = 3,
    // The platform's own kind: 64-bit Linux modules.
    SYS_LINUX64 = 4,
};

enum TYPEKIND : INT {
    TKIND_ENUM = 0,
    TKIND_RECORD,
    TKIND_MODULE,
    TKIND_INTERFACE,
    TKIND_DISPATCH,
    TKIND_COCLASS,
    TKIND_ALIAS,
    TKIND_UNION,
    TKIND_MAX,
};

enum REGKIND : INT {
    REGKIND_DEFAULT = 0,
    REGKIND_REGISTER = 1,
    REGKIND_NONE = 2,
};

struct TLIBATTR {
    GUID guid;
    LCID lcid;
    SYSKIND syskind;
    WORD wMajorVerNum;
    WORD wMinorVerNum;
    WORD wLibFlags;
};
using LPTLIBATTR = TLIBATTR*;

inline constexpr IID IID_ITypeLib = {0x00020402, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

struct ITypeComp;

// The platform's libraries answer GetLibAttr, ReleaseTLibAttr,
// GetTypeInfoCount (the number of interface names) and GetDocumentation for
// the library itself (index -1: the name); the other methods give E_NOTIMPL.
// RegisterTypeLib accepts any ITypeLib that answers GetLibAttr and
// GetDocumentation(-1).
struct ITypeLib : IUnknown {
    STDMETHOD_(UINT, GetTypeInfoCount)() PURE;
    STDMETHOD(GetTypeInfo)(UINT index, ITypeInfo** ppTInfo) PURE;
    STDMETHOD(GetTypeInfoType)(UINT index, TYPEKIND* pTKind) PURE;
    STDMETHOD(GetTypeInfoOfGuid)(REFGUID guid, ITypeInfo** ppTinfo) PURE;
    STDMETHOD(GetLibAttr)(TLIBATTR** ppTLibAttr) PURE;
    STDMETHOD(GetTypeComp)(ITypeComp** ppTComp) PURE;
    STDMETHOD(GetDocumentation)(INT index, BSTR* pBstrName, BSTR* pBstrDocString, DWORD* pdwHelpContext,
                                BSTR* pBstrHelpFile) PURE;
    STDMETHOD(IsName)(LPOLESTR szNameBuf, ULONG lHashVal, BOOL* pfName) PURE;
    STDMETHOD(FindName)(LPOLESTR szNameBuf, ULONG lHashVal, ITypeInfo** ppTInfo, MEMBERID* rgMemId,
                        USHORT* pcFound) PURE;
    STDMETHOD_(void, ReleaseTLibAttr)(TLIBATTR* pTLibAttr) PURE;

protected:
    ~ITypeLib() = default;
};

extern "C" {
// Loads without registering (the same as REGKIND_NONE).
HRESULT LoadTypeLib(LPCOLESTR szFile, ITypeLib** pptlib);
// REGKIND_REGISTER also registers the library with its file path.
HRESULT LoadTypeLibEx(LPCOLESTR szFile, REGKIND regkind, ITypeLib** pptlib);
HRESULT RegisterTypeLib(ITypeLib* ptlib, LPCOLESTR szFullPath, LPCOLESTR szHelpDir);
HRESULT UnRegisterTypeLib(REFGUID libID, WORD wVerMajor, WORD wVerMinor, LCID lcid, SYSKIND syskind);
}
