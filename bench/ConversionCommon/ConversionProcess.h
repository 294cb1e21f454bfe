#pragma once
// What a benchmark process sets up around its one conversion: a registry
// file of its own, the thread count of our encoders and decoders, and COM.

#include "Platform/Win32/WinTypes.h"

#include <filesystem>
#include <string>

namespace conversionbench {

// The thread count argument, 0 (each library picks) to 64; false for
// anything else.
bool ParseThreadCount(const char* text, int* threads);

class ConversionProcess {
public:
    // program names the registry file.
    ConversionProcess(const std::string& program, int threads);
    ~ConversionProcess();
    ConversionProcess(const ConversionProcess&) = delete;
    ConversionProcess& operator=(const ConversionProcess&) = delete;

    // The result of initialising COM; nothing may convert after a failure.
    HRESULT ComResult() const { return m_com; }

private:
    std::filesystem::path m_registry;
    HRESULT m_com;
};

} // namespace conversionbench
