#pragma once
// The document model on the XML DOM: one document per entry-point call,
// and a current node that the writer and reader operations move.

#include "Ravlo2/PropertySystem/CPSDOMReader.h"
#include "Ravlo2/PropertySystem/CPSDOMWriter.h"

#include "Platform/Com/ComPtr.h"
#include "Platform/Xml/XmlDom.h"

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
    // BSTR once per document.
    BSTR CachedName(const std::string& name);

    ComPtr<IXMLDOMDocument> m_document;
    ComPtr<IXMLDOMNode> m_current;
    ComPtr<IXMLDOMElement> m_currentElement;
    bool m_elementLooked = false;
    std::unordered_map<std::string, BSTR> m_names;
};
