#pragma once
// A node object for a stored node other than the document: an element (with
// IXMLDOMElement) or a text, comment or other node (IXMLDOMNode only). It
// keeps its document alive.

#include "Platform/Com/ComPtr.h"
#include "Platform/Xml/DomDocument.h"

#include <atomic>

class DomNode final : public DomNodeBase<IXMLDOMElement> {
public:
    DomNode(DomDocument& document, pugi::xml_node node);

    DomDocument& StoreDocument() override { return *m_document.Get(); }
    pugi::xml_node StoreNode() override { return m_node; }

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    STDMETHODIMP get_ownerDocument(IXMLDOMDocument** XMLDOMDocument) override;

    STDMETHODIMP get_tagName(BSTR* tagName) override;
    STDMETHODIMP getAttribute(BSTR name, VARIANT* value) override;
    STDMETHODIMP setAttribute(BSTR name, VARIANT value) override;
    STDMETHODIMP removeAttribute(BSTR) override { return E_NOTIMPL; }
    STDMETHODIMP getAttributeNode(BSTR, IXMLDOMAttribute**) override { return E_NOTIMPL; }
    STDMETHODIMP setAttributeNode(IXMLDOMAttribute*, IXMLDOMAttribute**) override { return E_NOTIMPL; }
    STDMETHODIMP removeAttributeNode(IXMLDOMAttribute*, IXMLDOMAttribute**) override { return E_NOTIMPL; }
    STDMETHODIMP getElementsByTagName(BSTR, IXMLDOMNodeList**) override { return E_NOTIMPL; }
    STDMETHODIMP normalize() override { return E_NOTIMPL; }

private:
    ~DomNode() = default;

    bool IsElement() const { return m_node.type() == pugi::node_element; }

    std::atomic<ULONG> m_refs{1};
    ComPtr<DomDocument> m_document;
    pugi::xml_node m_node;
};
