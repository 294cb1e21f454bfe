/*
 * Carries out the node calls shared by documents and elements, each on a stored node and the
 * document that owns it. Incoming interface pointers are turned into stored nodes by StoredNodeOf,
 * the change or search is made by the document's tree, and resulting nodes go out through
 * NodeObject. Arguments and tree rules are checked before anything is moved, so a refused call
 * leaves the tree as it was.
 */
#include "Platform/Xml/DomNodeOperations.h"

#include "Platform/Xml/DomDocument.h"
#include "Platform/Xml/XmlText.h"

namespace {

// The document node is stored as an ordinary pugixml element, so it must be recognised before the
// type is looked at. Null means that the node's own stored name is to be used.
const char* FixedNodeName(DomDocument& document, pugi::xml_node node)
{
    if (document.Tree().IsDocumentNode(node))
        return "#document";
    switch (node.type()) {
    case pugi::node_pcdata: return "#text";
    case pugi::node_cdata: return "#cdata-section";
    case pugi::node_comment: return "#comment";
    default: return nullptr;
    }
}

bool IsAncestorOrSelf(pugi::xml_node candidate, pugi::xml_node node)
{
    for (; node; node = node.parent())
        if (node == candidate)
            return true;
    return false;
}

// What the document node may hold: one root element, comments and
// processing instructions; never text.
HRESULT CheckDocumentChild(DomDocument& document, pugi::xml_node child)
{
    switch (child.type()) {
    case pugi::node_element: {
        const pugi::xml_node root = document.Tree().DocumentElement();
        // The present root may be appended again, which moves it to the end; a different element
        // is refused while a root exists.
        return root && root != child ? E_FAIL : S_OK;
    }
    case pugi::node_comment:
    case pugi::node_pi: return S_OK;
    // Text, CDATA, declarations and document types all end here.
    default: return E_FAIL;
    }
}

} // namespace

namespace DomNodeOperations {

HRESULT GetNodeName(DomDocument& document, pugi::xml_node node, BSTR* name)
{
    if (!name)
        return E_INVALIDARG;
    const char* fixed = FixedNodeName(document, node);
    return Utf8ToNewBstr(fixed ? fixed : node.name(), name);
}

HRESULT GetNodeType(DomDocument& document, pugi::xml_node node, DOMNodeType* type)
{
    if (!type)
        return E_INVALIDARG;
    // Tested first, because by its stored type the document node would be reported as
    // NODE_ELEMENT.
    if (document.Tree().IsDocumentNode(node)) {
        *type = NODE_DOCUMENT;
        return S_OK;
    }
    switch (node.type()) {
    case pugi::node_element: *type = NODE_ELEMENT; break;
    case pugi::node_pcdata: *type = NODE_TEXT; break;
    case pugi::node_cdata: *type = NODE_CDATA_SECTION; break;
    case pugi::node_comment: *type = NODE_COMMENT; break;
    case pugi::node_pi:
    case pugi::node_declaration: *type = NODE_PROCESSING_INSTRUCTION; break;
    case pugi::node_doctype: *type = NODE_DOCUMENT_TYPE; break;
    default: *type = NODE_INVALID; break;
    }
    return S_OK;
}

HRESULT GetParentNode(DomDocument& document, pugi::xml_node node, IXMLDOMNode** parent)
{
    if (!parent)
        return E_INVALIDARG;
    *parent = nullptr;
    // The tree hides its internal holders, so the document itself, and a removed or newly created
    // node, give S_FALSE with a null parent.
    const pugi::xml_node visible = document.Tree().VisibleParent(node);
    if (!visible)
        return S_FALSE;
    return document.NodeObject(visible, IID_IXMLDOMNode, reinterpret_cast<void**>(parent));
}

HRESULT RemoveChild(DomDocument& document, pugi::xml_node node, IXMLDOMNode* childNode, IXMLDOMNode** oldChild)
{
    if (oldChild)
        *oldChild = nullptr;
    pugi::xml_node child;
    // A null pointer, a node of another document and a node that is no direct child of this one
    // are all refused here.
    if (!document.StoredNodeOf(childNode, &child) || child.parent() != node)
        return E_INVALIDARG;
    document.Tree().Detach(child);
    if (oldChild) {
        *oldChild = childNode;
        // The caller gets back the pointer it passed in, with a reference of its own to release.
        childNode->AddRef();
    }
    return S_OK;
}

HRESULT AppendChild(DomDocument& document, pugi::xml_node node, IXMLDOMNode* newChild, IXMLDOMNode** outNewChild)
{
    if (outNewChild)
        *outNewChild = nullptr;
    pugi::xml_node child;
    if (!document.StoredNodeOf(newChild, &child))
        return E_INVALIDARG;
    // Nothing goes into itself or below itself, and the document nowhere.
    if (document.Tree().IsDocumentNode(child) || IsAncestorOrSelf(child, node))
        return E_FAIL;
    if (document.Tree().IsDocumentNode(node)) {
        const HRESULT allowed = CheckDocumentChild(document, child);
        if (FAILED(allowed))
            return allowed;
    } else if (node.type() != pugi::node_element) {
        return E_FAIL;
    }
    if (!document.Tree().Append(node, child))
        return E_FAIL;
    if (outNewChild) {
        *outNewChild = newChild;
        newChild->AddRef();
    }
    return S_OK;
}

HRESULT GetXml(DomDocument& document, pugi::xml_node node, BSTR* xmlString)
{
    if (!xmlString)
        return E_INVALIDARG;
    return Utf8ToNewBstr(document.Tree().Serialize(node), xmlString);
}

HRESULT SelectSingleNode(DomDocument& document, pugi::xml_node node, BSTR queryString, IXMLDOMNode** resultNode)
{
    if (!resultNode)
        return E_INVALIDARG;
    *resultNode = nullptr;
    // This buffer is shared by the whole document, so its text holds only until the next operation
    // that fills it.
    std::string& name = document.NameBuffer();
    BstrToUtf8(queryString, name);
    if (name.empty())
        return E_FAIL;
    // Only the name test (child::name) is served.
    if (!IsXmlName(name))
        return E_NOTIMPL;
    const pugi::xml_node child = document.Tree().FindChildElement(node, name);
    if (!child)
        return S_FALSE;
    // The result is asked for as IXMLDOMNode; a caller that needs element methods queries it for
    // IXMLDOMElement.
    return document.NodeObject(child, IID_IXMLDOMNode, reinterpret_cast<void**>(resultNode));
}

} // namespace DomNodeOperations
