#include "AudioEncoderTestFilters.h"

#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/FormatBlocks.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

namespace audioenctest {

namespace {
constexpr double Pi = 3.14159265358979323846;
constexpr int PiecesPerSecond = 10;
} // namespace

MediaType PcmType(int rate, int channels, int bits)
{
    WAVEFORMATEX w = {};
    w.wFormatTag = WAVE_FORMAT_PCM;
    w.nChannels = static_cast<WORD>(channels);
    w.nSamplesPerSec = static_cast<DWORD>(rate);
    w.wBitsPerSample = static_cast<WORD>(bits);
    w.nBlockAlign = static_cast<WORD>(bits / 8 * channels);
    w.nAvgBytesPerSec = w.nSamplesPerSec * w.nBlockAlign;
    MediaType mt(MEDIATYPE_Audio, MEDIASUBTYPE_PCM, FORMAT_WaveFormatEx);
    mt.bFixedSizeSamples = TRUE;
    mt.lSampleSize = w.nBlockAlign;
    mt.SetFormat(&w, sizeof w);
    return mt;
}

std::vector<BYTE> MusicLikePcm(int rate, int channels, double seconds)
{
    const int frames = static_cast<int>(rate * seconds);
    std::vector<int16_t> pcm(static_cast<size_t>(frames) * channels);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        // A melody stepping every quarter second keeps the spectrum moving.
        const double note = 220.0 * std::pow(2.0, static_cast<int>(t * 4) % 12 / 12.0);
        for (int c = 0; c < channels; ++c) {
            const double v = 0.3 * std::sin(2 * Pi * note * (1 + c) * t) + 0.15 * std::sin(2 * Pi * 3300 * t) +
                             0.08 * noise(random);
            pcm[static_cast<size_t>(i) * channels + c] = static_cast<int16_t>(std::lround(v * 32767));
        }
    }
    std::vector<BYTE> bytes(pcm.size() * 2);
    std::memcpy(bytes.data(), pcm.data(), bytes.size());
    return bytes;
}

std::vector<BYTE> LeftToneStereoPcm(int rate, double seconds)
{
    const int frames = static_cast<int>(rate * seconds);
    std::vector<int16_t> pcm(static_cast<size_t>(frames) * 2, 0);
    for (int i = 0; i < frames; ++i)
        pcm[static_cast<size_t>(i) * 2] = static_cast<int16_t>(std::lround(0.5 * 32767 * std::sin(2 * Pi * 1000.0 * i / rate)));
    std::vector<BYTE> bytes(pcm.size() * 2);
    std::memcpy(bytes.data(), pcm.data(), bytes.size());
    return bytes;
}

PcmPin::PcmPin(FilterBase* filter, const MediaType& type, std::vector<BYTE> pcm)
    : SourceStreamPin(filter, u"Out"), m_type(type), m_pcm(std::move(pcm)),
      // One byte more than a tenth of a second: pieces split sample frames.
      m_piece(type.FormatAs<WAVEFORMATEX>()->nAvgBytesPerSec / PiecesPerSecond + 1)
{
    SetDuration(TimeAt(m_pcm.size()));
}

REFERENCE_TIME PcmPin::TimeAt(size_t bytes) const
{
    return static_cast<REFERENCE_TIME>(bytes) * 10'000'000 / m_type.FormatAs<WAVEFORMATEX>()->nAvgBytesPerSec;
}

HRESULT PcmPin::CheckMediaType(const MediaType& mt)
{
    return mt.Equals(m_type) ? S_OK : S_FALSE;
}

HRESULT PcmPin::GetMediaType(int position, MediaType* mt)
{
    if (position < 0 || !mt)
        return E_INVALIDARG;
    if (position > 0)
        return VFW_S_NO_MORE_ITEMS;
    return mt->Set(m_type);
}

HRESULT PcmPin::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request)
{
    ALLOCATOR_PROPERTIES wanted = *request;
    wanted.cBuffers = std::max<LONG>(wanted.cBuffers, 2);
    wanted.cbAlign = std::max<LONG>(wanted.cbAlign, 1);
    wanted.cbBuffer = std::max<LONG>(wanted.cbBuffer, static_cast<LONG>(m_piece));
    ALLOCATOR_PROPERTIES actual{};
    return allocator->SetProperties(&wanted, &actual);
}

HRESULT PcmPin::OnSeek(REFERENCE_TIME start)
{
    const WAVEFORMATEX* format = m_type.FormatAs<WAVEFORMATEX>();
    const REFERENCE_TIME bytesPerSecond = format->nAvgBytesPerSec;
    // Rounded up: the pin drops samples that start before the new start.
    const size_t frames = static_cast<size_t>((start * bytesPerSecond + 9'999'999) / 10'000'000 + format->nBlockAlign - 1) /
                          format->nBlockAlign;
    m_sent = std::min(m_pcm.size(), frames * format->nBlockAlign);
    return S_OK;
}

HRESULT PcmPin::FillBuffer(IMediaSample* sample)
{
    if (m_sent >= m_pcm.size())
        return S_FALSE;
    const size_t size = std::min(m_piece, m_pcm.size() - m_sent);
    BYTE* data = nullptr;
    sample->GetPointer(&data);
    std::memcpy(data, m_pcm.data() + m_sent, size);
    sample->SetActualDataLength(static_cast<LONG>(size));
    REFERENCE_TIME start = TimeAt(m_sent);
    m_sent += size;
    REFERENCE_TIME stop = TimeAt(m_sent);
    sample->SetTime(&start, &stop);
    sample->SetSyncPoint(TRUE);
    return S_OK;
}

PcmSource::PcmSource(const MediaType& type, std::vector<BYTE> pcm) : FilterBase(CLSID_PcmSource)
{
    AddPin(std::make_unique<PcmPin>(this, type, std::move(pcm)));
}

bool IsEncodedAudio(const MediaType& type)
{
    return type.majortype == MEDIATYPE_Audio && type.subtype != MEDIASUBTYPE_PCM;
}

} // namespace audioenctest
