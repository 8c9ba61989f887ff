// A skeleton: the ordered nodes with their hierarchy, rest placement and
// names, a bounding sphere, and the map that pairs each left-side node with
// its right-side twin for mirrored animation.
#pragma once

#include "engine/resource/EResourceFormats.h"
#include "engine/resource/EResourceTypes.h"
#include "foundation/containers/ERedBlackTree.h"
#include "foundation/containers/TArray.h"
#include "foundation/math/EBound.h"
#include "foundation/math/EMat4.h"
#include "foundation/math/EQuat.h"
#include "foundation/text/EString.h"

class EStream;

class ECharacterNode
{
public:
    static void* operator new(std::size_t size) { return HeapOperatorNew(ResourceHeap(), size); }
    static void operator delete(void* pointer)
    {
        if (pointer)
            ResourceHeap()->Free(pointer);
    }
    // The fewest bytes a node record can take in a file.
    static constexpr unsigned int kMinFileSize = 4 + 4 + 12 + 16 + 1 + 64 + 64 + 1;

    // False, with the stream in error, on a record the data does not hold.
    bool Read(EStream& stream);

    const char* GetNodeName() const { return mName.c_str(); }
    // The parent's index; -1 for the root.
    int GetParent() const { return static_cast<int>(mFirst); }
    const EVec3& GetBindPosition() const { return mRestPosition; }
    EQuat GetBindRotation() const { return EQuat(mBlock[0], mBlock[1], mBlock[2], mBlock[3]); }
    const EMat4& GetBindOrientation() const { return mMatrix1; }
    const EMat4& GetScaleAxes() const { return mMatrix2; }
    bool IsPureTranslation() const { return mFlag; }
    // Where the node stands at rest in the body's space: its rest
    // translation alone, or the bind orientation followed by it.
    EMat4 BindPlacement() const;

    unsigned int mFirst = 0;
    TArray<int, TArrayERCharacterAllocator> mIndices;
    EVec3 mRestPosition;
    float mBlock[4] = {};
    EMat4 mMatrix1;
    EMat4 mMatrix2;
    // The placement is the rest translation alone when set; otherwise the
    // first matrix followed by it.
    bool mFlag = false;
    EString mName;
};

using eAnimMirrorAxis = int;

class ERCharacter : public EResource
{
    ESTORABLE_DECLARE(ERCharacter)
    ERESOURCE_MANAGER_ALLOCATED(_characterman)

public:
    static constexpr unsigned int kVersion = EFormats::kCharacters.maxVersion;

    ERCharacter() = default;
    ~ERCharacter() override;

    void Load(EFile& file) override;
    void Refresh(EFile* file) override;
    // Reads the data header (or, when it is refused, the old form's text
    // prefix) and the skeleton within `size` bytes (0: up to the end of the
    // file). False, with the skeleton empty and the reason printed, on data
    // that does not hold what its counts claim.
    bool LoadCharacter(EFile& file, unsigned int size);
    // The skeleton from a payload alone.
    bool ReadPayload(EStream& stream);

    void InitializeMirrorBones();
    void AddMirrorBonePair(unsigned int a, unsigned int b);

    int GetNodeCount() const { return mNodes.GetSize(); }
    const ECharacterNode* GetNode(int i) const { return i >= 0 && i < mNodes.GetSize() ? mNodes[i] : nullptr; }
    const EBoundSphere& GetBoundSphere() const { return mBoundSphere; }
    unsigned int GetTrailingValue() const { return mTrailingValue; }
    const TRedBlackTree<unsigned int, unsigned int>& GetMirrorMap() const { return mMirrorMap; }
    void SetMirrorAxis(eAnimMirrorAxis axis) { mMirrorAxis = axis; }
    eAnimMirrorAxis GetMirrorAxis() const { return mMirrorAxis; }

private:
    void FreeNodes();

    TArray<ECharacterNode*, TArrayERCharacterAllocator> mNodes;
    EBoundSphere mBoundSphere;
    unsigned int mTrailingValue = 0;
    TRedBlackTree<unsigned int, unsigned int> mMirrorMap;
    eAnimMirrorAxis mMirrorAxis = 0;
};

extern ETypeInfo* gpTypeInfo_ERCharacter;

class ECharacterManager : public EResourceManager
{
public:
    unsigned int GetPageSize() override { return 0x1000; }
    QZHeap* GetHeap() override { return ResourceHeap(); }
    bool CanCache(EResource*) override { return true; }
    EResource* AllocateAndLoadResource(EFile* file, unsigned int size, unsigned int id) override;
};
