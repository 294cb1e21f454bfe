#pragma once
// The IXMLDOMNode operations the document and its nodes share, on a node of
// a document's store.

#include "Platform/Xml/XmlDom.h"

#include <pugixml.hpp>

class DomDocument;

namespace DomNodeOperations {

HRESULT GetNodeName(DomDocument& document, pugi::xml_node node, BSTR* name);
HRESULT GetNodeType(DomDocument& document, pugi::xml_node node, DOMNodeType* type);
HRESULT GetParentNode(DomDocument& document, pugi::xml_node node, IXMLDOMNode** parent);
HRESULT RemoveChild(DomDocument& document, pugi::xml_node node, IXMLDOMNode* childNode, IXMLDOMNode** oldChild);
HRESULT AppendChild(DomDocument& document, pugi::xml_node node, IXMLDOMNode* newChild, IXMLDOMNode** outNewChild);
HRESULT GetXml(DomDocument& document, pugi::xml_node node, BSTR* xmlString);
HRESULT SelectSingleNode(DomDocument& document, pugi::xml_node node, BSTR queryString, IXMLDOMNode** resultNode);

} // namespace DomNodeOperations
