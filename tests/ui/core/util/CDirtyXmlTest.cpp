// The movies' XML documents: the tree the scanner builds, attributes and
// entities, the 127-character cut and the shared buffers, and a text cut at
// every byte read up to its terminator and never past it.
#include "ui/core/util/CDirtyXml.h"

#include "tests/ui/core/util/XmlDocuments.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace
{

struct DocumentDeleter
{
    // The factory hands the caller a document to delete, and it is deleted through the interface
    // the factory returns.
    void operator()(IVurXml* document) const { delete document; }
};
using Document = std::unique_ptr<IVurXml, DocumentDeleter>;

Document Parse(const char* text)
{
    // The factory is a local and gone when the document is used, so a document must not depend on
    // the object that made it.
    CDirtyXmlImpl impl;
    return Document(impl.createNewVurXml(text));
}

std::string Text(const char* text)
{
    // The text is copied at once, which matters because names and values come in buffers that the
    // next question overwrites. A null shows up as "(null)" in a failed comparison and does not
    // crash it.
    return text ? text : "(null)";
}

std::vector<std::pair<std::string, std::string>> Attributes(IVurXmlNode* node)
{
    std::vector<std::pair<std::string, std::string>> all;
    // The node keeps the place in the walk, so getFirstAttribute has to come before
    // getNextAttribute. Null pointers mark the end, and each pair is copied before the next is
    // asked for.
    for (VurXmlAttribute a = node->getFirstAttribute(); a.name && a.value; a = node->getNextAttribute())
        all.emplace_back(a.name, a.value);
    return all;
}

// Each child as "name" for an element, "'value'" for a text.
std::vector<std::string> Children(IVurXmlNode* node)
{
    std::vector<std::string> all;
    // This walk uses the parent's own cursor and not the sibling links, which other tests follow.
    for (IVurXmlNode* child = node->getFirstChildNode(); child; child = node->getNextChildNode())
        all.push_back(child->nodeType() == CDirtyXmlNode::kElement ? Text(child->nodeName())
                                                                   : "'" + Text(child->nodeValue()) + "'");
    return all;
}

TEST(DirtyXml, TheTopElementHasItsAttributesThenAnEmptyChildAndAText)
{
    Document document = Parse(xmldocs::kDocuments[0].text);
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(document->hasChildNodes(), 1);
    IVurXmlNode* a = document->firstChild();
    // The first and last child being the same node shows that nothing beside the element, such as
    // a text, was made at the top.
    ASSERT_EQ(a, document->lastChild()) << "one top node";
    // Type 1 is an element and type 3, further down, a text, the numbers the DOM uses. An element
    // has a name and no value, a text a value and no name.
    EXPECT_EQ(a->nodeType(), 1);
    EXPECT_EQ(Text(a->nodeName()), "a");
    EXPECT_EQ(a->nodeValue(), nullptr);
    EXPECT_EQ(Attributes(a), (std::vector<std::pair<std::string, std::string>>{{"x", "1"}, {"y", "2"}}));
    // The helper above has already walked to the end; asking once more must still give nulls and
    // not start again.
    const VurXmlAttribute after = a->getNextAttribute();
    EXPECT_EQ(after.name, nullptr);
    EXPECT_EQ(after.value, nullptr);
    EXPECT_EQ(Children(a), (std::vector<std::string>{"b", "'hi'"}));

    IVurXmlNode* b = a->firstChild();
    IVurXmlNode* hi = a->lastChild();
    // The sibling links are checked both ways, with null at either end.
    EXPECT_EQ(b->nextSibling(), hi);
    EXPECT_EQ(hi->previousSibling(), b);
    EXPECT_EQ(b->previousSibling(), nullptr);
    EXPECT_EQ(hi->nextSibling(), nullptr);
    EXPECT_EQ(hi->nodeType(), 3);
    EXPECT_EQ(hi->nodeName(), nullptr);
    EXPECT_EQ(b->parentNode(), a);
    EXPECT_EQ(b->hasChildNodes(), 0);
    EXPECT_EQ(a->parentNode()->firstChild(), a) << "the top node's parent is the document";
}

struct ChildrenCase
{
    const char* name;
    const char* text;
    std::vector<std::string> children;
};

class DirtyXmlChildren : public testing::TestWithParam<ChildrenCase>
{
};

TEST_P(DirtyXmlChildren, OfTheTopElement)
{
    Document document = Parse(GetParam().text);
    // An empty document has no first child, and the helper below would follow the null pointer.
    ASSERT_NE(document->firstChild(), nullptr);
    EXPECT_EQ(Children(document->firstChild()), GetParam().children);
}

// A text of spaces or line feeds alone makes no node, neither as the only content nor between
// elements. The instruction and the comment do make nodes, named "?pi" and "!--", but what is
// inside them is passed over: the "<c>" in the comment becomes no child. The value in "k=v" needs
// no quotes to get past the scanner.
INSTANTIATE_TEST_SUITE_P(Table, DirtyXmlChildren,
                         testing::Values(ChildrenCase{"OnlyTextIsOneTextChild", "<a>hi</a>", {"'hi'"}},
                                         ChildrenCase{"OnlySpacesIsNone", "<a>   </a>", {}},
                                         ChildrenCase{"SelfClosedIsNone", "<a/>", {}},
                                         ChildrenCase{"NestedElementsAndATail",
                                                      "<m><s><t k=v>deep</t></s><s/>tail</m>",
                                                      {"s", "s", "'tail'"}},
                                         ChildrenCase{"AProcessingInstructionAndACommentAreSkipped",
                                                      "<r><?pi x?>\n<!-- <c> -->\n<i/></r>",
                                                      {"?pi", "!--", "i"}}),
                         [](const testing::TestParamInfo<ChildrenCase>& row) { return row.param.name; });

TEST(DirtyXml, AnElementWithoutAttributesHasNoneThoughItsChildHas)
{
    Document document = Parse("<a><b z='9'/></a>");
    IVurXmlNode* a = document->firstChild();
    // The search for attributes has to stop at the end of this element's own tag; running on, it
    // would report the child's z.
    EXPECT_TRUE(Attributes(a).empty());
    EXPECT_EQ(Attributes(a->firstChild()), (std::vector<std::pair<std::string, std::string>>{{"z", "9"}}));
}

struct EntityCase
{
    const char* name;
    const char* value;
    const char* decoded;
};

class DirtyXmlEntities : public testing::TestWithParam<EntityCase>
{
};

TEST_P(DirtyXmlEntities, InAnAttributeValue)
{
    // The value stands in single quotes, so an apostrophe can reach the result only as an entity,
    // as in the row with the named ones.
    const std::string text = std::string("<e v='") + GetParam().value + "'/>";
    Document document = Parse(text.c_str());
    const VurXmlAttribute a = document->firstChild()->getFirstAttribute();
    ASSERT_NE(a.value, nullptr);
    EXPECT_EQ(std::string(a.value), GetParam().decoded);
}

// A number is cut to its low eight bits: 321 is 0x141, which leaves 0x41, an "A". A known name
// works without its semicolon, and the space after it is kept. For an unknown entity only the
// ampersand turns into '~' and the rest stays as text, also when the value ends right after it.
INSTANTIATE_TEST_SUITE_P(Table, DirtyXmlEntities,
                         testing::Values(EntityCase{"Hexadecimal", "&#x41;", "A"}, EntityCase{"Decimal", "&#65;", "A"},
                                         EntityCase{"HexadecimalLowerCaseDigits", "&#x6a;&#x4A;", "jJ"},
                                         EntityCase{"LowEightBits", "&#321;", "A"},
                                         EntityCase{"Named", "&amp;&lt;&gt;&quot;&apos;", "&<>\"'"},
                                         EntityCase{"WithoutSemicolon", "&amp x", "& x"},
                                         EntityCase{"UnknownIsATildeAndItsText", "&nope;", "~nope;"},
                                         EntityCase{"ANumberWithoutDigitsIsUnknown", "&#;", "~#;"},
                                         EntityCase{"CutAtTheEnd", "a&", "a~"}),
                         [](const testing::TestParamInfo<EntityCase>& row) { return row.param.name; });

TEST(DirtyXml, TextContentDecodesEntitiesButANodeValueKeepsThem)
{
    Document document = Parse(" <e>  &amp; t &#x4a; </e>");
    // The document's text begins with a space: its top node is a text.
    char buffer[128];
    // The functions called next take a pointer to the element's source. This one leads into text
    // held for the document, which therefore has to stay alive.
    const char* e = std::strchr(static_cast<CDirtyXmlNode*>(document->firstChild())->GetSource(), '<');
    // Spaces at both ends are dropped and the entities decoded; the result 5 is the length of "& t
    // J".
    EXPECT_EQ(XmlContentGetString(e, buffer, sizeof buffer, nullptr), 5);
    EXPECT_STREQ(buffer, "& t J");
    // An element without content gives the fall-back text and its length, or -1 when there is no
    // fall-back.
    EXPECT_EQ(XmlContentGetString("<e/>", buffer, sizeof buffer, "none"), 4);
    EXPECT_STREQ(buffer, "none");
    EXPECT_EQ(XmlContentGetString("<e/>", buffer, sizeof buffer, nullptr), -1);
    Document plain = Parse("<e>&amp;</e>");
    // The node's value is the raw source, so a caller who wants "&" must go through
    // XmlContentGetString.
    EXPECT_EQ(Text(plain->firstChild()->firstChild()->nodeValue()), "&amp;");
}

TEST(DirtyXml, NamesAndValuesAreCutTo127AndTheBuffersAreShared)
{
    const std::string longName(200, 'n');
    const std::string longValue(200, 'v');
    const std::string text =
        "<" + longName + " " + longName + "='" + longValue + "' second='2'><c/></" + longName + ">";
    Document document = Parse(text.c_str());
    IVurXmlNode* top = document->firstChild();
    EXPECT_EQ(Text(top->nodeName()), std::string(127, 'n'));
    const VurXmlAttribute first = top->getFirstAttribute();
    // The name is cut in the answer only: the scanner still passes all 200 letters, or it would
    // not find the value behind them.
    EXPECT_EQ(Text(first.name), std::string(127, 'n'));
    EXPECT_EQ(Text(first.value), std::string(127, 'v'));
    // The caller copies before it asks again: the next answer lands in the
    // same buffers.
    const VurXmlAttribute second = top->getNextAttribute();
    // These are addresses: both answers point at one buffer, so the first answer now reads as the
    // second.
    EXPECT_EQ(second.value, first.value);
    EXPECT_STREQ(first.value, "2");
    EXPECT_STREQ(first.name, "second");
    EXPECT_EQ(Text(top->firstChild()->nodeName()), "c");
    EXPECT_STREQ(first.name, "c") << "a node name shares the attribute names' buffer";
}

TEST(DirtyXml, NoTextMakesAnEmptyDocumentAndChangesDoNothing)
{
    // The cast gives both entries of the list the same type. Null and an empty text must behave
    // alike.
    for (const char* text : {static_cast<const char*>(nullptr), ""})
    {
        Document document = Parse(text);
        ASSERT_NE(document, nullptr);
        EXPECT_EQ(document->hasChildNodes(), 0);
        EXPECT_EQ(document->firstChild(), nullptr);
        EXPECT_EQ(document->getFirstChildNode(), nullptr);
        EXPECT_EQ(document->nodeName(), nullptr);
    }
    // The calls that would change the tree are accepted and ignored, so name and attribute read
    // the same afterwards.
    Document document = Parse("<a k='v'/>");
    IVurXmlNode* a = document->firstChild();
    a->setAttribute("k", "w");
    a->setNodeName("b");
    a->appendChild(a);
    a->removeNode();
    // The clone is the node itself and no new object, so there is nothing for the caller to
    // delete.
    EXPECT_EQ(a->cloneNode(1), a);
    EXPECT_EQ(Text(a->nodeName()), "a");
    EXPECT_EQ(Text(a->getFirstAttribute().value), "v");
    // The remaining questions have fixed answers here: no text, type or new element, no bytes, but
    // loaded and with status 1.
    EXPECT_EQ(document->toString(), nullptr);
    EXPECT_EQ(document->contentType(), nullptr);
    EXPECT_EQ(document->createElement("x"), nullptr);
    EXPECT_EQ(document->getBytesTotal(), 0);
    EXPECT_EQ(document->isLoaded(), 1);
    EXPECT_EQ(document->status(), 1);
    EXPECT_EQ(document->isIgnoreWhite(), 1);
}

TEST(DirtyXml, ParsedAgainTheEarlierNodesStillAnswer)
{
    Document document = Parse("<old a='1'/>");
    // This pointer is used after the next parse, so the document must keep both the old nodes and
    // the old text they read from.
    IVurXmlNode* old = document->firstChild();
    document->parseXml("<new/>");
    EXPECT_EQ(Text(document->firstChild()->nodeName()), "new");
    EXPECT_EQ(Text(old->nodeName()), "old");
    EXPECT_EQ(Text(old->getFirstAttribute().value), "1");
    // Parsing null leaves an empty document and not the tree from before.
    document->parseXml(nullptr);
    EXPECT_EQ(document->hasChildNodes(), 0);
}

// A text that ends at the last byte of a readable page, the next page
// unreadable: a read past the terminator faults.
class GuardedText
{
public:
    GuardedText()
    {
        mPage = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        // Two pages are mapped together and the second is then closed, so the guard lies directly
        // behind the first.
        void* memory = mmap(nullptr, 2 * mPage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        mBase = memory == MAP_FAILED ? nullptr : static_cast<char*>(memory);
        if (mBase)
            mprotect(mBase + mPage, mPage, PROT_NONE);
    }
    ~GuardedText()
    {
        if (mBase)
            munmap(mBase, 2 * mPage);
    }
    // A copy would unmap the same pages a second time.
    GuardedText(const GuardedText&) = delete;
    GuardedText& operator=(const GuardedText&) = delete;

    // To be asked before Place, which reckons from the mapped address.
    bool Ready() const { return mBase != nullptr; }
    // The first `length` bytes of `text`, terminated, against the guard.
    const char* Place(const char* text, std::size_t length)
    {
        // The terminator takes the page's last byte. With a page of 4096 and a length of 3 the
        // text begins at 4092 and the terminator is at 4095. The length must therefore be less
        // than a page, and each call overwrites the text placed before.
        char* at = mBase + mPage - length - 1;
        std::memcpy(at, text, length);
        at[length] = '\0';
        return at;
    }

private:
    std::size_t mPage = 0;
    char* mBase = nullptr;
};

// A document over a text it does not copy, as the scanner sees its copy.
class InPlaceXml : public CDirtyXml
{
public:
    // The tree is built straight over the caller's text, which must stay unchanged as long as the
    // document lives. A copy elsewhere in memory would hide a read past the end from the guard
    // page.
    explicit InPlaceXml(const char* text) { BuildTree(text); }
};

// Every question of every node, each node's children walked both ways.
int Walk(IVurXmlNode* node, IVurXmlNode* parent)
{
    // The node counts itself, so a document without children gives 1.
    int nodes = 1;
    EXPECT_EQ(node->parentNode(), parent);
    // A missing name or value is fine here; one that is there must keep to the 127-character cut.
    if (const char* name = node->nodeName())
    {
        EXPECT_LE(std::strlen(name), 127u);
    }
    if (const char* value = node->nodeValue())
    {
        EXPECT_LE(std::strlen(value), 127u);
    }
    // The loop looks at the name alone, so an attribute that has a name must also have a value,
    // even where the text is cut in the middle of it.
    for (VurXmlAttribute a = node->getFirstAttribute(); a.name; a = node->getNextAttribute())
        EXPECT_LE(std::strlen(a.value), 127u);
    IVurXmlNode* previous = nullptr;
    for (IVurXmlNode* child = node->firstChild(); child; child = child->nextSibling())
    {
        EXPECT_EQ(child->previousSibling(), previous);
        previous = child;
        nodes += Walk(child, node);
    }
    // After the loop this is the last child reached, or null for a node without children, so both
    // cases are covered by one check.
    EXPECT_EQ(node->lastChild(), previous);
    return nodes;
}

TEST(DirtyXml, EveryCutOfTheTestDocumentsIsReadUpToItsEndOnly)
{
    GuardedText guard;
    ASSERT_TRUE(guard.Ready());
    for (const xmldocs::Document& source : xmldocs::kDocuments)
    {
        const std::size_t length = std::strlen(source.text);
        // Both ends are included: cut 0 is the empty text and the last cut the whole document.
        for (std::size_t cut = 0; cut <= length; ++cut)
        {
            SCOPED_TRACE(std::string(source.name) + " cut at " + std::to_string(cut));
            const char* text = guard.Place(source.text, cut);
            // The document lives for one cut only and is gone before the next Place overwrites its
            // text.
            InPlaceXml document(text);
            const int nodes = Walk(static_cast<IVurXml*>(&document), nullptr);
            // The document itself is one node, so more than one means that a top node exists.
            EXPECT_EQ(nodes > 1, cut > 0) << "a text of one character or more has a top node";
            char buffer[128];
            // The scanner's functions are started at each byte, also in the middle of a tag or an
            // entity. Their results are not compared: a read past the terminator shows itself as a
            // fault on the guard page.
            for (const char* p = text; *p; ++p)
            {
                XmlSkip(p);
                XmlNextChild(p);
                XmlContentGetString(p, buffer, sizeof buffer, nullptr);
                XmlGetAttribValue(p, buffer, sizeof buffer);
            }
        }
    }
}

} // namespace
