#pragma once
// Writing side of the document model: elements are opened, given
// attributes and closed, in document order.

#include "Platform/Win32/WinTypes.h"

#include <string>

class CPSDOMWriter {
public:
    virtual LONG BeginElement(const std::string& name) = 0;
    // 1 and nothing done when there is no current element.
    virtual LONG SetAttribute(const std::string& name, const std::string& value) = 0;
    virtual LONG EndElement() = 0;

protected:
    ~CPSDOMWriter() = default;
};
