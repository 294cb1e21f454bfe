#pragma once
// A graph of a source, the splitter a test names (none for sources that
// parse themselves) and one counting renderer per output pin.

#include "CountingRenderer.h"

#include "Platform/Com/ComPtr.h"
#include "Platform/DirectShow/Interfaces/ControlInterfaces.h"
#include "Platform/DirectShow/Interfaces/GraphInterfaces.h"
#include "Platform/DirectShow/Interfaces/SeekingInterfaces.h"

#include <string>
#include <vector>

class SplitterGraph {
public:
    SplitterGraph();
    ~SplitterGraph();

    // The source RenderFile would pick; the splitter when the source is a file reader.
    HRESULT Open(const std::string& path, REFCLSID splitter);
    // Runs to completion: S_OK with the event code, VFW_E_TIMEOUT when it hangs.
    HRESULT Play(LONG timeoutMs, LONG* eventCode);

    IGraphBuilder* Graph() const { return m_graph.Get(); }
    IBaseFilter* Source() const { return m_source.Get(); }
    // The filter whose output pins carry the streams.
    IBaseFilter* Parser() const { return m_splitter ? m_splitter.Get() : m_source.Get(); }
    const std::vector<ComPtr<IPin>>& Outputs() const { return m_outputs; }
    std::vector<CountedStream> Counts() const;
    std::vector<GUID> Subtypes() const;
    ComPtr<IMediaSeeking> Seeking() const;

private:
    ComPtr<IGraphBuilder> m_graph;
    ComPtr<IMediaControl> m_control;
    ComPtr<IBaseFilter> m_source;
    ComPtr<IBaseFilter> m_splitter;
    std::vector<ComPtr<IPin>> m_outputs;
    std::vector<ComPtr<IBaseFilter>> m_renderers;
};
