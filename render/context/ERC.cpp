// The recording protocol: lists, commands, entries and blocks, queued model
// matrices, ending and sending a list.
#include "render/context/ERC.h"

#include "foundation/memory/QZHeap.h"
#include "foundation/text/Printf.h"

#include <cstring>

// Holds no list yet: until Init has run, NewEntry returns null and nothing is recorded.
ERC::ERC() = default;

ERC::~ERC()
{
    // A context that still holds a list owns it; a closed one has handed it
    // over.
    if (mpDL)
        _pGfx->Destroy(mpDL);
}

void ERC::Init(RCMode mode)
{
    mMode = mode;
    SetVertexMorphingOnOrOff(true);
    // The old pointer is overwritten, not destroyed, so a list still held has to be handed over
    // first; Send clears mpDL before it calls here.
    mpDL = _pGfx->AllocDisplayList(mode);
    mFailed = false;
    mpCurrent = nullptr;
    mEntriesLeft = 0;
    void* block = mpDL ? mpDL->AllocFlushable(kDLBlockBytes, kDLBlockAlignment) : nullptr;
    if (block)
    {
        ++mBlockCount;
        mpDL->SetStart(static_cast<EDLEntry*>(block));
        mpCurrent = static_cast<EDLEntry*>(block);
        mEntriesLeft = kDLBlockEntries;
    }
    else
    {
        mFailed = true;
        Printf("ERC::Init: no display list or first block for context \"%s\"; it records nothing\n", mName.c_str());
    }
    mTerminated = false;
    mHasCommands = false;
    mOpenCount = 0;
    mCommandKind = kStateCommand;
    mHighestIndex = -1;
}

// Hands out n entries in a row, not split across blocks, and leaves them uncleared; Record does
// the clearing.
EDLEntry* ERC::NewEntry(int n)
{
    if (!mpCurrent || n <= 0 || n >= kDLBlockEntries)
        return nullptr;
    // Strictly more, so one slot stays free for a Goto or End: with 5 left, 4 entries fit, but 5
    // go to a new block.
    if (mEntriesLeft > n)
    {
        EDLEntry* entry = mpCurrent;
        mpCurrent += n;
        mEntriesLeft -= n;
        return entry;
    }
    auto* block = static_cast<EDLEntry*>(mpDL->AllocFlushable(kDLBlockBytes, kDLBlockAlignment));
    if (!block)
    {
        // The reserved slot ends the list instead of chaining it: what was
        // recorded still runs, and nothing more is written until Init.
        std::memset(mpCurrent, 0, sizeof(EDLEntry));
        mpCurrent->op = DL_End;
        mpCurrent = nullptr;
        mEntriesLeft = 0;
        mFailed = true;
        Printf("ERC::NewEntry: no block for %d more entries of context \"%s\" after %d blocks; the list ends here\n", n,
               mName.c_str(), mBlockCount);
        return nullptr;
    }
    ++mBlockCount;
    // mpCurrent still marks the reserved slot of the old block, so the Goto is written before the
    // pointer moves on.
    std::memset(mpCurrent, 0, sizeof(EDLEntry));
    mpCurrent->op = DL_Goto;
    mpCurrent->SetWordPtr(block);
    mpCurrent = block + n;
    mEntriesLeft = kDLBlockEntries - n;
    return block;
}

EDLEntry* ERC::Record(EDLOp op, int n)
{
    EDLEntry* entry = NewEntry(n);
    if (!entry)
        return nullptr;
    std::memset(entry, 0, sizeof(EDLEntry) * static_cast<std::size_t>(n));
    entry->op = op;
    return entry;
}

// Two ModelMatrixId calls and then a geometry command take the open count to 1, 1, back to 0 at
// the flush, up and down again for the setup, and to 1 until the geometry command ends.
void ERC::BeginCommand(int kind, int primitive)
{
    (void)primitive;
    int previous = mCommandKind;
    mCommandKind = kind;
    // Flushing comes first, so the matrices stand before the geometry setup and the new command in
    // the list.
    if (previous == kMatrixCommand && kind != kMatrixCommand)
        FlushQueuedMatrices();
    if (kind == kGeometryCommand && previous != kGeometryCommand)
        GeometrySetup();
    // Consecutive matrix calls stay one open command until the flush.
    if (!(previous == kMatrixCommand && kind == kMatrixCommand))
        ++mOpenCount;
}

void ERC::EndCommand()
{
    mHasCommands = true;
    --mOpenCount;
}

// Counts itself directly instead of through BeginCommand, which has already set the command kind.
void ERC::GeometrySetup()
{
    ++mOpenCount;
    Record(DL_GeometrySetup, 1);
    EndCommand();
}

// Writes the matrices before the indices that pick from them. A null copy drops the matrix record
// but not the palette one. The final EndCommand closes the command that the first matrix call of
// the run left open.
void ERC::FlushQueuedMatrices()
{
    if (mMatricesQueued)
    {
        mMatricesQueued = false;
        if (mpQueuedMatrices)
        {
            if (EDLEntry* e = Record(DL_ModelMatrices, 1))
            {
                e->b1 = static_cast<std::uint8_t>(mQueuedMatrixCount);
                e->SetWordPtr(mpQueuedMatrices);
            }
        }
    }
    if (mPaletteQueued)
    {
        mPaletteQueued = false;
        if (EDLEntry* e = Record(DL_ModelMatrixIndices, 1))
        {
            e->SetWordBytes(static_cast<unsigned int>(mQueuedPalette[0]), static_cast<unsigned int>(mQueuedPalette[1]),
                            static_cast<unsigned int>(mQueuedPalette[2]), static_cast<unsigned int>(mQueuedPalette[3]));
        }
    }
    EndCommand();
}

void ERC::ModelMatrixList(const EMat4* m, int n)
{
    BeginCommand(kMatrixCommand, 0);
    // The copy lives in the list, so the caller may reuse its array. A second call before the
    // flush replaces the first.
    mpQueuedMatrices =
        static_cast<const EMat4*>(n > 0 && m ? AllocAndCopy(m, n * static_cast<int>(sizeof(EMat4))) : nullptr);
    mQueuedMatrixCount = n;
    for (int& slot : mQueuedPalette)
        slot = kPaletteEmpty;
    mMatricesQueued = true;
    mPaletteQueued = true;
}

void ERC::ModelMatrixIndex(int slot, int index)
{
    // The unsigned cast makes a negative index huge, so it fails the range test just as 254 and
    // 255 do. A highest index of 12 makes Terminate report 13 matrices needed.
    if (static_cast<unsigned int>(index) <= kHighestMatrixIndex && index > mHighestIndex)
        mHighestIndex = index;
    BeginCommand(kMatrixCommand, 0);
    if (slot >= 0 && slot < 4)
        mQueuedPalette[slot] = index;
    mPaletteQueued = true;
}

void ERC::ModelMatrices(const EMat4* m, int n)
{
    ModelMatrixList(m, n);
    // With n = 3 the palette becomes 0, 1, 2, 255.
    for (int i = 0; i < n && i < 4; ++i)
        mQueuedPalette[i] = i;
    if (n - 1 > mHighestIndex)
        mHighestIndex = n - 1;
    mPaletteQueued = true;
}

void ERC::ModelMatrixId()
{
    ModelMatrixIndex(0, kPaletteIdentity);
}

// Beginning a state command flushes queued matrices ahead of DL_End. Shrinking follows the End
// record, because it copies just what lies before mpCurrent.
void ERC::Terminate()
{
    BeginCommand(kStateCommand, 0);
    Record(DL_End, 1);
    mTerminated = true;
    if (mpDL)
    {
        mpDL->SetTerminated(true);
        mpDL->SetMatricesNeeded(mHighestIndex + 1);
    }
    if (mMode == RC_RETAINED)
        ShrinkSmallDisplayList();
    EndCommand();
}

void ERC::ShrinkSmallDisplayList()
{
    if (!mpDL || mFailed || !mpCurrent || mBlockCount != 1 || mEntriesLeft < 1)
        return;
    EDLEntry* start = mpDL->GetStart();
    auto bytes = static_cast<unsigned long>(mpCurrent - start) * sizeof(EDLEntry);
    QZHeap* heap = mpDL->GetAllocHeap();
    void* copy = heap->MallocWrapper(bytes, 0);
    // Without memory for the copy, the list stays in its full block, complete as it is.
    if (!copy)
        return;
    std::memcpy(copy, start, bytes);
    // The group has to give up the old block before it is freed here, or both would release it.
    mpDL->GetBlockGroup().RemoveAllocExternal(start);
    heap->Free(start);
    mpDL->SetStart(static_cast<EDLEntry*>(copy));
    mpDL->AllocFlushableExternal(copy);
    // The list is finished; nothing may be written past its copy.
    mpCurrent = nullptr;
    mEntriesLeft = 0;
}

void ERC::Send()
{
    if (!mHasCommands || mTerminated)
        return;
    Terminate();
    EAllocGroup keep(EAllocGroup::kDefaultBlockSize);
    EDL* list = mpDL;
    if (list)
        keep.MoveContents(list->GetPayloadGroup());
    // Cleared before Execute, so the context no longer owns the list it hands over.
    mpDL = nullptr;
    _pGfx->Execute(list, true);
    // Recording goes on in immediate mode, whatever mode the context had.
    Init(RC_IMMEDIATE);
    // The processor may still read what the sent list pointed to: it lives as
    // long as the fresh list.
    if (mpDL)
        mpDL->GetPayloadGroup().MoveContents(keep);
}

void ERC::Validate()
{
    if (mpDL)
        mpDL->Validate();
}

void* ERC::Alloc(int size, int align)
{
    return mpDL ? mpDL->Alloc(size, align) : nullptr;
}

void* ERC::AllocAndCopy(const void* src, int size)
{
    if (!src || size <= 0)
        return nullptr;
    void* copy = Alloc(size, 32);
    if (copy)
        std::memcpy(copy, src, static_cast<std::size_t>(size));
    return copy;
}

void* ERC::AllocFlushable(int size, int align)
{
    return mpDL ? mpDL->AllocFlushable(size, align) : nullptr;
}

void ERC::AllocFlushableExternal(void* block, int size)
{
    (void)size;
    if (mpDL)
        mpDL->AllocFlushableExternal(block);
}
