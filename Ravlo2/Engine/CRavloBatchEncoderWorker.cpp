// The batch encoder's worker: converts the queued jobs one after the other
// with the engine's one graph, pass by pass, source by source and segment by
// segment, and reports progress and errors through the callbacks.

#include "Ravlo2/Engine/CRavloBatchEncoder.h"

#include "Ravlo2/Engine/Sources/CRavloBEDVDSource.h"
#include "Ravlo2/Engine/Sources/CRavloBEUniFileSource.h"
#include "Ravlo2/Engine/Writers/WriterForContainer.h"
#include "Ravlo2/Settings/CRavloBECmFileFormatSettings.h"

#include "Platform/Com/ComPtr.h"
#include "Platform/DirectShow/Interfaces/ErrorText.h"
#include "Platform/DirectShow/Interfaces/EventInterfaces.h"
#include "Platform/DirectShow/Interfaces/FilterInterfaces.h"
#include "Platform/Win32/Thread.h"

#include <cstring>
#include <new>
#include <string>

namespace {

constexpr LONG kErrorAbortsEndingSegment = 3;
constexpr DWORD kErrorAbortPauseMs = 5;
constexpr size_t kRecordNameBytes = sizeof(BEProgressInfo::szDestFileName);

// Copies text, cut to the buffer, always terminated.
void CopyText(char* buffer, size_t bytes, const char* text)
{
    if (text)
        std::strncpy(buffer, text, bytes - 1);
    buffer[bytes - 1] = '\0';
}

HRESULT StopGraph(CRavloGraph& graph)
{
    IMediaControl* control = graph.GetMediaControl();
    return control ? control->Stop() : E_POINTER;
}

// The sum of the durations above 0 of the items before index.
template <class ItemAt>
LONGLONG DurationsBefore(ULONG index, ItemAt itemAt)
{
    LONGLONG total = 0;
    for (ULONG i = 0; i < index; ++i)
        if (auto* item = itemAt(i); item && item->GetDuration() > 0)
            total += item->GetDuration();
    return total;
}

LONG PerMille(LONGLONG part, LONGLONG whole)
{
    if (whole == 0)
        return 0;
    return static_cast<LONG>(static_cast<double>(part) / static_cast<double>(whole) * 1000.0);
}

} // namespace

int CRavloBatchEncoder::ThreadProc()
{
    if (IMediaControl* control = m_graph.GetMediaControl()) {
        const HRESULT hr = control->Stop();
        if (FAILED(hr))
            return hr;
    }
    // Without a clock the graph runs as fast as its filters allow.
    ComPtr<IMediaFilter> mediaFilter;
    if (IGraphBuilder* graph = m_graph.GetGraphBuilder();
        graph && SUCCEEDED(graph->QueryInterface(IID_IMediaFilter, mediaFilter.ReleaseAndGetVoidAddressOf())))
        mediaFilter->SetSyncSource(nullptr);

    // Nothing changes the queue while the batch runs.
    const size_t jobs = m_queue.size();
    if (jobs == 0)
        return E_FAIL;
    for (size_t index = 0; index < jobs; ++index) {
        if (m_abort)
            return 1;
        HRESULT hr = StopGraph(m_graph);
        if (FAILED(hr))
            return hr;
        JobSlot& slot = *m_queue[index];
        if (!slot.GetJob())
            return E_FAIL;
        hr = ResetGraph();
        if (FAILED(hr))
            return hr;
        hr = ConvertJob(index, slot);
        if (FAILED(hr))
            return hr;
    }
    return m_abort ? 1 : 0;
}

void CRavloBatchEncoder::AbortOnRefusal(int answer)
{
    if (answer < 0)
        m_abort = true;
}

// S_OK when the batch goes on, else the failure that ends it.
HRESULT CRavloBatchEncoder::ConvertJob(size_t jobIndex, JobSlot& slot)
{
    CRavloBEJobEntry* job = slot.GetJob();
    HRESULT hr = CreateWriter(job);
    if (FAILED(hr)) {
        AbortOnRefusal(ReportError(job, "Can't create writer", hr));
        return S_OK;
    }
    const LONG passes = slot.IsTwoPass() ? 2 : 1;
    for (LONG passIndex = 0; passIndex < passes; ++passIndex) {
        StopGraph(m_graph);
        if (passIndex == 1 && slot.IsTwoPass() && slot.GetCurrentPass() == 1)
            slot.SetTwoPass(true, 2);
        for (ULONG sourceIndex = 0; !m_abort; ++sourceIndex) {
            CRavloBEOneFileSource* source = job->GetSource(sourceIndex);
            if (!source)
                break;
            hr = RunSource(jobIndex, slot, sourceIndex, *source);
            if (FAILED(hr))
                return hr;
            if (hr == S_FALSE)
                break;
        }
    }
    hr = FinishWriter();
    if (FAILED(hr))
        return hr;
    ResetGraph();
    return S_OK;
}

// S_OK: on with the next source; S_FALSE: on with the next pass; a failure ends the batch.
HRESULT CRavloBatchEncoder::RunSource(size_t jobIndex, JobSlot& slot, ULONG sourceIndex,
                                      CRavloBEOneFileSource& source)
{
    CRavloBEJobEntry* job = slot.GetJob();
    const LONG pass = slot.GetCurrentPass();
    HRESULT hr = E_NOTIMPL;
    if (source.IsPlainFile() == S_OK)
        hr = OpenFileSource(source, pass);
    else if (source.IsDVD() == S_OK)
        hr = OpenDVDSource(source, pass);
    else if (source.IsDVDVR() != S_OK && source.IsAudioCD() == S_OK)
        hr = OpenAudioCDSource(source, pass);
    if (FAILED(hr)) {
        char text[sizeof(BEErrorInfo::szErrorText)] = {};
        AMGetErrorTextA(hr, text, sizeof(text));
        text[sizeof(text) - 1] = '\0';
        AbortOnRefusal(ReportError(job, text, hr));
        return S_FALSE;
    }
    LONGLONG aspectX = -1;
    LONGLONG aspectY = -1;
    m_source->GetAspectRatio(&aspectX, &aspectY);
    m_writer->SetSourceAspect(aspectX, aspectY);
    hr = m_writer->ConnectStreams(m_source.get(), pass);
    if (FAILED(hr)) {
        AbortOnRefusal(ReportError(job, "Can't connect segment...", hr));
        return S_FALSE;
    }
    const ULONG segments = source.GetSegmentCount();
    for (ULONG segmentIndex = 0; segmentIndex < segments && !m_abort; ++segmentIndex) {
        hr = RunSegment(jobIndex, slot, sourceIndex, segmentIndex);
        if (FAILED(hr))
            return hr;
        if (hr == S_FALSE)
            break;
    }
    return S_OK;
}

// S_OK: on with the next segment; S_FALSE: on with the next source; a failure ends the batch.
HRESULT CRavloBatchEncoder::RunSegment(size_t jobIndex, JobSlot& slot, ULONG sourceIndex, ULONG segmentIndex)
{
    CRavloBEJobEntry* job = slot.GetJob();
    CRavloBEOneFileSource& source = *job->GetSource(sourceIndex);
    HRESULT hr = StopGraph(m_graph);
    if (FAILED(hr))
        return hr;
    CRavloBESourceSegment* segment = source.GetSegment(segmentIndex);
    if (!segment)
        return E_POINTER;
    if (segment->GetDuration() == -1)
        return E_FAIL;
    hr = m_source->SetPositions(segment->rtStart, segment->rtStop);
    if (FAILED(hr))
        return hr;
    hr = m_graph.GetMediaControl()->Run();
    if (FAILED(hr)) {
        AbortOnRefusal(ReportError(job, "Can't start conversion...", hr));
        return S_FALSE;
    }
    m_writer->BeginSegment(job, static_cast<LONG>(sourceIndex), static_cast<LONG>(segmentIndex), 1);

    IMediaEvent* events = m_graph.GetMediaEvent();
    LONG errorAborts = 0;
    bool done = false;
    while (!m_abort && !done) {
        LONG code = -1;
        if (events->WaitForCompletion(static_cast<LONG>(m_waitTimeout), &code) == E_ABORT) {
            AbortOnRefusal(ReportProgress(jobIndex, sourceIndex, segmentIndex, slot.GetCurrentPass()));
        } else if (code == EC_COMPLETE || code == EC_USERABORT) {
            done = true;
        } else if (code == EC_ERRORABORT) {
            done = ++errorAborts == kErrorAbortsEndingSegment;
            Sleep(kErrorAbortPauseMs);
        }
        Sleep(0);
    }
    return RewindSegment(source, segmentIndex);
}

HRESULT CRavloBatchEncoder::RewindSegment(CRavloBEOneFileSource& source, ULONG segmentIndex)
{
    HRESULT hr = StopGraph(m_graph);
    if (FAILED(hr))
        return hr;
    CRavloBESourceSegment* segment = source.GetSegment(segmentIndex);
    hr = m_source->SetPositions(segment->rtStart, segment->rtStop);
    return FAILED(hr) ? hr : S_OK;
}

HRESULT CRavloBatchEncoder::FinishWriter()
{
    HRESULT hr = m_writer->Finish();
    if (FAILED(hr))
        return hr;
    // Most writers complete their file only when its filter leaves the
    // graph: a file that cannot be completed fails there as it would in
    // Finish. Removing the filters stops the graph first. After an abort
    // the file ends where it was stopped.
    hr = m_graph.RemoveAllFilters();
    return FAILED(hr) && !m_abort ? hr : S_OK;
}

HRESULT CRavloBatchEncoder::CreateWriter(CRavloBEJobEntry* job)
{
    DeleteWriter();
    m_selection.clear();
    if (!job)
        return E_POINTER;
    const char* destination = job->GetFileName();
    if (!destination || std::strlen(destination) < 2)
        return E_INVALIDARG;
    CPSDOM* settingsObject = job->GetFormatSettings();
    if (!settingsObject)
        return E_POINTER;
    auto* settings = dynamic_cast<CRavloBECmFileFormatSettings*>(settingsObject);
    if (settingsObject->GetClassName() != CRavloBECmFileFormatSettings::kClassName || !settings)
        return E_INVALIDARG;

    std::unique_ptr<CRavloBEBaseWriter> writer;
    HRESULT hr = CreateWriterForContainer(settings->eContainerFormat.GetSelectedValue(nullptr), &m_graph, &writer);
    if (FAILED(hr))
        return hr;
    {
        CPSAutoLock guard(m_writerLock);
        m_writer = std::move(writer);
    }
    hr = m_writer->SetFileFormatSettings(settings);
    if (SUCCEEDED(hr))
        hr = m_writer->SetChapters(job);
    if (SUCCEEDED(hr))
        hr = m_writer->SetMetadata(job);
    if (FAILED(hr)) {
        DeleteWriter();
        return E_INVALIDARG;
    }
    hr = AddWriterStreams(*job);
    if (FAILED(hr)) {
        DeleteWriter();
        return hr;
    }
    if (m_writer->SetFileName(destination, 0) != S_OK || m_writer->Validate() != S_OK) {
        DeleteWriter();
        return E_INVALIDARG;
    }
    return S_OK;
}

HRESULT CRavloBatchEncoder::AddWriterStreams(CRavloBEJobEntry& job)
{
    try {
        for (ULONG i = 0; CRavloBEDestStream* stream = job.GetVideoStream(i); ++i)
            if (m_writer->AddDestStream(stream) == S_OK)
                m_selection.push_back({RAVLO_STREAM_VIDEO, stream->GetStreamID(), 0});
        for (ULONG i = 0; CRavloBEDestStream* stream = job.GetAudioStream(i); ++i)
            if (m_writer->AddDestStream(stream) == S_OK)
                m_selection.push_back({RAVLO_STREAM_AUDIO, stream->GetStreamID(), 0});
        for (ULONG i = 0; CRavloBEDestStream* stream = job.GetSubpictureStream(i); ++i) {
            const HRESULT added = m_writer->AddDestStream(stream);
            bool mixed = false;
            {
                CPSAutoLock streamLock(stream->GetLock());
                mixed = stream->bMixIntoVideoStream;
            }
            if (added == S_OK)
                m_selection.push_back({RAVLO_STREAM_SUBPICTURE, stream->GetStreamID(), 1});
            else if (added == S_FALSE && mixed)
                m_selection.push_back({RAVLO_STREAM_SUBPICTURE, stream->GetStreamID(), 0});
        }
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT CRavloBatchEncoder::OpenFileSource(CRavloBEOneFileSource& source, LONG pass)
{
    return OpenSource(source, pass, false, 0);
}

HRESULT CRavloBatchEncoder::OpenDVDSource(CRavloBEOneFileSource& source, LONG pass)
{
    return OpenSource(source, pass, true, 0);
}

HRESULT CRavloBatchEncoder::OpenAudioCDSource(CRavloBEOneFileSource& source, LONG pass)
{
    return OpenSource(source, pass, false, source.GetChapter());
}

HRESULT CRavloBatchEncoder::OpenSource(CRavloBEOneFileSource& source, LONG pass, bool dvd, LONG extra)
{
    const std::string fileName = source.GetFileName() ? source.GetFileName() : "";
    if (m_source && m_source->GetFileName() == fileName) {
        const HRESULT hr = m_source->SetState(pass);
        if (FAILED(hr))
            return hr;
    } else {
        m_source.reset();
        std::unique_ptr<CRavloBEBaseSource> opened;
        try {
            if (dvd)
                opened = std::make_unique<CRavloBEDVDSource>(&m_graph);
            else
                opened = std::make_unique<CRavloBEUniFileSource>(&m_graph);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        // A plain file is one title: a job that leaves the title unset
        // converts the whole file.
        LONG title = source.GetTitle();
        if (title < 0 && source.IsPlainFile() == S_OK)
            title = 0;
        HRESULT hr = opened->SetState(pass);
        if (SUCCEEDED(hr))
            hr = opened->SetTitleChapter(title, source.GetChapter());
        if (SUCCEEDED(hr))
            hr = opened->Open(fileName, m_selection, extra);
        if (FAILED(hr))
            return hr;
        m_source = std::move(opened);
    }
    const HRESULT ready = m_source->CheckReady();
    if (FAILED(ready)) {
        m_source.reset();
        return ready;
    }
    return S_OK;
}

int CRavloBatchEncoder::ReportError(CRavloBEJobEntry* job, const char* message, HRESULT hr)
{
    if (SUCCEEDED(hr))
        return 0;
    BEErrorInfo error;
    std::memset(&error, 0, sizeof(error));
    error.hr = hr;
    AMGetErrorTextA(hr, error.szErrorText, sizeof(error.szErrorText));
    error.szErrorText[sizeof(error.szErrorText) - 1] = '\0';
    CopyText(error.szMessage, sizeof(error.szMessage), message);
    if (job)
        CopyText(error.szDestFileName, sizeof(error.szDestFileName), job->GetFileName());
    return m_onError ? m_onError(error, m_onErrorContext) : 0;
}

int CRavloBatchEncoder::ReportProgress(size_t jobIndex, ULONG sourceIndex, ULONG segmentIndex, LONG pass)
{
    if (!m_writer)
        return E_FAIL;
    if (!m_onProgress)
        return S_FALSE;
    JobSlot* slot = GetJobSlot(jobIndex);
    if (!slot)
        return E_FAIL;
    CRavloBEJobEntry* job = slot->GetJob();
    if (!job)
        return S_FALSE;
    CRavloBEOneFileSource* source = job->GetSource(sourceIndex);
    CRavloBESourceSegment* segment = source ? source->GetSegment(segmentIndex) : nullptr;
    if (!segment || segment->GetDuration() < 0)
        return E_FAIL;

    LONGLONG position = 0;
    if (pass == 1 || FAILED(m_writer->GetProgress(&position, nullptr))) {
        LONGLONG current = 0;
        LONGLONG stop = 0;
        if (IMediaSeeking* seeking = m_graph.GetMediaSeeking())
            seeking->GetPositions(&current, &stop);
        position = current - segment->rtStart;
    }

    m_progress.lJobIndex = static_cast<LONG>(jobIndex);
    m_progress.lSourceIndex = static_cast<LONG>(sourceIndex);
    std::string destination;
    m_writer->GetFileName(&destination);
    const char* sourceName = source->GetFileName() ? source->GetFileName() : "";
    if (destination.size() >= kRecordNameBytes || std::strlen(sourceName) >= kRecordNameBytes)
        return S_FALSE;
    CopyText(m_progress.szDestFileName, kRecordNameBytes, destination.c_str());
    CopyText(m_progress.szSourceFileName, kRecordNameBytes, sourceName);

    m_progress.lTitle = source->GetTitle();
    m_progress.lReserved2 = -1;
    m_progress.lChapter = source->GetChapter();
    m_progress.lReserved3 = -1;
    m_progress.lIsPlainFile = source->IsPlainFile() == S_OK ? 1 : 0;
    m_progress.lIsDVD = source->IsDVD() == S_OK ? 1 : 0;

    LONGLONG bytes = m_writer->GetBytesWritten();
    if (bytes < 1)
        bytes = 0;
    m_progress.llJobBytes = bytes;
    slot->SetBytesWritten(bytes);
    LONGLONG batchBytes = 0;
    for (size_t i = 0; i <= jobIndex; ++i)
        if (JobSlot* done = GetJobSlot(i))
            batchBytes += done->GetBytesWritten();
    m_progress.llBatchBytes = batchBytes;

    const LONGLONG segmentsBefore =
        DurationsBefore(segmentIndex, [source](ULONG i) { return source->GetSegment(i); });
    const LONGLONG sourcesBefore = DurationsBefore(sourceIndex, [job](ULONG i) { return job->GetSource(i); });
    LONGLONG jobsBefore = 0;
    for (size_t i = 0; i < jobIndex; ++i)
        if (JobSlot* earlier = GetJobSlot(i); earlier && earlier->GetJob() && earlier->GetJob()->GetTotalDuration() > 0)
            jobsBefore += earlier->GetJob()->GetTotalDuration();
    const LONGLONG before = jobsBefore + sourcesBefore + segmentsBefore;
    LONGLONG elapsed = 0;
    if (pass == 1) {
        elapsed = position / 2 + before;
        m_progress.lPass = 1;
        m_progress.lPassCount = 2;
    } else if (pass == 2) {
        elapsed = segment->GetDuration() / 2 + position / 2 + before;
        m_progress.lPass = 2;
        m_progress.lPassCount = 2;
    } else {
        elapsed = before + position;
        m_progress.lPass = -1;
        m_progress.lPassCount = 1;
    }
    m_progress.lBatchPerMille = PerMille(elapsed, m_batchTotal);
    m_progress.lJobPerMille = PerMille(elapsed - jobsBefore, job->GetTotalDuration());
    m_progress.lReserved = 0;
    return m_onProgress ? m_onProgress(m_progress, m_onProgressContext) : 0;
}
