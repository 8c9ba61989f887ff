/*
 * Tests the script XML objects on a fixed host implementation that logs calls and counts its live
 * documents. A document object asks the installed implementation for a host document, and reading
 * its node members gives wrappers around that document's nodes. Assignments are handled by the
 * wrappers and kept out of the member table. A wrapper keeps its host document alive, so a test
 * has to give back what it holds before the fixture checks that the count is zero.
 */
#include "uiplayer/object/builtin/VurXml.h"
#include "tests/support/uiplayer/FixedVurXml.h"
#include "tests/uiplayer/object/builtin/PlayerBuiltins.h"
#include "uiplayer/object/builtin/VurArray.h"
#include "uiplayer/object/builtin/VurNativeResults.h"

#include <gtest/gtest.h>

namespace
{

class XmlObjects : public PlayerBuiltins
{
protected:
    void SetUp() override
    {
        PlayerBuiltins::SetUp();
        VurSetXMLImplementor(&impl);
    }
    void TearDown() override
    {
        // The base is torn down before the count is read, because wrappers a test looked at
        // without holding may keep a document alive until then. The pointer is then cleared
        // directly, since VurSetXMLImplementor ignores null and impl is about to go away with the
        // fixture.
        PlayerBuiltins::TearDown();
        EXPECT_EQ(impl.liveDocuments, 0) << "every document was deleted";
        gpVurXmlImpl = nullptr;
    }

    // The caller owns the reference taken here and has to release it. A null source is passed on
    // as undefined, for a document made without text.
    VurXml* HeldDocument(const char* source)
    {
        VurXml* xml = VurXml::Create(source ? S(source) : gpUndefinedValue);
        xml->AddRef();
        return xml;
    }

    // Members read as a script's path reads them: the built-in answer, then
    // the member table.
    static VurValue* Path(VurValue* from, std::initializer_list<const char*> members)
    {
        // Each step starts from the value the last one found. A name that neither the built-in
        // answer nor the table knows ends the walk with null, before the next step could read
        // through it.
        for (const char* m : members)
        {
            VurValue* found = Member(from, m);
            from = found ? found : from->findChild(QZStringC(m), nullptr);
            if (!from)
                return nullptr;
        }
        return from;
    }

    FixedVurXmlImpl impl;
};

// The children come from the host's fixed tree, not from the source text, which has none. The
// three items carry the labels a, b and c, so the label shows which host node a wrapper stands
// for.
TEST_F(XmlObjects, ChildNodesGivesANewWrapperForEachChild)
{
    VurXml* xml = HeldDocument("<menu/>");
    EXPECT_EQ(impl.calls.front(), "create <menu/>");
    VurValue* menu = Member(xml, "firstChild");
    EXPECT_EQ(Shown(Member(menu, "nodeName")), "s:menu");
    VurValue* children = Member(menu, "childNodes");
    ASSERT_TRUE(children->isArray());
    auto* array = static_cast<VurArray*>(children);
    ASSERT_EQ(array->Length(), 3);
    for (std::int32_t i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(array->get(i)->isXmlNode());
        EXPECT_EQ(Shown(Path(array->get(i), {"attributes", "label"})), std::string("s:") + "abc"[i]);
    }
    EXPECT_NE(array->get(0), array->get(1));
    EXPECT_NE(Member(menu, "childNodes"), children) << "asked twice, two arrays";
    // An item's first child is a text node of type 3: its text is the value, and its missing name
    // reads as the string "null".
    EXPECT_EQ(Shown(Path(array->get(0), {"firstChild", "nodeValue"})), "s:A");
    EXPECT_EQ(Shown(Path(array->get(0), {"firstChild", "nodeName"})), "s:null");
    EXPECT_EQ(Shown(Path(array->get(0), {"firstChild", "nodeType"})), "i:3");
    EXPECT_EQ(Shown(Path(array->get(1), {"previousSibling", "attributes", "label"})), "s:a");
    EXPECT_EQ(Shown(Path(array->get(2), {"nextSibling"})), "undefined");
    EXPECT_EQ(Shown(Path(array->get(2), {"parentNode", "nodeName"})), "s:menu");
    EXPECT_EQ(Shown(Call(menu, "hasChildNodes")), "b:true");
    EXPECT_EQ(Shown(Call(Path(menu, {"lastChild", "firstChild"}), "hasChildNodes")), "b:false");
    EXPECT_EQ(Shown(Call(menu, "toString")), "s:<menu>");
    EXPECT_EQ(Shown(Call(menu, "appendChild", {S("x")})), "undefined");
    xml->Release();
}

TEST_F(XmlObjects, ANodeKeptAfterItsDocumentIsDroppedStillReadsItsName)
{
    VurXml* xml = HeldDocument("<menu/>");
    VurValue* item = Path(xml, {"firstChild", "lastChild"});
    // The node is held both by count and as a collector root, so that neither the document's
    // release nor the sweep takes it. Both holds are given back before the second sweep, which can
    // then free the node and, with it, the host document.
    item->AddRef();
    item->incGCRoot();
    xml->Release();
    VurGC::CleanUnreachable();
    EXPECT_EQ(impl.liveDocuments, 1) << "the node holds the document";
    EXPECT_EQ(Shown(Member(item, "nodeName")), "s:item");
    EXPECT_EQ(Shown(Path(item, {"attributes", "label"})), "s:c");
    item->decGCRoot();
    item->Release();
    VurGC::CleanUnreachable();
    EXPECT_EQ(impl.liveDocuments, 0) << "the last wrapper takes it along";
}

// An assignment answers true even when nothing is kept, which stops the caller from storing the
// value in the member table instead. "custom" is taken and dropped, and so is a number for
// nodeValue. Names match in any letter case here, so NODENAME renames the node.
TEST_F(XmlObjects, AssignmentsNeverReachTheMemberTable)
{
    VurXml* xml = HeldDocument("<menu/>");
    VurValue* menu = Member(xml, "firstChild");
    EXPECT_TRUE(SetMember(menu, "custom", I(1)));
    EXPECT_EQ(Member(menu, "custom"), nullptr);
    EXPECT_EQ(static_cast<VurObject*>(menu)->Hash().Lookup(QZStringC("custom")), nullptr);
    EXPECT_TRUE(SetMember(menu, "NODENAME", S("list")));
    EXPECT_TRUE(SetMember(menu, "nodeValue", I(4))) << "no string, no change";
    EXPECT_EQ(Shown(Member(menu, "nodeName")), "s:list");
    EXPECT_EQ(Shown(Member(menu, "nodeValue")), "s:null");
    EXPECT_TRUE(SetMember(xml, "custom", I(1)));
    EXPECT_EQ(Member(xml, "custom"), nullptr);

    // An attributes object keeps the copy it was made with.
    VurValue* attributes = Member(menu, "attributes");
    EXPECT_EQ(Shown(Path(attributes, {"title"})), "s:Home");
    // The write goes to the host node and not into this object's copy: the object goes on reading
    // "Home", while one made afterwards reads "Away".
    EXPECT_TRUE(SetMember(attributes, "title", S("Away")));
    EXPECT_EQ(Shown(Path(attributes, {"title"})), "s:Home");
    EXPECT_EQ(Shown(Path(menu, {"attributes", "title"})), "s:Away");
    EXPECT_TRUE(SetMember(attributes, "added", I(1))) << "no string: taken, nothing set";
    EXPECT_EQ(Path(menu, {"attributes", "added"}), nullptr);
    xml->Release();
}

TEST_F(XmlObjects, DocumentMembersAskTheHostDocument)
{
    VurXml* xml = HeldDocument("<menu/>");
    // In the DOM's numbering 9 is a document node, as 3 is a text node.
    const struct
    {
        const char* member;
        const char* shown;
    } kMembers[] = {{"contentType", "s:text/xml"}, {"docTypeDecl", "s:null"}, {"ignoreWhite", "b:true"},
                    {"loaded", "b:true"},          {"status", "i:0"},         {"nodeType", "i:9"}};
    for (const auto& c : kMembers)
        EXPECT_EQ(Shown(Member(xml, c.member)), c.shown) << c.member;
    EXPECT_EQ(Member(xml, "createElement"), nullptr);
    EXPECT_EQ(Shown(Call(xml, "getBytesTotal")), "i:120");
    EXPECT_EQ(Shown(Call(xml, "getBytesLoaded")), "i:60");
    EXPECT_EQ(Shown(Call(xml, "parseXml", {S("<a/>")})), "undefined");
    // Of the three calls only the one with a text argument reaches the host. The number and the
    // empty argument list leave no entry, so the log below holds exactly three lines.
    Call(xml, "load", {I(3)});
    Call(xml, "load", {S("menu.xml")});
    Call(xml, "load", {});
    EXPECT_EQ(impl.calls, (std::vector<std::string>{"create <menu/>", "parseXml <a/>", "load menu.xml"}));
    // The root node's name is empty, which leaves the brackets with nothing between them.
    EXPECT_EQ(Shown(Call(xml, "toString")), "s:<>") << "a document answers as its root node";
    VurValue* menu = Member(xml, "firstChild");
    // The document's function is called on a node, so it has to check its object before using it
    // as a document.
    EXPECT_EQ(Shown(CallFunction(Member(xml, "getBytesTotal"), menu, {})), "i:0") << "a node is no document";
    xml->Release();
}

TEST_F(XmlObjects, WithoutADocumentNothingIsAsked)
{
    // Without source text the host still makes a document, only an empty one, so childNodes
    // answers an empty array. That differs from the refused document below, where childNodes shows
    // as undefined.
    VurXml* empty = HeldDocument(nullptr);
    EXPECT_EQ(impl.calls.back(), "create (null)");
    EXPECT_EQ(Shown(Call(empty, "hasChildNodes")), "b:false");
    EXPECT_EQ(Shown(Member(empty, "childNodes")), "a:");
    // From here on the host creates nothing. The object still exists but has no host document, and
    // its members answer by kind: state and node links show as undefined, nodeName and contentType
    // as the string "null", and the byte count as 0.
    impl.refuse = true;
    VurXml* refused = HeldDocument("<x/>");
    EXPECT_EQ(refused->HostDocument(), nullptr);
    for (const char* member : {"ignoreWhite", "loaded", "status", "firstChild", "childNodes", "attributes"})
        EXPECT_EQ(Shown(Member(refused, member)), "undefined") << member;
    EXPECT_EQ(Shown(Member(refused, "nodeName")), "s:null");
    EXPECT_EQ(Shown(Member(refused, "contentType")), "s:null");
    EXPECT_EQ(Shown(Call(refused, "getBytesTotal")), "i:0");
    EXPECT_EQ(Shown(Call(refused, "toString")), "s:null");
    // The empty document has a live host document, so this release is needed for the count in
    // TearDown; the refused one never added to it.
    empty->Release();
    refused->Release();

    // Installing no implementation keeps the one installed.
    VurSetXMLImplementor(nullptr);
    EXPECT_EQ(gpVurXmlImpl, &impl);
}

} // namespace
