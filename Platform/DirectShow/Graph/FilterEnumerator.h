#pragma once
// IEnumFilters over a snapshot of a graph's filters. Next and Skip fail with
// VFW_E_ENUM_OUT_OF_SYNC once the graph changed; Reset takes a fresh snapshot.

#include "Platform/Com/ComPtr.h"
#include "Platform/Com/SingleInterfaceObject.h"
#include "Platform/DirectShow/Interfaces/FilterInterfaces.h"

#include <mutex>
#include <vector>

class FilterGraph;

class FilterEnumerator final : public SingleInterfaceObject<IEnumFilters, IID_IEnumFilters> {
public:
    static HRESULT Create(FilterGraph* graph, IEnumFilters** ppEnum);

    STDMETHODIMP Next(ULONG cFilters, IBaseFilter** ppFilter, ULONG* pcFetched) override;
    STDMETHODIMP Skip(ULONG cFilters) override;
    STDMETHODIMP Reset() override;
    STDMETHODIMP Clone(IEnumFilters** ppEnum) override;

private:
    explicit FilterEnumerator(FilterGraph* graph);
    ~FilterEnumerator() override;
    bool InSync() const;

    FilterGraph* m_graph;
    std::mutex m_lock;
    std::vector<ComPtr<IBaseFilter>> m_filters;
    ULONG m_version = 0;
    size_t m_position = 0;
};
