// The media analyser's analyses of media files: a demuxer or splitter's
// output pins in a private graph, or the system media detector.

#include "Ravlo2/Engine/CRavloPlayerMediaDetector.h"

#include "Filters/VxTRnd/TestRendererTypes.h"
#include "Ravlo2/Engine/CRavloFiltersManager.h"
#include "Ravlo2/Engine/CRavloGraph.h"
#include "Ravlo2/Engine/Sources/CRavloFilterList.h"
#include "Ravlo2/Engine/Sources/SourceTypeDetection.h"

#include "Platform/Com/Bstr.h"
#include "Platform/Com/ComApi.h"
#include "Platform/DirectShow/Interfaces/MediaDetInterfaces.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"
#include "Platform/DirectShow/Interfaces/SeekingInterfaces.h"
#include "Platform/DirectShow/Mapper/SourceRule.h"

#include <cstring>

namespace {

constexpr CLSID CLSID_VxMpegDemuxer = {0x7CEAB443, 0x32F2, 0x4415, {0xB7, 0x00, 0x50, 0xC4, 0x43, 0x34, 0x45, 0x09}};
constexpr CLSID CLSID_FlashDemuxer = {0x98C8DB7E, 0x8E1B, 0x41F3, {0xBB, 0xDE, 0x67, 0x0E, 0x9D, 0x7F, 0xB8, 0xF2}};
constexpr CLSID CLSID_VxMp4Source = {0x6A633BD6, 0x10ED, 0x4D82, {0x8D, 0x2B, 0x4D, 0x20, 0x60, 0x46, 0x26, 0x1C}};
constexpr CLSID CLSID_DvSplitter = {0x4EB31670, 0x9FC6, 0x11CF, {0xAF, 0x6E, 0x00, 0xAA, 0x00, 0xB6, 0x7A, 0x42}};
// Stored as the format tag of Vorbis records, whose format block is read only for channels and
// rates.
constexpr WORD kVorbisFormatTag = 0x674F;

constexpr ULONG kTrialRenderers = 50;
// DirectShow media time counts units of 100 nanoseconds: 25,000,000 units are 2.5 seconds.
constexpr double kUnitsPerSecond = 10000000.0;

// The pin's duration through its IMediaSeeking; 0 without one.
LONGLONG PinDuration(IPin* pin)
{
    ComPtr<IMediaSeeking> seeking;
    LONGLONG duration = 0;
    // The result of GetDuration is not tested, so a pin that cannot tell its length still gets a
    // record.
    if (SUCCEEDED(pin->QueryInterface(IID_IMediaSeeking, seeking.ReleaseAndGetVoidAddressOf())))
        seeking->GetDuration(&duration);
    return duration;
}

// Cuts a name longer than 511 characters. strncpy adds no terminator when it fills its limit, so
// the last byte is set separately.
void SetCodecName(char (&field)[512], const char* name)
{
    std::strncpy(field, name, sizeof(field) - 1);
    field[sizeof(field) - 1] = '\0';
}

// Copies the value out because a format block promises no alignment for T. The caller must have
// checked that offset + sizeof(T) lies within the block.
template <class T>
T ReadBlock(const BYTE* block, size_t offset)
{
    T value;
    std::memcpy(&value, block + offset, sizeof(value));
    return value;
}

} // namespace

// Walks the matching output pins by index until the lookup fails, first video, then audio. Records
// are appended, so the caller clears the lists beforehand. The given codec name goes into each
// video record; audio records get none here.
void CRavloPlayerMediaDetector::AddPinRecords(IBaseFilter* filter, const char* videoCodecName)
{
    ComPtr<IPin> pin;
    for (ULONG i = 0; SUCCEEDED(GetOutputPinWithMediaType(filter, i, MEDIATYPE_Video, nullptr, &pin)); ++i) {
        VideoStreamRecord record;
        // A pin that cannot be described is passed over without ending the search. Video demands
        // exactly S_OK, whereas audio below accepts any success code.
        if (GetVideoStreamInfo(pin, &record) != S_OK)
            continue;
        SetCodecName(record.szCodecName, videoCodecName);
        record.rtDuration = PinDuration(pin);
        record.dDurationSeconds = static_cast<double>(record.rtDuration) / kUnitsPerSecond;
        // Numbers the stored records, not the pins: if the second of three video pins is passed
        // over, the others become 0 and 1. Taken before push_back, the size equals the new
        // record's position.
        record.lStreamIndex = static_cast<LONG>(m_videoStreams.size());
        m_videoStreams.push_back(record);
    }
    for (ULONG i = 0; SUCCEEDED(GetOutputPinWithMediaType(filter, i, MEDIATYPE_Audio, nullptr, &pin)); ++i) {
        AudioStreamRecord record;
        if (FAILED(GetAudioStreamInfo(pin, &record)))
            continue;
        record.dDurationSeconds = static_cast<double>(PinDuration(pin)) / kUnitsPerSecond;
        record.lStreamIndex = static_cast<LONG>(m_audioStreams.size());
        m_audioStreams.push_back(record);
    }
}

// Chooses the analysis by detected type. For MPEG, MP4 and FLV the chosen analysis is final and
// its failure is returned. Other types are first rendered on trial, and the media detector runs
// only if that fails.
HRESULT CRavloPlayerMediaDetector::AnalyseMediaFile()
{
    m_sourceFilter.Reset();
    m_videoStreams.clear();
    m_audioStreams.clear();
    if (m_mediaType == MEDIASUBTYPE_MPEG2_PROGRAM || m_mediaType == MEDIASUBTYPE_MPEG2_TRANSPORT ||
        m_mediaType == MEDIASUBTYPE_MPEG2_VIDEO || m_mediaType == MEDIASUBTYPE_MPEG1Video)
        return AnalyseMpeg();
    if (m_mediaType == GUID_FileTypeMP4)
        return AnalyseMp4();
    if (m_mediaType == GUID_FileTypeFLV)
        return AnalyseFlv();
    const HRESULT hr = AnalyseByTrialRender();
    if (SUCCEEDED(hr))
        return hr;
    // Nothing half-found by the trial stays beside what the detector finds.
    m_videoStreams.clear();
    m_audioStreams.clear();
    return AnalyseWithMediaDetector();
}

// Builds file reader and demuxer in a graph that lives only for this call, connects them and
// records the demuxer's output pins. The graph is never run. Finding no usable stream counts as
// failure, so success here means at least one record.
HRESULT CRavloPlayerMediaDetector::AnalyseDemuxer(REFCLSID demuxerClsid, LPCWSTR name, bool listStreams,
                                                  const char* codecName)
{
    try {
        HRESULT hr = S_OK;
        CRavloGraph graph(&hr);
        if (FAILED(hr))
            return hr;
        // This and the pointers below are declared after the graph, so every return releases them
        // before the graph is destroyed.
        ComPtr<IBaseFilter> reader;
        hr = graph.AddFilterByCLSID(CLSID_AsyncReader, &reader, u"File Source");
        if (FAILED(hr))
            return hr;
        ComPtr<IFileSourceFilter> load;
        hr = reader.As(IID_IFileSourceFilter, &load);
        if (FAILED(hr))
            return hr;
        // The file is loaded before the pins are connected, since the demuxer learns its streams
        // from the reader's data.
        hr = load->Load(m_widePath.c_str(), nullptr);
        if (FAILED(hr))
            return hr;
        ComPtr<IBaseFilter> demuxer;
        hr = graph.AddFilterByCLSID(demuxerClsid, &demuxer, name);
        if (FAILED(hr))
            return hr;
        ComPtr<IPin> readerOut;
        ComPtr<IPin> demuxerIn;
        // hr carries through the three steps, so Connect is reached only with both pins found.
        hr = GetOutputPin(reader, 0, &readerOut);
        if (SUCCEEDED(hr))
            hr = GetInputPin(demuxer, 0, &demuxerIn);
        if (SUCCEEDED(hr))
            hr = graph.GetGraphBuilder()->Connect(readerOut, demuxerIn);
        if (FAILED(hr))
            return hr;
        ComPtr<IAMStreamSelect> select;
        DWORD count = 0;
        if (listStreams && SUCCEEDED(demuxer.As(IID_IAMStreamSelect, &select)) && SUCCEEDED(select->Count(&count))) {
            for (DWORD i = 0; i < count; ++i) {
                AM_MEDIA_TYPE* type = nullptr;
                WCHAR* streamName = nullptr;
                IUnknown* object = nullptr;
                IUnknown* unknown = nullptr;
                DWORD flags = 0;
                LCID locale = 0;
                DWORD group = 0;
                if (FAILED(select->Info(static_cast<LONG>(i), &type, &flags, &locale, &group, &streamName, &object,
                                        &unknown)))
                    continue;
                // Info gives its media type, name and object references to the caller, so each is
                // released on every pass.
                DeleteMediaType(type);
                CoTaskMemFree(streamName);
                if (object)
                    object->Release();
                if (unknown)
                    unknown->Release();
            }
        }
        AddPinRecords(demuxer, codecName);
        return m_videoStreams.empty() && m_audioStreams.empty() ? E_INVALIDARG : S_OK;
    } catch (...) {
        // Keeps an exception, such as a failed allocation while records are added, from crossing
        // the COM methods above. RunAnalysis then clears the partial result.
        return E_FAIL;
    }
}

HRESULT CRavloPlayerMediaDetector::AnalyseMpeg()
{
    // Program, transport and elementary MPEG-2 streams all get the name "MPEG2"; only the MPEG-1
    // video type gets "MPEG1".
    return AnalyseDemuxer(CLSID_VxMpegDemuxer, u"VX MPEG Demuxer", true,
                          m_mediaType == MEDIASUBTYPE_MPEG1Video ? "MPEG1" : "MPEG2");
}

HRESULT CRavloPlayerMediaDetector::AnalyseFlv()
{
    return AnalyseDemuxer(CLSID_FlashDemuxer, u"Flash Demuxer", false, "FLV");
}

// Needs no graph: the source filter loads and splits the file itself, so its output pins are
// examined directly. As in AnalyseDemuxer, no usable stream is a failure.
HRESULT CRavloPlayerMediaDetector::AnalyseMp4()
{
    try {
        CRavloFiltersManager catalogue;
        ComPtr<IBaseFilter> source;
        HRESULT hr = catalogue.CreateFilter(&source, CLSID_VxMp4Source);
        if (FAILED(hr))
            return hr;
        ComPtr<IFileSourceFilter> load;
        hr = source.As(IID_IFileSourceFilter, &load);
        if (FAILED(hr))
            return hr;
        hr = load->Load(m_widePath.c_str(), nullptr);
        if (FAILED(hr))
            return hr;
        AddPinRecords(source, "MPEG4");
        return m_videoStreams.empty() && m_audioStreams.empty() ? E_INVALIDARG : S_OK;
    } catch (...) {
        return E_FAIL;
    }
}

// Handles types without a demuxer of their own in two stages. A trial rendering to test renderers
// shows which source and splitter accept the file; then the graph is emptied, and just those two
// are put back so the splitter's pins can be read.
HRESULT CRavloPlayerMediaDetector::AnalyseByTrialRender()
{
    try {
        HRESULT hr = S_OK;
        CRavloGraph graph(&hr);
        if (FAILED(hr))
            return hr;
        IGraphBuilder* builder = graph.GetGraphBuilder();
        CRavloFilterList renderers;
        ComPtr<IBaseFilter> source;
        CLSID sourceClsid = GUID_NULL;
        CLSID splitterClsid = GUID_NULL;
        hr = TrialRenderFile(graph, CLSID_VxTestRenderer, kTrialRenderers, m_widePath.c_str(), &renderers, &source,
                             &sourceClsid, &splitterClsid);
        if (FAILED(hr))
            return hr;
        // The splitter names the parser, or the source does when it splits the file itself. The
        // same class id replaces the detected type, so GetMediaType reports it afterwards. Both
        // members keep it even if a later step fails.
        m_mediaType = m_sourceClsid = splitterClsid == GUID_NULL ? sourceClsid : splitterClsid;

        // The source keeps its file loaded while the graph is emptied and rebuilt.
        renderers.RemoveAllFromGraph(builder);
        builder->RemoveFilter(source);
        // Also removes the trial's splitter; a new one of the same class is created below if it is
        // separate from the source.
        hr = graph.RemoveAllFilters();
        if (FAILED(hr))
            return hr;
        hr = builder->AddFilter(source, u"FileSource");
        if (FAILED(hr))
            return hr;
        // Without a separate splitter, the source's own output pins are the ones examined.
        ComPtr<IBaseFilter> splitter = source;
        if (splitterClsid != GUID_NULL && splitterClsid != sourceClsid) {
            hr = CreateFilterByCLSID(&splitter, splitterClsid);
            if (SUCCEEDED(hr))
                hr = builder->AddFilter(splitter, u"Splitter");
            ComPtr<IPin> sourceOut;
            ComPtr<IPin> splitterIn;
            if (SUCCEEDED(hr))
                hr = GetOutputPin(source, 0, &sourceOut);
            if (SUCCEEDED(hr))
                hr = GetInputPin(splitter, 0, &splitterIn);
            if (SUCCEEDED(hr))
                hr = builder->Connect(sourceOut, splitterIn);
            if (FAILED(hr))
                return hr;
        }

        ULONG inputs = 0;
        ULONG outputs = 0;
        ComPtr<IPin> only;
        AM_MEDIA_TYPE first = {};
        // A single output may carry DV with audio and video interleaved. Its major type is neither
        // video nor audio, so AddPinRecords would find nothing unless a DV splitter separates the
        // two. If the count or the type cannot be obtained, this step is skipped without failing
        // the analysis.
        if (SUCCEEDED(CountPins(splitter, &inputs, &outputs)) && outputs == 1 &&
            SUCCEEDED(GetOutputPin(splitter, 0, &only)) && SUCCEEDED(GetFirstPinMediaType(only, &first))) {
            const bool interleaved = first.majortype == MEDIATYPE_Interleaved;
            if (interleaved) {
                ComPtr<IBaseFilter> dvSplitter;
                ComPtr<IPin> dvIn;
                hr = CreateFilterByCLSID(&dvSplitter, CLSID_DvSplitter);
                if (SUCCEEDED(hr))
                    hr = builder->AddFilter(dvSplitter, u"DV Splitter");
                if (SUCCEEDED(hr))
                    hr = GetInputPin(dvSplitter, 0, &dvIn);
                // ConnectDirect joins exactly these two pins with the type just read; Connect
                // could insert other filters between them.
                if (SUCCEEDED(hr))
                    hr = builder->ConnectDirect(only, dvIn, &first);
                if (SUCCEEDED(hr))
                    splitter = dvSplitter;
            }
            // Freed before hr is tested, so the format block is not leaked when the DV splitter
            // could not be connected.
            FreeMediaType(first);
            if (FAILED(hr))
                return hr;
        }
        // No codec name is known here, so the field stays empty. S_OK is returned even if no pin
        // gave a record, and AnalyseMediaFile then does not try the media detector.
        AddPinRecords(splitter, "");
        return S_OK;
    } catch (...) {
        return E_FAIL;
    }
}

// Last resort: the system detector opens the file itself and answers stream by stream. A first
// pass looks for the parsing filter's class id, a second gathers the records. COM must already be
// initialised on the calling thread.
HRESULT CRavloPlayerMediaDetector::AnalyseWithMediaDetector()
{
    ComPtr<IMediaDet> detector;
    HRESULT hr = CoCreateInstance(CLSID_MediaDet, nullptr, CLSCTX_INPROC_SERVER, IID_IMediaDet,
                                  detector.ReleaseAndGetVoidAddressOf());
    if (FAILED(hr))
        return hr;
    BSTR name = SysAllocString(m_widePath.c_str());
    if (!name)
        return E_OUTOFMEMORY;
    hr = detector->put_Filename(name);
    // Freed before the result is tested, so both outcomes release the string.
    SysFreeString(name);
    if (FAILED(hr))
        return hr;
    LONG streams = 0;
    hr = detector->get_OutputStreams(&streams);
    if (FAILED(hr))
        return hr;

    // Stops at the first stream whose filter gives a class id. The pass is skipped entirely when
    // the trial rendering had already stored one before it failed.
    for (LONG i = 0; i < streams && m_sourceClsid == GUID_NULL; ++i) {
        if (FAILED(detector->put_CurrentStream(i)))
            continue;
        AM_MEDIA_TYPE type = {};
        if (SUCCEEDED(detector->get_StreamMediaType(&type)))
            FreeMediaType(type);
        ComPtr<IUnknown> filter;
        ComPtr<IBaseFilter> baseFilter;
        if (detector->get_Filter(&filter) == S_OK && filter && SUCCEEDED(filter.As(IID_IBaseFilter, &baseFilter)))
            baseFilter->GetClassID(&m_sourceClsid);
    }

    for (LONG i = 0; i < streams; ++i) {
        GUID major = GUID_NULL;
        AM_MEDIA_TYPE type = {};
        // The getters answer for the current stream, so it must be selected first. The media type
        // is fetched last: when any of the three calls fails, there is no format block to free.
        if (FAILED(detector->put_CurrentStream(i)) || FAILED(detector->get_StreamType(&major)) ||
            FAILED(detector->get_StreamMediaType(&type)))
            continue;
        double seconds = 0;
        // The size is checked before the cast, so a short block is never read as a header. Video
        // with another format type gives no record.
        if (major == MEDIATYPE_Video && type.formattype == FORMAT_VideoInfo && type.pbFormat &&
            type.cbFormat >= sizeof(VIDEOINFOHEADER)) {
            const auto* info = reinterpret_cast<const VIDEOINFOHEADER*>(type.pbFormat);
            VideoStreamRecord record = {};
            record.cbSize = sizeof(record);
            record.lWidth = info->bmiHeader.biWidth;
            record.lHeight = info->bmiHeader.biHeight;
            record.dwPlanes = info->bmiHeader.biPlanes;
            record.dwBitCount = info->bmiHeader.biBitCount;
            record.dwFourCC = info->bmiHeader.biCompression;
            // This header has no aspect field, so the frame size serves as the ratio: 640 by 480
            // is stored as 640:480.
            record.dwAspectX = static_cast<DWORD>(record.lWidth);
            record.dwAspectY = static_cast<DWORD>(record.lHeight);
            // Results are not tested; both values start at 0, and the stream is recorded
            // regardless.
            detector->get_FrameRate(&record.dFrameRate);
            detector->get_StreamLength(&seconds);
            record.dDurationSeconds = seconds;
            // Back to 100-nanosecond units, cutting off any fraction: 2.5 seconds become
            // 25,000,000.
            record.rtDuration = static_cast<LONGLONG>(seconds * kUnitsPerSecond);
            m_videoStreams.push_back(record);
        } else if (major == MEDIATYPE_Audio && type.formattype == FORMAT_WaveFormatEx && type.pbFormat &&
                   type.cbFormat >= sizeof(WAVEFORMATEX)) {
            const auto* format = reinterpret_cast<const WAVEFORMATEX*>(type.pbFormat);
            AudioStreamRecord record = {};
            record.cbSize = sizeof(record);
            record.wFormatTag = format->wFormatTag;
            record.nChannels = format->nChannels;
            record.nSamplesPerSec = format->nSamplesPerSec;
            record.nAvgBytesPerSec = format->nAvgBytesPerSec;
            record.dwBitsPerSample = format->wBitsPerSample;
            detector->get_StreamLength(&seconds);
            record.dDurationSeconds = seconds;
            m_audioStreams.push_back(record);
        } else if (major == MEDIATYPE_Audio &&
                   (type.formattype == FORMAT_VorbisA || type.formattype == FORMAT_VorbisB) && type.pbFormat &&
                   type.cbFormat >= 16) {
            // Reads channels at offset 0, sample rate at 4 and bit rate at 12. The last read ends
            // at byte 16, which is why the block must have at least 16 bytes.
            AudioStreamRecord record = {};
            record.cbSize = sizeof(record);
            record.wFormatTag = kVorbisFormatTag;
            record.nChannels = ReadBlock<WORD>(type.pbFormat, 0);
            record.nSamplesPerSec = ReadBlock<DWORD>(type.pbFormat, 4);
            // Bits to bytes per second: 128,000 >> 3 is 16,000.
            record.nAvgBytesPerSec = ReadBlock<DWORD>(type.pbFormat, 12) >> 3;
            record.dwBitsPerSample = 16;
            detector->get_StreamLength(&seconds);
            record.dDurationSeconds = seconds;
            m_audioStreams.push_back(record);
        }
        // Reached by every stream whose type was fetched, recorded or not. The records hold copied
        // values, so nothing refers to the block afterwards.
        FreeMediaType(type);
    }
    // Success means the detector opened the file; the stream lists may still be empty.
    return S_OK;
}
