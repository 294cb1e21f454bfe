/*
 * Implements the document object: it creates itself through the class creator, hands out one COM
 * object per stored node and maps incoming node pointers back to stored nodes. Calls that return
 * an element find or make it in m_tree and pass it to NodeObject, which looks in m_nodeObjects
 * before making a DomNode. A DomNode in use holds a reference on the document, so the tree stays
 * alive under it.
 */
#include "Platform/Xml/DomDocument.h"

#include "Platform/Com/ComApi.h"
#include "Platform/Xml/DomNode.h"
#include "Platform/Xml/XmlText.h"

#include <new>

namespace {

// The document class is built in: created through CoCreateInstance without
// any registration step.
[[maybe_unused]] const HRESULT g_registered = CoRegisterBuiltinClass(CLSID_DOMDocument40, &DomDocument::Create);

} // namespace

HRESULT DomDocument::Create(IUnknown* pUnkOuter, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (pUnkOuter)
        return CLASS_E_NOAGGREGATION;
    auto* document = new (std::nothrow) DomDocument;
    if (!document)
        return E_OUTOFMEMORY;
    // The document starts with one reference and QueryInterface adds the caller's. The Release
    // below drops the first: on success the count goes 1, 2, 1; if riid is refused it goes 1, 0
    // and the document deletes itself.
    const HRESULT hr = document->QueryInterface(riid, ppv);
    document->Release();
    return hr;
}

DomDocument::~DomDocument()
{
    // Every node object left here is unused: a used one holds the document.
    for (auto& entry : m_nodeObjects)
        DomNode::Destroy(entry.second);
}

HRESULT DomDocument::NodeObject(pugi::xml_node node, REFIID riid, void** ppv, bool created)
{
    if (m_tree.IsDocumentNode(node))
        return QueryInterface(riid, ppv);
    // The key is the address of pugixml's node structure. Moving a node within the store keeps
    // that address, so the entry still fits after removeChild or appendChild.
    const auto found = m_nodeObjects.find(node.internal_object());
    if (found != m_nodeObjects.end())
        return found->second->QueryInterface(riid, ppv);
    // The object starts with no references and gets its first from the QueryInterface at the end.
    // If riid is refused there, the object stays in the table, unused, for a later call.
    auto* object = new (std::nothrow) DomNode(*this, node, created);
    if (!object)
        return E_OUTOFMEMORY;
    try {
        m_nodeObjects.emplace(node.internal_object(), object);
    } catch (const std::bad_alloc&) {
        DomNode::Destroy(object);
        return E_OUTOFMEMORY;
    }
    return object->QueryInterface(riid, ppv);
}

bool DomDocument::StoredNodeOf(IXMLDOMNode* object, pugi::xml_node* node)
{
    if (!object)
        return false;
    void* store = nullptr;
    if (FAILED(object->QueryInterface(IID_DomStoreNode, &store)))
        return false;
    auto* storeNode = static_cast<DomStoreNode*>(store);
    const bool ours = &storeNode->StoreDocument() == this;
    *node = storeNode->StoreNode();
    // Gives back the reference that QueryInterface added above; the caller's own reference is
    // untouched.
    object->Release();
    return ours;
}

STDMETHODIMP DomDocument::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IXMLDOMNode || riid == IID_IXMLDOMDocument) {
        *ppv = static_cast<IXMLDOMDocument*>(this);
    } else if (riid == IID_DomStoreNode) {
        *ppv = static_cast<DomStoreNode*>(this);
    } else {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) DomDocument::AddRef()
{
    return ++m_refs;
}

STDMETHODIMP_(ULONG) DomDocument::Release()
{
    // The count is kept in a local because m_refs no longer exists after the delete.
    const ULONG refs = --m_refs;
    if (refs == 0)
        delete this;
    return refs;
}

STDMETHODIMP DomDocument::get_ownerDocument(IXMLDOMDocument** XMLDOMDocument)
{
    if (!XMLDOMDocument)
        return E_INVALIDARG;
    // A document belongs to no other document.
    *XMLDOMDocument = nullptr;
    return S_FALSE;
}

STDMETHODIMP DomDocument::get_documentElement(IXMLDOMElement** DOMElement)
{
    if (!DOMElement)
        return E_INVALIDARG;
    *DOMElement = nullptr;
    const pugi::xml_node root = m_tree.DocumentElement();
    if (!root)
        return S_FALSE;
    return NodeObject(root, IID_IXMLDOMElement, reinterpret_cast<void**>(DOMElement));
}

STDMETHODIMP DomDocument::createElement(BSTR tagName, IXMLDOMElement** element)
{
    if (!element)
        return E_INVALIDARG;
    *element = nullptr;
    if (!tagName)
        return E_INVALIDARG;
    std::string& name = NameBuffer();
    BstrToUtf8(tagName, name);
    if (!IsXmlName(name))
        return E_FAIL;
    const pugi::xml_node created = m_tree.CreateElement(name);
    if (!created)
        return E_OUTOFMEMORY;
    return NodeObject(created, IID_IXMLDOMElement, reinterpret_cast<void**>(element), true);
}

STDMETHODIMP DomDocument::loadXML(BSTR bstrXML, VARIANT_BOOL* isSuccessful)
{
    if (!isSuccessful)
        return E_INVALIDARG;
    // Earlier content is detached even when the new text is refused, so after S_FALSE the document
    // has no children.
    const bool loaded = m_tree.Load(BstrToUtf8(bstrXML));
    *isSuccessful = loaded ? VARIANT_TRUE : VARIANT_FALSE;
    return loaded ? S_OK : S_FALSE;
}
