#pragma once
// BSTR: length-prefixed UTF-16 text. A 4-byte byte count sits before the
// characters and a NUL follows them; embedded NULs are kept. A null BSTR is
// the empty string (length 0).

#include "Platform/Win32/WinTypes.h"

extern "C" {
BSTR SysAllocString(const OLECHAR* psz);
BSTR SysAllocStringLen(const OLECHAR* strIn, UINT ui);
// Takes ui bytes (psz may be null: the bytes are then zero); the byte count
// may be odd, SysStringLen then rounds down.
BSTR SysAllocStringByteLen(LPCSTR psz, UINT len);
// Replaces *pbstr with a copy of psz; FALSE when out of memory or pbstr is null.
INT SysReAllocString(BSTR* pbstr, const OLECHAR* psz);
UINT SysStringLen(BSTR pbstr);
UINT SysStringByteLen(BSTR bstr);
void SysFreeString(BSTR bstrString);
}
