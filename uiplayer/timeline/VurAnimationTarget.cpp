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
int VurAnimationTarget::sRemCount = 0;
std::uint32_t VurAnimationTarget::sLastId = 0;
void* VurAnimationTarget::sapCIHMatrixHelper = nullptr;
int VurAnimationTarget::sCurrentPlayer = 0;

namespace
{

void ReportCurrentTarget()
{
    if (VurAnimationTarget* target = VurAnimationTarget::Current())
        target->RegisterReferences();
}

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
    if (value == slot)
        return;
    if (value && value->getVtblIndex() == kVurCIH)
    {
        slot = static_cast<VurCIH*>(value);
        return;
    }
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
    set.erase(std::remove(set.begin(), set.end(), nullptr), set.end());
}

void Trace(const std::string& text)
{
    if (gVurFuncs.trace)
        gVurFuncs.trace("%s", (text + "\n").c_str());
}

} // namespace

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
    slot.guard = holder && holder->IsSpriteInstBase() ? holder->GetSpriteInstBase()->actionGuard : 0;
    slot.file = file;
    slot.block = block;
    slot.holder = holder;
    if (holder)
        holder->AddRef();
    mTail = (mTail + 1) % mCount;
    return true;
}

bool VurActionQueueC::AddActionFront(const VurFile* file, std::uint32_t block, VurCIH* holder, const VurInput& input)
{
    if (Full())
    {
        Drop("an action");
        return false;
    }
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
    return (mTail - mHead + mCount) % mCount;
}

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
    return offset >= GetDequeSize();
}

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
            for (int k = i; k + 1 < mTail; ++k)
                mSlots[static_cast<std::size_t>(k)] = mSlots[static_cast<std::size_t>(k + 1)];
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
            if (mCurrent >= mHead && mCurrent < i)
                ++mCurrent;
            mHead = (mHead + 1) % mCount;
        }
        taken->Release();
        return;
    }
}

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
      mTimers(parms.Get(vurhost::VurInitParmsT::kIntervalTimers))
{
    sCurrent = this;
    // The collector reaches the queued, timed and waiting values from here.
    VurAddGlobalReferenceReporter(ReportCurrentTarget);
}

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

void VurAnimationTarget::LeaveSets(VurCIH* holder)
{
    for (VurCIH*& top : mTop)
    {
        if (top == holder)
            top = nullptr;
    }
    for (auto* set : {&inputSet, &mouseListenerSet, &listenerSet})
        set->erase(std::remove(set->begin(), set->end(), holder), set->end());
    if (inputMask == holder)
        inputMask = nullptr;
}

VurAnimationTarget::DragRecord* VurAnimationTarget::SetDragMC(VurValue* clip, int controller)
{
    if (controller < 0 || controller > 255)
        return nullptr;
    if (mDrags.size() <= static_cast<std::size_t>(controller))
        mDrags.resize(static_cast<std::size_t>(controller) + 1);
    DragRecord& drag = mDrags[static_cast<std::size_t>(controller)];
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

void VurAnimationTarget::SetMousePos(int controller, float x, float y)
{
    if (controller < 0 || controller > 255)
        return;
    if (mPointers.size() <= static_cast<std::size_t>(controller))
        mPointers.resize(static_cast<std::size_t>(controller) + 1);
    mPointers[static_cast<std::size_t>(controller)] = {x, y};
}

void VurAnimationTarget::RunActions()
{
    CleanRemList();
    VurActionQueueC& q = mQueue;
    for (int i = q.Head(); !q.IsLastItem(i);)
    {
        q.SetCurItem(i);
        VurActionPool slot = q.Slot(i);
        sCurrentPlayer = static_cast<int>((slot.input.word >> 2) & 0xffu);
        // Key and Mouse answer from the event being dispatched.
        gVurCurrentInput = slot.input;
        if (slot.kind == 1)
        {
            VurCIH* h = slot.holder;
            const bool qualifies = h && !h->isUndefined() && !h->IsNone() && !h->IsLevelInst() &&
                                   h->GetCIHState() != VurCIH::kPendingLoad &&
                                   (slot.guard >= 0 || !h->GetCharacterInst() || -slot.guard == h->CurrentFrame());
            if (qualifies && slot.file)
            {
                VurRunStream(*slot.file, slot.block, h);
                TickNewInsts();
            }
        }
        else if (slot.kind == 2 && slot.function)
        {
            // A pointer event hands its handler the event's type, and with
            // room for two arguments the clip under the pointer first.
            int pushed = 0;
            const int state = slot.input.State();
            if (slot.input.Presence() == 1 && slot.input.Source() == 1 && slot.argumentCount > 0 && (state & 7) != 0)
            {
                if (slot.argumentCount > 1)
                {
                    VurCIH* top = GetTopHolder(static_cast<int>(slot.input.value));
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
        gVurCurrentInput = gNullInput;
        if (gVurActionInterpreter.stackCount() > 0)
            gVurActionInterpreter.stackPop(1);
        const int current = q.Current();
        if (q.IsLastItemOrBeyond(current))
            break;
        i = q.GetNextItem(current);
    }
    TickNewInsts();
    q.ClearActions();
    CleanRemList();
}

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

void VurAnimationTarget::ClearInterval(std::uint32_t id)
{
    for (VurIntervalTimer& timer : mTimers)
    {
        if (timer.id != 0 && timer.id == id)
            StopTimer(timer);
    }
}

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

void VurAnimationTarget::TickIntervalTimers(float ms)
{
    for (VurIntervalTimer& timer : mTimers)
    {
        if (timer.id == 0)
            continue;
        timer.remaining -= ms;
        if (timer.remaining >= 0.0f)
            continue;
        VurCIH* owner = timer.function ? gVurFunctionCalls.definingHolder(timer.function) : nullptr;
        const bool native = timer.function && timer.function->isNativeFunction();
        if (!timer.function || (!native && (!owner || owner->isUndefined() || owner->IsLevelInst())))
        {
            StopTimer(timer);
            continue;
        }
        VurValue* self = timer.context && !timer.context->isNone() ? timer.context : owner;
        if (self)
            self->AddRef();
        int pushed = 0;
        for (VurValue* p : timer.params)
        {
            if (gVurActionInterpreter.stackPush(p))
                ++pushed;
        }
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
    ReportHolderSet(listenerSet, "VurAnimationTarget::mListenerSet.aElements", 0);
    ReportHolderSet(mouseListenerSet, "VurAnimationTarget::mMouseListenerSet.aElements", 0);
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
    for (int k = 0; k < sRemCount; ++k)
    {
        VurCIH*& h = sDelayedRelease[static_cast<std::size_t>(k)];
        if (h)
            ReportHolderSlot(h, "apDelayedReleaseList[i]", 0);
    }
}

void VurAnimationTarget::RemoveCIHReferences()
{
    if (inputMask)
        ReportHolderSlot(inputMask, "VurAnimationTarget::mpInputMask", 1, false);
    for (VurCIH*& h : sNewInsts)
    {
        if (h)
            ReportHolderSlot(h, "mapNewInsts Element", 1);
    }
    ReportHolderSet(listenerSet, "mListenerSet Element", 1);
    ReportHolderSet(mouseListenerSet, "mMouseListenerSet Element", 1);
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
    sDelayedRelease.assign(static_cast<std::size_t>(sMaxNewMovieClips), nullptr);
    sRemCount = 0;
    sLastId = 0;
    if (!sapCIHMatrixHelper)
        sapCIHMatrixHelper = VurNonGCAlloc(kCIHMatrixHelperSize);
    if (sapCIHMatrixHelper)
        std::memset(sapCIHMatrixHelper, 0, kCIHMatrixHelperSize);
}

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
    holder->AddRef();
    sNewInsts.push_back(holder);
}

void VurAnimationTarget::ForgetNewInst(VurCIH* holder)
{
    for (VurCIH*& h : sNewInsts)
    {
        if (h == holder)
        {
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
        if (h->IsSpriteInstBase() && h->CurrentFrame() == -1 && !h->isUndefined())
            h->tick();
        sNewInsts[k] = nullptr;
        h->Release();
    }
    sNewInsts.clear();
}

void VurAnimationTarget::AddToRemList(VurCIH* holder)
{
    if (!holder || holder->GetInRemList() || sDelayedRelease.empty())
        return;
    if (sRemCount >= sMaxNewMovieClips)
        CleanRemList();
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

void VurAnimationTarget::CleanRemList()
{
    for (int k = 0; k < sRemCount; ++k)
    {
        VurCIH* h = sDelayedRelease[static_cast<std::size_t>(k)];
        sDelayedRelease[static_cast<std::size_t>(k)] = nullptr;
        if (!h)
            continue;
        h->SetInRemList(false);
        if (h->GetCIHState() == VurCIH::kZombie)
        {
            h->Release();
            continue;
        }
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

void VurZombieVector::Setup(int capacity)
{
    sZombies.clear();
    sCapacity = capacity;
}

void VurZombieVector::Cleanup()
{
    VurUpdateZombieVector(true);
    sCapacity = 0;
}

void VurZombieVector::Push(VurCIH* zombie)
{
    sZombies.push_back(zombie);
}

void VurUpdateZombieVector(bool all)
{
    auto& zombies = VurZombieVector::sZombies;
    for (std::size_t k = 0; k < zombies.size();)
    {
        VurCIH* z = zombies[k];
        if (!all && z->GetZombieCount() > 0)
        {
            ++k;
            continue;
        }
        zombies.erase(zombies.begin() + static_cast<std::ptrdiff_t>(k));
        z->SetCIHState(VurCIH::kRemoved);
        z->Release();
    }
}

void VurTimelineInitialize(const vurhost::VurInitParmsT& parms)
{
    VurCIH::RegisterOps();
    VurCIH::CreateEmptyHandle();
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

void VurTimelineShutdown()
{
    VurUnlinkScriptsAndClips();
    VurCharacterHelper::Shutdown();
    VurZombieVector::Cleanup();
    VurAnimationTarget::CleanupStaticData();
    gVurHolderReplacement = VurHolderReplacement{};
    VurCIH::ForgetEmptyHandle();
}
