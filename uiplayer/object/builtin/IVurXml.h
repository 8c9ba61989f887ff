// The XML interfaces the player's script XML objects call: the host parses
// and keeps the document tree; the player only asks it questions. The
// operations are declared in the order of the interfaces' tables. Texts come
// back as C texts or null, nodes as pointers or null; nodes belong to their
// document, and a document is deleted through its destructor.
#pragma once

// A name and value pair of an attribute walk; a null name or value ends it.
struct VurXmlAttribute
{
    const char* name;
    const char* value;
};

class IVurXmlNode
{
public:
    virtual ~IVurXmlNode() = default;
    virtual void appendChild(IVurXmlNode* child) = 0;
    virtual VurXmlAttribute getFirstAttribute() = 0;
    virtual VurXmlAttribute getNextAttribute() = 0;
    virtual void setAttribute(const char* name, const char* value) = 0;
    virtual IVurXmlNode* getFirstChildNode() = 0;
    virtual IVurXmlNode* getNextChildNode() = 0;
    virtual IVurXmlNode* cloneNode(int deep) = 0;
    virtual IVurXmlNode* firstChild() = 0;
    virtual int hasChildNodes() = 0;
    virtual void insertBefore(IVurXmlNode* child, IVurXmlNode* before) = 0;
    virtual IVurXmlNode* lastChild() = 0;
    virtual IVurXmlNode* nextSibling() = 0;
    virtual const char* nodeName() = 0;
    virtual void setNodeName(const char* name) = 0;
    virtual int nodeType() = 0;
    virtual const char* nodeValue() = 0;
    virtual void setNodeValue(const char* value) = 0;
    virtual IVurXmlNode* parentNode() = 0;
    virtual IVurXmlNode* previousSibling() = 0;
    virtual void removeNode() = 0;
    virtual const char* toString() = 0;
};

class IVurXml : public IVurXmlNode
{
public:
    virtual const char* contentType() = 0;
    virtual void setContentType(const char* type) = 0;
    virtual IVurXmlNode* createElement(const char* name) = 0;
    virtual IVurXmlNode* createTextNode(const char* text) = 0;
    virtual const char* docTypeDecl() = 0;
    virtual void setDocTypeDecl(const char* declaration) = 0;
    virtual int getBytesTotal() = 0;
    virtual int getBytesLoaded() = 0;
    virtual void setIgnoreWhite(int ignore) = 0;
    virtual int isIgnoreWhite() = 0;
    virtual void load(const char* url) = 0;
    virtual int isLoaded() = 0;
    virtual void parseXml(const char* source) = 0;
    virtual void send(const char* url) = 0;
    virtual void sendAndLoad(const char* url, IVurXml* target) = 0;
    virtual int status() = 0;
};

class IVurXmlImpl
{
public:
    // A new document parsed from the text, an empty one for null; null when
    // the host cannot make one.
    virtual IVurXml* createNewVurXml(const char* source) = 0;
    virtual ~IVurXmlImpl() = default;
};

// The host's implementation, installed before movies run.
extern IVurXmlImpl* gpVurXmlImpl;
// Stores the implementation unless it is null.
void VurSetXMLImplementor(IVurXmlImpl* implementor);
