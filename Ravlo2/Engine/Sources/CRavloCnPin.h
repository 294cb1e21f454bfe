#pragma once
// One registered output pin of a source: its IPin, the types it offers, a
// flag and the destination stream it serves.

#include "Platform/Com/ComPtr.h"
#include "Ravlo2/Engine/Sources/CRavloConnectionFormats.h"

class CRavloCnPin : public CRavloConnectionFormats {
public:
    CRavloCnPin() = default;
    // Takes its own reference on the pin.
    CRavloCnPin(const CRavloCnPin& other);
    CRavloCnPin& operator=(const CRavloCnPin&) = delete;
    ~CRavloCnPin() override;

    // E_POINTER for a null pin; otherwise holds the pin and reads its types.
    HRESULT Attach(IPin* pin, LONG streamId);
    void Detach();

    IPin* GetPin() const { return m_pin.Get(); }
    bool GetFlag() const { return m_flag; }
    LONG GetStreamId() const { return m_streamId; }

private:
    ComPtr<IPin> m_pin;
    bool m_flag = true;
    LONG m_streamId = -1;
};
