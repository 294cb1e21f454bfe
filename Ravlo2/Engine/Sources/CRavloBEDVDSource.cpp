/*
 * Builds the graph for a DVD: the source filter loads the disc and selects a title, the picture
 * runs through one MPEG decoder, and selected audio streams get a decoder each. Open does this
 * under the source lock after a Reset; in a two-pass build SetState calls BuildAudioPart later,
 * which works from the DVD filter and the selection that Open left. Finished output pins are
 * registered with a stream id. Added filters are listed in m_filterList, through which Reset takes
 * them out of the graph. SetTitleChapter must come before Open, because the initial title of -1 is
 * refused.
 */
#include "Ravlo2/Engine/Sources/CRavloBEDVDSource.h"

#include "Filters/VXDvdPlusSource/TitleInterfaces.h"
#include "Ravlo2/Engine/GraphUtilities.h"

#include "Platform/DirectShow/Interfaces/MediaGuids.h"
#include "Platform/Win32/CodePage.h"
#include "Platform/Win32/CodePageText.h"
#include "Platform/Win32/LastError.h"
#include "Platform/Win32/Path.h"
#include "Platform/Win32/SafeFormat.h"

#include <algorithm>

namespace {

// The catalogue's "Kestrava MPEG Video Decoder".
constexpr CLSID CLSID_MpegVideoDecoder = {0x1D137034, 0xE075, 0x428F, {0x8A, 0x43, 0xC0, 0xC7, 0x3B, 0x7F, 0x66, 0x74}};

// These are matched against lKind in the selection records.
constexpr LONG kKindVideo = 0;
constexpr LONG kKindAudio = 1;
constexpr LONG kKindSubpicture = 3;
constexpr LONG kVideoStreamId = -1;

constexpr int kNameChars = 260;
constexpr std::size_t kFallbackChars = 520;
constexpr std::size_t kDecoderNameChars = 40;

// Call this straight after the failed conversion, before another call changes the last error.
// Error 122, a buffer too small, becomes 0x8007007A; error 0 would turn into S_OK, so E_FAIL
// replaces it.
HRESULT LastConversionError()
{
    const DWORD error = GetLastError();
    return error ? HRESULT_FROM_WIN32(error) : E_FAIL;
}

// "prefix" followed by the title set file, within the fallback buffer.
HRESULT FormatTitleSetPath(const std::string& prefix, WCHAR (&path)[kFallbackChars])
{
    // The prefix must already end in a separator, as nothing is put between it and the name. A
    // path that does not fit is an error, so a shortened one is not loaded.
    return StringCchPrintfW(path, kFallbackChars, u"%sVTS_01_1.IFO", Utf8ToUtf16(prefix).c_str());
}

} // namespace

CRavloBEDVDSource::CRavloBEDVDSource(CRavloGraph* graph)
    : CRavloBEBaseSource(graph), m_decoderClsid(CLSID_MpegVideoDecoder)
{
}

CRavloBEDVDSource::~CRavloBEDVDSource()
{
    m_videoDecoder.Reset();
    m_dvdFilter.Reset();
}

HRESULT CRavloBEDVDSource::Reset()
{
    CPSAutoLock lock(m_lock);
    CRavloBEBaseSource::Reset();
    m_dvdFilter.Reset();
    m_videoDecoder.Reset();
    if (IFilterGraph2* graph = m_graph ? m_graph->GetFilterGraph2() : nullptr)
        m_filterList.RemoveAllFromGraph(graph);
    return S_OK;
}

HRESULT CRavloBEDVDSource::Open(const std::string& fileName, const std::vector<StreamSelectionRecord>& selection,
                                LONG extra)
{
    CPSAutoLock lock(m_lock);
    const bool hasVideo = std::any_of(selection.begin(), selection.end(),
                                      [](const StreamSelectionRecord& record) { return record.lKind == kKindVideo; });
    // The second pass keeps the pictures' part of the graph that the first built.
    if (hasVideo && m_state == RAVLO_BUILD_SECOND_PASS)
        return S_OK;
    // Filters left by an earlier Open, finished or failed, leave the graph here.
    Reset();
    HRESULT hr = CRavloBEBaseSource::Open(fileName, selection, extra);
    if (FAILED(hr))
        return hr;
    hr = OpenDisc(fileName);
    if (FAILED(hr))
        return hr;
    // Without a video record only audio is connected: no picture decoder and no subpictures,
    // whatever the pass.
    if (!hasVideo) {
        hr = ConnectAudioStreams();
        if (FAILED(hr))
            return hr;
        m_opened = true;
        return S_OK;
    }
    hr = BuildVideoPart();
    if (FAILED(hr))
        return hr;
    // In a first pass the audio waits for SetState.
    if (m_state == RAVLO_BUILD_SINGLE_PASS) {
        hr = BuildAudioPart();
        if (FAILED(hr))
            return hr;
    }
    // Set only after the whole build has succeeded; from here SetTitleChapter is refused until
    // Reset.
    m_opened = true;
    return S_OK;
}

HRESULT CRavloBEDVDSource::OpenDisc(const std::string& fileName)
{
    if (!m_graph)
        return E_POINTER;
    HRESULT hr = m_graph->AddFilterByCLSID(CLSID_VxDvdPlusSource, &m_dvdFilter, u"VX DVD(Plus) Source Filter");
    if (FAILED(hr))
        return hr;
    // Listed, so that Reset takes the filter out of the graph again.
    m_filterList.Add(m_dvdFilter);
    hr = LoadDisc(fileName);
    if (FAILED(hr))
        return hr;
    return SelectTitle();
}

HRESULT CRavloBEDVDSource::LoadDisc(const std::string& fileName)
{
    ComPtr<IFileSourceFilter> file;
    HRESULT hr = m_dvdFilter.As(IID_IFileSourceFilter, &file);
    if (FAILED(hr))
        return hr;
    WCHAR wide[kNameChars];
    // The length of -1 includes the terminator, so 259 characters fit; a longer name ends the load
    // here, before the folder forms are tried.
    if (MultiByteToWideChar(CP_THREAD_ACP, 0, fileName.c_str(), -1, wide, kNameChars) == 0)
        return LastConversionError();
    if (SUCCEEDED(file->Load(wide, nullptr)))
        return S_OK;
    // A VIDEO_TS folder, then a disc root that holds one.
    std::string folder = fileName;
    AppendPathSeparator(folder);
    std::string videoTs = folder + "VIDEO_TS";
    AppendPathSeparator(videoTs);
    WCHAR path[kFallbackChars];
    hr = FormatTitleSetPath(folder, path);
    if (FAILED(hr))
        return hr;
    if (SUCCEEDED(file->Load(path, nullptr)))
        return S_OK;
    hr = FormatTitleSetPath(videoTs, path);
    if (FAILED(hr))
        return hr;
    return file->Load(path, nullptr);
}

HRESULT CRavloBEDVDSource::SelectTitle()
{
    ComPtr<ITitleInformation> information;
    HRESULT hr = m_dvdFilter.As(IID_ITitleInformation, &information);
    if (FAILED(hr))
        return hr;
    ComPtr<ITitleSelection> selection;
    hr = m_dvdFilter.As(IID_ITitleSelection, &selection);
    if (FAILED(hr))
        return hr;
    LONG count = 0;
    hr = information->GetTitleCount(&count);
    if (FAILED(hr))
        return hr;
    // Titles count from 0: with three on the disc, 0 to 2 pass and 3 is refused, as is the initial
    // -1.
    if (m_title < 0 || m_title >= count)
        return E_INVALIDARG;
    // The title must answer for its chapters; their count is the filter's to check.
    LONG chapters = 0;
    hr = information->GetChapterCount(m_title, &chapters);
    if (FAILED(hr))
        return hr;
    hr = selection->SelectTitle(m_title);
    if (FAILED(hr))
        return hr;
    // A chapter of -1 means that none was chosen, and the selection stays at title level.
    if (m_chapter > -1) {
        hr = selection->SelectChapter(m_title, m_chapter);
        if (FAILED(hr))
            return hr;
    }
    return selection->ApplySelection();
}

HRESULT CRavloBEDVDSource::BuildVideoPart()
{
    ComPtr<IPin> videoPin;
    // With no subtype given, this depends on the picture pin coming first, because subpicture pins
    // are looked up under the video major type too.
    HRESULT hr = GetOutputPinWithMediaType(m_dvdFilter, 0, MEDIATYPE_Video, nullptr, &videoPin);
    if (FAILED(hr))
        return hr;
    hr = m_graph->AddFilterByCLSID(m_decoderClsid, &m_videoDecoder, u"VX Mpeg Video decoder");
    if (FAILED(hr))
        return hr;
    m_filterList.Add(m_videoDecoder);
    ComPtr<IPin> input;
    hr = GetInputPin(m_videoDecoder, 0, &input);
    if (FAILED(hr))
        return hr;
    ComPtr<IPin> output;
    hr = GetOutputPin(m_videoDecoder, 0, &output);
    if (FAILED(hr))
        return hr;
    // Connected before the output is examined: a DirectShow transform filter normally offers
    // output types only once its input has one.
    hr = m_graph->GetGraphBuilder()->Connect(videoPin, input);
    if (FAILED(hr))
        return hr;
    SetAspectRatioFromPin(output);
    hr = RegisterPin(output, kVideoStreamId);
    if (FAILED(hr))
        return hr;
    // Only the first selected mixed-in subpicture that connects is mixed.
    ComPtr<IPin> subpicture;
    LONG streamId = 0;
    // A flag of 0 means mixed in; other values are left to RegisterOwnSubpictures. If two streams
    // are selected with flag 0 and the first fails to connect, the second is tried. If none
    // connects, the picture has no subpicture and the build still succeeds.
    for (ULONG index = 0; SUCCEEDED(GetSubpicturePin(index, &subpicture, &streamId)); ++index) {
        BYTE flag = 0;
        if (FindStreamSelection(m_selection, kKindSubpicture, streamId, &flag) == 0 && flag == 0 &&
            SUCCEEDED(ReconnectDecoderInput(m_videoDecoder, subpicture)))
            break;
    }
    return S_OK;
}

// Own subpictures are registered here and not with the video, so in a two-pass build they arrive
// with the second pass.
HRESULT CRavloBEDVDSource::BuildAudioPart()
{
    const HRESULT hr = ConnectAudioStreams();
    if (FAILED(hr))
        return hr;
    return RegisterOwnSubpictures();
}

HRESULT CRavloBEDVDSource::ConnectAudioStreams()
{
    IGraphBuilder* graph = m_graph ? m_graph->GetGraphBuilder() : nullptr;
    ComPtr<IPin> pin;
    for (ULONG index = 0; SUCCEEDED(GetOutputPinWithMediaType(m_dvdFilter, index, MEDIATYPE_Audio, nullptr, &pin));
         ++index) {
        ComPtr<IStreamPinInformation> stream;
        LONG streamId = 0;
        // A pin that cannot give its stream id ends the walk, but the streams connected before it
        // stay and the method succeeds.
        if (FAILED(pin.As(IID_IStreamPinInformation, &stream)) || FAILED(stream->GetAudioStreamId(&streamId)))
            break;
        if (FindStreamSelection(m_selection, kKindAudio, streamId, nullptr) != 0)
            continue;
        ComPtr<IBaseFilter> decoder;
        // S_FALSE, for a pin that needs no decoder, and a failed search both pass over this stream
        // without failing the build.
        if (ConnectAudioOutput(&decoder, pin) != S_OK || !decoder)
            continue;
        // Numbered by the pin's place among the audio pins, skipped ones included.
        WCHAR name[kDecoderNameChars];
        if (FAILED(StringCchPrintfW(name, kDecoderNameChars, u"ADecoder[%03d]", static_cast<int>(index))))
            continue;
        // From this step on a failure ends the build instead of skipping the stream.
        HRESULT hr = graph->AddFilter(decoder, name);
        if (FAILED(hr))
            return hr;
        m_filterList.Add(decoder);
        ComPtr<IPin> input;
        hr = GetInputPin(decoder, 0, &input);
        if (FAILED(hr))
            return hr;
        ComPtr<IPin> output;
        hr = GetOutputPin(decoder, 0, &output);
        if (FAILED(hr))
            return hr;
        hr = graph->Connect(pin, input);
        if (FAILED(hr))
            return hr;
        hr = RegisterPin(output, streamId);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

HRESULT CRavloBEDVDSource::RegisterOwnSubpictures()
{
    ComPtr<IPin> subpicture;
    LONG streamId = 0;
    for (ULONG index = 0; SUCCEEDED(GetSubpicturePin(index, &subpicture, &streamId)); ++index) {
        BYTE flag = 0;
        // The opposite test to the one in BuildVideoPart, so a mixed-in stream is not also handed
        // out. The DVD filter's own pin is registered, with no decoder in between.
        if (FindStreamSelection(m_selection, kKindSubpicture, streamId, &flag) == 0 && flag != 0) {
            const HRESULT hr = RegisterPin(subpicture, streamId);
            if (FAILED(hr))
                return hr;
        }
    }
    return S_OK;
}

HRESULT CRavloBEDVDSource::GetSubpicturePin(ULONG index, IPin** pin, LONG* streamId)
{
    ComPtr<IPin> found;
    HRESULT hr = GetOutputPinWithMediaType(m_dvdFilter, index, MEDIATYPE_Video, &MEDIASUBTYPE_DVD_SUBPICTURE, &found);
    if (FAILED(hr))
        return hr;
    ComPtr<IStreamPinInformation> stream;
    hr = found.As(IID_IStreamPinInformation, &stream);
    if (FAILED(hr))
        return hr;
    // The caller's pin is written only after the id is known, so a failure leaves it no reference
    // to release.
    hr = stream->GetSubpictureStreamId(streamId);
    if (FAILED(hr))
        return hr;
    *pin = found.Detach();
    return S_OK;
}

HRESULT CRavloBEDVDSource::RegisterPin(IPin* pin, LONG streamId)
{
    CRavloCnPin record;
    const HRESULT hr = record.Attach(pin, streamId);
    if (FAILED(hr))
        return hr;
    return AddPin(record);
}

HRESULT CRavloBEDVDSource::ReconnectDecoderInput(IBaseFilter* filter, IPin* pin)
{
    IGraphBuilder* graph = m_graph ? m_graph->GetGraphBuilder() : nullptr;
    if (!filter || !pin || !graph)
        return E_POINTER;
    ComPtr<IPin> input;
    // Index 1 is the second input; BuildVideoPart has already connected the picture to input 0.
    HRESULT hr = GetInputPin(filter, 1, &input);
    if (FAILED(hr))
        return hr;
    ComPtr<IPin> connected;
    // Disconnect breaks only the end it is given, so both pins need a call before Connect can use
    // this input again. The old connection is not restored if the new one fails.
    if (input->ConnectedTo(&connected) == S_OK) {
        hr = graph->Disconnect(connected);
        if (FAILED(hr))
            return hr;
        hr = graph->Disconnect(input);
        if (FAILED(hr))
            return hr;
    }
    return graph->Connect(pin, input);
}

HRESULT CRavloBEDVDSource::SetPositions(LONGLONG start, LONGLONG stop)
{
    if (!m_graph || !m_dvdFilter)
        return E_POINTER;
    IMediaSeeking* seeking = m_graph->GetMediaSeeking();
    if (seeking &&
        SUCCEEDED(seeking->SetPositions(&start, AM_SEEKING_AbsolutePositioning, &stop, AM_SEEKING_AbsolutePositioning)))
        return S_OK;
    ComPtr<IPin> pin;
    // Pins without IMediaSeeking are passed over and the results of the others are dropped, so
    // this path ends in S_OK even if no pin accepted the positions.
    for (ULONG index = 0; SUCCEEDED(GetOutputPin(m_dvdFilter, index, &pin)); ++index) {
        ComPtr<IMediaSeeking> pinSeeking;
        if (SUCCEEDED(pin.As(IID_IMediaSeeking, &pinSeeking)))
            pinSeeking->SetPositions(&start, AM_SEEKING_AbsolutePositioning, &stop, AM_SEEKING_AbsolutePositioning);
    }
    return S_OK;
}

// Unlike the base, which answers E_NOTIMPL, this reports success and does nothing.
HRESULT CRavloBEDVDSource::GetSourceExtra(LONG) { return S_OK; }

HRESULT CRavloBEDVDSource::CheckReady()
{
    CPSAutoLock lock(m_lock);
    // S_FALSE is 1 and not a failure, so it counts as ready.
    return S_FALSE;
}
