// The script faces of a host XML document: the document object, node
// wrappers and attribute objects. Wrappers are made afresh by each lookup
// that hands one out, and each holds a counted reference to the document it
// came from, so that a node kept after its document's object was collected
// still reads the tree; the document goes when its last wrapper does.
#pragma once

#include "uiplayer/object/VurObject.h"

#include <cstdint>

class IVurXml;
class IVurXmlNode;

// One host document and the wrappers holding it; from the non-collected
// pool.
class VurXmlDocument
{
public:
    // Null when the pool has no memory (the document is then deleted).
    static VurXmlDocument* Create(IVurXml* document);
    void AddRef() { ++mCount; }
    // The last release deletes the host document.
    void Release();
    IVurXml* Document() const { return mDocument; }

private:
    IVurXml* mDocument = nullptr;
    std::int32_t mCount = 1;
};

class VurXmlNode : public VurObject
{
public:
    static constexpr int kType = kVurXmlNode;

    // The document is referenced (it may be null, as may the node).
    VurXmlNode(IVurXmlNode* node, VurXmlDocument* document, int type = kType);
    static VurXmlNode* Create(IVurXmlNode* node, VurXmlDocument* document)
    {
        return VurCreateGC<VurXmlNode>(node, document);
    }

    IVurXmlNode* Node() const { return mNode; }
    VurXmlDocument* Document() const { return mDocument; }
    // Lets go of the node and the document (PreDestroy).
    void Detach();

    static void RegisterOps();
    static void CleanNativeFunctions();

protected:
    IVurXmlNode* mNode = nullptr;
    VurXmlDocument* mDocument = nullptr;
};

class VurXml : public VurXmlNode
{
public:
    static constexpr int kType = kVurXml;

    // The document of the source's text when it is a string, else an empty
    // one, from the installed implementation; no document when there is no
    // implementation or it makes none.
    explicit VurXml(VurValue* source);
    static VurXml* Create(VurValue* source) { return VurCreateGC<VurXml>(source); }
    IVurXml* HostDocument() const;

    static void CleanNativeFunctions();
};

class VurXmlAttributes : public VurObject
{
public:
    static constexpr int kType = kVurXmlAttributes;

    // The member table gets one string member per attribute of the node.
    VurXmlAttributes(IVurXmlNode* node, VurXmlDocument* document);
    static VurXmlAttributes* Create(IVurXmlNode* node, VurXmlDocument* document)
    {
        return VurCreateGC<VurXmlAttributes>(node, document);
    }

    IVurXmlNode* Node() const { return mNode; }
    void Detach();

private:
    IVurXmlNode* mNode = nullptr;
    VurXmlDocument* mDocument = nullptr;
    friend class VurXmlNode;
};
