// The convert program's arguments: what it answers and with which exit code,
// and the profiles it offers.

#include "tests/examples/ConvertProgramFixture.h"
#include "tests/Support/FixtureRecipes.h"

#include <ostream>
#include <regex>

namespace {

// One command line and the answer it must get. Rows that leave out the last member get usage =
// false.
struct ArgumentCase {
    const char* name;
    std::vector<std::string> arguments;
    // In the table, 0 is success, 2 a command line the program refuses, and 1 a failure found once
    // it looks at the files.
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

// GoogleTest finds this overload by the argument's type and prints the case's name in its
// messages, not the raw bytes of the struct.
void PrintTo(const ArgumentCase& argumentCase, std::ostream* out)
{
    *out << argumentCase.name;
}

// Joins the process-running fixture with the table, so each row gets a folder and registry file of
// its own.
class ConvertArgumentsTest : public ConvertProgramTest, public ::testing::WithParamInterface<ArgumentCase> {};

// Runs one row: puts real paths in for the placeholders, starts the program, then checks the exit
// code, the message and whether the usage was printed.
TEST_P(ConvertArgumentsTest, ExitsAndSays)
{
    const std::string input = TestSupport::FixturePath(TestSupport::Fixture::WriterAviMpeg4Mp3);
    ASSERT_FALSE(input.empty());
    // A copy, because GetParam returns a const reference and the placeholders are replaced in
    // place.
    std::vector<std::string> arguments = GetParam().arguments;
    // Only an argument that is exactly the placeholder is replaced. In output_is_the_input both
    // become the same path, which is what that row is about.
    for (std::string& argument : arguments) {
        if (argument == "INPUT")
            argument = input;
        else if (argument == "MISSING")
            argument = File("missing.avi");
    }
    const ProgramRun run = Run(arguments);
    EXPECT_EQ(run.exitCode, GetParam().exitCode) << run.err;
    const std::string& said = GetParam().exitCode == 0 ? run.out : run.err;
    EXPECT_NE(said.find(GetParam().says), std::string::npos) << said;
    // Checked both ways: a row without the flag fails if the usage does appear on stderr. The help
    // rows leave it false since their usage goes to stdout.
    EXPECT_EQ(run.err.find("Usage:") != std::string::npos, GetParam().usage) << run.err;
}

// The row's name becomes the end of the test's name, as in
// Table/ConvertArgumentsTest.ExitsAndSays/help, so names must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, ConvertArgumentsTest, ::testing::ValuesIn(kArgumentCases),
                         [](const ::testing::TestParamInfo<ArgumentCase>& info) { return info.param.name; });

// Each pattern is a regular expression in which a space followed by " +" asks for two or more
// spaces between columns, so column widths may change. The leading newline ties the name to the
// start of a line, and the parentheses in the PocketPC names are escaped to be taken literally.
TEST_F(ConvertProgramTest, ListsCatalogueAndDeviceProfilesWithTheirContainers)
{
    const ProgramRun run = Run({"--list-profiles"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Name, container and extension in columns.
    for (const char* row : {"\nSony PSP  +PSP  +psp\n", "\nMobile Phone  +3GPP  +3gp\n", "\nMpeg2 PS  +MPEG2  +mpg\n",
                            "\nFlash Video  +Flash Video  +flv\n", "\nNintendo WII  +AVI  +avi\n",
                            "\nPoketPC 2002/2003 \\(WMV\\)  +WMV  +wmv\n",
                            "\nPoketPC 2002/2003 \\(AVI\\)  +AVI  +avi\n"})
        EXPECT_TRUE(std::regex_search(run.out, std::regex(row))) << row << "\n" << run.out;
}

} // namespace
