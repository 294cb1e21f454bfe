/*
 * Holds the steps that file writers share: copying the settings and streams they are given, adding
 * the writer filter to the graph, and linking source pins through the stream chains to the
 * writer's inputs. ConnectVideoAndAudio drives the linking. Direct video and a single pass go to
 * the writer at once; with two passes, the first ends in a test renderer and the second reuses the
 * same chain with the writer put back. Settings must be taken before connecting, because that step
 * creates m_writerFilter. Only GetProgress and SetPositions take m_lock here, so derived writers
 * call the other helpers with it held.
 */
#include "Ravlo2/Engine/Writers/CRavloBEBaseWriter.h"

#include "Ravlo2/Engine/GraphUtilities.h"
#include "Ravlo2/Engine/Streams/PictureAlignment.h"
#include "Ravlo2/Engine/Writers/WriterFilterCalls.h"
#include "Ravlo2/PropertySystem/PSXmlText.h"

#include "Filters/VxTRnd/TestRendererTypes.h"
#include "Media/Filters/MuxInterfaces.h"
#include "Platform/Com/ComApi.h"
#include "Platform/Win32/CodePageText.h"
#include "Platform/Win32/Path.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Stands for "no container": ContainerFormat returns it while no settings are held, and settings
// that select this value are refused.
constexpr LONG CONTAINER_FORMAT_NONE = 255;
constexpr LONGLONG MEGABYTE = 1048576;
constexpr LONGLONG SMALL_LIMIT_RESERVE = 307200;
constexpr LONGLONG SMALL_LIMIT_MEGABYTES = 5;
constexpr double LARGE_LIMIT_SHARE = 0.99;
const char* const LAST_RESORT_FOLDER = "c:\\";

} // namespace

CRavloBEBaseWriter::CRavloBEBaseWriter(CRavloBaseManager* graph) : m_graph(graph), m_alignment(RAVLO_PICTURE_ALIGNMENT)
{
    char folder[_MAX_PATH] = {};
    if (SUCCEEDED(SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder))) {
        m_tempFolder = folder;
        AppendPathSeparator(m_tempFolder);
    } else {
        m_tempFolder = LAST_RESORT_FOLDER;
    }
}

CRavloBEBaseWriter::~CRavloBEBaseWriter()
{
    // The streams go before the filters, and the seeking interface before the filter it was
    // queried from. This only drops references; taking the writer out of the graph is the work of
    // ReleaseWriterFilter.
    m_settings.reset();
    m_audioStreams.clear();
    m_videoStreams.clear();
    m_seekingCache.Reset();
    m_testFilter.Reset();
    m_writerFilter.Reset();
}

void CRavloBEBaseWriter::Reset() {}

HRESULT CRavloBEBaseWriter::AddDestStream(CRavloBEDestStream* stream)
{
    if (!stream)
        return E_POINTER;
    if (stream->GetClassName() != CRavloBEDestStream::kClassName)
        return E_INVALIDARG;
    CPSDOM* copy = nullptr;
    std::string className;
    {
        // The stream's lock is held until the copy is complete, so its settings can't be swapped
        // halfway. From then on the writer works on its own copy, and later changes to the job
        // don't reach it.
        CPSAutoLock streamLock(stream->GetLock());
        CPSDOM* settings = stream->ocStreamSettings.GetObject();
        if (!settings)
            return S_FALSE;
        className = settings->GetClassName();
        if (className != CRavloBECmVideoSettings::kClassName && className != CRavloBECmAudioSettings::kClassName)
            return E_FAIL;
        const HRESULT hr = CloneObject(&copy, settings);
        if (FAILED(hr))
            return hr;
    }
    std::unique_ptr<CPSDOM> owned(copy);
    if (className == CRavloBECmVideoSettings::kClassName) {
        std::unique_ptr<CRavloBEBaseVideoStream> video(new (std::nothrow) CRavloBEBaseVideoStream(m_graph));
        if (!video)
            return E_OUTOFMEMORY;
        // The stream owns the copy only once SetSettings succeeds. Until then the unique_ptr keeps
        // it, so a failure frees it, and release() must not move above the check.
        const HRESULT hr = video->SetSettings(owned.get());
        if (FAILED(hr))
            return hr;
        owned.release();
        m_videoStreams.push_back(std::move(video));
        return S_OK;
    }
    std::unique_ptr<CRavloBEBaseAudioStream> audio(new (std::nothrow) CRavloBEBaseAudioStream(m_graph));
    if (!audio)
        return E_OUTOFMEMORY;
    const HRESULT hr = audio->SetSettings(owned.get());
    if (FAILED(hr))
        return hr;
    owned.release();
    m_audioStreams.push_back(std::move(audio));
    return S_OK;
}

HRESULT CRavloBEBaseWriter::SetFileFormatSettings(CRavloBECmFileFormatSettings* settings)
{
    if (!settings)
        return E_POINTER;
    Reset();
    if (settings->GetClassName() != CRavloBECmFileFormatSettings::kClassName)
        return E_INVALIDARG;
    CPSDOM* copy = nullptr;
    const HRESULT hr = CloneObject(&copy, settings);
    if (FAILED(hr))
        return hr;
    // The class name was checked above and the clone is of the same class, which is what allows
    // the static cast.
    m_settings.reset(static_cast<CRavloBECmFileFormatSettings*>(copy));
    if (ContainerFormat() == CONTAINER_FORMAT_NONE) {
        Reset();
        return E_INVALIDARG;
    }
    return S_OK;
}

LONG CRavloBEBaseWriter::ContainerFormat()
{
    return m_settings ? m_settings->eContainerFormat.GetSelectedValue(nullptr) : CONTAINER_FORMAT_NONE;
}

LONGLONG CRavloBEBaseWriter::SplittingSizeInBytes()
{
    return SizeLimitToBytes(m_settings ? m_settings->llSplittingSize.GetValue() : 0);
}

HRESULT CRavloBEBaseWriter::SetChapters(CRavloBEJobEntry*) { return S_FALSE; }

HRESULT CRavloBEBaseWriter::SetMetadata(CRavloBEJobEntry*) { return S_FALSE; }

HRESULT CRavloBEBaseWriter::SetFileName(const char* name, LONG mode)
{
    if (!name)
        return E_POINTER;
    // The base version only remembers the name and mode; S_FALSE says that no filter was given
    // them.
    m_fileName = name;
    m_fileMode = mode;
    return S_FALSE;
}

HRESULT CRavloBEBaseWriter::GetFileName(std::string* name)
{
    if (name)
        name->clear();
    return S_FALSE;
}

LONGLONG CRavloBEBaseWriter::GetBytesWritten() { return 0; }

LONGLONG CRavloBEBaseWriter::GetSecondCounter() { return 0; }

HRESULT CRavloBEBaseWriter::GetProgress(LONGLONG* current, LONGLONG* duration)
{
    CPSAutoLock lock(m_lock);
    IBaseFilter* filter = ProgressFilter();
    if (!filter)
        return E_POINTER;
    // The interface is queried once and kept, as progress is asked for repeatedly. Code that
    // changes the filter in use must reset the cache, or the figures would come from the old
    // filter. Either output pointer may be null.
    if (!m_seekingCache) {
        const HRESULT hr = filter->QueryInterface(IID_IMediaSeeking, m_seekingCache.ReleaseAndGetVoidAddressOf());
        if (FAILED(hr))
            return hr;
    }
    if (current)
        m_seekingCache->GetCurrentPosition(current);
    if (duration)
        m_seekingCache->GetDuration(duration);
    return S_OK;
}

HRESULT CRavloBEBaseWriter::Finish() { return E_NOTIMPL; }

HRESULT CRavloBEBaseWriter::Validate() { return S_FALSE; }

HRESULT CRavloBEBaseWriter::SetTempFolder(const char* folder)
{
    m_tempFolder = folder ? folder : "";
    // A usable folder needs at least three characters: "d:\" passes, while "d:" or a null folder
    // falls back to the last resort and returns S_FALSE.
    if (m_tempFolder.size() > 2) {
        AppendPathSeparator(m_tempFolder);
        return S_OK;
    }
    m_tempFolder = LAST_RESORT_FOLDER;
    return S_FALSE;
}

HRESULT CRavloBEBaseWriter::BeginSegment(void* segment, LONG, LONG, LONG)
{
    return segment ? S_FALSE : E_POINTER;
}

HRESULT CRavloBEBaseWriter::SetSourceAspect(LONGLONG x, LONGLONG y)
{
    m_sourceAspectX = x;
    m_sourceAspectY = y;
    // Reaches only the streams added so far; one added later doesn't get these values from this
    // call.
    for (const std::unique_ptr<CRavloBEBaseVideoStream>& stream : m_videoStreams)
        stream->SetSourceAspect(x, y);
    return S_OK;
}

// Works out the size to encode from the requested one: the height is recomputed when the aspect is
// to be kept, then both sides are aligned. *resize tells whether the result differs from the
// source picture.
HRESULT CRavloBEBaseWriter::AdjustPictureSize(int* width, int* height, IPin* pin, bool* resize, bool keepAspect,
                                              LONGLONG aspectX, LONGLONG aspectY)
{
    if (!width || !height || !pin || !resize)
        return E_POINTER;
    LONG w = *width;
    LONG h = *height;
    *resize = true;
    VideoStreamRecord record;
    // If the source can't be read, the zeroed record fails the aspect test below, so the requested
    // size is only aligned and *resize stays true.
    const bool read = SUCCEEDED(GetVideoStreamInfo(pin, &record));
    if (!read)
        std::memset(&record, 0, sizeof(record));
    const double sourceWidth = record.lWidth;
    // Bitmap heights are negative for top-down pictures, so the sign is dropped here and in the
    // comparison at the end.
    const double sourceHeight = std::labs(record.lHeight);
    if (keepAspect && record.dwAspectX >= 1 && record.dwAspectY >= 1) {
        // An aspect given by the caller wins over the one in the stream, but only if both of its
        // parts are positive.
        const double display = aspectX >= 1 && aspectY >= 1
                                   ? static_cast<double>(aspectX) / static_cast<double>(aspectY)
                                   : static_cast<double>(record.dwAspectX) / static_cast<double>(record.dwAspectY);
        if (w < 1) {
            *resize = false;
        } else {
            const double picture = sourceWidth >= 1 && sourceHeight >= 1 ? sourceWidth / sourceHeight : 1.0;
            // Keeps the width and corrects the height for pixels that aren't square. A 720x576
            // source shown at 4:3 with a width of 640 has picture 1.25 and display 1.333, so the
            // height is 576 / (1.125 * 1.0667) = 480.
            h = static_cast<LONG>(sourceHeight / ((sourceWidth / w) * (display / picture)));
        }
    }
    // With an alignment of 4, a width of 638 leaves 2 and goes down to 636, while 639 leaves 3 and
    // goes up to 640.
    w = AlignPictureSize(w, m_alignment);
    h = AlignPictureSize(h, m_alignment);
    *width = w;
    *height = h;
    if (read)
        *resize = w != record.lWidth || h != static_cast<LONG>(sourceHeight);
    return S_OK;
}

// Turns a limit in megabytes into bytes with some room held back. A limit of 4 gives 4194304 -
// 307200 = 3887104 bytes, and 100 gives 99 percent of 104857600, which is 103809024. Zero or less
// gives 0.
LONGLONG CRavloBEBaseWriter::SizeLimitToBytes(LONGLONG megabytes)
{
    if (megabytes <= 0)
        return 0;
    if (megabytes < SMALL_LIMIT_MEGABYTES)
        return megabytes * MEGABYTE - SMALL_LIMIT_RESERVE;
    return static_cast<LONGLONG>(static_cast<double>(megabytes * MEGABYTE) * LARGE_LIMIT_SHARE);
}

HRESULT CRavloBEBaseWriter::SetPositions(LONGLONG start, LONGLONG stop)
{
    CPSAutoLock lock(m_lock);
    IBaseFilter* filter = ProgressFilter();
    if (!filter)
        return E_POINTER;
    ComPtr<IMediaSeeking> seeking;
    // The filter that reports progress is set first and the whole graph after it, both to the same
    // absolute range. If the filter refuses, the graph is left as it was.
    HRESULT hr = filter->QueryInterface(IID_IMediaSeeking, seeking.ReleaseAndGetVoidAddressOf());
    if (SUCCEEDED(hr))
        hr = seeking->SetPositions(&start, AM_SEEKING_AbsolutePositioning, &stop, AM_SEEKING_AbsolutePositioning);
    if (FAILED(hr))
        return hr;
    IMediaSeeking* graphSeeking = m_graph ? m_graph->GetMediaSeeking() : nullptr;
    if (!graphSeeking)
        return E_POINTER;
    hr = graphSeeking->SetPositions(&start, AM_SEEKING_AbsolutePositioning, &stop, AM_SEEKING_AbsolutePositioning);
    return FAILED(hr) ? hr : S_OK;
}

HRESULT CRavloBEBaseWriter::AddWriterFilter(const WCHAR* name)
{
    if (!m_graph)
        return E_POINTER;
    // The derived constructor must have set m_writerClsid by now. An earlier filter reference is
    // released before the new one is stored.
    return m_graph->AddFilterByCLSID(m_writerClsid, m_writerFilter.ReleaseAndGetAddressOf(), name);
}

HRESULT CRavloBEBaseWriter::TakeSettingsAndAddWriter(CRavloBECmFileFormatSettings* settings, const WCHAR* name)
{
    if (!settings)
        return E_POINTER;
    // The class name in front is needed: derived overrides of SetFileFormatSettings call this
    // helper, and a virtual call would come back here without end.
    HRESULT hr = CRavloBEBaseWriter::SetFileFormatSettings(settings);
    if (SUCCEEDED(hr))
        hr = AddWriterFilter(name);
    if (FAILED(hr))
        Reset();
    return hr;
}

HRESULT CRavloBEBaseWriter::SetWriterModeAndSizeLimit(int fileMode)
{
    ComPtr<IWriterFileMode> mode;
    HRESULT hr = m_writerFilter.As(IID_IWriterFileMode, &mode);
    if (FAILED(hr))
        return hr;
    // The mode is set before the size limit, and a filter that lacks either interface fails the
    // whole step.
    hr = mode->SetFileMode(fileMode);
    if (FAILED(hr)) {
        Reset();
        return hr;
    }
    ComPtr<IWriterSizeLimit> size;
    hr = m_writerFilter.As(IID_IWriterSizeLimit, &size);
    if (FAILED(hr))
        return hr;
    hr = size->SetSizeLimit(SplittingSizeInBytes());
    if (FAILED(hr))
        Reset();
    return hr;
}

HRESULT CRavloBEBaseWriter::SetSinkFileNameWithMode(const char* name, LONG mode)
{
    if (!m_writerFilter || !name)
        return E_POINTER;
    const HRESULT hr = SetSinkFileName(m_writerFilter, name, true, mode);
    if (FAILED(hr))
        return hr;
    // Name and mode are remembered only after the filter has accepted them, so a failure keeps the
    // previous pair.
    m_fileName = name;
    m_fileMode = mode;
    return S_OK;
}

HRESULT CRavloBEBaseWriter::SetSinkFileNameWithExtension(const char* name, const std::string& extension,
                                                         std::string* full)
{
    if (!m_writerFilter || !name)
        return E_POINTER;
    // The caller's extension is replaced, and *full receives the name in use only on success.
    const std::string named = WithExtension(name, extension);
    const HRESULT hr = SetSinkFileName(m_writerFilter, named, false, 0);
    if (FAILED(hr))
        return hr;
    *full = named;
    return S_OK;
}

// Takes the filter out of the graph but leaves the caller's reference alone. The first pass
// depends on that: it removes the writer, and the second pass adds the same object again.
void CRavloBEBaseWriter::RemoveFromGraph(IBaseFilter* filter)
{
    if (!filter || !m_graph || !m_graph->GetFilterGraph2())
        return;
    if (GetFilterGraphRelation(filter, m_graph->GetFilterGraph2()) == S_OK)
        m_graph->GetFilterGraph2()->RemoveFilter(filter);
}

void CRavloBEBaseWriter::ReleaseWriterFilter()
{
    // The cached seeking interface would otherwise keep the old filter alive and go on answering
    // for it.
    m_seekingCache.Reset();
    RemoveFromGraph(m_writerFilter);
    m_writerFilter.Reset();
}

HRESULT CRavloBEBaseWriter::GetSinkFileName(std::string* name)
{
    if (!m_writerFilter)
        return E_POINTER;
    // Cleared before the query, so a failure after this point leaves an empty name and not a stale
    // one. A null name is allowed and only tests whether the writer answers.
    if (name)
        name->clear();
    ComPtr<IFileSinkFilter> sink;
    HRESULT hr = m_writerFilter.As(IID_IFileSinkFilter, &sink);
    if (FAILED(hr))
        return hr;
    LPOLESTR current = nullptr;
    hr = sink->GetCurFile(&current, nullptr);
    if (FAILED(hr))
        return hr;
    if (name && current)
        *name = Utf16ToUtf8(current);
    // GetCurFile hands over a string from the COM task allocator that the caller has to free; a
    // null pointer is fine here.
    CoTaskMemFree(current);
    return hr;
}

// Swaps the last extension for the given one, which must bring its own dot: "d:\out\film.part.avi"
// with ".mpg" becomes "d:\out\film.part.mpg". A name without an extension just gets it appended.
std::string CRavloBEBaseWriter::WithExtension(const char* name, const std::string& extension)
{
    char drive[_MAX_DRIVE] = {};
    char dir[_MAX_DIR] = {};
    char file[_MAX_FNAME] = {};
    _splitpath(name, drive, dir, file, nullptr);
    return std::string(drive) + dir + file + extension;
}

// The writer's input is picked by index. Connect, unlike ConnectDirect, may put further filters
// between the two pins to make them fit.
HRESULT CRavloBEBaseWriter::ConnectPins(IPin* output, ULONG writerInput)
{
    ComPtr<IPin> input;
    const HRESULT hr = GetInputPin(m_writerFilter, writerInput, &input);
    if (FAILED(hr))
        return hr;
    return m_graph->GetGraphBuilder()->Connect(output, input);
}

HRESULT CRavloBEBaseWriter::ConnectSinglePassVideo(IRavloCnManager* source, bool directWithType)
{
    CRavloBEBaseVideoStream* video = m_videoStreams.front().get();
    ComPtr<IPin> writerInput;
    HRESULT hr = GetInputPin(m_writerFilter, 0, &writerInput);
    if (FAILED(hr))
        return hr;
    IPin* sourcePin = source->GetPin(RAVLO_STREAM_VIDEO, 0);
    if (!sourcePin)
        return E_FAIL;
    hr = video->BuildChain(sourcePin, source->GetPinMediaType(RAVLO_STREAM_VIDEO, 0));
    MediaType encoderType;
    // Pass 0 is the single pass. The encoder may fill in encoderType, which the direct connection
    // below tries first.
    if (SUCCEEDED(hr))
        hr = video->ConfigureEncoder(m_settings.get(), 0, &encoderType);
    ComPtr<IPin> output;
    if (SUCCEEDED(hr))
        hr = video->GetOutputPin(&output);
    if (FAILED(hr))
        return hr;
    IGraphBuilder* builder = m_graph->GetGraphBuilder();
    // A direct link with the encoder's own type keeps extra filters out. Without a format block,
    // or if the writer turns the type down, the ordinary Connect decides.
    if (directWithType && encoderType.pbFormat && SUCCEEDED(builder->ConnectDirect(output, writerInput, &encoderType)))
        return S_OK;
    return builder->Connect(output, writerInput);
}

HRESULT CRavloBEBaseWriter::ConnectFirstPassVideo(IRavloCnManager* source, bool videoInfoOnly)
{
    // The writer leaves the graph for this pass, but m_writerFilter still holds it for the second
    // one. The cache goes too, as the filter behind it is no longer in use.
    m_seekingCache.Reset();
    RemoveFromGraph(m_writerFilter);
    if (m_testFilter) {
        RemoveFromGraph(m_testFilter);
        m_testFilter.Reset();
    }
    HRESULT hr = m_graph->AddFilterByCLSID(CLSID_VxTestRenderer, m_testFilter.ReleaseAndGetAddressOf(), u"VX TRnd");
    if (FAILED(hr))
        return hr;
    CRavloBEBaseVideoStream* video = m_videoStreams.front().get();
    IPin* sourcePin = source->GetPin(RAVLO_STREAM_VIDEO, 0);
    if (!sourcePin)
        return E_FAIL;
    MediaType type;
    if (videoInfoOnly) {
        const std::vector<GUID> subtypes = {MEDIASUBTYPE_YV12, MEDIASUBTYPE_YUY2, MEDIASUBTYPE_RGB32,
                                            MEDIASUBTYPE_RGB24};
        // The found type's format block belongs to this method, so it is freed as soon as type has
        // taken it over, whether or not that worked.
        AM_MEDIA_TYPE found = {};
        hr = GetFirstVideoMediaType(sourcePin, &found, VIDEOTYPE_VIDEOINFO, &subtypes);
        if (FAILED(hr))
            return hr;
        hr = type.Set(found);
        FreeMediaType(found);
    } else if (const AM_MEDIA_TYPE* offered = source->GetPinMediaType(RAVLO_STREAM_VIDEO, 0)) {
        hr = type.Set(*offered);
    }
    // With no type offered by the source, the chain is built with null, which BuildChain accepts.
    if (SUCCEEDED(hr))
        hr = video->BuildChain(sourcePin, type.IsValid() ? &type : nullptr);
    if (SUCCEEDED(hr))
        video->PrepareStatisticsFile(m_tempFolder);
    if (SUCCEEDED(hr))
        hr = video->ConfigureEncoder(m_settings.get(), 1, nullptr);
    ComPtr<IPin> output;
    ComPtr<IPin> testInput;
    if (SUCCEEDED(hr))
        hr = video->GetOutputPin(&output);
    if (SUCCEEDED(hr))
        hr = GetInputPin(m_testFilter, 0, &testInput);
    if (FAILED(hr))
        return hr;
    return m_graph->GetGraphBuilder()->Connect(output, testInput);
}

// Follows the first pass on the same writer. The chain built there is kept, so the encoder is only
// configured again, and BuildChain isn't called.
HRESULT CRavloBEBaseWriter::ConnectSecondPassVideo(const WCHAR* writerName)
{
    m_seekingCache.Reset();
    // Removing the test renderer from the graph also breaks its connection, which frees the
    // chain's output pin for the writer.
    if (m_testFilter) {
        RemoveFromGraph(m_testFilter);
        m_testFilter.Reset();
    }
    HRESULT hr = m_graph->GetFilterGraph2()->AddFilter(m_writerFilter, writerName);
    if (FAILED(hr))
        return hr;
    CRavloBEBaseVideoStream* video = m_videoStreams.front().get();
    hr = video->ConfigureEncoder(m_settings.get(), 2, nullptr);
    ComPtr<IPin> output;
    if (SUCCEEDED(hr))
        hr = video->GetOutputPin(&output);
    return SUCCEEDED(hr) ? ConnectPins(output, 0) : hr;
}

HRESULT CRavloBEBaseWriter::ConnectAudioStreams(IRavloCnManager* source, bool removeDecoderForDirect)
{
    if (source->GetPinCount(RAVLO_STREAM_AUDIO) == 0)
        return S_OK;
    for (size_t i = 0; i < m_audioStreams.size(); ++i) {
        CRavloBEBaseAudioStream* audio = m_audioStreams[i].get();
        CRavloBECmAudioSettings* settings = audio ? audio->GetSettings() : nullptr;
        // A stream without settings is passed over but keeps its place, so the streams after it
        // don't move to other pins.
        if (!settings)
            continue;
        const LONG index = static_cast<LONG>(i);
        // Input 0 belongs to the video, so audio stream 0 goes to input 1, stream 1 to input 2 and
        // so on.
        const ULONG writerInput = static_cast<ULONG>(i + 1);
        IPin* sourcePin = source->GetPin(RAVLO_STREAM_AUDIO, index);
        HRESULT hr = S_OK;
        if (settings->bDirectStream.GetValue()) {
            if (!sourcePin)
                return E_FAIL;
            ComPtr<IPin> upstream = sourcePin;
            if (removeDecoderForDirect) {
                hr = CompressedPinBehindDecoder(sourcePin, upstream);
                if (FAILED(hr))
                    return hr;
            }
            hr = ConnectPins(upstream, writerInput);
            if (FAILED(hr))
                return hr;
            continue;
        }
        // For encoded audio, a missing source pin ends the loop with success; for direct audio
        // above it is an error.
        if (!sourcePin)
            return S_OK;
        hr = audio->BuildChain(source->GetPinMediaType(RAVLO_STREAM_AUDIO, index), sourcePin);
        if (SUCCEEDED(hr))
            hr = audio->ConfigureEncoder(m_settings.get());
        ComPtr<IPin> output;
        if (SUCCEEDED(hr))
            hr = audio->GetOutputPin(&output);
        if (SUCCEEDED(hr))
            hr = ConnectPins(output, writerInput);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

// Finds the pin that feeds the decoder owning decodedPin and removes that decoder, so that the
// compressed data can go to the file unchanged.
HRESULT CRavloBEBaseWriter::CompressedPinBehindDecoder(IPin* decodedPin, ComPtr<IPin>& compressed)
{
    PIN_INFO info = {};
    HRESULT hr = decodedPin->QueryPinInfo(&info);
    if (FAILED(hr))
        return hr;
    ComPtr<IBaseFilter> decoder;
    // QueryPinInfo has already added a reference to the filter; Attach takes that one over without
    // adding another, so it is released at the end.
    decoder.Attach(info.pFilter);
    ComPtr<IPin> decoderInput;
    ComPtr<IPin> upstream;
    hr = GetInputPin(decoder, 0, &decoderInput);
    // The feeding pin must be fetched now, because removing the decoder breaks the link that leads
    // to it.
    if (SUCCEEDED(hr))
        hr = decoderInput->ConnectedTo(&upstream);
    if (FAILED(hr))
        return hr;
    // A pin that a splitter gives uncompressed has no decoder in front of
    // the writer: the splitter stays and its pin goes to the file.
    AM_MEDIA_TYPE link = {};
    if (SUCCEEDED(decoderInput->ConnectionMediaType(&link))) {
        const bool byteStream = link.majortype == MEDIATYPE_Stream;
        FreeMediaType(link);
        if (byteStream) {
            compressed = decodedPin;
            return S_OK;
        }
    }
    hr = m_graph->GetFilterGraph2()->RemoveFilter(decoder);
    if (FAILED(hr))
        return hr;
    compressed = upstream;
    return S_OK;
}

HRESULT CRavloBEBaseWriter::ReadyToConnectVideo(IRavloCnManager* source)
{
    if (!m_writerFilter || !source)
        return E_POINTER;
    // Only S_OK will do. The base Validate returns S_FALSE, so a writer that relies on this check
    // has to override it.
    if (Validate() != S_OK)
        return E_INVALIDARG;
    if (m_connected)
        return S_FALSE;
    if (source->GetPinCount(RAVLO_STREAM_VIDEO) == 0 || m_videoStreams.empty() || !m_videoStreams.front())
        return E_INVALIDARG;
    return S_OK;
}

bool CRavloBEBaseWriter::VideoIsDirect()
{
    // Expects at least one video stream, which ReadyToConnectVideo has checked.
    CRavloBECmVideoSettings* videoSettings = m_videoStreams.front()->GetSettings();
    return videoSettings && videoSettings->bDirectStream.GetValue();
}

HRESULT CRavloBEBaseWriter::ConnectDirectVideo(IRavloCnManager* source)
{
    IPin* sourcePin = source->GetPin(RAVLO_STREAM_VIDEO, 0);
    if (!sourcePin)
        return E_FAIL;
    return ConnectPins(sourcePin, 0);
}

HRESULT CRavloBEBaseWriter::ConnectVideoAndAudio(IRavloCnManager* source, LONG pass, const ConnectRules& rules)
{
    HRESULT hr = ReadyToConnectVideo(source);
    // S_FALSE, meaning already connected, also ends here and reaches the caller unchanged.
    if (hr != S_OK)
        return hr;
    // Direct video has no encoder to run twice, so it is connected at once whatever the pass.
    if (VideoIsDirect()) {
        hr = ConnectDirectVideo(source);
    } else if (pass == 0) {
        hr = ConnectSinglePassVideo(source, rules.directWithEncoderType);
    } else if (pass == 1) {
        // Returns without the audio and without setting m_connected; otherwise the call for the
        // second pass would be turned away as already connected.
        return ConnectFirstPassVideo(source, false);
    } else if (pass == 2) {
        hr = ConnectSecondPassVideo(rules.secondPassName);
    }
    if (FAILED(hr))
        return hr;
    // The writer's audio inputs are linked after its video input, and a failure in either leaves
    // m_connected false.
    hr = ConnectAudioStreams(source, rules.removeDecoderForDirectAudio);
    if (FAILED(hr))
        return hr;
    m_connected = true;
    return S_OK;
}
