#pragma once
// Descriptor of the vector's entries: the sentinel "st", which on reading
// adds an entry for every stored item name, and the entries of the items,
// which write an item and on reading create one from the class name that
// the key carries.

#include "Ravlo2/PropertySystem/CPSBaseProperty.h"

class CPSPropertyImplVector : public CPSBaseProperty {
public:
    LONG Write(CPSDOM* owner, const std::string& key, CPSDOMWriter* writer) override;
    LONG Read(CPSDOM* owner, const std::string& key, CPSDOMReader* reader) override;
};
