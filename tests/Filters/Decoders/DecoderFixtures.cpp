/*
 * Makes one temporary folder on the first call and returns that path every time.
 */
#include "DecoderFixtures.h"

#include "tests/Support/TemporaryFolder.h"

namespace DecoderTest {

std::string FixtureFolder()
{
    static const TestSupport::TemporaryFolder folder("ravlo-decoders-");
    return folder.Path().string();
}

} // namespace DecoderTest
