#pragma once
// An input pin of the pull model: it connects to an output pin that offers
// IAsyncReader. While the filter is active, a thread of its own reads the
// byte range [start, stop) in chunks and hands each chunk to OnPulledData,
// then calls OnEndOfData. A read failure posts EC_ERRORABORT and ends the
// data as well. Filters that read on their own (a demuxer's callbacks) turn
// the thread off and call Reader() directly.

#include "Platform/DirectShow/Base/PinBase.h"

#include <atomic>
#include <thread>

class PullPin : public PinBase {
public:
    PullPin(FilterBase* filter, std::u16string name, bool pullThread = true, LONG chunkSize = 64 * 1024);
    ~PullPin() override;

    HRESULT Active() override;
    HRESULT Inactive() override;

    IAsyncReader* Reader() const { return m_reader.Get(); }
    // The byte range the thread reads; stop < 0 means the end of the data. Only while stopped.
    HRESULT SetRange(LONGLONG start, LONGLONG stop);

protected:
    // On the pull thread; position is the chunk's byte offset. A failure stops the reading.
    virtual HRESULT OnPulledData(IMediaSample* sample, LONGLONG position) = 0;
    virtual void OnEndOfData() {}

    HRESULT CheckConnect(IPin* pin) override;
    void BreakConnect() override;

private:
    void ThreadMain();
    HRESULT PullChunks(IMemAllocator* allocator, LONGLONG stop);

    const bool m_pullThread;
    const LONG m_chunkSize;
    ComPtr<IAsyncReader> m_reader;
    ComPtr<IMemAllocator> m_allocator;
    LONGLONG m_start = 0;
    LONGLONG m_stop = -1;
    std::atomic<bool> m_stopRequested{false};
    std::thread m_thread;
};
