/*
 * Configures a muxing base class to write one audio stream into a container picked by the output
 * type. SetOutputType and SetMetadataItem store settings while the filter is still configurable.
 * CheckInputType admits connections according to that type, PlanFile turns it into a libavformat
 * format name and tags, and CreateStream chooses between the base class's stream and a WMA
 * encoder. The type and tags are shared under m_settingsLock, and PlanFile fails if no type has
 * been set.
 */
#include "AudioWriterFilter.h"

#include "Media/MediaTypeMapping.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"

#include <cstring>

namespace {

// Both limits count characters without the terminating zero: a 19-character name is accepted, one
// of 20 is refused.
constexpr size_t MAX_TAG_NAME = 19;
constexpr size_t MAX_TAG_VALUE = 159;

bool IsMpegAudio(AVCodecID codec)
{
    return codec == AV_CODEC_ID_MP3 || codec == AV_CODEC_ID_MP2 || codec == AV_CODEC_ID_MP1;
}

AVCodecID CodecOf(const AM_MEDIA_TYPE& type)
{
    Media::ParametersPtr parameters(avcodec_parameters_alloc());
    AVRational frameRate = {0, 1};
    // The call wants somewhere to put a frame rate; for audio it is discarded. A failed allocation
    // and an unmapped type both come out as AV_CODEC_ID_NONE.
    if (!parameters || FAILED(Media::CodecFromMediaType(type, parameters.get(), &frameRate)))
        return AV_CODEC_ID_NONE;
    return parameters->codec_id;
}

} // namespace

AudioWriterFilter::AudioWriterFilter() : MuxFilter(CLSID_VxAudioWriter, false) {}

STDMETHODIMP AudioWriterFilter::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    // Each interface is a separate base with its own vtable, so the pointer must be cast to
    // exactly the one asked for.
    if (riid == IID_IAudioWriterOutputType)
        *ppv = static_cast<IAudioWriterOutputType*>(this);
    else if (riid == IID_IAudioWriterMetadata)
        *ppv = static_cast<IAudioWriterMetadata*>(this);
    else
        return MuxFilter::QueryInterface(riid, ppv);
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) AudioWriterFilter::AddRef()
{
    return MuxFilter::AddRef();
}

STDMETHODIMP_(ULONG) AudioWriterFilter::Release()
{
    return MuxFilter::Release();
}

STDMETHODIMP AudioWriterFilter::SetOutputType(REFGUID type)
{
    if (type != AUDIO_WRITER_OUTPUT_MPEG && type != AUDIO_WRITER_OUTPUT_OGG && type != AUDIO_WRITER_OUTPUT_WMA &&
        type != AUDIO_WRITER_OUTPUT_WAVE)
        return E_INVALIDARG;
    if (!Configurable())
        return VFW_E_WRONG_STATE;
    std::lock_guard<std::mutex> lock(m_settingsLock);
    m_outputType = type;
    return S_OK;
}

STDMETHODIMP AudioWriterFilter::SetMetadataItem(const char* name, const char* value)
{
    if (!name || !value)
        return E_POINTER;
    const size_t nameLength = std::strlen(name);
    if (nameLength == 0 || nameLength > MAX_TAG_NAME || std::strlen(value) > MAX_TAG_VALUE)
        return E_INVALIDARG;
    if (!Configurable())
        return VFW_E_WRONG_STATE;
    std::lock_guard<std::mutex> lock(m_settingsLock);
    // Setting a known name replaces its text in place, keeping the original order. The comparison
    // is case-sensitive, so "title" and "Title" are two tags, and an empty value is stored rather
    // than removing the tag.
    for (auto& [tag, text] : m_tags)
        if (tag == name) {
            text = value;
            return S_OK;
        }
    m_tags.emplace_back(name, value);
    return S_OK;
}

// The first connected pin is enough, since CheckInputType refuses a second connection. PlanFile
// calls this with m_settingsLock held, and std::mutex is not recursive, so it must not take that
// lock.
AVCodecID AudioWriterFilter::ConnectedCodec() const
{
    for (int index = 0; index < PinCount(); ++index) {
        const PinBase* pin = PinAt(index);
        if (pin->IsConnected())
            return CodecOf(pin->CurrentMediaType());
    }
    return AV_CODEC_ID_NONE;
}

HRESULT AudioWriterFilter::PlanFile(Media::MuxPlan* plan)
{
    std::lock_guard<std::mutex> lock(m_settingsLock);
    if (m_outputType == AUDIO_WRITER_OUTPUT_MPEG)
        // libavformat's MP3 writer takes Layer III only; other layers go raw, untagged.
        plan->format = ConnectedCodec() == AV_CODEC_ID_MP3 ? "mp3" : "mp2";
    else if (m_outputType == AUDIO_WRITER_OUTPUT_OGG)
        plan->format = "ogg";
    else if (m_outputType == AUDIO_WRITER_OUTPUT_WMA)
        plan->format = "asf";
    else if (m_outputType == AUDIO_WRITER_OUTPUT_WAVE)
        plan->format = "wav";
    else
        return VFW_E_WRONG_STATE;
    plan->metadata = m_tags;
    return S_OK;
}

HRESULT AudioWriterFilter::CheckInputType(int index, const MediaType& type)
{
    if (type.majortype != MEDIATYPE_Audio)
        return VFW_E_TYPE_NOT_ACCEPTED;
    // Looks at the opposite pin: index 0 checks pin 1, index 1 checks pin 0. Either input may be
    // used, but not both.
    const PinBase* other = PinAt(index == 0 ? 1 : 0);
    if (other && other->IsConnected())
        return VFW_E_TYPE_NOT_ACCEPTED;
    GUID output = GUID_NULL;
    {
        std::lock_guard<std::mutex> lock(m_settingsLock);
        output = m_outputType;
    }
    // WMA is the one type encoded here, so it needs uncompressed input, and already compressed
    // audio is turned away.
    if (output == AUDIO_WRITER_OUTPUT_WMA)
        return Media::IsUncompressedType(type) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    const AVCodecID codec = CodecOf(type);
    if (output == AUDIO_WRITER_OUTPUT_MPEG)
        return IsMpegAudio(codec) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    if (output == AUDIO_WRITER_OUTPUT_WAVE) {
        // The size is checked before the cast, because a shorter format block would be read past
        // its end. Only the plain PCM tag passes; the extensible form is refused.
        const auto* format = type.formattype == FORMAT_WaveFormatEx && type.cbFormat >= sizeof(WAVEFORMATEX)
                                 ? reinterpret_cast<const WAVEFORMATEX*>(type.pbFormat)
                                 : nullptr;
        return format && format->wFormatTag == WAVE_FORMAT_PCM && codec != AV_CODEC_ID_NONE ? S_OK
                                                                                             : VFW_E_TYPE_NOT_ACCEPTED;
    }
    // Index 1 is passed whichever pin is asking, so both inputs get the same check from the base
    // class.
    return MuxFilter::CheckInputType(1, type);
}

HRESULT AudioWriterFilter::CreateStream(int index, const MediaType& type, std::unique_ptr<Media::MuxStream>* stream)
{
    bool encode = false;
    {
        // The setting is copied out so that the stream is created without the lock held.
        std::lock_guard<std::mutex> lock(m_settingsLock);
        encode = m_outputType == AUDIO_WRITER_OUTPUT_WMA;
    }
    if (!encode)
        return MuxFilter::CreateStream(index, type, stream);
    Media::MuxEncoding encoding;
    // Only the encoder is named; bit rate, sample rate and channels keep the defaults of
    // MuxEncoding.
    encoding.codecName = "wmav2";
    return Media::CreateEncodingStream(type, encoding, stream);
}
