/*
 * Runs the convert program as a child process and hands back its exit code and both outputs. SetUp
 * points an environment variable at a registry file in the case's folder; Run passes the
 * environment on, sends the child's stdout and stderr to files there, waits for it to end and
 * reads them. TearDown takes the variable away again.
 */
#include "tests/examples/ConvertProgramFixture.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace {

std::string ReadAll(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace

void ConvertProgramTest::SetUp()
{
    ASSERT_FALSE(m_folder.Path().empty());
    setenv("RAVLO_REGISTRY_FILE", m_folder.File("registry").c_str(), 1);
}

void ConvertProgramTest::TearDown()
{
    unsetenv("RAVLO_REGISTRY_FILE");
}

ProgramRun ConvertProgramTest::Run(const std::vector<std::string>& arguments)
{
    // The link names the running test binary, so the working directory doesn't matter.
    const std::string program = (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "convert").string();
    const std::string out = m_folder.File("stdout");
    const std::string err = m_folder.File("stderr");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The array only borrows the strings, which outlive the call.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ProgramRun run;
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(spawned, 0) << program;
    int status = 0;
    // A child that can't be started or is killed by a signal leaves exitCode at -1, which no case
    // expects.
    if (spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    run.out = ReadAll(out);
    run.err = ReadAll(err);
    return run;
}
