#include "simulation/base/tree/TreeTav.h"

#include "foundation/memory/QZHeap.h"
#include "simulation/base/objectdata/ObjectData.h"
#include "simulation/base/objectdata/ObjectDataBehaviorTree.h"
#include "simulation/base/save/ReconBuffer.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <utility>

TFixedPool<StackElem, 10500> gStackElemPool;
TFixedPool<StdPrmChunk, 8000> gStdPrmChunkPool;

short TreeTav::sMaxIterations = 25000;
bool TreeTav::sTestingTooLongInPrim = false;
float TreeTav::sTooLongInPrimTime = 20.0f;
float TreeTav::sTooLongInTickTime = 50.0f;
bool TreeTav::sTraceOnlyOnPrimBreak = true;
bool TreeTav::sInMainTav = true;
bool TreeTav::sBreakOnCallTreeStringFailure = false;

namespace
{

constexpr unsigned char kFillHandedOut = StackElem::kFillHandedOut;

// A fresh chunk for each count of values 0..kChunkValues: the values zero,
// the rest of it in the hand-out pattern, so a new block is one copy.
struct FreshChunks
{
    StdPrmChunk chunks[StackElem::kChunkValues + 1];
    constexpr FreshChunks() : chunks()
    {
        constexpr short kHandedOut = static_cast<short>(kFillHandedOut * 0x0101);
        for (int n = 0; n <= StackElem::kChunkValues; ++n)
            for (int i = 0; i < StackElem::kChunkValues; ++i)
                chunks[n].values[i] = i < n ? short{0} : kHandedOut;
    }
};
constexpr FreshChunks kFreshChunks;

// A block of n values (1..kMaxValues), all zero. Inline: a tree call takes
// one for its locals and one for its parameters.
inline short* NewZeroedBlock(int n)
{
    if (n <= StackElem::kChunkValues)
    {
        void* chunk = gStdPrmChunkPool.Alloc();
        if (!chunk)
            return nullptr;
        std::memcpy(chunk, &kFreshChunks.chunks[n], sizeof(StdPrmChunk));
        return static_cast<StdPrmChunk*>(chunk)->values;
    }
    auto* block = static_cast<short*>(HeapOperatorNew(MainHeap(), static_cast<std::size_t>(n) * sizeof(short)));
    if (block)
        std::fill(block, block + n, short{0});
    return block;
}

// The nodes of a tree of `count` that run as nodes.
unsigned short RunCount(int count)
{
    return static_cast<unsigned short>(std::clamp(count, 0, kMaxNodeIndex + 1));
}

// The first block of a frame that holds none: n values (0..kMaxValues), all
// zero; 0 leaves none. False, with count 0 and no block, when none is to be
// had.
bool StartBlock(short*& block, signed char& count, int n)
{
    if (n <= 0)
        return true;
    short* fresh = NewZeroedBlock(n);
    if (!fresh)
        return false;
    block = fresh;
    count = static_cast<signed char>(n);
    return true;
}

// Replaces a block by a zeroed one of n values, n clamped to what a signed
// byte count holds.
bool ResizeBlock(short*& block, signed char& count, int n)
{
    StackElem::ReturnBlock(block, count);
    block = nullptr;
    count = 0;
    return StartBlock(block, count, std::clamp(n, 0, StackElem::kMaxValues));
}

// Copies n values. A call's arguments fill at most a chunk: up to eight are
// copied in place, case by case (a loop is turned back into the library's
// copy, which costs more than they do).
void CopyValues(const short* from, int n, short* to)
{
    switch (n)
    {
    case 8:
        to[7] = from[7];
        [[fallthrough]];
    case 7:
        to[6] = from[6];
        [[fallthrough]];
    case 6:
        to[5] = from[5];
        [[fallthrough]];
    case 5:
        to[4] = from[4];
        [[fallthrough]];
    case 4:
        to[3] = from[3];
        [[fallthrough]];
    case 3:
        to[2] = from[2];
        [[fallthrough]];
    case 2:
        to[1] = from[1];
        [[fallthrough]];
    case 1:
        to[0] = from[0];
        [[fallthrough]];
    case 0:
        break;
    default:
        if (n > 0)
            std::copy_n(from, n, to);
        break;
    }
}

// The node of the frame when it runs straight: a primitive of the tree whose
// reader the frame holds. A held reader was taken for a behaviour, so the
// frame has one, and a node below the reader's run count (its nodes, at most
// up to the first return code; none while no reader is held) is a node of
// it. Null for any other node, which goes through DoNodeAction's checks in
// full. Always inline: it is the loops' test of every node.
[[gnu::always_inline]] inline const BehaviorNode* StraightNode(const StackElem* frame)
{
    if (!frame || static_cast<unsigned short>(frame->node) >= frame->readerRunCount ||
        frame->readerBehavior != frame->behavior || frame->readerTree != frame->treeWord)
        return nullptr;
    const BehaviorNode* node = frame->readerNodes + frame->node;
    return node->GetOpcode() < TreeTav::kFirstTreeOpcode ? node : nullptr;
}

// The image of a cleared frame: the hand-out pattern, every field zero (what
// Clear stores). Built from the fields' places, so it is a constant.
template <typename Field>
constexpr void ZeroField(FreshFrameImage& image, std::size_t offset)
{
    for (std::size_t i = 0; i < sizeof(Field); ++i)
        image.bytes[offset + i] = 0;
}

constexpr FreshFrameImage MakeFreshFrame()
{
    FreshFrameImage image{};
    for (unsigned char& byte : image.bytes)
        byte = kFillHandedOut;
#define TAVS_ZERO_FIELD(name) ZeroField<decltype(StackElem::name)>(image, offsetof(StackElem, name))
    TAVS_ZERO_FIELD(treeWord);
    TAVS_ZERO_FIELD(node);
    TAVS_ZERO_FIELD(stackObject);
    TAVS_ZERO_FIELD(behavior);
    TAVS_ZERO_FIELD(primitiveState);
    TAVS_ZERO_FIELD(interactionMark);
    TAVS_ZERO_FIELD(numLocals);
    TAVS_ZERO_FIELD(numParams);
    TAVS_ZERO_FIELD(locals);
    TAVS_ZERO_FIELD(params);
    TAVS_ZERO_FIELD(entryPointInteraction);
    TAVS_ZERO_FIELD(reader);
    TAVS_ZERO_FIELD(readerBehavior);
    TAVS_ZERO_FIELD(readerTree);
    TAVS_ZERO_FIELD(readerNodes);
    TAVS_ZERO_FIELD(readerNodeCount);
    TAVS_ZERO_FIELD(readerRunCount);
#undef TAVS_ZERO_FIELD
    return image;
}

// Marks the stream failed: a count below zero is refused by the buffer.
void FailStream(ReconBuffer* buffer)
{
    buffer->CheckCount(-1);
}

} // namespace

constexpr FreshFrameImage kFreshFrame = MakeFreshFrame();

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

namespace
{

// The kept readers, one a tree, each holding its set: at most
// kStashedReaders, the one used longest ago going first when one more comes.
// A household's day enters more trees between two calls of one tree than
// half this many: with sixteen, one call in sixteen missed and looked its
// tree up through the behaviour again. A call shares its tree's kept reader
// (taking a reference), so every person in one tree reads through one
// reader; the trees whose keys share a bucket are chained, so a call finds
// its tree's reader, or learns that none is kept, without a look at the
// others.
constexpr int kStashedReaders = 32;
constexpr int kStashBucketBits = 6;
constexpr int kStashBuckets = 1 << kStashBucketBits;
constexpr int kNone = -1;
struct StashedReader
{
    // The tree's file and id in one word.
    std::uint64_t key;
    ObjectDataBehaviorTree* reader;
    // The next entry of the bucket; the next free entry while free.
    int chain;
    // When a call last took it, or when it was kept.
    std::uint64_t used;
};
StashedReader s_stash[kStashedReaders];
int s_buckets[kStashBuckets];
int s_free = kNone;
int s_stashed = 0;
std::uint64_t s_clock = 0;
int s_stashDepth = 0;
bool s_stashReady = false;

std::uint64_t StashKey(std::uint32_t file, std::uint16_t tree)
{
    return (std::uint64_t{file} << 16) | tree;
}

int& BucketOf(std::uint64_t key)
{
    const auto mixed = static_cast<std::uint32_t>(key ^ (key >> 32)) * 0x9E3779B1u;
    return s_buckets[mixed >> (32 - kStashBucketBits)];
}

void ResetStash()
{
    std::fill(std::begin(s_buckets), std::end(s_buckets), kNone);
    for (int i = 0; i < kStashedReaders; ++i)
        s_stash[i] = {0, nullptr, i + 1 < kStashedReaders ? i + 1 : kNone, 0};
    s_free = 0;
    s_stashed = 0;
    s_stashReady = true;
}

// The entry kept for the key, or kNone.
int FindKept(std::uint64_t key)
{
    for (int i = BucketOf(key); i != kNone; i = s_stash[i].chain)
        if (s_stash[i].key == key)
            return i;
    return kNone;
}

// Takes entry i out of its bucket and frees it; its reader's reference is
// the caller's.
ObjectDataBehaviorTree* TakeEntry(int i)
{
    StashedReader& entry = s_stash[i];
    int* link = &BucketOf(entry.key);
    while (*link != i)
        link = &s_stash[*link].chain;
    *link = entry.chain;
    ObjectDataBehaviorTree* reader = std::exchange(entry.reader, nullptr);
    entry.chain = s_free;
    s_free = i;
    --s_stashed;
    return reader;
}

// Only a reader of a tree set that owns its reference, and that nothing
// else holds, is kept: it stays valid whatever happens to the objects and
// behaviours meanwhile. A tree already kept keeps its reader.
bool Stash(ObjectDataBehaviorTree* reader)
{
    if (s_stashDepth == 0 || reader->GetRefCount() != 1 || !reader->HasTreeData() ||
        reader->GetSourceKind() != ObjectDataBehaviorTree::kSourceResource ||
        !static_cast<ResourceBehaviorTree*>(reader)->OwnsSetReference())
        return false;
    if (!s_stashReady)
        ResetStash();
    const ObjectDataID id = reader->GetDataID();
    const std::uint64_t key = StashKey(id.id, id.subId);
    if (FindKept(key) != kNone)
        return false;
    if (s_stashed == kStashedReaders)
    {
        int oldest = 0;
        for (int i = 1; i < kStashedReaders; ++i)
            if (s_stash[i].used < s_stash[oldest].used)
                oldest = i;
        TakeEntry(oldest)->Release();
    }
    const int i = s_free;
    StashedReader& entry = s_stash[i];
    s_free = entry.chain;
    int& bucket = BucketOf(key);
    entry = {key, reader, bucket, ++s_clock};
    bucket = i;
    ++s_stashed;
    return true;
}

// The kept reader of the tree with a reference of the caller's, or null.
// Inline: every tree call asks it first.
[[gnu::always_inline]] inline ObjectDataBehaviorTree* Unstash(Behavior* behavior, short tree)
{
    if (s_stashed == 0)
        return nullptr;
    const int file = behavior->GetResFileID(tree);
    if (file == -1)
        return nullptr;
    const int i = FindKept(StashKey(static_cast<std::uint32_t>(file), static_cast<std::uint16_t>(tree)));
    if (i == kNone)
        return nullptr;
    StashedReader& entry = s_stash[i];
    entry.used = ++s_clock;
    entry.reader->AddRef();
    return entry.reader;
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
    // Out of the stash first: a release may close what opened it.
    while (s_stashed > 0)
    {
        int i = 0;
        while (!s_stash[i].reader)
            ++i;
        TakeEntry(i)->Release();
    }
}

int TreeReaderStash::CountKept()
{
    return s_stashed;
}

void StackElem::KeepOrRelease()
{
    if (!Stash(reader))
        reader->Release();
}

void StackElem::ReturnHeapBlock(short* block)
{
    MainHeap()->Free(block);
}

inline void StackElem::HoldReader(ObjectDataBehaviorTree* taken, Behavior* forBehavior)
{
    HoldReader(taken, forBehavior, static_cast<unsigned short>(treeWord & 0x7FFF), taken->GetNumNodes());
}

inline void StackElem::HoldReader(ObjectDataBehaviorTree* taken, Behavior* forBehavior, unsigned short tree,
                                  short nodeCount)
{
    reader = taken;
    readerBehavior = forBehavior;
    readerTree = tree;
    // The reader's record was checked when it was loaded: it holds the nodes
    // its header counts.
    readerNodes = reinterpret_cast<BehaviorNode*>(const_cast<std::uint8_t*>(taken->GetTreeData()) +
                                                  ObjectDataBehaviorTree::kHeaderSize);
    readerNodeCount = nodeCount;
    readerRunCount = RunCount(nodeCount);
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
        HoldReader(taken, behavior);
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
    readerRunCount = source->readerRunCount;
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

bool StackElem::SetNbParams(int n)
{
    return ResizeBlock(params, numParams, n);
}

bool StackElem::SetNbLocals(int n)
{
    return ResizeBlock(locals, numLocals, n);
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

void TreeStack::Underflow()
{
    mpOwner->SetError(TreeTav::kErrStackUnderflow);
    mpOwner->Error(TreeTav::kErrStackUnderflow);
}

void TreeStack::Grow()
{
    mFrames.reserve(mFrames.empty() ? 8 : mFrames.size() * 2);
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

// Inline: every return pops its frame here.
[[gnu::always_inline]] inline void TreeTav::PopFrame()
{
    StackElem* top = mStack.GetTop();
    if (top)
        PrePop(*top);
    mStack.Pop();
    StackJustPopped();
}

void TreeTav::PopStackElement()
{
    PopFrame();
}

// Inline: DoNodeAction takes every return.
inline TreeTav::ActionResult TreeTav::DoReturn(StackElem* frame)
{
    int code = frame->node;
    if (code != kTargetReturnTrue && code != kTargetReturnFalse)
        return Fail(kErrBadTransition);
    if (mStack.GetStackSize() < 2)
        return Fail(kErrStackUnderflow);

    PopFrame();
    bool returnedTrue = code == kTargetReturnTrue;
    mLastResult = returnedTrue;

    StackElem* caller = mStack.GetTop();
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

namespace
{

// What a primitive's answer other than true or false makes of the run.
[[gnu::always_inline]] inline TreeTav::ActionResult OtherAnswer(int result)
{
    switch (result)
    {
    case TreeTav::kPrimWait:
        return TreeTav::kActionWait;
    case TreeTav::kPrimContinue:
        return TreeTav::kActionContinue;
    default:
        return TreeTav::kActionFail;
    }
}

} // namespace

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
    return OtherAnswer(result);
}

// Inline: both loops run every node through here.
inline TreeTav::ActionResult TreeTav::RunNode(StackElem* frame)
{
    const BehaviorNode* node = StraightNode(frame);
    if (node && mIterations + 1 < sMaxIterations)
    {
        ++mIterations;
        return DoPrimitive(frame, const_cast<BehaviorNode*>(node));
    }
    return DoNodeAction(frame);
}

// Runs the frame's primitives one after the other while the next node is
// still a straight one of the same top frame: the node it goes to stays in a
// register, so a node's place does not wait for the store of the last one's
// transition, and the checks that the frame still runs straight are branches
// the processor predicts rather than links of that chain. Whatever a
// primitive may have changed (the stack, the frame's reader, the count) is
// checked again after each one, as the next pass of the caller's loop would;
// any other node goes back to it.
inline TreeTav::ActionResult TreeTav::RunStraight(StackElem* frame, const BehaviorNode* node)
{
    for (;;)
    {
        if (mIterations + 1 >= sMaxIterations)
            return DoNodeAction(frame);
        ++mIterations;
        const int result = TryElement(frame, node->GetOpcode(), const_cast<XPrimParam*>(node->GetOperands()));
        if (static_cast<unsigned int>(result) > kPrimTrue)
            return OtherAnswer(result);
        const unsigned int target = result == kPrimTrue ? node->GetTrueTarget() : node->GetFalseTarget();
        if (target == kTargetError)
            return Fail(kErrBadTransition);
        frame->node = static_cast<short>(target);
        mLastTransition = static_cast<int>(target);
        mLastResult = result == kPrimTrue;
        frame->primitiveState = 0;
        if (TreeTav::GetCurElem() != frame || target >= frame->readerRunCount ||
            frame->readerBehavior != frame->behavior || frame->readerTree != frame->treeWord)
            return kActionContinue;
        node = frame->readerNodes + target;
        if (node->GetOpcode() >= kFirstTreeOpcode)
            return kActionContinue;
    }
}

int TreeTav::Simulate(int)
{
    mIterations = 0;
    mTimer = 0.0f;
    for (;;)
    {
        StackElem* frame = TreeTav::GetCurElem();
        const BehaviorNode* node = StraightNode(frame);
        const ActionResult result = node ? RunStraight(frame, node) : DoNodeAction(frame);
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

bool TreeTav::Gosub(Behavior* behavior, const short* params, short treeId, bool entryPointInteraction, int paramCount)
{
    StackElem* top = mStack.GetTop();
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

    // The header's counts before the frame is written: its stores might
    // otherwise be taken to change the tree's bytes.
    const short nodes = tree->GetNumNodes();
    const int numLocals = std::min(tree->GetNumLocals(), StackElem::kMaxValues);
    const int numParams = std::min(tree->GetNumParams(), StackElem::kMaxValues);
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
    // parameters, each from its pool. The counts come from data and are kept
    // in signed bytes; a frame holds at most kMaxValues of each.
    StackElem* frame = mStack.GetNewFrame();
    if (!frame)
        return refuse();
    // A fresh frame carries no break mark, so the id is stored as SetTreeID
    // would store it, without reading the frame back.
    const auto treeWord =
        treeId == StackElem::kSeparator ? std::uint16_t{0xFFFF} : static_cast<std::uint16_t>(treeId & 0x7FFF);
    frame->behavior = behavior;
    frame->treeWord = treeWord;
    frame->node = static_cast<short>(start);
    frame->stackObject = top ? top->stackObject : 0;
    frame->entryPointInteraction = entryPointInteraction;
    if (!StartBlock(frame->locals, frame->numLocals, numLocals) ||
        !StartBlock(frame->params, frame->numParams, numParams))
    {
        // The frame holds no reader yet: the pop frees its blocks only.
        mStack.Pop();
        return refuse();
    }
    // Only the arguments actually given are copied; the rest stay zero.
    if (params && paramCount > 0)
        CopyValues(params, std::min(numParams, paramCount), frame->params);
    frame->HoldReader(tree, behavior, static_cast<std::uint16_t>(treeWord & 0x7FFF), nodes);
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
    mStack.GetTop()->stackObject = stackObject;

    bool savedInMain = sInMainTav;
    int savedIterations = mIterations;
    float savedTimer = mTimer;
    sInMainTav = false;
    mIterations = 0;
    mTimer = 0.0f;

    for (;;)
    {
        StackElem* top = TreeTav::GetCurElem();
        if (top && top->IsSeparator())
        {
            mStack.Pop();
            sInMainTav = savedInMain;
            mIterations = savedIterations;
            mTimer = savedTimer;
            return TreeTav::GetLastTransition();
        }
        const ActionResult result = RunNode(top);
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
