/*
 * Turns timed pictures into a constant-rate stream by holding back one input frame and copying it
 * into as many output slots as it covers. TransformInPlace first sends the held frame up to the
 * start of the new one, then holds the new one, so output runs one input frame behind. The end of
 * the stream sends what is still due, while a flush or a new segment drops it. OnActive fixes the
 * rate before streaming, and m_streamLock guards the held frame and the slot counter.
 */
#include "Filters/VXWmfFrRtCr/FrameRateCorrector.h"

#include "Media/DecodedTypes.h"
#include "Platform/DirectShow/Base/BufferRequest.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/FormatBlocks.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr double MIN_RATE = 0.1;
constexpr double MAX_RATE = 1000.0;
constexpr double DEFAULT_RATE = 25.0;
// Below this the input does not say its rate.
constexpr REFERENCE_TIME MIN_KNOWN_FRAME_LENGTH = 100;

// The size test must come before any cast of pbFormat, or a short format block would be read past
// its end.
bool IsVideoInfo(const AM_MEDIA_TYPE& mt)
{
    return (mt.formattype == FORMAT_VideoInfo && mt.cbFormat >= sizeof(VIDEOINFOHEADER)) ||
           (mt.formattype == FORMAT_VideoInfo2 && mt.cbFormat >= sizeof(VIDEOINFOHEADER2));
}

// Both video headers keep AvgTimePerFrame at the same place.
REFERENCE_TIME* TimePerFrameOf(const AM_MEDIA_TYPE& mt)
{
    static_assert(offsetof(VIDEOINFOHEADER, AvgTimePerFrame) == offsetof(VIDEOINFOHEADER2, AvgTimePerFrame));
    // The pointer leads into the media type's own format block, so writing through it changes that
    // type; null for other formats.
    return IsVideoInfo(mt) ? &reinterpret_cast<VIDEOINFOHEADER*>(mt.pbFormat)->AvgTimePerFrame : nullptr;
}

bool SameLayout(const Media::PictureLayout& a, const Media::PictureLayout& b)
{
    return a.format == b.format && a.width == b.width && a.height == b.height && a.stride == b.stride &&
           a.topDown == b.topDown;
}

} // namespace

FrameRateCorrector::FrameRateCorrector() : TransformFilter(CLSID_VxFrameRateCorrector, Mode::InPlace)
{
}

STDMETHODIMP FrameRateCorrector::QueryInterface(REFIID riid, void** ppv)
{
    if (ppv && riid == IID_IFrameRateCorrector) {
        *ppv = static_cast<IFrameRateCorrector*>(this);
        AddRef();
        return S_OK;
    }
    return FilterBase::QueryInterface(riid, ppv);
}

STDMETHODIMP FrameRateCorrector::SetOutputFrameRate(double framesPerSecond)
{
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    if (!(framesPerSecond >= MIN_RATE && framesPerSecond <= MAX_RATE))
        return E_INVALIDARG;
    std::lock_guard lock(Lock());
    if (Output()->IsConnected())
        return VFW_E_ALREADY_CONNECTED;
    m_rate = framesPerSecond;
    Output()->MediaTypesChanged();
    return S_OK;
}

HRESULT FrameRateCorrector::CheckInputType(const MediaType& mt)
{
    Media::PictureLayout layout;
    if (mt.majortype != MEDIATYPE_Video || !IsVideoInfo(mt) || FAILED(Media::LayoutFromMediaType(mt, &layout)) ||
        Media::ImageSize(layout) == 0)
        return VFW_E_TYPE_NOT_ACCEPTED;
    return S_OK;
}

// Subtype and picture layout must match because the bytes are copied unchanged; the frame length
// is not compared, since it is what may differ.
HRESULT FrameRateCorrector::CheckTransform(const MediaType& in, const MediaType& out)
{
    Media::PictureLayout from;
    Media::PictureLayout to;
    if (out.majortype != MEDIATYPE_Video || out.subtype != in.subtype || !IsVideoInfo(out) ||
        FAILED(Media::LayoutFromMediaType(in, &from)) || FAILED(Media::LayoutFromMediaType(out, &to)))
        return VFW_E_TYPE_NOT_ACCEPTED;
    return SameLayout(from, to) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

// A set rate wins, then the input's own frame length, then the default. A rate of 25 gives 400000
// units, 29.97 gives 333667.
REFERENCE_TIME FrameRateCorrector::OutputFrameLength(const MediaType& input) const
{
    const double rate = m_rate.load();
    if (rate > 0)
        return std::llround(10'000'000.0 / rate);
    const REFERENCE_TIME* length = TimePerFrameOf(input);
    if (length && *length >= MIN_KNOWN_FRAME_LENGTH)
        return *length;
    return std::llround(10'000'000.0 / DEFAULT_RATE);
}

HRESULT FrameRateCorrector::GetOutputType(int position, MediaType* mt)
{
    if (position > 0)
        return VFW_S_NO_MORE_ITEMS;
    const MediaType& input = Input()->CurrentMediaType();
    HRESULT hr = mt->Set(input);
    if (FAILED(hr))
        return hr;
    // The output type is the input type with only the frame length replaced.
    if (REFERENCE_TIME* length = TimePerFrameOf(*mt))
        *length = OutputFrameLength(input);
    return S_OK;
}

HRESULT FrameRateCorrector::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request)
{
    Media::PictureLayout layout;
    const HRESULT hr = Media::LayoutFromMediaType(Output()->CurrentMediaType(), &layout);
    if (FAILED(hr))
        return hr;
    return RequestBuffers(allocator, *request, 1, static_cast<LONG>(Media::ImageSize(layout)));
}

HRESULT FrameRateCorrector::OnActive()
{
    std::lock_guard lock(m_streamLock);
    const MediaType& input = Input()->CurrentMediaType();
    const double rate = m_rate.load();
    // A set rate is used directly rather than through the rounded frame length, whose error would
    // grow with each slot.
    m_streamRate = rate > 0 ? rate : 10'000'000.0 / static_cast<double>(OutputFrameLength(input));
    const REFERENCE_TIME* length = TimePerFrameOf(input);
    m_inputFrameLength = length && *length >= MIN_KNOWN_FRAME_LENGTH ? *length : 0;
    ResetStream();
    return S_OK;
}

// Clearing m_holding makes the next frame set a new base time, and resetting m_deliveryResult lets
// delivery start again after a failure. The bytes in m_held stay but are not used.
void FrameRateCorrector::ResetStream()
{
    m_holding = false;
    m_nextSlot = 0;
    m_deliveryResult = S_OK;
}

// Each start is computed from the base, not by adding up rounded lengths. At 30 frames per second
// slot 3 starts at 1000000 after the base, where three lengths of 333333 would give 999999.
REFERENCE_TIME FrameRateCorrector::SlotStart(LONGLONG slot) const
{
    return m_base + std::llround(static_cast<double>(slot) * 10'000'000.0 / m_streamRate);
}

// Copies the held picture into a fresh output buffer, since one picture may fill several slots,
// each with its own times. Called with m_streamLock held.
HRESULT FrameRateCorrector::DeliverHeld(REFERENCE_TIME start, REFERENCE_TIME stop)
{
    ComPtr<IMediaSample> out;
    HRESULT hr = Output()->GetDeliveryBuffer(&out);
    if (FAILED(hr))
        return hr;
    BYTE* target = nullptr;
    if (FAILED(out->GetPointer(&target)) || static_cast<size_t>(out->GetSize()) < m_held.size())
        return VFW_E_BUFFER_OVERFLOW;
    std::memcpy(target, m_held.data(), m_held.size());
    out->SetActualDataLength(static_cast<LONG>(m_held.size()));
    out->SetTime(&start, &stop);
    out->SetSyncPoint(TRUE);
    // m_nextSlot is raised only after this call, so 0 here means the first output frame since the
    // last reset.
    out->SetDiscontinuity(m_nextSlot == 0);
    return Output()->Deliver(out);
}

// With input at 25 and output at 50 frames per second, a limit of 400000 takes the slots with
// middles at 100000 and 300000 and stops at 500000, so the picture goes out twice. With the rates
// exchanged, a limit of 200000 equals the middle of slot 0, so nothing is sent and the picture is
// dropped. A result other than S_OK, S_FALSE included, ends the loop and blocks later calls until
// ResetStream.
void FrameRateCorrector::EmitHeldUntil(REFERENCE_TIME limit)
{
    while (m_deliveryResult == S_OK) {
        const REFERENCE_TIME start = SlotStart(m_nextSlot);
        const REFERENCE_TIME stop = SlotStart(m_nextSlot + 1);
        if (start + (stop - start) / 2 >= limit)
            return;
        // Downstream reports its own failures; the upstream side just stops being served.
        m_deliveryResult = DeliverHeld(start, stop);
        ++m_nextSlot;
    }
}

HRESULT FrameRateCorrector::TransformInPlace(IMediaSample* sample)
{
    BYTE* data = nullptr;
    if (FAILED(sample->GetPointer(&data)))
        return E_POINTER;
    Media::PictureLayout layout;
    HRESULT hr = Media::LayoutFromMediaType(Input()->CurrentMediaType(), &layout);
    if (FAILED(hr))
        return hr;
    const DWORD size = Media::ImageSize(layout);
    if (static_cast<DWORD>(sample->GetActualDataLength()) < size)
        return VFW_E_BUFFER_UNDERFLOW;

    std::lock_guard lock(m_streamLock);
    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = 0;
    hr = sample->GetTime(&start, &stop);
    if (FAILED(hr)) {
        // An untimed frame follows the one before it.
        start = m_holding ? m_heldStop : 0;
        stop = start;
    } else if (hr != S_OK) {
        // A success code other than S_OK means that only the start time is set; the equal stop
        // makes the test below fill in a length.
        stop = start;
    }
    if (stop <= start)
        stop = start + (m_inputFrameLength > 0 ? m_inputFrameLength : SlotStart(1) - SlotStart(0));
    if (!m_holding) {
        m_base = start;
        m_nextSlot = 0;
    } else {
        // Must run before m_held is overwritten: only the new frame's start tells how long the
        // held one lasts.
        EmitHeldUntil(start);
    }
    m_held.assign(data, data + size);
    m_heldStart = start;
    m_heldStop = stop;
    m_holding = true;
    // The input sample itself is not the output; its copy goes out later through DeliverHeld.
    return S_FALSE;
}

HRESULT FrameRateCorrector::EndOfInputStream()
{
    {
        std::lock_guard lock(m_streamLock);
        if (m_holding) {
            // No later frame will supply a limit, so the held frame's own stop time serves.
            EmitHeldUntil(m_heldStop);
            // A segment shorter than half a frame still shows its picture.
            if (m_nextSlot == 0 && m_deliveryResult == S_OK) {
                // A single frame lasting 200000 at 20 output frames per second ends before the
                // middle of slot 0 at 250000, so the loop above sent nothing.
                m_deliveryResult = DeliverHeld(SlotStart(0), SlotStart(1));
                ++m_nextSlot;
            }
        }
        ResetStream();
    }
    return TransformFilter::EndOfInputStream();
}

HRESULT FrameRateCorrector::BeginInputFlush()
{
    // The base class goes first: the streaming thread may hold m_streamLock while it waits
    // downstream in DeliverHeld, and taking the lock before the flush has begun could wait on it
    // for good.
    const HRESULT hr = TransformFilter::BeginInputFlush();
    std::lock_guard lock(m_streamLock);
    ResetStream();
    return hr;
}

HRESULT FrameRateCorrector::InputNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    {
        std::lock_guard lock(m_streamLock);
        // The held frame is dropped unsent, and the first frame of the new segment becomes slot 0.
        ResetStream();
    }
    return TransformFilter::InputNewSegment(start, stop, rate);
}
