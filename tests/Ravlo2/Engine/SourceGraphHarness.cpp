/*
 * Plays a file through a real filter graph and measures what leaves the source's pins. The calls
 * build on each other: Open registers the pins, ConnectRenderers attaches a tap and a renderer to
 * those still free, RunSegment seeks and plays, and Results reads the taps. The branch list links
 * the last steps, since it holds the references to pins, taps and renderers that were connected
 * successfully.
 */
#include "SourceGraphHarness.h"

#include "EngineTestSupport.h"

#include "Filters/VxTRnd/TestRendererTypes.h"
#include "Media/Filters/DecoderFilter.h"
#include "Ravlo2/Engine/GraphUtilities.h"
#include "Platform/Com/ComApi.h"
#include "Platform/DirectShow/Interfaces/EventInterfaces.h"
#include "Platform/Win32/CodePageText.h"

#include <algorithm>

namespace enginetest {

SourceGraphHarness::SourceGraphHarness()
{
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    // libavcodec's own worker threads are not what these runs look at, and
    // the thread checker cannot see their synchronisation.
    Media::DecoderFilter::SetThreadCount(1);
    HRESULT hr = E_FAIL;
    m_graph = std::make_unique<CRavloGraph>(&hr);
    m_ready = SUCCEEDED(hr) && m_graph->GetFilterGraph2();
    // The source is created even when the graph failed, so Source() can be dereferenced either
    // way; Ready() tells whether the graph can be used.
    m_source = std::make_unique<CRavloBEUniFileSource>(m_graph.get());
}

SourceGraphHarness::~SourceGraphHarness()
{
    // Streaming has to end before the taps and renderers are released. The branches, the source
    // and the graph then go in that order, before COM is closed.
    if (m_ready && m_graph->GetMediaControl())
        m_graph->GetMediaControl()->Stop();
    m_branches.clear();
    m_source.reset();
    m_graph.reset();
    // The count is static and would outlive the harness, so the 1 from the constructor is replaced
    // here.
    Media::DecoderFilter::SetThreadCount(0);
    CoUninitialize();
}

HRESULT SourceGraphHarness::Open(const std::string& path, LONG state, LONG track)
{
    // A new source is already in the single-pass state. Other states must be set before the name
    // is stored, because a change from 0 to 1 is refused afterwards.
    if (state != RAVLO_BUILD_SINGLE_PASS) {
        const HRESULT hr = m_source->SetState(state);
        if (FAILED(hr))
            return hr;
    }
    return m_source->Open(path, {}, track);
}

std::vector<std::string> SourceGraphHarness::FilterNames()
{
    std::vector<std::string> names;
    for (const ComPtr<IBaseFilter>& filter : FiltersOf(m_graph->GetFilterGraph2())) {
        FILTER_INFO info = {};
        if (FAILED(filter->QueryFilterInfo(&info)))
            continue;
        // QueryFilterInfo hands out the graph pointer with a reference added; without this release
        // the graph would outlive its wrapper.
        if (info.pGraph)
            info.pGraph->Release();
        names.push_back(Utf16ToUtf8(info.achName));
    }
    std::sort(names.begin(), names.end());
    return names;
}

CLSID SourceGraphHarness::ClassOfFilter(const std::u16string& name)
{
    ComPtr<IBaseFilter> filter;
    if (FAILED(m_graph->GetFilterGraph2()->FindFilterByName(name.c_str(), &filter)))
        return GUID_NULL;
    return ClassOf(filter);
}

HRESULT SourceGraphHarness::ConnectRenderers()
{
    IFilterGraph2* graph = m_graph->GetFilterGraph2();
    for (const LONG streamType : {RAVLO_STREAM_VIDEO, RAVLO_STREAM_AUDIO}) {
        for (LONG index = 0; index < m_source->GetPinCount(streamType); ++index) {
            IPin* pin = m_source->GetPin(streamType, index);
            ComPtr<IPin> peer;
            // ConnectedTo succeeds on a connected pin, so a second call adds branches for new pins
            // and leaves the others alone.
            if (!pin || SUCCEEDED(pin->ConnectedTo(&peer)))
                continue;
            Branch branch{streamType, pin, new SampleCountingTap, nullptr};
            // The suffix is the number of finished branches, so names stay distinct across calls:
            // Tap 0 with Renderer 0, then Tap 1 with Renderer 1.
            const std::u16string suffix = Utf8ToUtf16(std::to_string(m_branches.size()));
            HRESULT hr = graph->AddFilter(branch.tap.Get(), (u"Tap " + suffix).c_str());
            if (SUCCEEDED(hr))
                hr = CoCreateInstance(CLSID_VxTestRenderer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                      branch.renderer.ReleaseAndGetVoidAddressOf());
            if (SUCCEEDED(hr))
                hr = graph->AddFilter(branch.renderer, (u"Renderer " + suffix).c_str());
            if (SUCCEEDED(hr))
                hr = graph->ConnectDirect(pin, branch.tap->Input(), nullptr);
            ComPtr<IPin> rendererInput;
            if (SUCCEEDED(hr))
                hr = GetInputPin(branch.renderer, 0, &rendererInput);
            // Connect may insert filters between tap and renderer, while ConnectDirect above may
            // not. The tap therefore sees the source pin's own output, before conversion.
            if (SUCCEEDED(hr))
                hr = graph->Connect(branch.tap->Output(), rendererInput);
            if (FAILED(hr))
                return hr;
            m_branches.push_back(std::move(branch));
        }
    }
    return S_OK;
}

HRESULT SourceGraphHarness::RunSegment(LONGLONG start, LONGLONG stop, DWORD timeoutMs)
{
    ComPtr<IMediaFilter> clockless;
    // Without a clock the renderers do not wait for presentation times, so a segment runs as fast
    // as it can be decoded.
    if (SUCCEEDED(m_graph->GetGraphBuilder()->QueryInterface(IID_IMediaFilter, clockless.ReleaseAndGetVoidAddressOf())))
        clockless->SetSyncSource(nullptr);
    HRESULT hr = m_source->SetPositions(start, stop);
    if (FAILED(hr))
        return hr;
    IMediaControl* control = m_graph->GetMediaControl();
    hr = control->Run();
    if (FAILED(hr))
        return hr;
    LONG code = 0;
    hr = m_graph->GetMediaEvent()->WaitForCompletion(static_cast<LONG>(timeoutMs), &code);
    // Stops before the result is looked at, so a time-out does not leave the graph running.
    control->Stop();
    if (FAILED(hr))
        return hr;
    return code == EC_COMPLETE ? S_OK : E_FAIL;
}

std::vector<PinRun> SourceGraphHarness::Results()
{
    std::vector<PinRun> runs;
    for (Branch& branch : m_branches) {
        PinRun run;
        run.streamType = branch.streamType;
        // The tap's input holds the type agreed with the source pin, which may differ from later
        // types in the chain.
        run.type = branch.tap->Input()->CurrentMediaType();
        run.counts = branch.tap->Counts();
        run.units = branch.tap->Units();
        runs.push_back(std::move(run));
    }
    return runs;
}

} // namespace enginetest
