/*
 * Finds the file a job's writer made: the exact destination first, then the first entry beside it
 * with that stem; a missing folder gives an empty string.
 */
#include "BatchTableSupport.h"

#include <filesystem>

namespace workertest {

std::string WrittenFile(const std::string& destination)
{
    const std::filesystem::path named(destination);
    std::error_code error;
    if (std::filesystem::exists(named, error))
        return destination;
    for (const auto& entry : std::filesystem::directory_iterator(named.parent_path(), error)) {
        if (entry.path().stem() == named.stem())
            return entry.path().string();
    }
    return {};
}

} // namespace workertest
