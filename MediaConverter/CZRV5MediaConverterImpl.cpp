/*
 * Connects the conversion engine to COM callers in both directions. AddJob and AddJobXml both end
 * in QueueJobText, which turns the XML text into a job entry and passes it to the engine. In the
 * other direction the engine's callbacks receive this object as their context and forward each
 * report to m_events. The constructor therefore creates the events object before it sets the
 * callbacks, and the destructor stops the engine before it releases that object. m_lock guards the
 * stored string value, while engine calls are made without it.
 */
#include "MediaConverter/CZRV5MediaConverterImpl.h"

#include "MediaConverter/CZRV5MediaConverterJobImpl.h"
#include "MediaConverter/MCBstrText.h"
#include "MediaConverter/MCGuardedCall.h"
#include "MediaConverter/MCProfileText.h"
#include "Ravlo2/PropertySystem/PSXmlText.h"
#include "Ravlo2/Settings/CRavloBEJobEntry.h"

#include "Platform/Com/ComPtr.h"
#include "Platform/Com/ConnectionPoint.h"

#include <memory>
#include <new>

CZRV5MediaConverterImpl::CZRV5MediaConverterImpl(IUnknown* outer, HRESULT* hr) : CMCUnknown(outer), m_engine(hr)
{
    if (FAILED(*hr))
        return;
    HRESULT added = E_FAIL;
    // The events object gets the same outer unknown as the converter, so a client sees both as one
    // COM object.
    m_events = new (std::nothrow) CZRV5MediaConverterEvents(GetOuterUnknown(), &added);
    if (!m_events || FAILED(added)) {
        // The count is still 0 here, so the object is deleted directly. After the
        // NonDelegatingAddRef below it may only go through NonDelegatingRelease.
        delete m_events;
        m_events = nullptr;
        *hr = E_FAIL;
        return;
    }
    m_events->NonDelegatingAddRef();
    // The callbacks use m_events without a null check, so they are set only once it exists.
    m_engine.SetOnErrorCallback(OnEngineError, this);
    m_engine.SetOnStartCallback(OnEngineStart, this);
    m_engine.SetOnStopCallback(OnEngineStop, this);
    m_engine.SetOnProgressCallback(OnEngineProgress, this);
    *hr = MCRegisterProfileClasses();
}

CZRV5MediaConverterImpl::~CZRV5MediaConverterImpl()
{
    // The worker fires its last events into m_events while it ends.
    m_engine.Stop();
    // Null after a failed construction: the constructor reports through *hr and returns normally,
    // so the destructor still runs on such an object.
    if (m_events)
        m_events->NonDelegatingRelease();
    SysFreeString(m_stringValue);
}

HRESULT CZRV5MediaConverterImpl::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IZRV5MediaConverter)
        return GetInterface(static_cast<IZRV5MediaConverter*>(this), ppv);
    if (riid == IID_IZRV5MediaConverterState)
        return GetInterface(static_cast<IZRV5MediaConverterState*>(this), ppv);
    // The non-delegating query is needed: a delegating one would go to the shared outer unknown,
    // come back here and never end.
    if (riid == IID_IConnectionPointContainer && m_events)
        return m_events->NonDelegatingQueryInterface(riid, ppv);
    return CMCUnknown::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CZRV5MediaConverterImpl::ClearJobs()
{
    return m_engine.ClearJobs();
}

STDMETHODIMP CZRV5MediaConverterImpl::AddJob(IZRV5MediaConverterJob* job)
{
    if (!job)
        return E_POINTER;
    // Keeps the job alive for the whole call, whatever its own methods do with their references.
    const ComPtr<IZRV5MediaConverterJob> held(job);
    BSTR xml = nullptr;
    const HRESULT saved = job->GetJobXml(&xml);
    // Takes ownership before the result is checked, so that a string returned along with a failure
    // is freed too.
    const std::unique_ptr<OLECHAR, decltype(&SysFreeString)> ownedXml(xml, SysFreeString);
    if (FAILED(saved))
        return saved;
    ComPtr<IZRV5MediaConverterJobIntern> intern;
    // A job object of another implementation lacks this interface. It is queued from its text
    // alone, without metadata.
    if (FAILED(job->QueryInterface(IID_IZRV5MediaConverterJobIntern, intern.ReleaseAndGetVoidAddressOf())) ||
        !intern)
        return AddJobXml(xml);
    void* impl = nullptr;
    const HRESULT found = intern->GetImpl(&impl);
    if (FAILED(found))
        return found;
    if (!impl)
        return E_POINTER;
    // The cast is valid only because GetImpl stores a pointer of exactly this class in the void*.
    return MCGuardedCall([&] { return QueueJobText(MCNarrowText(xml), static_cast<CZRV5MediaConverterJobImpl*>(impl)); });
}

STDMETHODIMP CZRV5MediaConverterImpl::AddJobXml(BSTR xml)
{
    if (!xml)
        return E_POINTER;
    return MCGuardedCall([&] { return QueueJobText(MCNarrowText(xml), nullptr); });
}

HRESULT CZRV5MediaConverterImpl::QueueJobText(const std::string& text, CZRV5MediaConverterJobImpl* job)
{
    CPSDOM* object = nullptr;
    const HRESULT loaded = LoadFromXmlString(&object, text, CRavloBEJobEntry::kClassName);
    if (FAILED(loaded))
        return loaded;
    // Frees the loaded object on every return below, including the one for a description of
    // another class.
    const std::unique_ptr<CPSDOM> owned(object);
    auto* entry = dynamic_cast<CRavloBEJobEntry*>(owned.get());
    if (!entry)
        return E_INVALIDARG;
    if (job) {
        // The guard ends with this block, so the job's lock is no longer held when the engine is
        // called.
        CPSAutoLock guard(job->JobLock());
        const HRESULT copied = entry->SetMetadataEntries(job->JobEntry().GetMediaComment());
        if (FAILED(copied))
            return copied;
    }
    return m_engine.AddJob(entry);
}

STDMETHODIMP CZRV5MediaConverterImpl::GetJobCount(LONG* count)
{
    if (!count)
        return E_FAIL;
    *count = m_engine.GetJobCount();
    return S_OK;
}

STDMETHODIMP CZRV5MediaConverterImpl::put_StringValue(BSTR value)
{
    if (!value)
        return E_POINTER;
    CPSAutoLock guard(m_lock);
    // The same pointer means the caller passed the stored string itself, so there is nothing to
    // copy.
    if (value == m_stringValue)
        return E_NOTIMPL;
    // Copied before the old string is freed, so that running out of memory leaves the old value in
    // place. The explicit length keeps embedded null characters.
    BSTR copy = SysAllocStringLen(value, SysStringLen(value));
    if (!copy)
        return E_OUTOFMEMORY;
    SysFreeString(m_stringValue);
    m_stringValue = copy;
    // Stored, but the interface never reported this setter as done.
    return E_NOTIMPL;
}

STDMETHODIMP CZRV5MediaConverterImpl::get_StringValue(BSTR* value)
{
    if (!value)
        return E_POINTER;
    CPSAutoLock guard(m_lock);
    *value = nullptr;
    // A value that was never set is reported as success with a null BSTR.
    if (!m_stringValue)
        return S_OK;
    *value = SysAllocStringLen(m_stringValue, SysStringLen(m_stringValue));
    return *value ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP CZRV5MediaConverterImpl::Start()
{
    return m_engine.Start();
}

STDMETHODIMP CZRV5MediaConverterImpl::Stop()
{
    return m_engine.Stop();
}

STDMETHODIMP CZRV5MediaConverterImpl::Reserved()
{
    CPSAutoLock guard(m_lock);
    return E_NOTIMPL;
}

STDMETHODIMP CZRV5MediaConverterImpl::GetState(LONG* state)
{
    if (!state)
        return E_POINTER;
    *state = m_engine.GetState() == CRavloBatchEncoder::kStateRunning ? ZRV5_CONVERTER_BUSY : ZRV5_CONVERTER_IDLE;
    return S_OK;
}

STDMETHODIMP CZRV5MediaConverterImpl::Reserved(LONG, LONG, LONG, LONG, LONG, LONG, LONG, LONG, LONG, LONG, LONG, LONG,
                                               LONG)
{
    return E_NOTIMPL;
}

// The callbacks never abort the batch: a host stops it with Stop.
LONG CZRV5MediaConverterImpl::OnEngineError(BEErrorInfo error, void* context)
{
    static_cast<CZRV5MediaConverterImpl*>(context)->m_events->FireError(error);
    return S_OK;
}

LONG CZRV5MediaConverterImpl::OnEngineStart(LONG, void* context)
{
    static_cast<CZRV5MediaConverterImpl*>(context)->m_events->FireStart();
    return S_OK;
}

LONG CZRV5MediaConverterImpl::OnEngineStop(LONG result, void* context)
{
    static_cast<CZRV5MediaConverterImpl*>(context)->m_events->FireStop(result);
    return S_OK;
}

LONG CZRV5MediaConverterImpl::OnEngineProgress(BEProgressInfo progress, void* context)
{
    static_cast<CZRV5MediaConverterImpl*>(context)->m_events->FireProgress(progress);
    return S_OK;
}
