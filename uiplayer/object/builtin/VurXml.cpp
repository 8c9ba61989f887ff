#include "uiplayer/object/builtin/VurXml.h"

#include "uiplayer/memory/VurAllocator.h"
#include "uiplayer/object/VurMemberIndex.h"
#include "uiplayer/object/VurNativeArguments.h"
#include "uiplayer/object/builtin/IVurXml.h"
#include "uiplayer/object/builtin/VurArray.h"
#include "uiplayer/object/builtin/VurNativeResults.h"

#include <new>

IVurXmlImpl* gpVurXmlImpl = nullptr;

void VurSetXMLImplementor(IVurXmlImpl* implementor)
{
    if (implementor)
        gpVurXmlImpl = implementor;
}

namespace
{

enum XmlMember
{
    kXmlAppendChild = 1,
    kXmlAttributes,
    kXmlChildNodes,
    kXmlCloneNode,
    kXmlFirstChild,
    kXmlHasChildNodes,
    kXmlInsertBefore,
    kXmlLastChild,
    kXmlNextSibling,
    kXmlNodeName,
    kXmlNodeType,
    kXmlNodeValue,
    kXmlParentNode,
    kXmlPreviousSibling,
    kXmlRemoveNode,
    kXmlToString,
    kXmlContentType = 100,
    kXmlCreateElement,
    kXmlCreateTextNode,
    kXmlDocTypeDecl,
    kXmlGetBytesTotal,
    kXmlGetBytesLoaded,
    kXmlIgnoreWhite,
    kXmlLoad,
    kXmlLoaded,
    kXmlParseXml,
    kXmlSend,
    kXmlSendAndLoad,
    kXmlStatus,
};

VurNativeFunction* psAppendChild = nullptr;
VurNativeFunction* psCloneNode = nullptr;
VurNativeFunction* psHasChildNodes = nullptr;
VurNativeFunction* psInsertBefore = nullptr;
VurNativeFunction* psRemoveNode = nullptr;
VurNativeFunction* psToString = nullptr;
VurNativeFunction* psGetBytesTotal = nullptr;
VurNativeFunction* psGetBytesLoaded = nullptr;
VurNativeFunction* psLoad = nullptr;
VurNativeFunction* psParseXml = nullptr;

// A document is a node too: node methods called on one answer as a node's.
VurXmlNode* AsNode(VurValue* value)
{
    return value && (value->isXmlNode() || value->isXml()) ? static_cast<VurXmlNode*>(value) : nullptr;
}

IVurXml* HostDocumentOf(VurValue* value)
{
    return value && value->isXml() ? static_cast<VurXml*>(value)->HostDocument() : nullptr;
}

VurValue* TextOrNull(const char* text)
{
    return VurNewString(text ? text : "null");
}

VurValue* Wrap(IVurXmlNode* node, VurXmlDocument* document)
{
    if (!node)
        return gpUndefinedValue;
    VurXmlNode* wrapper = VurXmlNode::Create(node, document);
    return wrapper ? static_cast<VurValue*>(wrapper) : gpUndefinedValue;
}

VurValue* DoNothing(VurValue*, int)
{
    return gpUndefinedValue;
}

VurValue* HasChildNodes(VurValue* thisValue, int)
{
    VurXmlNode* node = AsNode(thisValue);
    if (!node || !node->Node())
        return VurNewBoolean(false);
    return VurNewBoolean(node->Node()->hasChildNodes() != 0);
}

VurValue* NodeToString(VurValue* thisValue, int)
{
    VurXmlNode* node = AsNode(thisValue);
    if (!node)
        return gpUndefinedValue;
    return TextOrNull(node->Node() ? node->Node()->toString() : nullptr);
}

VurValue* GetBytesTotal(VurValue* thisValue, int)
{
    IVurXml* document = HostDocumentOf(thisValue);
    return VurNewInteger(document ? document->getBytesTotal() : 0);
}

VurValue* GetBytesLoaded(VurValue* thisValue, int)
{
    IVurXml* document = HostDocumentOf(thisValue);
    return VurNewInteger(document ? document->getBytesLoaded() : 0);
}

VurValue* Load(VurValue* thisValue, int count)
{
    IVurXml* document = HostDocumentOf(thisValue);
    VurValue* url = VurStackAt(0);
    if (count >= 1 && document && url->isString())
        document->load(VurTextOf(url).c_str());
    return gpUndefinedValue;
}

VurValue* ParseXml(VurValue* thisValue, int count)
{
    IVurXml* document = HostDocumentOf(thisValue);
    VurValue* source = VurStackAt(0);
    if (count >= 1 && document && source->isString())
        document->parseXml(VurTextOf(source).c_str());
    return gpUndefinedValue;
}

VurValue* ChildNodes(IVurXmlNode* node, VurXmlDocument* document)
{
    VurArray* array = VurArray::Create();
    if (!array)
        return gpUndefinedValue;
    for (IVurXmlNode* child = node->getFirstChildNode(); child; child = node->getNextChildNode())
        array->set(array->Length(), Wrap(child, document));
    return array;
}

VurValue* NodeLookup(VurValue* self, VurValue* receiver, const QZStringC* name)
{
    if (!receiver || !name)
        return nullptr;
    auto* wrapper = static_cast<VurXmlNode*>(self);
    IVurXmlNode* node = wrapper->Node();
    const int member = XmlMemberIndex.Lookup(name->c_str(), name->Size());
    switch (member)
    {
    case kXmlAttributes:
    {
        if (!node)
            return gpUndefinedValue;
        VurXmlAttributes* attributes = VurXmlAttributes::Create(node, wrapper->Document());
        return attributes ? static_cast<VurValue*>(attributes) : gpUndefinedValue;
    }
    case kXmlChildNodes:
        return node ? ChildNodes(node, wrapper->Document()) : gpUndefinedValue;
    case kXmlFirstChild:
        return node ? Wrap(node->firstChild(), wrapper->Document()) : gpUndefinedValue;
    case kXmlLastChild:
        return node ? Wrap(node->lastChild(), wrapper->Document()) : gpUndefinedValue;
    case kXmlNextSibling:
        return node ? Wrap(node->nextSibling(), wrapper->Document()) : gpUndefinedValue;
    case kXmlPreviousSibling:
        return node ? Wrap(node->previousSibling(), wrapper->Document()) : gpUndefinedValue;
    case kXmlParentNode:
        return node ? Wrap(node->parentNode(), wrapper->Document()) : gpUndefinedValue;
    case kXmlNodeName:
        return TextOrNull(node ? node->nodeName() : nullptr);
    case kXmlNodeValue:
        return TextOrNull(node ? node->nodeValue() : nullptr);
    case kXmlNodeType:
        return node ? VurNewInteger(node->nodeType()) : gpUndefinedValue;
    case kXmlHasChildNodes:
        return VurCachedMethod(psHasChildNodes, HasChildNodes);
    case kXmlToString:
        return VurCachedMethod(psToString, NodeToString);
    case kXmlAppendChild:
        return VurCachedMethod(psAppendChild, DoNothing);
    case kXmlCloneNode:
        return VurCachedMethod(psCloneNode, DoNothing);
    case kXmlInsertBefore:
        return VurCachedMethod(psInsertBefore, DoNothing);
    case kXmlRemoveNode:
        return VurCachedMethod(psRemoveNode, DoNothing);
    default:
        return nullptr;
    }
}

VurValue* DocumentLookup(VurValue* self, VurValue* receiver, const QZStringC* name)
{
    VurValue* found = NodeLookup(self, receiver, name);
    if (found && found->getIsDefined())
        return found;
    if (!receiver || !name)
        return nullptr;
    IVurXml* document = static_cast<VurXml*>(self)->HostDocument();
    // What a document that could not be made reports: nothing to ask.
    switch (XmlMemberIndex.Lookup(name->c_str(), name->Size()))
    {
    case kXmlContentType:
        return TextOrNull(document ? document->contentType() : nullptr);
    case kXmlDocTypeDecl:
        return TextOrNull(document ? document->docTypeDecl() : nullptr);
    case kXmlIgnoreWhite:
        return document ? VurNewBoolean(document->isIgnoreWhite() != 0) : gpUndefinedValue;
    case kXmlLoaded:
        return document ? VurNewBoolean(document->isLoaded() != 0) : gpUndefinedValue;
    case kXmlStatus:
        return document ? VurNewInteger(document->status()) : gpUndefinedValue;
    case kXmlGetBytesTotal:
        return VurCachedMethod(psGetBytesTotal, GetBytesTotal);
    case kXmlGetBytesLoaded:
        return VurCachedMethod(psGetBytesLoaded, GetBytesLoaded);
    case kXmlLoad:
        return VurCachedMethod(psLoad, Load);
    case kXmlParseXml:
        return VurCachedMethod(psParseXml, ParseXml);
    default:
        return found;
    }
}

// Script members cannot be added to XML nodes: every assignment is taken,
// and only the node's name and value change the tree.
bool NodeSet(VurValue*, VurValue* receiver, const QZStringC* name, VurValue* value)
{
    VurXmlNode* node = AsNode(receiver);
    if (!node || !name || !value || !value->isString() || !node->Node())
        return true;
    if (name->EqualNoCase("NodeName"))
        node->Node()->setNodeName(VurTextOf(value).c_str());
    else if (name->EqualNoCase("NodeValue"))
        node->Node()->setNodeValue(VurTextOf(value).c_str());
    return true;
}

} // namespace

VurXmlDocument* VurXmlDocument::Create(IVurXml* document)
{
    if (!document)
        return nullptr;
    void* memory = VurNonGCAlloc(sizeof(VurXmlDocument));
    if (!memory)
    {
        delete document;
        return nullptr;
    }
    auto* holder = new (memory) VurXmlDocument();
    holder->mDocument = document;
    return holder;
}

void VurXmlDocument::Release()
{
    if (--mCount > 0)
        return;
    delete mDocument;
    this->~VurXmlDocument();
    VurNonGCFree(this, sizeof(VurXmlDocument));
}

VurXmlNode::VurXmlNode(IVurXmlNode* node, VurXmlDocument* document, int type)
    : VurObject(type, 8), mNode(node), mDocument(document)
{
    if (mDocument)
        mDocument->AddRef();
}

void VurXmlNode::Detach()
{
    mNode = nullptr;
    VurXmlDocument* document = mDocument;
    mDocument = nullptr;
    if (document)
        document->Release();
}

VurXml::VurXml(VurValue* source) : VurXmlNode(nullptr, nullptr, kType)
{
    if (!gpVurXmlImpl)
        return;
    IVurXml* document =
        gpVurXmlImpl->createNewVurXml(source && source->isString() ? VurTextOf(source).c_str() : nullptr);
    // The object holds the document's first reference.
    mDocument = VurXmlDocument::Create(document);
    if (mDocument)
        mNode = document;
}

IVurXml* VurXml::HostDocument() const
{
    return mNode && mDocument ? mDocument->Document() : nullptr;
}

VurXmlAttributes::VurXmlAttributes(IVurXmlNode* node, VurXmlDocument* document)
    : VurObject(kType, 8), mNode(node), mDocument(document)
{
    if (mDocument)
        mDocument->AddRef();
    if (!node)
        return;
    for (VurXmlAttribute a = node->getFirstAttribute(); a.name && a.value; a = node->getNextAttribute())
        Hash().Set(QZStringC(a.name), VurNewString(a.value));
}

void VurXmlAttributes::Detach()
{
    mNode = nullptr;
    VurXmlDocument* document = mDocument;
    mDocument = nullptr;
    if (document)
        document->Release();
}

void VurXmlNode::RegisterOps()
{
    VurValueOps node = ObjectOps();
    node.objectMemberLookup = NodeLookup;
    node.objectMemberSet = NodeSet;
    node.preDestroy = [](VurValue* self) { static_cast<VurXmlNode*>(self)->Detach(); };
    node.deleteThis = [](VurValue* self) {
        static_cast<VurXmlNode*>(self)->Detach();
        VurDeleteGC<VurXmlNode>(self);
    };
    VurRegisterValueOps(kVurXmlNode, node);

    VurValueOps document = node;
    document.objectMemberLookup = DocumentLookup;
    document.deleteThis = [](VurValue* self) {
        static_cast<VurXml*>(self)->Detach();
        VurDeleteGC<VurXml>(self);
    };
    VurRegisterValueOps(kVurXml, document);

    VurValueOps attributes = ObjectOps();
    attributes.objectMemberSet = [](VurValue*, VurValue* receiver, const QZStringC* name, VurValue* value) {
        if (!receiver || !receiver->isXmlAttributes() || !name || !value || !value->isString())
            return true;
        IVurXmlNode* host = static_cast<VurXmlAttributes*>(receiver)->Node();
        if (host)
            host->setAttribute(name->c_str(), VurTextOf(value).c_str());
        return true;
    };
    attributes.preDestroy = [](VurValue* self) { static_cast<VurXmlAttributes*>(self)->Detach(); };
    attributes.deleteThis = [](VurValue* self) {
        static_cast<VurXmlAttributes*>(self)->Detach();
        VurDeleteGC<VurXmlAttributes>(self);
    };
    VurRegisterValueOps(kVurXmlAttributes, attributes);
}

void VurXmlNode::CleanNativeFunctions()
{
    VurCleanMethod(psAppendChild);
    VurCleanMethod(psCloneNode);
    VurCleanMethod(psHasChildNodes);
    VurCleanMethod(psInsertBefore);
    VurCleanMethod(psRemoveNode);
    VurCleanMethod(psToString);
}

void VurXml::CleanNativeFunctions()
{
    VurCleanMethod(psGetBytesTotal);
    VurCleanMethod(psGetBytesLoaded);
    VurCleanMethod(psLoad);
    VurCleanMethod(psParseXml);
}
