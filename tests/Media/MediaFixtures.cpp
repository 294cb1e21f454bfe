#include "MediaFixtures.h"

#include "tests/Support/CommandOutput.h"
#include "tests/Support/TemporaryFolder.h"

#include <cctype>

extern "C" {
#include <libavutil/log.h>
}

namespace MediaTest {

namespace {

// Broken-input tests make the libraries complain at length.
const bool QUIET_LIBRARIES = (av_log_set_level(AV_LOG_QUIET), true);

const TestSupport::TemporaryFolder& Folder()
{
    static const TestSupport::TemporaryFolder folder("MediaTests.");
    return folder;
}

} // namespace

std::string TestName(const std::string& text)
{
    std::string name = text;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

std::string TemporaryPath(const std::string& name)
{
    return Folder().File(name);
}

std::string CommandOutput(const std::string& command)
{
    return TestSupport::WithoutTrailingLineEnds(TestSupport::CommandOutput(command));
}

} // namespace MediaTest
