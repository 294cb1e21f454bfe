#pragma once
// The document model on the XML DOM: one document per entry-point call,
// and a current node that the writer and reader operations move.

#include "Ravlo2/PropertySystem/CPSDOMReader.h"
#include "Ravlo2/PropertySystem/CPSDOMWriter.h"

#include "Platform/Com/ComPtr.h"
#include "Platform/Xml/XmlDom.h"

#include <array>
#include <string>
#include <unordered_map>

class CPSDOMXML : public CPSDOMWriter, public CPSDOMReader {
public:
    // Creates the DOM document; throws CPSCOMException when it cannot.
    CPSDOMXML();
    ~CPSDOMXML();
    CPSDOMXML(const CPSDOMXML&) = delete;
    CPSDOMXML& operator=(const CPSDOMXML&) = delete;

    LONG BeginElement(const std::string& name) override;
    LONG SetAttribute(const std::string& name, const std::string& value) override;
    LONG EndElement() override;

    LONG EnterElement(const std::string& name) override;
    std::string GetAttribute(const std::string& name) override;
    LONG LeaveElement() override;

    // Empties the document and makes it the current node.
    void StartDocument();
    // The document's text in the thread code page.
    std::string GetText();
    // Parses the text; false when the DOM refuses it.
    bool Parse(const std::string& text);
    // The root element's name, or "" when there is no root.
    std::string GetRootName();

private:
    void SetCurrent(ComPtr<IXMLDOMNode> node);
    IXMLDOMElement* CurrentElement();
    // Attribute names repeat for every object of a class: each is made a
    // BSTR once per document. A walk passes the same key strings of the
    // class's map each time, so a slot chosen by the string's address is
    // tried first (its text is compared, so a reused address only misses).
    BSTR CachedName(const std::string& name);

    ComPtr<IXMLDOMDocument> m_document;
    ComPtr<IXMLDOMNode> m_current;
    ComPtr<IXMLDOMElement> m_currentElement;
    bool m_elementLooked = false;
    std::unordered_map<std::string, BSTR> m_names;
    struct RecentName {
        const std::string* key = nullptr;
        const std::string* text = nullptr;
        BSTR bstr = nullptr;
    };
    static constexpr size_t kRecentNames = 256;
    std::array<RecentName, kRecentNames> m_recentNames{};
};
