/*
 * Implements the object behind a stored node: its reference counting, its link to the document and
 * its reading and writing of attributes. Both attribute calls turn the name into UTF-8 in the
 * document's shared buffer, check it, and go through FindAttribute. That search avoids full scans
 * with two aids kept per object: a bit mask of names for created elements, and the attribute after
 * the last one found. The stored node itself belongs to the document's tree.
 */
#include "Platform/Xml/DomNode.h"

#include "Platform/Xml/XmlText.h"

#include <cstring>

DomNode::DomNode(DomDocument& document, pugi::xml_node node, bool created)
    : m_document(document), m_node(node), m_attributesKnown(created)
{
}

STDMETHODIMP DomNode::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    // IXMLDOMElement is refused for a text or comment node, although the C++ class implements it
    // for every node.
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
    // Only the step from 0 to 1 takes a document reference, however many callers share this
    // object. Release gives it back on the step from 1 to 0.
    const ULONG refs = ++m_refs;
    if (refs == 1)
        m_document.AddRef();
    return refs;
}

STDMETHODIMP_(ULONG) DomNode::Release()
{
    const ULONG refs = --m_refs;
    // The document may go with this reference, and this object with it.
    if (refs == 0)
        m_document.Release();
    return refs;
}

STDMETHODIMP DomNode::get_ownerDocument(IXMLDOMDocument** XMLDOMDocument)
{
    if (!XMLDOMDocument)
        return E_INVALIDARG;
    *XMLDOMDocument = &m_document;
    m_document.AddRef();
    return S_OK;
}

STDMETHODIMP DomNode::get_tagName(BSTR* tagName)
{
    if (!tagName)
        return E_INVALIDARG;
    return Utf8ToNewBstr(m_node.name(), tagName);
}

// Maps a name to one of 64 bits. For "id" the sum is 2*31 + 105*7 + 100*5 + 100*3 = 1597, and 1597
// & 63 is 61, so bit 61 is set. Different names may share a bit: a clear bit proves absence, a set
// bit proves nothing.
std::uint64_t DomNode::NameBit(std::string_view name)
{
    // Their length and three letters spread names over the bits.
    const size_t size = name.size();
    if (size == 0)
        return 1;
    const auto at = [&](size_t i) { return static_cast<unsigned int>(static_cast<unsigned char>(name[i])); };
    const unsigned int mix = static_cast<unsigned int>(size) * 31 + at(0) * 7 + at(size / 2) * 5 + at(size - 1) * 3;
    return std::uint64_t{1} << (mix & 63);
}

bool DomNode::AttributeNamesAreUnique()
{
    // setAttribute never adds a name twice.
    if (m_attributesKnown)
        return true;
    if (m_uniqueness == Uniqueness::Unknown) {
        m_uniqueness = Uniqueness::Unique;
        std::uint64_t seen = 0;
        for (pugi::xml_attribute attribute = m_node.first_attribute(); attribute;
             attribute = attribute.next_attribute()) {
            const std::uint64_t bit = NameBit(attribute.name());
            // A bit already seen may be a mere collision, so the names themselves are compared
            // with the earlier ones. With no shared bits the check is a single pass.
            if ((seen & bit) != 0) {
                for (pugi::xml_attribute earlier = m_node.first_attribute(); earlier != attribute;
                     earlier = earlier.next_attribute()) {
                    if (std::strcmp(attribute.name(), earlier.name()) == 0)
                        m_uniqueness = Uniqueness::Repeated;
                }
            }
            seen |= bit;
        }
    }
    return m_uniqueness == Uniqueness::Unique;
}

pugi::xml_attribute DomNode::FindAttribute(const std::string& name)
{
    if (m_attributesKnown && (m_attributeNameBits & NameBit(name)) == 0)
        return {};
    // Reading a, b, c in order scans only for a; b and c then match here at once. With stored
    // names a, b, a the shortcut must not be used: after b it would return the second a instead of
    // the first. The uniqueness test comes last so that it runs only when the name matches.
    if (m_nextAttribute && std::strcmp(m_nextAttribute.name(), name.c_str()) == 0 && AttributeNamesAreUnique()) {
        const pugi::xml_attribute found = m_nextAttribute;
        m_nextAttribute = found.next_attribute();
        return found;
    }
    for (pugi::xml_attribute attribute = m_node.first_attribute(); attribute; attribute = attribute.next_attribute()) {
        if (std::strcmp(attribute.name(), name.c_str()) == 0) {
            m_nextAttribute = attribute.next_attribute();
            return attribute;
        }
    }
    return {};
}

STDMETHODIMP DomNode::getAttribute(BSTR name, VARIANT* value)
{
    if (!value || !name)
        return E_INVALIDARG;
    // The old content of value is overwritten, not freed. If the string cannot be made, vt stays
    // VT_EMPTY.
    VariantInit(value);
    // A text that is no XML name (one with a NUL, say) names no attribute.
    std::string& attributeName = m_document.NameBuffer();
    BstrToUtf8(name, attributeName);
    const pugi::xml_attribute attribute = IsXmlName(attributeName) ? FindAttribute(attributeName) : pugi::xml_attribute();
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
    std::string& attributeName = m_document.NameBuffer();
    BstrToUtf8(name, attributeName);
    if (!IsXmlName(attributeName))
        return E_FAIL;
    // Name and value need separate buffers, since both are in use until the attribute is written.
    std::string& attributeValue = m_document.ValueBuffer();
    if (value.vt == VT_BSTR) {
        BstrToUtf8(value.bstrVal, attributeValue);
    } else {
        VARIANT text;
        VariantInit(&text);
        const HRESULT hr = VariantChangeType(&text, &value, 0, VT_BSTR);
        if (FAILED(hr))
            return hr;
        BstrToUtf8(text.bstrVal, attributeValue);
        // Frees the string that VariantChangeType made, once its text is copied.
        VariantClear(&text);
    }
    // pugixml values end at the first NUL, so the rest of such a text would be lost on reading.
    if (attributeValue.find('\0') != std::string::npos)
        return E_INVALIDARG;
    pugi::xml_attribute attribute = FindAttribute(attributeName);
    if (!attribute) {
        attribute = m_node.append_attribute(attributeName.c_str());
        if (!attribute)
            return E_OUTOFMEMORY;
        // Without this bit the next FindAttribute would report the new name as absent, and
        // setAttribute would append it a second time.
        if (m_attributesKnown)
            m_attributeNameBits |= NameBit(attributeName);
    }
    if (!attribute.set_value(attributeValue.data(), attributeValue.size()))
        return E_OUTOFMEMORY;
    return S_OK;
}
