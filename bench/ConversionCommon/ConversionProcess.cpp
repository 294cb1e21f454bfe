/*
 * Sets process-wide state for one conversion in the constructor and undoes COM and the registry
 * file in the destructor, so the object must outlive the conversion.
 */
#include "bench/ConversionCommon/ConversionProcess.h"

#include "Media/Filters/DecoderFilter.h"
#include "Media/Filters/EncoderFilter.h"
#include "Platform/Com/ComApi.h"

#include <cstdlib>
#include <unistd.h>

namespace conversionbench {

bool ParseCount(const char* text, long highest, long* count)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // Rejects empty text, trailing characters as in "8x", and values out of range; count is then
    // left untouched.
    if (end == text || *end != '\0' || value < 0 || value > highest)
        return false;
    *count = value;
    return true;
}

ConversionProcess::ConversionProcess(const std::string& program, int threads)
    : m_registry(std::filesystem::temp_directory_path() / (program + "-" + std::to_string(::getpid()) + ".reg"))
{
    // Nothing of this run belongs in the user's registry.
    setenv("RAVLO_REGISTRY_FILE", m_registry.c_str(), 1);
    // The same count the ffmpeg tool gets with -threads.
    Media::EncoderFilter::SetThreadCount(threads);
    Media::DecoderFilter::SetThreadCount(threads);
    m_com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
}

ConversionProcess::~ConversionProcess()
{
    // Only a successful CoInitializeEx, S_FALSE included, may be balanced by CoUninitialize.
    if (SUCCEEDED(m_com))
        CoUninitialize();
    std::error_code ignored;
    std::filesystem::remove(m_registry, ignored);
}

} // namespace conversionbench
