#pragma once
// The pugixml storage behind one DOM document. The store holds two nodes:
// the document's own node, whose children are the document's children, and
// a holding node for nodes that are not in the document (created, removed
// or replaced by a load), so that every node a caller holds stays valid.

#include <pugixml.hpp>

#include <string>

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

    pugi::xml_node CreateElement(const std::string& name);
    void Detach(pugi::xml_node node);
    // Replaces the document's children with the parsed text. Text that is not
    // a well-formed document with one root element leaves it empty: false.
    bool Load(const std::string& text);
    // UTF-8 raw form of a node; the document node gives its children in order.
    std::string Serialize(pugi::xml_node node) const;

private:
    void DetachAllChildren();

    pugi::xml_document m_store;
    pugi::xml_node m_document;
    pugi::xml_node m_heldApart;
};
