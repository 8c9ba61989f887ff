// The primitives that animate objects: an animation on an object's display
// model, the object side of the animate primitive (the animation a person
// plays on an object, for passive influences), and particle effects.
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/placement/cXMTObject.h"
#include "simulation/objects/services/ObjectSceneServices.h"

namespace
{

// Starts animations on object models, picks the animation a person plays on an object, and starts
// particle effects on persons. Animating an object first settles which part of a group carries the
// animation table, then finds the entry or number to play, records it in that object's data and
// flags, and hands over to its model. The model's own return value becomes the primitive's result,
// so waiting or finishing is decided there. A null block is treated as one full of zeros.
constexpr short kErrUnknownAnimation = 66;
constexpr short kErrNoAnimationTable = 131;
// Data field 35: the animation table entry that plays.
constexpr int kFieldAnimTableIndex = 35;

// Byte 0.
constexpr int kOnStackObject = 0x01;
constexpr int kNoEvents = 0x02;
constexpr int kPreloadOnly = 0x04;
constexpr int kSyncToMe = 0x08;
constexpr int kFromTable = 0x10;
constexpr int kRunNow = 0x20;
constexpr int kTagTargetOperand = 0x40;
// Byte 7.
constexpr int kMirrored = 0x01;
constexpr int kOverlay = 0x06;

// The object animation flags.
constexpr unsigned short kAnimTable = 1;
constexpr unsigned short kAnimRunNow = 2;
constexpr unsigned short kAnimQueued = 4;
constexpr unsigned short kAnimQueuedSeen = 8;
constexpr unsigned short kAnimMirrored = 16;

// Behaviours of the animate primitive that animate an object.
constexpr int kBehaviorThisObject = 7;
constexpr int kBehaviorStackObject = 8;

int GroupNumber(const cXObject* object)
{
    const short group = object->GetDef().GetGroupID();
    // The sign is dropped, so groups 12 and -12 count as the same.
    return group < 0 ? -group : group;
}

} // namespace

int cXObject::TryAnimateObject(StackElem* frame, XPrimParam* params)
{
    static const XPrimParam kZeros{};
    const XPrimParam& block = params ? *params : kZeros;
    const int flags = block.bytes[0];
    cXObject* target = this;
    // The assignment inside the condition runs only when the bit is set; otherwise the target
    // stays this object.
    if ((flags & kOnStackObject) != 0 && !(target = GetStackObject()))
        return RaiseTreeError(kErrNoStackObjectData);
    if (!target->GetITavInstance())
        return kPrimTrue;

    ObjectSceneServices& scene = GetObjectSceneServices();
    if (!scene.HasAnimationTable(target))
    {
        // One part of a group carries the group's animations.
        cXObject* carrier = nullptr;
        if (auto* group = dynamic_cast<cXMTObject*>(target))
            for (cXMTObject* part = group->GetFirstMultiTileObject(); part && !carrier;
                 part = part->GetNextMultiTileObject())
                if (scene.HasAnimationTable(part) && GroupNumber(part) == GroupNumber(target))
                    carrier = part;
        if (!carrier)
            return RaiseTreeError(kErrNoAnimationTable);
        // From here on the data fields, flags and model are those of the carrier, not of the
        // object the tree named.
        target = carrier;
    }
    IObjectAnimationModel* model = scene.GetObjectModel(target);
    // With no model yet, the tree waits only for an object in viewing range; one out of range is
    // passed over with true, so the tree is not held up.
    if (!model)
        return scene.IsObjectInViewingRange(target) ? kPrimWait : kPrimTrue;
    // An overlay leaves before the data field and the flags change, so the record of the main
    // animation survives.
    if ((block.bytes[7] & kOverlay) != 0)
        return model->TryAnimateObjectOverlay(block);

    unsigned int anim = 0;
    if ((flags & kFromTable) != 0)
    {
        // In table mode the number passed on comes from data field 0, while the table index goes
        // into field 35.
        anim = static_cast<unsigned short>(target->GetData(0));
        short index = block.GetShort(2);
        // Index 0 in the block means that temp 0 gives it.
        if (index == 0)
            index = GetTemp(0);
        const unsigned int entry = model->GetAnimRefByIndex(index, false);
        if (entry == 0)
            return RaiseTreeError(kErrUnknownAnimation);
        // Preloading a table entry ends before field 35 is written, so the entry recorded there
        // stays.
        if ((flags & kPreloadOnly) != 0)
            return model->PreloadAnimationById(entry);
        target->SetData(kFieldAnimTableIndex, index);
    }
    else
    {
        short number = 0;
        if (InterpValue(block.GetShort(1), block.GetShort(2), nullptr, nullptr, &number, nullptr) != kPrimTrue)
            return kPrimError;
        anim = static_cast<unsigned short>(number);
        // 0 marks that no table entry is in use, and clears the index of an earlier table
        // animation.
        target->SetData(kFieldAnimTableIndex, 0);
    }

    target->SetObjAnimFlag(kAnimRunNow, (flags & kRunNow) != 0);
    target->SetObjAnimFlag(kAnimTable, (flags & kFromTable) != 0);
    // Both bits are set together and only while the seen bit is off, so repeated calls do not
    // queue the object again. An animation that runs now is not queued.
    if ((flags & kRunNow) == 0 && !target->GetObjAnimFlag(kAnimQueuedSeen))
        target->SetObjAnimFlag(kAnimQueued | kAnimQueuedSeen, true);

    // Only animations named by operand get here, as table preloads have already returned. Byte 6
    // is the sync number here; when playing, the same byte is the packed tag target.
    if ((flags & kPreloadOnly) != 0)
    {
        if ((flags & kSyncToMe) != 0)
            target->SetSyncObject(static_cast<signed char>(block.bytes[6]), this);
        else
            ClearSyncObject();
        return model->PreloadAnimationById(model->GetAnimDefAnimationID(static_cast<int>(anim)));
    }

    short tagTarget = 0;
    if ((flags & kTagTargetOperand) != 0)
    {
        short scope = 0;
        short index = 0;
        GetShortComboValue(block.bytes[6], &scope, &index);
        if (InterpValue(scope, index, nullptr, nullptr, &tagTarget, nullptr) != kPrimTrue)
            return kPrimError;
    }
    target->SetObjAnimFlag(kAnimMirrored, (block.bytes[7] & kMirrored) != 0);
    // The events land in the frame's locals from the one named; they never
    // reach past the frame's last local.
    short* events = nullptr;
    const int firstLocal = block.bytes[1];
    // With 4 locals, byte 1 may be 0 to 3; at 4 no events are delivered and the pointer stays
    // null.
    if ((flags & kNoEvents) == 0 && frame && frame->locals && firstLocal < frame->numLocals)
        events = frame->locals + firstLocal;
    return model->TryAnimateObject(anim, events, tagTarget);
}

int cXObject::TryAnimate(StackElem* frame, XPrimParam* params)
{
    static const XPrimParam kZeros{};
    const XPrimParam& block = params ? *params : kZeros;
    // The behaviour: an extended one in byte 3 counts from 3, else bits 0
    // and 4 of byte 5 make it.
    const int extended = block.bytes[3] & 0x7F;
    // Bytes 3 of 4 and 5 give 7 and 8, the two behaviours handled here. Byte 5 alone gives 3 at
    // most, so without an extended behaviour the call ends in an error.
    const int behaviour = extended != 0 ? extended + 3 : (block.bytes[5] & 0x1) + 2 * ((block.bytes[5] >> 4) & 0x1);
    cXObject* target = nullptr;
    if (behaviour == kBehaviorThisObject)
        target = this;
    else if (behaviour == kBehaviorStackObject)
        target = GetStackObject();
    else
        return RaiseTreeError(kErrUnknownPrimitive);
    ObjectSceneServices& scene = GetObjectSceneServices();
    unsigned int anim = 0;
    if (scene.ResolvePassiveInfluenceAnim(this, frame, block, &anim) == kPrimError)
        return kPrimError;
    // A missing stack object is no error: the animation is resolved but stored nowhere, and the
    // result is still true.
    if (target)
        scene.SetSkillNameID(target, anim);
    return kPrimTrue;
}

int cXObject::TryParticleEffect(StackElem*, XPrimParam* params)
{
    static const XPrimParam kZeros{};
    const XPrimParam& block = params ? *params : kZeros;
    if (!IsPersonObject())
        return RaiseTreeError(kErrNotAPerson);
    // Two shorts make one 32-bit number, high half first: 0x0001 and 0x8002 give 0x00018002. The
    // low half must be unsigned, or its sign would fill the high half with ones.
    const unsigned int first =
        static_cast<unsigned int>(block.GetShort(0) & 0xFFFF) << 16 | static_cast<unsigned short>(block.GetShort(1));
    const unsigned int second =
        static_cast<unsigned int>(block.GetShort(2) & 0xFFFF) << 16 | static_cast<unsigned short>(block.GetShort(3));
    return StartAnimatorParticleEffect(first, second) == 1 ? kPrimTrue : kPrimFalse;
}
