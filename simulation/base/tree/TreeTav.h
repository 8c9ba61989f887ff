// The behaviour-tree machine every simulated object carries: a stack of
// frames, each running one tree of a Behavior at one node. Primitive nodes
// (opcode below 256) are executed by the object class through TryElement;
// higher opcodes call the tree of that id. Simulate runs nodes until a
// primitive waits for the next tick or something fails; RunCheckTree runs a
// tree to its end at once on top of whatever the machine is doing.
//
// Frames and small value blocks come from two fixed pools shared by every
// machine, so a tick never touches a heap for them. A pool that runs dry
// refuses the call that needed it, which the machine reports as a tree that
// cannot be entered: nothing is ever written through a missing block.
#pragma once

#include "foundation/memory/EFixedPool.h"
#include "simulation/base/tree/BehaviorTree.h"

#include <cstring>
#include <vector>

class ReconBuffer;
class TreeTav;
class ITavInstance;

// Eight values: the parameter or local block of a tree with 1 to 8 of them.
struct StdPrmChunk
{
    short values[8];
};

class StackElem
{
public:
    static constexpr unsigned short kBreakMark = 0x8000;
    static constexpr short kSeparator = -1;
    // Blocks of up to this many values come from the chunk pool.
    static constexpr int kChunkValues = 8;
    // Counts are stored in signed bytes; larger ones would read as negative.
    static constexpr int kMaxValues = 127;
    // Fill patterns of pool frames and chunks, so a stale pointer into a
    // frame or a block shows at once in a debugger.
    static constexpr unsigned char kFillHandedOut = 0xCD;
    static constexpr unsigned char kFillReturned = 0xDD;

    // A frame that owns nothing: no tree, no behaviour, no blocks. Pool
    // frames are not constructed: they are set up (Setup) or cleared.
    StackElem() { Clear(); }

    // -1 for a separator frame, else the tree id without the break mark.
    short GetTreeID() const { return treeWord == 0xFFFF ? kSeparator : static_cast<short>(treeWord & 0x7FFF); }
    // -1 is stored as is; any other id keeps the current break mark.
    void SetTreeID(short tree);
    bool GetBreak() const { return treeWord != 0xFFFF && (treeWord & kBreakMark) != 0; }
    void SetBreak(bool on);
    bool IsSeparator() const { return treeWord == 0xFFFF; }

    // Copies another frame's fields into this fresh pool frame with new
    // zeroed blocks of the other frame's counts, then up to paramCount of
    // the given parameters. False, with no blocks, when a block is not to
    // be had.
    bool Setup(const StackElem* source, const short* parameters, int paramCount);

    // A pool frame filled with the pool's hand-out pattern, or null when the
    // pool is empty. Inline, as is the free: every tree call and return
    // takes and gives back a frame.
    static StackElem* PoolAlloc();
    // A pool frame as PoolAlloc then Clear leave it (the hand-out pattern
    // left only between the fields), in one copy; null when the pool is
    // empty.
    static StackElem* PoolAllocCleared();
    // Frees the frame's blocks and the frame; null is ignored.
    static void PoolFree(StackElem* frame);
    // Gives back a block of n values: a chunk (filled with the return
    // pattern) up to kChunkValues, else the heap's; null is ignored.
    static void ReturnBlock(short* block, int n);

    // Replace the block by a zeroed one of n values (clamped to 0..127; 0
    // leaves none). False, with count 0 and no block, when none is to be had.
    bool SetNbParams(int n);
    bool SetNbLocals(int n);
    signed char GetNbParams() const { return numParams; }
    signed char GetNbLocals() const { return numLocals; }
    void FreeParams()
    {
        ReturnBlock(params, numParams);
        params = nullptr;
        numParams = 0;
    }
    void FreeLocals()
    {
        ReturnBlock(locals, numLocals);
        locals = nullptr;
        numLocals = 0;
    }
    void SetEntryPointInteraction(bool on) { entryPointInteraction = on; }

    // One frame of the machine's save record.
    void ReconStream(ReconBuffer* buffer, int version, BehaviorFinder* finder);

    // A frame that owns nothing, for building a frame to push.
    void Clear()
    {
        treeWord = 0;
        node = 0;
        stackObject = 0;
        behavior = nullptr;
        primitiveState = 0;
        interactionMark = 0;
        numLocals = 0;
        numParams = 0;
        locals = nullptr;
        params = nullptr;
        entryPointInteraction = false;
        ForgetReader();
    }

    // Node `node` of the frame's tree, or null when the tree or the node is
    // missing. The frame holds a reader of its tree from the first look-up
    // (or from its entry) until it is freed, so a node is an index into the
    // tree; the reader is taken afresh when the frame's behaviour or tree id
    // changes under it.
    BehaviorNode* GetNode()
    {
        // The held reader of the frame's own tree answers by index, inline:
        // what every node of a running tree takes.
        if (readerNodes && readerBehavior == behavior && readerTree == treeWord && node >= 0 && node < readerNodeCount)
            return readerNodes + node;
        return FetchNode();
    }
    // Gives back the held reader.
    void DropReader()
    {
        GiveBackReader();
        ForgetReader();
    }
    // Holds `taken` (with a reference that is now the frame's), a reader of
    // the frame's tree with tree data, taken for `forBehavior`.
    void HoldReader(ObjectDataBehaviorTree* taken, Behavior* forBehavior);
    // The same with the tree word (without the break mark) and the node
    // count the caller has read already.
    void HoldReader(ObjectDataBehaviorTree* taken, Behavior* forBehavior, unsigned short tree, short nodeCount);

    unsigned short treeWord;
    // Node index 0..250, or the frame's return code once its tree finished.
    short node;
    // The object the tree works on; trees it calls inherit it.
    short stackObject;
    Behavior* behavior;
    // Kept by a primitive across ticks; non-zero while the primitive waits
    // for the result of a tree it called.
    int primitiveState;
    // Set by a person's idle primitive once it started the queued
    // interaction from this frame.
    int interactionMark;
    signed char numLocals;
    signed char numParams;
    short* locals;
    short* params;
    bool entryPointInteraction;
    // The held reader and what it was taken for; never saved.
    ObjectDataBehaviorTree* reader;
    Behavior* readerBehavior;
    // The tree word the reader was taken for: a break mark set since sends
    // the next node the long way, which answers the same node.
    unsigned short readerTree;
    // The reader's nodes and their count, read once when it was taken.
    BehaviorNode* readerNodes;
    short readerNodeCount;
    // The nodes of it that run as nodes (a higher index is a return code):
    // one unsigned compare tells a node the loop may run straight. Zero
    // while no reader is held.
    unsigned short readerRunCount;

private:
    // Gives back the held reader's reference, leaving the fields as they
    // are. A reader other frames share is never kept (the stash takes only
    // one that nothing else holds): its reference goes back at once, inline.
    void GiveBackReader()
    {
        if (!reader)
            return;
        if (reader->GetRefCount() > 1)
            reader->Release();
        else
            KeepOrRelease();
    }
    // The held reader, which nothing else holds, kept for the next frame of
    // its tree or given back.
    void KeepOrRelease();
    static void ReturnHeapBlock(short* block);
    // Forgets the held reader without giving it back.
    void ForgetReader()
    {
        reader = nullptr;
        readerBehavior = nullptr;
        readerTree = 0;
        readerNodes = nullptr;
        readerNodeCount = 0;
        readerRunCount = 0;
    }
    // GetNode the long way: takes the reader when the frame holds none or
    // one of another tree.
    BehaviorNode* FetchNode();
};

// While one is open (the simulator's pass over the objects), the readers the
// frames give up are kept, one a tree, and every later frame entering that
// tree reads through its kept reader, so a tree call takes no reference on
// the tree set through the resource manager's lock, nor gives one back. The
// kept readers outlive the pass: the next tick enters the same trees. Each holds its tree set, so
// they are given back (GiveBackAll) wherever the trees a file id names may
// change or their sets may go: the object files' namespace records flushed,
// the folder of object files replaced, a reader kind registered, the game's
// end. Nests.
class TreeReaderStash
{
public:
    TreeReaderStash();
    ~TreeReaderStash();
    TreeReaderStash(const TreeReaderStash&) = delete;
    TreeReaderStash& operator=(const TreeReaderStash&) = delete;

    // Releases every kept reader.
    static void GiveBackAll();
    static int CountKept();
};

extern TFixedPool<StackElem, 10500> gStackElemPool;
extern TFixedPool<StdPrmChunk, 8000> gStdPrmChunkPool;

class TreeStack
{
public:
    explicit TreeStack(TreeTav* owner) : mpOwner(owner) {}
    ~TreeStack();
    TreeStack(const TreeStack&) = delete;
    TreeStack& operator=(const TreeStack&) = delete;

    void Initialize(int depth) { mFrames.reserve(static_cast<std::size_t>(depth > 0 ? depth : 0)); }
    // Copies the frame into a pool frame (Setup) and appends it; false when
    // the pools cannot supply it.
    bool Push(const StackElem* frame, const short* parameters, int paramCount);
    // An empty stack is error 1001 on the owner.
    [[gnu::always_inline]] void Pop()
    {
        if (mFrames.empty())
            return Underflow();
        StackElem::PoolFree(mFrames.back());
        mFrames.pop_back();
    }
    void Reset();
    StackElem* GetNthFrame(int n) const;
    StackElem* GetTop() const { return mFrames.empty() ? nullptr : mFrames.back(); }
    int GetStackSize() const { return static_cast<int>(mFrames.size()); }
    // A fresh pool frame that owns nothing, appended; null when the pool is
    // empty. Inline: every tree call takes one.
    [[gnu::always_inline]] StackElem* GetNewFrame()
    {
        if (mFrames.size() == mFrames.capacity())
            Grow();
        StackElem* fresh = StackElem::PoolAllocCleared();
        if (!fresh)
            return nullptr;
        mFrames.push_back(fresh);
        return fresh;
    }

    // The machine's frames in the save record. A failed read leaves the
    // stack empty.
    void ReconStream(ReconBuffer* buffer, int version, BehaviorFinder* finder);

private:
    // Out of line, so that the inline paths keep no room for them.
    void Underflow();
    void Grow();

    std::vector<StackElem*> mFrames;
    TreeTav* mpOwner;
};

// The bytes of a pool frame just handed out and cleared.
struct FreshFrameImage
{
    alignas(StackElem) unsigned char bytes[sizeof(StackElem)];
};
extern const FreshFrameImage kFreshFrame;

inline StackElem* StackElem::PoolAllocCleared()
{
    void* block = gStackElemPool.Alloc();
    if (!block)
        return nullptr;
    std::memcpy(block, kFreshFrame.bytes, sizeof(StackElem));
    return static_cast<StackElem*>(block);
}

inline StackElem* StackElem::PoolAlloc()
{
    void* block = gStackElemPool.Alloc();
    if (!block)
        return nullptr;
    std::memset(block, kFillHandedOut, sizeof(StackElem));
    return static_cast<StackElem*>(block);
}

inline void StackElem::ReturnBlock(short* block, int n)
{
    if (!block)
        return;
    if (n <= kChunkValues)
    {
        std::memset(block, kFillReturned, sizeof(StdPrmChunk));
        gStdPrmChunkPool.Free(block);
    }
    else
    {
        ReturnHeapBlock(block);
    }
}

[[gnu::always_inline]] inline void StackElem::PoolFree(StackElem* frame)
{
    if (!frame)
        return;
    // The frame's fields are not cleared on the way: the return pattern
    // covers them all at the end.
    ReturnBlock(frame->locals, frame->numLocals);
    ReturnBlock(frame->params, frame->numParams);
    frame->GiveBackReader();
    std::memset(static_cast<void*>(frame), kFillReturned, sizeof(StackElem));
    gStackElemPool.Free(frame);
}

// Hands out the object's instance to the machine.
class TavInstanceProvider
{
public:
    virtual ~TavInstanceProvider();
    virtual ITavInstance* GetITavInstance() = 0;
};

class TreeTav
{
public:
    // What a primitive answers from TryElement.
    enum PrimResult
    {
        kPrimFalse = 0,
        kPrimTrue = 1,
        kPrimWait = 2,
        kPrimContinue = 3,
        kPrimStop = 4,
        kPrimError = -1,
    };

    // The outcome of one step of the machine.
    enum ActionResult
    {
        kActionContinue,
        kActionWait,
        kActionFail,
    };

    // Interpreter error codes.
    enum ErrorCode : short
    {
        kErrCannotEnterTree = 1000,
        kErrStackUnderflow = 1001,
        kErrBadTransition = 1100,
        kErrIterationLimit = 1101,
        kErrMissingNode = 1102,
        kErrCheckTreeWaited = 1103,
    };

    // Operands a tree call evaluates into arguments.
    static constexpr int kCallArgs = 4;
    // The values a call passes when its operands are taken as they stand or
    // when it passes the default block (the object's temporaries).
    static constexpr int kCallValues = 8;
    static constexpr int kFirstTreeOpcode = 256;

    // Primitives one tick of a tree may run before it stops with an error;
    // a debug option edits it.
    static short sMaxIterations;
    // The debug options of the slow-primitive watch: whether it is on, the
    // milliseconds a primitive and a whole tick may take before it speaks,
    // and whether it only traces rather than breaks.
    static bool sTestingTooLongInPrim;
    static float sTooLongInPrimTime;
    static float sTooLongInTickTime;
    static bool sTraceOnlyOnPrimBreak;
    // False while a check tree runs; primitives consult it.
    static bool sInMainTav;
    static bool IsExecutingInMainTav() { return sInMainTav; }
    // Debug switch: a tree called by a name whose string table is missing
    // stops with an error instead of answering false.
    static bool sBreakOnCallTreeStringFailure;
    static bool BreakOnCallTreeStringFailure() { return sBreakOnCallTreeStringFailure; }

    TreeTav();
    virtual ~TreeTav();
    TreeTav(const TreeTav&) = delete;
    TreeTav& operator=(const TreeTav&) = delete;

    // Executes primitive `opcode` for the frame (PrimResult). A primitive
    // answering kPrimError has stored its code (SetError) and told Error.
    virtual int TryElement(StackElem* frame, short opcode, XPrimParam* operands) = 0;
    // Told of every error the machine raises, after the code is stored.
    virtual void Error(short code) = 0;
    virtual void StackJustPopped() {}
    virtual void PrePop(const StackElem&) {}
    // Evaluates an operand into a 16-bit value; the base cannot.
    virtual int InterpValue(short scope, short data, const short** sp, float** fp, short* out, short** wp);
    virtual ActionResult HandleBreakpoint(StackElem* frame, BehaviorNode* node);
    virtual bool RunCheckTree(Behavior* behavior, short stackObject, short treeId, short* params);
    // defaultParams: the object's block of kCallValues temporaries.
    virtual void Initialize(int depth, short* defaultParams);
    // 1 when the machine waits for the next tick, 0 when it failed.
    virtual int Simulate(int ticks);
    virtual StackElem* GetHighLevelAction();
    virtual StackElem* GetCurElem() { return mStack.GetTop(); }
    virtual StackElem* GetMainTavElem();
    virtual StackElem* GetNthElem(short n) { return mStack.GetNthFrame(n); }
    virtual short GetStackSize() { return static_cast<short>(mStack.GetStackSize()); }
    virtual short GetCurrentPrimitive();
    virtual int GetIterationCount() { return mIterations; }
    // True when the last transition taken returned true from a tree.
    virtual bool GetLastTransition() { return mLastTransition == kTargetReturnTrue; }
    virtual bool GetLastResult() { return mLastResult; }
    virtual ITavInstance* GetITavInstance();
    virtual bool HasMainTreeTav() { return !mNoMainTree; }
    virtual void SetNoMainTreeTav(bool on) { mNoMainTree = on; }
    // The object's reaction to a tree error; used when a check tree that
    // waited left an error behind. The object class resets its trees here.
    virtual void HandleError() {}

    void Reset(Behavior* behavior, short treeId);
    // Enters tree `treeId` on a new frame; paramCount says how many values
    // `params` holds (a null array means the default parameters).
    bool Gosub(Behavior* behavior, const short* params, short treeId, bool entryPointInteraction,
               int paramCount = kCallArgs);
    bool RunOneTickTree(Behavior* behavior, short stackObject, short treeId, short* params)
    {
        return RunCheckTree(behavior, stackObject, treeId, params);
    }
    void ClearError() { mError = 0; }
    short GetError() const { return mError; }
    // Stores the code only; whoever raises an error also calls Error.
    void SetError(short code) { mError = code; }
    void PopStackElement();
    ActionResult DoNodeAction(StackElem* frame);

    TreeStack& GetStack() { return mStack; }
    int GetRawLastTransition() const { return mLastTransition; }
    void SetInstanceProvider(TavInstanceProvider* provider) { mpInstanceProvider = provider; }

protected:
    ActionResult Fail(short code);
    ActionResult DoPrimitive(StackElem* frame, BehaviorNode* node);
    // One node of the frame: the common one straight, any other through
    // DoNodeAction.
    ActionResult RunNode(StackElem* frame);
    // The straight primitives from the frame's node on; the node is the
    // frame's current one and a straight one.
    ActionResult RunStraight(StackElem* frame, const BehaviorNode* node);
    ActionResult DoTreeCall(StackElem* frame, const BehaviorNode* node);
    ActionResult DoReturn(StackElem* frame);
    void PopFrame();

    TavInstanceProvider* mpInstanceProvider = nullptr;
    int mIterations = 0;
    float mTimer = 0.0f;
    TreeStack mStack;
    int mLastTransition = kTargetError;
    bool mLastResult = false;
    short* mpDefaultParams = nullptr;
    short mError = 0;
    bool mNoMainTree = false;
};

// The object definitions' operand language; for now its constants encoding.
class XObjLang
{
public:
    // Splits a constant operand into its table id and index; 0 for the
    // range that names no table.
    static int GetConstantsID(short operand, short* tableId, int* index);
};
