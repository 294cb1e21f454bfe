/*
 * Queues one conversion with the batch runner and then runs it, timing each step with a steady
 * clock. Queue must succeed before Run is called, since Run only starts what the engine already
 * holds. Both answer an HRESULT and leave a readable reason in m_failure when they fail.
 */
#include "bench/BatchConversion/BatchConversionJob.h"

#include "Ravlo2/Settings/RegisterPersistableClasses.h"

#include <chrono>

namespace conversionbench {

namespace {

// A conversion that takes longer than this has hung.
constexpr int COMPLETION_TIMEOUT_SECONDS = 600;
constexpr LONG BATCH_ABORTED = 1;

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

} // namespace

BatchConversionJob::BatchConversionJob()
{
    RegisterPersistableClasses();
}

HRESULT BatchConversionJob::Queue(const ConversionTarget& target, const std::string& source, LONG title,
                                  const std::string& output)
{
    if (!m_runner.Ready()) {
        m_failure = "creating the batch encoder failed";
        return E_FAIL;
    }
    // No range: AddJob measures the whole source and names its type.
    workertest::JobSource request{source};
    // A negative title leaves the request's own default, which stands for a media file.
    if (title >= 0)
        request.title = title;
    const auto settings = MakeSettings(target);
    const auto job = workertest::MakeConversionJob(request, output, *settings);
    const Clock::time_point start = Clock::now();
    const HRESULT hr = m_runner.Engine().AddJob(job.get());
    m_queueSeconds = SecondsSince(start);
    if (FAILED(hr))
        m_failure = "AddJob refused the job";
    return hr;
}

HRESULT BatchConversionJob::Run()
{
    const Clock::time_point start = Clock::now();
    const bool stopped = m_runner.Run(COMPLETION_TIMEOUT_SECONDS);
    m_runSeconds = SecondsSince(start);
    if (!stopped) {
        m_failure = "the batch did not start or did not stop in time";
        return E_FAIL;
    }
    // Reported errors are looked at before the stop result because they carry a message. An entry
    // whose code is not a failure still yields E_FAIL.
    if (!m_runner.errors.empty()) {
        const BEErrorInfo& first = m_runner.errors.front();
        m_failure = std::string(first.szMessage) + ": " + first.szErrorText;
        return FAILED(first.hr) ? first.hr : E_FAIL;
    }
    if (m_runner.stopResult == BATCH_ABORTED) {
        m_failure = "the batch was aborted";
        return E_ABORT;
    }
    if (m_runner.stopResult != 0) {
        m_failure = "the batch ended with a failure";
        // The stop result need not be an HRESULT: 2 is not a failure code and becomes E_FAIL,
        // while 0x80004005 is passed on unchanged.
        return FAILED(static_cast<HRESULT>(m_runner.stopResult)) ? static_cast<HRESULT>(m_runner.stopResult) : E_FAIL;
    }
    return S_OK;
}

} // namespace conversionbench
