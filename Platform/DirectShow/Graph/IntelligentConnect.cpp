/*
 * Searches depth first, with backtracking, for a chain of filters that joins two pins or carries
 * one output to its end. Each connection made and each filter inserted is appended to one journal,
 * and a branch that fails is rolled back to the mark taken before it, so the next branch starts
 * from the same graph. Connect and Render clear the journal when the result is kept and roll it
 * back when it is not. The budget counts new filters along one path; filters already in the graph
 * cost nothing.
 */
#include "Platform/DirectShow/Graph/IntelligentConnect.h"

#include "Platform/DirectShow/Graph/PinQueries.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Mapper/FilterMapper.h"

namespace {

// Longest chain of new filters one connection may insert.
constexpr int MaxInsertedFilters = 4;

// VFW_S_PARTIAL_RENDER is a success code too, so a complete render has to be tested against S_OK
// and not with SUCCEEDED.
bool Acceptable(HRESULT hr, IntelligentConnect::Completeness wanted)
{
    return wanted == IntelligentConnect::Completeness::Complete ? hr == S_OK : SUCCEEDED(hr);
}

} // namespace

IntelligentConnect::IntelligentConnect(GraphAccess& graph, FilterMapper& mapper) : m_graph(graph), m_mapper(mapper) {}

HRESULT IntelligentConnect::Connect(IPin* out, IPin* in)
{
    // Raising the budget step by step from 0 to 4 means a chain with one new filter is found
    // before chains with two are tried.
    for (int budget = 0; budget <= MaxInsertedFilters; ++budget) {
        if (ConnectWithin(out, in, budget)) {
            // Kept steps must leave the journal, or the next failed call would undo them.
            m_journal.clear();
            return S_OK;
        }
    }
    RollBack(0);
    return VFW_E_CANNOT_CONNECT;
}

HRESULT IntelligentConnect::Render(IPin* out)
{
    const HRESULT hr = RenderFewest(out, MaxInsertedFilters, Completeness::Partial);
    if (FAILED(hr))
        RollBack(0);
    else
        m_journal.clear();
    return hr;
}

void IntelligentConnect::RollBack(size_t mark)
{
    // Newest first, so a filter's connections are broken before the filter itself leaves the
    // graph.
    while (m_journal.size() > mark) {
        Step step = std::move(m_journal.back());
        m_journal.pop_back();
        if (step.added) {
            m_graph.RemoveInsertedFilter(step.added);
        } else {
            // Disconnect acts on one pin only, so both ends need the call.
            step.out->Disconnect();
            step.in->Disconnect();
        }
    }
}

bool IntelligentConnect::ConnectDirect(IPin* out, IPin* in)
{
    auto connected = [&](const AM_MEDIA_TYPE* type) {
        if (FAILED(out->Connect(in, type)))
            return false;
        // Only a connection that succeeded is recorded; a refused type leaves nothing to roll
        // back.
        m_journal.push_back({ComPtr<IPin>(out), ComPtr<IPin>(in), nullptr});
        return true;
    };
    const OfferedMediaTypes outTypes(out);
    for (const AM_MEDIA_TYPE* type : outTypes.Types())
        if (connected(type))
            return true;
    const OfferedMediaTypes inTypes(in);
    for (const AM_MEDIA_TYPE* type : inTypes.Types())
        if (connected(type))
            return true;
    // With no type from either side, a null type leaves the choice to the pins. It is not tried
    // when types were offered and refused.
    return outTypes.Types().empty() && inTypes.Types().empty() && connected(nullptr);
}

bool IntelligentConnect::ConnectWithin(IPin* out, IPin* in, int budget)
{
    // The options that insert nothing directly come first, and at budget 0 the mapper is not asked
    // at all.
    return ConnectDirect(out, in) || ConnectThroughGraph(out, in, budget) ||
           (budget > 0 && ConnectThroughNew(out, in, budget));
}

bool IntelligentConnect::ConnectThroughGraph(IPin* out, IPin* in, int budget)
{
    const ComPtr<IBaseFilter> from = OwnerFilter(out);
    const ComPtr<IBaseFilter> to = OwnerFilter(in);
    // GraphFilters returns its vector by value, so filters that the recursion inserts or removes
    // do not disturb this loop.
    for (const ComPtr<IBaseFilter>& filter : m_graph.GraphFilters()) {
        if (SameObject(filter, from) || SameObject(filter, to) || FilterPins(filter, PINDIR_OUTPUT).empty())
            continue;
        // Only free inputs are tried, which keeps a chain from entering again through an input it
        // already uses; the budget does not shrink here.
        for (const ComPtr<IPin>& input : FilterPins(filter, PINDIR_INPUT, true)) {
            const size_t mark = Mark();
            if (!ConnectDirect(out, input))
                continue;
            // Outputs are read after the input is connected, because a filter may create them only
            // then.
            for (const ComPtr<IPin>& output : FilterPins(filter, PINDIR_OUTPUT, true))
                if (ConnectWithin(output, in, budget))
                    return true;
            RollBack(mark);
        }
    }
    return false;
}

bool IntelligentConnect::ConnectThroughNew(IPin* out, IPin* in, int budget)
{
    std::vector<RAVLO_FILTER_PIN_TYPE> offered = OfferedMediaTypes(out).Pairs();
    // A pin that lists no types still queries the mapper, with a single pair of null GUIDs.
    if (offered.empty())
        offered.push_back({GUID_NULL, GUID_NULL});
    for (const RegisteredFilter& candidate : m_mapper.FiltersAccepting(offered, MERIT_DO_NOT_USE)) {
        const size_t mark = Mark();
        const ComPtr<IBaseFilter> filter = InsertRegistered(candidate);
        if (!filter)
            continue;
        for (const ComPtr<IPin>& input : FilterPins(filter, PINDIR_INPUT, true)) {
            // This second mark lies after the insertion: a failed input undoes its connection but
            // keeps the filter for the next input. The outer mark removes the filter once all
            // inputs have failed.
            const size_t inserted = Mark();
            if (!ConnectDirect(out, input))
                continue;
            for (const ComPtr<IPin>& output : FilterPins(filter, PINDIR_OUTPUT, true))
                if (ConnectWithin(output, in, budget - 1))
                    return true;
            RollBack(inserted);
        }
        RollBack(mark);
    }
    return false;
}

// A failed pass has already rolled itself back, so each larger budget starts from the same graph.
HRESULT IntelligentConnect::RenderFewest(IPin* out, int budget, Completeness wanted)
{
    // A partial render found with few filters must not hide a complete one
    // that needs more, such as a splitter whose PCM stream goes straight to a
    // renderer while its video stream still needs a decoder.
    for (int b = 0; b <= budget; ++b)
        if (RenderWithin(out, b, Completeness::Complete) == S_OK)
            return S_OK;
    if (wanted == Completeness::Complete)
        return VFW_E_CANNOT_RENDER;
    // When some stream cannot be rendered at all, every other one still gets
    // the whole budget.
    const HRESULT hr = RenderWithin(out, budget, Completeness::Partial);
    return SUCCEEDED(hr) ? hr : VFW_E_CANNOT_RENDER;
}

// There is no target pin here: any free input will do, provided RenderOutputs can carry that
// filter's own outputs onward. RenderOutputs calls RenderFewest, which comes back here for the
// next hop.
HRESULT IntelligentConnect::RenderWithin(IPin* out, int budget, Completeness wanted)
{
    const ComPtr<IBaseFilter> from = OwnerFilter(out);
    for (const ComPtr<IBaseFilter>& filter : m_graph.GraphFilters()) {
        if (SameObject(filter, from))
            continue;
        for (const ComPtr<IPin>& input : FilterPins(filter, PINDIR_INPUT, true)) {
            const size_t mark = Mark();
            if (!ConnectDirect(out, input))
                continue;
            const HRESULT hr = RenderOutputs(filter, budget, wanted);
            if (Acceptable(hr, wanted))
                return hr;
            RollBack(mark);
        }
    }
    if (budget == 0)
        return VFW_E_CANNOT_RENDER;

    std::vector<RAVLO_FILTER_PIN_TYPE> offered = OfferedMediaTypes(out).Pairs();
    if (offered.empty())
        offered.push_back({GUID_NULL, GUID_NULL});
    for (const RegisteredFilter& candidate : m_mapper.FiltersAccepting(offered, MERIT_DO_NOT_USE)) {
        const size_t mark = Mark();
        const ComPtr<IBaseFilter> filter = InsertRegistered(candidate);
        if (!filter)
            continue;
        for (const ComPtr<IPin>& input : FilterPins(filter, PINDIR_INPUT, true)) {
            const size_t inserted = Mark();
            if (!ConnectDirect(out, input))
                continue;
            const HRESULT hr = RenderOutputs(filter, budget - 1, wanted);
            if (Acceptable(hr, wanted))
                return hr;
            RollBack(inserted);
        }
        RollBack(mark);
    }
    return VFW_E_CANNOT_RENDER;
}

HRESULT IntelligentConnect::RenderOutputs(IBaseFilter* filter, int budget, Completeness wanted)
{
    // A filter with no free output ends the path, as a renderer does, and counts as fully
    // rendered.
    const std::vector<ComPtr<IPin>> outputs = FilterPins(filter, PINDIR_OUTPUT, true);
    if (outputs.empty())
        return S_OK;
    size_t rendered = 0;
    bool partial = false;
    for (const ComPtr<IPin>& output : outputs) {
        // Each output gets the same budget, not a share of it: with 2 left, a splitter's audio and
        // video paths may each insert 2 in a row.
        const HRESULT hr = RenderFewest(output, budget, wanted);
        if (SUCCEEDED(hr)) {
            ++rendered;
            partial = partial || hr == VFW_S_PARTIAL_RENDER;
        } else if (wanted == Completeness::Complete) {
            // Outputs rendered so far stay connected at this point; the caller's RollBack takes
            // them down.
            return VFW_E_CANNOT_RENDER;
        }
    }
    if (rendered == 0)
        return VFW_E_CANNOT_RENDER;
    // Two outputs with one rendered count as partial, and so do two rendered outputs when one of
    // them was itself partial.
    return partial || rendered < outputs.size() ? VFW_S_PARTIAL_RENDER : S_OK;
}

// Returns null with nothing journaled when creating or adding fails, so callers move to the next
// candidate without a rollback.
ComPtr<IBaseFilter> IntelligentConnect::InsertRegistered(const RegisteredFilter& registered)
{
    ComPtr<IBaseFilter> filter;
    if (FAILED(m_mapper.CreateInstance(registered.clsid, IID_IBaseFilter, filter.ReleaseAndGetVoidAddressOf())) ||
        !filter)
        return nullptr;
    const std::u16string name = registered.name.empty() ? std::u16string(u"Filter") : registered.name;
    if (FAILED(m_graph.AddInsertedFilter(filter, name.c_str())))
        return nullptr;
    // Null pins beside a set filter mark this step as an insertion for RollBack.
    m_journal.push_back({nullptr, nullptr, filter});
    return filter;
}
