/*
 * Checks how threads of the Win32 layer start, suspend, finish and report their exit code, and how
 * bad handles and arguments are refused. Most tests start a thread that records its run in a Probe
 * on the test's stack, then wait for it before reading the results or leaving the scope. The last
 * test uses a thread of its own to show that the last-error value is kept per thread.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "Platform/Win32/LastError.h"
#include "Platform/Win32/Sync.h"
#include "Platform/Win32/Thread.h"

namespace {

// The thread writes the atomic fields while the test may read them. exitCode is plain because the
// test sets it before the thread starts and the thread just reads it.
struct Probe {
    std::atomic<bool> ran{false};
    std::atomic<DWORD> threadId{0};
    unsigned exitCode = 0;
};

unsigned RecordRun(void* context)
{
    auto* probe = static_cast<Probe*>(context);
    probe->threadId = GetCurrentThreadId();
    probe->ran = true;
    return probe->exitCode;
}

// The caller owns the returned handle and must wait for the thread before probe goes out of scope.
HANDLE Start(Probe* probe, unsigned flags, unsigned* id = nullptr)
{
    return reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, RecordRun, probe, flags, id));
}

TEST(ThreadsTest, SuspendedThreadRunsOnlyAfterResume)
{
    Probe probe;
    probe.exitCode = 7;
    unsigned id = 0;
    const HANDLE thread = Start(&probe, CREATE_SUSPENDED, &id);
    ASSERT_NE(thread, nullptr);

    // The timeout shows that the thread has not finished; the ran flag then shows that its body
    // has not begun.
    EXPECT_EQ(WaitForSingleObject(thread, 50), WAIT_TIMEOUT);
    EXPECT_FALSE(probe.ran);
    DWORD exitCode = 0;
    ASSERT_TRUE(GetExitCodeThread(thread, &exitCode));
    EXPECT_EQ(exitCode, STILL_ACTIVE);

    // ResumeThread returns the suspend count from before the call: 1 here, and 0 once the thread
    // is no longer suspended.
    EXPECT_EQ(ResumeThread(thread), 1u);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    EXPECT_TRUE(probe.ran);
    EXPECT_EQ(probe.threadId, id);
    ASSERT_TRUE(GetExitCodeThread(thread, &exitCode));
    EXPECT_EQ(exitCode, 7u);
    EXPECT_EQ(ResumeThread(thread), 0u);  // not suspended any more
    // A finished thread stays signalled, so a second wait succeeds at once.
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(CloseHandle(thread));
}

TEST(ThreadsTest, ThreadStartsAtOnceWithoutSuspendFlag)
{
    Probe probe;
    probe.exitCode = 3;
    const HANDLE thread = Start(&probe, 0);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    EXPECT_TRUE(probe.ran);
    DWORD exitCode = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &exitCode));
    EXPECT_EQ(exitCode, 3u);
    EXPECT_NE(probe.threadId, GetCurrentThreadId());
    EXPECT_TRUE(CloseHandle(thread));
}

TEST(ThreadsTest, ClosedAndMadeUpHandlesAreErrors)
{
    Probe probe;
    const HANDLE thread = Start(&probe, 0);
    ASSERT_NE(thread, nullptr);
    ASSERT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    ASSERT_TRUE(CloseHandle(thread));

    // Made after the thread handle was closed, so the loop also shows that the old handle value
    // stays invalid when a newer handle exists.
    const HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    const HANDLE bad[] = {nullptr, thread, INVALID_HANDLE_VALUE, reinterpret_cast<HANDLE>(0x1234)};
    for (const HANDLE handle : bad) {
        // Clears the error left by the previous handle, so the code read below comes from this
        // round.
        SetLastError(0);
        EXPECT_EQ(ResumeThread(handle), static_cast<DWORD>(-1));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
        EXPECT_EQ(WaitForSingleObject(handle, 0), WAIT_FAILED);
        DWORD exitCode = 0;
        EXPECT_FALSE(GetExitCodeThread(handle, &exitCode));
        EXPECT_FALSE(CloseHandle(handle));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    }
    // An event is a handle, but not a thread.
    EXPECT_EQ(ResumeThread(event), static_cast<DWORD>(-1));
    DWORD exitCode = 0;
    EXPECT_FALSE(GetExitCodeThread(event, &exitCode));
    EXPECT_TRUE(CloseHandle(event));
}

TEST(ThreadsTest, NullArgumentsFailCleanly)
{
    EXPECT_EQ(_beginthreadex(nullptr, 0, nullptr, nullptr, 0, nullptr), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

    Probe probe;
    const HANDLE thread = Start(&probe, 0);
    ASSERT_NE(thread, nullptr);
    // The thread may still be running or already be done; the null pointer is refused in both
    // cases.
    EXPECT_FALSE(GetExitCodeThread(thread, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // Needed even though the test is about refusals, as the thread writes to probe on this stack.
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    EXPECT_TRUE(CloseHandle(thread));
}

TEST(ThreadsTest, LastErrorBelongsToEachThread)
{
    // Set before the thread starts: the new thread must not inherit it, and the error the thread
    // sets must not replace it.
    SetLastError(ERROR_MORE_DATA);
    struct Seen {
        // Starts at 1 so that ERROR_SUCCESS, which is 0, must have been written by the thread.
        DWORD before = 1;
    } seen;
    const HANDLE thread = reinterpret_cast<HANDLE>(_beginthreadex(
        nullptr, 0,
        [](void* context) -> unsigned {
            static_cast<Seen*>(context)->before = GetLastError();
            SetLastError(ERROR_ACCESS_DENIED);
            return 0;
        },
        &seen, 0, nullptr));
    ASSERT_NE(thread, nullptr);
    ASSERT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    CloseHandle(thread);
    EXPECT_EQ(seen.before, ERROR_SUCCESS);
    EXPECT_EQ(GetLastError(), ERROR_MORE_DATA);
}

}  // namespace
