// Behaviour trees as the interpreter reads them. A tree is a record of
// big-endian data: a 12-byte header and 20-byte nodes. The readers of object
// data point an ObjectDataBehaviorTree at that record (inside a tree-set
// resource or a chunk); everything here reads it in place, field by field,
// so the record is never copied or swapped.
#pragma once

#include "foundation/io/ByteOrder.h"
#include "simulation/base/common/StackString.h"
#include "simulation/base/objectdata/ObjectData.h"
#include "simulation/base/objectdata/ObjectDataID.h"

#include <algorithm>
#include <cstdint>
#include <vector>

class ReconBuffer;

// Node targets and return codes of a frame.
inline constexpr int kMaxNodeIndex = 250;
inline constexpr int kTargetError = 253;
inline constexpr int kTargetReturnTrue = 254;
inline constexpr int kTargetReturnFalse = 255;

// The 16 operand bytes of a node. Primitives decode them as they need; they
// stay in the tree's byte order.
struct XPrimParam
{
    std::uint8_t bytes[16];

    short GetShort(int i) const { return static_cast<short>(ReadU16BE(bytes + 2 * i)); }
    signed char GetSByte(int i) const { return static_cast<signed char>(bytes[i]); }
};

// Alias of the operands used when they are read as a tree call's.
using BehaviorNodeParam = XPrimParam;

// The operands of a tree call: four argument values, four operand scopes, a
// flags byte and three spare bytes.
class RunSubTreeParam
{
public:
    explicit RunSubTreeParam(const XPrimParam& operands) : mOperands(operands) {}

    short GetValue(int i) const { return mOperands.GetShort(i); }
    signed char GetScope(int i) const { return mOperands.GetSByte(8 + i); }
    signed char GetFlags() const { return mOperands.GetSByte(12); }
    // Arguments are operands to evaluate rather than the values themselves.
    bool UseStdParams() const
    {
        signed char f = GetFlags();
        return f != 0 && f != -1 && (f & 4) != 0;
    }

private:
    const XPrimParam& mOperands;
};

// One node of a tree, 20 bytes.
struct BehaviorNode
{
    std::uint8_t bytes[20];

    // Bit 15 of the stored word carries nothing for the interpreter.
    short GetOpcode() const { return static_cast<short>(ReadU16BE(bytes) & 0x7FFF); }
    // The same word under the name callers that look for the tree a node
    // calls (or the primitive it runs) use.
    short GetTreeID() const { return GetOpcode(); }
    int GetTrueTarget() const { return bytes[2]; }
    int GetFalseTarget() const { return bytes[3]; }
    const XPrimParam* GetOperands() const { return reinterpret_cast<const XPrimParam*>(bytes + 4); }
    XPrimParam* GetOperands() { return reinterpret_cast<XPrimParam*>(bytes + 4); }
};
static_assert(sizeof(BehaviorNode) == 20);
static_assert(sizeof(XPrimParam) == 16);

// Whether a tree call's operands ask for the machine's default parameters.
namespace BehaviorParams
{
bool IsDefaultParam(const BehaviorNodeParam* operands);
}

// The behaviour tree of object data: header accessors over the tree record.
// The readers of the tree-set resource and of chunk files derive from it and
// load; this base loads nothing and serves trees that a caller points it at.
class ObjectDataBehaviorTree : public IObjectDataResource
{
public:
    static constexpr int kHeaderSize = 12;
    static constexpr int kNodeSize = 20;
    // A type-4 tree starts at the node its first parameter names.
    static constexpr int kTypeStartNodeFromParam = 4;
    // The two oldest structure versions of the tree record.
    static constexpr short kStructVersionFixed = -32768;   // four parameters, no locals
    static constexpr short kStructVersionLimited = -32767; // at most four of each

    ObjectDataBehaviorTree() = default;
    ~ObjectDataBehaviorTree() override;
    ObjectDataBehaviorTree(const ObjectDataBehaviorTree&) = delete;
    ObjectDataBehaviorTree& operator=(const ObjectDataBehaviorTree&) = delete;

    // Points the reader at a tree record of `size` bytes (taking it over when
    // owns is set: owned records come from the main heap). Refused, leaving no tree, when the record is shorter than
    // its header or than the nodes its header counts, or counts fewer than
    // none: the accessors below never look past the record.
    bool SetTreeData(std::uint8_t* data, int size, bool owns);
    void ClearTreeData();
    bool HasTreeData() const { return mpTreeData != nullptr; }
    const std::uint8_t* GetTreeData() const { return mpTreeData; }

    // The accessors need tree data.
    short GetStructVersion() const { return static_cast<short>(ReadU16BE(mpTreeData)); }
    short GetNumNodes() const { return static_cast<short>(ReadU16BE(mpTreeData + 2)); }
    std::uint8_t GetType() const { return mpTreeData[4]; }
    // Counts as the tree's structure version reads them (the two oldest
    // versions carried a fixed or limited count). Inline: every tree call
    // reads both.
    int GetNumParams() const { return CountAsStored(mpTreeData[5], 4); }
    int GetNumLocals() const { return CountAsStored(mpTreeData[6], 0); }
    std::uint8_t GetTreeVersion() const { return static_cast<std::uint8_t>(ReadU32BE(mpTreeData + 8) & 0xFF); }
    // Node i; null without tree data or when i is not below the node count.
    const BehaviorNode* GetNode(unsigned int i) const
    {
        if (!mpTreeData || GetNumNodes() <= 0 || i >= static_cast<unsigned int>(GetNumNodes()))
            return nullptr;
        return reinterpret_cast<const BehaviorNode*>(mpTreeData + kHeaderSize + kNodeSize * i);
    }

    int QueryInterface(unsigned int iid, void** out) override;
    // Final and inline: every tree call and return takes and gives back a
    // reference, through the reader's own type.
    unsigned int AddRef() final { return ++mRefCount; }
    unsigned int Release() final
    {
        const unsigned int count = --mRefCount;
        if (count == 0)
            delete this;
        return count;
    }
    unsigned int GetRefCount() const { return mRefCount; }
    ObjectDataID GetDataID() const override { return mDataID; }
    bool LoadFromDataID(const ObjectDataID&) override { return false; }
    bool LoadFromIndex(unsigned int, int) override { return false; }
    int GetSourceKind() const override { return 0; }
    void SetDataID(const ObjectDataID& id) { mDataID = id; }
    unsigned short GetTreeID() const { return mTreeID; }
    void SetTreeID(unsigned short id) { mTreeID = id; }
    // False, with an empty name copied, when no name is set.
    bool GetResourceName(StringBuffer& out) const override;
    bool SetResourceName(const StringBuffer& name) override;

protected:
    // A count of the header as the structure version reads it: the fixed
    // version's is `fixed`, the limited version's at most four.
    int CountAsStored(int stored, int fixed) const
    {
        const short version = GetStructVersion();
        if (version == kStructVersionFixed)
            return fixed;
        return version == kStructVersionLimited ? std::min(stored, 4) : stored;
    }

    unsigned int mRefCount = 0;
    unsigned short mTreeID = 0;
    bool mOwnsData = false;
    StackString<64> mResourceName;
    std::uint8_t* mpTreeData = nullptr;
    ObjectDataID mDataID;
};

class Language;
class ObjSelector;
class ObjectDataBehaviorConstants;

// The behaviour of an object kind: its trees in three namespaces told apart
// by the tree id, their nodes and their constants. Behaviours are counted
// references; the object-class layer makes the kinds that read tree sets
// and chunk files. The interpreter only needs GetNodeRef and GetTree, which
// a test behaviour may answer from trees of its own.
class Behavior : public IConsoleUnknown
{
public:
    enum TreeClass : short
    {
        kPrimitiveClass = 0,
        kGlobalClass = 1,
        kPrivateClass = 2,
        kSemiGlobalClass = 3,
    };
    static constexpr short kFirstGlobalTree = 256;
    static constexpr short kFirstPrivateTree = 4096;
    static constexpr short kFirstSemiGlobalTree = 8192;
    static constexpr short kLastTree = 9000;
    static constexpr int kCachedTreeCount = 3;

    Behavior() = default;
    Behavior(const Behavior&) = delete;
    Behavior& operator=(const Behavior&) = delete;
    // Drops this behaviour's share of the tree cache when it was initialised.
    ~Behavior() override;

    int QueryInterface(unsigned int iid, void** out) override;
    unsigned int AddRef() override { return static_cast<unsigned int>(++mRefCount); }
    unsigned int Release() override;
    int GetRefCount() const { return mRefCount; }

    // Records the language and the selector and takes a share of the tree
    // cache. The namespaces must be set (SetNamespaces) before trees are
    // looked up.
    virtual void Init(Language* lang, ObjSelector* selector);
    // Final and inline: the tree machine asks it on every tree call.
    virtual int GetResFileID(short treeId) final
    {
        switch (GetTreeClass(treeId))
        {
        case kGlobalClass:
            return static_cast<int>(GetGlobNamespaceID());
        case kPrivateClass:
            return static_cast<int>(mNamespace);
        case kSemiGlobalClass:
            return static_cast<int>(mSemiGlobalNamespace);
        default:
            return -1;
        }
    }
    virtual short CountTrees(short) { return 0; }
    virtual bool GetTreeByIndex(int, short, ObjectDataBehaviorTree**) { return false; }
    virtual short GetTreeIDByName(const char*) { return 0; }

    unsigned int GetNamespaceID() const { return mNamespace; }
    unsigned int GetSemiGlobalNamespaceID() const { return mSemiGlobalNamespace; }
    static unsigned int GetGlobNamespaceID();
    void SetNamespaces(unsigned int own, unsigned int semiGlobal)
    {
        mNamespace = own;
        mSemiGlobalNamespace = semiGlobal;
    }
    ObjSelector* GetSelector() const { return mpSelector; }
    Language* GetLanguage() const { return mpLanguage; }

    static short GetTreeClass(short treeId)
    {
        if (treeId < kFirstGlobalTree || treeId > kLastTree)
            return kPrimitiveClass;
        if (treeId < kFirstPrivateTree)
            return kGlobalClass;
        if (treeId < kFirstSemiGlobalTree)
            return kPrivateClass;
        return kSemiGlobalClass;
    }
    static short GetBaseID(short treeClass);

    // Points *tree (made when null) at tree `id`; load reads it afresh,
    // otherwise the namespace's held tree set is used. Non-zero on success.
    virtual int GetTree(short id, ObjectDataBehaviorTree** tree, bool load);
    virtual int GetNode(short tree, short node, BehaviorNode* out);
    // Node `node` of tree `tree` through the shared cache of recently used
    // trees; 0 when the tree or the node is missing. The node lives in the
    // loaded tree data, not in the cache's reader, so it stays valid while
    // its tree set is held however many trees are looked up meanwhile.
    virtual int GetNodeRef(short tree, short node, BehaviorNode** out);
    bool IsNodeReachable(short treeId, int node);
    int GetCumulativeTreeVersion(short treeId);
    bool GetConstants(short id, ObjectDataBehaviorConstants** out);

    // The shared cache, most recently used first; empty while no behaviour
    // is initialised.
    static const std::vector<ObjectDataBehaviorTree*>& GetCachedTrees() { return s_cachedTrees; }
    static int GetCacheTreesRefCount() { return s_cacheTreesRefCount; }

protected:
    ObjSelector* mpSelector = nullptr;
    Language* mpLanguage = nullptr;
    int mLanguageValue = 0;

private:
    static std::vector<ObjectDataBehaviorTree*> s_cachedTrees;
    static int s_cacheTreesRefCount;

    int mRefCount = 0;
    bool mInitialised = false;
    unsigned int mNamespace = kNoObjectFile;
    unsigned int mSemiGlobalNamespace = kNoObjectFile;
};

// Saves a frame's behaviour as an identifier and finds it again on loading;
// the object catalogue implements it.
class BehaviorFinder
{
public:
    virtual ~BehaviorFinder();
    virtual void ReconBehavior(Behavior** behavior, ReconBuffer* buffer, int version) = 0;
};
