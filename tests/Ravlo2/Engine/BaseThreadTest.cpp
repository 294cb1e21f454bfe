/*
 * Runs CRavloBaseThread through a worker that records which hooks ran, in which COM apartment and
 * with what result. StartThread leads to OnThreadStart, then ThreadProc, then OnThreadExit with
 * the body's result; a negative start result ends the run before the body. Tests hold the body
 * with a gate or poll the exit counter, then join with StopThread before reading final values.
 */
#include "Ravlo2/Engine/CRavloBaseThread.h"

#include "Platform/Com/ComApi.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// Lets a test hold the worker's body until it opens.
class Gate {
public:
    void Open()
    {
        std::lock_guard guard(m_lock);
        m_open = true;
        m_changed.notify_all();
    }
    void Wait()
    {
        std::unique_lock guard(m_lock);
        // The flag stays set once opened, so a Wait that comes after Open returns at once, and
        // spurious wake-ups go back to waiting.
        m_changed.wait(guard, [this] { return m_open; });
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_open = false;
};

class Worker : public CRavloBaseThread {
public:
    // Joins here, while the overrides and members the thread uses still exist; in the base
    // destructor they would already be gone.
    ~Worker() override { StopThread(); }

    int ThreadProc() override
    {
        ++bodies;
        // S_FALSE: this thread is in that apartment already.
        const HRESULT probe = CoInitializeEx(nullptr, static_cast<DWORD>(expectedModel));
        inExpectedApartment = probe == S_FALSE;
        // S_FALSE counts as success and needs its own CoUninitialize. A thread in the other
        // apartment type gets a failure code and must not be balanced.
        if (SUCCEEDED(probe))
            CoUninitialize();
        if (gate)
            gate->Wait();
        return 7;
    }
    int OnThreadExit(int result) override
    {
        // Stored before the counter goes up, so a test that sees exits above zero can read the
        // result.
        exitResult = result;
        ++exits;
        return CRavloBaseThread::OnThreadExit(result);
    }
    HRESULT OnThreadStart() override
    {
        handleStoredAtStart = IsThreadRunning();
        return startResult;
    }

    // The three plain fields are read by the worker without a lock, so set them before
    // StartThread. A null gate lets the body run through.
    Gate* gate = nullptr;
    HRESULT startResult = S_OK;
    int expectedModel = COINIT_APARTMENTTHREADED;
    // Atomic because the worker writes them while the test may be polling.
    std::atomic<int> bodies{0};
    std::atomic<int> exits{0};
    std::atomic<int> exitResult{0};
    std::atomic<bool> handleStoredAtStart{false};
    std::atomic<bool> inExpectedApartment{false};
};

// Runs f on a thread of its own, in the given apartment (or none).
template <class F> void OnFreshThread(int model, F f)
{
    // An apartment belongs to a thread, so each model needs a new one. A negative model skips COM
    // initialisation. The join keeps the captured reference to f valid.
    std::thread([model, &f] {
        if (model >= 0)
            CoInitializeEx(nullptr, static_cast<DWORD>(model));
        f();
        if (model >= 0)
            CoUninitialize();
    }).join();
}

TEST(BaseThreadTest, WorkerRunsInTheApartmentOfTheStartingThreadOnceItsHandleIsStored)
{
    // A starting thread without an apartment, -1, is remembered as apartment-threaded; the other
    // two models are passed on unchanged.
    struct Case {
        int startingModel;
        int remembered;
    };
    const Case cases[] = {{-1, COINIT_APARTMENTTHREADED},
                          {COINIT_APARTMENTTHREADED, COINIT_APARTMENTTHREADED},
                          {COINIT_MULTITHREADED, COINIT_MULTITHREADED}};
    for (const Case& c : cases) {
        OnFreshThread(c.startingModel, [&c] {
            Worker worker;
            worker.expectedModel = c.remembered;
            ASSERT_EQ(worker.StartThread(), 1);
            // Joining takes the handle out: let the worker look at it first.
            while (worker.exits.load() == 0)
                std::this_thread::yield();
            worker.StopThread();
            EXPECT_EQ(worker.GetComModel(), c.remembered);
            EXPECT_TRUE(worker.handleStoredAtStart);
            EXPECT_TRUE(worker.inExpectedApartment) << "starting model " << c.startingModel;
            EXPECT_EQ(worker.bodies, 1);
            EXPECT_EQ(worker.exitResult, 7);
        });
    }
}

TEST(BaseThreadTest, StartWhileTheWorkerRunsStartsNothing)
{
    Gate gate;
    Worker worker;
    worker.gate = &gate;
    ASSERT_EQ(worker.StartThread(), 1);
    EXPECT_TRUE(worker.IsThreadRunning());
    EXPECT_EQ(worker.StartThread(), 0);
    // Must come before StopThread, which would otherwise wait forever for a body held at the gate.
    gate.Open();
    worker.StopThread();
    EXPECT_FALSE(worker.IsThreadRunning());
    EXPECT_EQ(worker.bodies, 1);
    EXPECT_EQ(worker.exits, 1);
}

TEST(BaseThreadTest, StartAfterTheWorkerEndedJoinsItAndStartsANewOne)
{
    Worker worker;
    ASSERT_EQ(worker.StartThread(), 1);
    while (worker.exits.load() == 0)
        std::this_thread::yield();
    EXPECT_EQ(worker.StartThread(), 1);
    worker.StopThread();
    // The counters belong to the object and not to one run, so both bodies are counted.
    EXPECT_EQ(worker.bodies, 2);
}

// IsThreadRunning does more than ask: when it finds the thread ended, it joins it and drops the
// handle. The failing Resume shows that without any call to StopThread.
TEST(BaseThreadTest, EndedWorkerIsJoinedByIsThreadRunning)
{
    Worker worker;
    ASSERT_EQ(worker.StartThread(), 1);
    while (worker.exits.load() == 0)
        std::this_thread::yield();
    // The body is done; the flag clears as the procedure returns.
    while (worker.IsThreadRunning())
        std::this_thread::yield();
    EXPECT_EQ(worker.Resume(), E_FAIL) << "no handle is left once the thread is joined";
}

TEST(BaseThreadTest, NegativeStartResultSkipsTheBodyAndTheExitHook)
{
    Worker worker;
    worker.startResult = E_ABORT;
    // The start still reports 1, so the caller does not learn of the refusal from this value.
    ASSERT_EQ(worker.StartThread(), 1);
    worker.StopThread();
    EXPECT_EQ(worker.bodies, 0);
    EXPECT_EQ(worker.exits, 0);
    EXPECT_FALSE(worker.IsThreadRunning());
}

TEST(BaseThreadTest, IdleObjectStopsAtOnceAndAnswersItsSmallOperations)
{
    Worker worker;
    worker.StopThread();
    EXPECT_FALSE(worker.IsThreadRunning());
    EXPECT_EQ(worker.Resume(), E_FAIL);
    EXPECT_EQ(worker.Wait(1000), 1u);
    EXPECT_EQ(worker.SetCallback(nullptr, &worker), E_POINTER);
    EXPECT_EQ(worker.SetCallback([](void*) -> HRESULT { return S_OK; }, &worker), S_OK);
    // Nothing was started, so no apartment model has been remembered yet.
    EXPECT_EQ(worker.GetComModel(), -1);
}

TEST(BaseThreadTest, DestructionJoinsARunningWorker)
{
    Gate gate;
    auto worker = std::make_unique<Worker>();
    worker->gate = &gate;
    ASSERT_EQ(worker->StartThread(), 1);
    // The gate may open before or after the destructor starts waiting; both orders end, since the
    // gate stays open and outlives both threads.
    std::thread opener([&gate] { gate.Open(); });
    worker.reset();
    opener.join();
}

}  // namespace
