#include "Ravlo2/PropertySystem/CPSDOMXML.h"

#include "Ravlo2/PropertySystem/CPSCOMException.h"
#include "Ravlo2/PropertySystem/PSThreadCodePage.h"

#include "Platform/Com/Bstr.h"
#include "Platform/Com/ComApi.h"
#include "Platform/Com/Variant.h"

#include <cstdint>
#include <memory>
#include <new>

namespace {

// Any server context, as the document class is asked for.
constexpr DWORD kAnyServerContext = 23;

// A BSTR of 8-bit text. UTF-16 takes no more units than the text has bytes.
BSTR AllocBstr(const std::string& text)
{
    // Short text is converted aside and copied in once.
    constexpr size_t kShort = 64;
    OLECHAR buffer[kShort];
    BSTR bstr = nullptr;
    if (text.size() <= kShort) {
        bstr = SysAllocStringLen(buffer, static_cast<UINT>(PSToWide(text, buffer)));
    } else {
        BSTR wide = SysAllocStringLen(nullptr, static_cast<UINT>(text.size()));
        if (!wide)
            throw CPSCOMException(E_OUTOFMEMORY);
        const size_t written = PSToWide(text, wide);
        if (written == text.size())
            return wide;
        bstr = SysAllocStringLen(wide, static_cast<UINT>(written));
        SysFreeString(wide);
    }
    if (!bstr)
        throw CPSCOMException(E_OUTOFMEMORY);
    return bstr;
}

class BstrHolder {
public:
    explicit BstrHolder(const std::string& text) : m_bstr(AllocBstr(text)) {}
    BstrHolder() = default;
    ~BstrHolder() { SysFreeString(m_bstr); }
    BstrHolder(const BstrHolder&) = delete;
    BstrHolder& operator=(const BstrHolder&) = delete;

    BSTR Get() const { return m_bstr; }
    BSTR* Out()
    {
        SysFreeString(m_bstr);
        m_bstr = nullptr;
        return &m_bstr;
    }
    std::string Narrow() const { return PSToNarrow(std::u16string_view(m_bstr, SysStringLen(m_bstr))); }

private:
    BSTR m_bstr = nullptr;
};

class VariantHolder {
public:
    VariantHolder() { VariantInit(&m_value); }
    ~VariantHolder() { VariantClear(&m_value); }
    VariantHolder(const VariantHolder&) = delete;
    VariantHolder& operator=(const VariantHolder&) = delete;

    VARIANT* Get() { return &m_value; }

private:
    VARIANT m_value;
};

} // namespace

CPSDOMXML::CPSDOMXML()
{
    ThrowIfFailed(CoCreateInstance(CLSID_DOMDocument40, nullptr, kAnyServerContext, IID_IXMLDOMDocument,
                                   m_document.ReleaseAndGetVoidAddressOf()));
    if (!m_document)
        throw CPSCOMException(E_FAIL);
}

CPSDOMXML::~CPSDOMXML()
{
    for (auto& entry : m_names)
        SysFreeString(entry.second);
}

BSTR CPSDOMXML::CachedName(const std::string& name)
{
    RecentName& recent = m_recentNames[(reinterpret_cast<std::uintptr_t>(&name) / sizeof(std::string)) % kRecentNames];
    if (recent.key == &name && *recent.text == name)
        return recent.bstr;
    auto it = m_names.find(name);
    if (it == m_names.end()) {
        BSTR bstr = AllocBstr(name);
        try {
            it = m_names.emplace(name, bstr).first;
        } catch (const std::bad_alloc&) {
            SysFreeString(bstr);
            throw;
        }
    }
    recent = RecentName{&name, &it->first, it->second};
    return it->second;
}

void CPSDOMXML::SetCurrent(ComPtr<IXMLDOMNode> node)
{
    m_current = std::move(node);
    m_currentElement.Reset();
    m_elementLooked = false;
}

IXMLDOMElement* CPSDOMXML::CurrentElement()
{
    if (!m_elementLooked) {
        m_elementLooked = true;
        if (m_current)
            m_current.As(IID_IXMLDOMElement, std::addressof(m_currentElement));
    }
    return m_currentElement.Get();
}

LONG CPSDOMXML::BeginElement(const std::string& name)
{
    if (!m_current)
        return 1;
    BstrHolder tag(name);
    ComPtr<IXMLDOMElement> element;
    ThrowIfFailed(m_document->createElement(tag.Get(), &element));
    ComPtr<IXMLDOMNode> appended;
    ThrowIfFailed(m_current->appendChild(element.Get(), &appended));
    SetCurrent(appended ? appended : ComPtr<IXMLDOMNode>(element.Get()));
    m_currentElement = element;
    m_elementLooked = true;
    return 0;
}

LONG CPSDOMXML::SetAttribute(const std::string& name, const std::string& value)
{
    if (!m_current)
        return 1;
    IXMLDOMElement* element = CurrentElement();
    if (!element)
        throw CPSCOMException(E_NOINTERFACE);
    VariantHolder attributeValue;
    attributeValue.Get()->bstrVal = AllocBstr(value);
    attributeValue.Get()->vt = VT_BSTR;
    ThrowIfFailed(element->setAttribute(CachedName(name), *attributeValue.Get()));
    return 0;
}

LONG CPSDOMXML::EndElement()
{
    if (!m_current)
        return 1;
    ComPtr<IXMLDOMNode> parent;
    ThrowIfFailed(m_current->get_parentNode(&parent));
    SetCurrent(std::move(parent));
    return 0;
}

LONG CPSDOMXML::EnterElement(const std::string& name)
{
    if (!m_current)
        return 1;
    ComPtr<IXMLDOMNode> child;
    HRESULT hr;
    try {
        BstrHolder query(name);
        hr = m_current->selectSingleNode(query.Get(), &child);
    } catch (const std::exception&) {
        hr = E_OUTOFMEMORY;
    }
    if (FAILED(hr)) {
        SetCurrent(nullptr);
        return 1;
    }
    if (!child)
        return 1;
    SetCurrent(std::move(child));
    return 0;
}

std::string CPSDOMXML::GetAttribute(const std::string& name)
{
    if (!m_current)
        return {};
    IXMLDOMElement* element = CurrentElement();
    if (!element)
        return {};
    try {
        VariantHolder value;
        if (FAILED(element->getAttribute(CachedName(name), value.Get())))
            return {};
        if (value.Get()->vt == VT_BSTR) {
            BSTR text = value.Get()->bstrVal;
            return PSToNarrow(std::u16string_view(text, SysStringLen(text)));
        }
        VariantHolder converted;
        if (FAILED(VariantChangeType(converted.Get(), value.Get(), 0, VT_BSTR)) || converted.Get()->vt != VT_BSTR)
            return {};
        BSTR text = converted.Get()->bstrVal;
        return PSToNarrow(std::u16string_view(text, SysStringLen(text)));
    } catch (const std::exception&) {
        return {};
    }
}

LONG CPSDOMXML::LeaveElement()
{
    if (!m_current)
        return 1;
    ComPtr<IXMLDOMNode> parent;
    if (FAILED(m_current->get_parentNode(&parent))) {
        SetCurrent(nullptr);
        return 1;
    }
    SetCurrent(std::move(parent));
    return 0;
}

void CPSDOMXML::StartDocument()
{
    ComPtr<IXMLDOMElement> root;
    ThrowIfFailed(m_document->get_documentElement(&root));
    if (root) {
        ComPtr<IXMLDOMNode> removed;
        ThrowIfFailed(m_document->removeChild(root.Get(), &removed));
    }
    SetCurrent(ComPtr<IXMLDOMNode>(m_document.Get()));
}

std::string CPSDOMXML::GetText()
{
    BstrHolder text;
    ThrowIfFailed(m_document->get_xml(text.Out()));
    return text.Narrow();
}

bool CPSDOMXML::Parse(const std::string& text)
{
    BstrHolder source(text);
    VARIANT_BOOL parsed = VARIANT_FALSE;
    ThrowIfFailed(m_document->loadXML(source.Get(), &parsed));
    SetCurrent(ComPtr<IXMLDOMNode>(m_document.Get()));
    return parsed != VARIANT_FALSE;
}

std::string CPSDOMXML::GetRootName()
{
    ComPtr<IXMLDOMElement> root;
    ThrowIfFailed(m_document->get_documentElement(&root));
    if (!root)
        return {};
    BstrHolder name;
    ThrowIfFailed(root->get_nodeName(name.Out()));
    return name.Narrow();
}
