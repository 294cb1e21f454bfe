#pragma once
// The conversion engine object: checks and measures the jobs it is given,
// queues deep copies of them and runs the queue on its one worker thread,
// reporting start, progress, errors and stop through four callbacks. It
// also offers the destination-format and encoder enumerators.

#include "Ravlo2/Engine/BatchReportRecords.h"
#include "Ravlo2/Engine/CRavloBEVideoEncoderEnumerator.h"
#include "Ravlo2/Engine/CRavloBaseObject.h"
#include "Ravlo2/Engine/CRavloBaseThread.h"
#include "Ravlo2/Engine/CRavloGraph.h"
#include "Ravlo2/Engine/JobSlot.h"
#include "Ravlo2/Engine/Sources/CRavloBEBaseSource.h"
#include "Ravlo2/Engine/Writers/CRavloBEBaseWriter.h"

#include <atomic>
#include <memory>
#include <vector>

class CRavloBatchEncoder : public CRavloBaseObject,
                           public CRavloBaseThread,
                           public CRavloBEVideoEncoderEnumerator {
public:
    static constexpr LONG kStateNeverStarted = -1;
    static constexpr LONG kStateRunning = 13;
    static constexpr LONG kStateStopped = 11;

    // *phr receives the result of creating the filter graph; after a
    // failure the object must only be destroyed.
    explicit CRavloBatchEncoder(HRESULT* phr);
    ~CRavloBatchEncoder() override;

    HRESULT NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // The enumerator interfaces answer through the object's own unknown.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    // A null function switches the callback off. Set them before Start:
    // the worker reads them without a lock.
    virtual HRESULT SetOnStartCallback(BEStartCallback callback, void* context);
    virtual HRESULT SetOnStopCallback(BEStopCallback callback, void* context);
    virtual HRESULT SetOnProgressCallback(BEProgressCallback callback, void* context);
    virtual HRESULT SetOnErrorCallback(BEErrorCallback callback, void* context);
    // The completion wait, and with it the progress period, becomes
    // intervals x 100 ms; E_INVALIDARG for a negative or too large count.
    virtual HRESULT SetProgressInterval(LONG intervals);

    // Checks the job, measures the sources of a job without a range and
    // queues a deep copy. Every refusal leaves the queue as it was.
    HRESULT AddJob(CRavloBEJobEntry* job);
    // E_ACCESSDENIED while a batch runs.
    HRESULT ClearJobs();
    HRESULT Start();
    // S_OK when a running batch was stopped, S_FALSE when none ran. From a
    // callback on the worker it only asks the batch to end.
    HRESULT Stop();
    LONG GetJobCount();
    // -1 never started, 13 running, 11 stopped or finished.
    LONG GetState() const { return m_state; }

protected:
    int ThreadProc() override;
    HRESULT OnThreadStart() override;
    int OnThreadExit(int result) override;

    // The queued job at index, or null past the end.
    JobSlot* GetJobSlot(size_t index);

private:
    bool IsBatchRunning();
    // Fills in the duration of every source from the media analyser.
    HRESULT MeasureSources(CRavloBEJobEntry& job);
    // Stops the graph, deletes the current source and writer, clears the
    // stream selection, removes every filter and builds a new graph.
    HRESULT ResetGraph();
    void EmptyQueue();
    void AbortWriter();
    void DeleteWriter();

    // The worker's steps (CRavloBatchEncoderWorker.cpp). A failure ends
    // the batch; S_FALSE skips the rest of the pass or of the source.
    HRESULT ConvertJob(size_t jobIndex, JobSlot& slot);
    HRESULT RunSource(size_t jobIndex, JobSlot& slot, ULONG sourceIndex, CRavloBEOneFileSource& source);
    HRESULT RunSegment(size_t jobIndex, JobSlot& slot, ULONG sourceIndex, ULONG segmentIndex);
    // Stops the graph, seeks the source back to the segment's range.
    HRESULT RewindSegment(CRavloBEOneFileSource& source, ULONG segmentIndex);
    HRESULT FinishWriter();
    HRESULT CreateWriter(CRavloBEJobEntry* job);
    HRESULT AddWriterStreams(CRavloBEJobEntry& job);
    HRESULT OpenFileSource(CRavloBEOneFileSource& source, LONG pass);
    HRESULT OpenDVDSource(CRavloBEOneFileSource& source, LONG pass);
    HRESULT OpenAudioCDSource(CRavloBEOneFileSource& source, LONG pass);
    HRESULT OpenSource(CRavloBEOneFileSource& source, LONG pass, bool dvd, LONG extra);
    // Reports a failure through the error callback; 0 for a success or
    // without a callback, else the callback's answer.
    int ReportError(CRavloBEJobEntry* job, const char* message, HRESULT hr);
    // Reports the position of the running segment through the progress callback.
    int ReportProgress(size_t jobIndex, ULONG sourceIndex, ULONG segmentIndex, LONG pass);
    // Sets the abort flag for a negative callback answer.
    void AbortOnRefusal(int answer);

    CRavloGraph m_graph;
    CPSCriticalSection m_mainLock;
    // Held only for the moment of a change or a read of the queue, never
    // while waiting, so the worker can empty it while Stop waits for it.
    CPSCriticalSection m_queueLock;
    std::vector<std::unique_ptr<JobSlot>> m_queue;
    std::atomic<LONG> m_state{kStateNeverStarted};
    std::atomic<bool> m_abort{false};
    CPSCriticalSection m_callbackLock;
    DWORD m_waitTimeout = 500;
    BEProgressInfo m_progress;
    LONGLONG m_batchTotal = 0;
    BEStartCallback m_onStart = nullptr;
    void* m_onStartContext = nullptr;
    BEStopCallback m_onStop = nullptr;
    void* m_onStopContext = nullptr;
    BEProgressCallback m_onProgress = nullptr;
    void* m_onProgressContext = nullptr;
    BEErrorCallback m_onError = nullptr;
    void* m_onErrorContext = nullptr;
    // Serialises the worker's changes of the current writer with Stop's
    // abort request; never held while waiting for the worker.
    CPSCriticalSection m_writerLock;
    std::unique_ptr<CRavloBEBaseWriter> m_writer;
    std::unique_ptr<CRavloBEBaseSource> m_source;
    std::vector<StreamSelectionRecord> m_selection;
    // The worker's thread id while a worker runs, else 0.
    std::atomic<DWORD> m_workerThreadId{0};
};
