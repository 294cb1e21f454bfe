/*
 * Walks a copied list of a graph's filters and compares the graph's version with the one stored
 * alongside the copy to notice changes. The enumerator holds a reference on the graph, so the
 * graph outlives it. Its own lock is taken before the graph's, which the version check and Reset
 * take in turn.
 */
#include "Platform/DirectShow/Graph/FilterEnumerator.h"

#include "Platform/DirectShow/Graph/FilterGraph.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"

#include <new>

HRESULT FilterEnumerator::Create(FilterGraph* graph, IEnumFilters** ppEnum)
{
    if (!ppEnum)
        return E_POINTER;
    auto* enumerator = new (std::nothrow) FilterEnumerator(graph);
    if (enumerator)
        enumerator->AddRef();
    *ppEnum = enumerator;
    return enumerator ? S_OK : E_OUTOFMEMORY;
}

FilterEnumerator::FilterEnumerator(FilterGraph* graph) : m_graph(graph)
{
    m_graph->AddRefGraph();
    m_filters = m_graph->FilterSnapshot(&m_version);
}

FilterEnumerator::~FilterEnumerator() { m_graph->ReleaseGraph(); }

bool FilterEnumerator::InSync() const { return m_graph->FilterListVersion() == m_version; }

STDMETHODIMP FilterEnumerator::Next(ULONG cFilters, IBaseFilter** ppFilter, ULONG* pcFetched)
{
    if (!ppFilter || (cFilters > 1 && !pcFetched))
        return E_POINTER;
    std::lock_guard lock(m_lock);
    if (pcFetched)
        *pcFetched = 0;
    if (!InSync())
        return VFW_E_ENUM_OUT_OF_SYNC;
    ULONG fetched = 0;
    // With 3 filters, m_position 2 and cFilters 2, one filter is handed out and the result is
    // S_FALSE; the next call fetches 0.
    while (fetched < cFilters && m_position < m_filters.size()) {
        m_filters[m_position++].CopyTo(&ppFilter[fetched]);
        ++fetched;
    }
    if (pcFetched)
        *pcFetched = fetched;
    return fetched == cFilters ? S_OK : S_FALSE;
}

STDMETHODIMP FilterEnumerator::Skip(ULONG cFilters)
{
    std::lock_guard lock(m_lock);
    if (!InSync())
        return VFW_E_ENUM_OUT_OF_SYNC;
    const size_t left = m_filters.size() - m_position;
    // Compared with what is left, not added to m_position first, so a huge cFilters cannot
    // overflow.
    if (cFilters > left) {
        m_position = m_filters.size();
        return S_FALSE;
    }
    m_position += cFilters;
    return S_OK;
}

STDMETHODIMP FilterEnumerator::Reset()
{
    std::lock_guard lock(m_lock);
    m_filters = m_graph->FilterSnapshot(&m_version);
    m_position = 0;
    return S_OK;
}

STDMETHODIMP FilterEnumerator::Clone(IEnumFilters** ppEnum)
{
    if (!ppEnum)
        return E_POINTER;
    std::lock_guard lock(m_lock);
    auto* copy = new (std::nothrow) FilterEnumerator(m_graph);
    if (!copy) {
        *ppEnum = nullptr;
        return E_OUTOFMEMORY;
    }
    // The constructor took a fresh snapshot. It is replaced so that the clone stands at the same
    // position, and is out of sync if this enumerator is.
    copy->m_filters = m_filters;
    copy->m_version = m_version;
    copy->m_position = m_position;
    copy->AddRef();
    *ppEnum = copy;
    return S_OK;
}
