// The UI player's XML documents, read-only: one copy of the movie's text,
// and a tree of nodes built once at parse time that point into it. Names,
// texts and attributes are cut out of the text when asked for, into two
// static buffers of 128 bytes that every call overwrites (the caller copies
// what it keeps). The scanner forgives anything: a missing "<", ">", "="
// or quote only ends the scan with fewer nodes or attributes. Every
// operation that would change the tree does nothing.
#pragma once

#include "uiplayer/object/builtin/IVurXml.h"

#include <memory>
#include <vector>

// Names, text values and attribute names come back in the first buffer,
// attribute values in the second; 127 characters at most, terminated.
extern char _DirtyXml_strRetnBuf0[128];
extern char _DirtyXml_strRetnBuf1[128];
// Hexadecimal digit values; every other byte is 0.
extern const unsigned char _Xml_BtmDecode[256];

class CDirtyXmlNode : public IVurXmlNode
{
public:
    static constexpr int kElement = 1;
    static constexpr int kText = 3;

    // A node that starts at `source` in its document's text: an element when
    // that begins with "<", else a text.
    explicit CDirtyXmlNode(const char* source);
    ~CDirtyXmlNode() override;
    CDirtyXmlNode(const CDirtyXmlNode&) = delete;
    CDirtyXmlNode& operator=(const CDirtyXmlNode&) = delete;

    void appendChild(IVurXmlNode*) override {}
    VurXmlAttribute getFirstAttribute() override;
    VurXmlAttribute getNextAttribute() override;
    void setAttribute(const char*, const char*) override {}
    IVurXmlNode* getFirstChildNode() override;
    IVurXmlNode* getNextChildNode() override;
    IVurXmlNode* cloneNode(int) override { return this; }
    IVurXmlNode* firstChild() override;
    int hasChildNodes() override { return mChildCount > 0 ? 1 : 0; }
    void insertBefore(IVurXmlNode*, IVurXmlNode*) override {}
    IVurXmlNode* lastChild() override;
    IVurXmlNode* nextSibling() override;
    const char* nodeName() override;
    void setNodeName(const char*) override {}
    int nodeType() override { return mType; }
    const char* nodeValue() override;
    void setNodeValue(const char*) override {}
    // The document answers as the player holds it: its IVurXml side.
    IVurXmlNode* parentNode() override { return mpParent ? mpParent->PlayerSide() : nullptr; }
    IVurXmlNode* previousSibling() override;
    void removeNode() override {}
    const char* toString() override { return nullptr; }

    const char* GetSource() const { return mpSource; }
    int GetChildCount() const { return mChildCount; }
    CDirtyXmlNode* GetChild(int i) const { return i >= 0 && i < mChildCount ? mpChildren[i] : nullptr; }

protected:
    virtual IVurXmlNode* PlayerSide() { return this; }
    // Builds the tree below this node over `text`, which must stay as long
    // as the nodes: the first character makes the one top node. An empty
    // text makes none.
    void BuildTree(const char* text);
    // Deletes the children (and theirs) and forgets them.
    void DropChildren();

    const char* mpSource = nullptr;
    int mType = 0;
    CDirtyXmlNode* mpParent = nullptr;
    int mChildCount = 0;
    int mChildCursor = 0;
    int mAttributeCursor = 0;
    CDirtyXmlNode** mpChildren = nullptr;

private:
    int IndexInParent() const;
};

// A document: a node over its own copy of the text, holding the top node as
// its only child. The player holds the IVurXml side.
class CDirtyXml : public CDirtyXmlNode, public IVurXml
{
public:
    CDirtyXml();
    ~CDirtyXml() override;

    // The node operations of both bases answer as the node.
    void appendChild(IVurXmlNode*) override {}
    VurXmlAttribute getFirstAttribute() override { return CDirtyXmlNode::getFirstAttribute(); }
    VurXmlAttribute getNextAttribute() override { return CDirtyXmlNode::getNextAttribute(); }
    void setAttribute(const char*, const char*) override {}
    IVurXmlNode* getFirstChildNode() override { return CDirtyXmlNode::getFirstChildNode(); }
    IVurXmlNode* getNextChildNode() override { return CDirtyXmlNode::getNextChildNode(); }
    IVurXmlNode* cloneNode(int) override { return static_cast<IVurXml*>(this); }
    IVurXmlNode* firstChild() override { return CDirtyXmlNode::firstChild(); }
    int hasChildNodes() override { return CDirtyXmlNode::hasChildNodes(); }
    void insertBefore(IVurXmlNode*, IVurXmlNode*) override {}
    IVurXmlNode* lastChild() override { return CDirtyXmlNode::lastChild(); }
    IVurXmlNode* nextSibling() override { return nullptr; }
    const char* nodeName() override { return CDirtyXmlNode::nodeName(); }
    void setNodeName(const char*) override {}
    int nodeType() override { return mType; }
    const char* nodeValue() override { return CDirtyXmlNode::nodeValue(); }
    void setNodeValue(const char*) override {}
    IVurXmlNode* parentNode() override { return nullptr; }
    IVurXmlNode* previousSibling() override { return nullptr; }
    void removeNode() override {}
    const char* toString() override { return nullptr; }

    const char* contentType() override { return nullptr; }
    void setContentType(const char*) override {}
    IVurXmlNode* createElement(const char*) override { return nullptr; }
    IVurXmlNode* createTextNode(const char*) override { return nullptr; }
    const char* docTypeDecl() override { return nullptr; }
    void setDocTypeDecl(const char*) override {}
    int getBytesTotal() override { return 0; }
    int getBytesLoaded() override { return 0; }
    void setIgnoreWhite(int) override {}
    int isIgnoreWhite() override { return 1; }
    void load(const char*) override {}
    int isLoaded() override { return 1; }
    // Copies the text and builds the tree over the copy. A document parsed
    // again keeps its earlier trees (and their texts) until it goes, since
    // the player may still hold their nodes.
    void parseXml(const char* source) override;
    void send(const char*) override {}
    void sendAndLoad(const char*, IVurXml*) override {}
    int status() override { return 1; }

protected:
    IVurXmlNode* PlayerSide() override { return static_cast<IVurXml*>(this); }

private:
    struct Earlier
    {
        std::unique_ptr<char[]> text;
        std::vector<CDirtyXmlNode*> nodes;
    };
    std::unique_ptr<char[]> mpText;
    std::vector<Earlier> mEarlier;
};

class CDirtyXmlImpl : public IVurXmlImpl
{
public:
    // A document parsed from the text (one without nodes for null or an
    // empty text); null when it cannot be made.
    IVurXml* createNewVurXml(const char* source) override;
};

// The scanner, over NUL-terminated text that it never reads past. Each
// answers a position in the text, or null; the extractors answer the
// length copied (+ 1 for attributes), or -1.
const char* XmlNextChild(const char* s);
const char* XmlSkip(const char* s);
int XmlGetNodeName(const char* s, char* buffer, int size);
int XmlGetNodeValue(const char* s, char* buffer, int size);
const char* _XmlAttribFindByIndex(const char* s, int n);
int XmlGetAttribName(const char* attribute, char* buffer, int size);
int XmlGetAttribValue(const char* attribute, char* buffer, int size);
int XmlContentGetString(const char* s, char* buffer, int size, const char* fallback);
