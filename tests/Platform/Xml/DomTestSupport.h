/*
 * Wraps BSTR and VARIANT handling so that tests can create a DOM document, add elements and
 * attributes, and read them back as std::u16string. Strings passed in are copied to BSTRs that are
 * freed after the call; returned BSTRs are copied out and freed. Only the attribute setter and
 * getter hand back an HRESULT; elsewhere a null pointer or empty text stands for failure.
 */
#pragma once
// Small helpers for driving the DOM document through its COM interfaces.

#include "Platform/Com/ComApi.h"
#include "Platform/Com/ComPtr.h"
#include "Platform/Xml/XmlDom.h"

#include <string>

// A BSTR owned for the length of an expression or a scope.
class TestBstr {
public:
    explicit TestBstr(const std::u16string& text)
        : m_text(SysAllocStringLen(text.data(), static_cast<UINT>(text.size())))
    {
    }
    // A copy would free the same BSTR twice.
    TestBstr(const TestBstr&) = delete;
    TestBstr& operator=(const TestBstr&) = delete;
    ~TestBstr() { SysFreeString(m_text); }
    operator BSTR() const { return m_text; }

private:
    BSTR m_text;
};

// Takes ownership of a returned BSTR and gives its text.
inline std::u16string TakeText(BSTR text)
{
    // SysStringLen gives 0 for null, so a null BSTR becomes an empty string; otherwise the length
    // keeps embedded null characters.
    std::u16string copy(text ? text : u"", SysStringLen(text));
    SysFreeString(text);
    return copy;
}

inline ComPtr<IXMLDOMDocument> NewDocument()
{
    ComPtr<IXMLDOMDocument> document;
    CoCreateInstance(CLSID_DOMDocument40, nullptr, 23, IID_IXMLDOMDocument, document.ReleaseAndGetVoidAddressOf());
    return document;
}

inline ComPtr<IXMLDOMElement> AppendElement(IXMLDOMDocument* document, IXMLDOMNode* parent, const std::u16string& name)
{
    ComPtr<IXMLDOMElement> element;
    if (FAILED(document->createElement(TestBstr(name), &element)) || FAILED(parent->appendChild(element, nullptr)))
        return nullptr;
    return element;
}

inline std::u16string XmlOf(IXMLDOMNode* node)
{
    BSTR text = nullptr;
    node->get_xml(&text);
    return TakeText(text);
}

inline std::u16string NameOf(IXMLDOMNode* node)
{
    BSTR text = nullptr;
    node->get_nodeName(&text);
    return TakeText(text);
}

inline HRESULT SetStringAttribute(IXMLDOMElement* element, const std::u16string& name, const std::u16string& value)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocStringLen(value.data(), static_cast<UINT>(value.size()));
    const HRESULT hr = element->setAttribute(TestBstr(name), v);
    // Frees the BSTR held in v as well, so it needs no SysFreeString.
    VariantClear(&v);
    return hr;
}

// The attribute's text; sets *present to whether it exists.
inline std::u16string GetStringAttribute(IXMLDOMElement* element, const std::u16string& name, HRESULT* result)
{
    VARIANT v;
    VariantInit(&v);
    *result = element->getAttribute(TestBstr(name), &v);
    std::u16string text;
    // A variant of another type, such as VT_NULL, gives empty text.
    if (v.vt == VT_BSTR)
        text.assign(v.bstrVal, SysStringLen(v.bstrVal));
    VariantClear(&v);
    return text;
}
