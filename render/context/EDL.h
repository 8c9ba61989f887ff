// A display list: the entry blocks a render context recorded, the copies of
// the data its entries point to, and what it references.
#pragma once

#include "foundation/containers/ENodeList.h"
#include "foundation/memory/EAllocGroup.h"
#include "render/context/EDLEntry.h"

#include <cstddef>
#include <cstdint>

class ETexture;
class QZHeap;

class EDL
{
public:
    // Block sizes of the payload and block groups: the base device's and the
    // console device's (twice the console's figures: host entries are twice
    // as large).
    static constexpr int kBaseBlockSize = 8192;
    static constexpr int kConsoleBlockSize = 2048;

    explicit EDL(int blockSize = kBaseBlockSize);
    virtual ~EDL();
    EDL(const EDL&) = delete;
    EDL& operator=(const EDL&) = delete;

    // Lists come from the console engine's list pool while it has room, else
    // from the model heap; null when neither has room.
    static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* p);

    EDLEntry* GetStart() const { return mpStart; }
    void SetStart(EDLEntry* start) { mpStart = start; }

    // Payload memory: copies the entries point to, freed with the list.
    void* Alloc(int size, int align) { return mPayload.Alloc(size, align); }
    void AllocExternal(void* block) { mPayload.AllocExternal(block); }
    // Entry blocks. Virtual so that a test list can refuse a block.
    virtual void* AllocFlushable(int size, int align) { return mBlocks.Alloc(size, align); }
    void AllocFlushableExternal(void* block) { mBlocks.AllocExternal(block); }
    QZHeap* GetAllocHeap() const { return mPayload.GetAllocHeap(); }
    EAllocGroup& GetPayloadGroup() { return mPayload; }
    EAllocGroup& GetBlockGroup() { return mBlocks; }

    // Validates every referenced texture and, recursively, every referenced
    // list.
    void Validate();
    bool HasReferences() const { return !mTextures.IsEmpty() || !mLists.IsEmpty(); }
    void AddTextureReference(ETexture* texture) { mTextures.AddTail(texture); }
    // The called list joins the referenced lists; a null joins the textures.
    void AddDisplayListReference(EDL* list);
    const TNodeList<ETexture*>& GetReferencedTextures() const { return mTextures; }
    const TNodeList<EDL*>& GetReferencedLists() const { return mLists; }

    bool IsTerminated() const { return mTerminated; }
    void SetTerminated(bool on) { mTerminated = on; }
    int GetVertexCount() const { return mVertexCount; }
    void AddVertexCount(int n) { mVertexCount += n; }
    int GetMatricesNeeded() const { return mMatricesNeeded; }
    void SetMatricesNeeded(int n) { mMatricesNeeded = n; }

private:
    EAllocGroup mPayload;
    EAllocGroup mBlocks;
    TNodeList<ETexture*> mTextures;
    TNodeList<EDL*> mLists;
    EDLEntry* mpStart = nullptr;
    bool mTerminated = false;
    int mVertexCount = 0;
    int mMatricesNeeded = 0;
};

// The console device's list; it adds nothing but its type.
class ENgcDL : public EDL
{
public:
    ENgcDL() : EDL(kConsoleBlockSize) {}
};

// Frees a retained list through the device; with wait, the device is flushed
// first so that the graphics processor no longer reads it.
void DeallocateDisplayList(EDL* list, bool wait);
