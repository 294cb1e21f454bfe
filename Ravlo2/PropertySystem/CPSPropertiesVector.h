#pragma once
// Interface of a growable vector of persistable objects: the list
// operations plus removal.

#include "Ravlo2/PropertySystem/CPSStaticListBase.h"

class CPSPropertiesVector : public CPSStaticListBase {
public:
    virtual HRESULT RemoveAll() = 0;
    virtual HRESULT RemoveAt(ULONG index) = 0;

protected:
    ~CPSPropertiesVector() = default;
};
