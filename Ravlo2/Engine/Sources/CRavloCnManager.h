#pragma once
// The pin model: a locked list of registered output pins in registration order.

#include <memory>
#include <vector>

#include "Ravlo2/Engine/Sources/CRavloCnPin.h"
#include "Ravlo2/Engine/Sources/IRavloCnManager.h"

class CRavloCnManager : public IRavloCnManager {
public:
    CRavloCnManager() = default;
    CRavloCnManager(const CRavloCnManager&) = delete;
    CRavloCnManager& operator=(const CRavloCnManager&) = delete;

    IPin* GetPin(LONG streamType, LONG index) override;
    const AM_MEDIA_TYPE* GetPinMediaType(LONG streamType, LONG index) override;
    bool GetPinFlag(LONG streamType, LONG index) override;
    LONG GetPinCount(LONG streamType) override;
    HRESULT LockedNoOp(LONG first, LONG second) override;
    virtual ~CRavloCnManager();

    // Registers a copy of the pin record.
    HRESULT AddPin(const CRavloCnPin& pin);

private:
    // The n-th pin of a stream type 0 to 3, or null. Called under the lock.
    CRavloCnPin* FindPin(LONG streamType, LONG index);

    // Each record lives on its own, so the pointers handed out survive later additions.
    std::vector<std::unique_ptr<CRavloCnPin>> m_pins;
    CPSCriticalSection m_lock;
};
