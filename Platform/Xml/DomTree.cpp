/*
 * Keeps all nodes of a document in one pugixml store with two top branches: the visible document,
 * and a holder for nodes that are created or removed but not placed. Nodes move between the
 * branches without being copied, so pointers to them stay valid. Loading parses in the holder and
 * moves the result over only when it is well formed. Child look-ups by name scan first and build
 * an index for parents with many children.
 */
#include "Platform/Xml/DomTree.h"

namespace {

// parse_fragment lets pugixml accept text without a root element or with text beside it, which is
// why IsSingleRootDocument checks the result. Raw format adds no indentation or line breaks.
constexpr unsigned int kParseFlags = pugi::parse_default | pugi::parse_fragment;
constexpr unsigned int kFormatFlags = pugi::format_raw | pugi::format_no_declaration;
// A parent whose look-ups pass more children than this gets an index.
constexpr int kIndexAfterSteps = 16;

class StringWriter final : public pugi::xml_writer {
public:
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
    std::string text;
};

// A document has exactly one root element and no text beside it.
bool IsSingleRootDocument(pugi::xml_node parsed)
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
    // Both branches must be in the same store, as append_move works only within one pugixml
    // document.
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

pugi::xml_node DomTree::FindChildElement(pugi::xml_node parent, std::string_view name)
{
    const auto indexed = m_childIndexes.find(parent.internal_object());
    // An index counts only while its revision equals m_revision; an older one is passed over and
    // may be rebuilt below.
    if (indexed != m_childIndexes.end() && indexed->second.revision == m_revision) {
        const auto found = indexed->second.first.find(name);
        return found == indexed->second.first.end() ? pugi::xml_node() : pugi::xml_node(found->second);
    }
    int steps = 0;
    pugi::xml_node match;
    for (pugi::xml_node child = parent.first_child(); child && !match; child = child.next_sibling(), ++steps)
        if (child.type() == pugi::node_element && name == child.name())
            match = child;
    // The matching child is counted too: a match at child 16 returns here, one at child 17 builds
    // the index. A name that is not found counts all children.
    if (steps <= kIndexAfterSteps)
        return match;
    ChildIndex& index = m_childIndexes[parent.internal_object()];
    index.revision = m_revision;
    index.first.clear();
    for (pugi::xml_node child : parent.children())
        if (child.type() == pugi::node_element)
            index.first.try_emplace(child.name(), child.internal_object());
    return match;
}

pugi::xml_node DomTree::CreateElement(const std::string& name)
{
    return m_heldApart.append_child(name.c_str());
}

bool DomTree::Append(pugi::xml_node parent, pugi::xml_node child)
{
    Changed();
    return static_cast<bool>(parent.append_move(child));
}

void DomTree::Detach(pugi::xml_node node)
{
    Changed();
    // The node is kept, not freed, because a node object may still refer to it.
    m_heldApart.append_move(node);
}

void DomTree::DetachAllChildren()
{
    while (pugi::xml_node child = m_document.first_child())
        Detach(child);
}

bool DomTree::Load(const std::string& text)
{
    // Done before any check, so a failed load leaves the document empty.
    DetachAllChildren();
    // NUL is no XML character; pugixml would stop reading at it.
    if (text.find('\0') != std::string::npos)
        return false;
    // Parsed aside in the store itself, so that the nodes move in without a copy.
    pugi::xml_node staging = m_heldApart.append_child(pugi::node_element);
    if (!staging)
        return false;
    const pugi::xml_parse_result result = staging.append_buffer(text.data(), text.size(), kParseFlags, pugi::encoding_utf8);
    if (!result || !IsSingleRootDocument(staging)) {
        // Removes whatever was parsed before the failure. No node object refers to these nodes
        // yet, so they can be freed.
        m_heldApart.remove_child(staging);
        return false;
    }
    while (pugi::xml_node child = staging.first_child())
        m_document.append_move(child);
    m_heldApart.remove_child(staging);
    return true;
}

std::string DomTree::Serialize(pugi::xml_node node) const
{
    StringWriter writer;
    // The document node's own tag is internal, so only its children are printed.
    if (node == m_document) {
        for (pugi::xml_node child : m_document.children())
            child.print(writer, "", kFormatFlags, pugi::encoding_utf8);
    } else {
        node.print(writer, "", kFormatFlags, pugi::encoding_utf8);
    }
    return writer.text;
}
