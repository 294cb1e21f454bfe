#pragma once
// The filters a source back end has put into the graph, so that they can be
// taken out again.

#include <vector>

#include "Platform/Com/ComPtr.h"
#include "Platform/DirectShow/Interfaces/GraphInterfaces.h"
#include "Ravlo2/PropertySystem/CPSLock.h"

class CRavloFilterList {
public:
    CRavloFilterList() = default;
    CRavloFilterList(const CRavloFilterList&) = delete;
    CRavloFilterList& operator=(const CRavloFilterList&) = delete;
    ~CRavloFilterList();

    // Keeps a reference of its own.
    HRESULT Add(IBaseFilter* filter);
    LONG GetCount();
    // S_OK when input pin 0 of entry n is connected, VFW_E_NOT_CONNECTED when not.
    HRESULT IsInputConnected(LONG index);
    // Removes every entry from the graph (results ignored) and from the list.
    HRESULT RemoveAllFromGraph(IFilterGraph* graph);
    // S_FALSE when the filter is not listed; takes it out of the graph only
    // when it is in that graph.
    HRESULT Remove(IBaseFilter* filter, IFilterGraph* graph);
    HRESULT RemoveAt(LONG index, IFilterGraph* graph);

private:
    // Erases entry n, taking it out of the graph first when it is in it.
    void EraseAt(size_t index, IFilterGraph* graph);

    std::vector<ComPtr<IBaseFilter>> m_filters;
    CPSCriticalSection m_lock;
};
