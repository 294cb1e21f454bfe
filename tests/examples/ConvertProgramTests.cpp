// The convert program started as a separate process, each case with a
// registry file of its own, so that the program registers the server module
// itself.

#include "tests/Support/FixtureRecipes.h"
#include "tests/Support/Ffprobe.h"
#include "tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

using TestSupport::TemporaryFolder;

// What one run left behind. The exit code stays -1 unless the process ended by itself, so a crash
// can't pass for one of the expected codes 0, 1 or 2.
struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Reads in binary, so the text is compared just as the program wrote it. A file that can't be
// opened gives an empty string.
std::string ReadAll(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// GoogleTest builds a new object for each test, so no two cases share a folder, registry or
// captured output. The folder member is destroyed after TearDown, once the variable naming a file
// in it is gone.
class ConvertProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no program is started
        // without a folder for its files.
        ASSERT_FALSE(m_folder.Path().empty());
        // Set in the test's own process; the child sees it because Run passes environ on. The 1
        // replaces a value already set outside.
        setenv("RAVLO_REGISTRY_FILE", m_folder.File("registry").c_str(), 1);
    }
    void TearDown() override { unsetenv("RAVLO_REGISTRY_FILE"); }

    // Runs the program beside the test with the arguments; its output is
    // kept in files of the case's folder, which is not a terminal.
    ProgramRun Run(const std::vector<std::string>& arguments)
    {
        // The program is looked for in the directory of the running test binary, found through
        // /proc, so the tests can be started from anywhere.
        const std::string program =
            (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "convert").string();
        const std::string out = m_folder.File("stdout");
        const std::string err = m_folder.File("stderr");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Opened in the child as descriptors 1 and 2. Truncating means that a second Run in the
        // same test doesn't see the first one's output.
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // posix_spawn wants pointers to non-const characters. They point into program and
        // arguments, so neither may change before the call; the first entry is the program's own
        // path by convention.
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        // The null pointer marks the end of the list for the child.
        argv.push_back(nullptr);
        ProgramRun run;
        pid_t pid = 0;
        // Returns an error number, not -1, and pid is only meaningful when that number is 0. No
        // shell is involved, so arguments with spaces need no quoting.
        const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(spawned, 0) << program;
        int status = 0;
        // Waiting comes before reading the files, since until the child has ended its output may
        // be incomplete. WEXITSTATUS holds a value only after a normal exit, hence the test in
        // front of it.
        if (spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
            run.exitCode = WEXITSTATUS(status);
        run.out = ReadAll(out);
        run.err = ReadAll(err);
        return run;
    }

    std::string File(const std::string& name) const { return m_folder.File(name); }

    TemporaryFolder m_folder{"convert-program-"};
};

// A row of the table: the arguments, and the exit code and text they must lead to. The trailing
// flag may be left out and is then false.
struct ArgumentCase {
    const char* name;
    std::vector<std::string> arguments;
    int exitCode;
    // Expected in stdout for exit code 0, else in stderr.
    const char* says;
    // The usage follows the message on stderr.
    bool usage = false;
};

// "INPUT" stands for a readable media file, "MISSING" for a file that is not there.
const ArgumentCase kArgumentCases[] = {
    {"help", {"--help"}, 0, "Usage:"},
    {"help_wins_over_other_arguments", {"INPUT", "--start", "x", "--help"}, 0, "Usage:"},
    {"nothing", {}, 2, "INPUT and OUTPUT are needed", true},
    {"output_missing", {"INPUT", "--profile", "ZUNE"}, 2, "INPUT and OUTPUT are needed", true},
    {"three_files", {"INPUT", "b.wmv", "c.wmv", "--profile", "ZUNE"}, 2, "only one INPUT and one OUTPUT", true},
    {"profile_missing", {"INPUT", "out.wmv"}, 2, "--profile is needed", true},
    {"profile_without_value", {"INPUT", "out.wmv", "--profile"}, 2, "--profile needs a value", true},
    {"profile_twice", {"INPUT", "out.wmv", "--profile", "ZUNE", "--profile", "X-Box"}, 2, "--profile is given twice",
     true},
    {"unknown_profile", {"INPUT", "out.wmv", "--profile", "Betamax"}, 2, "no profile named \"Betamax\""},
    {"unknown_option", {"INPUT", "out.wmv", "--profile", "ZUNE", "--fast"}, 2, "unknown option --fast", true},
    {"start_not_a_number", {"INPUT", "out.wmv", "--profile", "ZUNE", "--start", "abc", "--stop", "5"}, 2,
     "--start needs a number of seconds", true},
    {"start_negative", {"INPUT", "out.wmv", "--profile", "ZUNE", "--start", "-1", "--stop", "5"}, 2,
     "--start needs a number of seconds", true},
    {"start_with_trailing_text", {"INPUT", "out.wmv", "--profile", "ZUNE", "--start", "2s", "--stop", "5"}, 2,
     "--start needs a number of seconds", true},
    {"stop_infinite", {"INPUT", "out.wmv", "--profile", "ZUNE", "--start", "1", "--stop", "inf"}, 2,
     "--stop needs a number of seconds", true},
    {"start_without_stop", {"INPUT", "out.wmv", "--profile", "ZUNE", "--start", "1"}, 2,
     "--start and --stop go together", true},
    {"range_under_a_second", {"INPUT", "out.wmv", "--profile", "ZUNE", "--start", "2", "--stop", "2.5"}, 2,
     "at least one second after --start", true},
    {"list_with_other_arguments", {"--list-profiles", "INPUT"}, 2, "--list-profiles takes no other arguments", true},
    // The name matched: the program went on to the files.
    {"profile_name_in_other_case", {"MISSING", "out.psp", "--profile", "sONY psp"}, 1, "is not a file"},
    {"output_is_the_input", {"INPUT", "INPUT", "--profile", "Sony PSP"}, 1, "OUTPUT would overwrite INPUT"},
};

// Gives GoogleTest a readable form of the row for its messages.
void PrintTo(const ArgumentCase& argumentCase, std::ostream* out)
{
    *out << argumentCase.name;
}

// The parameter interface supplies GetParam; the other base supplies Run and File.
class ConvertArgumentsTest : public ConvertProgramTest, public ::testing::WithParamInterface<ArgumentCase> {};

// The message is searched for as a part of the output, so the program may print more around it,
// but the exit code must match exactly.
TEST_P(ConvertArgumentsTest, ExitsAndSays)
{
    // Every row needs the fixture to exist, even those that don't name it, since the path is
    // fetched before the placeholders are looked at.
    const std::string input = TestSupport::FixturePath(TestSupport::Fixture::WriterAviMpeg4Mp3);
    ASSERT_FALSE(input.empty());
    std::vector<std::string> arguments = GetParam().arguments;
    // MISSING becomes a path in the fresh folder, where nothing has created a file of that name.
    // Other names, such as out.wmv, are passed on as they are.
    for (std::string& argument : arguments) {
        if (argument == "INPUT")
            argument = input;
        else if (argument == "MISSING")
            argument = File("missing.avi");
    }
    const ProgramRun run = Run(arguments);
    EXPECT_EQ(run.exitCode, GetParam().exitCode) << run.err;
    // For exit code 0 the text is looked for in stdout, so the help rows find their "Usage:"
    // there, while a refusal has to explain itself on stderr.
    const std::string& said = GetParam().exitCode == 0 ? run.out : run.err;
    EXPECT_NE(said.find(GetParam().says), std::string::npos) << said;
    // An equality, not a one-way check: unknown_profile must name the profile on stderr and not
    // add the usage.
    EXPECT_EQ(run.err.find("Usage:") != std::string::npos, GetParam().usage) << run.err;
}

// Names each test after its row; GoogleTest refuses duplicates and characters other than letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, ConvertArgumentsTest, ::testing::ValuesIn(kArgumentCases),
                         [](const ::testing::TestParamInfo<ArgumentCase>& info) { return info.param.name; });

// Looks for a few known rows and not for the whole list, so further profiles don't break it. "Sony
// PSP  +PSP" wants at least two spaces between columns, and the newlines at both ends keep a row
// from matching inside a longer one.
TEST_F(ConvertProgramTest, ListsCatalogueAndDeviceProfilesWithTheirContainers)
{
    const ProgramRun run = Run({"--list-profiles"});
    // Stops here on failure, as every row would otherwise fail for the same reason.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Name, container and extension in columns.
    for (const char* row : {"\nSony PSP  +PSP  +psp\n", "\nMobile Phone  +3GPP  +3gp\n", "\nMpeg2 PS  +MPEG2  +mpg\n",
                            "\nFlash Video  +Flash Video  +flv\n", "\nNintendo WII  +AVI  +avi\n",
                            "\nPoketPC 2002/2003 \\(WMV\\)  +WMV  +wmv\n",
                            "\nPoketPC 2002/2003 \\(AVI\\)  +AVI  +avi\n"})
        EXPECT_TRUE(std::regex_search(run.out, std::regex(row))) << row << "\n" << run.out;
}

} // namespace
