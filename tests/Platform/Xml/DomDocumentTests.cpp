/*
 * Tests the XML document class through its COM interfaces: building trees, writing them as text,
 * parsing text back, finding nodes and refusing bad input. Fixture tests work on a document
 * created afresh for each of them, and many compare the whole text of the tree, which shows
 * structure, order and escaping at once. Return codes matter as much as results: S_FALSE stands
 * for an ordinary miss or a refused parse, while error codes mark calls that were wrong or not
 * supported. The last test bypasses the C++ interfaces and calls methods by their place in the
 * vtable.
 */
#include "tests/Platform/Xml/DomTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class DomDocumentTest : public ::testing::Test {
protected:
    // The member initializer has already run by now. A failed assertion here keeps the test body
    // from running on a null document.
    void SetUp() override { ASSERT_TRUE(m_document) << "the document class is built in"; }

    // A document takes one root element, so a test can call this again only after the earlier root
    // was removed or a load cleared it.
    ComPtr<IXMLDOMElement> Root(const std::u16string& name = u"root")
    {
        return AppendElement(m_document, m_document, name);
    }

    ComPtr<IXMLDOMDocument> m_document = NewDocument();
};

TEST_F(DomDocumentTest, NewDocumentHasNoDocumentElement)
{
    ComPtr<IXMLDOMElement> root;
    // S_FALSE is a success code, so a caller that tests just for failure must also look at the
    // pointer, which is null.
    EXPECT_EQ(m_document->get_documentElement(&root), S_FALSE);
    EXPECT_FALSE(root);
    EXPECT_EQ(XmlOf(m_document), u"");
    EXPECT_EQ(NameOf(m_document), u"#document");
    DOMNodeType type = NODE_INVALID;
    EXPECT_EQ(m_document->get_nodeType(&type), S_OK);
    EXPECT_EQ(type, NODE_DOCUMENT);
}

TEST_F(DomDocumentTest, XmlTextHasItsExactForm)
{
    ComPtr<IXMLDOMElement> root = Root(u"CRavloBEOneFileSource");
    ASSERT_EQ(SetStringAttribute(root, u"lChapter", u"-1"), S_OK);
    ASSERT_EQ(SetStringAttribute(root, u"sFileName", u"C:\\in.avi"), S_OK);
    ComPtr<IXMLDOMElement> segments = AppendElement(m_document, root, u"vInpSegments");
    ASSERT_EQ(SetStringAttribute(segments, u"m_lChoice", u"-1"), S_OK);
    ComPtr<IXMLDOMElement> segment = AppendElement(m_document, segments, u"v0000Segment");
    ASSERT_EQ(SetStringAttribute(segment, u"cMetaTitle", u""), S_OK);
    // The attribute keeps its first position: lChapter is still written before sFileName, now with
    // the value 2.
    ASSERT_EQ(SetStringAttribute(root, u"lChapter", u"2"), S_OK) << "setting again replaces in place";

    // The text has no declaration and no added whitespace. An element without children closes
    // itself, and an empty attribute value is still written.
    const std::u16string expected = u"<CRavloBEOneFileSource lChapter=\"2\" sFileName=\"C:\\in.avi\">"
                                    u"<vInpSegments m_lChoice=\"-1\"><v0000Segment cMetaTitle=\"\"/></vInpSegments>"
                                    u"</CRavloBEOneFileSource>";
    EXPECT_EQ(XmlOf(m_document), expected);
    EXPECT_EQ(XmlOf(root), expected);
    EXPECT_EQ(XmlOf(segment), u"<v0000Segment cMetaTitle=\"\"/>");
}

TEST_F(DomDocumentTest, AttributeValuesSurviveSaveAndLoad)
{
    // These values are the ones a writer or parser tends to change. A parser turns a literal tab
    // or line break in an attribute into a space, so those must be written as character
    // references. Text that already looks escaped, such as &amp;, must have its ampersand escaped
    // again to come back unchanged.
    const struct {
        const char* name;
        std::u16string value;
    } cases[] = {
        {"quotes", u"say \"hi\" and 'bye'"},
        {"ampersand", u"a & b &amp; c"},
        {"angle brackets", u"<tag> and > and <![CDATA[x]]>"},
        {"tab", u"a\tb"},
        {"line feed", u"line1\nline2"},
        {"carriage return", u"line1\rline2"},
        {"both line ends", u"line1\r\nline2\n\r"},
        {"spaces kept", u"  two  spaces  "},
        {"non-ASCII", u"caf\u00E9 \u6F22\u5B57 \U0001F600"},
        {"control character", u"bell\u0007"},
        {"empty", u""},
    };
    for (const auto& c : cases) {
        ComPtr<IXMLDOMDocument> saved = NewDocument();
        ComPtr<IXMLDOMElement> element = AppendElement(saved, saved, u"e");
        ASSERT_EQ(SetStringAttribute(element, u"v", c.value), S_OK) << c.name;
        const std::u16string text = XmlOf(saved);

        // A second document makes the text the only link between the two, so a value can survive
        // only by being written and parsed correctly.
        ComPtr<IXMLDOMDocument> loaded = NewDocument();
        VARIANT_BOOL ok = VARIANT_FALSE;
        ASSERT_EQ(loaded->loadXML(TestBstr(text), &ok), S_OK) << c.name;
        EXPECT_EQ(ok, VARIANT_TRUE);
        ComPtr<IXMLDOMElement> root;
        ASSERT_EQ(loaded->get_documentElement(&root), S_OK);
        // Starts as a failure so that S_OK has to come from the call.
        HRESULT hr = E_FAIL;
        EXPECT_EQ(GetStringAttribute(root, u"v", &hr), c.value) << c.name;
        EXPECT_EQ(hr, S_OK);
    }
}

TEST_F(DomDocumentTest, LineBreaksAreWrittenAsReferences)
{
    ComPtr<IXMLDOMElement> root = Root(u"e");
    ASSERT_EQ(SetStringAttribute(root, u"v", u"\t\n\r&<>\""), S_OK);
    // Tab, line feed and carriage return become decimal references of at least two digits. The
    // greater-than sign stays as it is, since it needs no escape in an attribute value.
    EXPECT_EQ(XmlOf(root), u"<e v=\"&#09;&#10;&#13;&amp;&lt;>&quot;\"/>");
}

TEST_F(DomDocumentTest, NonStringValuesAreWrittenAsText)
{
    ComPtr<IXMLDOMElement> root = Root(u"e");
    VARIANT number;
    VariantInit(&number);
    number.vt = VT_I4;
    number.lVal = -42;
    ASSERT_EQ(root->setAttribute(TestBstr(u"n"), number), S_OK);
    HRESULT hr = E_FAIL;
    EXPECT_EQ(GetStringAttribute(root, u"n", &hr), u"-42");
    VARIANT unknown;
    VariantInit(&unknown);
    unknown.vt = VT_UNKNOWN;
    // The pointer is borrowed without adding a reference, so this VARIANT must not be cleared;
    // that would release the document once too often.
    unknown.punkVal = m_document;
    EXPECT_EQ(root->setAttribute(TestBstr(u"u"), unknown), DISP_E_TYPEMISMATCH);
    // The length is given because a string built from the bare literal would end at the NUL.
    EXPECT_EQ(SetStringAttribute(root, u"z", std::u16string(u"a\0b", 3)), E_INVALIDARG) << "XML holds no NUL";
    // The two refused attributes have left no trace in the element.
    EXPECT_EQ(XmlOf(root), u"<e n=\"-42\"/>");
}

TEST_F(DomDocumentTest, AbsentAttributeIsNull)
{
    ComPtr<IXMLDOMElement> root = Root();
    VARIANT v;
    VariantInit(&v);
    // A missing attribute is S_FALSE with VT_NULL, which a caller can tell apart from an attribute
    // that is present but empty.
    EXPECT_EQ(root->getAttribute(TestBstr(u"missing"), &v), S_FALSE);
    EXPECT_EQ(v.vt, VT_NULL);
    ASSERT_EQ(SetStringAttribute(root, u"a", u"v"), S_OK);
    EXPECT_EQ(root->getAttribute(TestBstr(std::u16string(u"a\0b", 3)), &v), S_FALSE) << "not the name before the NUL";
    EXPECT_EQ(v.vt, VT_NULL);
}

TEST_F(DomDocumentTest, SelectSingleNodeFindsFirstChildElementOfThatName)
{
    ComPtr<IXMLDOMElement> root = Root();
    ComPtr<IXMLDOMElement> first = AppendElement(m_document, root, u"item");
    ComPtr<IXMLDOMElement> second = AppendElement(m_document, root, u"item");
    ComPtr<IXMLDOMElement> nested = AppendElement(m_document, first, u"deep");
    ASSERT_EQ(SetStringAttribute(first, u"id", u"1"), S_OK);

    ComPtr<IXMLDOMNode> found;
    ASSERT_EQ(root->selectSingleNode(TestBstr(u"item"), &found), S_OK);
    ComPtr<IXMLDOMNode> firstNode;
    // The same node has different pointers for different interfaces, so both sides are brought to
    // IXMLDOMNode before they are compared.
    ASSERT_EQ(first.As(IID_IXMLDOMNode, &firstNode), S_OK);
    EXPECT_EQ(found.Get(), firstNode.Get()) << "one object per node";

    // A miss also empties the out pointer, so the node found earlier cannot be mistaken for the
    // result.
    EXPECT_EQ(root->selectSingleNode(TestBstr(u"deep"), &found), S_FALSE) << "children only, not descendants";
    EXPECT_FALSE(found);
    EXPECT_EQ(root->selectSingleNode(TestBstr(u"none"), &found), S_FALSE);
    EXPECT_EQ(m_document->selectSingleNode(TestBstr(u"root"), &found), S_OK);
    EXPECT_EQ(NameOf(found), u"root");
    // A path is reported as unsupported rather than as not found, and an empty query is a failure
    // of its own.
    EXPECT_EQ(root->selectSingleNode(TestBstr(u"item/deep"), &found), E_NOTIMPL);
    EXPECT_EQ(root->selectSingleNode(TestBstr(u""), &found), E_FAIL);
}

// Enough children that look-ups go through the parent's index, which must
// follow every change of the children.
TEST_F(DomDocumentTest, SelectSingleNodeAmongManyChildrenFollowsChanges)
{
    ComPtr<IXMLDOMElement> root = Root();
    // Gives a distinct three-letter name for each number used here: 0 is naa, 5 is nfa, 26 is nab
    // and 39 is nnb.
    const auto name = [](int i) {
        return std::u16string{u'n', static_cast<char16_t>(u'a' + i % 26), static_cast<char16_t>(u'a' + i / 26)};
    };
    std::vector<ComPtr<IXMLDOMElement>> items;
    for (int i = 0; i < 40; ++i) {
        items.push_back(AppendElement(m_document, root, name(i)));
        ASSERT_EQ(SetStringAttribute(items.back(), u"id", name(i)), S_OK);
    }
    // Shares the name nfa with items[5] but stands after it, so it must stay hidden until that one
    // is removed.
    ComPtr<IXMLDOMElement> repeated = AppendElement(m_document, root, name(5));
    ASSERT_EQ(SetStringAttribute(repeated, u"id", u"repeated"), S_OK);
    // Returns the id of the selected element, which tells apart two elements of the same name, or
    // "none" on a miss.
    const auto selectedId = [&](const std::u16string& wanted) {
        ComPtr<IXMLDOMNode> found;
        if (root->selectSingleNode(TestBstr(wanted), &found) != S_OK)
            return std::u16string(u"none");
        ComPtr<IXMLDOMElement> element;
        found.As(IID_IXMLDOMElement, &element);
        HRESULT hr = E_FAIL;
        return GetStringAttribute(element, u"id", &hr);
    };
    // Asking backwards and then forwards shows that the answers do not depend on the order of the
    // look-ups.
    for (int i = 39; i >= 0; --i)
        EXPECT_EQ(selectedId(name(i)), name(i));
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(selectedId(name(i)), name(i));

    ComPtr<IXMLDOMNode> removed;
    // Taking out the first of two equal names must bring up the second, not lose the name. Once
    // both are gone the name must miss, and the item appended again must be found at its new place
    // at the end.
    ASSERT_EQ(root->removeChild(items[5], &removed), S_OK);
    EXPECT_EQ(selectedId(name(5)), u"repeated") << "the first of that name now";
    ASSERT_EQ(root->removeChild(repeated, &removed), S_OK);
    EXPECT_EQ(selectedId(name(5)), u"none");
    ASSERT_EQ(root->appendChild(items[5], nullptr), S_OK);
    EXPECT_EQ(selectedId(name(5)), name(5));
    // A name that was never there before must be found too, although many look-ups have already
    // been answered.
    ComPtr<IXMLDOMElement> added = AppendElement(m_document, root, u"late");
    ASSERT_EQ(SetStringAttribute(added, u"id", u"late"), S_OK);
    EXPECT_EQ(selectedId(u"late"), u"late");
}

// Parsed text may repeat an attribute name; the first one is the one read,
// in whatever order the names are asked for.
TEST_F(DomDocumentTest, RepeatedAttributeReadsTheFirst)
{
    VARIANT_BOOL ok = VARIANT_FALSE;
    ASSERT_EQ(m_document->loadXML(TestBstr(u"<r x=\"1\" y=\"2\" x=\"3\" z=\"4\"/>"), &ok), S_OK);
    ComPtr<IXMLDOMElement> root;
    ASSERT_EQ(m_document->get_documentElement(&root), S_OK);
    HRESULT hr = E_FAIL;
    // Each order asks for x twice, with x coming first, in the middle or last, so a look-up that
    // depends on earlier ones would show up as the value 3.
    for (const char16_t* order : {u"xyxz", u"zyxx", u"yxzx"}) {
        for (const char16_t* c = order; *c; ++c) {
            const std::u16string wanted(1, *c);
            const std::u16string expected = *c == u'x' ? u"1" : *c == u'y' ? u"2" : u"4";
            EXPECT_EQ(GetStringAttribute(root, wanted, &hr), expected) << std::string(1, static_cast<char>(*c));
        }
    }
}

TEST_F(DomDocumentTest, ParentNodeWalksBackUp)
{
    ComPtr<IXMLDOMElement> root = Root();
    ComPtr<IXMLDOMElement> child = AppendElement(m_document, root, u"child");

    ComPtr<IXMLDOMNode> parent;
    ASSERT_EQ(child->get_parentNode(&parent), S_OK);
    EXPECT_EQ(NameOf(parent), u"root");
    // The result overwrites the very pointer the call goes through. root holds a reference of its
    // own, so the element does not lose its last one here.
    ASSERT_EQ(parent->get_parentNode(&parent), S_OK);
    ComPtr<IXMLDOMNode> documentNode;
    ASSERT_EQ(m_document.As(IID_IXMLDOMNode, &documentNode), S_OK);
    EXPECT_EQ(parent.Get(), documentNode.Get());
    // The document is the top of the tree: no parent, S_FALSE and a null pointer.
    EXPECT_EQ(parent->get_parentNode(&parent), S_FALSE);
    EXPECT_FALSE(parent);

    ComPtr<IXMLDOMElement> loose;
    ASSERT_EQ(m_document->createElement(TestBstr(u"loose"), &loose), S_OK);
    // A created element belongs to its document from the start but has no parent until it is
    // appended.
    EXPECT_EQ(loose->get_parentNode(&parent), S_FALSE) << "created, not yet appended";

    ComPtr<IXMLDOMDocument> owner;
    ASSERT_EQ(child->get_ownerDocument(&owner), S_OK);
    EXPECT_EQ(owner.Get(), m_document.Get());
    // The document is the owner of its nodes and has no owner itself.
    EXPECT_EQ(m_document->get_ownerDocument(&owner), S_FALSE);
}

TEST_F(DomDocumentTest, RemovedNodesCanBeAppendedAgain)
{
    ComPtr<IXMLDOMElement> root = Root();
    ComPtr<IXMLDOMElement> child = AppendElement(m_document, root, u"child");

    ComPtr<IXMLDOMNode> removed;
    ASSERT_EQ(m_document->removeChild(root, &removed), S_OK);
    EXPECT_EQ(XmlOf(m_document), u"");
    ComPtr<IXMLDOMElement> none;
    EXPECT_EQ(m_document->get_documentElement(&none), S_FALSE);
    // The out pointer may be null, as it is here; the refusal is about root, which is no longer a
    // child of the document.
    EXPECT_EQ(m_document->removeChild(root, nullptr), E_INVALIDARG) << "no longer a child";

    // Accepted because the removal freed the single place for a root element.
    ComPtr<IXMLDOMElement> other = Root(u"other");
    ASSERT_TRUE(other);
    // A removed element keeps its children, so child comes back into the tree along with it.
    ASSERT_EQ(other->appendChild(root, nullptr), S_OK);
    EXPECT_EQ(XmlOf(m_document), u"<other><root><child/></root></other>");
    EXPECT_EQ(root->removeChild(child, nullptr), S_OK);
    EXPECT_EQ(XmlOf(m_document), u"<other><root/></other>");
}

TEST_F(DomDocumentTest, RefusedAppends)
{
    ComPtr<IXMLDOMElement> root = Root();
    ComPtr<IXMLDOMElement> child = AppendElement(m_document, root, u"child");
    ComPtr<IXMLDOMElement> second;
    ASSERT_EQ(m_document->createElement(TestBstr(u"second"), &second), S_OK);

    // E_FAIL is the answer where the tree's shape forbids the append: a second root, a cycle, or a
    // document used as a child. A null node or one from another document gets E_INVALIDARG
    // instead.
    EXPECT_EQ(m_document->appendChild(second, nullptr), E_FAIL) << "one root element";
    EXPECT_EQ(child->appendChild(root, nullptr), E_FAIL) << "into its own subtree";
    EXPECT_EQ(root->appendChild(root, nullptr), E_FAIL) << "into itself";
    EXPECT_EQ(second->appendChild(m_document, nullptr), E_FAIL) << "the document goes nowhere";
    EXPECT_EQ(root->appendChild(nullptr, nullptr), E_INVALIDARG);

    ComPtr<IXMLDOMDocument> otherDocument = NewDocument();
    ComPtr<IXMLDOMElement> foreign;
    ASSERT_EQ(otherDocument->createElement(TestBstr(u"foreign"), &foreign), S_OK);
    // An element can be appended only in the document that created it.
    EXPECT_EQ(root->appendChild(foreign, nullptr), E_INVALIDARG);
    // None of the refused calls has changed the tree.
    EXPECT_EQ(XmlOf(m_document), u"<root><child/></root>");

    ComPtr<IXMLDOMNode> appended;
    // The refusal above did not spoil the element: it can still go under root, and the call hands
    // back the node it appended.
    ASSERT_EQ(root->appendChild(second, &appended), S_OK);
    EXPECT_EQ(NameOf(appended), u"second");
}

TEST_F(DomDocumentTest, NamesMustBeXmlNames)
{
    ComPtr<IXMLDOMElement> element;
    // Covers an empty name, names that start with a digit or a hyphen, and names that hold a
    // blank, an angle bracket or a quote.
    for (const char16_t* bad : {u"", u"1abc", u"a b", u"a<b", u"-x", u"a\"b"}) {
        EXPECT_EQ(m_document->createElement(TestBstr(bad), &element), E_FAIL) << "element name";
        EXPECT_FALSE(element);
    }
    ComPtr<IXMLDOMElement> root = Root();
    EXPECT_EQ(SetStringAttribute(root, u"bad name", u"v"), E_FAIL);
    // Colon, digits, underscore, dot and hyphen are accepted after the first character.
    EXPECT_EQ(SetStringAttribute(root, u"ns:name_1.x-y", u"v"), S_OK);
    EXPECT_EQ(m_document->createElement(TestBstr(u"\u00E9l\u00E9ment"), &element), S_OK) << "non-ASCII names";
}

TEST_F(DomDocumentTest, LoadReplacesTheDocument)
{
    ComPtr<IXMLDOMElement> old = Root(u"old");
    VARIANT_BOOL ok = VARIANT_FALSE;
    ASSERT_EQ(m_document->loadXML(TestBstr(u"<?xml version=\"1.0\"?>\n<new a='1'>\n  <kid/>\n</new>\n"), &ok), S_OK);
    EXPECT_EQ(ok, VARIANT_TRUE);
    ComPtr<IXMLDOMElement> root;
    ASSERT_EQ(m_document->get_documentElement(&root), S_OK);
    EXPECT_EQ(NameOf(root), u"new");
    // The single quotes around the value come back as double quotes, as the text is written anew
    // from the tree and not kept from the source.
    EXPECT_EQ(XmlOf(m_document), u"<new a=\"1\"><kid/></new>") << "no declaration, no whitespace-only text";
    // The test still holds old, so the load detaches it from the document instead of destroying
    // it.
    EXPECT_EQ(XmlOf(old), u"<old/>") << "a node replaced by a load stays usable";
    ComPtr<IXMLDOMNode> parent;
    EXPECT_EQ(old->get_parentNode(&parent), S_FALSE);
}

TEST_F(DomDocumentTest, RefusedParseLeavesAnEmptyDocument)
{
    // Covers text without any element, unclosed and mismatched tags, more than one root, text
    // outside the root, and broken attributes.
    for (const char16_t* text : {u"", u"notxml", u"<a>", u"<a></b>", u"<a/><b/>", u"<a/>trailing", u"text<a/>",
                                 u"<a b=\"1></a>", u"<a b=\"x\" b2></a>", u"<a/></a>", u"</a>", u"<a></a></>"}) {
        // Gives each failing load something to clear. The append itself works only because the
        // round before left the document empty.
        Root(u"kept");
        // Starts true so that the false result must be written by the call.
        VARIANT_BOOL ok = VARIANT_TRUE;
        EXPECT_EQ(m_document->loadXML(TestBstr(text), &ok), S_FALSE);
        EXPECT_EQ(ok, VARIANT_FALSE);
        ComPtr<IXMLDOMElement> root;
        EXPECT_EQ(m_document->get_documentElement(&root), S_FALSE);
        EXPECT_EQ(XmlOf(m_document), u"");
    }
    VARIANT_BOOL ok = VARIANT_TRUE;
    // A null string counts as text that does not parse, not as a bad argument.
    EXPECT_EQ(m_document->loadXML(nullptr, &ok), S_FALSE);
    // The length 5 takes in the NUL that follows the four characters of a complete element, so the
    // parse fails on that last character.
    EXPECT_EQ(m_document->loadXML(TestBstr(std::u16string(u"<a/>\0", 5)), &ok), S_FALSE) << "NUL is no XML";
}

TEST_F(DomDocumentTest, NodesKeepTheirDocumentAlive)
{
    ComPtr<IXMLDOMElement> root = Root();
    // The returned pointer is dropped at once; the tree itself keeps the child.
    AppendElement(m_document, root, u"child");
    // Gives up the test's reference to the document. The root must keep the tree alive and still
    // be able to hand out its owner.
    m_document.Reset();
    EXPECT_EQ(XmlOf(root), u"<root><child/></root>");
    ComPtr<IXMLDOMDocument> owner;
    ASSERT_EQ(root->get_ownerDocument(&owner), S_OK);
    EXPECT_EQ(XmlOf(owner), u"<root><child/></root>");
}

TEST_F(DomDocumentTest, LoadedTextNodesAreNodesButNotElements)
{
    VARIANT_BOOL ok = VARIANT_FALSE;
    ASSERT_EQ(m_document->loadXML(TestBstr(u"<a>text &amp; more<b/></a>"), &ok), S_OK);
    // The entity is decoded on loading and escaped again on writing, so the text comes back the
    // same.
    EXPECT_EQ(XmlOf(m_document), u"<a>text &amp; more<b/></a>");
    ComPtr<IXMLDOMElement> root;
    ASSERT_EQ(m_document->get_documentElement(&root), S_OK);
    ComPtr<IXMLDOMNode> b;
    // The search gets past the text node that stands before the element.
    ASSERT_EQ(root->selectSingleNode(TestBstr(u"b"), &b), S_OK);
    ComPtr<IXMLDOMElement> asElement;
    EXPECT_EQ(b.As(IID_IXMLDOMElement, &asElement), S_OK);
    ComPtr<IXMLDOMDocument> asDocument;
    // An element node does not answer for the document interface.
    EXPECT_EQ(b.As(IID_IXMLDOMDocument, &asDocument), E_NOINTERFACE);
}

// Null out pointers and null required arguments give E_INVALIDARG, even where the name asked for
// does not exist. QueryInterface is the exception with E_POINTER.
TEST_F(DomDocumentTest, NullPointersAreRefused)
{
    ComPtr<IXMLDOMElement> root = Root();
    VARIANT v;
    VariantInit(&v);
    EXPECT_EQ(m_document->createElement(TestBstr(u"x"), nullptr), E_INVALIDARG);
    EXPECT_EQ(m_document->createElement(nullptr, nullptr), E_INVALIDARG);
    ComPtr<IXMLDOMElement> element;
    EXPECT_EQ(m_document->createElement(nullptr, &element), E_INVALIDARG);
    EXPECT_EQ(m_document->get_documentElement(nullptr), E_INVALIDARG);
    EXPECT_EQ(m_document->loadXML(TestBstr(u"<a/>"), nullptr), E_INVALIDARG);
    EXPECT_EQ(m_document->get_xml(nullptr), E_INVALIDARG);
    EXPECT_EQ(m_document->get_nodeName(nullptr), E_INVALIDARG);
    EXPECT_EQ(m_document->get_nodeType(nullptr), E_INVALIDARG);
    EXPECT_EQ(m_document->get_ownerDocument(nullptr), E_INVALIDARG);
    EXPECT_EQ(root->get_parentNode(nullptr), E_INVALIDARG);
    EXPECT_EQ(root->get_tagName(nullptr), E_INVALIDARG);
    EXPECT_EQ(root->selectSingleNode(TestBstr(u"x"), nullptr), E_INVALIDARG);
    EXPECT_EQ(root->getAttribute(TestBstr(u"x"), nullptr), E_INVALIDARG);
    EXPECT_EQ(root->getAttribute(nullptr, &v), E_INVALIDARG);
    EXPECT_EQ(root->setAttribute(nullptr, v), E_INVALIDARG);
    EXPECT_EQ(root->removeChild(nullptr, nullptr), E_INVALIDARG);
    EXPECT_EQ(m_document->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
}

TEST_F(DomDocumentTest, UnservedMethodsAreNotImplemented)
{
    IXMLDOMNodeList* list = nullptr;
    // These methods are part of the interface, so calls to them compile and must answer with an
    // error.
    EXPECT_EQ(m_document->get_childNodes(&list), E_NOTIMPL);
    VARIANT source;
    VariantInit(&source);
    VARIANT_BOOL ok = VARIANT_FALSE;
    EXPECT_EQ(m_document->load(source, &ok), E_NOTIMPL);
    EXPECT_EQ(m_document->save(source), E_NOTIMPL);
}

TEST(DomDocumentClass, CreationAnswers)
{
    ComPtr<IXMLDOMElement> wrongInterface;
    // The class exists, but a new document is not an element, so the failure concerns the
    // interface and not the class.
    EXPECT_EQ(CoCreateInstance(CLSID_DOMDocument40, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMElement,
                               wrongInterface.ReleaseAndGetVoidAddressOf()),
              E_NOINTERFACE);
    ComPtr<IUnknown> unknown;
    ASSERT_EQ(CoCreateInstance(CLSID_DOMDocument40, nullptr, CLSCTX_ALL, IID_IUnknown, unknown.ReleaseAndGetVoidAddressOf()),
              S_OK);
    // A second reference keeps the object alive as the outer one while unknown is reused to
    // receive the result. A non-null outer object is what asks for aggregation, which the class
    // refuses.
    ComPtr<IUnknown> outer = unknown;
    EXPECT_EQ(CoCreateInstance(CLSID_DOMDocument40, outer, CLSCTX_ALL, IID_IUnknown, unknown.ReleaseAndGetVoidAddressOf()),
              CLASS_E_NOAGGREGATION);
}

} // namespace

namespace {

// A host written in C reaches methods by their vtable slot: IUnknown 0-2,
// IDispatch 3-6, IXMLDOMNode 7-42, then the derived interface from 43.
template <class Function>
Function Slot(void* object, int index)
{
    // The first word of a COM object is the pointer to its method table, so object must be an
    // interface pointer and not the address of a smart pointer.
    void** table = *static_cast<void***>(object);
    return reinterpret_cast<Function>(table[index]);
}

TEST(DomDocumentLayout, MethodsSitInThePlatformSlots)
{
    ComPtr<IXMLDOMDocument> document = NewDocument();
    // The plain interface pointer is needed, since Slot takes any address and would read a table
    // out of the ComPtr itself.
    IXMLDOMDocument* raw = document;

    using LoadXml = HRESULT (*)(void*, BSTR, VARIANT_BOOL*);
    VARIANT_BOOL ok = VARIANT_FALSE;
    // Slot 65 is 22 places into the document's own methods, which start at 43. The object goes in
    // again as the first argument because a plain function call has no hidden this.
    ASSERT_EQ(Slot<LoadXml>(raw, 65)(raw, TestBstr(u"<r a=\"v\"><c/></r>"), &ok), S_OK);
    EXPECT_EQ(ok, VARIANT_TRUE);

    using GetDocumentElement = HRESULT (*)(void*, IXMLDOMElement**);
    IXMLDOMElement* root = nullptr;
    ASSERT_EQ(Slot<GetDocumentElement>(raw, 45)(raw, &root), S_OK);

    using GetAttribute = HRESULT (*)(void*, BSTR, VARIANT*);
    VARIANT value;
    VariantInit(&value);
    // For an element, slot 43 onwards holds the element's own methods, so 44 means something else
    // here than it does on a document.
    ASSERT_EQ(Slot<GetAttribute>(root, 44)(root, TestBstr(u"a"), &value), S_OK);
    EXPECT_EQ(std::u16string(value.bstrVal), u"v");
    // Frees the string that getAttribute returned in the VARIANT.
    VariantClear(&value);

    using SelectSingleNode = HRESULT (*)(void*, BSTR, IXMLDOMNode**);
    IXMLDOMNode* child = nullptr;
    // Slots 37 and 34 lie in the range inherited from IXMLDOMNode, so these numbers hold for
    // documents and elements alike.
    ASSERT_EQ(Slot<SelectSingleNode>(root, 37)(root, TestBstr(u"c"), &child), S_OK);

    using GetXml = HRESULT (*)(void*, BSTR*);
    BSTR text = nullptr;
    ASSERT_EQ(Slot<GetXml>(child, 34)(child, &text), S_OK);
    EXPECT_EQ(TakeText(text), u"<c/>");

    using Release = ULONG (*)(void*);
    // Both pointers were received raw, without a ComPtr, so the references they carry are given
    // back by hand through IUnknown's third slot.
    Slot<Release>(child, 2)(child);
    Slot<Release>(root, 2)(root);
}

} // namespace
