#include "Platform/Xml/DomNode.h"

#include "Platform/Xml/XmlText.h"

DomNode::DomNode(DomDocument& document, pugi::xml_node node) : m_document(&document), m_node(node) {}

STDMETHODIMP DomNode::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IXMLDOMNode ||
        (riid == IID_IXMLDOMElement && IsElement())) {
        *ppv = static_cast<IXMLDOMElement*>(this);
    } else if (riid == IID_DomStoreNode) {
        *ppv = static_cast<DomStoreNode*>(this);
    } else {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) DomNode::AddRef()
{
    return ++m_refs;
}

STDMETHODIMP_(ULONG) DomNode::Release()
{
    const ULONG refs = --m_refs;
    if (refs == 0) {
        m_document->ForgetNodeObject(m_node);
        delete this;
    }
    return refs;
}

STDMETHODIMP DomNode::get_ownerDocument(IXMLDOMDocument** XMLDOMDocument)
{
    if (!XMLDOMDocument)
        return E_INVALIDARG;
    *XMLDOMDocument = m_document.Get();
    m_document->AddRef();
    return S_OK;
}

STDMETHODIMP DomNode::get_tagName(BSTR* tagName)
{
    if (!tagName)
        return E_INVALIDARG;
    return Utf8ToNewBstr(m_node.name(), tagName);
}

STDMETHODIMP DomNode::getAttribute(BSTR name, VARIANT* value)
{
    if (!value || !name)
        return E_INVALIDARG;
    VariantInit(value);
    // A text that is no XML name (one with a NUL, say) names no attribute.
    const std::string attributeName = BstrToUtf8(name);
    const pugi::xml_attribute attribute =
        IsXmlName(attributeName) ? m_node.attribute(attributeName.c_str()) : pugi::xml_attribute();
    if (!attribute) {
        value->vt = VT_NULL;
        return S_FALSE;
    }
    const HRESULT hr = Utf8ToNewBstr(attribute.value(), &value->bstrVal);
    if (SUCCEEDED(hr))
        value->vt = VT_BSTR;
    return hr;
}

STDMETHODIMP DomNode::setAttribute(BSTR name, VARIANT value)
{
    if (!name)
        return E_INVALIDARG;
    const std::string attributeName = BstrToUtf8(name);
    if (!IsXmlName(attributeName))
        return E_FAIL;
    VARIANT text;
    VariantInit(&text);
    HRESULT hr = VariantChangeType(&text, &value, 0, VT_BSTR);
    if (FAILED(hr))
        return hr;
    const std::string attributeValue = BstrToUtf8(text.bstrVal);
    VariantClear(&text);
    if (attributeValue.find('\0') != std::string::npos)
        return E_INVALIDARG;
    pugi::xml_attribute attribute = m_node.attribute(attributeName.c_str());
    if (!attribute)
        attribute = m_node.append_attribute(attributeName.c_str());
    if (!attribute || !attribute.set_value(attributeValue.c_str()))
        return E_OUTOFMEMORY;
    return S_OK;
}
