#pragma once
// The common part of every filter: state, the per-filter lock, graph
// membership and events, the pin list and IBaseFilter around it.
//
// Pins belong to the filter and share its reference count; connected pins
// hold their peers, so both ends are disconnected before the filters can go
// (the graph does this in RemoveFilter). A filter that
// exposes more interfaces overrides QueryInterface (falling back to
// FilterBase::QueryInterface) and forwards AddRef and Release here.
//
// Renderers pass AM_FILTER_MISC_FLAGS_IS_RENDERER: they post EC_COMPLETE
// once every connected input pin has had EndOfStream while running; one
// without a connected input posts nothing.

#include "Platform/DirectShow/Interfaces/EventInterfaces.h"
#include "Platform/DirectShow/Interfaces/FilterInterfaces.h"
#include "Platform/Com/ComPtr.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class PinBase;

class FilterBase : public IBaseFilter, public IAMFilterMiscFlags {
public:
    FilterBase(const FilterBase&) = delete;
    FilterBase& operator=(const FilterBase&) = delete;

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    STDMETHODIMP GetClassID(CLSID* pClassID) override;

    STDMETHODIMP Stop() override;
    STDMETHODIMP Pause() override;
    STDMETHODIMP Run(REFERENCE_TIME tStart) override;
    STDMETHODIMP GetState(DWORD dwMilliSecsTimeout, FILTER_STATE* State) override;
    STDMETHODIMP SetSyncSource(IReferenceClock* pClock) override;
    STDMETHODIMP GetSyncSource(IReferenceClock** pClock) override;

    STDMETHODIMP EnumPins(IEnumPins** ppEnum) override;
    STDMETHODIMP FindPin(LPCWSTR Id, IPin** ppPin) override;
    STDMETHODIMP QueryFilterInfo(FILTER_INFO* pInfo) override;
    STDMETHODIMP JoinFilterGraph(IFilterGraph* pGraph, LPCWSTR pName) override;
    STDMETHODIMP QueryVendorInfo(LPWSTR* pVendorInfo) override;

    STDMETHODIMP_(ULONG) GetMiscFlags() override;

    // For pins and derived filters.
    std::recursive_mutex& Lock() { return m_lock; }
    FILTER_STATE State() const { return m_state.load(); }
    REFERENCE_TIME StartTime() const { return m_startTime; }
    bool IsRenderer() const { return (m_miscFlags & AM_FILTER_MISC_FLAGS_IS_RENDERER) != 0; }
    int PinCount() const;
    PinBase* PinAt(int index) const;
    // Changes whenever the pin list does; enumerators compare it.
    int PinVersion() const { return m_pinVersion.load(); }
    // The graph the filter is in (not AddRef'd), or NULL.
    IFilterGraph* Graph() const { return m_graph.load(); }
    // Posts to the graph's IMediaEventSink; S_FALSE outside any graph.
    HRESULT NotifyEvent(LONG code, LONG_PTR param1, LONG_PTR param2);
    // A streaming thread failed: EC_ERRORABORT with hr.
    void ReportStreamingError(HRESULT hr);
    // Called by an input pin after it took EndOfStream.
    void InputEnded();
    // Called by an input pin after a flush: it may end again.
    void InputRestarted();

protected:
    FilterBase(REFCLSID clsid, ULONG miscFlags = 0);
    virtual ~FilterBase();

    // Pins are created by the derived filter, usually in its constructor.
    template <class P>
    P* AddPin(std::unique_ptr<P> pin)
    {
        P* raw = pin.get();
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        m_pins.push_back(std::move(pin));
        ++m_pinVersion;
        return raw;
    }

    // Hooks around the state changes, called with the filter lock held after
    // the pins have been activated or deactivated.
    virtual HRESULT OnActive() { return S_OK; }
    virtual void OnInactive() {}
    virtual void OnRun() {}

private:
    void PostCompleteIfEnded();

    std::recursive_mutex m_lock;
    std::atomic<ULONG> m_refs{0};
    const CLSID m_clsid;
    const ULONG m_miscFlags;
    std::atomic<FILTER_STATE> m_state{State_Stopped};
    REFERENCE_TIME m_startTime = 0;
    std::atomic<IFilterGraph*> m_graph{nullptr};
    std::atomic<IMediaEventSink*> m_sink{nullptr};
    std::u16string m_name;
    ComPtr<IReferenceClock> m_clock;
    std::vector<std::unique_ptr<PinBase>> m_pins;
    std::atomic<int> m_pinVersion{0};
    std::mutex m_eventLock;
    bool m_completePosted = false;
};
