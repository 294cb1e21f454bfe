/*
 * Sample data arrives on the input pins' streaming threads, is turned into packets by the stream
 * of that input's lane, and waits in the lane's queue until it is merged by start time into one
 * muxer. The file state goes from NoFile to Writing to Closed, and only a new file name leads back
 * to NoFile. The mux lock guards that state, the queues and the counters; a lane's write lock
 * guards its stream, and the two are not held together. Methods ending in Locked expect the caller
 * to hold the mux lock. The seeking interface reports progress and does not move anything.
 */
#include "Media/Filters/MuxFilter.h"

#include "Media/MediaTypeMapping.h"
#include "Media/ReferenceTime.h"
#include "Platform/Com/ComApi.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"
#include "Platform/Win32/CodePageText.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

namespace Media {

namespace {

// An input whose peer has sent nothing yet holds the others back at most this long.
constexpr REFERENCE_TIME MAX_INTERLEAVE_SPAN = 10 * UNITS_PER_SECOND;
// Room kept below the size limit for what completing the file adds (index, moov).
constexpr LONGLONG TRAILER_RESERVE = 16 * 1024;
// Grows the reserve with the packet count, since an index gets longer with each packet it lists.
constexpr LONGLONG TRAILER_BYTES_PER_PACKET = 32;

// The text is plain ASCII, so widening it one char at a time gives correct UTF-16.
std::u16string InputName(int index)
{
    const std::string text = "Input " + std::to_string(index);
    return std::u16string(text.begin(), text.end());
}

} // namespace

// The index must equal the pin's position in the filter, because InputPinAt and the lanes are
// addressed by the same number.
MuxInputPin::MuxInputPin(MuxFilter* filter, int index)
    : InputPin(filter, InputName(index)), m_mux(filter), m_index(index)
{
}

HRESULT MuxInputPin::CheckMediaType(const MediaType& mt)
{
    return m_mux->CheckInput(m_index, mt);
}

// The filter is told only after the base class has accepted the connection, so a failed attempt
// adds no further input.
HRESULT MuxInputPin::CompleteConnect(IPin* pin)
{
    const HRESULT hr = InputPin::CompleteConnect(pin);
    if (SUCCEEDED(hr))
        m_mux->InputConnected(m_index);
    return hr;
}

HRESULT MuxInputPin::OnReceive(IMediaSample* sample)
{
    return m_mux->Receive(m_index, sample);
}

HRESULT MuxInputPin::OnEndOfStream()
{
    return m_mux->EndOfInput(m_index);
}

MuxFilter::MuxFilter(REFCLSID clsid, bool growInputs)
    : FilterBase(clsid, AM_FILTER_MISC_FLAGS_IS_RENDERER), m_growInputs(growInputs)
{
    AddPin(std::make_unique<MuxInputPin>(this, 0));
    AddPin(std::make_unique<MuxInputPin>(this, 1));
}

// The derived part is already destroyed here. CompleteFile can still run because it calls none of
// PlanFile, CheckInputType and CreateStream; its result has nowhere to go.
MuxFilter::~MuxFilter()
{
    CompleteFile();
}

STDMETHODIMP MuxFilter::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    // IFileSinkFilter2 extends IFileSinkFilter, so one pointer answers for both.
    if (riid == IID_IFileSinkFilter || riid == IID_IFileSinkFilter2)
        *ppv = static_cast<IFileSinkFilter2*>(this);
    else if (riid == IID_IMediaSeeking)
        *ppv = static_cast<IMediaSeeking*>(this);
    else
        return FilterBase::QueryInterface(riid, ppv);
    AddRef();
    return S_OK;
}

// Several bases declare the IUnknown methods; forwarding to FilterBase gives all the interfaces a
// single reference count.
STDMETHODIMP_(ULONG) MuxFilter::AddRef()
{
    return FilterBase::AddRef();
}

STDMETHODIMP_(ULONG) MuxFilter::Release()
{
    return FilterBase::Release();
}

STDMETHODIMP MuxFilter::JoinFilterGraph(IFilterGraph* pGraph, LPCWSTR pName)
{
    // Out of its graph the filter gets no more data: what it wrote is
    // complete, and whoever removes it learns whether the file is sound.
    const HRESULT completed = pGraph ? S_OK : CompleteFile();
    // The base call is made even if completing failed, so the filter does leave the graph; the
    // failure only takes precedence in the return value.
    const HRESULT hr = FilterBase::JoinFilterGraph(pGraph, pName);
    return FAILED(completed) ? completed : hr;
}

int MuxFilter::InputCount() const
{
    return PinCount();
}

MuxInputPin* MuxFilter::InputPinAt(int index) const
{
    // The cast relies on each pin added to this filter being a MuxInputPin; a derived filter must
    // not add another kind.
    return static_cast<MuxInputPin*>(PinAt(index));
}

HRESULT MuxFilter::CheckInput(int index, const MediaType& type)
{
    return CheckInputType(index, type);
}

// Accepts a type in three steps: the major type must suit the input, the type must map to a codec,
// and the planned container must not rule that codec out. PlanFile is therefore also called from
// type checks, before any data flows, and not just when the file is opened.
HRESULT MuxFilter::CheckInputType(int index, const MediaType& type)
{
    const GUID& wanted = index == 0 ? MEDIATYPE_Video : MEDIATYPE_Audio;
    if (type.majortype != wanted)
        return VFW_E_TYPE_NOT_ACCEPTED;
    ParametersPtr parameters(avcodec_parameters_alloc());
    if (!parameters)
        return E_OUTOFMEMORY;
    // Needed only as an output argument; the frame rate plays no part in the decision.
    AVRational frameRate = {0, 1};
    if (FAILED(CodecFromMediaType(type, parameters.get(), &frameRate)))
        return VFW_E_TYPE_NOT_ACCEPTED;
    // Refused now rather than when the file is made: the container can't hold it.
    MuxPlan plan;
    // Without a plan the container is unknown, so the type passes. OpenFileLocked asks for the
    // plan again and reports a failure then.
    if (FAILED(PlanFile(&plan)))
        return S_OK;
    const AVOutputFormat* format = av_guess_format(plan.format.c_str(), nullptr, nullptr);
    // Only a definite 0 refuses the type. libavformat returns a negative value when it can't tell,
    // and that is let through.
    if (format && avformat_query_codec(format, parameters->codec_id, FF_COMPLIANCE_NORMAL) == 0)
        return VFW_E_TYPE_NOT_ACCEPTED;
    return S_OK;
}

HRESULT MuxFilter::CreateStream(int, const MediaType& type, std::unique_ptr<MuxStream>* stream)
{
    return CreatePassThroughStream(type, stream);
}

// With inputs 0 and 1 present, connecting 1 adds input 2, while connecting 0 adds nothing.
void MuxFilter::InputConnected(int index)
{
    // Called with the filter lock held, while stopped.
    if (m_growInputs && index == InputCount() - 1)
        AddPin(std::make_unique<MuxInputPin>(this, index + 1));
}

HRESULT MuxFilter::OnActive()
{
    // If the file holds 5 s, m_fileEnd is 50,000,000 and a sample at time 0 of the new run lands
    // at 5 s. The lanes survive between runs, so their end flags and shifts must be cleared: a
    // stale end flag would stop the others waiting for that lane, and a stale shift would be
    // measured against the previous run.
    std::lock_guard<std::mutex> lock(m_muxLock);
    // A new run continues the file's time line where the last one ended.
    m_runOffset = m_fileEnd;
    m_runPosition = 0;
    m_inputEnded.assign(static_cast<size_t>(InputCount()), false);
    for (auto& lane : m_lanes)
        if (lane) {
            lane->ended = false;
            lane->runShift.reset();
        }
    return S_OK;
}

// Builds the muxer and lanes in local variables and moves them into the members only when
// everything succeeded, so a failure leaves the members as they were. Runs on a streaming thread
// with the mux lock held.
HRESULT MuxFilter::OpenFileLocked()
{
    if (m_fileName.empty())
        return E_UNEXPECTED;
    MuxPlan plan;
    HRESULT hr = PlanFile(&plan);
    if (FAILED(hr))
        return hr;
    std::unique_ptr<Muxer> muxer;
    hr = Muxer::Create(plan.format.c_str(), Utf16ToUtf8(m_fileName).c_str(), &muxer);
    // The loops test hr on each round, so the first failure skips all remaining options, metadata
    // and streams.
    for (const auto& [name, value] : plan.options)
        if (SUCCEEDED(hr))
            hr = muxer->SetOption(name.c_str(), value.c_str());
    for (const auto& [name, value] : plan.metadata)
        if (SUCCEEDED(hr) && !value.empty())
            hr = muxer->SetMetadata(name.c_str(), value.c_str());
    // Lanes are indexed by input, with a null entry for each unconnected one, so users of m_lanes
    // must test for null. The muxer's own stream number is kept apart in muxIndex.
    std::vector<std::unique_ptr<Lane>> lanes(InputCount());
    for (int index = 0; SUCCEEDED(hr) && index < InputCount(); ++index) {
        MuxInputPin* pin = InputPinAt(index);
        if (!pin->IsConnected())
            continue;
        auto lane = std::make_unique<Lane>();
        hr = CreateStream(index, pin->CurrentMediaType(), &lane->stream);
        if (SUCCEEDED(hr))
            hr = muxer->AddStream(lane->stream->Parameters(), lane->stream->TimeBase(), &lane->muxIndex);
        lanes[index] = std::move(lane);
    }
    if (FAILED(hr))
        return hr;
    m_muxer = std::move(muxer);
    m_lanes = std::move(lanes);
    m_chapterMarks = std::move(plan.chapterMarks);
    m_fileState = FileState::Writing;
    m_fileResult = S_OK;
    m_packetsWritten = 0;
    m_payloadWritten = 0;
    m_finalSize = 0;
    // OnActive may have set the run offset from the end of an earlier file; both are zeroed so
    // that the new file's time line starts at 0.
    m_fileEnd = m_runOffset = 0;
    return S_OK;
}

// Works in three stages: under the mux lock it opens the file if needed and settles the time
// offset, under the lane's write lock it turns the sample into packets, and under the mux lock
// again it queues them and writes what is due. S_FALSE tells the upstream filter to stop sending.
HRESULT MuxFilter::Receive(int index, IMediaSample* sample)
{
    // Preroll only leads up to the segment; what a file holds starts after it.
    if (sample->IsPreroll() == S_OK)
        return S_OK;
    Lane* lane = nullptr;
    REFERENCE_TIME offset = 0;
    {
        std::lock_guard<std::mutex> lock(m_muxLock);
        if (m_fileState == FileState::Closed)
            return S_FALSE;
        if (m_fileState == FileState::NoFile) {
            const HRESULT hr = OpenFileLocked();
            if (FAILED(hr)) {
                // Closing the state makes later samples return S_FALSE instead of trying to open
                // the file, and reporting the error, once per sample.
                m_fileState = FileState::Closed;
                m_fileResult = hr;
                ReportStreamingError(hr);
                return hr;
            }
        }
        // An input connected after the file was opened has no lane in it, so its data is refused.
        if (index >= static_cast<int>(m_lanes.size()) || !m_lanes[index])
            return S_FALSE;
        // The pointer is used after the lock is released. That works because the lanes are
        // replaced only when a file is opened from NoFile or when SetFileName runs, which requires
        // a stopped filter.
        lane = m_lanes[index].get();
        if (!lane->runShift) {
            // A fresh encoder's delay puts its first packets before the run's
            // start; they must still follow what the lane already holds, so
            // the lane's whole run moves by at most that delay (25 ms for
            // MP3), which keeps every packet and its order.
            REFERENCE_TIME start = 0;
            REFERENCE_TIME stop = 0;
            const bool timed = SUCCEEDED(sample->GetTime(&start, &stop));
            // Example: the lane ends at 50,000,000, the run offset is the same and the first
            // sample starts at -250,000. The shift is 50,000,000 - 49,750,000 = 250,000, so the
            // sample lands exactly on the lane's end. A lane that ended earlier than the new start
            // would give a negative value, which becomes 0: gaps stay. An untimed sample or an
            // empty lane also gives 0.
            lane->runShift = timed && lane->end ? std::max<REFERENCE_TIME>(*lane->end - (start + m_runOffset), 0) : 0;
        }
        offset = m_runOffset + *lane->runShift;
    }
    // Encoding happens outside the mux lock, so other inputs keep flowing.
    std::vector<MuxPacket> packets;
    HRESULT hr = S_OK;
    {
        std::lock_guard<std::mutex> write(lane->writeLock);
        hr = lane->stream->Write(sample, offset, &packets);
    }
    if (SUCCEEDED(hr)) {
        std::lock_guard<std::mutex> lock(m_muxLock);
        // The file may have been closed by another input or by AbortFile while this sample was
        // being encoded; its packets are then dropped.
        if (m_fileState != FileState::Writing)
            return S_FALSE;
        QueueLocked(*lane, packets);
        // Passes on S_FALSE when the size limit closed the file, which ends this source too.
        hr = WriteDueLocked(false);
    }
    if (FAILED(hr))
        ReportStreamingError(hr);
    return hr;
}

// Queues what the stream gives up at the end of a run and marks the lane as ended. Failures go out
// through ReportStreamingError; the caller gets S_OK regardless.
HRESULT MuxFilter::EndOfInput(int index)
{
    Lane* lane = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_muxLock);
        if (m_fileState == FileState::NoFile)
            NoteEndWithoutFileLocked(index);
        if (m_fileState != FileState::Writing || index >= static_cast<int>(m_lanes.size()) || !m_lanes[index])
            return S_OK;
        lane = m_lanes[index].get();
    }
    std::vector<MuxPacket> packets;
    HRESULT hr = S_OK;
    {
        std::lock_guard<std::mutex> write(lane->writeLock);
        hr = lane->stream->Flush(&packets);
    }
    std::lock_guard<std::mutex> lock(m_muxLock);
    if (m_fileState != FileState::Writing)
        return S_OK;
    QueueLocked(*lane, packets);
    // Must be set before WriteDueLocked, or this lane's empty queue would still hold back the
    // packets of the others.
    lane->ended = true;
    if (SUCCEEDED(hr))
        hr = WriteDueLocked(false);
    // The run is over: a full disk must show before the graph completes.
    if (SUCCEEDED(hr) && m_fileState == FileState::Writing && AllLanesEndedLocked()) {
        hr = m_muxer->Flush();
        if (FAILED(hr))
            FailFileLocked(hr);
    }
    if (FAILED(hr))
        ReportStreamingError(hr);
    return S_OK;
}

// An ended lane with packets still queued does not count as finished. Null lanes belong to
// unconnected inputs and are skipped.
bool MuxFilter::AllLanesEndedLocked() const
{
    for (const auto& lane : m_lanes)
        if (lane && (!lane->ended || !lane->queue.empty()))
            return false;
    return true;
}

void MuxFilter::NoteEndWithoutFileLocked(int index)
{
    // Inputs may have been added since OnActive sized the vector; resizing keeps the flags already
    // set.
    m_inputEnded.resize(static_cast<size_t>(InputCount()), false);
    m_inputEnded[static_cast<size_t>(index)] = true;
    for (int input = 0; input < InputCount(); ++input)
        if (InputPinAt(input)->IsConnected() && !m_inputEnded[static_cast<size_t>(input)])
            return;
    // A conversion that wrote nothing has failed, and says so once.
    const HRESULT nothing = HRESULT_FROM_WIN32(ERROR_NO_DATA);
    // The state stays NoFile, so a later run that does bring data can still open the file, and
    // opening it clears this result.
    if (m_fileResult == nothing)
        return;
    m_fileResult = nothing;
    ReportStreamingError(nothing);
}

// Moves the packets into the lane's queue and advances the end times. Both ends are maxima because
// packets need not arrive in order of their end times. m_fileEnd thus already covers packets that
// are queued but not yet written.
void MuxFilter::QueueLocked(Lane& lane, std::vector<MuxPacket>& packets)
{
    for (MuxPacket& packet : packets) {
        m_fileEnd = std::max(m_fileEnd, packet.end);
        // The first packet sets the end by itself, so even a negative end is kept rather than
        // being compared with 0.
        lane.end = std::max(lane.end.value_or(packet.end), packet.end);
        lane.queue.push_back(std::move(packet));
    }
}

// Each round takes the lane whose front packet starts earliest; on equal starts the lower input
// wins. If a lane that has not ended is empty, an earlier packet might still come from it, so
// writing pauses until the queued starts span MAX_INTERLEAVE_SPAN. With video queued from 0 and
// audio silent, the packet at 0 goes out once one starting at 100,000,000 is queued; the next, at
// 400,000, then spans only 99,600,000 and waits. Passing all as true ignores such waiting.
HRESULT MuxFilter::WriteDueLocked(bool all)
{
    while (m_fileState == FileState::Writing) {
        Lane* next = nullptr;
        REFERENCE_TIME newest = 0;
        bool waiting = false;
        for (auto& lane : m_lanes) {
            if (!lane)
                continue;
            if (lane->queue.empty()) {
                waiting = waiting || !lane->ended;
                continue;
            }
            newest = std::max(newest, lane->queue.back().start);
            if (!next || lane->queue.front().start < next->queue.front().start)
                next = lane.get();
        }
        if (!next)
            return S_OK;
        if (!all && waiting && newest - next->queue.front().start < MAX_INTERLEAVE_SPAN)
            return S_OK;
        // Taken out of the queue before writing, because WritePacketLocked may close the file, and
        // closing clears every queue.
        MuxPacket packet = std::move(next->queue.front());
        next->queue.pop_front();
        const HRESULT hr = WritePacketLocked(*next, packet);
        if (FAILED(hr)) {
            // A file that can't take a packet takes no more: close what it holds.
            FailFileLocked(hr);
            return hr;
        }
        // S_FALSE means the size limit closed the file; the packet in hand is dropped with the
        // rest.
        if (hr != S_OK)
            return hr;
    }
    return S_FALSE;
}

// Returns S_OK when the packet was written and S_FALSE when it would have crossed the size limit
// and the file was completed instead. The limit is not checked until the muxer has started.
HRESULT MuxFilter::WritePacketLocked(Lane& lane, MuxPacket& packet)
{
    const LONGLONG size = packet.packet->size;
    if (m_sizeLimit > 0 && m_muxer->Started()) {
        // The larger count is used so that payload already handed over is included even if the
        // muxer's own byte count does not show it yet.
        const LONGLONG written = std::max(m_muxer->BytesWritten(), m_payloadWritten);
        // Example: with 99 packets written the reserve is 16,384 + 32 * 100 = 19,584. For a limit
        // of 1,000,000 and a packet of 5,000 bytes, the file is closed once more than 975,416
        // bytes are written.
        const LONGLONG reserve = TRAILER_RESERVE + TRAILER_BYTES_PER_PACKET * (m_packetsWritten + 1);
        if (written + size + reserve > m_sizeLimit) {
            const HRESULT hr = CloseLocked();
            return FAILED(hr) ? hr : S_FALSE;
        }
    }
    const HRESULT hr = m_muxer->WritePacket(lane.muxIndex, *packet.packet);
    if (FAILED(hr))
        return hr;
    ++m_packetsWritten;
    m_payloadWritten += size;
    // Kept relative to the run's start, so progress begins at 0 in each run although the file's
    // time line goes on.
    m_runPosition = std::max(m_runPosition, packet.end - m_runOffset);
    return S_OK;
}

// Adds the chapters, finishes the file and drops what is still queued. Calling it again is
// harmless: any state but Writing returns S_FALSE. Callers that want queued packets in the file
// must write them first.
HRESULT MuxFilter::CloseLocked()
{
    if (m_fileState != FileState::Writing)
        return S_FALSE;
    m_fileState = FileState::Closed;
    for (size_t i = 0; i < m_chapterMarks.size(); ++i) {
        const REFERENCE_TIME start = m_chapterMarks[i];
        // Marks at 0 and 600,000,000 in a file ending at 900,000,000 give chapters of 0 to 60 s
        // and 60 to 90 s. A mark with no time after it, such as a last mark at the file's end,
        // yields no chapter.
        const REFERENCE_TIME end = i + 1 < m_chapterMarks.size() ? m_chapterMarks[i + 1] : m_fileEnd;
        if (start < end)
            m_muxer->AddChapter(start, end, ("Chapter " + std::to_string(i + 1)).c_str());
    }
    const HRESULT hr = m_muxer->Finish();
    if (FAILED(hr) && SUCCEEDED(m_fileResult))
        m_fileResult = hr;
    // Read after Finish so that it includes what completing the file added.
    m_finalSize = m_muxer->BytesWritten();
    for (auto& lane : m_lanes)
        if (lane)
            lane->queue.clear();
    return hr;
}

void MuxFilter::FailFileLocked(HRESULT hr)
{
    // Recorded before closing, so that a failure in Finish can't hide the error that caused it.
    if (SUCCEEDED(m_fileResult))
        m_fileResult = hr;
    CloseLocked();
}

// Drains every lane's stream, writes all queues without waiting for any lane, and closes the file.
// Must be called without the mux lock, which it takes itself. Without an open file it returns the
// stored failure, or S_FALSE if there is none.
HRESULT MuxFilter::CompleteFile()
{
    std::vector<Lane*> lanes;
    {
        std::lock_guard<std::mutex> lock(m_muxLock);
        if (m_fileState != FileState::Writing)
            return FAILED(m_fileResult) ? m_fileResult : S_FALSE;
        for (auto& lane : m_lanes)
            if (lane)
                lanes.push_back(lane.get());
    }
    HRESULT result = S_OK;
    // Each stream is drained under its write lock alone, as in Receive. One lane's failure is
    // remembered but does not keep the others from being drained and written.
    for (Lane* lane : lanes) {
        std::vector<MuxPacket> packets;
        HRESULT hr = S_OK;
        {
            std::lock_guard<std::mutex> write(lane->writeLock);
            hr = lane->stream->Drain(&packets);
        }
        std::lock_guard<std::mutex> lock(m_muxLock);
        if (SUCCEEDED(hr) && m_fileState == FileState::Writing)
            QueueLocked(*lane, packets);
        if (FAILED(hr) && SUCCEEDED(result))
            result = hr;
    }
    std::lock_guard<std::mutex> lock(m_muxLock);
    const HRESULT written = WriteDueLocked(true);
    const HRESULT closed = CloseLocked();
    if (SUCCEEDED(result) && FAILED(written))
        result = written;
    if (SUCCEEDED(result) && FAILED(closed))
        result = closed;
    // The file's own failure comes first: it is why the file is not sound.
    if (FAILED(written) || FAILED(closed))
        ReportStreamingError(m_fileResult);
    return FAILED(m_fileResult) ? m_fileResult : result;
}

// Unlike CompleteFile it neither drains the streams nor writes the queues. Before any file exists
// it moves to Closed, so arriving samples can't open one until a new name is set.
HRESULT MuxFilter::AbortFile()
{
    std::lock_guard<std::mutex> lock(m_muxLock);
    if (m_fileState == FileState::NoFile) {
        // Nothing written yet: nothing will be.
        m_fileState = FileState::Closed;
        return S_OK;
    }
    return CloseLocked();
}

// Takes effect from the next packet written, even in a file that is already open.
void MuxFilter::SetSizeLimit(LONGLONG bytes)
{
    std::lock_guard<std::mutex> lock(m_muxLock);
    m_sizeLimit = bytes;
}

LONGLONG MuxFilter::BytesWritten() const
{
    std::lock_guard<std::mutex> lock(m_muxLock);
    switch (m_fileState) {
    case FileState::Writing:
        return m_muxer->BytesWritten();
    case FileState::Closed:
        return m_finalSize;
    default:
        return 0;
    }
}

LONGLONG MuxFilter::SecondsWritten() const
{
    std::lock_guard<std::mutex> lock(m_muxLock);
    // Whole-number division rounds down: an end at 19,900,000 counts as 1 second. NoFile is tested
    // because m_fileEnd may still hold the previous file's end.
    return m_fileState == FileState::NoFile ? 0 : m_fileEnd / UNITS_PER_SECOND;
}

// A stopped filter is not enough: between runs the file stays in Writing, made to a plan that has
// already been applied.
bool MuxFilter::Configurable() const
{
    std::lock_guard<std::mutex> lock(m_muxLock);
    return State() == State_Stopped && m_fileState != FileState::Writing;
}

STDMETHODIMP MuxFilter::SetFileName(LPCOLESTR pszFileName, const AM_MEDIA_TYPE*)
{
    if (!pszFileName)
        return E_POINTER;
    std::u16string name(pszFileName);
    if (name.empty())
        return E_INVALIDARG;
    if (State() != State_Stopped)
        return VFW_E_NOT_STOPPED;
    // Finishes the previous file under its old name. It has to come before the lock, since
    // CompleteFile locks the same non-recursive mutex. The old file's result is not returned.
    CompleteFile();
    std::lock_guard<std::mutex> lock(m_muxLock);
    m_fileName = std::move(name);
    m_fileState = FileState::NoFile;
    m_fileResult = S_OK;
    m_muxer.reset();
    // Dropping the lanes is why the filter must be stopped: Receive and EndOfInput use lane
    // pointers outside the mux lock.
    m_lanes.clear();
    return S_OK;
}

STDMETHODIMP MuxFilter::GetCurFile(LPOLESTR* ppszFileName, AM_MEDIA_TYPE* pmt)
{
    if (!ppszFileName)
        return E_POINTER;
    *ppszFileName = nullptr;
    std::lock_guard<std::mutex> lock(m_muxLock);
    if (m_fileName.empty())
        return E_FAIL;
    // Includes the terminating null: a two-character name takes 6 bytes. The caller owns the copy
    // and frees it with CoTaskMemFree.
    const size_t bytes = (m_fileName.size() + 1) * sizeof(OLECHAR);
    auto* copy = static_cast<LPOLESTR>(CoTaskMemAlloc(bytes));
    if (!copy)
        return E_OUTOFMEMORY;
    std::memcpy(copy, m_fileName.c_str(), bytes);
    *ppszFileName = copy;
    if (pmt)
        std::memset(pmt, 0, sizeof(*pmt));
    return S_OK;
}

STDMETHODIMP MuxFilter::SetMode(DWORD dwFlags)
{
    // Files are always made afresh; AM_FILE_OVERWRITE is the only flag.
    if (dwFlags & ~AM_FILE_OVERWRITE)
        return E_INVALIDARG;
    std::lock_guard<std::mutex> lock(m_muxLock);
    // Stored for GetMode to return; opening the file does not consult it.
    m_mode = dwFlags;
    return S_OK;
}

STDMETHODIMP MuxFilter::GetMode(DWORD* pdwFlags)
{
    if (!pdwFlags)
        return E_POINTER;
    std::lock_guard<std::mutex> lock(m_muxLock);
    *pdwFlags = m_mode;
    return S_OK;
}

STDMETHODIMP MuxFilter::GetCapabilities(DWORD* pCapabilities)
{
    if (!pCapabilities)
        return E_POINTER;
    *pCapabilities = AM_SEEKING_CanGetCurrentPos | AM_SEEKING_CanGetDuration;
    return S_OK;
}

STDMETHODIMP MuxFilter::CheckCapabilities(DWORD* pCapabilities)
{
    if (!pCapabilities)
        return E_POINTER;
    const DWORD wanted = *pCapabilities;
    *pCapabilities &= AM_SEEKING_CanGetCurrentPos | AM_SEEKING_CanGetDuration;
    // S_OK when everything asked for is supported, S_FALSE when only part is, E_FAIL when nothing
    // is. Asking for no capabilities at all gives S_OK.
    return *pCapabilities == wanted ? S_OK : *pCapabilities ? S_FALSE : E_FAIL;
}

STDMETHODIMP MuxFilter::IsFormatSupported(const GUID* pFormat)
{
    if (!pFormat)
        return E_POINTER;
    return *pFormat == TIME_FORMAT_MEDIA_TIME ? S_OK : S_FALSE;
}

STDMETHODIMP MuxFilter::QueryPreferredFormat(GUID* pFormat)
{
    if (!pFormat)
        return E_POINTER;
    *pFormat = TIME_FORMAT_MEDIA_TIME;
    return S_OK;
}

STDMETHODIMP MuxFilter::GetTimeFormat(GUID* pFormat)
{
    return QueryPreferredFormat(pFormat);
}

STDMETHODIMP MuxFilter::IsUsingTimeFormat(const GUID* pFormat)
{
    return IsFormatSupported(pFormat);
}

STDMETHODIMP MuxFilter::SetTimeFormat(const GUID* pFormat)
{
    if (!pFormat)
        return E_POINTER;
    return *pFormat == TIME_FORMAT_MEDIA_TIME ? S_OK : E_INVALIDARG;
}

// Asks the output pin connected to each input and keeps the longest answer, so 60 s of video with
// 61 s of audio gives 61 s. Peers without seeking are skipped; if none answers, the result is
// E_NOTIMPL with a duration of 0.
STDMETHODIMP MuxFilter::GetDuration(LONGLONG* pDuration)
{
    if (!pDuration)
        return E_POINTER;
    // The longest stream the connected sources offer.
    HRESULT result = E_NOTIMPL;
    LONGLONG longest = 0;
    for (int index = 0; index < InputCount(); ++index) {
        ComPtr<IPin> peer;
        if (FAILED(InputPinAt(index)->ConnectedTo(&peer)))
            continue;
        ComPtr<IMediaSeeking> seeking;
        if (FAILED(peer->QueryInterface(IID_IMediaSeeking, reinterpret_cast<void**>(&seeking))))
            continue;
        LONGLONG duration = 0;
        if (SUCCEEDED(seeking->GetDuration(&duration))) {
            longest = std::max(longest, duration);
            result = S_OK;
        }
    }
    *pDuration = longest;
    return result;
}

STDMETHODIMP MuxFilter::GetStopPosition(LONGLONG* pStop)
{
    return GetDuration(pStop);
}

STDMETHODIMP MuxFilter::GetCurrentPosition(LONGLONG* pCurrent)
{
    if (!pCurrent)
        return E_POINTER;
    std::lock_guard<std::mutex> lock(m_muxLock);
    *pCurrent = m_runPosition;
    return S_OK;
}

// A null format stands for the current one, which here can only be media time. Every accepted
// conversion is therefore a plain copy.
STDMETHODIMP MuxFilter::ConvertTimeFormat(LONGLONG* pTarget, const GUID* pTargetFormat, LONGLONG Source,
                                          const GUID* pSourceFormat)
{
    if (!pTarget)
        return E_POINTER;
    const bool targetOk = !pTargetFormat || *pTargetFormat == TIME_FORMAT_MEDIA_TIME;
    const bool sourceOk = !pSourceFormat || *pSourceFormat == TIME_FORMAT_MEDIA_TIME;
    if (!targetOk || !sourceOk)
        return E_INVALIDARG;
    *pTarget = Source;
    return S_OK;
}

STDMETHODIMP MuxFilter::SetPositions(LONGLONG*, DWORD, LONGLONG*, DWORD)
{
    // A writer takes what arrives; seeking is the sources' business.
    return E_NOTIMPL;
}

// Succeeds even when no source knows its duration; the stop position is then 0.
STDMETHODIMP MuxFilter::GetPositions(LONGLONG* pCurrent, LONGLONG* pStop)
{
    if (pCurrent)
        GetCurrentPosition(pCurrent);
    if (pStop && FAILED(GetDuration(pStop)))
        *pStop = 0;
    return S_OK;
}

// The range available runs from 0 to the time muxed so far in this run.
STDMETHODIMP MuxFilter::GetAvailable(LONGLONG* pEarliest, LONGLONG* pLatest)
{
    if (pEarliest)
        *pEarliest = 0;
    if (pLatest)
        GetCurrentPosition(pLatest);
    return S_OK;
}

STDMETHODIMP MuxFilter::SetRate(double dRate)
{
    return dRate == 1.0 ? S_OK : E_NOTIMPL;
}

STDMETHODIMP MuxFilter::GetRate(double* pdRate)
{
    if (!pdRate)
        return E_POINTER;
    *pdRate = 1.0;
    return S_OK;
}

STDMETHODIMP MuxFilter::GetPreroll(LONGLONG* pllPreroll)
{
    if (!pllPreroll)
        return E_POINTER;
    *pllPreroll = 0;
    return S_OK;
}

} // namespace Media
