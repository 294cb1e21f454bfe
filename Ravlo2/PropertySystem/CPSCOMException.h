#pragma once
// A failed DOM call inside the XML layer. It never leaves that layer: the
// entry points catch it and answer with their own results.

#include "Platform/Win32/HResult.h"

#include <exception>
#include <string>

class CPSCOMException : public std::exception {
public:
    explicit CPSCOMException(HRESULT hr) : m_hr(hr), m_message("COM Error: " + std::to_string(hr)) {}
    const char* what() const noexcept override { return m_message.c_str(); }
    HRESULT GetResult() const { return m_hr; }

private:
    HRESULT m_hr;
    std::string m_message;
};

inline void ThrowIfFailed(HRESULT hr)
{
    if (FAILED(hr))
        throw CPSCOMException(hr);
}
