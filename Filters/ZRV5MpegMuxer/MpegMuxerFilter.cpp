/*
 * Maps a multiplex type chosen over COM to an FFmpeg muxer name and its options, and passes the
 * size limit and progress figures through to MuxFilter. The type can be set only while the filter
 * is Configurable; PlanFile reads it later, and m_settingsLock guards both sides.
 */
#include "MpegMuxerFilter.h"

#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"

#include <climits>

namespace {

// Video CD sectors carry 2324 bytes of a pack; DVD and plain streams use 2048.
constexpr const char* CD_PACKET_SIZE = "2324";
constexpr const char* DVD_PACKET_SIZE = "2048";
// DVD-Video's maximum multiplex rate, bit/s.
constexpr const char* DVD_MUX_RATE = "10080000";

} // namespace

MpegMuxerFilter::MpegMuxerFilter() : MuxFilter(CLSID_VxMpegMuxer, true) {}

STDMETHODIMP MpegMuxerFilter::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    // Each cast selects that interface's own vtable; AddRef below then counts the reference handed
    // out. Other interfaces are left to the base, which does its own counting.
    if (riid == IID_IMpegMuxerSettings)
        *ppv = static_cast<IMpegMuxerSettings*>(this);
    else if (riid == IID_IWriterSecondCounter)
        *ppv = static_cast<IWriterSecondCounter*>(this);
    else
        return MuxFilter::QueryInterface(riid, ppv);
    AddRef();
    return S_OK;
}

// MuxFilter and both interfaces have an AddRef and Release; these overrides send them all to one
// count.
STDMETHODIMP_(ULONG) MpegMuxerFilter::AddRef()
{
    return MuxFilter::AddRef();
}

STDMETHODIMP_(ULONG) MpegMuxerFilter::Release()
{
    return MuxFilter::Release();
}

STDMETHODIMP MpegMuxerFilter::Reserved4() { return E_NOTIMPL; }
STDMETHODIMP MpegMuxerFilter::Reserved6() { return E_NOTIMPL; }
STDMETHODIMP MpegMuxerFilter::Reserved8() { return E_NOTIMPL; }

STDMETHODIMP MpegMuxerFilter::ResetSettings(int flags)
{
    if (flags != 0)
        return E_INVALIDARG;
    if (!Configurable())
        return VFW_E_WRONG_STATE;
    // Called before m_settingsLock is taken: that is a plain std::mutex, which a thread must not
    // lock twice.
    MuxFilter::SetSizeLimit(0);
    std::lock_guard<std::mutex> lock(m_settingsLock);
    m_type = MPEG_MUX_MPEG2;
    return S_OK;
}

STDMETHODIMP MpegMuxerFilter::SetMultiplexType(int type)
{
    // The range test relies on MPEG1 and TRANSPORT being the lowest and highest type values.
    if (type < MPEG_MUX_MPEG1 || type > MPEG_MUX_TRANSPORT)
        return E_INVALIDARG;
    if (!Configurable())
        return VFW_E_WRONG_STATE;
    std::lock_guard<std::mutex> lock(m_settingsLock);
    m_type = type;
    return S_OK;
}

STDMETHODIMP MpegMuxerFilter::SetSizeLimitKilobytes(int kilobytes)
{
    if (kilobytes < 0)
        return E_INVALIDARG;
    // Widened before multiplying: 4000000 kilobytes are 4096000000 bytes, more than an int holds.
    // Zero is also what ResetSettings sets.
    MuxFilter::SetSizeLimit(LONGLONG{kilobytes} * 1024);
    return S_OK;
}

STDMETHODIMP MpegMuxerFilter::GetKilobytesWritten(UINT* kilobytes)
{
    if (!kilobytes)
        return E_POINTER;
    // Rounds down, so 3000 bytes count as 2. Totals beyond UINT_MAX kilobytes, about 4 TiB, stick
    // at UINT_MAX instead of wrapping round.
    const LONGLONG value = BytesWritten() / 1024;
    *kilobytes = value > UINT_MAX ? UINT_MAX : static_cast<UINT>(value);
    return S_OK;
}

STDMETHODIMP MpegMuxerFilter::GetCounter(LONGLONG* value, int counter)
{
    if (!value)
        return E_POINTER;
    // Zero is the one counter there is.
    if (counter != 0)
        return E_INVALIDARG;
    *value = SecondsWritten();
    return S_OK;
}

HRESULT MpegMuxerFilter::PlanFile(Media::MuxPlan* plan)
{
    std::lock_guard<std::mutex> lock(m_settingsLock);
    switch (m_type) {
    case MPEG_MUX_MPEG1:
        plan->format = "mpeg";
        break;
    case MPEG_MUX_VCD:
        plan->format = "vcd";
        plan->options.emplace_back("packetsize", CD_PACKET_SIZE);
        break;
    case MPEG_MUX_MPEG2:
        // FFmpeg's "vob" muxer writes an MPEG-2 program stream; its "mpeg" muxer writes MPEG-1
        // systems.
        plan->format = "vob";
        break;
    case MPEG_MUX_SVCD:
        plan->format = "svcd";
        plan->options.emplace_back("packetsize", CD_PACKET_SIZE);
        break;
    case MPEG_MUX_MVCD:
        // VCD's sectors without its fixed rate.
        plan->format = "mpeg";
        plan->options.emplace_back("packetsize", CD_PACKET_SIZE);
        break;
    case MPEG_MUX_DVD:
        plan->format = "dvd";
        plan->options.emplace_back("packetsize", DVD_PACKET_SIZE);
        plan->options.emplace_back("muxrate", DVD_MUX_RATE);
        break;
    // MPEG_MUX_TRANSPORT has no case of its own and lands here.
    default:
        plan->format = "mpegts";
        break;
    }
    return S_OK;
}
