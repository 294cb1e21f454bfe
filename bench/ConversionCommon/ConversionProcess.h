#pragma once
// What a benchmark process sets up around its one conversion: a registry
// file of its own, the thread count of our encoders and decoders, and COM.

#include "Platform/Win32/WinTypes.h"

#include <filesystem>
#include <string>

namespace conversionbench {

// Thread counts above 0 go to our encoders and decoders and to the ffmpeg
// tool; 0 lets each library pick.
inline constexpr long MAX_THREADS = 64;

// A whole number from 0 to highest in an argument; false for anything else.
bool ParseCount(const char* text, long highest, long* count);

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
