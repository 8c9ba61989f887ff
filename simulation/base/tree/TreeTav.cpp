#include "simulation/base/tree/TreeTav.h"

#include "foundation/memory/QZHeap.h"
#include "simulation/base/objectdata/ObjectData.h"
#include "simulation/base/objectdata/ObjectDataBehaviorTree.h"
#include "simulation/base/save/ReconBuffer.h"

#include <algorithm>
#include <cstring>
#include <new>

TFixedPool<StackElem, 10500> gStackElemPool;
TFixedPool<StdPrmChunk, 8000> gStdPrmChunkPool;

const int TreeTav::sMaxIterations = 25000;
bool TreeTav::sInMainTav = true;
bool TreeTav::sBreakOnCallTreeStringFailure = false;

namespace
{

// Fill patterns of pool blocks, so a stale pointer into a frame or a block
// shows at once in a debugger.
constexpr unsigned char kFillHandedOut = 0xCD;
constexpr unsigned char kFillReturned = 0xDD;

short* AllocBlock(int n)
{
    if (n <= StackElem::kChunkValues)
    {
        void* chunk = gStdPrmChunkPool.Alloc();
        if (!chunk)
            return nullptr;
        std::memset(chunk, kFillHandedOut, sizeof(StdPrmChunk));
        return static_cast<StdPrmChunk*>(chunk)->values;
    }
    return static_cast<short*>(HeapOperatorNew(MainHeap(), static_cast<std::size_t>(n) * sizeof(short)));
}

void FreeBlock(short* block, int n)
{
    if (!block)
        return;
    if (n <= StackElem::kChunkValues)
    {
        std::memset(block, kFillReturned, sizeof(StdPrmChunk));
        gStdPrmChunkPool.Free(block);
    }
    else
    {
        MainHeap()->Free(block);
    }
}

// A block of n values (1..kMaxValues), all zero. A chunk is written in one
// go: the n values zero, the rest of it in the hand-out pattern.
short* NewZeroedBlock(int n)
{
    if (n <= StackElem::kChunkValues)
    {
        void* chunk = gStdPrmChunkPool.Alloc();
        if (!chunk)
            return nullptr;
        constexpr short kHandedOut = static_cast<short>(kFillHandedOut * 0x0101);
        StdPrmChunk fresh;
        for (int i = 0; i < StackElem::kChunkValues; ++i)
            fresh.values[i] = i < n ? short{0} : kHandedOut;
        std::memcpy(chunk, &fresh, sizeof(StdPrmChunk));
        return static_cast<StdPrmChunk*>(chunk)->values;
    }
    short* block = AllocBlock(n);
    if (block)
        std::fill(block, block + n, short{0});
    return block;
}

// Replaces a block by a zeroed one of n values, n clamped to what a signed
// byte count holds.
bool ResizeBlock(short*& block, signed char& count, int n)
{
    if (block)
        FreeBlock(block, count);
    block = nullptr;
    count = 0;
    n = std::clamp(n, 0, StackElem::kMaxValues);
    if (n == 0)
        return true;
    short* fresh = NewZeroedBlock(n);
    if (!fresh)
        return false;
    block = fresh;
    count = static_cast<signed char>(n);
    return true;
}

// Marks the stream failed: a count below zero is refused by the buffer.
void FailStream(ReconBuffer* buffer)
{
    buffer->CheckCount(-1);
}

} // namespace

// ---------------------------------------------------------------------------
// StackElem

void StackElem::SetTreeID(short tree)
{
    if (tree == kSeparator)
        treeWord = 0xFFFF;
    else
        treeWord = static_cast<unsigned short>((static_cast<unsigned short>(tree) & 0x7FFF) | (treeWord & kBreakMark));
}

void StackElem::SetBreak(bool on)
{
    if (IsSeparator())
        return;
    if (on)
        treeWord |= kBreakMark;
    else
        treeWord &= static_cast<unsigned short>(~kBreakMark);
}

void StackElem::Clear()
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
    reader = nullptr;
    readerBehavior = nullptr;
    readerTree = 0;
    readerNodes = nullptr;
    readerNodeCount = 0;
}

namespace
{

// The kept readers, most recently given up last, where a search for the tree
// a call enters starts; each holds its set. A household's day enters more
// trees between two calls of one tree than half this many: with sixteen, one
// call in sixteen missed and looked its tree up through the behaviour again.
constexpr int kStashedReaders = 32;
struct StashedReader
{
    // The tree's file and id in one word.
    std::uint64_t key;
    ObjectDataBehaviorTree* reader;
};
StashedReader s_stash[kStashedReaders];
int s_stashed = 0;
int s_stashDepth = 0;

std::uint64_t StashKey(std::uint32_t file, std::uint16_t tree)
{
    return (std::uint64_t{file} << 16) | tree;
}

// Only a reader of a tree set that owns its reference is kept: it stays
// valid whatever happens to the objects and behaviours meanwhile.
bool Stash(ObjectDataBehaviorTree* reader)
{
    if (s_stashDepth == 0 || reader->GetRefCount() != 1 ||
        reader->GetSourceKind() != ObjectDataBehaviorTree::kSourceResource || !reader->HasTreeData() ||
        !static_cast<ResourceBehaviorTree*>(reader)->OwnsSetReference())
        return false;
    if (s_stashed == kStashedReaders)
    {
        // The least recently given up goes.
        s_stash[0].reader->Release();
        std::move(s_stash + 1, s_stash + s_stashed, s_stash);
        --s_stashed;
    }
    const ObjectDataID id = reader->GetDataID();
    s_stash[s_stashed++] = {StashKey(id.id, id.subId), reader};
    return true;
}

ObjectDataBehaviorTree* Unstash(Behavior* behavior, short tree)
{
    if (s_stashed == 0)
        return nullptr;
    const int file = behavior->GetResFileID(tree);
    if (file == -1)
        return nullptr;
    const std::uint64_t key = StashKey(static_cast<std::uint32_t>(file), static_cast<std::uint16_t>(tree));
    for (int i = s_stashed - 1; i >= 0; --i)
    {
        if (s_stash[i].key != key)
            continue;
        ObjectDataBehaviorTree* reader = s_stash[i].reader;
        std::move(s_stash + i + 1, s_stash + s_stashed, s_stash + i);
        --s_stashed;
        return reader;
    }
    return nullptr;
}

} // namespace

TreeReaderStash::TreeReaderStash()
{
    ++s_stashDepth;
}

TreeReaderStash::~TreeReaderStash()
{
    --s_stashDepth;
}

void TreeReaderStash::GiveBackAll()
{
    while (s_stashed > 0)
        s_stash[--s_stashed].reader->Release();
}

int TreeReaderStash::CountKept()
{
    return s_stashed;
}

void StackElem::DropReader()
{
    if (reader && !Stash(reader))
        reader->Release();
    reader = nullptr;
    readerBehavior = nullptr;
    readerTree = 0;
    readerNodes = nullptr;
    readerNodeCount = 0;
}

BehaviorNode* StackElem::FetchNode()
{
    if (!behavior)
        return nullptr;
    const short tree = GetTreeID();
    if (!reader || readerBehavior != behavior || readerTree != (treeWord & 0x7FFF))
    {
        DropReader();
        ObjectDataBehaviorTree* taken = Unstash(behavior, tree);
        if (!taken && (!behavior->GetTree(tree, &taken, true) || !taken || !taken->HasTreeData()))
        {
            if (taken)
                taken->Release();
            // A behaviour that answers nodes but hands out no reader is
            // asked node by node.
            BehaviorNode* found = nullptr;
            return behavior->GetNodeRef(tree, node, &found) ? found : nullptr;
        }
        reader = taken;
        readerBehavior = behavior;
        // The reader's record was checked when it was loaded: it holds the
        // nodes its header counts.
        const std::uint8_t* data = reader->GetTreeData();
        readerNodes =
            reinterpret_cast<BehaviorNode*>(const_cast<std::uint8_t*>(data) + ObjectDataBehaviorTree::kHeaderSize);
        readerNodeCount = static_cast<short>(ReadU16BE(data + 2));
    }
    // Kept without the break mark, so the inline path misses while the mark
    // is set and every such node comes here, as before.
    readerTree = static_cast<unsigned short>(treeWord & 0x7FFF);
    if (node < 0 || node >= readerNodeCount)
        return nullptr;
    return readerNodes + node;
}

bool StackElem::Setup(const StackElem* source, const short* parameters, int paramCount)
{
    treeWord = source->IsSeparator() ? 0xFFFF : static_cast<unsigned short>(source->GetTreeID());
    node = source->node;
    stackObject = source->stackObject;
    primitiveState = source->primitiveState;
    interactionMark = source->interactionMark;
    behavior = source->behavior;
    entryPointInteraction = source->entryPointInteraction;
    reader = source->reader;
    readerBehavior = source->readerBehavior;
    readerTree = source->readerTree;
    readerNodes = source->readerNodes;
    readerNodeCount = source->readerNodeCount;
    if (reader)
        reader->AddRef();
    locals = nullptr;
    params = nullptr;
    numLocals = 0;
    numParams = 0;
    if (!SetNbLocals(source->numLocals) || !SetNbParams(source->numParams))
    {
        FreeLocals();
        FreeParams();
        DropReader();
        return false;
    }
    // Only the arguments actually given are copied; the rest stay zero.
    if (parameters)
        std::copy_n(parameters, std::min<int>(numParams, std::max(paramCount, 0)), params);
    return true;
}

StackElem* StackElem::PoolAlloc()
{
    void* block = gStackElemPool.Alloc();
    if (!block)
        return nullptr;
    std::memset(block, kFillHandedOut, sizeof(StackElem));
    return static_cast<StackElem*>(block);
}

void StackElem::PoolFree(StackElem* frame)
{
    if (!frame)
        return;
    frame->FreeLocals();
    frame->FreeParams();
    frame->DropReader();
    std::memset(static_cast<void*>(frame), kFillReturned, sizeof(StackElem));
    gStackElemPool.Free(frame);
}

bool StackElem::SetNbParams(int n)
{
    return ResizeBlock(params, numParams, n);
}

bool StackElem::SetNbLocals(int n)
{
    return ResizeBlock(locals, numLocals, n);
}

void StackElem::FreeParams()
{
    FreeBlock(params, numParams);
    params = nullptr;
    numParams = 0;
}

void StackElem::FreeLocals()
{
    FreeBlock(locals, numLocals);
    locals = nullptr;
    numLocals = 0;
}

void StackElem::ReconStream(ReconBuffer* buffer, int version, BehaviorFinder* finder)
{
    if (version >= 26)
        buffer->Recon16(&stackObject);
    short tree = GetTreeID();
    buffer->Recon16(&tree);
    buffer->Recon16(&node);
    signed char nLocals = numLocals;
    signed char nParams = numParams;
    buffer->Recon8(&nLocals);
    buffer->Recon8(&nParams);
    if (buffer->IsReading())
    {
        if (buffer->Failed())
            return;
        treeWord = tree == kSeparator ? 0xFFFF : static_cast<unsigned short>(tree & 0x7FFF);
        // Our writer never stores a count below zero; a negative one is a
        // damaged record, not an empty block.
        if (!buffer->CheckCount(nLocals) || !buffer->CheckCount(nParams))
            return;
        if (!SetNbLocals(nLocals) || !SetNbParams(nParams))
        {
            FailStream(buffer);
            return;
        }
    }
    if (numParams > 0)
        buffer->Recon16(params, numParams);
    if (numLocals > 0)
        buffer->Recon16(locals, numLocals);
    buffer->Recon32(&primitiveState);
    if (finder)
        finder->ReconBehavior(&behavior, buffer, version);
    else
        FailStream(buffer);
    if (version >= 207)
        buffer->ReconBool(&entryPointInteraction);
}

// ---------------------------------------------------------------------------
// TreeStack

TreeStack::~TreeStack()
{
    Reset();
}

bool TreeStack::Push(const StackElem* frame, const short* parameters, int paramCount)
{
    StackElem* fresh = StackElem::PoolAlloc();
    if (!fresh)
        return false;
    if (!fresh->Setup(frame, parameters, paramCount))
    {
        StackElem::PoolFree(fresh);
        return false;
    }
    mFrames.push_back(fresh);
    return true;
}

void TreeStack::Pop()
{
    if (mFrames.empty())
    {
        mpOwner->SetError(TreeTav::kErrStackUnderflow);
        mpOwner->Error(TreeTav::kErrStackUnderflow);
        return;
    }
    StackElem::PoolFree(mFrames.back());
    mFrames.pop_back();
}

void TreeStack::Reset()
{
    for (StackElem* frame : mFrames)
        StackElem::PoolFree(frame);
    mFrames.clear();
}

StackElem* TreeStack::GetNthFrame(int n) const
{
    if (n < 0 || n >= static_cast<int>(mFrames.size()))
        return nullptr;
    return mFrames[static_cast<std::size_t>(n)];
}

StackElem* TreeStack::GetNewFrame()
{
    StackElem* fresh = StackElem::PoolAlloc();
    if (!fresh)
        return nullptr;
    fresh->Clear();
    mFrames.push_back(fresh);
    return fresh;
}

void TreeStack::ReconStream(ReconBuffer* buffer, int version, BehaviorFinder* finder)
{
    if (version <= 10)
        return;
    if (version >= 25)
    {
        int count = GetStackSize();
        int reserved = 0;
        buffer->Recon32(&count);
        buffer->Recon32(&reserved);
        if (buffer->IsReading())
        {
            Reset();
            if (!buffer->CheckCount(count))
                return;
            for (int i = 0; i < count && !buffer->Failed(); ++i)
            {
                StackElem* frame = GetNewFrame();
                if (!frame)
                {
                    FailStream(buffer);
                    break;
                }
                frame->ReconStream(buffer, version, finder);
            }
            if (buffer->Failed())
                Reset();
            return;
        }
        for (StackElem* frame : mFrames)
            frame->ReconStream(buffer, version, finder);
        return;
    }

    // The oldest records: four parameters a frame and no locals.
    short count = static_cast<short>(GetStackSize());
    buffer->Recon16(&count);
    bool reading = buffer->IsReading();
    if (reading)
    {
        Reset();
        if (!buffer->CheckCount(count))
            return;
    }
    for (int i = 0; i < count && !buffer->Failed(); ++i)
    {
        StackElem temp;
        StackElem* frame = reading ? &temp : mFrames[static_cast<std::size_t>(i)];
        short tree = frame->GetTreeID();
        short discarded = 0;
        short values[TreeTav::kCallArgs] = {};
        if (!reading)
            std::copy_n(frame->params, std::min<int>(frame->numParams, TreeTav::kCallArgs), values);
        buffer->Recon16(&tree);
        buffer->Recon16(&frame->node);
        buffer->Recon16(&frame->stackObject);
        buffer->Recon32(&frame->primitiveState);
        buffer->Recon16(&discarded);
        buffer->Recon16(values, TreeTav::kCallArgs);
        if (finder)
            finder->ReconBehavior(&frame->behavior, buffer, version);
        else
            FailStream(buffer);
        if (reading && !buffer->Failed())
        {
            temp.SetTreeID(tree);
            temp.numParams = TreeTav::kCallArgs;
            if (!Push(&temp, values, TreeTav::kCallArgs))
                FailStream(buffer);
        }
    }
    if (reading && buffer->Failed())
        Reset();
}

// ---------------------------------------------------------------------------
// TreeTav

TavInstanceProvider::~TavInstanceProvider() = default;

TreeTav::TreeTav() : mStack(this) {}

TreeTav::~TreeTav()
{
    mStack.Reset();
}

int TreeTav::InterpValue(short, short, const short**, float**, short*, short**)
{
    return -1;
}

TreeTav::ActionResult TreeTav::HandleBreakpoint(StackElem* frame, BehaviorNode*)
{
    frame->SetBreak(false);
    return DoNodeAction(frame);
}

void TreeTav::Initialize(int depth, short* defaultParams)
{
    mStack.Initialize(depth);
    mpDefaultParams = defaultParams;
}

ITavInstance* TreeTav::GetITavInstance()
{
    return mpInstanceProvider ? mpInstanceProvider->GetITavInstance() : nullptr;
}

TreeTav::ActionResult TreeTav::Fail(short code)
{
    SetError(code);
    Error(code);
    return kActionFail;
}

void TreeTav::PopStackElement()
{
    StackElem* top = mStack.GetTop();
    if (top)
        PrePop(*top);
    mStack.Pop();
    StackJustPopped();
}

TreeTav::ActionResult TreeTav::DoNodeAction(StackElem* frame)
{
    if (!frame)
        return HasMainTreeTav() ? Fail(kErrMissingNode) : kActionWait;

    if (!frame->behavior)
    {
        if (mStack.GetStackSize() < 2)
            return Fail(kErrStackUnderflow);
        PopStackElement();
        return kActionContinue;
    }

    if (frame->node > kMaxNodeIndex || frame->node < 0)
        return DoReturn(frame);

    BehaviorNode* node = frame->GetNode();
    if (!node)
        return Fail(kErrMissingNode);

    if (++mIterations >= sMaxIterations)
        return Fail(kErrIterationLimit);

    if (node->GetOpcode() >= kFirstTreeOpcode)
        return DoTreeCall(frame, node);
    return DoPrimitive(frame, node);
}

// Inline: the simulation loop runs most nodes through here.
inline TreeTav::ActionResult TreeTav::DoPrimitive(StackElem* frame, BehaviorNode* node)
{
    const int result = TryElement(frame, node->GetOpcode(), node->GetOperands());
    // True or false, nearly every answer: the node's transition, picked
    // without a branch (the false target is the byte after the true one).
    if (static_cast<unsigned int>(result) <= kPrimTrue)
    {
        const int target = node->bytes[3 - result];
        if (target == kTargetError)
            return Fail(kErrBadTransition);
        frame->node = static_cast<short>(target);
        mLastTransition = target;
        mLastResult = result == kPrimTrue;
        frame->primitiveState = 0;
        return kActionContinue;
    }
    switch (result)
    {
    case kPrimWait:
        return kActionWait;
    case kPrimContinue:
        return kActionContinue;
    default:
        return kActionFail;
    }
}

int TreeTav::Simulate(int)
{
    mIterations = 0;
    mTimer = 0.0f;
    for (;;)
    {
        StackElem* frame = TreeTav::GetCurElem();
        // The common node, a primitive of the tree whose reader the frame
        // holds, runs straight: a held reader was taken for a behaviour, so
        // the frame has one, and a node below both the reader's count and
        // the first return code is a node of it. Any other goes through
        // DoNodeAction's checks in full.
        const BehaviorNode* node = nullptr;
        ActionResult result;
        if (frame && frame->readerNodes && frame->readerBehavior == frame->behavior &&
            frame->readerTree == frame->treeWord && static_cast<unsigned short>(frame->node) <= kMaxNodeIndex &&
            frame->node < frame->readerNodeCount &&
            (node = frame->readerNodes + frame->node)->GetOpcode() < kFirstTreeOpcode &&
            mIterations + 1 < sMaxIterations)
        {
            ++mIterations;
            result = DoPrimitive(frame, const_cast<BehaviorNode*>(node));
        }
        else
        {
            result = DoNodeAction(frame);
        }
        if (result == kActionContinue)
            continue;
        return result == kActionWait ? 1 : 0;
    }
}

TreeTav::ActionResult TreeTav::DoTreeCall(StackElem* frame, const BehaviorNode* node)
{
    short treeId = node->GetOpcode();
    const XPrimParam* operands = node->GetOperands();
    RunSubTreeParam call(*operands);
    short args[kCallValues] = {};
    const short* params = args;
    int given = kCallValues;
    if (call.UseStdParams())
    {
        for (int i = 0; i < kCallArgs; ++i)
            InterpValue(call.GetScope(i), call.GetValue(i), nullptr, nullptr, &args[i], nullptr);
        given = kCallArgs;
    }
    else if (BehaviorParams::IsDefaultParam(operands))
    {
        params = nullptr;
    }
    else
    {
        // The operand bytes themselves are the arguments, scope and flag
        // bytes included: trees of up to eight parameters read them all.
        for (int i = 0; i < kCallValues; ++i)
            args[i] = operands->GetShort(i);
    }

    if (Gosub(nullptr, params, treeId, false, given))
        return kActionContinue;

    // The reader asked for here is released with the answer: a tree that
    // keeps failing its call must not leave a reader behind each time.
    ConsoleAutoRefCount<ObjectDataBehaviorTree> reader;
    if (frame->behavior->GetTree(treeId, reader.AsPPTypeParam(), true) && reader.Get())
        return Fail(kErrCannotEnterTree);
    return Fail(kErrMissingNode);
}

TreeTav::ActionResult TreeTav::DoReturn(StackElem* frame)
{
    int code = frame->node;
    if (code != kTargetReturnTrue && code != kTargetReturnFalse)
        return Fail(kErrBadTransition);
    if (mStack.GetStackSize() < 2)
        return Fail(kErrStackUnderflow);

    PopStackElement();
    bool returnedTrue = code == kTargetReturnTrue;
    mLastResult = returnedTrue;

    StackElem* caller = GetCurElem();
    if (!caller)
        return Fail(kErrStackUnderflow);
    // The caller's primitive called the tree itself and reads the result.
    if (caller->primitiveState != 0)
        return kActionContinue;

    BehaviorNode* node = caller->GetNode();
    if (!node)
        return Fail(kErrMissingNode);
    int target = returnedTrue ? node->GetTrueTarget() : node->GetFalseTarget();
    if (target == kTargetError)
        return Fail(kErrBadTransition);
    caller->node = static_cast<short>(target);
    mLastTransition = target;
    return kActionContinue;
}

bool TreeTav::Gosub(Behavior* behavior, const short* params, short treeId, bool entryPointInteraction, int paramCount)
{
    StackElem* top = GetCurElem();
    if (!behavior)
        behavior = top ? top->behavior : nullptr;
    if (!behavior)
        return false;

    // The reader comes with a reference of the caller's, which the new frame
    // takes over: every way out before that gives it back.
    ObjectDataBehaviorTree* tree = Unstash(behavior, treeId);
    const bool found = tree || behavior->GetTree(treeId, &tree, true) != 0;
    const auto refuse = [tree] {
        if (tree)
            tree->Release();
        return false;
    };
    if (!found || !tree || !tree->HasTreeData())
        return refuse();

    if (!params)
    {
        params = mpDefaultParams;
        paramCount = mpDefaultParams ? kCallValues : 0;
    }

    int nodes = tree->GetNumNodes();
    int start = 0;
    if (tree->GetType() == ObjectDataBehaviorTree::kTypeStartNodeFromParam)
    {
        start = params && paramCount > 0 ? params[0] : 0;
        if (start > nodes - 1)
            start = nodes - 1;
    }
    if (start < 0 || start >= nodes)
        return refuse();

    // Built in place in a pool frame: the frame, then its locals, then its
    // parameters, each from its pool.
    StackElem* frame = mStack.GetNewFrame();
    if (!frame)
        return refuse();
    frame->behavior = behavior;
    frame->SetTreeID(treeId);
    frame->node = static_cast<short>(start);
    frame->stackObject = top ? top->stackObject : 0;
    frame->entryPointInteraction = entryPointInteraction;
    // The counts come from data and are kept in signed bytes; the blocks
    // clamp them to what a frame holds.
    if (!frame->SetNbLocals(static_cast<signed char>(std::min(tree->GetNumLocals(), StackElem::kMaxValues))) ||
        !frame->SetNbParams(static_cast<signed char>(std::min(tree->GetNumParams(), StackElem::kMaxValues))))
    {
        // The frame holds no reader yet: the pop frees its blocks only.
        mStack.Pop();
        return refuse();
    }
    // Only the arguments actually given are copied; the rest stay zero.
    if (params)
        std::copy_n(params, std::min<int>(frame->numParams, std::max(paramCount, 0)), frame->params);
    frame->reader = tree;
    frame->readerBehavior = behavior;
    frame->readerTree = static_cast<unsigned short>(treeId & 0x7FFF);
    frame->readerNodes = reinterpret_cast<BehaviorNode*>(const_cast<std::uint8_t*>(tree->GetTreeData()) +
                                                         ObjectDataBehaviorTree::kHeaderSize);
    frame->readerNodeCount = static_cast<short>(nodes);
    return true;
}

bool TreeTav::RunCheckTree(Behavior* behavior, short stackObject, short treeId, short* params)
{
    if (mError != 0)
        return false;

    StackElem* separator = mStack.GetNewFrame();
    if (!separator)
        return false;
    separator->SetTreeID(StackElem::kSeparator);
    separator->primitiveState = 1;

    if (!Gosub(behavior, params, treeId, false))
    {
        mStack.Pop();
        return false;
    }
    GetCurElem()->stackObject = stackObject;

    bool savedInMain = sInMainTav;
    int savedIterations = mIterations;
    float savedTimer = mTimer;
    sInMainTav = false;
    mIterations = 0;
    mTimer = 0.0f;

    for (;;)
    {
        StackElem* top = GetCurElem();
        if (top && top->IsSeparator())
        {
            mStack.Pop();
            sInMainTav = savedInMain;
            mIterations = savedIterations;
            mTimer = savedTimer;
            return GetLastTransition();
        }
        ActionResult result = DoNodeAction(top);
        if (result == kActionContinue)
            continue;
        if (result == kActionFail)
        {
            // The frames stay for the object's error handling.
            sInMainTav = savedInMain;
            mIterations = savedIterations;
            mTimer = savedTimer;
            return false;
        }
        sInMainTav = savedInMain;
        if (mError == 0)
        {
            Fail(kErrCheckTreeWaited);
            return false;
        }
        HandleError();
        mIterations = savedIterations;
        mTimer = savedTimer;
        return false;
    }
}

void TreeTav::Reset(Behavior* behavior, short treeId)
{
    mStack.Reset();
    if (treeId != 0)
    {
        short zeros[kCallArgs] = {};
        Gosub(behavior, zeros, treeId, false);
        ClearError();
    }
}

StackElem* TreeTav::GetMainTavElem()
{
    int n = mStack.GetStackSize();
    for (int i = 0; i < n; ++i)
    {
        if (mStack.GetNthFrame(i)->IsSeparator())
            return i == 0 ? nullptr : mStack.GetNthFrame(i - 1);
    }
    return mStack.GetTop();
}

StackElem* TreeTav::GetHighLevelAction()
{
    int n = mStack.GetStackSize();
    if (n == 0)
        return nullptr;
    Behavior* topBehavior = mStack.GetTop()->behavior;
    for (int i = n - 2; i >= 0; --i)
    {
        if (mStack.GetNthFrame(i)->behavior != topBehavior)
            return mStack.GetNthFrame(i + 1);
    }
    return mStack.GetNthFrame(0);
}

short TreeTav::GetCurrentPrimitive()
{
    StackElem* top = GetCurElem();
    if (!top || !top->behavior || top->node < 0 || top->node > kMaxNodeIndex)
        return -1;
    BehaviorNode* node = top->GetNode();
    if (!node)
        return -1;
    return node->GetOpcode();
}

int XObjLang::GetConstantsID(short operand, short* tableId, int* index)
{
    unsigned int bits = static_cast<unsigned short>(operand);
    int base = 0;
    switch ((bits >> 13) & 3)
    {
    case 0:
        base = 4096;
        break;
    case 1:
        base = 8192;
        break;
    case 2:
        base = 256;
        break;
    default:
        return 0;
    }
    int table = base | static_cast<int>((bits >> 7) & 0x3F) | ((bits & 0x8000) ? 64 : 0);
    *tableId = static_cast<short>(table);
    *index = static_cast<int>(bits & 0x7F);
    return 1;
}
