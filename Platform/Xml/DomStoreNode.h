#pragma once
// How the document recognises its own node objects among the IXMLDOMNode
// pointers it is handed: QueryInterface for IID_DomStoreNode answers only on
// this layer's nodes (AddRef'd, as any QueryInterface).

#include "Platform/Com/Unknown.h"

#include <pugixml.hpp>

class DomDocument;

inline constexpr IID IID_DomStoreNode = {0x5435577B, 0xC952, 0x4EF5, {0x89, 0x54, 0x75, 0x12, 0xA8, 0x4C, 0x6A, 0x01}};

class DomStoreNode {
public:
    virtual DomDocument& StoreDocument() = 0;
    virtual pugi::xml_node StoreNode() = 0;

protected:
    ~DomStoreNode() = default;
};
