/*
 * Output paths all fall inside one temporary folder object, built on the first OutputPath call and
 * kept until the program exits, while the file queries report errors through their return values
 * instead of exceptions.
 */
#include "WriterFixtures.h"

#include "tests/Support/TemporaryFolder.h"

#include <filesystem>

namespace WriterTest {

namespace {

const TestSupport::TemporaryFolder& Folder()
{
    static const TestSupport::TemporaryFolder folder("WriterTests.");
    return folder;
}

} // namespace

std::string OutputPath(const std::string& name)
{
    return Folder().File(name);
}

bool FileExists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::exists(path, error);
}

long long FileSize(const std::string& path)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    // A size of 0 means an empty file, so a failed query gives -1.
    return error ? -1 : static_cast<long long>(size);
}

} // namespace WriterTest
