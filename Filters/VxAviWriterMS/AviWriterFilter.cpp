/*
 * Writes a video and an audio input to an AVI or ASF file through a muxing base class, encoding
 * uncompressed input itself in WMV mode. Callers first choose the mode, then may describe the
 * streams; these calls check their arguments and store the results under m_settingsLock, and are
 * refused once the filter is no longer configurable. When the file is set up, PlanFile maps the
 * mode to a container and CreateStream uses the stored descriptions, or default encoders where
 * there are none. Size limit, progress, finishing and aborting are handed to the base class.
 */
#include "AviWriterFilter.h"

#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"

namespace {

// A record is accepted only if its cbSize equals the size here, which guards against callers built
// with another layout.
constexpr DWORD VIDEO_RECORD_SIZE = 408;
constexpr DWORD AUDIO_RECORD_SIZE = 384;
constexpr WORD WAVE_FORMAT_WMA1 = 0x160;
constexpr WORD WAVE_FORMAT_WMA2 = 0x161;
constexpr int MAX_PICTURE_SIDE = 4096;

// A null result means no encoder fits the subtype, and DescribeVideoStream then refuses the
// record.
const char* VideoEncoderFor(REFGUID subtype)
{
    if (subtype == MediaSubtypeFromFourCC(MAKEFOURCC('W', 'M', 'V', '3')) ||
        subtype == MediaSubtypeFromFourCC(MAKEFOURCC('W', 'M', 'V', '2')))
        return "wmv2";
    if (subtype == MediaSubtypeFromFourCC(MAKEFOURCC('W', 'M', 'V', '1')))
        return "wmv1";
    return nullptr;
}

const char* AudioEncoderFor(REFGUID subtype)
{
    // Audio subtypes follow the same GUID pattern as FourCC ones, with the wave format tag in the
    // first field, so the FourCC helper serves for both.
    if (subtype == MediaSubtypeFromFourCC(WAVE_FORMAT_WMA2))
        return "wmav2";
    if (subtype == MediaSubtypeFromFourCC(WAVE_FORMAT_WMA1))
        return "wmav1";
    return nullptr;
}

} // namespace

AviWriterFilter::AviWriterFilter() : MuxFilter(CLSID_VxAviWriterMS, true) {}

STDMETHODIMP AviWriterFilter::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IWriterFileMode)
        *ppv = static_cast<IWriterFileMode*>(this);
    else if (riid == IID_IWriterSizeLimit)
        *ppv = static_cast<IWriterSizeLimit*>(this);
    else if (riid == IID_IWriterStatistics)
        *ppv = static_cast<IWriterStatistics*>(this);
    else if (riid == IID_IWriterSecondCounter)
        *ppv = static_cast<IWriterSecondCounter*>(this);
    else if (riid == IID_IWriterStreamDescription)
        *ppv = static_cast<IWriterStreamDescription*>(this);
    else if (riid == IID_IWriterAbort)
        *ppv = static_cast<IWriterAbort*>(this);
    else
        return MuxFilter::QueryInterface(riid, ppv);
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) AviWriterFilter::AddRef()
{
    return MuxFilter::AddRef();
}

STDMETHODIMP_(ULONG) AviWriterFilter::Release()
{
    return MuxFilter::Release();
}

STDMETHODIMP AviWriterFilter::GetFileMode(int* mode)
{
    if (!mode)
        return E_POINTER;
    std::lock_guard<std::mutex> lock(m_settingsLock);
    *mode = m_mode;
    return S_OK;
}

STDMETHODIMP AviWriterFilter::SetFileMode(int mode)
{
    // The mode decides which types CheckInputType accepts, so it should be set before the inputs
    // are connected.
    if (mode != WRITER_MODE_AVI && mode != WRITER_MODE_ASF && mode != WRITER_MODE_WMV)
        return E_INVALIDARG;
    if (!Configurable())
        return VFW_E_WRONG_STATE;
    std::lock_guard<std::mutex> lock(m_settingsLock);
    m_mode = mode;
    return S_OK;
}

STDMETHODIMP AviWriterFilter::SetSizeLimit(LONGLONG bytes)
{
    if (bytes < 0)
        return E_INVALIDARG;
    // The qualified name is needed: this method hides the base class's one, and a plain call would
    // call itself without end.
    MuxFilter::SetSizeLimit(bytes);
    return S_OK;
}

// These placeholders fill vtable slots of a COM interface, where callers find methods by position.
STDMETHODIMP AviWriterFilter::Reserved4() { return E_NOTIMPL; }
STDMETHODIMP AviWriterFilter::Reserved5() { return E_NOTIMPL; }
STDMETHODIMP AviWriterFilter::Reserved6() { return E_NOTIMPL; }
STDMETHODIMP AviWriterFilter::Reserved7() { return E_NOTIMPL; }
STDMETHODIMP AviWriterFilter::Reserved8() { return E_NOTIMPL; }
STDMETHODIMP AviWriterFilter::Reserved9() { return E_NOTIMPL; }
STDMETHODIMP AviWriterFilter::Reserved10() { return E_NOTIMPL; }
STDMETHODIMP AviWriterFilter::Reserved11() { return E_NOTIMPL; }
STDMETHODIMP AviWriterFilter::Reserved12() { return E_NOTIMPL; }
STDMETHODIMP AviWriterFilter::Reserved13() { return E_NOTIMPL; }
STDMETHODIMP AviWriterFilter::Reserved14() { return E_NOTIMPL; }
STDMETHODIMP AviWriterFilter::Reserved15() { return E_NOTIMPL; }
STDMETHODIMP AviWriterFilter::Reserved16() { return E_NOTIMPL; }
STDMETHODIMP AviWriterFilter::Reserved17() { return E_NOTIMPL; }

STDMETHODIMP AviWriterFilter::FinishFile()
{
    return CompleteFile();
}

STDMETHODIMP AviWriterFilter::GetBytesWritten(LONGLONG* bytes)
{
    if (!bytes)
        return E_POINTER;
    *bytes = BytesWritten();
    return S_OK;
}

STDMETHODIMP AviWriterFilter::GetCounter(LONGLONG* value, int counter)
{
    if (!value)
        return E_POINTER;
    // Counter 0, the seconds written, is the only one there is.
    if (counter != 0)
        return E_INVALIDARG;
    *value = SecondsWritten();
    return S_OK;
}

STDMETHODIMP AviWriterFilter::BeginDescription()
{
    if (!Configurable())
        return VFW_E_WRONG_STATE;
    // Forgets both descriptions, so a stream not described afterwards is encoded with the defaults
    // in CreateStream instead of settings from an earlier file.
    std::lock_guard<std::mutex> lock(m_settingsLock);
    m_video.reset();
    m_audio.reset();
    return S_OK;
}

STDMETHODIMP AviWriterFilter::DescribeVideoStream(const WriterVideoStreamRecord* record)
{
    if (!record)
        return E_POINTER;
    // Sides must be even and at most 4096, so 640 passes and 641 does not; zero is allowed for
    // sides and rate. The rate test is written as a negated range because comparisons with NaN are
    // false, which makes NaN fail here too.
    if (record->cbSize != VIDEO_RECORD_SIZE || record->lWidth < 0 || record->lHeight < 0 ||
        record->lWidth > MAX_PICTURE_SIDE || record->lHeight > MAX_PICTURE_SIDE || record->lWidth % 2 != 0 ||
        record->lHeight % 2 != 0 || !(record->dFrameRate >= 0 && record->dFrameRate <= 1000))
        return E_INVALIDARG;
    Media::MuxEncoding encoding;
    // Without bEncode the subtype is not looked at and the codec name stays empty, which
    // CreateStream later replaces with its default if the input is uncompressed.
    if (record->bEncode) {
        const char* codec = VideoEncoderFor(record->subtype);
        if (!codec)
            return VFW_E_UNSUPPORTED_VIDEO;
        encoding.codecName = codec;
    }
    encoding.bitRate = record->dwBitrate;
    encoding.width = record->lWidth;
    encoding.height = record->lHeight;
    encoding.frameRate = record->dFrameRate;
    // Zero and negative intervals are all stored as -1.
    encoding.keyFrameInterval = record->lKeyFrameInterval > 0 ? record->lKeyFrameInterval : -1;
    if (!Configurable())
        return VFW_E_WRONG_STATE;
    // The record is checked and converted in a local first, so a refused one leaves the previous
    // description untouched.
    std::lock_guard<std::mutex> lock(m_settingsLock);
    m_video = encoding;
    return S_OK;
}

STDMETHODIMP AviWriterFilter::DescribeAudioStream(const WriterAudioStreamRecord* record)
{
    if (!record)
        return E_POINTER;
    if (record->cbSize != AUDIO_RECORD_SIZE)
        return E_INVALIDARG;
    const WAVEFORMATEX* format = record->pFormat;
    if (!format)
        return E_POINTER;
    // The format block must be exactly the 18-byte WAVEFORMATEX plus its extra bytes: with cbSize
    // 10, cbFormat has to be 28.
    if (record->cbFormat != sizeof(WAVEFORMATEX) + format->cbSize || format->nChannels == 0 ||
        format->nSamplesPerSec == 0)
        return E_INVALIDARG;
    Media::MuxEncoding encoding;
    if (record->bEncode) {
        const char* codec = AudioEncoderFor(record->subtype);
        if (!codec)
            return VFW_E_UNSUPPORTED_AUDIO;
        // The Windows Media audio encoders take at most two channels up to 48 kHz.
        if (format->nChannels > 2 || format->nSamplesPerSec > 48000)
            return VFW_E_UNSUPPORTED_AUDIO;
        encoding.codecName = codec;
    }
    // Bytes per second become bits per second, so 16000 gives 128000. Widening before multiplying
    // keeps large values from overflowing 32 bits.
    encoding.bitRate = static_cast<int64_t>(format->nAvgBytesPerSec) * 8;
    encoding.sampleRate = static_cast<int>(format->nSamplesPerSec);
    encoding.channels = format->nChannels;
    if (!Configurable())
        return VFW_E_WRONG_STATE;
    std::lock_guard<std::mutex> lock(m_settingsLock);
    m_audio = encoding;
    return S_OK;
}

STDMETHODIMP AviWriterFilter::Abort()
{
    return AbortFile();
}

HRESULT AviWriterFilter::PlanFile(Media::MuxPlan* plan)
{
    std::lock_guard<std::mutex> lock(m_settingsLock);
    // ASF and WMV modes share one container; they differ only in whether uncompressed input is
    // encoded here.
    plan->format = m_mode == WRITER_MODE_AVI ? "avi" : "asf";
    return S_OK;
}

HRESULT AviWriterFilter::CheckInputType(int index, const MediaType& type)
{
    int mode = WRITER_MODE_AVI;
    {
        std::lock_guard<std::mutex> lock(m_settingsLock);
        mode = m_mode;
    }
    const GUID& wanted = index == 0 ? MEDIATYPE_Video : MEDIATYPE_Audio;
    // Uncompressed input is accepted here only in WMV mode and only if it suits the pin: video on
    // pin 0, audio on the other. Everything else is left to the base class's rules.
    if (mode == WRITER_MODE_WMV && type.majortype == wanted && Media::IsUncompressedType(type))
        return S_OK;
    return MuxFilter::CheckInputType(index, type);
}

HRESULT AviWriterFilter::CreateStream(int index, const MediaType& type, std::unique_ptr<Media::MuxStream>* stream)
{
    Media::MuxEncoding encoding;
    {
        std::lock_guard<std::mutex> lock(m_settingsLock);
        // This return calls the base class with m_settingsLock still held, so nothing reached from
        // there may take that lock again.
        if (m_mode != WRITER_MODE_WMV || !Media::IsUncompressedType(type))
            return MuxFilter::CreateStream(index, type, stream);
        const std::optional<Media::MuxEncoding>& described = index == 0 ? m_video : m_audio;
        // Copied while locked, since described refers to a member that BeginDescription can reset.
        if (described)
            encoding = *described;
    }
    // The name is empty when the stream was never described or its record did not ask for
    // encoding; any other described settings are kept.
    if (encoding.codecName.empty())
        encoding.codecName = index == 0 ? "wmv2" : "wmav2";
    return Media::CreateEncodingStream(type, encoding, stream);
}
