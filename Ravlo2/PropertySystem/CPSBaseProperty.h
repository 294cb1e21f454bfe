#pragma once
// Descriptor of one persisted member: writes the member of a given owner
// to a document and reads it back. Results: 0 done, 1 nothing to do.

#include "Platform/Win32/WinTypes.h"

#include <string>

class CPSDOM;
class CPSDOMWriter;
class CPSDOMReader;

class CPSBaseProperty {
public:
    virtual ~CPSBaseProperty() = default;
    virtual LONG Write(CPSDOM* owner, const std::string& key, CPSDOMWriter* writer) = 0;
    virtual LONG Read(CPSDOM* owner, const std::string& key, CPSDOMReader* reader) = 0;
};
