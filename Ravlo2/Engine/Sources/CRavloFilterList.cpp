/*
 * Holds a reference to each added filter and couples dropping it from the list with taking it out
 * of a graph. Remove and RemoveAt both end in EraseAt, which expects the lock to be held and the
 * index to be checked.
 */
#include "Ravlo2/Engine/Sources/CRavloFilterList.h"

#include "Ravlo2/Engine/GraphUtilities.h"

CRavloFilterList::~CRavloFilterList() = default;

HRESULT CRavloFilterList::Add(IBaseFilter* filter)
{
    if (!filter)
        return E_POINTER;
    CPSAutoLock lock(m_lock);
    // Duplicates are not filtered: a filter added twice has two entries, and Remove erases the
    // first only.
    m_filters.emplace_back(filter);
    return S_OK;
}

LONG CRavloFilterList::GetCount()
{
    CPSAutoLock lock(m_lock);
    return static_cast<LONG>(m_filters.size());
}

HRESULT CRavloFilterList::IsInputConnected(LONG index)
{
    CPSAutoLock lock(m_lock);
    if (index < 0 || static_cast<size_t>(index) >= m_filters.size())
        return E_INVALIDARG;
    ComPtr<IPin> input;
    HRESULT hr = GetInputPin(m_filters[static_cast<size_t>(index)], 0, &input);
    if (FAILED(hr))
        return hr;
    ComPtr<IPin> peer;
    // The connection state is the pin's own answer; the peer is fetched only because the call
    // needs somewhere to put it.
    return input->ConnectedTo(&peer);
}

HRESULT CRavloFilterList::RemoveAllFromGraph(IFilterGraph* graph)
{
    if (!graph)
        return E_POINTER;
    CPSAutoLock lock(m_lock);
    for (const ComPtr<IBaseFilter>& filter : m_filters) {
        if (filter)
            graph->RemoveFilter(filter);
    }
    m_filters.clear();
    return S_OK;
}

void CRavloFilterList::EraseAt(size_t index, IFilterGraph* graph)
{
    // This extra reference keeps the filter alive through both the graph removal and the erase.
    const ComPtr<IBaseFilter> filter = m_filters[index];
    if (filter && GetFilterGraphRelation(filter, graph) == S_OK)
        graph->RemoveFilter(filter);
    // Later entries move down by one: after erasing index 1, the former entry 2 answers to index
    // 1.
    m_filters.erase(m_filters.begin() + static_cast<std::ptrdiff_t>(index));
}

HRESULT CRavloFilterList::Remove(IBaseFilter* filter, IFilterGraph* graph)
{
    if (!filter || !graph)
        return E_POINTER;
    CPSAutoLock lock(m_lock);
    for (size_t i = 0; i < m_filters.size(); ++i) {
        if (m_filters[i].Get() == filter) {
            EraseAt(i, graph);
            return S_OK;
        }
    }
    return S_FALSE;
}

HRESULT CRavloFilterList::RemoveAt(LONG index, IFilterGraph* graph)
{
    if (!graph)
        return E_POINTER;
    CPSAutoLock lock(m_lock);
    if (index < 0 || static_cast<size_t>(index) >= m_filters.size())
        return E_INVALIDARG;
    EraseAt(static_cast<size_t>(index), graph);
    return S_OK;
}
