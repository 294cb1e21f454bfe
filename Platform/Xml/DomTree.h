#pragma once
// The pugixml storage behind one DOM document. The store holds two nodes:
// the document's own node, whose children are the document's children, and
// a holding node for nodes that are not in the document (created, removed
// or replaced by a load), so that every node a caller holds stays valid.

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

class DomTree {
public:
    DomTree();
    DomTree(const DomTree&) = delete;
    DomTree& operator=(const DomTree&) = delete;

    pugi::xml_node DocumentNode() const { return m_document; }
    bool IsDocumentNode(pugi::xml_node node) const { return node == m_document; }
    // The parent a caller sees: none for held-apart nodes.
    pugi::xml_node VisibleParent(pugi::xml_node node) const;
    pugi::xml_node DocumentElement() const;
    // The first child element of that name.
    pugi::xml_node FindChildElement(pugi::xml_node parent, std::string_view name);

    pugi::xml_node CreateElement(const std::string& name);
    bool Append(pugi::xml_node parent, pugi::xml_node child);
    void Detach(pugi::xml_node node);
    // Replaces the document's children with the parsed text. Text that is not
    // a well-formed document with one root element leaves it empty: false.
    bool Load(const std::string& text);
    // UTF-8 raw form of a node; the document node gives its children in order.
    std::string Serialize(pugi::xml_node node) const;

private:
    // First child element by name, for parents looked into more than once;
    // valid while no child list of the tree has changed since it was built.
    struct ChildIndex {
        std::uint64_t revision = 0;
        std::unordered_map<std::string_view, pugi::xml_node_struct*> first;
    };

    void DetachAllChildren();
    void Changed() { ++m_revision; }

    pugi::xml_document m_store;
    pugi::xml_node m_document;
    pugi::xml_node m_heldApart;
    std::uint64_t m_revision = 1;
    std::unordered_map<pugi::xml_node_struct*, ChildIndex> m_childIndexes;
};
