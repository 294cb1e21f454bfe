#pragma once
// One conversion the way a host queues it: a job for the batch encoder
// (AddJob measures its source), Start, and a wait for the stop callback.
// The two steps are timed apart, since AddJob reads the source once more.

#include "bench/ConversionCommon/ConversionTarget.h"

#include "tests/Ravlo2/Engine/BatchWorkerTestSupport.h"

#include <string>

namespace conversionbench {

class BatchConversionJob {
public:
    BatchConversionJob();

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
    size_t ProgressReports() const { return m_runner.progress.size(); }

private:
    workertest::BatchRunner m_runner;
    std::string m_failure;
    double m_queueSeconds = 0.0;
    double m_runSeconds = 0.0;
};

} // namespace conversionbench
