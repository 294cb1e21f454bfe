/*
 * Builds one-source conversion jobs and runs them through an engine whose callbacks write into a
 * BatchRunner. The callbacks and the waiting thread share the flag and the records under m_lock.
 * OnStop sets m_stop and wakes WaitForStop, which then stops the engine. Run clears the flag
 * before it starts a batch, while a batch started elsewhere goes to WaitForStop directly.
 */
#include "BatchWorkerTestSupport.h"

#include "Ravlo2/Settings/CPropContainerFormat.h"

#include <chrono>

namespace workertest {

namespace {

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

std::unique_ptr<CRavloBEJobEntry> MakeConversionJob(const JobSource& request, const std::string& destination,
                                                    CRavloBECmFileFormatSettings& settings)
{
    auto job = std::make_unique<CRavloBEJobEntry>();
    job->SetName(destination.c_str());
    job->SetFormatSettings(&settings);
    CRavloBEOneFileSource source;
    source.SetFileName(request.fileName.c_str());
    source.SetFileType(request.type);
    source.lTitle = request.title;
    source.lChapter = request.chapter;
    CRavloBESourceSegment segment;
    segment.rtStart = request.rtStart;
    segment.rtStop = request.rtStop;
    source.AddSegment(&segment);
    job->AddSource(&source);
    auto* copy = dynamic_cast<CRavloBECmFileFormatSettings*>(job->GetFormatSettings());
    // Relies on the order of the container values: everything below CONTAINERFORMAT_AUDIO_MP3 is
    // taken to carry pictures.
    if (copy->eContainerFormat.GetSelectedValue(nullptr) < CONTAINERFORMAT_AUDIO_MP3)
        AddStream(*job, &copy->m_CmVideo, true);
    // A profile without a current audio codec makes a file of pictures only.
    if (copy->m_CmAudio.GetChoice() >= 0)
        AddStream(*job, &copy->m_CmAudio, false);
    return job;
}

// m_created must stay declared before m_engine. Otherwise its E_FAIL initialiser would run after
// the engine's constructor and overwrite the result stored through the pointer.
BatchRunner::BatchRunner() : m_engine(std::make_unique<CRavloBatchEncoder>(&m_created))
{
    m_engine->SetOnStartCallback(&BatchRunner::OnStart, this);
    m_engine->SetOnStopCallback(&BatchRunner::OnStop, this);
    m_engine->SetOnProgressCallback(&BatchRunner::OnProgress, this);
    m_engine->SetOnErrorCallback(&BatchRunner::OnError, this);
}

BatchRunner::~BatchRunner()
{
    // The engine goes first, while the lock, the condition variable and the records still exist.
    // Left to member order it would go after them, and a late callback would use destroyed
    // objects.
    m_engine.reset();
}

bool BatchRunner::Run(int seconds)
{
    {
        // A flag left true by an earlier batch would end the wait at once, and clearing it after
        // Start could lose a quick stop. The records are not cleared, so a second Run appends to
        // them.
        std::lock_guard guard(m_lock);
        m_stop = false;
    }
    if (FAILED(m_engine->Start()))
        return false;
    return WaitForStop(seconds);
}

bool BatchRunner::WaitForStop(int seconds)
{
    std::unique_lock guard(m_lock);
    const bool stopped = m_stopped.wait_for(guard, std::chrono::seconds(seconds), [&] { return m_stop; });
    // The lock is released before Stop joins the worker, since callbacks need it too. After a
    // timeout the engine is left running.
    guard.unlock();
    // Joins the worker, which is past its last callback.
    if (stopped)
        m_engine->Stop();
    return stopped;
}

LONG BatchRunner::OnStart(LONG, void* context)
{
    auto* self = static_cast<BatchRunner*>(context);
    std::lock_guard guard(self->m_lock);
    self->kinds += 'S';
    return 1;
}

LONG BatchRunner::OnStop(LONG result, void* context)
{
    auto* self = static_cast<BatchRunner*>(context);
    std::lock_guard guard(self->m_lock);
    self->kinds += 'P';
    self->stopResult = result;
    self->m_stop = true;
    self->m_stopped.notify_all();
    return 0;
}

LONG BatchRunner::OnProgress(BEProgressInfo info, void* context)
{
    auto* self = static_cast<BatchRunner*>(context);
    std::lock_guard guard(self->m_lock);
    self->kinds += 'R';
    self->progress.push_back(info);
    // With a limit of 500, a report of 499 gets progressAnswer and 500 gets -1. The default of
    // 1001 lies above a full 1000, so it refuses nothing.
    return info.lJobPerMille >= self->refuseFromPerMille ? -1 : self->progressAnswer;
}

LONG BatchRunner::OnError(BEErrorInfo info, void* context)
{
    auto* self = static_cast<BatchRunner*>(context);
    std::lock_guard guard(self->m_lock);
    self->kinds += 'E';
    self->errors.push_back(info);
    return self->errorAnswer;
}

} // namespace workertest
