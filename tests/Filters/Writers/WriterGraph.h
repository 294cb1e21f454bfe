#pragma once
// A filter graph with a packet source and one writer module's filter, as
// the writer tests assemble them.

#include "PacketSource.h"

#include "Platform/Com/ComPtr.h"
#include "Platform/DirectShow/Interfaces/DirectShowInterfaces.h"

#include <string>

namespace WriterTest {

class WriterGraph {
public:
    // The writer comes from its module through CoCreateInstance.
    HRESULT Create(REFCLSID writer);

    // Adds a source for the file; E_FAIL when the fixture is missing.
    HRESULT AddSource(const std::string& path);
    // Connects the source's first stream of the major type to writer input n.
    HRESULT ConnectStream(REFGUID majorType, int input);

    HRESULT SetFileName(const std::string& path);
    // Runs until every stream ended (EC_COMPLETE expected), then stops.
    HRESULT RunToEnd(LONG* eventCode);
    HRESULT RemoveWriter();
    HRESULT AddWriter();

    IBaseFilter* Writer() const { return writer_.Get(); }
    IGraphBuilder* Graph() const { return graph_.Get(); }
    IMediaControl* Control() const { return control_.Get(); }
    IMediaEvent* Events() const { return events_.Get(); }
    PacketSource* Source() const { return source_; }

    template <class T>
    ComPtr<T> Query(REFIID iid) const
    {
        ComPtr<T> result;
        writer_->QueryInterface(iid, reinterpret_cast<void**>(&result));
        return result;
    }

    ~WriterGraph();

private:
    ComPtr<IGraphBuilder> graph_;
    ComPtr<IMediaControl> control_;
    ComPtr<IMediaEvent> events_;
    ComPtr<IBaseFilter> writer_;
    PacketSource* source_ = nullptr;
};

// Input pin n of a filter in enumeration order, or nothing.
ComPtr<IPin> InputPin(IBaseFilter* filter, int n);
int PinCount(IBaseFilter* filter);

} // namespace WriterTest
