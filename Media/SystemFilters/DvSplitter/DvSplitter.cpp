/*
 * Takes interleaved DV frames apart: each whole frame goes to the video pin as it came, and the
 * sound read out of it goes to the audio pin as PCM. OpenInterleaved has to run first; it makes
 * the pins from the DVINFO and sets up m_upstream. ReceiveFrame and the Forward methods then push
 * data and stream events to whichever pins are connected. While m_upstream is set, positions and
 * rate are asked of it, and otherwise of the base class. CloseSource undoes all of this.
 */
#include "Media/SystemFilters/DvSplitter/DvSplitter.h"

#include "Media/DvFrameSound.h"
#include "Media/Filters/SplitterDvInfo.h"
#include "Media/Filters/SplitterOutputPin.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"
#include "Media/SystemFilters/DvSplitter/DvSplitterInputPin.h"

#include <new>

namespace {

// Two 16-bit channels.
constexpr LONG kPcmFrameBytes = 4;
constexpr LONG kLargestDvFrame = 144000 * 4;
// Room for 16384 sample pairs of four bytes.
constexpr LONG kSoundBuffer = 64 * 1024;

} // namespace

DvSplitter::DvSplitter() : Media::SplitterFilter(CLSID_DVSplitter, false)
{
    m_input = AddPin(std::make_unique<DvSplitterInputPin>(this));
}

DvSplitter::~DvSplitter() = default;

// The types are worked out before CloseSource, so a DVINFO with no video type leaves the present
// source open. Sound is optional: without an audio type only the video pin is made.
HRESULT DvSplitter::OpenInterleaved(const DVINFO& info, IPin* upstream)
{
    if (!upstream)
        return E_POINTER;
    const Media::DvStreamFacts facts = Media::ReadDvInfo(info);
    MediaType video;
    HRESULT hr = Media::DvVideoTypeFor(facts, &video);
    if (FAILED(hr))
        return hr;
    MediaType audio;
    const bool sound = SUCCEEDED(Media::DvAudioTypeFor(facts, &audio));
    CloseSource();
    auto seeking = std::unique_ptr<SeekingPassThrough>(
        new (std::nothrow) SeekingPassThrough(static_cast<IBaseFilter*>(this), m_input));
    if (!seeking)
        return E_OUTOFMEMORY;
    LONGLONG duration = 0;
    // An unknown duration does not stop the connection; the pins are given 0.
    if (FAILED(seeking->GetDuration(&duration)))
        duration = 0;
    m_upstream = std::move(seeking);
    m_videoPin = OutputPinAt(0, true, 1);
    m_videoPin->Assign(0, video, duration, kLargestDvFrame);
    if (sound) {
        m_audioPin = OutputPinAt(1, false, 1);
        m_audioPin->Assign(1, audio, duration, kSoundBuffer);
        // ReceiveFrame compares the sound of each frame with this rate, since the type of the
        // audio pin was made from it.
        m_sampleRate = facts.sampleRate;
    }
    return S_OK;
}

// The pin pointers are cleared along with the base class's source, so that ReceiveFrame refuses
// samples until the next OpenInterleaved.
void DvSplitter::CloseSource()
{
    Media::SplitterFilter::CloseSource();
    m_upstream.reset();
    m_videoPin = nullptr;
    m_audioPin = nullptr;
    m_sampleRate = 0;
}

// S_FALSE stands for an output that is not connected or wants no more. A failure on the video pin
// returns at once, before the sound of the frame is looked at.
HRESULT DvSplitter::ReceiveFrame(IMediaSample* sample)
{
    if (!m_upstream || !m_videoPin)
        return E_UNEXPECTED;
    BYTE* frame = nullptr;
    HRESULT hr = sample->GetPointer(&frame);
    if (FAILED(hr))
        return hr;
    const LONG size = sample->GetActualDataLength();
    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = 0;
    // Success does not mean both times are there: a sample with a start but no stop gives
    // VFW_S_NO_STOP_TIME. That is why the start is passed on for any success and the stop only for
    // S_OK.
    const HRESULT timed = sample->GetTime(&start, &stop);
    const bool preroll = sample->IsPreroll() == S_OK;
    const bool discontinuity = sample->IsDiscontinuity() == S_OK;
    HRESULT video = S_FALSE;
    if (m_videoPin->IsConnected()) {
        video = m_videoPin->DeliverData(frame, size, SUCCEEDED(timed) ? &start : nullptr,
                                        timed == S_OK ? &stop : nullptr, true, preroll, discontinuity);
        if (FAILED(video))
            return video;
    }
    HRESULT audio = S_FALSE;
    if (m_audioPin && m_audioPin->IsConnected()) {
        Media::DvFrameSound sound;
        // A frame whose sound cannot be read keeps its picture.
        if (Media::ExtractDvFrameSound(frame, size, &sound) == S_OK && sound.sampleRate == m_sampleRate &&
            sound.channels == 2) {
            const auto samples = static_cast<LONGLONG>(sound.pcm.size() / kPcmFrameBytes);
            // The stop comes from the amount of sound, not from the frame's own stop: 7680 bytes
            // are 1920 sample pairs, which at 48000 Hz last 400000 units of 100 ns, or 40 ms.
            REFERENCE_TIME soundStop = start + samples * 10'000'000 / m_sampleRate;
            audio = m_audioPin->DeliverData(sound.pcm.data(), static_cast<LONG>(sound.pcm.size()),
                                            SUCCEEDED(timed) ? &start : nullptr,
                                            SUCCEEDED(timed) ? &soundStop : nullptr, true, preroll, discontinuity);
            if (FAILED(audio))
                return audio;
        } else {
            // With only the audio pin connected, S_FALSE here would tell upstream to stop because
            // of a single frame without usable sound.
            audio = S_OK;
        }
    }
    // Upstream may stop once no output wants more.
    return video == S_OK || audio == S_OK ? S_OK : S_FALSE;
}

// The pins' own results are dropped here and in the two methods below, so one pin cannot keep the
// event from the other.
HRESULT DvSplitter::ForwardEndOfStream()
{
    for (Media::SplitterOutputPin* pin : {m_videoPin, m_audioPin})
        if (pin && pin->IsConnected())
            pin->DeliverEndOfStream();
    return S_OK;
}

// One method serves both halves of a flush; begin chooses which of them the pins get.
HRESULT DvSplitter::ForwardFlush(bool begin)
{
    for (Media::SplitterOutputPin* pin : {m_videoPin, m_audioPin})
        if (pin && pin->IsConnected()) {
            if (begin)
                pin->DeliverBeginFlush();
            else
                pin->DeliverEndFlush();
        }
    return S_OK;
}

HRESULT DvSplitter::ForwardNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    for (Media::SplitterOutputPin* pin : {m_videoPin, m_audioPin})
        if (pin && pin->IsConnected())
            pin->DeliverNewSegment(start, stop, rate);
    return S_OK;
}

// A seek has to happen upstream, where the frames come from; the base class answers only while no
// interleaved source is open.
HRESULT DvSplitter::SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop, DWORD stopFlags)
{
    if (m_upstream)
        return m_upstream->SetPositions(current, currentFlags, stop, stopFlags);
    return Media::SplitterFilter::SetPositions(current, currentFlags, stop, stopFlags);
}

void DvSplitter::GetPositions(LONGLONG* current, LONGLONG* stop)
{
    if (!m_upstream) {
        Media::SplitterFilter::GetPositions(current, stop);
        return;
    }
    // Both values are set on failure, so the caller does not read whatever a failed call left.
    if (FAILED(m_upstream->GetPositions(current, stop)))
        *current = *stop = 0;
}

REFERENCE_TIME DvSplitter::CurrentPosition()
{
    if (!m_upstream)
        return Media::SplitterFilter::CurrentPosition();
    LONGLONG current = 0;
    return SUCCEEDED(m_upstream->GetCurrentPosition(&current)) ? current : 0;
}

double DvSplitter::Rate()
{
    if (!m_upstream)
        return Media::SplitterFilter::Rate();
    // Normal speed is the answer when upstream cannot tell its rate.
    double rate = 1.0;
    return SUCCEEDED(m_upstream->GetRate(&rate)) ? rate : 1.0;
}

HRESULT DvSplitter::SetRate(double rate)
{
    return m_upstream ? m_upstream->SetRate(rate) : Media::SplitterFilter::SetRate(rate);
}
