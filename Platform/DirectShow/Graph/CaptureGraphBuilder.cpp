/*
 * Keeps one graph pointer under a lock and hands it out again. SetFiltergraph has to come before
 * GetFiltergraph and succeeds once per object. The capture calls return E_NOTIMPL, after clearing
 * the output pointers they were given so that a caller who overlooks the result does not use a
 * stale one.
 */
#include "Platform/DirectShow/Graph/CaptureGraphBuilder.h"

#include <new>

HRESULT CaptureGraphBuilder::Create(IUnknown* pUnkOuter, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (pUnkOuter)
        return CLASS_E_NOAGGREGATION;
    auto* builder = new (std::nothrow) CaptureGraphBuilder;
    if (!builder)
        return E_OUTOFMEMORY;
    // The object starts with one reference. A successful query makes it 2 and Release brings it
    // back to 1, the caller's; after a failed query Release goes from 1 to 0 and deletes the
    // object.
    const HRESULT hr = builder->QueryInterface(riid, ppv);
    builder->Release();
    return hr;
}

STDMETHODIMP CaptureGraphBuilder::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_ICaptureGraphBuilder2) {
        *ppv = static_cast<ICaptureGraphBuilder2*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CaptureGraphBuilder::AddRef() { return ++m_refs; }

STDMETHODIMP_(ULONG) CaptureGraphBuilder::Release()
{
    // The result is kept in a local because m_refs is gone once the object is deleted.
    const ULONG refs = --m_refs;
    if (refs == 0)
        delete this;
    return refs;
}

STDMETHODIMP CaptureGraphBuilder::SetFiltergraph(IGraphBuilder* pfg)
{
    if (!pfg)
        return E_POINTER;
    std::lock_guard lock(m_lock);
    // Even the same graph is refused a second time, so the graph cannot change once it is set.
    if (m_graph)
        return E_UNEXPECTED;
    m_graph = pfg;
    return S_OK;
}

STDMETHODIMP CaptureGraphBuilder::GetFiltergraph(IGraphBuilder** ppfg)
{
    if (!ppfg)
        return E_POINTER;
    std::lock_guard lock(m_lock);
    *ppfg = nullptr;
    if (!m_graph)
        return E_UNEXPECTED;
    return m_graph.CopyTo(ppfg);
}

STDMETHODIMP CaptureGraphBuilder::SetOutputFileName(const GUID*, LPCOLESTR, IBaseFilter** ppf, IFileSinkFilter** ppSink)
{
    if (ppf)
        *ppf = nullptr;
    if (ppSink)
        *ppSink = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP CaptureGraphBuilder::FindInterface(const GUID*, const GUID*, IBaseFilter*, REFIID, void** ppint)
{
    if (ppint)
        *ppint = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP CaptureGraphBuilder::RenderStream(const GUID*, const GUID*, IUnknown*, IBaseFilter*, IBaseFilter*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CaptureGraphBuilder::ControlStream(const GUID*, const GUID*, IBaseFilter*, REFERENCE_TIME*,
                                                REFERENCE_TIME*, WORD, WORD)
{
    return E_NOTIMPL;
}

STDMETHODIMP CaptureGraphBuilder::AllocCapFile(LPCOLESTR, DWORDLONG) { return E_NOTIMPL; }

STDMETHODIMP CaptureGraphBuilder::CopyCaptureFile(LPOLESTR, LPOLESTR, int, IAMCopyCaptureFileProgress*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CaptureGraphBuilder::FindPin(IUnknown*, PIN_DIRECTION, const GUID*, const GUID*, BOOL, int, IPin** ppPin)
{
    if (ppPin)
        *ppPin = nullptr;
    return E_NOTIMPL;
}
