/*
 * Runs the event, critical section and interlocked calls of the Win32 layer on real threads and
 * checks their results and last-error codes. Thread bodies get one context object that lives on
 * the test's stack, so a test joins its threads before it returns. Contended tests have several
 * threads change one shared value and then compare the total with the product of threads and
 * rounds. Event tests count wake-ups instead, since the number of waiters a set releases is what
 * tells the two kinds of event apart.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "Platform/Win32/LastError.h"
#include "Platform/Win32/Sync.h"
#include "Platform/Win32/Thread.h"

namespace {

// Starts count threads running body(context) and waits for them all.
void RunThreads(int count, unsigned (*body)(void*), void* context)
{
    std::vector<HANDLE> threads;
    for (int i = 0; i < count; ++i) {
        // Threads are created suspended so that they all exist before the first one runs, which
        // makes their work overlap more.
        threads.push_back(reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, body, context, CREATE_SUSPENDED, nullptr)));
        ASSERT_NE(threads.back(), nullptr);
    }
    for (const HANDLE thread : threads)
        ResumeThread(thread);
    // Joining here lets callers keep the context on their stack and read its plain fields without
    // a lock afterwards.
    for (const HANDLE thread : threads) {
        EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
        CloseHandle(thread);
    }
}

constexpr int ThreadCount = 8;
// With 8 threads this gives 160000 updates in total, well within a 32-bit LONG.
constexpr int Rounds = 20000;

// Waiters on an event count themselves when they wake.
struct WaitProbe {
    HANDLE event;
    // Guards woken, which the waiting threads and the test thread both use.
    std::mutex lock;
    std::condition_variable changed;
    int woken = 0;

    int Woken()
    {
        std::lock_guard guard(lock);
        return woken;
    }
    // Returns false after ten seconds, so a missed wake-up fails the test instead of hanging it.
    // The predicate is checked under the lock before sleeping, so a wake-up that came before this
    // call still counts.
    bool WaitForWoken(int count)
    {
        std::unique_lock guard(lock);
        return changed.wait_for(guard, std::chrono::seconds(10), [&] { return woken >= count; });
    }
};

unsigned WaitForEvent(void* context)
{
    auto* probe = static_cast<WaitProbe*>(context);
    // The wait result becomes the thread's exit code, which lets a test check it through
    // GetExitCodeThread.
    const DWORD result = WaitForSingleObject(probe->event, INFINITE);
    {
        std::lock_guard guard(probe->lock);
        ++probe->woken;
    }
    // The count is already raised when this is sent, so a thread that wakes here finds its
    // predicate true.
    probe->changed.notify_all();
    return result;
}

TEST(EventsTest, ManualResetStaysSignalledUntilReset)
{
    const HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(WaitForSingleObject(event, 10), WAIT_TIMEOUT);
    EXPECT_TRUE(SetEvent(event));
    // Two waits in a row succeed because a wait does not clear a manual-reset event; ResetEvent
    // does.
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(event, INFINITE), WAIT_OBJECT_0);
    EXPECT_TRUE(ResetEvent(event));
    EXPECT_EQ(WaitForSingleObject(event, 10), WAIT_TIMEOUT);
    EXPECT_TRUE(CloseHandle(event));
}

TEST(EventsTest, InitiallySignalledAutoResetReleasesOneWait)
{
    // The third argument asks for a signalled start, so the first wait passes without a SetEvent.
    // That wait clears the event, and the next one times out.
    const HANDLE event = CreateEventA(nullptr, FALSE, TRUE, nullptr);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(event, 10), WAIT_TIMEOUT);
    EXPECT_TRUE(CloseHandle(event));
}

TEST(EventsTest, AutoResetWakesOneWaiterPerSet)
{
    WaitProbe probe;
    probe.event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    HANDLE first = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, WaitForEvent, &probe, 0, nullptr));
    HANDLE second = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, WaitForEvent, &probe, 0, nullptr));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);

    // It does not matter whether a thread is already waiting: the event stays set until one wait
    // takes it.
    EXPECT_TRUE(SetEvent(probe.event));
    // The first wake-up must be seen before the second SetEvent. Setting an event that is still
    // signalled adds nothing, so two quick sets could release one thread and leave the other
    // blocked in its endless wait.
    ASSERT_TRUE(probe.WaitForWoken(1));
    // The waiter it woke used the set up: the event is clear and the other waiter stays blocked.
    EXPECT_EQ(WaitForSingleObject(probe.event, 0), WAIT_TIMEOUT);
    EXPECT_EQ(probe.Woken(), 1);
    EXPECT_TRUE(SetEvent(probe.event));
    EXPECT_EQ(WaitForSingleObject(first, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(second, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(probe.Woken(), 2);
    // Starts at 1 because WAIT_OBJECT_0 is 0; the check passes only if the call writes the code.
    DWORD exitCode = 1;
    EXPECT_TRUE(GetExitCodeThread(first, &exitCode));
    EXPECT_EQ(exitCode, WAIT_OBJECT_0);
    CloseHandle(first);
    CloseHandle(second);
    CloseHandle(probe.event);
}

TEST(EventsTest, ManualResetWakesEveryWaiter)
{
    WaitProbe probe;
    probe.event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::vector<HANDLE> waiters;
    for (int i = 0; i < 4; ++i)
        waiters.push_back(reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, WaitForEvent, &probe, 0, nullptr)));
    // Some threads may not have reached their wait yet. The event stays set, so late ones pass
    // straight through and the count still comes to 4.
    EXPECT_TRUE(SetEvent(probe.event));
    for (const HANDLE waiter : waiters) {
        EXPECT_EQ(WaitForSingleObject(waiter, INFINITE), WAIT_OBJECT_0);
        CloseHandle(waiter);
    }
    EXPECT_EQ(probe.Woken(), 4);
    CloseHandle(probe.event);
}

TEST(EventsTest, BadHandlesAndNamesAreRefused)
{
    EXPECT_FALSE(SetEvent(nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(ResetEvent(reinterpret_cast<HANDLE>(0x999)));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    // An event with a name is refused outright, with an error of its own rather than the one for
    // bad handles.
    EXPECT_EQ(CreateEventA(nullptr, TRUE, FALSE, "Named"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
}

struct Guarded {
    CRITICAL_SECTION section;
    long long counter = 0;
    // -1 is neither TRUE nor FALSE, so it shows that no thread has stored an answer yet.
    std::atomic<int> entered{-1};
};

unsigned CountUnderLock(void* context)
{
    auto* guarded = static_cast<Guarded*>(context);
    for (int i = 0; i < Rounds; ++i) {
        // The section is entered twice per round, so nested ownership is tested under contention
        // too. The first leave must not let another thread in; the second one does.
        EnterCriticalSection(&guarded->section);
        EnterCriticalSection(&guarded->section);
        ++guarded->counter;
        LeaveCriticalSection(&guarded->section);
        LeaveCriticalSection(&guarded->section);
    }
    return 0;
}

unsigned TryFromOtherThread(void* context)
{
    auto* guarded = static_cast<Guarded*>(context);
    const BOOL entered = TryEnterCriticalSection(&guarded->section);
    // Leaves only what it entered, so the attempt does not change the count the next check relies
    // on.
    if (entered)
        LeaveCriticalSection(&guarded->section);
    guarded->entered = entered;
    return 0;
}

TEST(CriticalSectionsTest, OwnerMayEnterAgainOthersMayNot)
{
    Guarded guarded;
    InitializeCriticalSection(&guarded.section);
    EnterCriticalSection(&guarded.section);
    // The owner now holds the section twice. The two leaves below bring the count from 2 to 1 and
    // then to 0, and another thread gets in only at 0.
    EXPECT_TRUE(TryEnterCriticalSection(&guarded.section));
    RunThreads(1, TryFromOtherThread, &guarded);
    EXPECT_EQ(guarded.entered, FALSE);
    LeaveCriticalSection(&guarded.section);
    RunThreads(1, TryFromOtherThread, &guarded);
    EXPECT_EQ(guarded.entered, FALSE);  // still held once
    LeaveCriticalSection(&guarded.section);
    RunThreads(1, TryFromOtherThread, &guarded);
    EXPECT_EQ(guarded.entered, TRUE);
    DeleteCriticalSection(&guarded.section);
}

TEST(CriticalSectionsTest, ContendedCounterLosesNoUpdate)
{
    Guarded guarded;
    InitializeCriticalSection(&guarded.section);
    RunThreads(ThreadCount, CountUnderLock, &guarded);
    // The counter is a plain integer, so two threads inside the section at once could lose an
    // increment and end below 160000.
    EXPECT_EQ(guarded.counter, static_cast<long long>(ThreadCount) * Rounds);
    DeleteCriticalSection(&guarded.section);
}

TEST(CriticalSectionsTest, NullSectionIsIgnored)
{
    InitializeCriticalSection(nullptr);
    // Must return at once; a null section blocks nobody, yet the try variant still reports that
    // nothing was entered.
    EnterCriticalSection(nullptr);
    EXPECT_FALSE(TryEnterCriticalSection(nullptr));
    LeaveCriticalSection(nullptr);
    DeleteCriticalSection(nullptr);
}

struct Shared {
    // Each round adds two and takes one away, so a thread leaves it higher by Rounds.
    LONG volatile count = 0;
    LONG volatile spins = 0;
    PVOID volatile handle = nullptr;
    std::atomic<int> handlesTaken{0};
};

unsigned Hammer(void* context)
{
    auto* shared = static_cast<Shared*>(context);
    for (int i = 0; i < Rounds; ++i) {
        InterlockedIncrement(&shared->count);
        InterlockedIncrement(&shared->count);
        InterlockedDecrement(&shared->count);
        LONG seen = InterlockedCompareExchange(&shared->spins, 0, 0);  // an atomic read
        // Adds one by compare and swap. The call returns the value it found, and a result equal to
        // seen means the swap took place. If seen is 5 but another thread has already made it 6,
        // the call returns 6 and writes nothing; seen becomes 6 and the next try offers 7.
        for (LONG found; (found = InterlockedCompareExchange(&shared->spins, seen + 1, seen)) != seen;)
            seen = found;
    }
    // The exchange reads and clears in one step, so a single thread gets the non-null pointer and
    // the others get null.
    if (InterlockedExchangePointer(&shared->handle, nullptr))
        ++shared->handlesTaken;
    return 0;
}

TEST(InterlockedTest, ContendedOperationsLoseNoUpdate)
{
    Shared shared;
    int token = 0;
    shared.handle = &token;
    RunThreads(ThreadCount, Hammer, &shared);
    EXPECT_EQ(shared.count, ThreadCount * Rounds);
    EXPECT_EQ(shared.spins, ThreadCount * Rounds);
    EXPECT_EQ(shared.handlesTaken, 1);  // the handle is taken exactly once
}

TEST(InterlockedTest, ResultsAreTheWindowsOnes)
{
    LONG volatile value = 5;
    // Increment and decrement return the new value, while the exchanges return the old one.
    EXPECT_EQ(InterlockedIncrement(&value), 6);
    EXPECT_EQ(InterlockedDecrement(&value), 5);
    EXPECT_EQ(InterlockedExchange(&value, 9), 5);
    // The arguments are target, new value, expected value: 9 is not 8, so 1 is not stored. The old
    // value comes back either way, and comparing it with the expected one tells whether the swap
    // happened.
    EXPECT_EQ(InterlockedCompareExchange(&value, 1, 8), 9);  // no match, no swap
    EXPECT_EQ(value, 9);
    EXPECT_EQ(InterlockedCompareExchange(&value, 1, 9), 9);
    EXPECT_EQ(value, 1);

    int a = 0;
    int b = 0;
    PVOID volatile pointer = &a;
    EXPECT_EQ(InterlockedCompareExchangePointer(&pointer, &b, nullptr), &a);
    EXPECT_EQ(pointer, &a);
    EXPECT_EQ(InterlockedCompareExchangePointer(&pointer, &b, &a), &a);
    EXPECT_EQ(InterlockedExchangePointer(&pointer, nullptr), &b);
    EXPECT_EQ(pointer, nullptr);

    // A null target yields zero or null instead of a crash.
    EXPECT_EQ(InterlockedIncrement(nullptr), 0);
    EXPECT_EQ(InterlockedExchangePointer(nullptr, &a), nullptr);
}

}  // namespace
