// Balloons over objects and persons: the balloon primitive, the balloon a
// tree asks for, and the random icon a conversation shows. A balloon takes
// sprite slot 0; a request of lower priority than the balloon showing
// leaves it alone.
#include "simulation/base/tree/RandomUtil.h"
#include "simulation/base/tree/SimRand.h"
#include "simulation/objects/catalog/IconGroup.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/primitives/SetBalloonParam.h"
#include "simulation/objects/services/ObjectSocialServices.h"

namespace
{

constexpr short kErrNoShownObject = 23;
constexpr short kErrNoConversation = 128;

constexpr int kGroupThoughtOld = 2;
constexpr int kGroupAlert = 4;
constexpr int kGroupObject = 6;
constexpr int kGroupPicture = 7;
constexpr int kGroupNumber = 9;
constexpr int kGroupAmbient = 10;
constexpr int kGroupAmbient2 = 11;
constexpr int kGroupSkill = 13;
constexpr int kGroupConversation = 14;

// Mode words of the slot.
constexpr unsigned int kModePop = SpriteSlot::kPopIn;
constexpr unsigned int kModeRising = SpriteSlot::kFloatUp | SpriteSlot::kPopIn | SpriteSlot::kFadeOut;
constexpr unsigned int kModeMeter = SpriteSlot::kSkillMeter;
// Added by a clear that may not take the balloon away: it fades out and
// goes by itself.
constexpr unsigned int kModeFadeAway = SpriteSlot::kFadeOut | SpriteSlot::kRemoveWhenFaded;

constexpr int kDefaultBlinkPeriod = 500;
constexpr int kConversationTicks = 10000;
constexpr int kRandomActionDraws = 11;
constexpr int kFirstSocialAction = 1;
constexpr int kLastSocialAction = 362;

// ShowBalloon compares this rank with the one kept in the slot. Numbers rank highest at 3 and
// kGroupAmbient lowest at 0; a group without a case of its own, kGroupAmbient2 among them, ranks
// 1.
int PriorityOf(int group)
{
    switch (group)
    {
    case kGroupAmbient:
        return 0;
    case kGroupAlert:
        return 2;
    case kGroupNumber:
        return 3;
    default:
        return 1;
    }
}

// The index is the one after any offset from temp 0: an object balloon with index 14 and an offset
// of 2 is judged as 16 and rises, while 14 alone only pops in.
unsigned int ModeOf(int group, int index)
{
    switch (group)
    {
    case kGroupConversation:
        return kModePop + SpriteSlot::kCustomSprite;
    case kGroupObject:
        return index >= 15 && index <= 18 ? kModeRising : kModePop;
    case kGroupThoughtOld:
        return index == 70 || index == 71 ? kModeRising : kModePop;
    case kGroupNumber:
        // ShowBalloon splits numbers at the same 20 when it picks the sprite, so the two limits
        // must change together.
        return index < 20 ? kModeMeter : kModeRising;
    case kGroupAmbient:
    case kGroupAmbient2:
        return 0;
    case kGroupSkill:
        return kModeRising;
    default:
        return kModePop;
    }
}

} // namespace

// Settles which object carries the balloon and whose picture it may show, then runs ShowBalloon on
// the carrier. Without params a default request is used; without a frame there is no stack object,
// which is an error only for a request that needs one.
int cXObject::TrySetBalloon(StackElem* frame, XPrimParam* params)
{
    const SetBalloonParam param = params ? SetBalloonParam(*params) : SetBalloonParam();
    cXObject* stackObject = frame ? GetObjectFromID(frame->stackObject) : nullptr;
    cXObject* owner = this;
    if (param.GetOverStackObject())
    {
        if (!stackObject)
            return RaiseTreeError(cXObject::kErrNoStackObjectData);
        owner = stackObject;
    }
    cXObject* shown = nullptr;
    // Picture index 0 shows the stack object and index 2 the object whose ID is in a local. Index
    // 1 needs no lookup here, because ShowBalloon takes the carrier's own selector for it.
    if (param.GetGroup() == kGroupPicture && param.GetIndex() == 0)
    {
        if (!stackObject)
            return RaiseTreeError(cXObject::kErrNoStackObjectData);
        shown = stackObject;
    }
    else if (param.GetGroup() == kGroupPicture && param.GetIndex() == 2)
    {
        const int local = param.GetLocalNum();
        // The frame is tested first, so a null one is never asked for its locals, and the local is
        // read only once its number is known to be below the count.
        if (!frame || local >= frame->GetNbLocals())
            return RaiseTreeError(cXObject::kErrNoSuchLocal);
        shown = GetObjectFromID(frame->locals[local]);
        if (!shown)
            return RaiseTreeError(kErrNoShownObject);
    }
    return owner->ShowBalloon(param, shown);
}

// Runs on the carrier, so the person test and the record below are the carrier's. A missing slot,
// picture or icon still ends in kPrimTrue; only a conversation balloon can raise an error here.
int cXObject::ShowBalloon(const SetBalloonParam& param, cXObject* shown)
{
    if (mSpriteSlots.empty())
        return kPrimTrue;
    SpriteSlot& slot = mSpriteSlots.front();
    const int group = param.GetGroup();
    const int priority = PriorityOf(group);
    // Equal priority replaces: an alert (2) gives way to a number (3) that is showing, but a
    // second number takes over from the first. An inactive slot blocks nothing, whatever priority
    // it still holds.
    if (slot.IsActive() && slot.GetPriority() > priority)
    {
        if (param.duration == 0)
            slot.SetStyle(slot.GetStyle() + kModeFadeAway);
        return kPrimTrue;
    }
    slot.SetPriority(priority);
    // Duration 0 is a request to clear, so it ends before any icon is looked up.
    if (param.duration == 0)
    {
        slot.Deactivate();
        return kPrimTrue;
    }

    // The offset index serves the mode and the icon lookup. The picture choice further down goes
    // back to the plain index, as TrySetBalloon did when it chose the shown object.
    int index = param.GetIndex();
    if (param.GetOffsetByTemp0())
        index += GetTemp(0);
    // The slot is started only at the very end, so the early returns below leave without
    // activating it.
    slot.Reset();
    slot.SetStyle(kModePop);
    slot.SetPopSize(1.2f);
    slot.SetStyle(ModeOf(group, index));
    if (group == kGroupObject || group == kGroupThoughtOld || group == kGroupSkill)
        slot.SetPopSize(1.5f);
    slot.SetCustomSprite(0);

    if (group == kGroupConversation)
    {
        if (!IsPersonObject())
            return RaiseTreeError(cXObject::kErrNotAPerson);
        Neighbor* record = GetNeighbor();
        Simulation::Socializing::SocialManager* social =
            record ? GetObjectSocialServices().GetSocialManager(record) : nullptr;
        const Simulation::Socializing::ConversationView* conversation = social ? social->GetConversation() : nullptr;
        if (!conversation)
            return RaiseTreeError(kErrNoConversation);
        const Simulation::Socializing::SocialActionRecord* action = conversation->GetCurrentSocialAction();
        Simulation::Socializing::SocialActionView data;
        // The order matters: data.balloon means something only after FindSocialAction has
        // succeeded. An action without a balloon is no error, it just shows nothing.
        if (!action || !Simulation::Socializing::FindSocialAction(action->action, &data) || data.balloon == 0)
        {
            slot.Reset();
            return kPrimTrue;
        }
        slot.SetCustomSprite(static_cast<int>(data.balloon));
    }

    if (group == kGroupPicture)
    {
        ObjSelector* picture = nullptr;
        if (param.GetIndex() == 0 || param.GetIndex() == 2)
            picture = shown && shown->GetSelector() ? shown->GetSelector()->GetMasterSelector() : nullptr;
        else if (param.GetIndex() == 1)
            picture = mpSelector;
        if (!picture)
            return kPrimTrue;
        slot.SetSprite(picture);
    }
    else
    {
        int sprite = 0;
        // A number below 20 is itself the sprite value, and 0 is valid there. From 20 on the value
        // comes from the icon group, where 0 means there is no icon to show. A conversation keeps
        // 0, as its picture is the custom sprite set above.
        if (group == kGroupNumber && index < 20)
            sprite = index;
        else if (group != kGroupConversation)
        {
            sprite = IconGroup(group).GetSpriteID(index);
            if (sprite == 0)
                return kPrimTrue;
        }
        slot.SetSprite(sprite, 1, param.GetReverse());
    }

    if (param.GetBlinkOption())
    {
        // The period comes from the same temp 0 that can offset the index, so a request using both
        // options gets one value for both. Zero or a negative value falls back to 500.
        const short period = GetTemp(0);
        slot.AlternateWithSprite(0, period < 1 ? kDefaultBlinkPeriod : period);
    }
    // This has to follow SetSprite, which drops the frame and the "not" sign.
    slot.SetBalloonBackground(IconGroup::GetBalloonSpriteID(static_cast<IconGroup::BalloonType>(param.GetType())),
                              param.GetShowNotSign() ? IconGroup(1).GetSpriteID(3) : -1);
    slot.SetShowOverInactivePeople(param.GetShowWhenInactive());
    // The test for -1 comes first, or a request in loops would pass -1 on as its loop count.
    if (param.duration == -1)
        slot.ActivateForever();
    else if (param.GetDurationIsInLoops())
        slot.ActivateForLoops(param.duration);
    else
        slot.ActivateForTicks(param.duration);
    ClearIdleStatus();
    return kPrimTrue;
}

// Unlike ShowBalloon it does not look at the priority of the balloon showing, but replaces it.
int cXObject::ShowRandomConversationBalloon()
{
    if (mSpriteSlots.empty())
        return kPrimTrue;
    SpriteSlot& slot = mSpriteSlots.front();
    slot.Reset();
    slot.SetPriority(1);
    slot.SetStyle(kModePop + SpriteSlot::kCustomSprite);
    slot.SetPopSize(1.2f);
    if (!IsPersonObject())
        return RaiseTreeError(cXObject::kErrNotAPerson);
    unsigned int chosen = 0;
    // Stops at the first action that has a balloon. Unknown actions and those without one use up a
    // draw, so all eleven can fail, and then the slot is switched off.
    for (int i = 0; i < kRandomActionDraws && chosen == 0; ++i)
    {
        Simulation::Socializing::SocialActionView data;
        if (Simulation::Socializing::FindSocialAction(
                Simulation::RandomUtil::GetInt(kFirstSocialAction, kLastSocialAction), &data))
            chosen = data.balloon;
    }
    if (chosen == 0)
    {
        slot.Deactivate();
        return kPrimTrue;
    }
    slot.SetCustomSprite(static_cast<int>(chosen));
    // Setting the sprite leaves the slot without a frame and without the
    // "not" sign.
    slot.SetSprite(0, 1, false);
    slot.ActivateForTicks(kConversationTicks);
    ClearIdleStatus();
    return kPrimTrue;
}
