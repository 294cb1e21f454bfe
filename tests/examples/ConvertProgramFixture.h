#pragma once
// The convert program started as a separate process, each case with a
// registry file of its own, so that the program registers the server module
// itself.

#include "tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

class ConvertProgramTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the program beside the test with the arguments; its output is
    // kept in files of the case's folder, which is not a terminal.
    ProgramRun Run(const std::vector<std::string>& arguments);

    std::string File(const std::string& name) const { return m_folder.File(name); }

    TestSupport::TemporaryFolder m_folder{"convert-program-"};
};
