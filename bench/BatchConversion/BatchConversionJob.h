#pragma once
// One conversion the way a host queues it: a job for the batch encoder
// (AddJob measures its source), Start, and a wait for the stop callback.
// The two steps are timed apart, since AddJob reads the source once more.

#include "bench/ConversionCommon/ConversionTarget.h"

#include "Ravlo2/Engine/CRavloBatchEncoder.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

namespace conversionbench {

class BatchConversionJob {
public:
    BatchConversionJob();
    ~BatchConversionJob();
    BatchConversionJob(const BatchConversionJob&) = delete;
    BatchConversionJob& operator=(const BatchConversionJob&) = delete;

    // title < 0: source is a media file; else a title of the DVD-Video disc
    // at source (its root or VIDEO_TS folder).
    HRESULT Queue(const ConversionTarget& target, const std::string& source, LONG title, const std::string& output);
    // Runs the batch to its stop callback: the first error the batch
    // reported, or how the batch ended.
    HRESULT Run();

    // What went wrong, for the message of a failure.
    const std::string& Failure() const { return m_failure; }
    double QueueSeconds() const { return m_queueSeconds; }
    double RunSeconds() const { return m_runSeconds; }
    int ProgressReports() const { return m_progressReports; }

private:
    static LONG OnStop(LONG result, void* context);
    static LONG OnProgress(BEProgressInfo info, void* context);
    static LONG OnError(BEErrorInfo info, void* context);

    HRESULT m_created = E_FAIL;
    std::unique_ptr<CRavloBatchEncoder> m_engine;
    std::mutex m_lock;
    std::condition_variable m_stopped;
    bool m_stop = false;
    LONG m_stopResult = 0;
    HRESULT m_firstError = S_OK;
    std::string m_failure;
    int m_progressReports = 0;
    double m_queueSeconds = 0.0;
    double m_runSeconds = 0.0;
};

} // namespace conversionbench
