#pragma once
// XML text of persistable objects: an object is an element named by its
// class (or, as a member, by its key), scalar members are attributes and
// member objects child elements, both in the byte-wise order of the keys.

#include "Ravlo2/PropertySystem/CPSDOM.h"
#include "Ravlo2/PropertySystem/CPSDOMReader.h"
#include "Ravlo2/PropertySystem/CPSDOMWriter.h"

#include "Platform/Win32/HResult.h"

#include <string>

// The object's text, or "" when any DOM call fails.
std::string SaveToXmlString(CPSDOM* object);
// E_POINTER for a null out pointer; E_FAIL for text that does not parse,
// has no root, names an unregistered class or fails in the DOM;
// E_INVALIDARG (and *object null) when expectedClass is given and differs.
HRESULT LoadFromXmlString(CPSDOM** object, const std::string& text, const char* expectedClass);
// The new object, or null on any failure.
CPSDOM* CreateFromXmlString(const std::string& text);
// A deep copy through the text form: E_POINTER, or E_INVALIDARG when the
// source cannot be saved or read back. *copy is null unless S_OK.
HRESULT CloneObject(CPSDOM** copy, CPSDOM* source);

// The walk over one object's map, used by members that are objects.
LONG WriteObject(const std::string& key, CPSDOM* object, CPSDOMWriter* writer);
LONG ReadObject(const std::string& key, CPSDOM* object, CPSDOMReader* reader);
