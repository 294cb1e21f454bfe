/*
 * Lets mkdtemp fill in the six X of the pattern; when that fails, path_ stays empty and the
 * destructor removes nothing.
 */
#include "tests/Support/TemporaryFolder.h"

#include <cstdlib>

namespace TestSupport {

TemporaryFolder::TemporaryFolder(const std::string& prefix)
{
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
    if (mkdtemp(pattern.data()))
        path_ = pattern;
}

TemporaryFolder::~TemporaryFolder()
{
    std::error_code ignored;
    if (!path_.empty())
        std::filesystem::remove_all(path_, ignored);
}

} // namespace TestSupport
