#pragma once
// The converter object: the conversion engine behind IZRV5MediaConverter.
// Jobs come as job objects or as the XML text of a job description; the
// engine's start, stop, progress and error reports go out as events to the
// sinks of the events object, on the engine's worker thread.

#include "MediaConverter/CMCUnknown.h"
#include "MediaConverter/CZRV5MediaConverterEvents.h"
#include "MediaConverter/IZRV5MediaConverter.h"
#include "Ravlo2/Engine/CRavloBatchEncoder.h"
#include "Ravlo2/PropertySystem/CPSLock.h"

#include <string>

class CZRV5MediaConverterJobImpl;

class CZRV5MediaConverterImpl final : public CMCUnknown,
                                      public CMCInterfacePart<CZRV5MediaConverterImpl, IZRV5MediaConverter>,
                                      public CMCInterfacePart<CZRV5MediaConverterImpl, IZRV5MediaConverterState> {
public:
    // Aggregates: outer may be the controlling object. *hr receives the
    // failure to build the engine's graph or the events object.
    CZRV5MediaConverterImpl(IUnknown* outer, HRESULT* hr);
    // Stops a running batch first, so that no event reaches a deleted object.
    ~CZRV5MediaConverterImpl() override;

    HRESULT NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // IZRV5MediaConverter
    STDMETHODIMP ClearJobs() override;
    STDMETHODIMP AddJob(IZRV5MediaConverterJob* job) override;
    STDMETHODIMP AddJobXml(BSTR xml) override;
    STDMETHODIMP GetJobCount(LONG* count) override;
    STDMETHODIMP put_StringValue(BSTR value) override;
    STDMETHODIMP get_StringValue(BSTR* value) override;
    STDMETHODIMP Start() override;
    STDMETHODIMP Stop() override;
    STDMETHODIMP Reserved() override;

    // IZRV5MediaConverterState
    STDMETHODIMP GetState(LONG* state) override;
    STDMETHODIMP Reserved(LONG reserved1, LONG reserved2, LONG reserved3, LONG reserved4, LONG reserved5,
                          LONG reserved6, LONG reserved7, LONG reserved8, LONG reserved9, LONG reserved10,
                          LONG reserved11, LONG reserved12, LONG reserved13) override;

private:
    static LONG OnEngineError(BEErrorInfo error, void* context);
    static LONG OnEngineStart(LONG reserved, void* context);
    static LONG OnEngineStop(LONG result, void* context);
    static LONG OnEngineProgress(BEProgressInfo progress, void* context);

    // Reads the job description the text holds and queues it; with a job
    // object, its metadata, which the text does not carry, goes along.
    HRESULT QueueJobText(const std::string& text, CZRV5MediaConverterJobImpl* job);

    CRavloBatchEncoder m_engine;
    CPSCriticalSection m_lock;
    BSTR m_stringValue = nullptr;
    // One reference held.
    CZRV5MediaConverterEvents* m_events = nullptr;
};
