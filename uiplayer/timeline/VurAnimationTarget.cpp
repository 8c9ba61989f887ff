/*
 * Turns buffered input into clip events and listener calls, and runs queued actions and functions
 * through the interpreter. ProcessInputs drains the input buffer, a ring queue holds the resulting
 * work with counted references, and RunActions executes it in order. Interval timers call their
 * functions directly, without the queue. New holders wait in a static list for their first frame
 * and removed ones in another for their release, so these lists are shared by all targets and must
 * be sized by SetupStaticData first. The reference passes report what is held here to the
 * collector and let a replaced holder be swapped in place.
 */
#include "uiplayer/timeline/VurAnimationTarget.h"

#include "uiplayer/clip/VurTextField.h"

#include "uiplayer/clip/VurCIH.h"
#include "uiplayer/clip/VurScriptLinks.h"
#include "uiplayer/host/VurFuncs.h"
#include "uiplayer/host/VurInitParms.h"
#include "uiplayer/interp/VurActionInterpreter.h"
#include "uiplayer/interp/VurScriptFunction.h"
#include "uiplayer/memory/VurAllocator.h"
#include "uiplayer/object/VurGC.h"
#include "uiplayer/object/VurObject.h"
#include "uiplayer/timeline/VurCharacterAnimation.h"
#include "uiplayer/value/VurSimpleValues.h"

#include <algorithm>
#include <cstring>

VurAnimationTarget* VurAnimationTarget::sCurrent = nullptr;
int VurAnimationTarget::sMaxNewMovieClips = 2048;
std::vector<VurCIH*> VurAnimationTarget::sNewInsts;
std::vector<VurCIH*> VurAnimationTarget::sDelayedRelease;
// One past the highest slot of sDelayedRelease in use, not a count of entries: slots below it may
// be null.
int VurAnimationTarget::sRemCount = 0;
std::uint32_t VurAnimationTarget::sLastId = 0;
void* VurAnimationTarget::sapCIHMatrixHelper = nullptr;
int VurAnimationTarget::sCurrentPlayer = 0;
bool gbSavedInputsEnabled = false;
VurStickRecord VurAnimationTarget::sgAStickLeft[VurAnimationTarget::kStickSources];
VurStickRecord VurAnimationTarget::sgAStickRight[VurAnimationTarget::kStickSources];

namespace
{

// A plain function, so the collector can be given it and have it taken away by address. It looks
// the target up at call time and reports nothing when none is current.
void ReportCurrentTarget()
{
    if (VurAnimationTarget* target = VurAnimationTarget::Current())
        target->RegisterReferences();
}

// Installed in gVurHolderReplacement by VurTimelineInitialize, so that replacing a holder also
// reaches the slots of the current target.
void ReportCurrentTargetHolders()
{
    if (VurAnimationTarget* target = VurAnimationTarget::Current())
        target->RemoveCIHReferences();
}

// Reports a slot typed as a holder. What a replacement puts there instead
// is kept when it is a clip; anything else (the undefined value, the empty
// handle) leaves the slot empty, for these slots mean no clip by null.
void ReportHolderSlot(VurCIH*& slot, const char* name, int kind, bool counted = true)
{
    // In a replacement pass an uncounted slot is compared and rewritten right here. It skips the
    // callback and releases nothing, since it never owned a reference. Outside such a pass it is
    // reported below like a counted one.
    if (!counted && gpRefernceValue)
    {
        // A slot that holds no reference moves none: in a replacement pass
        // it follows the replaced holder by itself.
        if (slot == gpRefernceValue)
        {
            VurValue* next = gpRefernceValueReplace;
            slot =
                next && next->getVtblIndex() == kVurCIH && next->getIsDefined() ? static_cast<VurCIH*>(next) : nullptr;
        }
        return;
    }
    VurValue* value = slot;
    VurValue::sReferenceRegistrationCb(nullptr, value, name, kind);
    // The callback takes the value by reference and may overwrite the local copy. Unchanged means
    // there is nothing to write back.
    if (value == slot)
        return;
    if (value && value->getVtblIndex() == kVurCIH)
    {
        slot = static_cast<VurCIH*>(value);
        return;
    }
    // Emptied before the release, so whatever the release sets off finds no stale pointer here.
    // The rejected value's reference is given up because the slot will not hold it.
    slot = nullptr;
    if (value)
        value->Release();
}

// The sets and the mask hold their holders without a reference.
void ReportHolderSet(std::vector<VurCIH*>& set, const char* name, int kind)
{
    for (VurCIH*& h : set)
    {
        if (h)
            ReportHolderSlot(h, name, kind, false);
    }
    // Entries the replacement emptied are squeezed out, and the order of the others is kept.
    set.erase(std::remove(set.begin(), set.end(), nullptr), set.end());
}

void Trace(const std::string& text)
{
    if (gVurFuncs.trace)
        gVurFuncs.trace("%s", (text + "\n").c_str());
}

} // namespace

// Head equal to tail means an empty ring, so one slot always stays unused: 8 slots hold 7 entries.
// Raising the size to at least 2 leaves room for one entry even when 0 or 1 is asked for.
VurActionQueueC::VurActionQueueC(int slots)
    : mSlots(static_cast<std::size_t>(std::max(slots, 2))), mCount(std::max(slots, 2))
{
}

VurActionQueueC::~VurActionQueueC()
{
    ClearActions();
}

void VurActionQueueC::Drop(const char* what)
{
    // A lost entry is a lost button press: say so.
    Trace(std::string("action queue full at ") + std::to_string(mCount - 1) + " entries: " + what + " dropped");
}

// Queues a block of actions from file (kind 1) to run after what is already waiting. The reference
// taken on holder keeps it alive until the entry is dropped. On false nothing was stored and no
// reference was taken.
bool VurActionQueueC::AddActionBack(const VurFile* file, std::uint32_t block, VurCIH* holder, const VurInput& input)
{
    if (Full())
    {
        Drop("an action");
        return false;
    }
    VurActionPool& slot = mSlots[static_cast<std::size_t>(mTail)];
    slot = VurActionPool{};
    slot.kind = 1;
    slot.input = input;
    // The guard is copied at queueing time and tested when the entry runs: a guard of -5 lets the
    // block run just while the holder is still on frame 5, and 0 or more sets no such condition.
    slot.guard = holder && holder->IsSpriteInstBase() ? holder->GetSpriteInstBase()->actionGuard : 0;
    slot.file = file;
    slot.block = block;
    slot.holder = holder;
    if (holder)
        holder->AddRef();
    mTail = (mTail + 1) % mCount;
    return true;
}

// Like AddActionBack, but the entry becomes the first pending one, so two added this way stand in
// the reverse of the order they were added.
bool VurActionQueueC::AddActionFront(const VurFile* file, std::uint32_t block, VurCIH* holder, const VurInput& input)
{
    if (Full())
    {
        Drop("an action");
        return false;
    }
    // Adding mCount keeps the left side of the remainder from going negative: with 8 slots, head 0
    // steps back to slot 7.
    mHead = (mHead + mCount - 1) % mCount;
    VurActionPool& slot = mSlots[static_cast<std::size_t>(mHead)];
    slot = VurActionPool{};
    slot.kind = 1;
    slot.input = input;
    slot.guard = holder && holder->IsSpriteInstBase() ? holder->GetSpriteInstBase()->actionGuard : 0;
    slot.file = file;
    slot.block = block;
    slot.holder = holder;
    if (holder)
        holder->AddRef();
    return true;
}

// Queues a call (kind 2), holding a reference on both the function and its this value, either of
// which may be null. The argument count is not a number of stored arguments: RunActions uses it to
// decide how many event values to push.
bool VurActionQueueC::AddFunctionBack(VurValue* thisValue, VurValue* function, int count, const VurInput& input)
{
    if (Full())
    {
        Drop("a function call");
        return false;
    }
    VurActionPool& slot = mSlots[static_cast<std::size_t>(mTail)];
    slot = VurActionPool{};
    slot.kind = 2;
    slot.input = input;
    slot.context = thisValue;
    slot.function = function;
    slot.argumentCount = count;
    if (thisValue)
        thisValue->AddRef();
    if (function)
        function->AddRef();
    mTail = (mTail + 1) % mCount;
    return true;
}

// Stores the same contents as AddFunctionBack, but in the slot before the head, so the call is the
// first pending entry.
bool VurActionQueueC::AddFunctionFront(VurValue* thisValue, VurValue* function, int count, const VurInput& input)
{
    if (Full())
    {
        Drop("a function call");
        return false;
    }
    mHead = (mHead + mCount - 1) % mCount;
    VurActionPool& slot = mSlots[static_cast<std::size_t>(mHead)];
    slot = VurActionPool{};
    slot.kind = 2;
    slot.input = input;
    slot.context = thisValue;
    slot.function = function;
    slot.argumentCount = count;
    if (thisValue)
        thisValue->AddRef();
    if (function)
        function->AddRef();
    return true;
}

// Takes the pointers out and blanks the slot before releasing them, so a release that comes back
// into the queue meets an empty slot rather than one about to go.
void VurActionQueueC::ReleaseSlot(VurActionPool& slot)
{
    VurValue* values[3] = {slot.holder, slot.context, slot.function};
    slot = VurActionPool{};
    for (VurValue* value : values)
    {
        if (value)
            value->Release();
    }
}

// Drops the references of the entries still between head and tail, then starts the ring afresh. A
// current index of -1 matches no slot.
void VurActionQueueC::ClearActions()
{
    for (int i = mHead; i != mTail; i = (i + 1) % mCount)
        ReleaseSlot(mSlots[static_cast<std::size_t>(i)]);
    mHead = 0;
    mTail = 0;
    mCurrent = -1;
}

int VurActionQueueC::GetDequeSize() const
{
    // With 8 slots, head 6 and tail 2 this gives (2 - 6 + 8) % 8 = 4: slots 6, 7, 0 and 1.
    return (mTail - mHead + mCount) % mCount;
}

// Takes a position counted from the head, not a slot index, and gives null for a position that is
// not pending.
VurActionPool* VurActionQueueC::GetDequeLocation(int i)
{
    if (i < 0 || i >= GetDequeSize())
        return nullptr;
    return &mSlots[static_cast<std::size_t>((mHead + i) % mCount)];
}

bool VurActionQueueC::IsLastItemOrBeyond(int slot) const
{
    // Pending slots run from the head to before the tail, wrap considered.
    const int offset = (slot - mHead + mCount) % mCount;
    // With 8 slots, head 6 and tail 2, slot 1 has offset 3 of 4 and is pending, while slot 2 has
    // offset 4 and is beyond.
    return offset >= GetDequeSize();
}

// Takes out the first queued action of this holder, one per call. Function entries are passed
// over, and so is the entry at mCurrent, which is being run. The gap is closed towards the tail or
// the head, depending on where the slot lies in the ring, and mCurrent is moved along with its
// entry.
void VurActionQueueC::RemoveActionFor(VurCIH* holder)
{
    for (int i = mHead; i != mTail; i = (i + 1) % mCount)
    {
        VurActionPool& slot = mSlots[static_cast<std::size_t>(i)];
        if (slot.kind != 1 || slot.holder != holder || i == mCurrent)
            continue;
        VurCIH* taken = slot.holder;
        slot = VurActionPool{};
        if (i == mHead)
        {
            mHead = (mHead + 1) % mCount;
        }
        else if (i < mTail)
        {
            // The later entries close down by one: with slots 2 to 5 pending and 3 removed, 4 and
            // 5 move to 3 and 4 and the tail goes from 6 to 5.
            for (int k = i; k + 1 < mTail; ++k)
                mSlots[static_cast<std::size_t>(k)] = mSlots[static_cast<std::size_t>(k + 1)];
            // The running entry moved down if it lay behind the gap. Without this RunActions would
            // take its next step from the wrong slot.
            if (mCurrent > i && mCurrent < mTail)
                --mCurrent;
            mTail = mTail - 1;
            mSlots[static_cast<std::size_t>(mTail)] = VurActionPool{};
        }
        else
        {
            // In the wrapped part: the slots from the head up to it move up.
            for (int k = i; k > mHead; --k)
                mSlots[static_cast<std::size_t>(k)] = mSlots[static_cast<std::size_t>(k - 1)];
            mSlots[static_cast<std::size_t>(mHead)] = VurActionPool{};
            // The entries from the head up to the gap moved up one, the running one among them.
            // With 8 slots, head 5, tail 2 and slot 6 removed, slot 5 moves to 6 and the head
            // becomes 6.
            if (mCurrent >= mHead && mCurrent < i)
                ++mCurrent;
            mHead = (mHead + 1) % mCount;
        }
        // Released last, when the ring is consistent again, because a release may lead back into
        // the queue.
        taken->Release();
        return;
    }
}

// Reports the values of the entries from head to tail. Action holders go through ReportHolderSlot,
// where null means no clip, while a call's context and function are passed to the callback in
// place, so a replacement lands directly in the slot.
void VurActionQueueC::RegisterReferences()
{
    auto cb = VurValue::sReferenceRegistrationCb;
    for (int i = mHead; i != mTail; i = (i + 1) % mCount)
    {
        VurActionPool& slot = mSlots[static_cast<std::size_t>(i)];
        if (slot.kind == 1 && slot.holder)
        {
            ReportHolderSlot(slot.holder, "VurAnimationPoolData::action.pCIH", 1);
        }
        else if (slot.kind == 2)
        {
            if (slot.context)
                cb(nullptr, slot.context, "VurAnimationPoolData::function.pContext", 1);
            if (slot.function)
                cb(nullptr, slot.function, "VurAnimationPoolData::function.pFuncDef", 0);
        }
    }
}

// ---------------------------------------------------------------------------

VurAnimationTarget::VurAnimationTarget(const vurhost::VurInitParmsT& parms)
    : mQueue(static_cast<int>(parms.Get(vurhost::VurInitParmsT::kActionQueueLength))),
      mTimers(parms.Get(vurhost::VurInitParmsT::kIntervalTimers)),
      mInputCapacity(parms.Get(vurhost::VurInitParmsT::kInputQueueLength))
{
    const auto listeners = static_cast<std::uint16_t>(parms.Get(vurhost::VurInitParmsT::kValueSetCapacity));
    listenerSet = VurValueSet<VurValue*>::Create(listeners);
    mouseListenerSet = VurValueSet<VurValue*>::Create(listeners);
    mInputs.reserve(mInputCapacity);
    // The target built last becomes the current one, and the input side is pointed at its sets
    // just below.
    sCurrent = this;
    // Key and Mouse add their listeners to the target being served.
    gVurInputSide.keyListeners = listenerSet;
    gVurInputSide.mouseListeners = mouseListenerSet;
    // The lambda captures nothing: the stick records are static and outlive any one target. An
    // unknown source or a code that is neither stick gets null.
    gVurInputSide.stickRecord = [](int source, int code) -> const VurStickRecord* {
        if (source < 0 || source >= kStickSources)
            return nullptr;
        if (code == kVurInputLeftStick)
            return &sgAStickLeft[source];
        if (code == kVurInputRightStick)
            return &sgAStickRight[source];
        return nullptr;
    };
    // The collector reaches the queued, timed and waiting values from here.
    VurAddGlobalReferenceReporter(ReportCurrentTarget);
}

// Timers, drag records and queue give up their counted references before the levels are torn down.
// The input side's pointers are cleared before the sets they point to are destroyed, and only
// where they are still this target's, so a target made later keeps its own.
VurAnimationTarget::~VurAnimationTarget()
{
    for (VurIntervalTimer& timer : mTimers)
    {
        if (timer.id != 0)
            StopTimer(timer);
    }
    for (std::size_t c = 0; c < mDrags.size(); ++c)
        SetDragMC(nullptr, static_cast<int>(c));
    mQueue.ClearActions();
    mLevels.PreDestroy();
    if (gVurInputSide.keyListeners == listenerSet)
        gVurInputSide.keyListeners = nullptr;
    if (gVurInputSide.mouseListeners == mouseListenerSet)
        gVurInputSide.mouseListeners = nullptr;
    if (sCurrent == this)
        gVurInputSide.stickRecord = nullptr;
    VurValueSet<VurValue*>::Destroy(listenerSet);
    VurValueSet<VurValue*>::Destroy(mouseListenerSet);
    listenerSet = nullptr;
    mouseListenerSet = nullptr;
    if (sCurrent == this)
    {
        sCurrent = nullptr;
        VurRemoveGlobalReferenceReporter(ReportCurrentTarget);
    }
}

VurCIH* VurAnimationTarget::GetTopHolder(int controller) const
{
    return controller >= 0 && controller < 4 ? mTop[controller] : nullptr;
}

void VurAnimationTarget::SetTopHolder(int controller, VurCIH* holder)
{
    if (controller >= 0 && controller < 4)
        mTop[controller] = holder;
}

// Forgets a holder that is going away. The top, pressed and roll-over slots, the input set and the
// mask all point to it without a reference and would dangle otherwise. Drag records, timers and
// the queue are not touched here, as those hold counted references.
void VurAnimationTarget::LeaveSets(VurCIH* holder)
{
    for (auto* slots : {&mTop, &mPressed, &mRollOver})
    {
        for (VurCIH*& h : *slots)
        {
            if (h == holder)
                h = nullptr;
        }
    }
    inputSet.erase(std::remove(inputSet.begin(), inputSet.end(), holder), inputSet.end());
    for (VurValueSet<VurValue*>* set : {listenerSet, mouseListenerSet})
    {
        if (set)
            set->remove(holder);
    }
    if (inputMask == holder)
        inputMask = nullptr;
}

// Starts a drag, or ends it when clip is null. The record is reset each time, so offset and bounds
// have to be filled in afterwards through the returned pointer. That pointer is good until the
// table next grows for a higher controller. Controllers outside 0 to 255 get null.
VurAnimationTarget::DragRecord* VurAnimationTarget::SetDragMC(VurValue* clip, int controller)
{
    if (controller < 0 || controller > 255)
        return nullptr;
    if (mDrags.size() <= static_cast<std::size_t>(controller))
        mDrags.resize(static_cast<std::size_t>(controller) + 1);
    DragRecord& drag = mDrags[static_cast<std::size_t>(controller)];
    // The new reference is taken before the old one is dropped, so setting the same clip again
    // cannot destroy it in between.
    if (clip)
        clip->AddRef();
    // The clip dragged before is let go, not leaked.
    VurValue* before = drag.clip;
    drag = DragRecord{};
    drag.clip = clip;
    if (before)
        before->Release();
    return &drag;
}

const VurAnimationTarget::DragRecord* VurAnimationTarget::GetDragPos(int controller) const
{
    return controller >= 0 && static_cast<std::size_t>(controller) < mDrags.size()
               ? &mDrags[static_cast<std::size_t>(controller)]
               : nullptr;
}

// A controller without a table entry reads as 0, as it does in GetYMousePos.
float VurAnimationTarget::GetXMousePos(int controller) const
{
    return controller >= 0 && static_cast<std::size_t>(controller) < mPointers.size()
               ? mPointers[static_cast<std::size_t>(controller)].first
               : 0.0f;
}

float VurAnimationTarget::GetYMousePos(int controller) const
{
    return controller >= 0 && static_cast<std::size_t>(controller) < mPointers.size()
               ? mPointers[static_cast<std::size_t>(controller)].second
               : 0.0f;
}

// Records the position that picking, hit tests and dragging read later. The table grows up to the
// controller asked for, and numbers outside 0 to 255 are ignored.
void VurAnimationTarget::SetMousePos(int controller, float x, float y)
{
    if (controller < 0 || controller > 255)
        return;
    if (mPointers.size() <= static_cast<std::size_t>(controller))
        mPointers.resize(static_cast<std::size_t>(controller) + 1);
    mPointers[static_cast<std::size_t>(controller)] = {x, y};
}

// ---------------------------------------------------------------------------
// Input

namespace
{

constexpr int kDevicePointer = 1;
constexpr int kStateDown = 0;
constexpr int kStateUp = 1;
constexpr int kStateWheel = 3;
constexpr int kStateWheelBack = 4;
constexpr int kStateMoved = 5;
constexpr int kTypePointerMoved = 200;
// Marks a side of a drag rectangle as unlimited. It is compared exactly, so a limit of this very
// value cannot be expressed.
constexpr float kNoBound = -9999.0f;
// Clip events a holder must have to take part in pointer picking.
constexpr std::uint32_t kMouseEvents = 0x9FC38;

namespace ev
{
// Each event is one bit, so several can be tested together. kMouseEvents is the sum of the bits
// below without the two key ones.
constexpr std::uint32_t kMouseMove = 0x8;
constexpr std::uint32_t kMouseDown = 0x10;
constexpr std::uint32_t kMouseUp = 0x20;
constexpr std::uint32_t kKeyDown = 0x40;
constexpr std::uint32_t kKeyUp = 0x80;
constexpr std::uint32_t kPress = 0x400;
constexpr std::uint32_t kRelease = 0x800;
constexpr std::uint32_t kReleaseOutside = 0x1000;
constexpr std::uint32_t kRollOver = 0x2000;
constexpr std::uint32_t kRollOut = 0x4000;
constexpr std::uint32_t kDragOver = 0x8000;
constexpr std::uint32_t kDragOut = 0x10000;
constexpr std::uint32_t kMouseWheel = 0x80000;
} // namespace ev

// Ties an event bit to the member that AddListenerToQueue looks up on a listener.
struct ListenerEvent
{
    std::uint32_t bit;
    const char* member;
};
constexpr ListenerEvent _aListenerEvents[] = {
    {ev::kKeyUp, "onKeyUp"},     {ev::kKeyDown, "onKeyDown"},     {ev::kMouseDown, "onMouseDown"},
    {ev::kMouseUp, "onMouseUp"}, {ev::kMouseMove, "onMouseMove"}, {ev::kMouseWheel, "onMouseWheel"},
};

// Keeps the low two bits, so the result always fits the four-entry holder tables: controller 5
// shares the entries of controller 1.
int ControllerOf(const VurInput& input)
{
    return static_cast<int>(input.controller & 3u);
}

// The test to make before casting a value to VurCIH: it rules out null, other kinds of value and
// the undefined handle.
bool IsHolder(const VurValue* value)
{
    return value && value->getVtblIndex() == kVurCIH && value->getIsDefined();
}

} // namespace

// Buffers one input for the next ProcessInputs. Input beyond the capacity is dropped, and so is an
// exact repeat of the last one buffered, so a pointer that reports the same place again takes no
// room. Dropped input is not recorded either.
void VurAnimationTarget::AddInput(const VurInput& input)
{
    if (mInputs.size() >= mInputCapacity)
        return;
    if (!mInputs.empty() && mInputs.back() == input)
        return;
    mInputs.push_back(input);
    if (gbSavedInputsEnabled && gVurFuncs.recordWrite)
    {
        // The tick, then the input word byte-reversed; the controller is not kept.
        std::uint32_t record[2];
        record[0] = static_cast<std::uint32_t>(gnCurTick);
        const std::uint32_t w = input.word;
        // Swaps the byte order by shifts: 0x11223344 is written as 0x44332211.
        record[1] = (w >> 24) | ((w >> 8) & 0xff00u) | ((w << 8) & 0xff0000u) | (w << 24);
        gVurFuncs.recordWrite(record, sizeof(record));
    }
}

void VurAnimationTarget::AddInput(int type, int state, int device, int controller)
{
    AddInput(VurInput::Make(device, state, type, static_cast<std::uint32_t>(controller)));
}

void VurAnimationTarget::AddInput(int x, int y, int controller)
{
    AddInput(VurInput::MakePosition(x, y, static_cast<std::uint32_t>(controller)));
}

VurCIH* VurAnimationTarget::GetPressed(int controller) const
{
    return controller >= 0 && controller < 4 ? mPressed[controller] : nullptr;
}

VurCIH* VurAnimationTarget::GetRollOver(int controller) const
{
    return controller >= 0 && controller < 4 ? mRollOver[controller] : nullptr;
}

// With a mask set, input goes just to the mask itself and to holders that have it as a parent. The
// holder must not be null once a mask is set, which the caller checks first.
bool VurAnimationTarget::IsInputMasked(const VurCIH* holder) const
{
    if (!inputMask)
        return false;
    return holder != inputMask && !holder->IsParent(inputMask);
}

// Tests the last known pointer position against the global bounding rectangle, edges included, not
// against the drawn shape. ProcessVurInput stores the position before it picks, so the test sees
// the input being handled.
bool VurAnimationTarget::PointHits(const VurCIH* holder, int controller) const
{
    if (!holder)
        return false;
    VurRect rect;
    holder->GetGlobalBoundingRect(rect);
    const float x = GetXMousePos(controller);
    const float y = GetYMousePos(controller);
    return x >= rect.xMin && x <= rect.xMax && y >= rect.yMin && y <= rect.yMax;
}

void VurAnimationTarget::DragMovieClip(int controller)
{
    const DragRecord* drag = GetDragPos(controller);
    if (!drag || !IsHolder(drag->clip))
        return;
    // The offset keeps the clip at the same distance from the pointer: pointer 300 with offset 20
    // asks for 280, and an upper limit of 250 makes that 250. Bounds are min x, min y, max x, max
    // y, and the upper limit is applied last, so it wins if the two cross.
    float x = GetXMousePos(controller) - drag->offset[0];
    float y = GetYMousePos(controller) - drag->offset[1];
    if (drag->bounds[0] != kNoBound)
        x = std::max(x, drag->bounds[0]);
    if (drag->bounds[2] != kNoBound)
        x = std::min(x, drag->bounds[2]);
    if (drag->bounds[1] != kNoBound)
        y = std::max(y, drag->bounds[1]);
    if (drag->bounds[3] != kNoBound)
        y = std::min(y, drag->bounds[3]);
    auto* holder = static_cast<VurCIH*>(drag->clip);
    holder->SetProceduralProperty(0, x, true);
    holder->SetProceduralProperty(1, y, true);
}

// Moves dragged clips by the pointer positions known so far and then handles the buffer, so
// movement that arrives in this buffer shows in the drag on the next call.
void VurAnimationTarget::ProcessInputs()
{
    for (int c = 0; c < 4; ++c)
    {
        if (const DragRecord* drag = GetDragPos(c); drag && drag->clip)
            DragMovieClip(c);
    }
    // What a handler queues while this runs waits for the next step.
    std::vector<VurInput> inputs;
    inputs.swap(mInputs);
    for (const VurInput& input : inputs)
        ProcessVurInput(input);
    // If nothing was queued meanwhile, the emptied vector is swapped back, which keeps its
    // reserved storage from step to step.
    inputs.clear();
    if (mInputs.empty())
        mInputs.swap(inputs);
}

void VurAnimationTarget::ProcessVurInput(const VurInput& input)
{
    int type = input.Code();
    int state = input.State();
    int device = input.Source();
    // A position input carries coordinates instead of a code, so it is rewritten as a pointer
    // move. Its position must be stored first, since the picking that follows reads it.
    if (input.IsPosition())
    {
        SetMousePos(ControllerOf(input), static_cast<float>(input.X()), static_cast<float>(input.Y()));
        type = kTypePointerMoved;
        state = kStateMoved;
        device = kDevicePointer;
    }
    // Holders are served before listeners, so their events are queued ahead of the listeners'
    // calls for the same input.
    ProcessInputSet(type, state, input, device);
    ProcessListenerEvents(type, state, input, device);
}

// Offers one input to the holders of the input set and, for pointer input, picks the holder under
// the pointer. The pick and the press or release found on the way are then passed to
// ProcessMouseState, which derives the roll, press and drag events.
void VurAnimationTarget::ProcessInputSet(int type, int state, const VurInput& input, int device)
{
    const int c = ControllerOf(input);
    VurCIH* best = nullptr;
    bool pressed = false;
    bool released = false;
    // A handler queued here runs later, but a holder may leave the set as
    // events are queued: walk a copy.
    const std::vector<VurCIH*> holders = inputSet;
    for (VurCIH* h : holders)
    {
        if (!h || IsInputMasked(h))
            continue;
        if (device == kDevicePointer)
        {
            if (h->IsVisible() && h->HasEvent(kMouseEvents) && PointHits(h, c))
            {
                // A later candidate displaces the best so far if it compares higher, unless it is
                // the best one's own parent. A container therefore does not take the pointer from
                // a child already picked.
                if (!best || (!best->IsParent(h) && h->CheckIfHigher(best)))
                    best = h;
            }
            if (state == kStateDown)
            {
                // Sent to each unmasked holder wherever the pointer is: the hit test above decides
                // just the pick.
                h->queueClipEvents(ev::kMouseDown, input, 1);
                pressed = true;
            }
            else if (state == kStateUp)
            {
                h->queueClipEvents(ev::kMouseUp, input, 1);
                released = true;
            }
            else if (state == kStateMoved && !h->IsDynamicTextInst())
            {
                h->queueClipEvents(ev::kMouseMove, input, 1);
            }
        }
        else if (state == kStateDown && input.Presence() == static_cast<int>(VurInput::kKindEvent))
        {
            // A stick queues key down alone, while any other code queues key down and key up
            // together from the one input.
            if (type == kVurInputLeftStick || type == kVurInputRightStick)
            {
                h->queueClipEvents(ev::kKeyDown, input, 0);
            }
            else
            {
                h->queueClipEvents(ev::kKeyDown, input, 0);
                h->queueClipEvents(ev::kKeyUp, input, 0);
            }
        }
        else if (state == kStateUp)
        {
            h->queueClipEvents(ev::kKeyUp, input, 0);
        }
    }
    // Key and stick input leaves the pick as the last pointer input made it. A pointer over no
    // candidate sets it to null.
    if (device == kDevicePointer)
        SetTopHolder(c, best);
    ProcessMouseState(pressed, released, input);
}

// Works out press, release, drag and roll events from the change between the stored pressed and
// rolled-over holders and the current pick. ProcessInputSet must have updated that pick first.
// Cases are tried in the order release, press, held and free movement, and the first that applies
// ends the call.
void VurAnimationTarget::ProcessMouseState(bool pressed, bool released, const VurInput& input)
{
    const int c = ControllerOf(input);
    // References into the tables, so the assignments below change the target's state for this
    // controller.
    VurCIH*& press = mPressed[c];
    VurCIH*& roll = mRollOver[c];
    VurCIH* const top = mTop[c];
    if (released)
    {
        if (!press)
            return;
        const DragRecord* drag = GetDragPos(c);
        VurValue* dragged = drag ? drag->clip : nullptr;
        // During a drag, the release counts as inside when the pressed holder is the dragged one,
        // even if its bounds have kept it away from the pointer. Otherwise it must be both under
        // the pointer and the current pick.
        bool inside = false;
        if (dragged)
            inside = dragged == press;
        else
            inside = PointHits(press, c) && top == press;
        VurCIH* holder = press;
        press = nullptr;
        holder->queueClipEvents(inside ? ev::kRelease : ev::kReleaseOutside, input, 1);
        return;
    }
    if (pressed)
    {
        if (top)
        {
            press = top;
            top->queueClipEvents(ev::kPress, input, 1);
        }
        return;
    }
    if (press)
    {
        // While a button is held the pressed holder alone gets events: drag out when the pointer
        // leaves it, drag over when it comes back. Other holders get no roll over until the
        // release.
        const bool hit = PointHits(press, c);
        if (roll && !hit)
        {
            roll->SubRollOver();
            roll = nullptr;
            press->queueClipEvents(ev::kDragOut, input, 1);
        }
        else if (!roll && hit)
        {
            roll = press;
            press->AddRollOver();
            press->queueClipEvents(ev::kDragOver, input, 1);
        }
        return;
    }
    if (top && top != roll)
    {
        // The roll-over counters are updated in any case, and their return values decide whether
        // the event is queued. The old holder's roll out goes before the new one's roll over.
        if (roll && roll->SubRollOver())
            roll->queueClipEvents(ev::kRollOut, input, 1);
        roll = top;
        if (top->AddRollOver())
            top->queueClipEvents(ev::kRollOver, input, 1);
    }
    else if (roll && top != roll && !PointHits(roll, c))
    {
        // Reached with no pick at all. The old holder gives up its roll over just when the pointer
        // is also outside its rectangle.
        VurCIH* left = roll;
        roll = nullptr;
        if (left->SubRollOver())
            left->queueClipEvents(ev::kRollOut, input, 1);
    }
}

// Passes an input to the listener sets. Wheel input and pointer buttons of type 0 go to the mouse
// listeners, and any other down or up goes to the key listeners. A pointer move matches neither,
// so it queues nothing here.
void VurAnimationTarget::ProcessListenerEvents(int type, int state, const VurInput& input, int device)
{
    const int c = ControllerOf(input);
    const bool wheel = state == kStateWheel || state == kStateWheelBack;
    if (device == kDevicePointer && ((type == 0 && (state == kStateDown || state == kStateUp)) || wheel))
    {
        if (!mouseListenerSet)
            return;
        // The set is walked by slot up to its capacity, so empty slots among the listeners have to
        // be skipped.
        for (std::uint16_t k = 0; k < mouseListenerSet->Capacity(); ++k)
        {
            VurValue* listener = mouseListenerSet->At(k);
            if (!listener)
                continue;
            if (state == kStateDown)
            {
                AddListenerToQueue(listener, ev::kMouseDown, input);
            }
            else if (state == kStateUp)
            {
                AddListenerToQueue(listener, ev::kMouseUp, input);
            }
            else if (IsHolder(listener) && static_cast<VurCIH*>(listener)->IsDynamicTextInst() && listener == mTop[c])
            {
                // The wheel scrolls the text under the pointer itself.
                VurValue* amount = VurInteger::Create(state == kStateWheelBack ? -type : type);
                gVurActionInterpreter.setVariable(listener, nullptr, "scroll", amount);
            }
            else
            {
                AddListenerToQueue(listener, ev::kMouseWheel, input);
            }
        }
        return;
    }
    if ((state != kStateDown && state != kStateUp) || !listenerSet)
        return;
    for (std::uint16_t k = 0; k < listenerSet->Capacity(); ++k)
    {
        if (VurValue* listener = listenerSet->At(k))
            AddListenerToQueue(listener, state == kStateDown ? ev::kKeyDown : ev::kKeyUp, input);
    }
}

// Looks up the handler member for each requested event and queues it as a call on the listener. A
// holder that does not have the event is turned away before any lookup, and members that are
// missing or not script functions are skipped.
void VurAnimationTarget::AddListenerToQueue(VurValue* listener, std::uint32_t bits, const VurInput& input)
{
    if (IsHolder(listener) && !static_cast<VurCIH*>(listener)->HasEvent(bits))
        return;
    for (const ListenerEvent& e : _aListenerEvents)
    {
        if (!(e.bit & bits))
            continue;
        VurValue* handler = listener->findChild(QZStringC(e.member), nullptr);
        if (!handler || handler->isUndefined() || !handler->isScriptFunction())
            continue;
        // The holder the handler was defined in. When it is another one than the listener, a copy
        // bound to the listener is queued instead.
        VurCIH* owner = gVurFunctionCalls.definingHolder ? gVurFunctionCalls.definingHolder(handler) : nullptr;
        const int count = static_cast<VurScriptFunctionBase*>(handler)->GetNumArguments();
        if (IsHolder(listener) && owner && owner != listener && gVurFunctionCalls.duplicateFor)
        {
            // The handler runs as the listener's own.
            VurValue* bound = gVurFunctionCalls.duplicateFor(handler, static_cast<VurCIH*>(listener));
            if (!bound)
                continue;
            // The copy is a root: only the queue refers to it.
            if (bound != handler)
                bound->incGCRoot();
            AddFunctionBack(listener, bound, count, input);
            // The queue took its own reference when it stored the copy, so the one held here is
            // given up.
            bound->Release();
            continue;
        }
        AddFunctionBack(listener, handler, count, input);
    }
}

// Runs the queued entries in order, including those added behind them meanwhile. Between entries
// it gives new sprites their first frame, and at the end it empties the queue and releases what
// was removed.
void VurAnimationTarget::RunActions()
{
    CleanRemList();
    VurActionQueueC& q = mQueue;
    for (int i = q.Head(); !q.IsLastItem(i);)
    {
        // Marks the entry as running, which keeps RemoveActionFor from taking it and makes its
        // index follow when entries shift.
        q.SetCurItem(i);
        // A copy, because code run from here may move entries about in the ring.
        VurActionPool slot = q.Slot(i);
        sCurrentPlayer = static_cast<int>(slot.input.controller);
        // Key and Mouse answer from the event being dispatched.
        gVurCurrentInput = slot.input;
        if (slot.kind == 1)
        {
            VurCIH* h = slot.holder;
            // An action is skipped if its holder has gone undefined or empty, is a level or is
            // still waiting to load. A negative guard must also match the frame the holder is on
            // now, so a block queued for a frame already left does not run.
            const bool qualifies = h && !h->isUndefined() && !h->IsNone() && !h->IsLevelInst() &&
                                   h->GetCIHState() != VurCIH::kPendingLoad &&
                                   (slot.guard >= 0 || !h->GetCharacterInst() || -slot.guard == h->CurrentFrame());
            if (qualifies && slot.file)
            {
                VurRunStream(*slot.file, slot.block, h);
                // Sprites placed by the block get their first frame before the next entry runs, so
                // that entry finds them set up.
                TickNewInsts();
            }
        }
        else if (slot.kind == 2 && slot.function)
        {
            // A pointer event hands its handler the event's type, and with
            // room for two arguments the clip under the pointer first.
            int pushed = 0;
            const int state = slot.input.State();
            // Button down has state 0 and so passes no arguments. Wheel back has state 4, so its
            // amount is negated: type 3 is passed as -3.
            if (slot.input.Presence() == 1 && slot.input.Source() == 1 && slot.argumentCount > 0 && (state & 7) != 0)
            {
                if (slot.argumentCount > 1)
                {
                    VurCIH* top = GetTopHolder(static_cast<int>(slot.input.controller));
                    VurValue* topValue = top ? static_cast<VurValue*>(top) : gpUndefinedValue;
                    pushed += gVurActionInterpreter.stackPush(topValue) ? 1 : 0;
                }
                const int type = slot.input.Code();
                pushed += gVurActionInterpreter.stackPush(VurInteger::Create(state == 4 ? -type : type)) ? 1 : 0;
            }
            // Called with what was pushed: a call must not take operands it
            // was not given.
            gVurFunctionCalls.call(slot.function, slot.context, pushed);
        }
        // Outside a dispatch Key and Mouse must not go on answering from the entry just run.
        gVurCurrentInput = gNullInput;
        if (gVurActionInterpreter.stackCount() > 0)
            gVurActionInterpreter.stackPop(1);
        // Read again instead of using i, since removals during the run may have moved the entry to
        // another slot.
        const int current = q.Current();
        if (q.IsLastItemOrBeyond(current))
            break;
        i = q.GetNextItem(current);
    }
    TickNewInsts();
    // The queue's references have to go before the second CleanRemList, which goes by reference
    // counts to tell whether a removed holder is still in use.
    q.ClearActions();
    CleanRemList();
}

// Takes the first free timer slot, where id 0 means free, and returns its new id, or 0 when all
// slots are taken. The timer holds references on function, context and params until StopTimer. A
// null context becomes the undefined value, but the params themselves must not be null.
std::uint32_t VurAnimationTarget::SetInterval(VurValue* function, float intervalMs, VurValue* context,
                                              const std::vector<VurValue*>& params)
{
    for (VurIntervalTimer& timer : mTimers)
    {
        if (timer.id != 0)
            continue;
        timer.id = GenerateId();
        timer.function = function;
        if (function)
            function->AddRef();
        timer.context = context ? context : gpUndefinedValue;
        timer.context->AddRef();
        timer.interval = intervalMs;
        timer.remaining = intervalMs;
        for (VurValue* p : params)
        {
            p->AddRef();
            timer.params.push_back(p);
        }
        return timer.id;
    }
    return 0;
}

// An id of 0 or one that no timer has does nothing, so clearing twice is harmless.
void VurAnimationTarget::ClearInterval(std::uint32_t id)
{
    for (VurIntervalTimer& timer : mTimers)
    {
        if (timer.id != 0 && timer.id == id)
            StopTimer(timer);
    }
}

// The values are moved out and the slot is freed before anything is released. A release that comes
// back to the timers then finds a free slot, and the parameters' references are not lost when the
// record is overwritten.
void VurAnimationTarget::StopTimer(VurIntervalTimer& timer)
{
    VurValue* function = timer.function;
    VurValue* context = timer.context;
    std::vector<VurValue*> params;
    params.swap(timer.params);
    timer = VurIntervalTimer{};
    if (function)
        function->Release();
    if (context)
        context->Release();
    for (VurValue* p : params)
        p->Release();
}

// Counts each timer down and calls the ones that are due, at most once per tick. Because the
// interpreter stack is emptied after a call, no operands of other code may be waiting on it when
// this runs.
void VurAnimationTarget::TickIntervalTimers(float ms)
{
    for (VurIntervalTimer& timer : mTimers)
    {
        if (timer.id == 0)
            continue;
        timer.remaining -= ms;
        // Due means below zero, not at zero: 100 ms in ticks of 50 goes 50, 0, -50 and fires on
        // the third tick. Adding the interval then leaves 50, so the overshoot counts towards the
        // next call.
        if (timer.remaining >= 0.0f)
            continue;
        VurCIH* owner = timer.function ? gVurFunctionCalls.definingHolder(timer.function) : nullptr;
        const bool native = timer.function && timer.function->isNativeFunction();
        // A script function needs the holder that defined it, so its timer ends once that holder
        // is gone, undefined or a level. A native function has no such owner and goes on.
        if (!timer.function || (!native && (!owner || owner->isUndefined() || owner->IsLevelInst())))
        {
            StopTimer(timer);
            continue;
        }
        VurValue* self = timer.context && !timer.context->isNone() ? timer.context : owner;
        // Held across the call, because the function may clear this very timer and so drop the
        // timer's own references.
        if (self)
            self->AddRef();
        int pushed = 0;
        for (VurValue* p : timer.params)
        {
            if (gVurActionInterpreter.stackPush(p))
                ++pushed;
        }
        // Rearmed before the call, since afterwards the slot may be free or belong to another
        // timer. The function is copied out and held for the same reason.
        timer.remaining += timer.interval;
        VurValue* function = timer.function;
        function->AddRef();
        gVurFunctionCalls.call(function, self, pushed);
        function->Release();
        while (gVurActionInterpreter.stackCount() > 0)
            gVurActionInterpreter.stackPop(1);
        if (self)
            self->Release();
    }
}

// Stops the script timers whose function was defined in this holder. Character instances are
// compared rather than holders, and timers whose owner has no instance any more go too. Native
// functions are left running.
void VurAnimationTarget::RemoveTimerFunctions(VurCIH* holder)
{
    if (!holder || !holder->GetCharacterInst())
        return;
    for (VurIntervalTimer& timer : mTimers)
    {
        if (timer.id == 0 || !timer.function || timer.function->isNativeFunction())
            continue;
        VurCIH* owner = gVurFunctionCalls.definingHolder(timer.function);
        if (!owner)
            continue;
        if (!owner->GetCharacterInst() || owner->GetCharacterInst() == holder->GetCharacterInst())
            StopTimer(timer);
    }
}

// Tells the collector which values this target and the static lists hold. A held value left out
// here could be taken for unreachable. Slots are passed by reference, so the same walk lets a
// replacement write a new value into them.
void VurAnimationTarget::RegisterReferences()
{
    auto cb = VurValue::sReferenceRegistrationCb;
    if (inputMask)
        ReportHolderSlot(inputMask, "VurAnimationTarget::mpInputMask", 1, false);
    for (VurCIH*& h : sNewInsts)
    {
        if (h)
            ReportHolderSlot(h, "VurAnimationTarget::mapNewInsts", 1);
    }
    if (listenerSet)
        listenerSet->RegisterReferences(nullptr, "VurAnimationTarget::mListenerSet.aElements");
    if (mouseListenerSet)
        mouseListenerSet->RegisterReferences(nullptr, "VurAnimationTarget::mMouseListenerSet.aElements");
    ReportHolderSet(inputSet, "VurAnimationTarget::inputSet.aElements", 0);
    for (DragRecord& drag : mDrags)
    {
        if (drag.clip)
            cb(nullptr, drag.clip, "VurAnimationTarget::mDragMC", 0);
    }
    if (mLevels.State())
        mLevels.State()->RegisterReferences(nullptr);
    mQueue.RegisterReferences();
    for (std::size_t i = 0; i < mTimers.size(); ++i)
    {
        VurIntervalTimer& timer = mTimers[i];
        if (timer.id == 0)
            continue;
        if (timer.function)
            cb(nullptr, timer.function, "VurAnimationTarget::maIntervalTimers[i].pCBFunction", 0);
        if (timer.context)
            cb(nullptr, timer.context, "VurAnimationTarget::maIntervalTimers[i].pContext", 0);
        for (VurValue*& p : timer.params)
            cb(nullptr, p, "VurAnimationTarget::maIntervalTimers[i].pParams", 0);
    }
    // Slots from sRemCount on are unused, so the walk ends there.
    for (int k = 0; k < sRemCount; ++k)
    {
        VurCIH*& h = sDelayedRelease[static_cast<std::size_t>(k)];
        if (h)
            ReportHolderSlot(h, "apDelayedReleaseList[i]", 0);
    }
}

// The narrower walk for replacing a holder: mask, new holders, listener sets, input set and
// timers, without the queue, drag records, levels or delayed releases.
void VurAnimationTarget::RemoveCIHReferences()
{
    if (inputMask)
        ReportHolderSlot(inputMask, "VurAnimationTarget::mpInputMask", 1, false);
    for (VurCIH*& h : sNewInsts)
    {
        if (h)
            ReportHolderSlot(h, "mapNewInsts Element", 1);
    }
    if (listenerSet)
        listenerSet->ReplaceReferences(nullptr, "mListenerSet Element", 0);
    if (mouseListenerSet)
        mouseListenerSet->ReplaceReferences(nullptr, "mMouseListenerSet Element", 0);
    ReportHolderSet(inputSet, "inputSet Element", 1);
    for (VurIntervalTimer& timer : mTimers)
    {
        if (timer.id == 0)
            continue;
        // The function and the context hold the holder, not the timer.
        if (timer.function)
            timer.function->RegisterReferences();
        if (timer.context)
            timer.context->RegisterReferences();
        for (VurValue*& p : timer.params)
        {
            // Kept for comparison, as the callback may overwrite p. An unchanged parameter needs
            // nothing more.
            VurValue* before = p;
            VurValue::sReferenceRegistrationCb(nullptr, p, "IntervalTimerParam", 0);
            if (p == before)
                continue;
            // The parameter's new value gives way to undefined. A holder
            // put in place of a holder is counted only by the pass's closing
            // sum, so the slot is taken out of that sum rather than released.
            if (p && p == gpRefernceValueReplace && before->isCIH(true) && gVurHolderReplacement.emptyHolder)
                ++pnRefCount;
            else if (p)
                p->Release();
            p = gpUndefinedValue;
        }
    }
}

// ---------------------------------------------------------------------------

void VurAnimationTarget::SetupStaticData(const vurhost::VurInitParmsT& parms)
{
    sMaxNewMovieClips = static_cast<int>(parms.Get(vurhost::VurInitParmsT::kNewClipsPerPass));
    sNewInsts.clear();
    sNewInsts.reserve(static_cast<std::size_t>(sMaxNewMovieClips));
    // Filled to full size with nulls because AddToRemList writes by index, while sNewInsts just
    // reserves room and is appended to.
    sDelayedRelease.assign(static_cast<std::size_t>(sMaxNewMovieClips), nullptr);
    sRemCount = 0;
    sLastId = 0;
    // The block from an earlier set-up is used again, and it is zeroed either way.
    if (!sapCIHMatrixHelper)
        sapCIHMatrixHelper = VurNonGCAlloc(kCIHMatrixHelperSize);
    if (sapCIHMatrixHelper)
        std::memset(sapCIHMatrixHelper, 0, kCIHMatrixHelperSize);
}

// The waiting releases must be carried out while their list still exists. Once it is cleared,
// AddToRemList does nothing, so a late removal cannot write into it.
void VurAnimationTarget::CleanupStaticData()
{
    CleanRemList();
    for (VurCIH* h : sNewInsts)
    {
        if (h)
            h->Release();
    }
    sNewInsts.clear();
    sDelayedRelease.clear();
    sRemCount = 0;
    if (sapCIHMatrixHelper)
        VurNonGCFree(sapCIHMatrixHelper, kCIHMatrixHelperSize);
    sapCIHMatrixHelper = nullptr;
}

void VurAnimationTarget::AddNewInst(VurCIH* holder)
{
    if (!holder)
        return;
    if (static_cast<int>(sNewInsts.size()) >= sMaxNewMovieClips)
    {
        // No room until the next pass: the holder gets its first frame now
        // instead of being written past the list's end.
        if (holder->IsSpriteInstBase() && holder->CurrentFrame() == -1)
            holder->tick();
        return;
    }
    // The list holds its own reference, given back by TickNewInsts, ForgetNewInst or
    // CleanupStaticData.
    holder->AddRef();
    sNewInsts.push_back(holder);
}

void VurAnimationTarget::ForgetNewInst(VurCIH* holder)
{
    for (VurCIH*& h : sNewInsts)
    {
        if (h == holder)
        {
            // Nulled instead of erased, so the indexes TickNewInsts walks by stay put.
            h = nullptr;
            holder->Release();
        }
    }
}

void VurAnimationTarget::TickNewInsts()
{
    // A first frame may place more sprites: they join this pass.
    for (std::size_t k = 0; k < sNewInsts.size(); ++k)
    {
        VurCIH* h = sNewInsts[k];
        if (!h)
            continue;
        // Frame -1 marks a sprite that has not had its first frame. Any other entry is simply let
        // go.
        if (h->IsSpriteInstBase() && h->CurrentFrame() == -1 && !h->isUndefined())
            h->tick();
        sNewInsts[k] = nullptr;
        h->Release();
    }
    sNewInsts.clear();
}

// Puts off a holder's release until CleanRemList, with a reference to keep it alive until then.
// The flag on the holder keeps it from being listed twice. A full list is worked off at once to
// make room.
void VurAnimationTarget::AddToRemList(VurCIH* holder)
{
    if (!holder || holder->GetInRemList() || sDelayedRelease.empty())
        return;
    if (sRemCount >= sMaxNewMovieClips)
        CleanRemList();
    // The first hole below sRemCount is used again, and just without one does the list grow: with
    // slots 0 and 2 taken and sRemCount 3, the holder goes into slot 1.
    int slot = sRemCount;
    for (int k = 0; k < sRemCount; ++k)
    {
        if (!sDelayedRelease[static_cast<std::size_t>(k)])
        {
            slot = k;
            break;
        }
    }
    if (slot == sRemCount)
        ++sRemCount;
    holder->AddRef();
    holder->SetInRemList(true);
    sDelayedRelease[static_cast<std::size_t>(slot)] = holder;
}

// Carries out the delayed releases. What happens to a holder depends on who else still refers to
// it: it is released outright, torn down first, or torn down and replaced wherever it is reported.
void VurAnimationTarget::CleanRemList()
{
    for (int k = 0; k < sRemCount; ++k)
    {
        VurCIH* h = sDelayedRelease[static_cast<std::size_t>(k)];
        // Emptied before the holder is worked on, so nothing set off by its teardown finds it in
        // the list again.
        sDelayedRelease[static_cast<std::size_t>(k)] = nullptr;
        if (!h)
            continue;
        h->SetInRemList(false);
        // A zombie is left whole for VurUpdateZombieVector to tear down, and just the list's
        // reference goes.
        if (h->GetCIHState() == VurCIH::kZombie)
        {
            h->Release();
            continue;
        }
        // Others besides this list still hold it, so it is torn down now. If the teardown dropped
        // those references, for instance because they were its own, the count is back to 1 and a
        // plain release ends it.
        if (h->getRefCount() > 1)
        {
            h->PreDestroy();
            h->DestroyGCPointersOwn();
            if (h->getRefCount() == 1)
            {
                h->Release();
            }
            else
            {
                // Slots nobody reports may still hold the holder after the
                // replacement, so it is only released: deleting it would
                // leave them dangling.
                ReplaceReferences(h, nullptr);
                h->Release();
            }
        }
        else
        {
            h->Release();
        }
    }
    sRemCount = 0;
}

// ---------------------------------------------------------------------------

std::vector<VurCIH*> VurZombieVector::sZombies;
int VurZombieVector::sCapacity = 0;

const std::vector<VurCIH*>* gpZombieVector = nullptr;

void VurZombieVector::Setup(int capacity)
{
    sZombies.clear();
    sCapacity = capacity;
    // With a capacity of 0 the pointer is null, which tells its readers that no zombie vector is
    // in use.
    gpZombieVector = capacity > 0 ? &sZombies : nullptr;
}

void VurZombieVector::Cleanup()
{
    VurUpdateZombieVector(true);
    // Entries that are no zombies any more are not the pass's: the vector's
    // references to them go with the vector.
    std::vector<VurCIH*> rest;
    // Swapped out first, so a release that leads back here sees an empty vector.
    rest.swap(sZombies);
    for (VurCIH* z : rest)
        z->Release();
    sCapacity = 0;
    gpZombieVector = nullptr;
}

// Takes over the caller's reference: none is added here, yet the pass and Cleanup each release one
// per entry.
void VurZombieVector::Push(VurCIH* zombie)
{
    sZombies.push_back(zombie);
}

void VurUpdateZombieVector(bool all)
{
    auto& zombies = VurZombieVector::sZombies;
    // From the last entry: letting a zombie go may release functions of its
    // movie, whose last zombie count runs this pass again on what is left.
    for (std::size_t k = zombies.size(); k-- > 0;)
    {
        // A nested pass may have shortened the vector since k was set.
        if (k >= zombies.size())
            continue;
        VurCIH* z = zombies[k];
        // Without all, a zombie stays until its zombie count has fallen to 0. With all, the count
        // is ignored.
        if (z->GetCIHState() != VurCIH::kZombie || (!all && z->GetZombieCount() > 0))
            continue;
        // Taken out before the teardown, so that a nested pass cannot pick the same holder again.
        // The vector's reference now rests with z and is dropped at the end.
        zombies.erase(zombies.begin() + static_cast<std::ptrdiff_t>(k));
        z->SetCIHState(VurCIH::kLive);
        // Its movie is an ordinary ready one again, loadable without the host.
        if (VurFile* file = z->OwnerFile())
            file->setState(VurFile::kStateReady);
        // No list shows it any more: whatever made it a root, it is none now.
        z->setGCRoot(0);
        z->DestroyGCPointers();
        // Whatever still holds the old root is found unreachable by the
        // collection at the end of this update.
        VurPartialGarbageCollection();
        z->Release();
    }
}

void VurTimelineInitialize(const vurhost::VurInitParmsT& parms)
{
    VurCIH::RegisterOps();
    VurCIH::CreateEmptyHandle();
    // Copied from gpUndefinedCIH, so the empty handle must have been created first.
    gVurHolderReplacement.emptyHolder = gpUndefinedCIH;
    gVurHolderReplacement.owningHolder = [](VurValue* function) -> VurValue* {
        return gVurFunctionCalls.definingHolder(function);
    };
    gVurHolderReplacement.state = [](const VurValue* holder) {
        return holder->getVtblIndex() == kVurCIH ? static_cast<const VurCIH*>(holder)->GetCIHState() : 0;
    };
    gVurHolderReplacement.zombieSlot = [](VurValue* function) -> VurValue** {
        return function->isScriptFunction() ? static_cast<VurScriptFunctionBase*>(function)->RootAnimationSlot()
                                            : nullptr;
    };
    gVurHolderReplacement.moveZombieCount = [](VurValue* from, VurValue* to) {
        // The new holder is counted up before the old one is counted down. If both are the same,
        // its count does not touch 0 in between, where it could be let go.
        if (to && to->getVtblIndex() == kVurCIH && to->getIsDefined())
            static_cast<VurCIH*>(to)->IncZombieCount();
        if (from && from->getVtblIndex() == kVurCIH)
            static_cast<VurCIH*>(from)->DecZombieCount();
    };
    gVurHolderReplacement.reportTargetHolders = ReportCurrentTargetHolders;
    VurAnimationTarget::SetupStaticData(parms);
    VurZombieVector::Setup(static_cast<int>(parms.Get(vurhost::VurInitParmsT::kZombieCapacity)));
    gbBackgroundColorSet = false;
    VurCharacterHelper::Initialize();
    VurLinkScriptsAndClips();
}

// Zombies go first, since holders they let go may still land in the removal list that
// CleanupStaticData works off. The replacement hooks and the empty handle stay until both are
// done, because tearing holders down can still replace references.
void VurTimelineShutdown()
{
    VurUnlinkScriptsAndClips();
    VurCharacterHelper::Shutdown();
    VurZombieVector::Cleanup();
    VurAnimationTarget::CleanupStaticData();
    gVurHolderReplacement = VurHolderReplacement{};
    VurCIH::ForgetEmptyHandle();
}
