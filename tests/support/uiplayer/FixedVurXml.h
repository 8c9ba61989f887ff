// A host XML implementation for the player's tests: every document it makes
// holds the same small tree, whatever text it is given (an empty one for
// none), so that a test knows each node the script objects will meet:
//
//   menu id="main" title="Home"
//     item label="a"   (text "A")
//     item label="b"   (text "B")
//     item label="c"   (text "C")
//
// It counts the documents alive and records what the player asked of them.
#pragma once

#include "uiplayer/object/builtin/IVurXml.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class FixedVurXmlImpl;

// The base is either the node or the document interface, so a document gets the same tree code as
// a node. Children are plain nodes owned by their parent, and deleting the root frees the whole
// tree.
template <class Base>
class FixedVurXmlNodeOf : public Base
{
public:
    std::string name;
    std::string value;
    bool hasName = true;
    bool hasValue = false;
    int type = 1;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<std::unique_ptr<FixedVurXmlNodeOf<IVurXmlNode>>> children;
    // Not owned, and null for the root.
    IVurXmlNode* parent = nullptr;
    int index = 0; // among the parent's children

    // The child points back to this node and to its child list, so this node must stay at its
    // address. Children live on the heap, so growth of the list does not move them.
    FixedVurXmlNodeOf<IVurXmlNode>* Add(const std::string& childName)
    {
        auto child = std::make_unique<FixedVurXmlNodeOf<IVurXmlNode>>();
        child->name = childName;
        child->parent = this;
        child->siblings = &children;
        // Taken before the push, so it equals the child's position: the third child gets 2.
        child->index = static_cast<int>(children.size());
        children.push_back(std::move(child));
        return children.back().get();
    }

    // Appending, inserting and removing do nothing, so the tree keeps its shape and the stored
    // indices stay right.
    void appendChild(IVurXmlNode*) override {}
    // Each node has a single attribute cursor, which this rewinds, so two walks over one node's
    // attributes disturb each other.
    VurXmlAttribute getFirstAttribute() override
    {
        mAttributeAt = 0;
        return getNextAttribute();
    }
    VurXmlAttribute getNextAttribute() override
    {
        // Two null pointers mark the end. Otherwise the pointers lead into the stored strings and
        // hold only until setAttribute changes that value or makes the list grow.
        if (mAttributeAt >= attributes.size())
            return {nullptr, nullptr};
        const auto& a = attributes[mAttributeAt++];
        return {a.first.c_str(), a.second.c_str()};
    }
    // A known name keeps its place and gets the new value. A new one goes last, where a walk in
    // progress will still meet it.
    void setAttribute(const char* n, const char* v) override
    {
        for (auto& a : attributes)
        {
            if (a.first == n)
            {
                a.second = v;
                return;
            }
        }
        attributes.emplace_back(n, v);
    }
    IVurXmlNode* getFirstChildNode() override
    {
        mChildAt = 0;
        return getNextChildNode();
    }
    // Returns null past the last child until getFirstChildNode rewinds. The cursor is separate
    // from firstChild and nextSibling, which do not move it.
    IVurXmlNode* getNextChildNode() override
    {
        return mChildAt < children.size() ? children[mChildAt++].get() : nullptr;
    }
    IVurXmlNode* cloneNode(int) override { return nullptr; }
    IVurXmlNode* firstChild() override { return children.empty() ? nullptr : children.front().get(); }
    int hasChildNodes() override { return children.empty() ? 0 : 1; }
    void insertBefore(IVurXmlNode*, IVurXmlNode*) override {}
    IVurXmlNode* lastChild() override { return children.empty() ? nullptr : children.back().get(); }
    // The root has no sibling list and gets null. Of three items, index 1 leads to the one at 2,
    // and index 2 gives null because 3 is not below 3.
    IVurXmlNode* nextSibling() override
    {
        return siblings && index + 1 < static_cast<int>(siblings->size()) ? (*siblings)[index + 1].get() : nullptr;
    }
    // The flag tells a missing name, answered with null, from an empty one.
    const char* nodeName() override { return hasName ? name.c_str() : nullptr; }
    void setNodeName(const char* n) override
    {
        name = n;
        hasName = true;
    }
    int nodeType() override { return type; }
    const char* nodeValue() override { return hasValue ? value.c_str() : nullptr; }
    void setNodeValue(const char* v) override
    {
        value = v;
        hasValue = true;
    }
    IVurXmlNode* parentNode() override { return parent; }
    IVurXmlNode* previousSibling() override { return siblings && index > 0 ? (*siblings)[index - 1].get() : nullptr; }
    void removeNode() override {}
    const char* toString() override
    {
        // Kept in a member so that the pointer outlives the call, until the next toString on this
        // node. Only the node's own name is written, so menu gives "<menu>".
        mText = "<" + name + ">";
        return mText.c_str();
    }

    std::vector<std::unique_ptr<FixedVurXmlNodeOf<IVurXmlNode>>>* siblings = nullptr;

private:
    std::size_t mAttributeAt = 0;
    std::size_t mChildAt = 0;
    std::string mText;
};

using FixedVurXmlNode = FixedVurXmlNodeOf<IVurXmlNode>;

// The counter and the call list belong to the implementation that made the document, which must
// therefore outlive it.
class FixedVurXmlDocument : public FixedVurXmlNodeOf<IVurXml>
{
public:
    FixedVurXmlDocument(int& live, std::vector<std::string>& calls) : mLive(live), mCalls(calls)
    {
        ++mLive;
        hasName = false;
        type = 9;
    }
    ~FixedVurXmlDocument() override { --mLive; }

    const char* contentType() override { return "text/xml"; }
    void setContentType(const char*) override {}
    IVurXmlNode* createElement(const char*) override { return nullptr; }
    IVurXmlNode* createTextNode(const char*) override { return nullptr; }
    const char* docTypeDecl() override { return nullptr; }
    void setDocTypeDecl(const char*) override {}
    // Twice what getBytesLoaded answers, so a mix-up of the two shows in a test.
    int getBytesTotal() override { return 120; }
    int getBytesLoaded() override { return 60; }
    void setIgnoreWhite(int) override {}
    int isIgnoreWhite() override { return 1; }
    void load(const char* url) override { mCalls.push_back(std::string("load ") + url); }
    int isLoaded() override { return 1; }
    // Only notes the text; the tree stays as it was built.
    void parseXml(const char* source) override { mCalls.push_back(std::string("parseXml ") + source); }
    void send(const char*) override {}
    void sendAndLoad(const char*, IVurXml*) override {}
    int status() override { return 0; }

private:
    int& mLive;
    std::vector<std::string>& mCalls;
};

// The caller owns each document returned, and deleting it brings liveDocuments down again.
class FixedVurXmlImpl : public IVurXmlImpl
{
public:
    IVurXml* createNewVurXml(const char* source) override
    {
        // Noted first, so refused requests are recorded as well.
        calls.push_back(std::string("create ") + (source ? source : "(null)"));
        if (refuse)
            return nullptr;
        auto* document = new FixedVurXmlDocument(liveDocuments, calls);
        // Only a null source gives a document without children; an empty text still gets the full
        // tree.
        if (!source)
            return document;
        FixedVurXmlNode* menu = document->Add("menu");
        menu->attributes = {{"id", "main"}, {"title", "Home"}};
        for (const char* label : {"a", "b", "c"})
        {
            FixedVurXmlNode* item = menu->Add("item");
            item->attributes = {{"label", label}};
            FixedVurXmlNode* text = item->Add("");
            text->hasName = false;
            text->type = 3;
            // Turns the label into its capital: "b" is 1 past 'a', which gives "B".
            text->value = std::string(1, static_cast<char>(label[0] - 'a' + 'A'));
            text->hasValue = true;
        }
        return document;
    }

    int liveDocuments = 0;
    bool refuse = false;
    std::vector<std::string> calls;
};
