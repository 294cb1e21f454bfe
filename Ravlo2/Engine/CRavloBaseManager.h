#pragma once
// Owns one DirectShow filter graph with the interfaces the engine uses, adds
// filters by CLSID through the filter catalogue, and empties and rebuilds the
// graph between jobs. Built on one thread and used from another: it enters a
// COM apartment on the constructing thread and leaves it on the destroying one.

#include "Ravlo2/Engine/ComApartment.h"
#include "Ravlo2/Engine/CRavloFiltersManager.h"
#include "Ravlo2/Engine/RavloLog.h"
#include "Ravlo2/PropertySystem/CPSLock.h"

#include "Platform/Com/ComPtr.h"
#include "Platform/DirectShow/Interfaces/ControlInterfaces.h"
#include "Platform/DirectShow/Interfaces/GraphInterfaces.h"
#include "Platform/DirectShow/Interfaces/SeekingInterfaces.h"

class CRavloBaseManager {
public:
    // *phr receives the result of creating the graph; a failure means the
    // wrapper has no graph and must not be used by its owner.
    explicit CRavloBaseManager(HRESULT* phr);
    CRavloBaseManager(const CRavloBaseManager&) = delete;
    CRavloBaseManager& operator=(const CRavloBaseManager&) = delete;

    virtual void ReleaseInterfaces();
    virtual HRESULT CreateGraph();
    virtual ~CRavloBaseManager();

    // Stops the graph and removes every filter from it.
    HRESULT RemoveAllFilters();
    // A new filter graph manager in place of the current one; E_FAIL leaves
    // the wrapper without interfaces.
    HRESULT RecreateGraph();
    // Creates the filter (catalogue module or COM) and adds it to the graph
    // under name, else the catalogue's friendly name, else the filter's own
    // name, else "F-" and its address. out and name may be null.
    HRESULT AddFilterByCLSID(REFCLSID clsid, IBaseFilter** out, const WCHAR* name);

    // Borrowed references, null while the wrapper has no graph.
    IMediaSeeking* GetMediaSeeking();
    IGraphBuilder* GetGraphBuilder() { return m_graphBuilder.Get(); }
    IFilterGraph2* GetFilterGraph2() { return m_filterGraph2.Get(); }
    IMediaControl* GetMediaControl() { return m_mediaControl.Get(); }
    IMediaEvent* GetMediaEvent() { return m_mediaEvent.Get(); }
    RavloLog* GetLog() { return &m_log; }

private:
    ComApartment m_apartment{2};
    CRavloFiltersManager m_filters;
    // Guards the seeking reference, which the sources read from the worker.
    CPSCriticalSection m_lock;
    ComPtr<ICaptureGraphBuilder2> m_captureBuilder;
    ComPtr<IGraphBuilder> m_graphBuilder;
    ComPtr<IFilterGraph2> m_filterGraph2;
    ComPtr<IMediaControl> m_mediaControl;
    ComPtr<IMediaSeeking> m_mediaSeeking;
    ComPtr<IMediaPosition> m_mediaPosition;
    ComPtr<IMediaEvent> m_mediaEvent;
    ComPtr<IMediaEventEx> m_mediaEventEx;
    RavloLog m_log;
};
