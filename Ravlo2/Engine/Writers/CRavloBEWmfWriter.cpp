/*
 * Links one video stream and any audio streams to the writer filter and then describes each
 * described stream's format to it in a record. SetFileFormatSettings comes first: it takes the
 * settings, adds the filter and picks the extension that SetFileName passes on. ConnectStreams
 * then links the pins and ends in DescribeStreams, which reads the codec settings of the first
 * video and first audio stream. Apart from Abort and the two counters, the public methods hold
 * m_lock while they run.
 */
#include "Ravlo2/Engine/Writers/CRavloBEWmfWriter.h"

#include "Ravlo2/Engine/CRavloFiltersManager.h"
#include "Ravlo2/Engine/GraphUtilities.h"

#include "Filters/VxADPCMCodec/AdpcmCodecConfig.h"

namespace {

const std::vector<GUID> UNCOMPRESSED_VIDEO = {MEDIASUBTYPE_YV12, MEDIASUBTYPE_YUY2, MEDIASUBTYPE_RGB32,
                                              MEDIASUBTYPE_RGB24};

// Containers whose video still goes through ConnectChainVideo when pass is not 0. For WMV a pass
// of 1 or 2 links no chain video, and ConnectStreams goes straight on to the audio.
bool ExchangesTestRenderer(LONG container)
{
    return container == CONTAINERFORMAT_NINTENDO || container == CONTAINERFORMAT_ASF;
}

} // namespace

CRavloBEWmfWriter::CRavloBEWmfWriter(CRavloBaseManager* graph) : CRavloBEBaseWriter(graph)
{
    m_writerClsid = CLSID_VxAviWriterMS;
}

HRESULT CRavloBEWmfWriter::SetFileFormatSettings(CRavloBECmFileFormatSettings* settings)
{
    CPSAutoLock lock(m_lock);
    HRESULT hr = TakeSettingsAndAddWriter(settings, u"ASF/WMF Writer");
    if (FAILED(hr))
        return hr;
    int fileMode = 0;
    switch (ContainerFormat()) {
    case CONTAINERFORMAT_WMV:
        fileMode = WRITER_MODE_WMV;
        m_extension = ".wmv";
        break;
    // Both containers share the writer mode and extension; they part only in DescribeStreams,
    // where each has its own record variant.
    case CONTAINERFORMAT_NINTENDO:
    case CONTAINERFORMAT_ASF:
        fileMode = WRITER_MODE_ASF;
        m_extension = ".asf";
        break;
    default:
        // The settings have already been taken at this point, so a container this writer does not
        // serve goes through Reset before the error is returned.
        Reset();
        return E_INVALIDARG;
    }
    return SetWriterModeAndSizeLimit(fileMode);
}

// Passes 1 and 2 are handed to the shared helpers, and only pass 0 builds the chain here. Any
// other pass succeeds without linking anything.
HRESULT CRavloBEWmfWriter::ConnectChainVideo(IRavloCnManager* source, LONG pass)
{
    if (pass == 1)
        return ConnectFirstPassVideo(source, true);
    if (pass == 2)
        return ConnectSecondPassVideo(u"Mp4 Writer");
    if (pass != 0)
        return S_OK;
    IPin* sourcePin = source->GetPin(RAVLO_STREAM_VIDEO, 0);
    if (!sourcePin)
        return E_FAIL;
    AM_MEDIA_TYPE found = {};
    HRESULT hr = GetFirstVideoMediaType(sourcePin, &found, VIDEOTYPE_ANY_FORMAT, &UNCOMPRESSED_VIDEO);
    if (FAILED(hr))
        return hr;
    // The order matters: FreeMediaType releases the format block that found refers to, so type has
    // to be built before it.
    MediaType type(found);
    FreeMediaType(found);
    CRavloBEBaseVideoStream* video = m_videoStreams.front().get();
    hr = video->BuildChain(sourcePin, &type);
    MediaType context;
    if (SUCCEEDED(hr))
        hr = video->ConfigureEncoder(m_settings.get(), 0, &context);
    ComPtr<IPin> output;
    if (SUCCEEDED(hr))
        hr = video->GetOutputPin(&output);
    return SUCCEEDED(hr) ? ConnectPins(output, 0) : hr;
}

// A first pass over chain video returns right after the video is linked, without audio, stream
// records or m_connected. Direct video does not look at pass, so it always goes on to the audio.
HRESULT CRavloBEWmfWriter::ConnectStreams(IRavloCnManager* source, LONG pass)
{
    CPSAutoLock lock(m_lock);
    HRESULT hr = ReadyToConnectVideo(source);
    // Success codes other than S_OK also end the call here and reach the caller unchanged.
    if (hr != S_OK)
        return hr;
    const LONG container = ContainerFormat();
    if (VideoIsDirect()) {
        hr = ConnectDirectVideo(source);
    } else if (pass == 0 || ExchangesTestRenderer(container)) {
        hr = ConnectChainVideo(source, pass);
        if (SUCCEEDED(hr) && pass == 1)
            return hr;
    }
    if (SUCCEEDED(hr))
        hr = ConnectAudioStreams(source, true);
    if (SUCCEEDED(hr))
        hr = DescribeStreams();
    if (FAILED(hr))
        return hr;
    m_connected = true;
    return S_OK;
}

HRESULT CRavloBEWmfWriter::DescribeStreams()
{
    WmfRecordVariant variant = WmfRecordVariant::Wmv;
    switch (ContainerFormat()) {
    case CONTAINERFORMAT_WMV:
        variant = WmfRecordVariant::Wmv;
        break;
    case CONTAINERFORMAT_ASF:
        variant = WmfRecordVariant::Asf;
        break;
    case CONTAINERFORMAT_NINTENDO:
        variant = WmfRecordVariant::Nintendo;
        break;
    default:
        return E_INVALIDARG;
    }
    if (m_videoStreams.empty() || !m_videoStreams.front())
        return E_INVALIDARG;
    CRavloBEBaseVideoStream* video = m_videoStreams.front().get();
    CRavloBECmVideoSettingWMV* wmv = video->GetWmvSettings();
    CRavloBECmVideoSettingZRV5* zrv5 = video->GetZrv5Settings();
    // The WMV variant needs WMV settings and the other two need ZRV5 settings. Checking this
    // before BeginDescription means no description is started for a stream that cannot be
    // described.
    if (variant == WmfRecordVariant::Wmv ? !wmv : !zrv5)
        return E_POINTER;
    ComPtr<IWriterStreamDescription> description;
    HRESULT hr = m_writerFilter.As(IID_IWriterStreamDescription, &description);
    if (SUCCEEDED(hr))
        hr = description->BeginDescription();
    if (FAILED(hr))
        return hr;
    int width = wmv ? wmv->iResize_width.GetValue() : zrv5->iResize_width.GetValue();
    int height = wmv ? wmv->iResize_height.GetValue() : zrv5->iResize_height.GetValue();
    // ASF records carry the size exactly as set. The other variants let AdjustPictureSize change
    // width and height, using the writer's first input pin and the source aspect ratio.
    if (variant != WmfRecordVariant::Asf) {
        ComPtr<IPin> input;
        hr = GetInputPin(m_writerFilter, 0, &input);
        if (FAILED(hr))
            return hr;
        bool resize = false;
        const bool keepAspect = wmv ? wmv->bKeepAspectRatio.GetValue() : zrv5->bKeepAspectRatio.GetValue();
        hr = AdjustPictureSize(&width, &height, input, &resize, keepAspect, m_sourceAspectX, m_sourceAspectY);
        if (FAILED(hr))
            return hr;
    }
    const double frameRate = m_settings->dFrameRate.GetValue();
    WriterVideoStreamRecord videoRecord;
    if (variant == WmfRecordVariant::Wmv)
        FillWmvVideoRecord(*wmv, frameRate, width, height, &videoRecord);
    else
        FillZrv5VideoRecord(*zrv5, variant, frameRate, width, height, &videoRecord);
    hr = description->DescribeVideoStream(&videoRecord);
    if (FAILED(hr))
        return hr;
    // A file without audio is complete once its video record is accepted.
    if (m_audioStreams.empty() || !m_audioStreams.front())
        return S_OK;
    hr = DescribeAudioStream(description, variant);
    // DescribeAudioStream answers S_FALSE for audio it has no record for; that counts as success
    // and becomes S_OK here.
    return FAILED(hr) ? hr : S_OK;
}

// The record points into format, so both locals must live until the filter's DescribeAudioStream
// has returned. Missing settings give S_FALSE for WMV and ASF but E_POINTER for the Nintendo
// variant, where G.726 is required.
HRESULT CRavloBEWmfWriter::DescribeAudioStream(IWriterStreamDescription* description, WmfRecordVariant variant)
{
    CRavloBEBaseAudioStream* audio = m_audioStreams.front().get();
    WmfAudioFormat format;
    WriterAudioStreamRecord record;
    HRESULT hr = S_OK;
    switch (variant) {
    case WmfRecordVariant::Wmv:
        if (!audio->GetWmaSettings())
            return S_FALSE;
        FillWmaAudioRecord(*audio->GetWmaSettings(), &format, &record);
        break;
    case WmfRecordVariant::Nintendo:
        if (!audio->GetG726Settings())
            return E_POINTER;
        hr = FillG726AudioRecord(*audio->GetG726Settings(), &format, &record);
        break;
    case WmfRecordVariant::Asf:
        if (audio->GetImaAdpcmSettings()) {
            FillImaAdpcmAudioRecord(*audio->GetImaAdpcmSettings(), &format, &record);
            // The record is already filled, but its pFormat points at this block, so what the
            // codec writes into it is seen through the record as well.
            hr = CompleteImaAdpcmFormat(&format);
        } else if (audio->GetLameSettings()) {
            FillMp3AudioRecord(*audio->GetLameSettings(), &format, &record);
        } else {
            return S_FALSE;
        }
        break;
    }
    return SUCCEEDED(hr) ? description->DescribeAudioStream(&record) : hr;
}

HRESULT CRavloBEWmfWriter::CompleteImaAdpcmFormat(WmfAudioFormat* format)
{
    CRavloFiltersManager catalogue;
    ComPtr<IBaseFilter> codec;
    HRESULT hr = catalogue.CreateFilter(&codec, CLSID_VxAdpcmCodec);
    ComPtr<AdpcmCodecConfig> config;
    if (SUCCEEDED(hr))
        hr = codec.As(IID_AdpcmCodecConfig, &config);
    if (SUCCEEDED(hr))
        hr = config->CompleteFormat(&format->format, &format->format);
    return hr;
}

HRESULT CRavloBEWmfWriter::PrepareStreams(void*)
{
    // Nothing is left to prepare, as ConnectStreams does the linking; the call only waits for the
    // lock.
    CPSAutoLock lock(m_lock);
    return S_OK;
}

HRESULT CRavloBEWmfWriter::SetFileName(const char* name, LONG)
{
    CPSAutoLock lock(m_lock);
    return SetSinkFileNameWithExtension(name, m_extension, &m_fullFileName);
}

HRESULT CRavloBEWmfWriter::GetFileName(std::string* name)
{
    CPSAutoLock lock(m_lock);
    return GetSinkFileName(name);
}

LONGLONG CRavloBEWmfWriter::GetBytesWritten() { return -1; }

LONGLONG CRavloBEWmfWriter::GetSecondCounter() { return -1; }

HRESULT CRavloBEWmfWriter::Finish()
{
    CPSAutoLock lock(m_lock);
    return S_OK;
}

HRESULT CRavloBEWmfWriter::Validate()
{
    CPSAutoLock lock(m_lock);
    if (!m_writerFilter)
        return E_POINTER;
    // Exactly one video stream is required: none or two give E_FAIL. Audio streams are not looked
    // at.
    return m_videoStreams.size() == 1 ? S_OK : E_FAIL;
}

// Takes no lock, so it does not wait for a ConnectStreams running on another thread. A filter
// without IWriterAbort gives S_FALSE, and the result of the filter's own Abort is not passed on.
HRESULT CRavloBEWmfWriter::Abort()
{
    IBaseFilter* filter = m_writerFilter.Get();
    if (!filter)
        return E_POINTER;
    ComPtr<IWriterAbort> abort;
    if (FAILED(ComPtr<IBaseFilter>(filter).As(IID_IWriterAbort, &abort)))
        return S_FALSE;
    abort->Abort();
    return S_OK;
}
