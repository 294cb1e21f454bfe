/*
 * Builds and runs a playback graph in which one counting renderer hangs on each output pin of the
 * parsing filter. Open must succeed before Play, and Counts is read after it. Outputs and
 * renderers are kept in the same order, so one index names the same stream in both.
 */
#include "SplitterGraph.h"

#include "Platform/Com/ComApi.h"
#include "Platform/DirectShow/Graph/PinQueries.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Mapper/FilterMapper.h"
#include "Platform/Win32/CodePageText.h"

SplitterGraph::SplitterGraph()
{
    // COM has to be up before the graph is created; the destructor balances this call.
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                     m_graph.ReleaseAndGetVoidAddressOf());
    if (m_graph)
        m_graph.As(IID_IMediaControl, &m_control);
}

SplitterGraph::~SplitterGraph()
{
    if (m_control)
        m_control->Stop();
    // Members would otherwise be released after this body, and so after CoUninitialize. The
    // explicit resets let go of every interface while COM is still initialised.
    m_outputs.clear();
    m_renderers.clear();
    m_splitter.Reset();
    m_source.Reset();
    m_control.Reset();
    m_graph.Reset();
    CoUninitialize();
}

HRESULT SplitterGraph::Open(const std::string& path, REFCLSID splitter)
{
    // The constructor cannot report a failed creation, so it surfaces here.
    if (!m_graph || !m_control)
        return E_FAIL;
    const std::u16string name = Utf8ToUtf16(path);
    HRESULT hr = m_graph->AddSourceFilter(name.c_str(), u"Source", m_source.ReleaseAndGetAddressOf());
    if (FAILED(hr))
        return hr;
    const std::vector<ComPtr<IPin>> sourcePins = FilterPins(m_source, PINDIR_OUTPUT);
    ComPtr<IAsyncReader> reader;
    // A first output pin with IAsyncReader delivers raw bytes and needs a splitter. Otherwise the
    // splitter argument is ignored and Parser() falls back to the source itself.
    if (!sourcePins.empty() && SUCCEEDED(sourcePins[0].As(IID_IAsyncReader, &reader))) {
        hr = FilterMapper::Instance().CreateInstance(splitter, IID_IBaseFilter, m_splitter.ReleaseAndGetVoidAddressOf());
        if (FAILED(hr))
            return hr;
        hr = m_graph->AddFilter(m_splitter, u"Splitter");
        if (FAILED(hr))
            return hr;
        const std::vector<ComPtr<IPin>> inputs = FilterPins(m_splitter, PINDIR_INPUT);
        if (inputs.empty())
            return E_UNEXPECTED;
        hr = m_graph->ConnectDirect(sourcePins[0], inputs[0], nullptr);
        if (FAILED(hr))
            return hr;
    }
    // Read only after the input is connected, since a demuxer may not know its streams before
    // then.
    m_outputs = FilterPins(Parser(), PINDIR_OUTPUT);
    for (const ComPtr<IPin>& output : m_outputs) {
        auto* renderer = new CountingRenderer;
        ComPtr<IBaseFilter> filter(static_cast<IBaseFilter*>(renderer));
        const std::u16string rendererName = u"Count " + Utf8ToUtf16(std::to_string(m_renderers.size()));
        hr = m_graph->AddFilter(filter, rendererName.c_str());
        if (FAILED(hr))
            return hr;
        hr = m_graph->ConnectDirect(output, renderer->Input(), nullptr);
        if (FAILED(hr))
            return hr;
        // Added once per output in pin order, which keeps Counts()[i] matched to Outputs()[i] for
        // a single Open per object.
        m_renderers.push_back(filter);
    }
    ComPtr<IMediaFilter> clock;
    // Without a reference clock samples are not held back to their presentation times, so playback
    // runs as fast as the filters can go.
    if (SUCCEEDED(m_graph.As(IID_IMediaFilter, &clock)))
        clock->SetSyncSource(nullptr);
    return S_OK;
}

HRESULT SplitterGraph::Play(LONG timeoutMs, LONG* eventCode)
{
    ComPtr<IMediaEvent> events;
    HRESULT hr = m_graph.As(IID_IMediaEvent, &events);
    if (FAILED(hr))
        return hr;
    hr = m_control->Run();
    if (FAILED(hr))
        return hr;
    hr = events->WaitForCompletion(timeoutMs, eventCode);
    // Stops after a timeout too, while the caller still gets the result of the wait.
    m_control->Stop();
    return hr;
}

std::vector<CountedStream> SplitterGraph::Counts() const
{
    std::vector<CountedStream> counts;
    // The cast holds because Open puts nothing but CountingRenderer objects into this list.
    for (const ComPtr<IBaseFilter>& filter : m_renderers)
        counts.push_back(static_cast<CountingRenderer*>(filter.Get())->Counts());
    return counts;
}

std::vector<GUID> SplitterGraph::Subtypes() const
{
    std::vector<GUID> subtypes;
    for (const ComPtr<IPin>& pin : m_outputs) {
        AM_MEDIA_TYPE type = {};
        // A pin that reports no connection type is skipped, so the result can be shorter than
        // Outputs().
        if (SUCCEEDED(pin->ConnectionMediaType(&type))) {
            subtypes.push_back(type.subtype);
            FreeMediaType(type);
        }
    }
    return subtypes;
}

ComPtr<IMediaSeeking> SplitterGraph::Seeking() const
{
    ComPtr<IMediaSeeking> seeking;
    m_graph.As(IID_IMediaSeeking, &seeking);
    return seeking;
}
