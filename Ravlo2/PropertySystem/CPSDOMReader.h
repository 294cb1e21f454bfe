#pragma once
// Reading side of the document model: child elements are entered by name
// and attributes read as text.

#include "Platform/Win32/WinTypes.h"

#include <string>

class CPSDOMReader {
public:
    // 0 when the child element exists and became current; 1 otherwise, and
    // the current node stays as it was.
    virtual LONG EnterElement(const std::string& name) = 0;
    // The empty string for a missing attribute or when there is no element.
    virtual std::string GetAttribute(const std::string& name) = 0;
    // 1 when there is no current node.
    virtual LONG LeaveElement() = 0;

protected:
    ~CPSDOMReader() = default;
};
