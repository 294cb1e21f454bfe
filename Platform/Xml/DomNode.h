#pragma once
// A node object for a stored node other than the document: an element (with
// IXMLDOMElement) or a text, comment or other node (IXMLDOMNode only).
// While it is used it keeps its document alive; the document owns it.

#include "Platform/Xml/DomDocument.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

class DomNode final : public DomNodeBase<IXMLDOMElement> {
public:
    // Made unused: the first AddRef (a QueryInterface) puts it to use.
    // A created node has no attributes yet.
    DomNode(DomDocument& document, pugi::xml_node node, bool created);
    static void Destroy(DomNode* node) { delete node; }

    DomDocument& StoreDocument() override { return m_document; }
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
    // The first attribute of that name; attributes are mostly read in
    // their stored order, so the one after the last found is tried first
    // (when no name repeats, it is then also the first of its name).
    pugi::xml_attribute FindAttribute(const std::string& name);
    bool AttributeNamesAreUnique();
    static std::uint64_t NameBit(std::string_view name);

    std::atomic<ULONG> m_refs{0};
    DomDocument& m_document;
    pugi::xml_node m_node;
    pugi::xml_attribute m_nextAttribute;
    // Attributes of a created node come only through this object: one bit
    // per name tells which names cannot be there, sparing the scan.
    bool m_attributesKnown;
    std::uint64_t m_attributeNameBits = 0;
    // Parsed text may repeat an attribute name; looked at once, when needed.
    enum class Uniqueness { Unknown, Unique, Repeated } m_uniqueness = Uniqueness::Unknown;
};
