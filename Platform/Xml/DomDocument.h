#pragma once
// The DOMDocument40 object: the document node itself, the node objects'
// identity table and the pugixml store. A node object stays in the table
// until the document goes, so that walking up and down the tree does not
// make new objects; while a caller holds it, it holds the document.

#include "Platform/Xml/DomNodeBase.h"
#include "Platform/Xml/DomTree.h"

#include <atomic>
#include <string>
#include <unordered_map>

class DomNode;

class DomDocument final : public DomNodeBase<IXMLDOMDocument> {
public:
    // The built-in class's creator.
    static HRESULT Create(IUnknown* pUnkOuter, REFIID riid, void** ppv);

    DomTree& Tree() { return m_tree; }
    // The one node object of a stored node (the document for its own node);
    // created tells that the node was just made, without attributes.
    HRESULT NodeObject(pugi::xml_node node, REFIID riid, void** ppv, bool created = false);
    // The stored node behind a node object of this document; false for
    // anything else (null, another document's node, a foreign object).
    bool StoredNodeOf(IXMLDOMNode* object, pugi::xml_node* node);
    // Text buffers reused by the node operations of this document.
    std::string& NameBuffer() { return m_nameBuffer; }
    std::string& ValueBuffer() { return m_valueBuffer; }

    DomDocument& StoreDocument() override { return *this; }
    pugi::xml_node StoreNode() override { return m_tree.DocumentNode(); }

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    STDMETHODIMP get_ownerDocument(IXMLDOMDocument** XMLDOMDocument) override;

    STDMETHODIMP get_doctype(IXMLDOMDocumentType**) override { return E_NOTIMPL; }
    STDMETHODIMP get_implementation(IXMLDOMImplementation**) override { return E_NOTIMPL; }
    STDMETHODIMP get_documentElement(IXMLDOMElement** DOMElement) override;
    STDMETHODIMP putref_documentElement(IXMLDOMElement*) override { return E_NOTIMPL; }
    STDMETHODIMP createElement(BSTR tagName, IXMLDOMElement** element) override;
    STDMETHODIMP createDocumentFragment(IXMLDOMDocumentFragment**) override { return E_NOTIMPL; }
    STDMETHODIMP createTextNode(BSTR, IXMLDOMText**) override { return E_NOTIMPL; }
    STDMETHODIMP createComment(BSTR, IXMLDOMComment**) override { return E_NOTIMPL; }
    STDMETHODIMP createCDATASection(BSTR, IXMLDOMCDATASection**) override { return E_NOTIMPL; }
    STDMETHODIMP createProcessingInstruction(BSTR, BSTR, IXMLDOMProcessingInstruction**) override
    {
        return E_NOTIMPL;
    }
    STDMETHODIMP createAttribute(BSTR, IXMLDOMAttribute**) override { return E_NOTIMPL; }
    STDMETHODIMP createEntityReference(BSTR, IXMLDOMEntityReference**) override { return E_NOTIMPL; }
    STDMETHODIMP getElementsByTagName(BSTR, IXMLDOMNodeList**) override { return E_NOTIMPL; }
    STDMETHODIMP createNode(VARIANT, BSTR, BSTR, IXMLDOMNode**) override { return E_NOTIMPL; }
    STDMETHODIMP nodeFromID(BSTR, IXMLDOMNode**) override { return E_NOTIMPL; }
    STDMETHODIMP load(VARIANT, VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP get_readyState(LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP get_parseError(IXMLDOMParseError**) override { return E_NOTIMPL; }
    STDMETHODIMP get_url(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP get_async(VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP put_async(VARIANT_BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP abort() override { return E_NOTIMPL; }
    STDMETHODIMP loadXML(BSTR bstrXML, VARIANT_BOOL* isSuccessful) override;
    STDMETHODIMP save(VARIANT) override { return E_NOTIMPL; }
    STDMETHODIMP get_validateOnParse(VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP put_validateOnParse(VARIANT_BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP get_resolveExternals(VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP put_resolveExternals(VARIANT_BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP get_preserveWhiteSpace(VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP put_preserveWhiteSpace(VARIANT_BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP put_onreadystatechange(VARIANT) override { return E_NOTIMPL; }
    STDMETHODIMP put_ondataavailable(VARIANT) override { return E_NOTIMPL; }
    STDMETHODIMP put_ontransformnode(VARIANT) override { return E_NOTIMPL; }

private:
    DomDocument() = default;
    ~DomDocument();

    std::atomic<ULONG> m_refs{1};
    DomTree m_tree;
    std::unordered_map<pugi::xml_node_struct*, DomNode*> m_nodeObjects;
    std::string m_nameBuffer;
    std::string m_valueBuffer;
};
