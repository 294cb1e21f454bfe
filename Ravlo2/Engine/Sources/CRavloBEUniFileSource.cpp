// The single-file source: dispatch by the detected kind of file, the shared
// building steps, the generic builder with its audio part and the audio-CD
// builder.

#include "Ravlo2/Engine/Sources/CRavloBEUniFileSource.h"

#include "Filters/VXDvdPlusSource/TitleInterfaces.h"
#include "Platform/DirectShow/Base/MediaType.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Ravlo2/Engine/GraphUtilities.h"
#include "Ravlo2/Engine/GraphUtilitiesDetail.h"
#include "Ravlo2/Engine/Sources/SourceTypeDetection.h"
#include "Ravlo2/Engine/Sources/UniFileSourceClasses.h"

using GraphUtilitiesDetail::SameObject;

CRavloBEUniFileSource::CRavloBEUniFileSource(CRavloGraph* graph) : CRavloBEBaseSource(graph) {}

CRavloBEUniFileSource::~CRavloBEUniFileSource() { m_splitter.Reset(); }

HRESULT CRavloBEUniFileSource::Reset()
{
    CPSAutoLock lock(m_lock);
    CRavloBEBaseSource::Reset();
    // Not every path sets a ratio: a reused source must not keep the last file's.
    m_aspectX = -1;
    m_aspectY = -1;
    m_splitter.Reset();
    m_filterList.RemoveAllFromGraph(Graph());
    return S_OK;
}

// Depends on m_kind and on what the builder in Open left behind, so it must follow a build.
// FinishVideoPart calls it in a single pass, SetState at the start of the second of two.
HRESULT CRavloBEUniFileSource::BuildAudioPart()
{
    switch (m_kind) {
    case UNIFILE_KIND_NONE:
    case UNIFILE_KIND_FLV:
        return BuildDemuxedAudioPart(false);
    case UNIFILE_KIND_AVI:
        return BuildAviAudioPart();
    case UNIFILE_KIND_MPEG1:
    case UNIFILE_KIND_MPEG2:
        return BuildDemuxedAudioPart(true);
    case UNIFILE_KIND_MP4:
        return BuildMp4AudioPart();
    case UNIFILE_KIND_ASF:
        return BuildAsfAudioPart();
    case UNIFILE_KIND_GENERIC:
        return BuildGenericAudioPart();
    default:
        return E_INVALIDARG;
    }
}

HRESULT CRavloBEUniFileSource::Open(const std::string& fileName, const std::vector<StreamSelectionRecord>& selection,
                                    LONG track)
{
    CPSAutoLock lock(m_lock);
    // SetState has already added the audio to the graph of the first pass; a Reset now would throw
    // that graph away.
    if (m_state == RAVLO_BUILD_SECOND_PASS)
        return S_FALSE;
    Reset();
    HRESULT hr = CRavloBEBaseSource::Open(fileName, selection, track);
    if (FAILED(hr))
        return hr;
    WCHAR path[MAX_PATH] = {};
    hr = FileApiTextToWide(path, MAX_PATH, fileName.c_str());
    if (FAILED(hr))
        return hr;
    GUID type = GUID_NULL;
    hr = GetFileMediaType(path, nullptr, &type, 0);
    if (FAILED(hr))
        return hr;

    // RegisterPin only collects pins while this is set. A builder may register its video and then
    // fail on its audio; the held pin can then be dropped before it reaches the pin list.
    m_holdPins = true;
    m_heldPins.clear();
    // Stays E_FAIL for a type that none of the branches names, which leads to the generic builder
    // below.
    hr = E_FAIL;
    if (type == GUID_SourceTypeAudioCD) {
        // A reused source must not keep the audio part of its previous file.
        m_kind = UNIFILE_KIND_NONE;
        hr = BuildAudioCdGraph(path, track);
    } else if (type == MEDIASUBTYPE_Avi) {
        m_kind = UNIFILE_KIND_AVI;
        hr = BuildAviGraph(path);
    } else if (type == MEDIASUBTYPE_MPEG1System || type == MEDIASUBTYPE_MPEG1Video ||
               type == MEDIASUBTYPE_MPEG1Audio || type == MEDIASUBTYPE_MPEG1VideoCD) {
        m_kind = UNIFILE_KIND_MPEG1;
        hr = BuildMpegGraph(path, false);
    } else if (type == MEDIASUBTYPE_MPEG2_PROGRAM || type == MEDIASUBTYPE_MPEG2_TRANSPORT ||
               type == MEDIASUBTYPE_MPEG2_VIDEO) {
        m_kind = UNIFILE_KIND_MPEG2;
        hr = BuildMpegGraph(path, true);
    } else if (type == GUID_FileTypeMP4) {
        m_kind = UNIFILE_KIND_MP4;
        hr = BuildMp4Graph(path);
    } else if (type == MEDIASUBTYPE_Asf || type == UniFileClasses::AsfStreamSubtype) {
        m_kind = UNIFILE_KIND_ASF;
        hr = BuildAsfGraph(path);
    } else if (type == MEDIASUBTYPE_WAVE) {
        m_kind = UNIFILE_KIND_GENERIC;
        hr = BuildGenericGraph(path);
    } else if (type == GUID_FileTypeFLV) {
        m_kind = UNIFILE_KIND_FLV;
        hr = BuildFlvGraph(path);
    }
    if (SUCCEEDED(hr)) {
        m_opened = true;
        return RegisterHeldPins();
    }

    // Whatever the failed builder left goes before the generic one starts.
    m_heldPins.clear();
    hr = m_filterList.RemoveAllFromGraph(Graph());
    if (FAILED(hr)) {
        // Holding must end on failure too, or pins registered later would be collected and not
        // reach the pin list.
        m_holdPins = false;
        return hr;
    }
    m_splitter.Reset();
    // A second pass must now use the generic audio part, not that of the detected type.
    m_kind = UNIFILE_KIND_GENERIC;
    hr = BuildGenericGraph(path);
    if (FAILED(hr)) {
        m_holdPins = false;
        m_heldPins.clear();
        // The caller gets this one code in place of the builder's own error.
        return VFW_E_CANNOT_LOAD_SOURCE_FILTER;
    }
    m_opened = true;
    const HRESULT registered = RegisterHeldPins();
    return FAILED(registered) ? registered : hr;
}

HRESULT CRavloBEUniFileSource::SetPositions(LONGLONG start, LONGLONG stop)
{
    CPSAutoLock lock(m_lock);
    IMediaSeeking* seeking = m_graph ? m_graph->GetMediaSeeking() : nullptr;
    // m_splitter is null until a builder has set it, so a seek before Open is refused.
    if (!seeking || !m_splitter)
        return E_POINTER;
    LONGLONG current = start;
    LONGLONG end = stop;
    HRESULT hr = seeking->SetPositions(&current, AM_SEEKING_AbsolutePositioning, &end, AM_SEEKING_AbsolutePositioning);
    if (FAILED(hr))
        return hr;
    ComPtr<IPin> pin;
    // Unlike in the DVD source, the pins are sought even though the graph has accepted the
    // positions. Their results do not count: a pin without IMediaSeeking, or one that fails, is
    // passed over.
    for (ULONG index = 0; SUCCEEDED(GetOutputPin(m_splitter, index, &pin)); ++index) {
        ComPtr<IMediaSeeking> pinSeeking;
        if (FAILED(pin.As(IID_IMediaSeeking, &pinSeeking)))
            continue;
        // SetPositions takes both values by address and may write to them, so each pin starts from
        // fresh copies.
        current = start;
        end = stop;
        pinSeeking->SetPositions(&current, AM_SEEKING_AbsolutePositioning, &end, AM_SEEKING_AbsolutePositioning);
    }
    return S_OK;
}

HRESULT CRavloBEUniFileSource::CheckReady()
{
    CPSAutoLock lock(m_lock);
    return S_FALSE;
}

IFilterGraph2* CRavloBEUniFileSource::Graph() { return m_graph ? m_graph->GetFilterGraph2() : nullptr; }

HRESULT CRavloBEUniFileSource::AddFilterAs(REFCLSID clsid, const WCHAR* name, IBaseFilter** filter)
{
    ComPtr<IBaseFilter> added;
    HRESULT hr = m_graph->AddFilterByCLSID(clsid, &added, name);
    if (FAILED(hr))
        return hr;
    // Listing the filter is what lets Reset, and the fallback in Open, take it out of the graph.
    hr = m_filterList.Add(added);
    if (FAILED(hr))
        return hr;
    *filter = added.Detach();
    return S_OK;
}

HRESULT CRavloBEUniFileSource::AddCreatedFilter(IBaseFilter* filter, const WCHAR* name)
{
    // A decoder search may return S_FALSE and leave no decoder; that null pointer ends here as
    // E_POINTER.
    if (!filter)
        return E_POINTER;
    // Graph() is used unchecked, so the builder must have tested it first, as BuildGenericGraph
    // does.
    const HRESULT hr = Graph()->AddFilter(filter, name);
    if (FAILED(hr))
        return hr;
    return m_filterList.Add(filter);
}

HRESULT CRavloBEUniFileSource::ConnectToFilter(IPin* pin, IBaseFilter* filter)
{
    ComPtr<IPin> input;
    const HRESULT hr = GetInputPin(filter, 0, &input);
    if (FAILED(hr))
        return hr;
    return Graph()->Connect(pin, input);
}

HRESULT CRavloBEUniFileSource::ConnectThrough(IPin* pin, IBaseFilter* filter, IPin** out)
{
    const HRESULT hr = ConnectToFilter(pin, filter);
    if (FAILED(hr))
        return hr;
    // Asked for after connecting, because a parser may create its output pins only when its input
    // is connected.
    return GetOutputPin(filter, 0, out);
}

HRESULT CRavloBEUniFileSource::AddDecoderThrough(IPin* pin, IBaseFilter* decoder, const WCHAR* name, IPin** decoded)
{
    // Connect needs both filters in the same graph, so the decoder is added first.
    const HRESULT hr = AddCreatedFilter(decoder, name);
    if (FAILED(hr))
        return hr;
    return ConnectThrough(pin, decoder, decoded);
}

HRESULT CRavloBEUniFileSource::RegisterPin(IPin* pin)
{
    if (!pin)
        return E_POINTER;
    if (m_holdPins) {
        m_heldPins.emplace_back(pin);
        return S_OK;
    }
    // Pins of a single file are registered without a stream id of their own, as -1.
    CRavloCnPin record;
    const HRESULT hr = record.Attach(pin, -1);
    if (FAILED(hr))
        return hr;
    return AddPin(record);
}

HRESULT CRavloBEUniFileSource::RegisterHeldPins()
{
    // Cleared first, or RegisterPin would put the pins back into m_heldPins. The swap leaves the
    // member empty on every way out; if one pin fails, those before it stay registered and the
    // rest are dropped.
    m_holdPins = false;
    std::vector<ComPtr<IPin>> held;
    held.swap(m_heldPins);
    for (const ComPtr<IPin>& pin : held) {
        const HRESULT hr = RegisterPin(pin);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

HRESULT CRavloBEUniFileSource::AddLoadedSource(REFCLSID clsid, const WCHAR* name, LPCWSTR path, IBaseFilter** filter)
{
    ComPtr<IBaseFilter> source;
    HRESULT hr = AddFilterAs(clsid, name, &source);
    if (FAILED(hr))
        return hr;
    ComPtr<IFileSourceFilter> load;
    hr = source.As(IID_IFileSourceFilter, &load);
    if (FAILED(hr))
        return hr;
    // If loading fails, the filter is already in the graph and listed, so the fallback in Open can
    // remove it; the caller's pointer is not set.
    hr = load->Load(path, nullptr);
    if (FAILED(hr))
        return hr;
    *filter = source.Detach();
    return S_OK;
}

HRESULT CRavloBEUniFileSource::AddFileSource(LPCWSTR path, IPin** out)
{
    ComPtr<IBaseFilter> source;
    const HRESULT hr = AddLoadedSource(UniFileClasses::AsyncReader, u"File Source", path, &source);
    if (FAILED(hr))
        return hr;
    return GetOutputPin(source, 0, out);
}

HRESULT CRavloBEUniFileSource::FinishVideoPart()
{
    // In the first of two passes the build stops at the video; SetState brings the audio later.
    return m_state == RAVLO_BUILD_SINGLE_PASS ? BuildAudioPart() : S_OK;
}

// Lets a temporary graph find out which source and splitter can play the file, then rebuilds only
// those and the decoders in the real graph. Files with video, audio or both are handled, and Open
// falls back to it when another builder fails.
HRESULT CRavloBEUniFileSource::BuildGenericGraph(LPCWSTR path)
{
    if (!m_graph || !Graph())
        return E_POINTER;
    if (m_state == RAVLO_BUILD_SECOND_PASS)
        return S_OK;

    HRESULT hr = E_FAIL;
    CRavloGraph trial(&hr);
    if (FAILED(hr))
        return hr;
    CRavloFilterList renderers;
    ComPtr<IBaseFilter> source;
    CLSID sourceClass = GUID_NULL;
    CLSID splitterClass = GUID_NULL;
    hr = TrialRenderFile(trial, UniFileClasses::TestRenderer, m_testRendererCount, path, &renderers, &source,
                         &sourceClass, &splitterClass);
    if (FAILED(hr))
        return hr;

    IFilterGraph2* trialGraph = trial.GetFilterGraph2();
    renderers.RemoveAllFromGraph(trialGraph);
    // A filter belongs to one graph at a time, so the source has to leave the trial before it
    // joins the real graph; leaving also breaks its pin connections.
    hr = trialGraph->RemoveFilter(source);
    if (FAILED(hr))
        return hr;
    trial.RemoveAllFilters();

    // The source filter keeps the file it loaded in the trial.
    hr = AddCreatedFilter(source, u"FileSource");
    if (FAILED(hr))
        return hr;
    // Equal classes mean that the source splits the file itself: splitter stays the source and no
    // connection is made. Otherwise a new splitter is created, and the one used in the trial is
    // left behind.
    ComPtr<IBaseFilter> splitter = source;
    if (splitterClass != sourceClass) {
        hr = CreateFilterByCLSID(&splitter, splitterClass);
        if (FAILED(hr))
            return hr;
        hr = AddCreatedFilter(splitter, u"Splitter");
        if (FAILED(hr))
            return hr;
    }
    if (!SameObject(splitter, source)) {
        ComPtr<IPin> sourceOut;
        hr = GetOutputPin(source, 0, &sourceOut);
        if (FAILED(hr))
            return hr;
        hr = ConnectToFilter(sourceOut, splitter);
        if (FAILED(hr))
            return hr;
    }

    ComPtr<IPin> videoPin;
    // A missing video pin is no error: a sound file goes straight on to its audio.
    if (SUCCEEDED(GetOutputPinWithMediaType(splitter, 0, MEDIATYPE_Video, nullptr, &videoPin))) {
        MediaType first;
        hr = GetFirstPinMediaType(videoPin, &first);
        if (FAILED(hr))
            return hr;
        // An uncompressed pin is registered as it is; the decoder's output takes its place only
        // for compressed video.
        ComPtr<IPin> decoded = videoPin;
        if (!IsUncompressedSubtype(first.subtype)) {
            ComPtr<IBaseFilter> decoder;
            hr = ConnectVideoOutput(&decoder, videoPin);
            if (FAILED(hr))
                return hr;
            hr = AddDecoderThrough(videoPin, decoder, u"Video decoder", &decoded);
            if (FAILED(hr))
                return hr;
        }
        SetAspectRatioFromPin(decoded);
        hr = RegisterPin(decoded);
        if (FAILED(hr))
            return hr;
    }
    // Must be set before FinishVideoPart: the audio part looks for its pin on m_splitter and would
    // report success without any audio if it were null.
    m_splitter = splitter;
    return FinishVideoPart();
}

HRESULT CRavloBEUniFileSource::BuildGenericAudioPart()
{
    ComPtr<IPin> audioPin;
    // A file without an audio pin is complete as it stands, so this counts as success. Only the
    // first audio pin is used, and the stream selection is not consulted.
    if (!m_splitter || FAILED(GetOutputPinWithMediaType(m_splitter, 0, MEDIATYPE_Audio, nullptr, &audioPin)))
        return S_OK;
    MediaType first;
    HRESULT hr = GetFirstPinMediaType(audioPin, &first);
    if (FAILED(hr))
        return hr;
    if (IsUncompressedSubtype(first.subtype))
        return RegisterPin(audioPin);
    ComPtr<IBaseFilter> decoder;
    hr = ConnectAudioOutput(&decoder, audioPin);
    if (FAILED(hr))
        return hr;
    ComPtr<IPin> decoded;
    hr = AddDecoderThrough(audioPin, decoder, u"ADecoder[000]", &decoded);
    if (FAILED(hr))
        return hr;
    return RegisterPin(decoded);
}

// Connects the CD source to a wave parser and registers the parser's output. There is no video to
// wait for, so the pin is registered whatever the pass, without going through FinishVideoPart.
HRESULT CRavloBEUniFileSource::BuildAudioCdGraph(LPCWSTR path, LONG track)
{
    if (!m_graph || !Graph() || !path)
        return E_POINTER;
    ComPtr<IBaseFilter> cdSource;
    HRESULT hr = AddCatalogueFilter(Graph(), UniFileClasses::CdAudioSource, u"VX CD Audio Source", &cdSource);
    if (FAILED(hr))
        return hr;
    // Listed by hand, since AddFilterAs, which does it elsewhere, is not used here.
    hr = m_filterList.Add(cdSource);
    if (FAILED(hr))
        return hr;
    ComPtr<IFileSourceFilter> load;
    hr = cdSource.As(IID_IFileSourceFilter, &load);
    if (FAILED(hr))
        return hr;
    hr = load->Load(path, nullptr);
    if (FAILED(hr))
        return hr;
    ComPtr<ITitleSelection> selection;
    hr = cdSource.As(IID_ITitleSelection, &selection);
    if (FAILED(hr))
        return hr;
    // The disc is addressed as title 0 and the track as its chapter, passed on just as Open
    // received it. ApplySelection runs only if both selections succeeded, and the first error is
    // the one returned.
    hr = selection->SelectTitle(0);
    if (SUCCEEDED(hr))
        hr = selection->SelectChapter(0, track);
    if (SUCCEEDED(hr))
        hr = selection->ApplySelection();
    if (FAILED(hr))
        return hr;
    ComPtr<IPin> cdOut;
    hr = GetOutputPin(cdSource, 0, &cdOut);
    if (FAILED(hr))
        return hr;
    ComPtr<IBaseFilter> parser;
    hr = AddCatalogueFilter(Graph(), UniFileClasses::WaveParser, u"MS Wave parser", &parser);
    if (FAILED(hr))
        return hr;
    hr = m_filterList.Add(parser);
    if (FAILED(hr))
        return hr;
    ComPtr<IPin> parsed;
    hr = ConnectThrough(cdOut, parser, &parsed);
    if (FAILED(hr))
        return hr;
    // Lets SetPositions seek the parser's output pin; without a splitter it refuses to run.
    m_splitter = parser;
    return RegisterPin(parsed);
}
