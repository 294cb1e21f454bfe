// Start and Stop of the batch encoder on its worker thread: the callbacks
// in order with the states they see, the refusals while a batch runs,
// aborts from the callbacks, and Start and Stop from several threads at once.

#include "BatchEncoderTestSupport.h"

#include "Platform/DirectShow/Interfaces/ErrorText.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using batchtest::ComScope;
using batchtest::JobRequest;
using batchtest::MakeJob;

// One callback as the worker made it.
struct Event {
    // OnProgress also records an 'R', so a progress callback would break the exact strings the
    // tests compare with Kinds.
    char kind; // 'S' start, 'E' error, 'P' stop
    LONG state;
    LONG value; // the stop result or the error's HRESULT
    std::string destination;
    std::string errorText;
    std::string message;
};

// The context of the four callbacks: records them, can hold the start
// callback until released, and answers with what the test sets.
struct Recorder {
    // Must be set before Start, because the callbacks read the engine's state through it.
    CRavloBatchEncoder* engine = nullptr;
    // Guards the events, the stop count and the start flags, which the worker and the test's
    // thread share. The tests set the answers before Start.
    std::mutex lock;
    std::condition_variable changed;
    std::vector<Event> events;
    bool holdStart = false;
    bool inStart = false;
    LONG startAnswer = 1;
    LONG errorAnswer = 0;
    bool stopFromError = false;
    HRESULT stopFromErrorResult = E_FAIL;
    int stops = 0;

    // The stop is counted under the same lock as its event is stored, so a test woken by
    // WaitForStops finds the 'P' already in the list.
    void Add(Event event)
    {
        std::lock_guard guard(lock);
        events.push_back(std::move(event));
        if (events.back().kind == 'P')
            ++stops;
        changed.notify_all();
    }
    // The count is the total since the recorder was made, so a stop that came earlier returns at
    // once. There is no timeout: a batch that makes no stop callback would block here forever.
    void WaitForStops(int count)
    {
        std::unique_lock guard(lock);
        changed.wait(guard, [&] { return stops >= count; });
    }
    void WaitUntilInStart()
    {
        std::unique_lock guard(lock);
        changed.wait(guard, [&] { return inStart; });
    }
    void ReleaseStart()
    {
        std::lock_guard guard(lock);
        holdStart = false;
        changed.notify_all();
    }

    static LONG OnStart(LONG, void* context)
    {
        auto* self = static_cast<Recorder*>(context);
        // Add takes the same mutex, which is not recursive, so it has to finish before the guard
        // below is made.
        self->Add({'S', self->engine->GetState(), 0, {}, {}, {}});
        std::unique_lock guard(self->lock);
        // Never set back to false, so WaitUntilInStart can only tell the first batch of a
        // recorder.
        self->inStart = true;
        self->changed.notify_all();
        // The wait gives up the lock while it blocks, which lets ReleaseStart clear holdStart.
        // With holdStart false it passes straight through.
        self->changed.wait(guard, [&] { return !self->holdStart; });
        return self->startAnswer;
    }
    static LONG OnStop(LONG result, void* context)
    {
        auto* self = static_cast<Recorder*>(context);
        self->Add({'P', self->engine->GetState(), result, {}, {}, {}});
        return 0;
    }
    // The texts become std::string copies in the event, so they can be compared after the callback
    // has returned.
    static LONG OnError(BEErrorInfo error, void* context)
    {
        auto* self = static_cast<Recorder*>(context);
        self->Add({'E', self->engine->GetState(), error.hr, error.szDestFileName, error.szErrorText, error.szMessage});
        // Runs on the worker with the recorder's lock free. The result is stored before the later
        // stop callback, so a test that has waited for the stop can read it.
        if (self->stopFromError)
            self->stopFromErrorResult = self->engine->Stop();
        return self->errorAnswer;
    }
    static LONG OnProgress(BEProgressInfo, void* context)
    {
        static_cast<Recorder*>(context)->Add({'R', 0, 0, {}, {}, {}});
        return 0;
    }
};

// Members are destroyed in reverse order: the recorder goes before the engine, and COM goes last.
// A test that starts the shared engine therefore joins its worker with Stop before it ends.
class BatchEncoderThreads : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(S_OK, created);
        recorder.engine = &engine;
        engine.SetOnStartCallback(&Recorder::OnStart, &recorder);
        engine.SetOnStopCallback(&Recorder::OnStop, &recorder);
        engine.SetOnProgressCallback(&Recorder::OnProgress, &recorder);
        engine.SetOnErrorCallback(&Recorder::OnError, &recorder);
    }

    // A job with a range, so that AddJob opens nothing.
    HRESULT AddJob(const std::string& destination)
    {
        JobRequest request;
        request.source = "/tmp/source.avi";
        request.destination = destination;
        request.rtStart = 0;
        // Times count units of 100 ns, so the range is one second long.
        request.rtStop = 10000000;
        // The job made here is destroyed at the end of this statement, once AddJob has returned.
        return engine.AddJob(MakeJob(request).get());
    }

    // One letter for each callback in the order made: two failing jobs in a full batch give
    // "SEEP".
    std::string Kinds()
    {
        std::lock_guard guard(recorder.lock);
        std::string kinds;
        for (const Event& event : recorder.events)
            kinds += event.kind;
        return kinds;
    }

    ComScope com;
    // Declared before the engine, whose constructor gets its address; declared after it, the
    // E_FAIL here would overwrite the constructor's result.
    HRESULT created = E_FAIL;
    CRavloBatchEncoder engine{&created};
    Recorder recorder;
};

TEST_F(BatchEncoderThreads, BatchReportsStartEveryJobAndStopThenEmptiesTheQueue)
{
    ASSERT_EQ(S_OK, AddJob("/tmp/first.avi"));
    ASSERT_EQ(S_OK, AddJob("/tmp/second.avi"));
    EXPECT_EQ(CRavloBatchEncoder::kStateNeverStarted, engine.GetState());
    ASSERT_EQ(S_OK, engine.Start());
    recorder.WaitForStops(1);
    // Joins the worker, which is past its last callback.
    engine.Stop();

    ASSERT_EQ("SEEP", Kinds());
    // Read without the lock, since the joined worker adds nothing more.
    const std::vector<Event>& events = recorder.events;
    EXPECT_EQ(CRavloBatchEncoder::kStateRunning, events[0].state);
    // The jobs choose no stream, so no writer can be made for them.
    char invalidArgument[160] = {};
    AMGetErrorTextA(E_INVALIDARG, invalidArgument, sizeof(invalidArgument));
    const char* destinations[] = {"/tmp/first.avi", "/tmp/second.avi"};
    for (int job = 0; job < 2; ++job) {
        // The start event is at index 0, so job 0 has its error at 1, job 1 at 2, and the stop
        // follows at 3.
        const Event& error = events[1 + job];
        EXPECT_EQ(E_INVALIDARG, error.value);
        EXPECT_EQ(destinations[job], error.destination);
        EXPECT_EQ(invalidArgument, error.errorText);
        EXPECT_EQ("Can't create writer", error.message);
        EXPECT_EQ(CRavloBatchEncoder::kStateRunning, error.state);
    }
    // Both jobs failed, yet the result is 0: it tells that the batch ran to its end, not that its
    // jobs succeeded.
    EXPECT_EQ(0, events[3].value);
    EXPECT_EQ(CRavloBatchEncoder::kStateStopped, events[3].state);
    EXPECT_EQ(CRavloBatchEncoder::kStateStopped, engine.GetState());
    EXPECT_EQ(0, engine.GetJobCount());
    EXPECT_EQ(E_INVALIDARG, engine.Start());
}

// Holding the start callback keeps the worker inside the batch, so the refusals do not depend on
// timing.
TEST_F(BatchEncoderThreads, RunningBatchRefusesChangesUntilItEnds)
{
    ASSERT_EQ(S_OK, AddJob("/tmp/first.avi"));
    recorder.holdStart = true;
    ASSERT_EQ(S_OK, engine.Start());
    recorder.WaitUntilInStart();
    EXPECT_EQ(CRavloBatchEncoder::kStateRunning, engine.GetState());
    EXPECT_EQ(E_ACCESSDENIED, engine.Start());
    EXPECT_EQ(E_ACCESSDENIED, AddJob("/tmp/second.avi"));
    EXPECT_EQ(E_ACCESSDENIED, engine.ClearJobs());
    // The refused calls changed nothing: the first job is still counted and the second was not
    // added.
    EXPECT_EQ(1, engine.GetJobCount());
    recorder.ReleaseStart();
    recorder.WaitForStops(1);
    engine.Stop();
    EXPECT_EQ("SEP", Kinds());
    ASSERT_EQ(S_OK, AddJob("/tmp/second.avi"));
    EXPECT_EQ(S_OK, engine.ClearJobs());
}

// The first job's error is answered with -1, so the second job is never tried: "SEP" instead of
// "SEEP". The stop callback still comes, with result 1 for an aborted batch, and the untried job
// leaves the queue too.
TEST_F(BatchEncoderThreads, NegativeErrorAnswerAbortsTheBatch)
{
    ASSERT_EQ(S_OK, AddJob("/tmp/first.avi"));
    ASSERT_EQ(S_OK, AddJob("/tmp/second.avi"));
    recorder.errorAnswer = -1;
    ASSERT_EQ(S_OK, engine.Start());
    recorder.WaitForStops(1);
    engine.Stop();
    ASSERT_EQ("SEP", Kinds());
    EXPECT_EQ(1, recorder.events.back().value);
    EXPECT_EQ(0, engine.GetJobCount());
}

// Here Stop is called on the worker itself, which cannot wait for its own end. The error answer
// stays 0, so it is Stop alone that keeps the second job from running.
TEST_F(BatchEncoderThreads, StopFromACallbackEndsTheBatchWithoutWaiting)
{
    ASSERT_EQ(S_OK, AddJob("/tmp/first.avi"));
    ASSERT_EQ(S_OK, AddJob("/tmp/second.avi"));
    recorder.stopFromError = true;
    ASSERT_EQ(S_OK, engine.Start());
    recorder.WaitForStops(1);
    engine.Stop();
    ASSERT_EQ("SEP", Kinds());
    EXPECT_EQ(S_OK, recorder.stopFromErrorResult);
    EXPECT_EQ(1, recorder.events.back().value);
}

TEST_F(BatchEncoderThreads, NegativeStartAnswerSkipsTheBatchAndLeavesTheEngineReady)
{
    ASSERT_EQ(S_OK, AddJob("/tmp/first.avi"));
    recorder.startAnswer = -1;
    ASSERT_EQ(S_OK, engine.Start());
    // No stop callback follows a negative start answer, so WaitForStops would hang; the test waits
    // for the start callback and lets Stop join the worker.
    recorder.WaitUntilInStart();
    engine.Stop();
    EXPECT_EQ("S", Kinds());
    EXPECT_EQ(CRavloBatchEncoder::kStateStopped, engine.GetState());
    EXPECT_EQ(0, engine.GetJobCount());
    EXPECT_EQ(S_OK, AddJob("/tmp/second.avi"));
}

// The recorder is declared before the engine and so outlives it, as the callbacks made during
// destruction need. No error callback is set, so the list holds two events however many of the
// three jobs were tried.
TEST_F(BatchEncoderThreads, DestroyingARunningEngineEndsItsBatchFirst)
{
    Recorder own;
    HRESULT made = E_FAIL;
    auto running = std::make_unique<CRavloBatchEncoder>(&made);
    ASSERT_EQ(S_OK, made);
    own.engine = running.get();
    running->SetOnStartCallback(&Recorder::OnStart, &own);
    running->SetOnStopCallback(&Recorder::OnStop, &own);
    JobRequest request;
    request.source = "/tmp/source.avi";
    request.rtStart = 0;
    request.rtStop = 10000000;
    for (int job = 0; job < 3; ++job)
        ASSERT_EQ(S_OK, running->AddJob(MakeJob(request).get()));
    ASSERT_EQ(S_OK, running->Start());
    running.reset();
    ASSERT_EQ(2u, own.events.size());
    EXPECT_EQ('S', own.events[0].kind);
    EXPECT_EQ('P', own.events[1].kind);
}

// Which thread wins is left to chance, so each call is checked against the set of answers it may
// give. If two threads add a job and one starts both, the other's Start gets E_ACCESSDENIED while
// that batch runs, or E_INVALIDARG once it has emptied the queue.
TEST_F(BatchEncoderThreads, StartAndStopFromSeveralThreadsAtOnce)
{
    constexpr int kThreads = 4;
    constexpr int kRounds = 125; // 500 in all
    std::vector<std::thread> threads;
    std::mutex resultsLock;
    std::vector<std::string> unexpected;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // COM is initialized for each thread separately, so the fixture's scope does not serve
            // these.
            ComScope threadCom;
            for (int round = 0; round < kRounds; ++round) {
                const HRESULT added = AddJob("/tmp/out" + std::to_string(t) + ".avi");
                const HRESULT started = engine.Start();
                const LONG state = engine.GetState();
                const HRESULT stopped = engine.Stop();
                // Taken only after the four engine calls, so that the lock does not keep the
                // threads from meeting in the engine.
                std::lock_guard guard(resultsLock);
                if (added != S_OK && added != E_ACCESSDENIED)
                    unexpected.push_back("AddJob " + std::to_string(added));
                if (started != S_OK && started != E_ACCESSDENIED && started != E_INVALIDARG)
                    unexpected.push_back("Start " + std::to_string(started));
                if (state != CRavloBatchEncoder::kStateNeverStarted && state != CRavloBatchEncoder::kStateRunning &&
                    state != CRavloBatchEncoder::kStateStopped)
                    unexpected.push_back("state " + std::to_string(state));
                if (stopped != S_OK && stopped != S_FALSE)
                    unexpected.push_back("Stop " + std::to_string(stopped));
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    engine.Stop();
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(unexpected.empty()) << unexpected.front();
    EXPECT_EQ(CRavloBatchEncoder::kStateStopped, engine.GetState());
    // No job is left over: a batch refuses AddJob, so one that makes a thread's Start fail after
    // its AddJob must have begun later and holds that job as well.
    EXPECT_EQ(0, engine.GetJobCount());

    // Batches never overlap: each start is followed by its errors and its
    // stop, which sees the stopped state and a result of 0 or 1.
    std::lock_guard guard(recorder.lock);
    int starts = 0;
    // True from an 'S' to its 'P'. The order S, E, P, S, P passes; S, S fails at the second start.
    bool open = false;
    for (const Event& event : recorder.events) {
        if (event.kind == 'S') {
            ASSERT_FALSE(open);
            EXPECT_EQ(CRavloBatchEncoder::kStateRunning, event.state);
            open = true;
            ++starts;
        } else if (event.kind == 'E') {
            ASSERT_TRUE(open);
            EXPECT_EQ(E_INVALIDARG, event.value);
        } else {
            // A progress event would also land here and fail.
            ASSERT_EQ('P', event.kind);
            ASSERT_TRUE(open);
            EXPECT_EQ(CRavloBatchEncoder::kStateStopped, event.state);
            EXPECT_TRUE(event.value == 0 || event.value == 1) << event.value;
            open = false;
        }
    }
    EXPECT_FALSE(open);
    // Without a single start the loop above would have checked nothing.
    EXPECT_LT(0, starts);
}

}  // namespace
