#pragma once
// Descriptor of the container's entries: the sentinel "AB", which on
// reading adds the entry under the stored class name, and the content's
// entry, which writes the content and on reading creates it by its class.

#include "Ravlo2/PropertySystem/CPSBaseProperty.h"

class CVXBPSObjectContainerProperty : public CPSBaseProperty {
public:
    LONG Write(CPSDOM* owner, const std::string& key, CPSDOMWriter* writer) override;
    LONG Read(CPSDOM* owner, const std::string& key, CPSDOMReader* reader) override;
};
