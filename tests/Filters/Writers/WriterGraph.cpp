/*
 * Builds a DirectShow graph in which a packet source feeds the writer filter under test, and runs
 * it to completion. Create has to succeed first, since the other methods use the graph, control,
 * event and writer pointers it fills without checking them. AddSource then supplies the pins that
 * ConnectStream joins to the writer's inputs, and RunToEnd plays the result. The two free
 * functions look up pins by walking a filter's enumerator.
 */
#include "WriterGraph.h"

#include "Platform/Com/ComApi.h"

namespace WriterTest {

WriterGraph::~WriterGraph()
{
    // The graph is stopped before its filters are taken out, and source_ is a raw pointer, so its
    // reference is given back by hand at the end.
    if (control_)
        control_->Stop();
    if (graph_ && writer_)
        graph_->RemoveFilter(writer_.Get());
    if (graph_ && source_)
        graph_->RemoveFilter(source_);
    if (source_)
        source_->Release();
}

HRESULT WriterGraph::Create(REFCLSID writer)
{
    HRESULT hr = CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                  reinterpret_cast<void**>(&graph_));
    if (SUCCEEDED(hr))
        hr = graph_->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&control_));
    if (SUCCEEDED(hr))
        hr = graph_->QueryInterface(IID_IMediaEvent, reinterpret_cast<void**>(&events_));
    if (SUCCEEDED(hr)) {
        // Without a reference clock the graph runs as fast as data flows instead of in real time.
        // A failure here leaves hr alone.
        ComPtr<IMediaFilter> clock;
        if (SUCCEEDED(graph_->QueryInterface(IID_IMediaFilter, reinterpret_cast<void**>(&clock))))
            clock->SetSyncSource(nullptr);
    }
    if (SUCCEEDED(hr))
        hr = CoCreateInstance(writer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                              reinterpret_cast<void**>(&writer_));
    if (SUCCEEDED(hr))
        hr = AddWriter();
    return hr;
}

HRESULT WriterGraph::AddSource(const std::string& path)
{
    if (path.empty())
        return E_FAIL;
    HRESULT hr = PacketSource::Open(path, &source_);
    if (SUCCEEDED(hr))
        hr = graph_->AddFilter(source_, u"Packet source");
    return hr;
}

HRESULT WriterGraph::ConnectStream(REFGUID majorType, int input)
{
    IPin* out = source_ ? source_->StreamPin(majorType) : nullptr;
    ComPtr<IPin> in = InputPin(writer_.Get(), input);
    if (!out || !in)
        return E_FAIL;
    return graph_->ConnectDirect(out, in.Get(), nullptr);
}

HRESULT WriterGraph::SetFileName(const std::string& path)
{
    ComPtr<IFileSinkFilter> sink = Query<IFileSinkFilter>(IID_IFileSinkFilter);
    if (!sink)
        return E_NOINTERFACE;
    // Each byte becomes one UTF-16 unit, which holds for ASCII paths.
    const std::u16string name(path.begin(), path.end());
    return sink->SetFileName(name.c_str(), nullptr);
}

HRESULT WriterGraph::RunToEnd(LONG* eventCode)
{
    HRESULT hr = control_->Run();
    // Waits at most 20 seconds; on a timeout hr is a failure, and the graph is still stopped
    // below.
    if (SUCCEEDED(hr))
        hr = events_->WaitForCompletion(20000, eventCode);
    control_->Stop();
    return hr;
}

HRESULT WriterGraph::RemoveWriter()
{
    return graph_->RemoveFilter(writer_.Get());
}

HRESULT WriterGraph::AddWriter()
{
    return graph_->AddFilter(writer_.Get(), u"Writer");
}

ComPtr<IPin> InputPin(IBaseFilter* filter, int n)
{
    ComPtr<IEnumPins> pins;
    if (FAILED(filter->EnumPins(&pins)))
        return {};
    ComPtr<IPin> pin;
    while (pins->Next(1, &pin, nullptr) == S_OK) {
        PIN_DIRECTION direction = PINDIR_OUTPUT;
        pin->QueryDirection(&direction);
        // n counts down on input pins only, because && skips the decrement for outputs. With pins
        // out, in, in and n = 1, the third pin is returned.
        if (direction == PINDIR_INPUT && n-- == 0)
            return pin;
    }
    return {};
}

int PinCount(IBaseFilter* filter)
{
    ComPtr<IEnumPins> pins;
    if (FAILED(filter->EnumPins(&pins)))
        return 0;
    int count = 0;
    ComPtr<IPin> pin;
    while (pins->Next(1, &pin, nullptr) == S_OK)
        ++count;
    return count;
}

} // namespace WriterTest
