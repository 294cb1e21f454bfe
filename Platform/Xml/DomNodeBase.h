/*
 * Supplies the node interface once for both kinds of object, so that document and element behave
 * alike. A supported call asks the derived class for its document and stored node, then hands both
 * to a function in DomNodeOperations; the remaining slots return E_NOTIMPL. No state is kept here.
 */
#pragma once
// The IDispatch and IXMLDOMNode slots shared by the document and its nodes.
// Interface is IXMLDOMDocument or IXMLDOMElement; the derived class gives
// the reference counting, QueryInterface, get_ownerDocument and the methods
// of its own interface.

#include "Platform/Xml/DomNodeOperations.h"
#include "Platform/Xml/DomStoreNode.h"

// StoreDocument and StoreNode are virtual calls answered by the derived class, which is how one
// body serves both. Interface and DomStoreNode are separate bases with their own addresses, so a
// derived QueryInterface must cast to the right one before storing the pointer.
template <class Interface>
class DomNodeBase : public Interface, public DomStoreNode {
public:
    // The slots that return E_NOTIMPL leave their output arguments unwritten, so a caller must
    // check the result before reading them.
    STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    // Late-bound calls by name or DISPID end here, although QueryInterface answers for
    // IID_IDispatch. Callers have to use the interface methods directly.
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }

    STDMETHODIMP get_nodeName(BSTR* name) override
    {
        return DomNodeOperations::GetNodeName(StoreDocument(), StoreNode(), name);
    }
    STDMETHODIMP get_nodeValue(VARIANT*) override { return E_NOTIMPL; }
    STDMETHODIMP put_nodeValue(VARIANT) override { return E_NOTIMPL; }
    STDMETHODIMP get_nodeType(DOMNodeType* type) override
    {
        return DomNodeOperations::GetNodeType(StoreDocument(), StoreNode(), type);
    }
    // The parent comes from the document's object table, so asking twice gives the same object,
    // with a new reference each time.
    STDMETHODIMP get_parentNode(IXMLDOMNode** parent) override
    {
        return DomNodeOperations::GetParentNode(StoreDocument(), StoreNode(), parent);
    }
    STDMETHODIMP get_childNodes(IXMLDOMNodeList**) override { return E_NOTIMPL; }
    STDMETHODIMP get_firstChild(IXMLDOMNode**) override { return E_NOTIMPL; }
    STDMETHODIMP get_lastChild(IXMLDOMNode**) override { return E_NOTIMPL; }
    STDMETHODIMP get_previousSibling(IXMLDOMNode**) override { return E_NOTIMPL; }
    STDMETHODIMP get_nextSibling(IXMLDOMNode**) override { return E_NOTIMPL; }
    STDMETHODIMP get_attributes(IXMLDOMNamedNodeMap**) override { return E_NOTIMPL; }
    STDMETHODIMP insertBefore(IXMLDOMNode*, VARIANT, IXMLDOMNode**) override { return E_NOTIMPL; }
    STDMETHODIMP replaceChild(IXMLDOMNode*, IXMLDOMNode*, IXMLDOMNode**) override { return E_NOTIMPL; }
    // The child stays in the store after removal, so its object remains usable and can be passed
    // to appendChild again.
    STDMETHODIMP removeChild(IXMLDOMNode* childNode, IXMLDOMNode** oldChild) override
    {
        return DomNodeOperations::RemoveChild(StoreDocument(), StoreNode(), childNode, oldChild);
    }
    // A child that already has a parent is moved, not copied.
    STDMETHODIMP appendChild(IXMLDOMNode* newChild, IXMLDOMNode** outNewChild) override
    {
        return DomNodeOperations::AppendChild(StoreDocument(), StoreNode(), newChild, outNewChild);
    }
    STDMETHODIMP hasChildNodes(VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP cloneNode(VARIANT_BOOL, IXMLDOMNode**) override { return E_NOTIMPL; }
    STDMETHODIMP get_nodeTypeString(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP get_text(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP put_text(BSTR) override { return E_NOTIMPL; }
    STDMETHODIMP get_specified(VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP get_definition(IXMLDOMNode**) override { return E_NOTIMPL; }
    STDMETHODIMP get_nodeTypedValue(VARIANT*) override { return E_NOTIMPL; }
    STDMETHODIMP put_nodeTypedValue(VARIANT) override { return E_NOTIMPL; }
    STDMETHODIMP get_dataType(VARIANT*) override { return E_NOTIMPL; }
    STDMETHODIMP put_dataType(BSTR) override { return E_NOTIMPL; }
    STDMETHODIMP get_xml(BSTR* xmlString) override
    {
        return DomNodeOperations::GetXml(StoreDocument(), StoreNode(), xmlString);
    }
    STDMETHODIMP transformNode(IXMLDOMNode*, BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP selectNodes(BSTR, IXMLDOMNodeList**) override { return E_NOTIMPL; }
    // Searches the direct children of this node only, not deeper levels.
    STDMETHODIMP selectSingleNode(BSTR queryString, IXMLDOMNode** resultNode) override
    {
        return DomNodeOperations::SelectSingleNode(StoreDocument(), StoreNode(), queryString, resultNode);
    }
    STDMETHODIMP get_parsed(VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP get_namespaceURI(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP get_prefix(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP get_baseName(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP transformNodeToObject(IXMLDOMNode*, VARIANT) override { return E_NOTIMPL; }

protected:
    // Protected and not virtual: nobody can delete an object through this base. DomDocument
    // deletes itself on its last Release, and DomNode objects go through DomNode::Destroy.
    ~DomNodeBase() = default;
};
