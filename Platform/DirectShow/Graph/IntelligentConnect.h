#pragma once
// Intelligent connect: a direct connection with each offered type first,
// then through filters already in the graph, then through registered filters
// in order of merit, inserting as few filters as possible. Render prefers a
// complete render with more filters over a partial one with fewer. A failed
// attempt takes back every connection and filter it made.

#include "Platform/Com/ComPtr.h"
#include "Platform/DirectShow/Interfaces/FilterInterfaces.h"

#include <vector>

class FilterMapper;
struct RegisteredFilter;

// What intelligent connect needs of the graph it builds in.
class GraphAccess {
public:
    virtual HRESULT AddInsertedFilter(IBaseFilter* filter, LPCWSTR name) = 0;
    virtual HRESULT RemoveInsertedFilter(IBaseFilter* filter) = 0;
    virtual std::vector<ComPtr<IBaseFilter>> GraphFilters() = 0;

protected:
    ~GraphAccess() = default;
};

class IntelligentConnect {
public:
    IntelligentConnect(GraphAccess& graph, FilterMapper& mapper);
    IntelligentConnect(const IntelligentConnect&) = delete;
    IntelligentConnect& operator=(const IntelligentConnect&) = delete;

    // S_OK or VFW_E_CANNOT_CONNECT; a failure leaves the graph as it was.
    HRESULT Connect(IPin* out, IPin* in);
    // S_OK, VFW_S_PARTIAL_RENDER when some output of an inserted filter stays
    // unrendered, or VFW_E_CANNOT_RENDER with the graph left as it was.
    HRESULT Render(IPin* out);

    // Whether a render attempt may leave some outputs unrendered.
    enum class Completeness { Complete, Partial };

private:
    struct Step {
        ComPtr<IPin> out;
        ComPtr<IPin> in;
        ComPtr<IBaseFilter> added;
    };
    size_t Mark() const { return m_journal.size(); }
    void RollBack(size_t mark);

    bool ConnectDirect(IPin* out, IPin* in);
    bool ConnectWithin(IPin* out, IPin* in, int budget);
    bool ConnectThroughGraph(IPin* out, IPin* in, int budget);
    bool ConnectThroughNew(IPin* out, IPin* in, int budget);
    HRESULT RenderWithin(IPin* out, int budget, Completeness wanted);
    HRESULT RenderOutputs(IBaseFilter* filter, int budget, Completeness wanted);
    HRESULT RenderFewest(IPin* out, int budget, Completeness wanted);
    ComPtr<IBaseFilter> InsertRegistered(const RegisteredFilter& registered);

    GraphAccess& m_graph;
    FilterMapper& m_mapper;
    std::vector<Step> m_journal;
};
