/*
 * Turns one audio stream into an audio-only file. Taking the settings adds the writer filter and
 * tells it which output type the container needs; connecting then links the source either straight
 * to the filter or through the stream's encoder chain. The settings must come first, since the
 * later steps need the filter they add. m_connected is set once the linking is done and turns a
 * repeated call away. Chapters and progress counters have no support here and answer with fixed
 * values.
 */
#include "Ravlo2/Engine/Writers/CRavloBEAudioWriter.h"

#include "Ravlo2/Engine/Writers/WriterFilterCalls.h"

#include "Media/Filters/MuxInterfaces.h"

namespace {

HRESULT OutputTypeOf(LONG container, GUID* type)
{
    // MP3 and MPA share one MPEG output type. MP4 is a known container that this writer can't
    // produce, so it gets E_NOTIMPL, while a value outside the list gets E_INVALIDARG; in both
    // cases *type keeps its old value.
    switch (container) {
    case CONTAINERFORMAT_AUDIO_MP3:
    case CONTAINERFORMAT_AUDIO_MPA:
        *type = AUDIO_WRITER_OUTPUT_MPEG;
        return S_OK;
    case CONTAINERFORMAT_AUDIO_OGG:
        *type = AUDIO_WRITER_OUTPUT_OGG;
        return S_OK;
    case CONTAINERFORMAT_AUDIO_WMA:
        *type = AUDIO_WRITER_OUTPUT_WMA;
        return S_OK;
    case CONTAINERFORMAT_AUDIO_WAVE:
        *type = AUDIO_WRITER_OUTPUT_WAVE;
        return S_OK;
    case CONTAINERFORMAT_AUDIO_MP4:
        return E_NOTIMPL;
    default:
        return E_INVALIDARG;
    }
}

} // namespace

CRavloBEAudioWriter::CRavloBEAudioWriter(CRavloBaseManager* graph) : CRavloBEBaseWriter(graph)
{
    m_writerClsid = CLSID_VxAudioWriter;
}

HRESULT CRavloBEAudioWriter::SetFileFormatSettings(CRavloBECmFileFormatSettings* settings)
{
    CPSAutoLock lock(m_lock);
    HRESULT hr = TakeSettingsAndAddWriter(settings, u"ZRV5 Audio Writer");
    if (FAILED(hr))
        return hr;
    // The output type is set through an interface of the filter, so the filter has to be in place
    // before this query.
    ComPtr<IAudioWriterOutputType> output;
    hr = m_writerFilter.As(IID_IAudioWriterOutputType, &output);
    if (FAILED(hr))
        return hr;
    GUID type = GUID_NULL;
    hr = OutputTypeOf(ContainerFormat(), &type);
    if (SUCCEEDED(hr))
        hr = output->SetOutputType(type);
    if (FAILED(hr))
        Reset();
    return hr;
}

HRESULT CRavloBEAudioWriter::ConnectStreams(IRavloCnManager* source, LONG)
{
    CPSAutoLock lock(m_lock);
    if (!m_writerFilter || !source)
        return E_POINTER;
    // Validate takes m_lock again, so the lock must be re-entrant for the same thread. It also
    // guarantees the one stream that front() below relies on.
    if (FAILED(Validate()))
        return E_INVALIDARG;
    if (m_connected)
        return S_FALSE;
    // A source with no audio pin, or with several, connects nothing and still counts as done.
    if (source->GetPinCount(RAVLO_STREAM_AUDIO) != 1) {
        m_connected = true;
        return S_OK;
    }
    CRavloBEBaseAudioStream* audio = m_audioStreams.front().get();
    CRavloBECmAudioSettings* settings = audio->GetSettings();
    if (!settings)
        return E_INVALIDARG;
    IPin* sourcePin = source->GetPin(RAVLO_STREAM_AUDIO, 0);
    HRESULT hr = S_OK;
    // Direct audio goes to writer input 1 as it is, encoded audio to input 0.
    if (settings->bDirectStream.GetValue()) {
        if (!sourcePin)
            return E_FAIL;
        hr = ConnectPins(sourcePin, 1);
    } else {
        // The order matters: the chain has to exist before its encoder is configured, and the
        // output pin is asked for last.
        hr = audio->BuildChain(source->GetPinMediaType(RAVLO_STREAM_AUDIO, 0), sourcePin);
        if (SUCCEEDED(hr))
            hr = audio->ConfigureEncoder(m_settings.get());
        ComPtr<IPin> output;
        if (SUCCEEDED(hr))
            hr = audio->GetOutputPin(&output);
        if (SUCCEEDED(hr))
            hr = ConnectPins(output, 0);
    }
    if (FAILED(hr))
        return hr;
    m_connected = true;
    return S_OK;
}

HRESULT CRavloBEAudioWriter::PrepareStreams(void*)
{
    CPSAutoLock lock(m_lock);
    return S_OK;
}

HRESULT CRavloBEAudioWriter::SetChapters(CRavloBEJobEntry* job) { return job ? S_FALSE : E_POINTER; }

HRESULT CRavloBEAudioWriter::SetMetadata(CRavloBEJobEntry* job)
{
    if (!m_writerFilter || !job)
        return E_POINTER;
    CRavloMediaComment* metadata = job->GetMediaComment();
    ComPtr<IAudioWriterMetadata> tags;
    // Tags are optional, so a job without them or a filter without the interface gives S_FALSE and
    // not an error.
    if (!metadata || FAILED(m_writerFilter.As(IID_IAudioWriterMetadata, &tags)))
        return S_FALSE;
    ULONG count = 0;
    if (FAILED(metadata->GetCount(&count)) || count == 0)
        return S_FALSE;
    for (ULONG i = 0; i < count; ++i) {
        char name[CRavloMediaComment::kItemNameBufferChars] = {};
        char value[CRavloMediaComment::kItemValueBufferChars] = {};
        // An item that can't be read is skipped and the rest are still passed on.
        if (SUCCEEDED(metadata->GetItem(i, name, value)))
            tags->SetMetadataItem(name, value);
    }
    return S_OK;
}

HRESULT CRavloBEAudioWriter::SetFileName(const char* name, LONG)
{
    CPSAutoLock lock(m_lock);
    if (!m_writerFilter || !name)
        return E_POINTER;
    return SetSinkFileName(m_writerFilter, name, false, 0);
}

HRESULT CRavloBEAudioWriter::GetFileName(std::string* name)
{
    CPSAutoLock lock(m_lock);
    return GetSinkFileName(name);
}

// There is no byte count to report; -1 can't be mistaken for a file of 0 bytes.
LONGLONG CRavloBEAudioWriter::GetBytesWritten() { return -1; }

LONGLONG CRavloBEAudioWriter::GetSecondCounter() { return -1; }

HRESULT CRavloBEAudioWriter::Finish()
{
    CPSAutoLock lock(m_lock);
    return S_OK;
}

HRESULT CRavloBEAudioWriter::Validate()
{
    CPSAutoLock lock(m_lock);
    if (!m_writerFilter)
        return E_POINTER;
    return m_audioStreams.size() == 1 ? S_OK : E_FAIL;
}

HRESULT CRavloBEAudioWriter::Abort() { return S_FALSE; }
