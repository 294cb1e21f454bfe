#include "Platform/Xml/DomTree.h"

namespace {

constexpr unsigned int kParseFlags = pugi::parse_default | pugi::parse_fragment;
constexpr unsigned int kFormatFlags = pugi::format_raw | pugi::format_no_declaration;

class StringWriter final : public pugi::xml_writer {
public:
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
    std::string text;
};

// A document has exactly one root element and no text beside it.
bool IsSingleRootDocument(const pugi::xml_document& parsed)
{
    int elements = 0;
    for (pugi::xml_node child : parsed.children()) {
        if (child.type() == pugi::node_element)
            ++elements;
        else if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            return false;
    }
    return elements == 1;
}

} // namespace

DomTree::DomTree()
{
    m_document = m_store.append_child("document");
    m_heldApart = m_store.append_child("held");
}

pugi::xml_node DomTree::VisibleParent(pugi::xml_node node) const
{
    const pugi::xml_node parent = node.parent();
    return parent == m_heldApart || parent == m_store ? pugi::xml_node() : parent;
}

pugi::xml_node DomTree::DocumentElement() const
{
    for (pugi::xml_node child : m_document.children())
        if (child.type() == pugi::node_element)
            return child;
    return {};
}

pugi::xml_node DomTree::CreateElement(const std::string& name)
{
    return m_heldApart.append_child(name.c_str());
}

void DomTree::Detach(pugi::xml_node node)
{
    m_heldApart.append_move(node);
}

void DomTree::DetachAllChildren()
{
    while (pugi::xml_node child = m_document.first_child())
        Detach(child);
}

bool DomTree::Load(const std::string& text)
{
    DetachAllChildren();
    // NUL is no XML character; pugixml would stop reading at it.
    if (text.find('\0') != std::string::npos)
        return false;
    pugi::xml_document parsed;
    const pugi::xml_parse_result result = parsed.load_buffer(text.data(), text.size(), kParseFlags, pugi::encoding_utf8);
    if (!result || !IsSingleRootDocument(parsed))
        return false;
    for (pugi::xml_node child : parsed.children())
        m_document.append_copy(child);
    return true;
}

std::string DomTree::Serialize(pugi::xml_node node) const
{
    StringWriter writer;
    if (node == m_document) {
        for (pugi::xml_node child : m_document.children())
            child.print(writer, "", kFormatFlags, pugi::encoding_utf8);
    } else {
        node.print(writer, "", kFormatFlags, pugi::encoding_utf8);
    }
    return writer.text;
}
