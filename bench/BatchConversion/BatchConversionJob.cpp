#include "bench/BatchConversion/BatchConversionJob.h"

#include "Ravlo2/Settings/CRavloBECmFileFormatSettings.h"
#include "Ravlo2/Settings/RegisterPersistableClasses.h"

#include <chrono>

namespace conversionbench {

namespace {

// A conversion that takes longer than this has hung.
constexpr auto COMPLETION_TIMEOUT = std::chrono::minutes(10);
constexpr LONG BATCH_ABORTED = 1;

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Source stream 0 of the kind, encoded with the settings.
HRESULT AddStream(CRavloBEJobEntry& job, CPSDOM* settings, bool video)
{
    CRavloBEDestStream stream;
    stream.lStreamID = 0;
    HRESULT hr = stream.ocStreamSettings.SetObject(settings);
    if (SUCCEEDED(hr))
        hr = video ? job.AddVideoStream(&stream) : job.AddAudioStream(&stream);
    return hr;
}

} // namespace

BatchConversionJob::BatchConversionJob()
{
    RegisterPersistableClasses();
    m_engine = std::make_unique<CRavloBatchEncoder>(&m_created);
    m_engine->SetOnStopCallback(&BatchConversionJob::OnStop, this);
    m_engine->SetOnProgressCallback(&BatchConversionJob::OnProgress, this);
    m_engine->SetOnErrorCallback(&BatchConversionJob::OnError, this);
}

BatchConversionJob::~BatchConversionJob()
{
    m_engine.reset();
}

HRESULT BatchConversionJob::Queue(const ConversionTarget& target, const std::string& sourceName, LONG title,
                                  const std::string& output)
{
    if (FAILED(m_created)) {
        m_failure = "creating the batch encoder failed";
        return m_created;
    }
    const std::unique_ptr<CRavloBECmFileFormatSettings> settings = MakeSettings(target);
    CRavloBEJobEntry job;
    HRESULT hr = job.SetName(output.c_str());
    if (SUCCEEDED(hr))
        hr = job.SetFormatSettings(settings.get());
    // No range: AddJob measures the whole source and names its type.
    CRavloBEOneFileSource source;
    if (SUCCEEDED(hr))
        hr = source.SetFileName(sourceName.c_str());
    source.lTitle = title < 0 ? 0 : title;
    source.lChapter = -1;
    if (SUCCEEDED(hr))
        hr = job.AddSource(&source);
    // The streams take the job's copy of the settings, as the writer reads them.
    auto* copy = dynamic_cast<CRavloBECmFileFormatSettings*>(job.GetFormatSettings());
    if (SUCCEEDED(hr) && !copy)
        hr = E_FAIL;
    if (SUCCEEDED(hr))
        hr = AddStream(job, &copy->m_CmVideo, true);
    if (SUCCEEDED(hr))
        hr = AddStream(job, &copy->m_CmAudio, false);
    if (FAILED(hr)) {
        m_failure = "building the job failed";
        return hr;
    }

    const Clock::time_point start = Clock::now();
    hr = m_engine->AddJob(&job);
    m_queueSeconds = SecondsSince(start);
    if (FAILED(hr))
        m_failure = "AddJob refused the job";
    return hr;
}

HRESULT BatchConversionJob::Run()
{
    const Clock::time_point start = Clock::now();
    HRESULT hr = m_engine->Start();
    if (FAILED(hr)) {
        m_failure = "Start failed";
        return hr;
    }
    std::unique_lock guard(m_lock);
    const bool stopped = m_stopped.wait_for(guard, COMPLETION_TIMEOUT, [&] { return m_stop; });
    m_runSeconds = SecondsSince(start);
    const LONG result = m_stopResult;
    const HRESULT firstError = m_firstError;
    guard.unlock();
    // After the stop callback this only joins the worker; before it, it ends the batch.
    m_engine->Stop();
    if (!stopped) {
        m_failure = "the batch did not stop in time";
        return E_FAIL;
    }
    if (FAILED(firstError))
        return firstError;
    if (result == BATCH_ABORTED) {
        m_failure = "the batch was aborted";
        return E_ABORT;
    }
    if (result != 0) {
        m_failure = "the batch ended with a failure";
        return FAILED(static_cast<HRESULT>(result)) ? static_cast<HRESULT>(result) : E_FAIL;
    }
    return S_OK;
}

LONG BatchConversionJob::OnStop(LONG result, void* context)
{
    auto* self = static_cast<BatchConversionJob*>(context);
    std::lock_guard guard(self->m_lock);
    self->m_stopResult = result;
    self->m_stop = true;
    self->m_stopped.notify_all();
    return 0;
}

LONG BatchConversionJob::OnProgress(BEProgressInfo, void* context)
{
    auto* self = static_cast<BatchConversionJob*>(context);
    std::lock_guard guard(self->m_lock);
    ++self->m_progressReports;
    return 0;
}

LONG BatchConversionJob::OnError(BEErrorInfo info, void* context)
{
    auto* self = static_cast<BatchConversionJob*>(context);
    std::lock_guard guard(self->m_lock);
    if (SUCCEEDED(self->m_firstError)) {
        self->m_firstError = FAILED(info.hr) ? info.hr : E_FAIL;
        self->m_failure = std::string(info.szMessage) + ": " + info.szErrorText;
    }
    return 0;
}

} // namespace conversionbench
