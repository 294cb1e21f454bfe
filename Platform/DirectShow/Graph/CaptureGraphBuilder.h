/*
 * Declares a COM object that lives by its own reference count: Create makes it and the last
 * Release destroys it. The graph pointer is the state its methods share, and the mutex guards it.
 */
#pragma once
// The capture graph builder (CLSID_CaptureGraphBuilder2). Only the graph it
// works on is kept; building capture streams is not offered.

#include "Platform/Com/ComPtr.h"
#include "Platform/DirectShow/Interfaces/GraphInterfaces.h"

#include <atomic>
#include <mutex>

class CaptureGraphBuilder final : public ICaptureGraphBuilder2 {
public:
    // A non-null pUnkOuter is refused with CLASS_E_NOAGGREGATION. If ppv is valid, *ppv is null
    // after a failure.
    static HRESULT Create(IUnknown* pUnkOuter, REFIID riid, void** ppv);

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    STDMETHODIMP SetFiltergraph(IGraphBuilder* pfg) override;
    STDMETHODIMP GetFiltergraph(IGraphBuilder** ppfg) override;
    STDMETHODIMP SetOutputFileName(const GUID* pType, LPCOLESTR lpstrFile, IBaseFilter** ppf,
                                   IFileSinkFilter** ppSink) override;
    STDMETHODIMP FindInterface(const GUID* pCategory, const GUID* pType, IBaseFilter* pf, REFIID riid,
                               void** ppint) override;
    STDMETHODIMP RenderStream(const GUID* pCategory, const GUID* pType, IUnknown* pSource, IBaseFilter* pfCompressor,
                              IBaseFilter* pfRenderer) override;
    STDMETHODIMP ControlStream(const GUID* pCategory, const GUID* pType, IBaseFilter* pFilter, REFERENCE_TIME* pstart,
                               REFERENCE_TIME* pstop, WORD wStartCookie, WORD wStopCookie) override;
    STDMETHODIMP AllocCapFile(LPCOLESTR lpstr, DWORDLONG dwlSize) override;
    STDMETHODIMP CopyCaptureFile(LPOLESTR lpwstrOld, LPOLESTR lpwstrNew, int fAllowEscAbort,
                                 IAMCopyCaptureFileProgress* pCallback) override;
    STDMETHODIMP FindPin(IUnknown* pSource, PIN_DIRECTION pindir, const GUID* pCategory, const GUID* pType,
                         BOOL fUnconnected, int num, IPin** ppPin) override;

private:
    // Private, so that objects come from Create and go through Release, and none lives on the
    // stack.
    CaptureGraphBuilder() = default;
    ~CaptureGraphBuilder() = default;

    // Starts at 1 for the creator; Create gives that reference up after its query.
    std::atomic<ULONG> m_refs{1};
    std::mutex m_lock;
    // Null until SetFiltergraph succeeds, then the same until destruction. Read and set under
    // m_lock.
    ComPtr<IGraphBuilder> m_graph;
};
