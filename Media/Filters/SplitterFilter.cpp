/*
 * Opens a container through a Demuxer, matches its streams to output pins and runs the thread that
 * feeds them. The reader, file and byte routes all end in Adopt, which resets the segment and has
 * CreatePins type the streams. OnActive and SetPositions start StreamMain, which reads packets in
 * turn and hands them to their streams' pins. m_seekLock guards the segment, but StreamMain must
 * not take it, because SetPositions and OnInactive join the thread while holding it; the segment
 * is passed by value and the position goes back through an atomic.
 */
#include "Media/Filters/SplitterFilter.h"

#include "Media/AsyncReaderByteSource.h"
#include "Media/Demuxer.h"
#include "Media/Filters/SplitterInputPin.h"
#include "Media/Filters/SplitterOutputPin.h"
#include "Media/MediaTypeMapping.h"
#include "Media/StreamTiming.h"
#include "Platform/DirectShow/Base/MediaTimeSeeking.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"

#include <algorithm>
#include <limits>
#include <new>
#include <string>

namespace Media {

namespace {

// How long past the stop time a stream may still reorder earlier packets in.
constexpr REFERENCE_TIME kReorderMargin = 10'000'000;
constexpr LONG kMinimumVideoBuffer = 512 * 1024;
constexpr LONG kMinimumAudioBuffer = 256 * 1024;
constexpr LONG kMaximumBuffer = 64 * 1024 * 1024;

// A 1920x1080 video gets 1920 * 1080 * 4 + 65536 = 8359936 bytes; 320x240 gives 372736 and is
// raised to the 512 KiB minimum. The first factor is 64-bit, so the product is not computed in
// int, and unknown or negative dimensions count as 0.
LONG BufferSizeFor(const AVCodecParameters& parameters)
{
    if (parameters.codec_type != AVMEDIA_TYPE_VIDEO)
        return kMinimumAudioBuffer;
    // Room for an uncompressed picture: no coded one is larger in practice.
    const LONGLONG picture = LONGLONG{std::max(parameters.width, 0)} * std::max(parameters.height, 0) * 4 + 65536;
    return static_cast<LONG>(std::clamp<LONGLONG>(picture, kMinimumVideoBuffer, kMaximumBuffer));
}

int PinOrder(AVMediaType type)
{
    switch (type) {
    case AVMEDIA_TYPE_VIDEO:
        return 0;
    case AVMEDIA_TYPE_AUDIO:
        return 1;
    default:
        return 2;
    }
}

} // namespace

SplitterFilter::SplitterFilter(REFCLSID clsid, bool pullInput) : FilterBase(clsid)
{
    if (pullInput)
        AddPin(std::make_unique<SplitterInputPin>(this));
}

// Destroying a std::thread that is still joinable terminates the process, so the thread is joined
// here at the latest.
SplitterFilter::~SplitterFilter() { StopStreaming(false); }

// The new source and demuxer are built in locals, so a reader that cannot be opened leaves the
// current source as it was. The demuxer is declared after the source and therefore goes first on
// an early return.
HRESULT SplitterFilter::OpenReader(IAsyncReader* reader)
{
    if (!reader)
        return E_POINTER;
    auto source = std::unique_ptr<Media::AsyncReaderByteSource>(new (std::nothrow) Media::AsyncReaderByteSource(reader));
    if (!source)
        return E_OUTOFMEMORY;
    std::unique_ptr<Media::Demuxer> demuxer;
    // A file of another container is refused before its streams are probed.
    const auto accepts = [this](Media::ContainerKind kind) { return AcceptsContainer(kind); };
    const HRESULT hr = Media::Demuxer::OpenSource(*source, &demuxer, accepts);
    // Only running out of memory keeps its own code; other failures mean the content does not suit
    // this splitter, and the pin connection is refused with that.
    if (FAILED(hr))
        return hr == E_OUTOFMEMORY ? hr : VFW_E_TYPE_NOT_ACCEPTED;
    // The demuxer reads through the source, so the old pair goes first.
    CloseSource();
    m_byteSource = std::move(source);
    const HRESULT adopted = Adopt(std::move(demuxer));
    if (FAILED(adopted))
        m_byteSource.reset();
    return adopted;
}

HRESULT SplitterFilter::OpenFile(const char* path)
{
    std::unique_ptr<Media::Demuxer> demuxer;
    const auto accepts = [this](Media::ContainerKind kind) { return AcceptsContainer(kind); };
    const HRESULT hr = Media::Demuxer::OpenFile(path, &demuxer, accepts);
    if (FAILED(hr))
        return hr;
    return Adopt(std::move(demuxer));
}

HRESULT SplitterFilter::OpenBytes(Media::ByteSource& bytes, std::optional<REFERENCE_TIME> origin)
{
    std::unique_ptr<Media::Demuxer> demuxer;
    const auto accepts = [this](Media::ContainerKind kind) { return AcceptsContainer(kind); };
    const HRESULT hr = Media::Demuxer::OpenSource(bytes, &demuxer, accepts, origin);
    if (FAILED(hr))
        return hr;
    // Closing waits until the new bytes have opened. It also empties m_byteSource, so
    // OnSourceOpened gets null on this route.
    CloseSource();
    return Adopt(std::move(demuxer));
}

// Takes over an opened demuxer and goes back to the whole file at normal rate. The streaming
// thread must not be running here. It succeeds only if at least one stream got a pin; otherwise
// the source is closed again.
HRESULT SplitterFilter::Adopt(std::unique_ptr<Media::Demuxer> demuxer)
{
    if (!AcceptsContainer(demuxer->Kind()))
        return VFW_E_TYPE_NOT_ACCEPTED;
    {
        std::lock_guard lock(m_seekLock);
        m_demuxer = std::move(demuxer);
        m_start = 0;
        m_stopSet = false;
        m_rate = 1.0;
        m_readSinceOpen = false;
        m_position = 0;
    }
    // Comes before CreatePins so that overrides of StreamMediaType, PinRank and StreamEnd can use
    // what they learn from the source here.
    OnSourceOpened(m_byteSource.get());
    CreatePins();
    for (SplitterOutputPin* pin : m_pinForStream)
        if (pin)
            return S_OK;
    CloseSource();
    return VFW_E_UNSUPPORTED_STREAM;
}

HRESULT SplitterFilter::StreamMediaType(int stream, MediaType* type)
{
    const AVStream& found = m_demuxer->Stream(stream);
    return Media::MediaTypeFromCodec(*found.codecpar, Media::StreamFrameRate(found), m_demuxer->Kind(), type);
}

int SplitterFilter::PinRank(int stream) const
{
    return VideoPinsFirst() ? PinOrder(m_demuxer->Stream(stream).codecpar->codec_type) : 0;
}

REFERENCE_TIME SplitterFilter::StreamEnd(int stream) const { return m_demuxer->StreamEnd(stream); }

std::unique_ptr<SplitterOutputPin> SplitterFilter::CreateOutputPin(std::u16string name)
{
    return std::make_unique<SplitterOutputPin>(this, std::move(name));
}

SplitterOutputPin* SplitterFilter::OutputPinAt(std::size_t index, bool video, int number)
{
    return OutputPinNamed(index, video ? u"Video" : u"Audio", number);
}

// Pins are created once and then reused by position, so a pin from an earlier source keeps its
// first name. Ask for positions in ascending order: skipping one fills the gap with pins of this
// same name.
SplitterOutputPin* SplitterFilter::OutputPinNamed(std::size_t index, const char16_t* kind, int number)
{
    while (m_outputs.size() <= index) {
        std::u16string name = kind;
        if (number > 1) {
            const std::string digits = std::to_string(number);
            name += u' ';
            name.append(digits.begin(), digits.end());
        }
        m_outputs.push_back(AddPin(CreateOutputPin(std::move(name))));
    }
    return m_outputs[index];
}

std::vector<SplitterOutputPin*> SplitterFilter::StreamPins() const
{
    std::vector<SplitterOutputPin*> pins;
    for (SplitterOutputPin* pin : m_outputs)
        if (pin->Stream() >= 0)
            pins.push_back(pin);
    return pins;
}

// With video first, a file holding audio, video, audio as streams 0, 1, 2 is sorted to 1, 0, 2.
// Its pins become "Video", "Audio" and "Audio 2", and m_pinForStream maps stream 0 to the second
// pin and stream 1 to the first.
void SplitterFilter::CreatePins()
{
    struct Typed {
        int stream;
        MediaType type;
    };
    std::vector<Typed> typed;
    for (int i = 0; i < m_demuxer->StreamCount(); ++i) {
        MediaType type;
        if (SUCCEEDED(StreamMediaType(i, &type)))
            typed.push_back({i, std::move(type)});
        else
            m_demuxer->EnableStream(i, false);
    }
    // The sort must be stable: equal ranks keep the file's order, which also decides the numbers
    // in the pin names.
    std::stable_sort(typed.begin(), typed.end(),
                     [this](const Typed& a, const Typed& b) { return PinRank(a.stream) < PinRank(b.stream); });

    // Sized by all streams, not just the typed ones, because packets look up their pin by stream
    // number; a null entry means no pin.
    m_pinForStream.assign(static_cast<std::size_t>(m_demuxer->StreamCount()), nullptr);
    int videoCount = 0;
    int audioCount = 0;
    int subpictureCount = 0;
    for (std::size_t i = 0; i < typed.size(); ++i) {
        const AVStream& stream = m_demuxer->Stream(typed[i].stream);
        const AVMediaType kind = stream.codecpar->codec_type;
        const bool video = kind == AVMEDIA_TYPE_VIDEO;
        const bool subpicture = kind == AVMEDIA_TYPE_SUBTITLE;
        // Whatever is neither video nor subtitle is counted and named as audio.
        const int number = video ? ++videoCount : subpicture ? ++subpictureCount : ++audioCount;
        const char16_t* name = video ? u"Video" : subpicture ? u"Subpicture" : u"Audio";
        OutputPinNamed(i, name, number)
            ->Assign(typed[i].stream, typed[i].type, StreamEnd(typed[i].stream),
                     BufferSizeFor(*stream.codecpar));
        m_pinForStream[static_cast<std::size_t>(typed[i].stream)] = m_outputs[i];
    }
    // An earlier source may have had more streams; its surplus pins stay on the filter but carry
    // none.
    for (std::size_t i = typed.size(); i < m_outputs.size(); ++i)
        m_outputs[i]->Assign(-1, MediaType(), 0, 0);
}

// The thread goes first, since it uses both the demuxer and the stream table. The demuxer is then
// released before the byte source it reads through.
void SplitterFilter::CloseSource()
{
    StopStreaming(false);
    for (SplitterOutputPin* pin : m_outputs)
        pin->Assign(-1, MediaType(), 0, 0);
    m_pinForStream.clear();
    std::lock_guard lock(m_seekLock);
    m_demuxer.reset();
    m_byteSource.reset();
}

// The longest of the pins' durations, or 0 without any. StopOrDuration calls this under
// m_seekLock, so a pin's GetDuration must not try to take that lock.
REFERENCE_TIME SplitterFilter::Duration() const
{
    REFERENCE_TIME longest = 0;
    for (const SplitterOutputPin* pin : m_pinForStream) {
        LONGLONG duration = 0;
        if (pin && SUCCEEDED(const_cast<SplitterOutputPin*>(pin)->GetDuration(&duration)))
            longest = std::max(longest, duration);
    }
    return longest;
}

REFERENCE_TIME SplitterFilter::StopOrDuration() const { return m_stopSet ? m_stop : Duration(); }

HRESULT SplitterFilter::SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop, DWORD stopFlags)
{
    std::lock_guard lock(m_seekLock);
    SeekPositions positions;
    const HRESULT hr = ResolveSeekPositions({m_start, m_position, StopOrDuration(), m_stopSet}, current, currentFlags,
                                            stop, stopFlags, &positions);
    if (FAILED(hr))
        return hr;
    // Setting an explicit stop counts as a change even when it equals the duration reported so
    // far: without one the stream runs to its real end, with one it is cut there.
    const bool changed =
        positions.start != m_start || (positions.stopChanged && (!m_stopSet || positions.stop != m_stop));
    m_start = positions.start;
    if (positions.stopChanged) {
        m_stop = positions.stop;
        m_stopSet = true;
    }
    if (positions.startChanged)
        m_position = positions.start;
    ReturnSeekPositions(positions, current, currentFlags, stop, stopFlags);
    // Repeated calls with the same segment (one per pin) leave a running stream alone.
    if (changed && m_active && m_demuxer) {
        // Flushing makes downstream drop samples of the old segment before the new one starts. The
        // thread is joined with m_seekLock held.
        StopStreaming(true);
        StartStreaming();
    }
    return S_OK;
}

void SplitterFilter::GetPositions(LONGLONG* current, LONGLONG* stop)
{
    std::lock_guard lock(m_seekLock);
    *current = m_position;
    *stop = StopOrDuration();
}

double SplitterFilter::Rate()
{
    std::lock_guard lock(m_seekLock);
    return m_rate;
}

HRESULT SplitterFilter::SetRate(double rate)
{
    // Packets are delivered as fast as the graph takes them; only the normal rate exists.
    if (rate != 1.0)
        return E_INVALIDARG;
    std::lock_guard lock(m_seekLock);
    m_rate = rate;
    return S_OK;
}

HRESULT SplitterFilter::OnActive()
{
    std::lock_guard lock(m_seekLock);
    m_active = true;
    if (m_demuxer)
        StartStreaming();
    return S_OK;
}

void SplitterFilter::OnInactive()
{
    std::lock_guard lock(m_seekLock);
    m_active = false;
    StopStreaming(false);
}

// Called with m_seekLock held and no thread running, since assigning to a joinable std::thread
// terminates the process.
void SplitterFilter::StartStreaming()
{
    m_stopRequested = false;
    // A freshly opened demuxer already stands at the beginning, so only the first run from 0 can
    // do without a seek.
    const bool seek = m_readSinceOpen || m_start > 0;
    m_readSinceOpen = true;
    // Each run begins at the segment start, so a filter that was stopped and activated again does
    // not resume where it left off.
    m_position = m_start;
    // Without a stop time the stream runs to its end, whatever the duration
    // estimate says, and downstream is told the segment has no end: decoders
    // drop what lies past a segment's stop.
    const REFERENCE_TIME stop = m_stopSet ? m_stop : std::numeric_limits<REFERENCE_TIME>::max() - kReorderMargin;
    const REFERENCE_TIME segmentStop = m_stopSet ? m_stop : std::numeric_limits<REFERENCE_TIME>::max();
    m_thread = std::thread(&SplitterFilter::StreamMain, this, m_start, stop, segmentStop, m_rate, seek);
}

// The flag is raised before the flush, so a delivery that the flush makes fail is recognized as a
// stop. Without a flush, the join waits for the thread to come back from its current read or
// delivery. The end of the flush is sent only after the join, when no old sample can follow it.
void SplitterFilter::StopStreaming(bool flush)
{
    if (!m_thread.joinable())
        return;
    m_stopRequested = true;
    if (flush)
        for (SplitterOutputPin* pin : m_outputs)
            if (pin->IsConnected())
                pin->DeliverBeginFlush();
    m_thread.join();
    if (flush)
        for (SplitterOutputPin* pin : m_outputs)
            if (pin->IsConnected())
                pin->DeliverEndFlush();
}

// Body of the streaming thread. It runs until each connected stream has ended, reading fails or a
// stop is requested; the first two finish with an end of stream, a requested stop does not.
void SplitterFilter::StreamMain(REFERENCE_TIME start, REFERENCE_TIME stop, REFERENCE_TIME segmentStop, double rate,
                                bool seek)
{
    // A failed seek leaves the demuxer where it was: deliver from there rather than nothing.
    if (seek)
        m_demuxer->Seek(start);
    std::vector<SplitterOutputPin*> live;
    for (SplitterOutputPin* pin : m_pinForStream)
        if (pin && pin->IsConnected()) {
            live.push_back(pin);
            pin->DeliverNewSegment(start, segmentStop, rate);
        }
    std::vector<bool> ended(m_pinForStream.size(), false);
    std::vector<int> pastStopCount(m_pinForStream.size(), 0);
    std::size_t running = live.size();
    while (running > 0 && !m_stopRequested) {
        Media::DemuxedPacket packet;
        // A damaged or cut file ends where the damage starts.
        if (m_demuxer->ReadPacket(&packet) != S_OK)
            break;
        const auto index = static_cast<std::size_t>(packet.stream);
        SplitterOutputPin* pin = index < m_pinForStream.size() ? m_pinForStream[index] : nullptr;
        // Packets of a disabled pin are dropped here, but the pin still counts as live and gets
        // its end of stream.
        if (!pin || !pin->IsConnected() || !pin->IsEnabled() || ended[index])
            continue;
        const bool pastStop = packet.hasStart && packet.start >= stop;
        // A picture can follow at most as many later ones in decode order as
        // the stream reorders by, so up to that many packets past stop may
        // still have pictures before stop after them, predicted from them:
        // they go out as preroll, decoded but not shown.
        if (pastStop && (++pastStopCount[index] > Media::StreamReorderDepth(m_demuxer->Stream(packet.stream)) ||
                         packet.start >= stop + kReorderMargin)) {
            ended[index] = true;
            --running;
            continue;
        }
        const HRESULT hr = pin->DeliverPacket(packet, start, stop);
        // Checked before hr, because a flush can make the delivery fail without downstream having
        // refused the stream.
        if (m_stopRequested)
            return;
        // Packets come in decode order, so starts of 0, 120, 40, 80 must leave the position at
        // 120. The maximum also holds it at the segment start while preroll goes by.
        if (packet.hasStart && !pastStop)
            m_position = std::max(m_position.load(), packet.start);
        if (hr != S_OK) {
            // Downstream wants no more of this stream (or failed and said so itself).
            ended[index] = true;
            --running;
        }
    }
    if (m_stopRequested)
        return;
    // Streams that ended early, at stop or by refusal, get their end of stream here too, once the
    // loop is over.
    for (SplitterOutputPin* pin : live)
        pin->DeliverEndOfStream();
}

} // namespace Media
