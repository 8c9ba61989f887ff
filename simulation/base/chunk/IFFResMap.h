// The directory of a chunk file while it is open: one list of nodes per type,
// in the order the types were first met, and the bytes lying in free blocks.
// It is also what the file saves into itself on close, through the save
// stream, so that the next open need not walk every block.
#pragma once

#include "simulation/base/chunk/MemoryHandle.h"
#include "simulation/base/chunk/iResFile.h"
#include "simulation/base/common/StackString.h"

#include <climits>
#include <vector>

class ReconBuffer;

struct IFFResNode
{
    int offset = -1; // the block's file offset; -1 while not yet written
    int id = -1;     // holds the 16-bit id
    short flags = -1;
    short storedFlags = -1; // as in the block header
    Memory::HandleNode* handle = nullptr;
    StackString<64> name;
};

struct IFFResList
{
    std::vector<IFFResNode> nodes;
    unsigned int type = 0;
    ResConvertCallback callback = nullptr;
};

class IFFResMap
{
public:
    IFFResMap() = default;
    IFFResMap(const IFFResMap&) = delete;
    IFFResMap& operator=(const IFFResMap&) = delete;
    ~IFFResMap() = default;

    IFFResList* GetResList(unsigned int type, bool create);
    // A default node appended to the type's list (made when missing). The
    // pointer holds until the next node of the type is made or removed.
    IFFResNode* MakeNewNode(unsigned int type);
    // The first untagged node with the id.
    IFFResNode* GetNode(unsigned int type, short id, ResConvertCallback callback);
    // For a non-zero language the node tagged with it first, then the
    // untagged one.
    IFFResNode* GetNodeWithLanguage(unsigned int type, short id, char language, ResConvertCallback callback);
    // The first untagged node of the name, compared without regard to case.
    IFFResNode* GetNode(unsigned int type, const StringBuffer& name, ResConvertCallback callback);
    // 1-based.
    IFFResNode* GetIndNode(unsigned int type, short index, ResConvertCallback callback);
    // The node holding the handle, in any list, and its type (0 for none).
    IFFResNode* GetNode(const Memory::HandleNode* handle, unsigned int* type);

    // A list left empty goes too.
    void RemoveNode(const IFFResNode* node);
    void RemoveAllNodesOfType(unsigned int type);
    void RemoveAllNodes();
    void FreeAllHandles();

    short CountTypes() const { return static_cast<short>(mLists.size()); }
    // 1-based; 0 out of range.
    unsigned int GetIndexedType(short index) const;
    short CountNodes(unsigned int type) const;
    short GetHighestID(unsigned int type, short floor) const;
    // The node at `offset` moves down by delta; a negative delta moves
    // nothing.
    void UpdateOffset(int offset, int delta);
    // Saturates: a fragment size read from a damaged saved directory must not
    // overflow when blocks are freed or taken later.
    void AddToFragSize(int delta)
    {
        long long sum = static_cast<long long>(mFragSize) + delta;
        mFragSize = sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : static_cast<int>(sum);
    }
    int GetFragSize() const { return mFragSize; }
    void SetFragSize(int size) { mFragSize = size; }

    std::vector<IFFResList>& Lists() { return mLists; }
    const std::vector<IFFResList>& Lists() const { return mLists; }

    // The saved form: fragment size, then per list its type and per node
    // offset, id, stored flags and name. Read nodes take their stored flags
    // as current flags and hold no handle.
    void DoStream(ReconBuffer* buffer, int version);

private:
    static void KeepCallback(IFFResList* list, ResConvertCallback callback);

    std::vector<IFFResList> mLists;
    int mFragSize = 0;
};
