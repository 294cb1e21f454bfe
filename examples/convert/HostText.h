#pragma once
// Text across the component's interfaces: BSTRs made from and read into
// UTF-8, and result codes as the program prints them.

#include "Platform/Com/Bstr.h"
#include "Platform/Win32/HResult.h"

#include <string>

// A BSTR the program owns, freed when it goes.
class OwnedBstr {
public:
    explicit OwnedBstr(const std::string& utf8Text);
    OwnedBstr(const OwnedBstr&) = delete;
    OwnedBstr& operator=(const OwnedBstr&) = delete;
    ~OwnedBstr() { SysFreeString(m_text); }

    operator BSTR() const { return m_text; }

private:
    BSTR m_text;
};

// The BSTR's text as UTF-8; a null BSTR is empty text.
std::string BstrText(BSTR text);
// Frees a BSTR the component handed out and gives its text.
std::string TakeBstrText(BSTR text);

// "0x80004005".
std::string ResultCode(HRESULT hr);
// "0x80004005 (The operation failed.)".
std::string ResultText(HRESULT hr);
