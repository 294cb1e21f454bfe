#pragma once
// The multiplexer filter the writer modules share: input pins that grow
// (0 and 1 from the start, one more whenever the highest is connected), a
// file made only when data reaches a running filter, IFileSinkFilter2 and
// IMediaSeeking (the muxed time, for progress).
//
// Each input queues its packets and whichever streaming thread delivers
// writes every packet that is due, so no input waits for another's data.
// The file stays open from run to run, so the segments of a job follow one
// another in it (each run continues where the last one ended); it is
// completed when the filter leaves its graph, is released, gets a new name,
// or CompleteFile is called. At the size limit the file is completed before
// the packet that would cross it (its index comes on top, inside a reserve),
// and later samples are refused, so the sources end and the graph completes.
//
// A file that fails (it cannot be made, a write or its completion fails, or a
// run ends on every input before any data came) posts EC_ERRORABORT while the
// graph runs, and every later completion (CompleteFile, leaving the graph)
// answers with that failure; a broken file this filter made is removed.

#include "Media/Filters/MuxStream.h"
#include "Media/Muxer.h"
#include "Platform/DirectShow/Base/FilterBase.h"
#include "Platform/DirectShow/Base/InputPin.h"
#include "Platform/DirectShow/Interfaces/SeekingInterfaces.h"

#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Media {

class MuxFilter;

class MuxInputPin final : public InputPin {
public:
    MuxInputPin(MuxFilter* filter, int index);

    HRESULT CheckMediaType(const MediaType& mt) override;
    int Index() const { return m_index; }

protected:
    HRESULT CompleteConnect(IPin* pin) override;
    HRESULT OnReceive(IMediaSample* sample) override;
    HRESULT OnEndOfStream() override;

private:
    MuxFilter* const m_mux;
    const int m_index;
};

// How the file is to be made, asked for when its first data arrives.
struct MuxPlan {
    std::string format;
    std::vector<std::pair<std::string, std::string>> options;
    std::vector<std::pair<std::string, std::string>> metadata;
    // Chapter starts (100 ns); each runs to the next, the last to the end.
    std::vector<REFERENCE_TIME> chapterMarks;
};

class MuxFilter : public FilterBase, public IFileSinkFilter2, public IMediaSeeking {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    STDMETHODIMP JoinFilterGraph(IFilterGraph* pGraph, LPCWSTR pName) override;

    STDMETHODIMP SetFileName(LPCOLESTR pszFileName, const AM_MEDIA_TYPE* pmt) override;
    STDMETHODIMP GetCurFile(LPOLESTR* ppszFileName, AM_MEDIA_TYPE* pmt) override;
    STDMETHODIMP SetMode(DWORD dwFlags) override;
    STDMETHODIMP GetMode(DWORD* pdwFlags) override;

    STDMETHODIMP GetCapabilities(DWORD* pCapabilities) override;
    STDMETHODIMP CheckCapabilities(DWORD* pCapabilities) override;
    STDMETHODIMP IsFormatSupported(const GUID* pFormat) override;
    STDMETHODIMP QueryPreferredFormat(GUID* pFormat) override;
    STDMETHODIMP GetTimeFormat(GUID* pFormat) override;
    STDMETHODIMP IsUsingTimeFormat(const GUID* pFormat) override;
    STDMETHODIMP SetTimeFormat(const GUID* pFormat) override;
    STDMETHODIMP GetDuration(LONGLONG* pDuration) override;
    STDMETHODIMP GetStopPosition(LONGLONG* pStop) override;
    STDMETHODIMP GetCurrentPosition(LONGLONG* pCurrent) override;
    STDMETHODIMP ConvertTimeFormat(LONGLONG* pTarget, const GUID* pTargetFormat, LONGLONG Source,
                                   const GUID* pSourceFormat) override;
    STDMETHODIMP SetPositions(LONGLONG* pCurrent, DWORD dwCurrentFlags, LONGLONG* pStop,
                              DWORD dwStopFlags) override;
    STDMETHODIMP GetPositions(LONGLONG* pCurrent, LONGLONG* pStop) override;
    STDMETHODIMP GetAvailable(LONGLONG* pEarliest, LONGLONG* pLatest) override;
    STDMETHODIMP SetRate(double dRate) override;
    STDMETHODIMP GetRate(double* pdRate) override;
    STDMETHODIMP GetPreroll(LONGLONG* pllPreroll) override;

    // For the input pins.
    HRESULT CheckInput(int index, const MediaType& type);
    void InputConnected(int index);
    HRESULT Receive(int index, IMediaSample* sample);
    HRESULT EndOfInput(int index);

protected:
    // growInputs: add an input whenever the highest one gets connected.
    MuxFilter(REFCLSID clsid, bool growInputs);
    ~MuxFilter() override;

    // Called once per file when its first data arrives, from a streaming thread.
    virtual HRESULT PlanFile(MuxPlan* plan) = 0;
    // By default input 0 takes video and the others audio that the type table knows.
    virtual HRESULT CheckInputType(int index, const MediaType& type);
    // By default the samples go to the file as they are.
    virtual HRESULT CreateStream(int index, const MediaType& type, std::unique_ptr<MuxStream>* stream);

    HRESULT OnActive() override;

    // 0: no limit.
    void SetSizeLimit(LONGLONG bytes);
    // Bytes in the file so far; its size once completed.
    LONGLONG BytesWritten() const;
    // Whole seconds of media in the file.
    LONGLONG SecondsWritten() const;
    // Completes the file with what the encoders still hold; S_FALSE without a
    // file, the file's failure when it failed.
    HRESULT CompleteFile();
    // Closes the file at once with what it holds; later samples are refused.
    HRESULT AbortFile();
    // True while settings may change: stopped and no file open.
    bool Configurable() const;

    // Guards the derived filters' settings; taken after the mux lock.
    std::mutex m_settingsLock;

private:
    enum class FileState { NoFile, Writing, Closed };

    struct Lane {
        std::mutex writeLock;
        std::unique_ptr<MuxStream> stream;
        int muxIndex = -1;
        std::deque<MuxPacket> queue;
        bool ended = false;
        // Where the lane's packets so far end, once it has any.
        std::optional<REFERENCE_TIME> end;
        // Added to the run's offset, settled by the lane's first sample of the run.
        std::optional<REFERENCE_TIME> runShift;
    };

    HRESULT OpenFileLocked();
    void QueueLocked(Lane& lane, std::vector<MuxPacket>& packets);
    HRESULT WriteDueLocked(bool all);
    HRESULT WritePacketLocked(Lane& lane, MuxPacket& packet);
    HRESULT CloseLocked();
    // Keeps the first failure of the file and closes it.
    void FailFileLocked(HRESULT hr);
    bool AllLanesEndedLocked() const;
    // Called as input index ends while there is no file: once every
    // connected input ended, no data came at all.
    void NoteEndWithoutFileLocked(int index);
    MuxInputPin* InputPinAt(int index) const;
    int InputCount() const;

    const bool m_growInputs;
    mutable std::mutex m_muxLock;
    std::u16string m_fileName;
    DWORD m_mode = 0;
    LONGLONG m_sizeLimit = 0;
    FileState m_fileState = FileState::NoFile;
    // The first failure of the current file, S_OK while there is none.
    HRESULT m_fileResult = S_OK;
    std::unique_ptr<Muxer> m_muxer;
    std::vector<std::unique_ptr<Lane>> m_lanes;
    // The inputs that ended in this run.
    std::vector<bool> m_inputEnded;
    std::vector<REFERENCE_TIME> m_chapterMarks;
    REFERENCE_TIME m_runOffset = 0;
    REFERENCE_TIME m_fileEnd = 0;
    REFERENCE_TIME m_runPosition = 0;
    LONGLONG m_packetsWritten = 0;
    LONGLONG m_payloadWritten = 0;
    LONGLONG m_finalSize = 0;
};

} // namespace Media
