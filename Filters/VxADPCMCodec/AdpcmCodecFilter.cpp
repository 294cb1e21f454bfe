/*
 * Negotiates types on the filter's two pins and moves audio through an ADPCM coder between them.
 * The encode tag picks the direction: 0 decodes ADPCM to PCM, another value encodes PCM to that
 * format, and the type checks, the offered type and the coder's choice all follow it. OpenCoder
 * builds the coder from both connected types and must succeed before Code or FinishCoding, which
 * use the coder without a check. Output returns through the sink from DeliveringSink into Deliver,
 * which trims, splits and time-stamps it.
 */
#include "Filters/VxADPCMCodec/AdpcmCodecFilter.h"

#include "Filters/VxADPCMCodec/AdpcmFormats.h"
#include "Media/DecodedTypes.h"
#include "Platform/DirectShow/Base/BufferRequest.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"

extern "C" {
#include <libavutil/mathematics.h>
}

#include <algorithm>
#include <cstring>

namespace {

// REFERENCE_TIME counts in units of 100 ns.
constexpr REFERENCE_TIME UnitsPerSecond = 10'000'000;
// PCM buffers hold a tenth of a second.
constexpr int PcmBuffersPerSecond = 10;
// G.726 packets hold at most this many samples (the frame queue's size for
// encoders that take any count).
constexpr int G726PacketSamples = 1024;

// Our PCM has one or two channels, so never the extensible block.
bool IsPcm16(const AM_MEDIA_TYPE& mt, const WAVEFORMATEX** format)
{
    *format = Adpcm::WaveFormatOf(mt);
    // The pointer is stored before these tests, so *format can be set although the result is
    // false; callers must go by the result.
    return *format && mt.subtype == MEDIASUBTYPE_PCM && (*format)->wFormatTag == WAVE_FORMAT_PCM &&
           (*format)->wBitsPerSample == 16 && (*format)->nChannels > 0 && (*format)->nSamplesPerSec > 0;
}

} // namespace

AdpcmCodecFilter::AdpcmCodecFilter() : StreamCoderFilter(CLSID_VxAdpcmCodec) {}

STDMETHODIMP AdpcmCodecFilter::QueryInterface(REFIID riid, void** ppv)
{
    if (ppv && riid == IID_AdpcmCodecConfig) {
        *ppv = static_cast<AdpcmCodecConfig*>(this);
        AddRef();
        return S_OK;
    }
    return StreamCoderFilter::QueryInterface(riid, ppv);
}

// Both pins must be unconnected, because types already agreed were checked against the old tag. A
// tag of 0 is refused, so this method cannot switch an encoder back to decoding.
STDMETHODIMP AdpcmCodecFilter::SetEncoderFormat(INT formatTag)
{
    if (formatTag != WAVE_FORMAT_IMA_ADPCM && formatTag != WAVE_FORMAT_G726_ADPCM)
        return E_INVALIDARG;
    std::lock_guard lock(Lock());
    if (Input()->IsConnected() || Output()->IsConnected())
        return VFW_E_ALREADY_CONNECTED;
    m_encodeTag = static_cast<WORD>(formatTag);
    // The offered output type depends on the tag, so the pin is told that its list is out of date.
    Output()->MediaTypesChanged();
    return S_OK;
}

STDMETHODIMP AdpcmCodecFilter::Reserved4()
{
    return E_NOTIMPL;
}

// On entry out->cbSize must state how many bytes follow the structure. IMA ADPCM needs at least 2
// there, for the samples per block; G.726 needs none.
STDMETHODIMP AdpcmCodecFilter::CompleteFormat(WAVEFORMATEX* in, WAVEFORMATEX* out)
{
    if (!in || !out)
        return E_POINTER;
    return Adpcm::CompleteWaveFormat(*in, out, out->cbSize);
}

WORD AdpcmCodecFilter::EncodeTag() const
{
    return m_encodeTag.load();
}

HRESULT AdpcmCodecFilter::CheckInputType(const MediaType& mt) const
{
    const WORD tag = EncodeTag();
    if (tag == 0) {
        std::unique_ptr<Adpcm::Coder> trial;
        // Opening a throwaway decoder is the test, so a type is accepted only if OpenCoder's own
        // call can work with it.
        return SUCCEEDED(Adpcm::CreateDecoder(mt, &trial)) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    }
    const WAVEFORMATEX* format = nullptr;
    if (!IsPcm16(mt, &format))
        return VFW_E_TYPE_NOT_ACCEPTED;
    if (tag == WAVE_FORMAT_G726_ADPCM)
        return format->nSamplesPerSec == Adpcm::G726Rate && format->nChannels == 1 ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    return format->nChannels <= 2 ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT AdpcmCodecFilter::CheckOutputType(const MediaType& mt) const
{
    // The output must keep the input's channels and rate, so there is nothing to compare with
    // before the input is connected.
    if (!Input()->IsConnected())
        return VFW_E_NOT_CONNECTED;
    const WAVEFORMATEX* in = Adpcm::WaveFormatOf(Input()->CurrentMediaType());
    const WAVEFORMATEX* out = Adpcm::WaveFormatOf(mt);
    if (!in || !out || in->nChannels != out->nChannels || in->nSamplesPerSec != out->nSamplesPerSec)
        return VFW_E_TYPE_NOT_ACCEPTED;
    const WORD tag = EncodeTag();
    if (tag == 0)
        return IsPcm16(mt, &out) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    if (Adpcm::AdpcmTagOf(mt) != tag)
        return VFW_E_TYPE_NOT_ACCEPTED;
    if (tag == WAVE_FORMAT_G726_ADPCM)
        return out->wBitsPerSample >= 2 && out->wBitsPerSample <= 5 ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    const Adpcm::ImaBlockLayout layout = Adpcm::ImaLayout(in->nChannels, static_cast<int>(in->nSamplesPerSec));
    // The encoder is opened with the block size from ImaLayout, so a type announcing another size
    // would misdescribe the data. At 44100 Hz stereo only 2048 is accepted.
    return out->nBlockAlign == layout.blockAlign ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT AdpcmCodecFilter::OutputType(int position, MediaType* mt) const
{
    if (position < 0 || !mt)
        return E_INVALIDARG;
    if (position > 0 || !Input()->IsConnected())
        return VFW_S_NO_MORE_ITEMS;
    const WAVEFORMATEX* in = Adpcm::WaveFormatOf(Input()->CurrentMediaType());
    if (!in)
        return VFW_S_NO_MORE_ITEMS;
    const WORD tag = EncodeTag();
    if (tag == 0)
        return Media::MakePcmType(static_cast<int>(in->nSamplesPerSec), in->nChannels, mt);
    // G.726 is offered at 4 bits only; a downstream filter that wants 2, 3 or 5 has to propose
    // that type itself, and CheckOutputType lets it through. For IMA ADPCM the bits argument has
    // no effect.
    return Adpcm::MakeAdpcmType(tag, in->nChannels, static_cast<int>(in->nSamplesPerSec), Adpcm::G726DefaultBits, mt);
}

HRESULT AdpcmCodecFilter::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) const
{
    const WAVEFORMATEX* out = Adpcm::WaveFormatOf(Output()->CurrentMediaType());
    if (!out)
        return VFW_E_TYPE_NOT_ACCEPTED;
    LONG needed = 0;
    // At 44100 Hz stereo this gives 4410 * 4 = 17640 bytes. The size is no limit on what a coder
    // may produce, since Deliver splits larger output. IMA ADPCM needs room for one whole block,
    // or Deliver fails.
    if (out->wFormatTag == WAVE_FORMAT_PCM)
        needed = static_cast<LONG>(out->nSamplesPerSec / PcmBuffersPerSecond) * out->nBlockAlign;
    else if (out->wFormatTag == WAVE_FORMAT_IMA_ADPCM)
        needed = out->nBlockAlign;
    else
        needed = (G726PacketSamples * out->wBitsPerSample + 7) / 8;
    return RequestBuffers(allocator, *request, 1, std::max<LONG>(needed, 1));
}

HRESULT AdpcmCodecFilter::OpenCoder()
{
    // Dropping the old coder first keeps IsCoderOpen false if a later step fails.
    m_coder.reset();
    const WAVEFORMATEX* out = Adpcm::WaveFormatOf(Output()->CurrentMediaType());
    if (!out)
        return VFW_E_NOT_CONNECTED;
    m_outputRate = static_cast<int>(out->nSamplesPerSec);
    // G.726 output may be cut at any byte, PCM only between sample frames and IMA ADPCM only
    // between blocks.
    m_outputUnit = out->wFormatTag == WAVE_FORMAT_G726_ADPCM ? 1 : out->nBlockAlign;
    const MediaType& inType = Input()->CurrentMediaType();
    const WORD tag = EncodeTag();
    if (tag == 0)
        return Adpcm::CreateDecoder(inType, &m_coder);
    const WAVEFORMATEX* in = Adpcm::WaveFormatOf(inType);
    if (!in)
        return VFW_E_NOT_CONNECTED;
    return Adpcm::CreateEncoder(tag, out->wBitsPerSample, static_cast<int>(in->nSamplesPerSec), in->nChannels,
                                &m_coder);
}

HRESULT AdpcmCodecFilter::Code(const BYTE* data, size_t size, HRESULT* delivery)
{
    return m_coder->Write(data, size, DeliveringSink(delivery));
}

HRESULT AdpcmCodecFilter::FinishCoding(HRESULT* delivery)
{
    return m_coder->Finish(DeliveringSink(delivery));
}

// The returned sink keeps the delivery pointer, so it must not outlive the call it was made for.
// Storing the failure there lets the caller tell a failed delivery from a codec error, as both
// come back as the coder's result.
Adpcm::OutputSink AdpcmCodecFilter::DeliveringSink(HRESULT* delivery)
{
    return [this, delivery](const BYTE* data, size_t size, LONGLONG firstSample, LONGLONG samples) {
        const HRESULT hr = Deliver(data, size, firstSample, samples);
        if (FAILED(hr))
            *delivery = hr;
        return hr;
    };
}

HRESULT AdpcmCodecFilter::Deliver(const BYTE* data, size_t size, LONGLONG firstSample, LONGLONG samples)
{
    // The splitter sends a packet across the segment's start or stop whole:
    // the sound outside the segment is not heard.
    if (EncodeTag() == 0 && samples > 0) {
        // Turns a segment time into a sample number counted from the anchor. With the anchor at
        // -500000 (50 ms before the segment) and 8000 Hz, time 0 is sample 400, so samples 0 to
        // 399 are cut off.
        const auto sampleAt = [this](REFERENCE_TIME time) {
            return av_rescale_rnd(time - Anchor(), m_outputRate, UnitsPerSecond, AV_ROUND_UP);
        };
        const LONGLONG first = std::max(firstSample, sampleAt(0));
        LONGLONG end = firstSample + samples;
        // A negative segment length means there is no stop to trim at.
        if (SegmentLength() >= 0)
            end = std::min(end, sampleAt(SegmentLength()));
        if (end <= first)
            return S_OK;
        // The byte offset relies on one unit being one PCM sample frame, which holds because only
        // decoded output is trimmed.
        data += static_cast<size_t>(first - firstSample) * m_outputUnit;
        size = static_cast<size_t>(end - first) * m_outputUnit;
        firstSample = first;
        samples = end - first;
    }
    size_t sent = 0;
    while (sent < size) {
        ComPtr<IMediaSample> out;
        HRESULT hr = Output()->GetDeliveryBuffer(&out);
        if (FAILED(hr))
            return hr;
        const size_t room = static_cast<size_t>(std::max<LONG>(out->GetSize(), 0));
        size_t piece = std::min(size - sent, room);
        // Only a piece with more to follow is rounded down to whole units; the last one takes all
        // that is left.
        if (piece < size - sent)
            piece -= piece % m_outputUnit;
        // The buffer cannot hold even one unit. Without this exit the loop would never advance.
        if (piece == 0)
            return E_FAIL;
        BYTE* target = nullptr;
        hr = out->GetPointer(&target);
        if (FAILED(hr))
            return hr;
        std::memcpy(target, data + sent, piece);
        out->SetActualDataLength(static_cast<LONG>(piece));
        // Sample positions are shared out by bytes: 1600 samples in 3200 bytes, cut after 1600
        // bytes, give 0 to 800 and 800 to 1600. Each end is computed from the totals exactly as
        // the next start is, so pieces join without gaps and rounding does not add up.
        const LONGLONG first = firstSample + static_cast<LONGLONG>(static_cast<double>(samples) * sent / size);
        const LONGLONG last = firstSample + static_cast<LONGLONG>(static_cast<double>(samples) * (sent + piece) / size);
        // Times come from the running sample count instead of adding up durations: sample 800 at
        // 8000 Hz lies 1000000 units after the anchor.
        REFERENCE_TIME start = Anchor() + first * UnitsPerSecond / m_outputRate;
        REFERENCE_TIME stop = Anchor() + last * UnitsPerSecond / m_outputRate;
        out->SetTime(&start, &stop);
        out->SetSyncPoint(TRUE);
        out->SetDiscontinuity(first == 0);
        hr = Output()->Deliver(out);
        if (FAILED(hr))
            return hr;
        sent += piece;
    }
    return S_OK;
}
