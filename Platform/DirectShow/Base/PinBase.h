#pragma once
// IPin for every pin: connection with media-type negotiation, the connected
// type, pin information and the type enumerator. A pin shares its filter's
// reference count and takes the filter lock for connection changes.
//
// Negotiation: Connect tries the caller's type when it is complete,
// otherwise this pin's types (GetMediaType) and then the receiving pin's,
// each one that matches the caller's partial type; CheckMediaType decides on
// this side and ReceiveConnection on the other.

#include "Platform/DirectShow/Base/MediaType.h"
#include "Platform/DirectShow/Interfaces/FilterInterfaces.h"
#include "Platform/Com/ComPtr.h"

#include <atomic>
#include <string>

class FilterBase;

class PinBase : public IPin {
public:
    PinBase(FilterBase* filter, PIN_DIRECTION direction, std::u16string name);
    virtual ~PinBase();
    PinBase(const PinBase&) = delete;
    PinBase& operator=(const PinBase&) = delete;

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    STDMETHODIMP Connect(IPin* pReceivePin, const AM_MEDIA_TYPE* pmt) override;
    STDMETHODIMP ReceiveConnection(IPin* pConnector, const AM_MEDIA_TYPE* pmt) override;
    STDMETHODIMP Disconnect() override;
    STDMETHODIMP ConnectedTo(IPin** pPin) override;
    STDMETHODIMP ConnectionMediaType(AM_MEDIA_TYPE* pmt) override;
    STDMETHODIMP QueryPinInfo(PIN_INFO* pInfo) override;
    STDMETHODIMP QueryDirection(PIN_DIRECTION* pPinDir) override;
    STDMETHODIMP QueryId(LPWSTR* Id) override;
    STDMETHODIMP QueryAccept(const AM_MEDIA_TYPE* pmt) override;
    STDMETHODIMP EnumMediaTypes(IEnumMediaTypes** ppEnum) override;
    STDMETHODIMP QueryInternalConnections(IPin** apPin, ULONG* nPin) override;
    // Pins that take no stream calls (output and pull pins) keep these.
    STDMETHODIMP EndOfStream() override;
    STDMETHODIMP BeginFlush() override;
    STDMETHODIMP EndFlush() override;
    STDMETHODIMP NewSegment(REFERENCE_TIME tStart, REFERENCE_TIME tStop, double dRate) override;

    // S_OK when this pin can carry mt.
    virtual HRESULT CheckMediaType(const MediaType& mt) = 0;
    // The preferred types in order: S_OK, VFW_S_NO_MORE_ITEMS past the end.
    virtual HRESULT GetMediaType(int position, MediaType* mt);

    // Called by the filter on Stop -> Pause and on Stop.
    virtual HRESULT Active() { return S_OK; }
    virtual HRESULT Inactive() { return S_OK; }
    // True for an input pin that had EndOfStream since it was last started.
    virtual bool HasEnded() const { return false; }

    FilterBase* Filter() const { return m_filter; }
    PIN_DIRECTION Direction() const { return m_direction; }
    const std::u16string& Name() const { return m_name; }
    bool IsConnected() const { return m_connected.Get() != nullptr; }
    IPin* ConnectedPin() const { return m_connected.Get(); }
    const MediaType& CurrentMediaType() const { return m_mt; }
    // Bumped when GetMediaType would answer differently; open enumerators go out of sync.
    void MediaTypesChanged() { ++m_typesVersion; }
    int TypesVersion() const { return m_typesVersion.load(); }

protected:
    // Checks the peer before any type is tried (direction, transport interfaces).
    virtual HRESULT CheckConnect(IPin* pin);
    // The agreed type; the default stores it.
    virtual HRESULT SetMediaType(const MediaType& mt);
    // After both sides agreed (allocators for output pins). A failure undoes the connection.
    virtual HRESULT CompleteConnect(IPin* pin);
    // Releases what CheckConnect or CompleteConnect set up.
    virtual void BreakConnect() {}

private:
    HRESULT AttemptConnection(IPin* receivePin, const MediaType& mt);
    HRESULT TryTypes(IPin* receivePin, IEnumMediaTypes* types, const AM_MEDIA_TYPE* partial);
    void ClearConnection();

    FilterBase* const m_filter;
    const PIN_DIRECTION m_direction;
    const std::u16string m_name;
    ComPtr<IPin> m_connected;
    MediaType m_mt;
    std::atomic<int> m_typesVersion{0};
};
