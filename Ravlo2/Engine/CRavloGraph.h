#pragma once
// The filter-graph wrapper that the engine objects hold.

#include "Ravlo2/Engine/CRavloBaseManager.h"

class CRavloGraph : public CRavloBaseManager {
public:
    explicit CRavloGraph(HRESULT* phr);
    ~CRavloGraph() override;
};
