#pragma once
// Opens a file through the single-file source on a graph wrapper of its
// own, puts a counting tap and a test renderer ("VxTRnd.ax") behind each
// registered pin and runs segments of the file to their end. For the tests
// of the source and of what later connects to its pins.

#include "SampleCountingTap.h"

#include "Ravlo2/Engine/CRavloGraph.h"
#include "Ravlo2/Engine/Sources/CRavloBEUniFileSource.h"

#include <memory>
#include <string>
#include <vector>

namespace enginetest {

// One registered pin after a run.
struct PinRun {
    LONG streamType = RAVLO_STREAM_NONE;
    MediaType type;      // the type it was connected with
    TapCounts counts;
    LONGLONG units = 0;  // pictures, or PCM sample frames
};

class SourceGraphHarness {
public:
    // Enters the multi-threaded apartment for its lifetime; decoders decode
    // on their streaming threads alone meanwhile.
    SourceGraphHarness();
    ~SourceGraphHarness();
    SourceGraphHarness(const SourceGraphHarness&) = delete;
    SourceGraphHarness& operator=(const SourceGraphHarness&) = delete;

    // Whether the graph wrapper has a graph.
    bool Ready() const { return m_ready; }
    CRavloGraph& Graph() { return *m_graph; }
    CRavloBEUniFileSource& Source() { return *m_source; }

    // Sets the build state (unless single pass) and opens the file.
    HRESULT Open(const std::string& path, LONG state = RAVLO_BUILD_SINGLE_PASS, LONG track = -1);
    // The names of the filters in the engine's graph, sorted.
    std::vector<std::string> FilterNames();
    // The class of the filter of that name in the graph; GUID_NULL when there is none.
    CLSID ClassOfFilter(const std::u16string& name);
    // A tap and a renderer behind every registered pin that has none yet.
    HRESULT ConnectRenderers();
    // Positions the source on [start, stop) and runs the graph until every
    // renderer has had the end of its stream; E_ABORT after the time-out.
    HRESULT RunSegment(LONGLONG start, LONGLONG stop, DWORD timeoutMs = 60000);
    // The connected pins in the order of the pin model, video first.
    std::vector<PinRun> Results();

private:
    struct Branch {
        LONG streamType;
        ComPtr<IPin> pin;
        ComPtr<SampleCountingTap> tap;
        ComPtr<IBaseFilter> renderer;
    };

    bool m_ready = false;
    std::unique_ptr<CRavloGraph> m_graph;
    std::unique_ptr<CRavloBEUniFileSource> m_source;
    std::vector<Branch> m_branches;
};

} // namespace enginetest
