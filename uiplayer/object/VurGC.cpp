#include "uiplayer/object/VurGC.h"

#include "uiplayer/memory/VurAllocator.h"
#include "uiplayer/value/VurSimpleValues.h"
#include "uiplayer/value/VurValue.h"
#include "uiplayer/value/VurValueSystem.h"

bool gbGarbageCollectThisFrame = false;
VurValue* gpRefernceValue = nullptr;
VurValue* gpRefernceValueReplace = nullptr;
int pnRefCount = 0;
VurHolderReplacement gVurHolderReplacement;

namespace
{

constexpr int kMaxReporters = 8;
VurReferenceReporter sReporters[kMaxReporters] = {};

VurValue* FirstValue()
{
    return gpGCPoolManager ? static_cast<VurValue*>(gpGCPoolManager->GetFirstVurValue()) : nullptr;
}

VurValue* NextValue(VurValue* value)
{
    return static_cast<VurValue*>(gpGCPoolManager->GetNextVurValue(value));
}

bool IsHolder(const VurValue* value)
{
    return value->getVtblIndex() == kVurCIH || value->getVtblIndex() == kVurCIHNone;
}

bool IsDefinedHolder(const VurValue* value)
{
    return value && value->getVtblIndex() == kVurCIH && value->getIsDefined();
}

// What a slot holding the holder being replaced gets instead. A script
// function's slots never take a plain value: its calls look its clip up
// through them. The zombie count a function holds on its root moves with the
// slot that holds it, so that the function's release gives it back once to
// whichever holder then stands there.
VurValue* HolderSlotValue(VurValue* owner, VurValue*& slot, VurValue* cur, int kind, bool& counted)
{
    const VurHolderReplacement& hooks = gVurHolderReplacement;
    VurValue* replacement = gpRefernceValueReplace;
    counted = false;
    if (owner && owner->isScriptFunction())
    {
        const bool ownedByCur = hooks.owningHolder && hooks.owningHolder(owner) == cur;
        VurValue* next = hooks.emptyHolder;
        if (replacement)
        {
            const bool zombie = hooks.state && hooks.state(cur) == 1;
            if (!ownedByCur || zombie)
                return cur;
            if (IsDefinedHolder(replacement))
                next = replacement;
        }
        const bool holdsCount = hooks.zombieSlot && hooks.zombieSlot(owner) == &slot;
        if (holdsCount && hooks.moveZombieCount)
            hooks.moveZombieCount(cur, next);
        return next;
    }
    if (!replacement)
        return kind == 1 ? hooks.emptyHolder : gpUndefinedValue;
    if (kind == 1 && !IsDefinedHolder(replacement))
        return hooks.emptyHolder;
    counted = true;
    return replacement;
}

void ReplacementCb(VurValue* owner, VurValue*& slot, const char* /*name*/, int kind)
{
    VurValue* cur = slot;
    if (cur != gpRefernceValue || kind == 2)
        return;
    VurValue* next = nullptr;
    bool counted = false;
    if (IsHolder(cur) && gVurHolderReplacement.emptyHolder)
    {
        next = HolderSlotValue(owner, slot, cur, kind, counted);
        if (next == cur)
            return;
    }
    else
    {
        next = gpRefernceValueReplace ? gpRefernceValueReplace : gpUndefinedValue;
    }
    if (counted)
    {
        // Counted once, by the pass's closing sum, so that a holder taking
        // over a slot gains one reference for it and not two.
        --pnRefCount;
    }
    else if (next)
    {
        next->AddRef();
    }
    slot = next;
    cur->Release();
}

} // namespace

void VurAddGlobalReferenceReporter(VurReferenceReporter reporter)
{
    for (VurReferenceReporter& entry : sReporters)
    {
        if (entry == reporter)
            return;
        if (!entry)
        {
            entry = reporter;
            return;
        }
    }
}

void VurRemoveGlobalReferenceReporter(VurReferenceReporter reporter)
{
    for (int k = 0; k < kMaxReporters; ++k)
    {
        if (sReporters[k] != reporter)
            continue;
        for (int j = k; j + 1 < kMaxReporters; ++j)
            sReporters[j] = sReporters[j + 1];
        sReporters[kMaxReporters - 1] = nullptr;
        return;
    }
}

void VurRegisterGlobalReferences()
{
    for (VurReferenceReporter reporter : sReporters)
    {
        if (reporter)
            reporter();
    }
}

void VurPartialGarbageCollection()
{
    gbGarbageCollectThisFrame = true;
}

void VurGC::sReferenceRegistrationCb(VurValue* /*owner*/, VurValue*& slot, const char* /*name*/, int /*kind*/)
{
    VurValue* value = slot;
    if (!value || value->getGCMark())
        return;
    // Marked before its references are reported, so that cycles end.
    value->setGCMark(true);
    value->RegisterReferences();
}

void VurGC::CleanUnreachable()
{
    VurReleaseQueuedValues();

    const VurValue::ReferenceCallback previous = VurValue::sReferenceRegistrationCb;
    VurValue::sReferenceRegistrationCb = sReferenceRegistrationCb;
    for (VurValue* value = FirstValue(); value; value = NextValue(value))
    {
        if (value->getGCRoot() > 0 && !value->getGCMark())
        {
            value->setGCMark(true);
            value->RegisterReferences();
        }
    }
    VurRegisterGlobalReferences();
    VurValue::sReferenceRegistrationCb = previous;

    const bool suspended = sbSuspendRefcountDeletions;
    sbSuspendRefcountDeletions = true;
    for (VurValue* value = FirstValue(); value; value = NextValue(value))
    {
        if (!value->getGCMark())
        {
            value->PreDestroy();
            value->DestroyGCPointers();
        }
    }
    sbSuspendRefcountDeletions = suspended;

    for (VurValue* value = FirstValue(); value;)
    {
        VurValue* next = NextValue(value);
        if (value->getGCMark())
            value->setGCMark(false);
        else
            value->DeleteThis();
        value = next;
    }

    VurReleaseQueuedValues();
    VurClearRecycledValues();
}

void VurGC::CleanAll()
{
    VurReleaseQueuedValues();
    const bool suspended = sbSuspendRefcountDeletions;
    sbSuspendRefcountDeletions = true;
    for (VurValue* value = FirstValue(); value; value = NextValue(value))
    {
        value->PreDestroy();
        value->DestroyGCPointers();
    }
    sbSuspendRefcountDeletions = suspended;
    VurReleaseQueuedValues();
    for (VurValue* value = FirstValue(); value;)
    {
        VurValue* next = NextValue(value);
        value->DeleteThis();
        value = next;
    }
    VurReleaseQueuedValues();
    VurClearRecycledValues();
}

void ReplaceReferences(VurValue* old, VurValue* replacement)
{
    if (!old)
        return;
    gpRefernceValue = old;
    gpRefernceValueReplace = replacement;
    pnRefCount = static_cast<int>(old->getRefCount());
    const int startCount = pnRefCount;
    const VurValue::ReferenceCallback previous = VurValue::sReferenceRegistrationCb;
    VurValue::sReferenceRegistrationCb = ReplacementCb;

    if (gVurHolderReplacement.reportTargetHolders)
        gVurHolderReplacement.reportTargetHolders();
    VurRegisterGlobalReferences();
    if (old->getRefCount() > 1)
    {
        for (VurValue* value = FirstValue(); value; value = NextValue(value))
        {
            if (pnRefCount <= 0)
                break;
            value->RegisterReferences();
            if (old->getRefCount() == 1)
                break;
        }
    }
    if (replacement)
        replacement->setRefCount(replacement->getRefCount() + static_cast<std::uint32_t>(startCount - pnRefCount));

    gpRefernceValue = nullptr;
    gpRefernceValueReplace = nullptr;
    pnRefCount = 0;
    VurValue::sReferenceRegistrationCb = previous;
}
