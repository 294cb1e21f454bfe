/*
 * Takes a pin through connecting and disconnecting, while overrides decide which peers and types
 * are acceptable. Connect runs CheckConnect once, then AttemptConnection for one candidate type
 * after another until one succeeds. An attempt records the peer and the type, calls the peer's
 * ReceiveConnection and finishes with CompleteConnect. The peer pointer and the type stand for the
 * connection and change together under the filter's recursive lock. A failed negotiation is undone
 * through ClearConnection and BreakConnect.
 */
#include "Platform/DirectShow/Base/PinBase.h"

#include "Platform/DirectShow/Base/Enumerators.h"
#include "Platform/DirectShow/Base/FilterBase.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/Com/ComApi.h"

#include <algorithm>
#include <cstring>
#include <mutex>

PinBase::PinBase(FilterBase* filter, PIN_DIRECTION direction, std::u16string name)
    : m_filter(filter), m_direction(direction), m_name(std::move(name))
{
}

PinBase::~PinBase() = default;

STDMETHODIMP PinBase::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IPin) {
        *ppv = static_cast<IPin*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

// Counting on the filter means that a reference to a pin keeps the whole filter alive. Two
// connected pins therefore hold each other's filters until Disconnect drops the peer pointers.
STDMETHODIMP_(ULONG) PinBase::AddRef()
{
    return m_filter->AddRef();
}

STDMETHODIMP_(ULONG) PinBase::Release()
{
    return m_filter->Release();
}

STDMETHODIMP PinBase::Connect(IPin* pReceivePin, const AM_MEDIA_TYPE* pmt)
{
    if (!pReceivePin)
        return E_POINTER;
    std::lock_guard<std::recursive_mutex> lock(m_filter->Lock());
    if (IsConnected())
        return VFW_E_ALREADY_CONNECTED;
    if (m_filter->State() != State_Stopped)
        return VFW_E_NOT_STOPPED;
    // CheckConnect may already have acquired something before it fails, so BreakConnect runs even
    // on this path. Overrides of BreakConnect must cope with a partial setup.
    HRESULT hr = CheckConnect(pReceivePin);
    if (FAILED(hr)) {
        BreakConnect();
        return hr;
    }
    if (pmt) {
        MediaType wanted(*pmt);
        // A complete type is the caller's final word: if it is refused, its error is returned and
        // no enumerated type is tried. A partial type falls through and serves as a filter in
        // TryTypes.
        if (wanted.IsFullySpecified()) {
            hr = AttemptConnection(pReceivePin, wanted);
            if (FAILED(hr))
                BreakConnect();
            return hr;
        }
    }
    ComPtr<IEnumMediaTypes> types;
    if (SUCCEEDED(EnumMediaTypes(&types)) && TryTypes(pReceivePin, types, pmt) == S_OK)
        return S_OK;
    if (SUCCEEDED(pReceivePin->EnumMediaTypes(&types)) && TryTypes(pReceivePin, types, pmt) == S_OK)
        return S_OK;
    BreakConnect();
    return VFW_E_NO_ACCEPTABLE_TYPES;
}

// Returns S_OK at the first candidate that connects and S_FALSE once the enumerator runs out. The
// errors of single attempts are dropped, which is why Connect answers VFW_E_NO_ACCEPTABLE_TYPES.
HRESULT PinBase::TryTypes(IPin* receivePin, IEnumMediaTypes* types, const AM_MEDIA_TYPE* partial)
{
    for (;;) {
        AM_MEDIA_TYPE* next = nullptr;
        ULONG fetched = 0;
        if (types->Next(1, &next, &fetched) != S_OK || fetched != 1)
            return S_FALSE;
        if (!next)
            continue;
        // The candidate is a separate MediaType, so the enumerator's allocation can be freed at
        // once and no later exit from the loop has to remember it.
        MediaType candidate(*next);
        DeleteMediaType(next);
        if (partial && !candidate.Matches(*partial))
            continue;
        if (SUCCEEDED(AttemptConnection(receivePin, candidate)))
            return S_OK;
    }
}

HRESULT PinBase::AttemptConnection(IPin* receivePin, const MediaType& mt)
{
    HRESULT hr = CheckMediaType(mt);
    // Only S_OK counts as acceptance. A success code such as S_FALSE has to become an error here,
    // or Connect would take the refusal for a connection.
    if (hr != S_OK)
        return FAILED(hr) ? hr : VFW_E_TYPE_NOT_ACCEPTED;
    // The peer is stored before SetMediaType and ReceiveConnection, so overrides and calls back
    // from the peer already see this pin as connected.
    m_connected = receivePin;
    hr = SetMediaType(mt);
    if (SUCCEEDED(hr))
        hr = receivePin->ReceiveConnection(this, &mt);
    if (FAILED(hr)) {
        // Only the peer and type are dropped here. What CheckConnect set up stays for the next
        // candidate, and Connect calls BreakConnect when it gives up.
        ClearConnection();
        return hr;
    }
    hr = CompleteConnect(receivePin);
    if (FAILED(hr)) {
        // The receiver has already accepted by this point, so it must be told to disconnect, or it
        // would stay connected to a pin that has forgotten it.
        receivePin->Disconnect();
        ClearConnection();
        return hr;
    }
    return S_OK;
}

// The receiving half of AttemptConnection. It gets one type and accepts or refuses it, and its own
// CompleteConnect runs before the connecting pin's.
STDMETHODIMP PinBase::ReceiveConnection(IPin* pConnector, const AM_MEDIA_TYPE* pmt)
{
    if (!pConnector || !pmt)
        return E_POINTER;
    std::lock_guard<std::recursive_mutex> lock(m_filter->Lock());
    if (IsConnected())
        return VFW_E_ALREADY_CONNECTED;
    if (m_filter->State() != State_Stopped)
        return VFW_E_NOT_STOPPED;
    HRESULT hr = CheckConnect(pConnector);
    if (FAILED(hr)) {
        BreakConnect();
        return hr;
    }
    MediaType offered(*pmt);
    if (CheckMediaType(offered) != S_OK) {
        BreakConnect();
        return VFW_E_TYPE_NOT_ACCEPTED;
    }
    m_connected = pConnector;
    hr = SetMediaType(offered);
    if (SUCCEEDED(hr))
        hr = CompleteConnect(pConnector);
    if (FAILED(hr)) {
        // The peer is already cleared when BreakConnect runs here, whereas Disconnect calls
        // BreakConnect first. Overrides therefore can't rely on ConnectedPin being set.
        ClearConnection();
        BreakConnect();
        return hr;
    }
    return S_OK;
}

// Undoes this side only; the peer needs its own Disconnect call. An unconnected pin answers
// S_FALSE, which is still a success code.
STDMETHODIMP PinBase::Disconnect()
{
    std::lock_guard<std::recursive_mutex> lock(m_filter->Lock());
    if (m_filter->State() != State_Stopped)
        return VFW_E_NOT_STOPPED;
    if (!IsConnected())
        return S_FALSE;
    BreakConnect();
    ClearConnection();
    return S_OK;
}

void PinBase::ClearConnection()
{
    m_connected = nullptr;
    m_mt.Clear();
}

STDMETHODIMP PinBase::ConnectedTo(IPin** pPin)
{
    if (!pPin)
        return E_POINTER;
    std::lock_guard<std::recursive_mutex> lock(m_filter->Lock());
    *pPin = nullptr;
    if (!IsConnected())
        return VFW_E_NOT_CONNECTED;
    return m_connected.CopyTo(pPin);
}

STDMETHODIMP PinBase::ConnectionMediaType(AM_MEDIA_TYPE* pmt)
{
    if (!pmt)
        return E_POINTER;
    std::lock_guard<std::recursive_mutex> lock(m_filter->Lock());
    if (!IsConnected()) {
        // Zeroing leaves no stale format pointer for a caller that frees the structure without
        // looking at the result.
        std::memset(pmt, 0, sizeof(*pmt));
        return VFW_E_NOT_CONNECTED;
    }
    return CopyMediaType(pmt, &m_mt);
}

STDMETHODIMP PinBase::QueryPinInfo(PIN_INFO* pInfo)
{
    if (!pInfo)
        return E_POINTER;
    pInfo->pFilter = m_filter;
    // The caller receives a counted filter pointer and must release it.
    m_filter->AddRef();
    pInfo->dir = m_direction;
    // Long names are cut to leave room for the terminator: with MAX_PIN_NAME at 128, a name of 200
    // characters gives 127 characters and the terminator at index 127.
    const std::size_t length = std::min<std::size_t>(m_name.size(), MAX_PIN_NAME - 1);
    std::copy_n(m_name.data(), length, pInfo->achName);
    pInfo->achName[length] = u'\0';
    return S_OK;
}

STDMETHODIMP PinBase::QueryDirection(PIN_DIRECTION* pPinDir)
{
    if (!pPinDir)
        return E_POINTER;
    *pPinDir = m_direction;
    return S_OK;
}

STDMETHODIMP PinBase::QueryId(LPWSTR* Id)
{
    if (!Id)
        return E_POINTER;
    // The extra unit is the terminator, which c_str supplies to the copy: a name of two characters
    // takes three units. The caller frees the block with CoTaskMemFree.
    const std::size_t bytes = (m_name.size() + 1) * sizeof(WCHAR);
    *Id = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
    if (!*Id)
        return E_OUTOFMEMORY;
    std::memcpy(*Id, m_name.c_str(), bytes);
    return S_OK;
}

STDMETHODIMP PinBase::QueryAccept(const AM_MEDIA_TYPE* pmt)
{
    if (!pmt)
        return E_POINTER;
    // A failure from CheckMediaType also becomes S_FALSE, so the caller gets a plain yes or no.
    return CheckMediaType(MediaType(*pmt)) == S_OK ? S_OK : S_FALSE;
}

STDMETHODIMP PinBase::EnumMediaTypes(IEnumMediaTypes** ppEnum)
{
    if (!ppEnum)
        return E_POINTER;
    auto* types = new MediaTypeEnumerator(this);
    types->AddRef();
    *ppEnum = types;
    return S_OK;
}

STDMETHODIMP PinBase::QueryInternalConnections(IPin** apPin, ULONG* nPin)
{
    (void)apPin;
    (void)nPin;
    return E_NOTIMPL;
}

STDMETHODIMP PinBase::EndOfStream()
{
    return E_UNEXPECTED;
}

STDMETHODIMP PinBase::BeginFlush()
{
    return E_UNEXPECTED;
}

STDMETHODIMP PinBase::EndFlush()
{
    return E_UNEXPECTED;
}

STDMETHODIMP PinBase::NewSegment(REFERENCE_TIME tStart, REFERENCE_TIME tStop, double dRate)
{
    (void)tStart;
    (void)tStop;
    (void)dRate;
    return E_UNEXPECTED;
}

// By default a pin offers no types of its own, so Connect moves on to the receiving pin's list.
// The end marker is a success code; callers must compare with S_OK.
HRESULT PinBase::GetMediaType(int position, MediaType* mt)
{
    if (position < 0 || !mt)
        return E_INVALIDARG;
    return VFW_S_NO_MORE_ITEMS;
}

HRESULT PinBase::CheckConnect(IPin* pin)
{
    PIN_DIRECTION other;
    const HRESULT hr = pin->QueryDirection(&other);
    if (FAILED(hr))
        return hr;
    // An output pin may only meet an input pin, and the reverse. Overrides that need more from the
    // peer call this first, as PullPin does.
    return other == m_direction ? VFW_E_INVALID_DIRECTION : S_OK;
}

HRESULT PinBase::SetMediaType(const MediaType& mt)
{
    return m_mt.Set(mt);
}

HRESULT PinBase::CompleteConnect(IPin* pin)
{
    (void)pin;
    return S_OK;
}
