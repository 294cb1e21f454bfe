/*
 * Ties a pin reference to the type list read from it, so that attaching fills both and detaching
 * empties both.
 */
#include "Ravlo2/Engine/Sources/CRavloCnPin.h"

CRavloCnPin::CRavloCnPin(const CRavloCnPin& other)
    : CRavloConnectionFormats(other), m_pin(other.m_pin), m_flag(other.m_flag), m_streamId(other.m_streamId)
{
}

CRavloCnPin::~CRavloCnPin() { Detach(); }

HRESULT CRavloCnPin::Attach(IPin* pin, LONG streamId)
{
    if (!pin)
        return E_POINTER;
    m_pin = pin;
    m_flag = true;
    m_streamId = streamId;
    // The result is dropped: a pin whose types cannot be read is still attached, with stream type
    // RAVLO_STREAM_NONE.
    ReadMediaTypes(pin);
    return S_OK;
}

void CRavloCnPin::Detach()
{
    m_pin.Reset();
    ReadMediaTypes(nullptr);
}
