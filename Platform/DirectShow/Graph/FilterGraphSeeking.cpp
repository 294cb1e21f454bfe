// Seeking: IMediaSeeking and IMediaPosition. SetPositions goes to the pins
// (or source filters) upstream of the renderers; the graph keeps the segment
// so that positions it reports are absolute.

#include "Platform/DirectShow/Graph/FilterGraph.h"

#include "Platform/DirectShow/Graph/PinQueries.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// Media times count units of 100 nanoseconds, while IMediaPosition uses seconds: 1.5 s is
// 15,000,000 units.
constexpr double UnitsPerSecond = 10'000'000.0;
// Automation booleans use -1 for true, not 1.
constexpr LONG OATRUE = -1;
constexpr LONG OAFALSE = 0;
// A malformed graph that loops back on itself must not recurse forever.
constexpr int MaxUpstreamDepth = 64;

// Several renderers can lead back to the same seeker, for example two branches behind one source.
// Keeping it once means a seek reaches it once.
void AddSeeker(std::vector<ComPtr<IMediaSeeking>>& seekers, const ComPtr<IMediaSeeking>& seeker)
{
    if (std::none_of(seekers.begin(), seekers.end(), [&](const ComPtr<IMediaSeeking>& s) { return SameObject(s, seeker); }))
        seekers.push_back(seeker);
}

// The first IMediaSeeking met walking upstream from an output pin: the pin's
// own, else the seekers above its filter's inputs, else the source filter's.
void CollectUpstream(IPin* output, std::vector<ComPtr<IMediaSeeking>>& seekers, int depth)
{
    // The null test also ends the walk for an unconnected renderer input, whose peer is passed in
    // unchecked by Seekers.
    if (!output || depth > MaxUpstreamDepth)
        return;
    ComPtr<IMediaSeeking> seeking;
    if (SUCCEEDED(output->QueryInterface(IID_IMediaSeeking, seeking.ReleaseAndGetVoidAddressOf())) && seeking) {
        AddSeeker(seekers, seeking);
        return;
    }
    const ComPtr<IBaseFilter> owner = OwnerFilter(output);
    bool upstream = false;
    for (const ComPtr<IPin>& input : FilterPins(owner, PINDIR_INPUT))
        if (const ComPtr<IPin> peer = ConnectedPeer(input)) {
            upstream = true;
            CollectUpstream(peer, seekers, depth + 1);
        }
    // The filter itself is asked only if none of its inputs is connected. With a connected input
    // the walk relies on what lies above it, even if nothing there offers IMediaSeeking.
    if (!upstream && owner &&
        SUCCEEDED(owner->QueryInterface(IID_IMediaSeeking, seeking.ReleaseAndGetVoidAddressOf())) && seeking)
        AddSeeker(seekers, seeking);
}

LONGLONG ToUnits(REFTIME seconds) { return std::llround(seconds * UnitsPerSecond); }
REFTIME ToSeconds(LONGLONG units) { return static_cast<REFTIME>(units) / UnitsPerSecond; }

} // namespace

// Starts at the renderers and walks up, so a branch that ends in no renderer contributes nothing.
// An empty result makes SetPositions, GetDuration and GetCapabilities answer E_NOTIMPL.
std::vector<ComPtr<IMediaSeeking>> FilterGraph::Seekers()
{
    std::vector<ComPtr<IMediaSeeking>> seekers;
    for (const ComPtr<IBaseFilter>& filter : m_filters.Filters()) {
        if (!IsRenderer(filter))
            continue;
        for (const ComPtr<IPin>& input : FilterPins(filter, PINDIR_INPUT))
            CollectUpstream(ConnectedPeer(input), seekers, 0);
    }
    return seekers;
}

// Unlike Seekers, this asks the renderers themselves, because they know how far playback has got
// rather than how far the source has read.
std::vector<ComPtr<IMediaSeeking>> FilterGraph::RendererSeeking()
{
    std::vector<ComPtr<IMediaSeeking>> renderers;
    for (const ComPtr<IBaseFilter>& filter : m_filters.Filters()) {
        ComPtr<IMediaSeeking> seeking;
        if (IsRenderer(filter) && HasConnectedInput(filter) &&
            SUCCEEDED(filter->QueryInterface(IID_IMediaSeeking, seeking.ReleaseAndGetVoidAddressOf())) && seeking)
            renderers.push_back(seeking);
    }
    return renderers;
}

HRESULT FilterGraph::CurrentPositionLocked(LONGLONG* current)
{
    // After a seek in the stopped state the renderers have not yet seen the new segment, so the
    // seek target is the answer until the graph leaves that state.
    if (m_state == State_Stopped && m_positionFromSeek) {
        *current = m_segmentStart;
        return S_OK;
    }
    // Renderers count from the segment start; the slowest one is where the graph is.
    std::optional<LONGLONG> reached;
    for (const ComPtr<IMediaSeeking>& renderer : RendererSeeking()) {
        LONGLONG position = 0;
        if (SUCCEEDED(renderer->GetCurrentPosition(&position)))
            reached = reached ? std::min(*reached, position) : position;
    }
    // With a segment start of 50,000,000 and renderers at 20,000,000 and 18,000,000, the graph is
    // at 68,000,000. If a stop at 60,000,000 is set, that is reported instead.
    if (reached) {
        *current = m_segmentStart + *reached;
        if (m_stopSet)
            *current = std::min(*current, m_segmentStop);
        return S_OK;
    }
    // With no renderer able to answer, the first seeker that can is used, and its value is taken
    // as it stands, without adding the segment start.
    for (const ComPtr<IMediaSeeking>& seeker : Seekers())
        if (SUCCEEDED(seeker->GetCurrentPosition(current)))
            return S_OK;
    return E_NOTIMPL;
}

// The longest stream counts, since the graph is not finished until its last renderer is: 90 s of
// video with 95 s of audio gives 95 s. Seekers that fail are skipped, and the output is written
// only on success.
HRESULT FilterGraph::DurationLocked(LONGLONG* duration)
{
    std::optional<LONGLONG> longest;
    for (const ComPtr<IMediaSeeking>& seeker : Seekers()) {
        LONGLONG d = 0;
        if (SUCCEEDED(seeker->GetDuration(&d)))
            longest = longest ? std::max(*longest, d) : d;
    }
    if (!longest)
        return E_NOTIMPL;
    *duration = *longest;
    return S_OK;
}

STDMETHODIMP FilterGraph::GetCapabilities(DWORD* pCapabilities)
{
    if (!pCapabilities)
        return E_POINTER;
    std::lock_guard lock(m_lock);
    // The graph can do only what all answering seekers can, so their bits are combined with AND.
    // The optional marks the first answer; starting from 0 would always leave 0.
    std::optional<DWORD> common;
    for (const ComPtr<IMediaSeeking>& seeker : Seekers()) {
        DWORD caps = 0;
        if (SUCCEEDED(seeker->GetCapabilities(&caps)))
            common = common ? (*common & caps) : caps;
    }
    *pCapabilities = common.value_or(0);
    return common ? S_OK : E_NOTIMPL;
}

STDMETHODIMP FilterGraph::GetDuration(LONGLONG* pDuration)
{
    if (!pDuration)
        return E_POINTER;
    std::lock_guard lock(m_lock);
    return DurationLocked(pDuration);
}

STDMETHODIMP FilterGraph::GetStopPosition(LONGLONG* pStop)
{
    if (!pStop)
        return E_POINTER;
    std::lock_guard lock(m_lock);
    if (m_stopSet) {
        *pStop = m_segmentStop;
        return S_OK;
    }
    // Until a stop position has been set, the graph plays to the end, so the duration is the stop.
    return DurationLocked(pStop);
}

STDMETHODIMP FilterGraph::GetCurrentPosition(LONGLONG* pCurrent)
{
    if (!pCurrent)
        return E_POINTER;
    std::lock_guard lock(m_lock);
    return CurrentPositionLocked(pCurrent);
}

// Resolves the request once against the graph's own position, passes the result to every seeker,
// and records the new segment only after at least one has accepted it.
STDMETHODIMP FilterGraph::SetPositions(LONGLONG* pCurrent, DWORD dwCurrentFlags, LONGLONG* pStop, DWORD dwStopFlags)
{
    std::lock_guard lock(m_lock);
    const std::vector<ComPtr<IMediaSeeking>> seekers = Seekers();
    if (seekers.empty())
        return E_NOTIMPL;

    SeekState now{m_segmentStart, m_segmentStart, m_segmentStop, m_stopSet};
    // The result is ignored on purpose: now.current already holds the segment start, which serves
    // when no position can be read.
    CurrentPositionLocked(&now.current);
    // With neither a stop nor a known duration, the largest value stands for an open end.
    if (!m_stopSet && FAILED(DurationLocked(&now.stop)))
        now.stop = std::numeric_limits<LONGLONG>::max();
    SeekPositions positions;
    const HRESULT resolved = ResolveSeekPositions(now, pCurrent, dwCurrentFlags, pStop, dwStopFlags, &positions);
    if (FAILED(resolved))
        return resolved;

    // Every seeker gets absolute positions, so they all agree with the graph.
    const DWORD otherBits = ~(AM_SEEKING_PositioningBitsMask | AM_SEEKING_ReturnTime);
    const DWORD forwardCurrent = (dwCurrentFlags & otherBits) |
                                 (positions.startChanged ? AM_SEEKING_AbsolutePositioning : AM_SEEKING_NoPositioning);
    const DWORD forwardStop = (dwStopFlags & otherBits) |
                              (positions.stopChanged ? AM_SEEKING_AbsolutePositioning : AM_SEEKING_NoPositioning);
    HRESULT failure = S_OK;
    bool anyDone = false;
    for (const ComPtr<IMediaSeeking>& seeker : seekers) {
        // Fresh copies for each seeker, because SetPositions takes pointers and may write through
        // them; the next seeker must still get the resolved values.
        LONGLONG s = positions.start;
        LONGLONG e = positions.stop;
        const HRESULT hr = seeker->SetPositions(&s, forwardCurrent, &e, forwardStop);
        if (SUCCEEDED(hr))
            anyDone = true;
        else if (SUCCEEDED(failure))
            failure = hr;
    }
    // One success is enough. If all refuse, the first error is returned and the stored segment
    // stays as it was.
    if (!anyDone)
        return failure;

    if (positions.startChanged) {
        m_segmentStart = positions.start;
        // In the paused or running state the renderers are asked for the position, so the flag is
        // needed only when stopped.
        if (m_state == State_Stopped)
            m_positionFromSeek = true;
    }
    if (positions.stopChanged) {
        m_segmentStop = positions.stop;
        m_stopSet = true;
    }
    ReturnSeekPositions(positions, pCurrent, dwCurrentFlags, pStop, dwStopFlags);
    return S_OK;
}

// Either pointer may be null, but not both. No lock is taken here because both getters take m_lock
// themselves.
STDMETHODIMP FilterGraph::GetPositions(LONGLONG* pCurrent, LONGLONG* pStop)
{
    if (!pCurrent && !pStop)
        return E_POINTER;
    HRESULT hr = S_OK;
    if (pCurrent)
        hr = GetCurrentPosition(pCurrent);
    if (SUCCEEDED(hr) && pStop)
        hr = GetStopPosition(pStop);
    return hr;
}

STDMETHODIMP FilterGraph::GetAvailable(LONGLONG* pEarliest, LONGLONG* pLatest)
{
    if (!pEarliest && !pLatest)
        return E_POINTER;
    if (pEarliest)
        *pEarliest = 0;
    return pLatest ? GetDuration(pLatest) : S_OK;
}

STDMETHODIMP FilterGraph::SetRate(double dRate)
{
    // Written as a negated comparison so that NaN is rejected too; dRate <= 0.0 would let it
    // through.
    if (!(dRate > 0.0))
        return E_INVALIDARG;
    // Without a clock, samples flow as fast as they can: only the normal rate means anything.
    return dRate == 1.0 ? S_OK : E_NOTIMPL;
}

STDMETHODIMP FilterGraph::GetRate(double* pdRate)
{
    if (!pdRate)
        return E_POINTER;
    *pdRate = 1.0;
    return S_OK;
}

STDMETHODIMP FilterGraph::GetPreroll(LONGLONG* pllPreroll)
{
    if (!pllPreroll)
        return E_POINTER;
    *pllPreroll = 0;
    return S_OK;
}

STDMETHODIMP FilterGraph::get_Duration(REFTIME* plength)
{
    if (!plength)
        return E_POINTER;
    LONGLONG duration = 0;
    const HRESULT hr = GetDuration(&duration);
    *plength = SUCCEEDED(hr) ? ToSeconds(duration) : 0.0;
    return hr;
}

STDMETHODIMP FilterGraph::put_CurrentPosition(REFTIME llTime)
{
    LONGLONG position = ToUnits(llTime);
    // The null stop goes with AM_SEEKING_NoPositioning, so only the start moves; put_StopTime does
    // the reverse.
    return SetPositions(&position, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning);
}

STDMETHODIMP FilterGraph::get_CurrentPosition(REFTIME* pllTime)
{
    if (!pllTime)
        return E_POINTER;
    LONGLONG position = 0;
    const HRESULT hr = GetCurrentPosition(&position);
    *pllTime = SUCCEEDED(hr) ? ToSeconds(position) : 0.0;
    return hr;
}

STDMETHODIMP FilterGraph::get_StopTime(REFTIME* pllTime)
{
    if (!pllTime)
        return E_POINTER;
    LONGLONG stop = 0;
    const HRESULT hr = GetStopPosition(&stop);
    *pllTime = SUCCEEDED(hr) ? ToSeconds(stop) : 0.0;
    return hr;
}

STDMETHODIMP FilterGraph::put_StopTime(REFTIME llTime)
{
    LONGLONG stop = ToUnits(llTime);
    return SetPositions(nullptr, AM_SEEKING_NoPositioning, &stop, AM_SEEKING_AbsolutePositioning);
}

STDMETHODIMP FilterGraph::get_PrerollTime(REFTIME* pllTime)
{
    if (!pllTime)
        return E_POINTER;
    *pllTime = 0.0;
    return S_OK;
}

STDMETHODIMP FilterGraph::put_PrerollTime(REFTIME llTime) { return llTime == 0.0 ? S_OK : E_NOTIMPL; }

STDMETHODIMP FilterGraph::put_Rate(double dRate) { return SetRate(dRate); }

STDMETHODIMP FilterGraph::get_Rate(double* pdRate) { return GetRate(pdRate); }

STDMETHODIMP FilterGraph::CanSeekForward(LONG* pCanSeekForward)
{
    if (!pCanSeekForward)
        return E_POINTER;
    DWORD caps = AM_SEEKING_CanSeekForwards;
    // Compared with S_OK rather than tested with SUCCEEDED, because S_FALSE is a success code that
    // means not all the requested capabilities are there. Any failure also reads as OAFALSE, and
    // the call itself still succeeds.
    const HRESULT hr = CheckCapabilities(&caps);
    *pCanSeekForward = hr == S_OK ? OATRUE : OAFALSE;
    return S_OK;
}

STDMETHODIMP FilterGraph::CanSeekBackward(LONG* pCanSeekBackward)
{
    if (!pCanSeekBackward)
        return E_POINTER;
    DWORD caps = AM_SEEKING_CanSeekBackwards;
    const HRESULT hr = CheckCapabilities(&caps);
    *pCanSeekBackward = hr == S_OK ? OATRUE : OAFALSE;
    return S_OK;
}
