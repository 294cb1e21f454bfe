#pragma once
// Whole batches through the batch encoder's worker: jobs built the way the
// COM layer builds them, and a runner that records every callback.

#include "Ravlo2/Engine/CRavloBatchEncoder.h"
#include "Ravlo2/Settings/CRavloBECmFileFormatSettings.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace workertest {

struct JobSource {
    std::string fileName;
    GUID type = GUID_NULL;
    LONG title = 0;
    LONG chapter = -1;
    // -1 for both: the whole source, measured by AddJob.
    LONGLONG rtStart = -1;
    LONGLONG rtStop = -1;
};

// A job of one source with the settings, and one video stream (unless the
// container holds only sound) and one audio stream (unless no audio codec
// is chosen) of source stream 0.
std::unique_ptr<CRavloBEJobEntry> MakeConversionJob(const JobSource& source, const std::string& destination,
                                                    CRavloBECmFileFormatSettings& settings);

// An engine whose four callbacks record what they receive. The progress and
// error callbacks answer with the values set before Run.
class BatchRunner {
public:
    BatchRunner();
    ~BatchRunner();
    BatchRunner(const BatchRunner&) = delete;
    BatchRunner& operator=(const BatchRunner&) = delete;

    bool Ready() const { return SUCCEEDED(m_created); }
    CRavloBatchEncoder& Engine() { return *m_engine; }
    // Starts the batch and waits for the stop callback; false when it did
    // not come within the seconds.
    bool Run(int seconds);
    // Waits for the stop callback of a batch started elsewhere.
    bool WaitForStop(int seconds);

    LONG progressAnswer = 0;
    LONG errorAnswer = 0;
    // The progress callback answers -1 from this job per mille on.
    LONG refuseFromPerMille = 1001;
    // Kinds in order: 'S' start, 'R' progress, 'E' error, 'P' stop.
    std::string kinds;
    std::vector<BEProgressInfo> progress;
    std::vector<BEErrorInfo> errors;
    LONG stopResult = -1;

private:
    static LONG OnStart(LONG reserved, void* context);
    static LONG OnStop(LONG result, void* context);
    static LONG OnProgress(BEProgressInfo info, void* context);
    static LONG OnError(BEErrorInfo info, void* context);

    HRESULT m_created = E_FAIL;
    std::unique_ptr<CRavloBatchEncoder> m_engine;
    std::mutex m_lock;
    std::condition_variable m_stopped;
    bool m_stop = false;
};

} // namespace workertest
