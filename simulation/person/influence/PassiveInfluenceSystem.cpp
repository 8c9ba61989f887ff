/*
 * Keeps influence items in four owning lists and shares bare pointers to the items of two of them,
 * mPersons and mObjects, with the grid map. AddObjectToMap picks the item class from the flag
 * bits; MoveObjectInWorld refreshes grid items and creates the targets that CheckObjectsOnce
 * walks. NotifySimulator works from the person's side: it gathers the items on a tile and the
 * movables in range, fills the caller's lists with their effects and returns one chosen item. An
 * item must leave the map before it leaves its list.
 */
#include "simulation/person/influence/PassiveInfluenceSystem.h"

#include "simulation/objects/object/cXObject.h"
#include "simulation/person/influence/PassiveInfluenceMap.h"
#include "simulation/person/motives/CommodityManager.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/person/services/PersonServices.h"

#include <algorithm>

// The item classes' shared answers.
const std::vector<Simulation::Moodlets::MoodletWithOrigin> PassiveInfluencePerson::sNoMoodlets;
const std::vector<Simulation::ActiveTopicNumber> PassiveInfluencePerson::sNoTopics;
const Simulation::Skills::SkillIncrement PassiveInfluencePerson::sNoSkill;
PassiveInfluenceTiles PassiveInfluenceMovable::sNoTiles;

signed char PassiveInfluenceTemplate::GetAnimation(Simulation::CommodityKind trait) const
{
    const Simulation::PassiveInfluenceEffect* effect = Effect(trait);
    return effect ? effect->mAnimation : 0;
}

const std::vector<Simulation::Moodlets::MoodletWithOrigin>&
PassiveInfluenceTemplate::GetMoodlets(Simulation::CommodityKind trait) const
{
    const Simulation::PassiveInfluenceEffect* effect = Effect(trait);
    // Both branches are const lvalues of one type, so the conditional yields a reference to the
    // existing vector. An empty vector made here instead would leave the caller with a reference
    // to a dead temporary.
    return effect ? effect->mMoodlets : sNoMoodlets;
}

const std::vector<Simulation::ActiveTopicNumber>&
PassiveInfluenceTemplate::GetActiveTopics(Simulation::CommodityKind trait) const
{
    const Simulation::PassiveInfluenceEffect* effect = Effect(trait);
    return effect ? effect->mActiveTopics : sNoTopics;
}

const Simulation::Skills::SkillIncrement&
PassiveInfluenceTemplate::GetSkillIncrement(Simulation::CommodityKind trait) const
{
    const Simulation::PassiveInfluenceEffect* effect = Effect(trait);
    return effect ? effect->mSkillIncrement : sNoSkill;
}

bool PassiveInfluenceTarget::IsLockedOut(const cXObject* object) const
{
    // Any pair for the object counts, whatever time is left in it, because CheckObjectsOnce takes
    // off the elapsed time and erases pairs at zero or below. A lockout of 30 with 10 elapsed per
    // check goes to 20, then 10, and is gone on the third.
    return std::any_of(mLockouts.begin(), mLockouts.end(),
                       [object](const std::pair<cXObject*, int>& lockout) { return lockout.first == object; });
}

namespace Simulation
{

PassiveInfluenceSystem* PassiveInfluenceSystem::s_passiveInfluenceSystem = nullptr;
bool PassiveInfluenceSystem::s_personSwitches[2] = {false, false};

namespace
{

PassiveInfluenceMap* Map()
{
    return PassiveInfluenceMap::s_passiveInfluenceMap;
}

bool IsTargetKind(short kind)
{
    return std::find(std::begin(PassiveInfluenceSystem::kTargetKinds), std::end(PassiveInfluenceSystem::kTargetKinds),
                     kind) != std::end(PassiveInfluenceSystem::kTargetKinds);
}

} // namespace

// Only the first system registers itself. One built while another is registered leaves the shared
// pointer alone, here and in its destructor.
PassiveInfluenceSystem::PassiveInfluenceSystem()
{
    if (!s_passiveInfluenceSystem)
        s_passiveInfluenceSystem = this;
}

PassiveInfluenceSystem::~PassiveInfluenceSystem()
{
    if (s_passiveInfluenceSystem == this)
    {
        s_passiveInfluenceSystem = nullptr;
        // The map holds bare pointers to items that the member lists own, and those lists are
        // destroyed right after this body, so the grid is emptied first.
        if (Map())
            Map()->EmptyMap();
    }
    else if (Map())
    {
        // The map lists items of this system only while it is registered;
        // still, never leave it pointing at freed items.
        for (ItemList* list : {&mPersons, &mObjects})
        {
            for (auto& item : *list)
                Map()->RemoveItemFromMap(item.get());
        }
    }
}

// Gives the first item of the object, or the list's end. It suits the lists that hold at most one
// item for an object; mMovables can hold several for one person and is walked separately.
PassiveInfluenceSystem::ItemList::iterator PassiveInfluenceSystem::Find(ItemList& list, const cXObject* object)
{
    return std::find_if(list.begin(), list.end(), [object](const std::unique_ptr<PassiveInfluenceItem>& item) {
        return item->GetObject() == object;
    });
}

// The class bits of the flags choose the item. With flags 0x81, masking by 0x8C leaves 0x80, so a
// template item is made, and the item still gets the whole flag byte. The two shorts take no part,
// and a template item uses neither kind nor moodlet. False means that nothing was added.
bool PassiveInfluenceSystem::AddObjectToMap(cXObject* object, signed char kind, signed char shape, signed char radius,
                                            signed char flags, short, short, Moodlets::MoodletWithOrigin moodlet,
                                            unsigned short templateIndex,
                                            PassiveInfluencePerson::RoomLotLimitation limitation)
{
    if (!object || radius < 1 || shape == kNoShape)
        return false;
    const unsigned char bits = static_cast<unsigned char>(flags);
    switch (bits & kClassBits)
    {
    case kClassCustom:
    {
        // The duplicate test covers template items too, as both classes share mPersons: an object
        // has at most one area influence of either class.
        if (object->IsPerson() || Find(mPersons, object) != mPersons.end())
            return false;
        mPersons.push_back(
            std::make_unique<PassiveInfluencePersonCustom>(object, kind, shape, radius, bits, moodlet, limitation));
        if (Map())
            Map()->AddItemToMap(mPersons.back().get());
        return true;
    }
    case kClassTemplate:
    {
        // Null when the tuning has no entry for the index; the item is created all the same and is
        // given the null pointer.
        const PassiveInfluenceEntry* entry =
            PassiveInfluenceTuning::GetInstance().GetPassiveInfluenceEntry(templateIndex);
        if (object->IsPerson())
        {
            // One movable per person and tuning id: several givers (a bad
            // mood, a smell) may each have one on the same person.
            for (const auto& item : mMovables)
            {
                if (item->GetObject() == object &&
                    static_cast<const PassiveInfluenceMovable*>(item.get())->GetTemplateIndex() == templateIndex)
                    return false;
            }
            // Movables stay off the grid and take no shape: HandleMovableInfluences measures the
            // distance at each query, so a giver that walks about needs no update.
            mMovables.push_back(
                std::make_unique<PassiveInfluenceMovable>(entry, object, radius, bits, limitation, templateIndex));
            return true;
        }
        if (Find(mPersons, object) != mPersons.end())
            return false;
        mPersons.push_back(
            std::make_unique<PassiveInfluencePersonTemplate>(entry, object, shape, radius, bits, limitation));
        if (Map())
            Map()->AddItemToMap(mPersons.back().get());
        return true;
    }
    case kClassObject:
    {
        if (Find(mObjects, object) != mObjects.end())
            return false;
        mObjects.push_back(std::make_unique<PassiveInfluenceObject>(object, kind, shape, radius, bits));
        if (Map())
            Map()->AddItemToMap(mObjects.back().get());
        return true;
    }
    default:
        return true;
    }
}

bool PassiveInfluenceSystem::AddObjectToMap(cXObject* object, signed char shape, signed char radius,
                                            unsigned short templateIndex,
                                            PassiveInfluencePerson::RoomLotLimitation limitation)
{
    return AddObjectToMap(object, 0, shape, radius, static_cast<signed char>(kClassTemplate), 0, 0, {kNoMoodlet, 0},
                          templateIndex, limitation);
}

bool PassiveInfluenceSystem::AddObjectToMap(SimObject* object, signed char shape, signed char radius,
                                            unsigned short templateIndex, int limitation)
{
    return AddObjectToMap(dynamic_cast<cXObject*>(object), shape, radius, templateIndex,
                          static_cast<PassiveInfluencePerson::RoomLotLimitation>(limitation));
}

bool PassiveInfluenceSystem::AddObjectToMap(SimObject* object, const PassiveInfluenceRequest& request)
{
    return AddObjectToMap(dynamic_cast<cXObject*>(object), request.kind, request.shape, request.radius, request.flags,
                          request.triggerTree, request.lockoutObject,
                          Moodlets::MoodletWithOrigin{request.moodletName, request.moodletOrigin},
                          request.templateIndex,
                          static_cast<PassiveInfluencePerson::RoomLotLimitation>(request.limitation));
}

void PassiveInfluenceSystem::RemoveObjectFromMap(cXObject* object)
{
    for (ItemList* list : {&mPersons, &mObjects})
    {
        auto found = Find(*list, object);
        if (found == list->end())
            continue;
        // The map lets go of the pointer first, because the erase destroys the item.
        if (Map())
            Map()->RemoveItemFromMap(found->get());
        list->erase(found);
    }
    std::erase_if(mMovables,
                  [object](const std::unique_ptr<PassiveInfluenceItem>& item) { return item->GetObject() == object; });
    // A target must not outlive its object: it would be checked after the
    // object is gone.
    DropTarget(object);
}

// Erasing the running target would free it while CheckObjectInfluence still uses it, so only
// mCheckingDropped is set. CheckObjectsOnce calls again once mpChecking is null, and that call
// erases it.
void PassiveInfluenceSystem::DropTarget(const cXObject* object)
{
    auto target = Find(mTargets, object);
    if (target == mTargets.end())
        return;
    // The target whose tree is running is dropped once its check is over.
    if (target->get() == mpChecking)
        mCheckingDropped = true;
    else
        mTargets.erase(target);
}

void PassiveInfluenceSystem::RemoveObjectFromMap(SimObject* object)
{
    RemoveObjectFromMap(dynamic_cast<cXObject*>(object));
}

// The filter needs both object and id: a person with movables of templates 3 and 7 keeps 7 when 3
// is removed. The map is left alone, as movables are never on it.
void PassiveInfluenceSystem::RemoveMovable(cXObject* object, unsigned short templateIndex)
{
    std::erase_if(mMovables, [object, templateIndex](const std::unique_ptr<PassiveInfluenceItem>& item) {
        return item->GetObject() == object &&
               static_cast<const PassiveInfluenceMovable*>(item.get())->GetTemplateIndex() == templateIndex;
    });
}

void PassiveInfluenceSystem::RemoveMovable(SimObject* object, unsigned short templateIndex)
{
    RemoveMovable(dynamic_cast<cXObject*>(object), templateIndex);
}

void PassiveInfluenceSystem::MoveObjectInWorld(cXObject* object)
{
    if (!object)
        return;
    for (ItemList* list : {&mPersons, &mObjects})
    {
        auto found = Find(*list, object);
        if (found != list->end() && Map())
        {
            // Taking the item out and adding it again registers it for the object's present place.
            Map()->RemoveItemFromMap(found->get());
            Map()->AddItemToMap(found->get());
        }
    }
    auto target = Find(mTargets, object);
    if (target != mTargets.end())
    {
        if (object->IsInWorld())
        {
            (*target)->GetTileVector().clear();
            if (Map())
                Map()->CalculateTargetArea(target->get());
        }
        else
        {
            // Goes through DropTarget and not a direct erase, since the object may leave the world
            // while its own check is running.
            DropTarget(object);
        }
        return;
    }
    // Objects become targets here, when they move in the world. One that CheckObjectsOnce has
    // taken off the list comes back the same way at its next move.
    if (object->IsInWorld() && IsTargetKind(object->GetType()))
    {
        mTargets.push_back(
            std::make_unique<PassiveInfluenceTarget>(object, static_cast<unsigned char>(object->GetType())));
        if (Map())
            Map()->CalculateTargetArea(mTargets.back().get());
    }
}

void PassiveInfluenceSystem::MoveObjectInWorld(SimObject* object)
{
    MoveObjectInWorld(dynamic_cast<cXObject*>(object));
}

// Checks the targets in list order and ends the walk early when a check changes the list or moves
// its object; the remaining targets wait for a later call. False only when there is no map.
bool PassiveInfluenceSystem::CheckObjectsOnce(int elapsed)
{
    PassiveInfluenceMap* map = Map();
    if (!map)
        return false;
    for (std::size_t i = 0; i < mTargets.size(); ++i)
    {
        auto* target = static_cast<PassiveInfluenceTarget*>(mTargets[i].get());
        auto& lockouts = target->GetLockouts();
        for (auto& lockout : lockouts)
            lockout.second -= elapsed;
        std::erase_if(lockouts, [](const std::pair<cXObject*, int>& lockout) { return lockout.second <= 0; });
        cXObject* object = target->GetObject();
        const FTilePt before = object->GetLocation();
        // From here until mpChecking is null again, DropTarget only marks this target, which keeps
        // the pointer valid through the check.
        mpChecking = target;
        mCheckingDropped = false;
        const bool passed = map->CheckObjectInfluence(target);
        // Reset before the DropTarget call below; while it is set, that call would only raise the
        // mark again and the target would stay listed.
        mpChecking = nullptr;
        if (mCheckingDropped)
        {
            // Its object went during its own tree.
            DropTarget(object);
            return true;
        }
        // The tree may have dropped other targets: nothing more this tick.
        if (i >= mTargets.size() || mTargets[i].get() != target)
            return true;
        const FTilePt after = object->GetLocation();
        // Leaving the world counts as a move. A moved target stays listed whatever the check
        // answered, because the return for it comes before the erase.
        const bool moved = !object->IsInWorld() || after.x != before.x || after.y != before.y;
        if (moved)
            return true;
        if (!passed)
        {
            mTargets.erase(mTargets.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    }
    return true;
}

// Decides by item class, then by the object itself, then by where it is held. An object without a
// parent passes, one in a container that is not a person passes, and for one held by a person the
// item's flags decide.
bool PassiveInfluenceSystem::ShouldItemAffectPerson(const PassiveInfluenceItem* item, const cXPerson* person)
{
    const int type = item->GetType();
    if (type != PassiveInfluenceItem::kPersonCustom && type != PassiveInfluenceItem::kMovable &&
        type != PassiveInfluenceItem::kPersonTemplate)
        return false;
    cXObject* object = item->GetObject();
    if (!object || object == person)
        return false;
    if (object->GetData(kFieldNoInteractions) != 0)
        return false;
    if (object->GetData(kFieldParentID) == 0)
        return true;
    const cXObject* container = object->GetContainer();
    if (!container)
        return false;
    if (!container->IsPerson())
        return true;
    const unsigned char flags = static_cast<const PassiveInfluencePerson*>(item)->GetFlags();
    if (flags & PassiveInfluencePerson::kFlagNotCarried)
        return false;
    // Spares just the holder: with this flag alone other persons are still reached, whereas
    // kFlagNotCarried lets a held object reach nobody.
    if ((flags & PassiveInfluencePerson::kFlagNotCarrier) && container->GetID() == person->GetID())
        return false;
    return true;
}

// Collects the effects of every item that may affect the person, and separately picks the nearest
// as the result. At distances 4 and 2 the inverses are 0.25 and 0.5, so the second item wins; on a
// tie the earlier one stays.
PassiveInfluenceItem* PassiveInfluenceSystem::HandlePersonInfluences(const std::vector<PassiveInfluenceItem*>& items,
                                                                     cXPerson* person,
                                                                     std::vector<Moodlets::MoodletWithOrigin>& moodlets,
                                                                     std::vector<ActiveTopicNumber>& topics,
                                                                     std::vector<Skills::SkillIncrement>& skills)
{
    PassiveInfluenceItem* chosen = nullptr;
    bool atZero = false;
    float best = 0.0f;
    const CommodityManager* commodities = GetCommodityManager(person->GetNeighbor());
    for (PassiveInfluenceItem* item : items)
    {
        if (!ShouldItemAffectPerson(item, person))
            continue;
        const auto* influence = static_cast<const PassiveInfluencePerson*>(item);
        // A fresh draw per item: each influence meets a side of the person.
        const CommodityKind trait = commodities ? commodities->GetRandomTrait() : kNoCommodity;
        for (const Moodlets::MoodletWithOrigin& moodlet : influence->GetMoodlets(trait))
        {
            // The search covers all that the caller's list already holds, so a moodlet given by a
            // tile item is not repeated by a movable in the same NotifySimulator call.
            if (std::find(moodlets.begin(), moodlets.end(), moodlet) == moodlets.end())
                moodlets.push_back(moodlet);
        }
        for (ActiveTopicNumber topic : influence->GetActiveTopics(trait))
        {
            if (std::find(topics.begin(), topics.end(), topic) == topics.end())
                topics.push_back(topic);
        }
        const Skills::SkillIncrement& skill = influence->GetSkillIncrement(trait);
        // Skill increments are not merged: two items with the same skill add two entries.
        if (skill.mSkill != Skills::SkillIncrement::kNoSkill)
            skills.push_back(skill);
        // Nothing can beat an item at distance zero, so later ones still give their effects but
        // are no longer measured.
        if (atZero)
            continue;
        const float distance = person->CalcShortDistance(item->GetObject());
        if (distance <= 0.0f)
        {
            chosen = item;
            atZero = true;
        }
        else if (1.0f / distance > best)
        {
            best = 1.0f / distance;
            chosen = item;
        }
    }
    return chosen;
}

PassiveInfluenceItem*
PassiveInfluenceSystem::HandleMovableInfluences(cXPerson* person, std::vector<Moodlets::MoodletWithOrigin>& moodlets,
                                                std::vector<ActiveTopicNumber>& topics,
                                                std::vector<Skills::SkillIncrement>& skills)
{
    std::vector<PassiveInfluenceItem*>& reaching = mReaching;
    reaching.clear();
    const FTilePt location = person->GetLocation();
    const CTilePt tile(location, person->GetLevel());
    for (const auto& item : mMovables)
    {
        cXObject* object = item->GetObject();
        if (!object || !GetSpawnerManager().IsTavSpawned(object))
            continue;
        const long long radius = static_cast<const PassiveInfluenceMovable*>(item.get())->GetRadius();
        // Squares are compared, which saves a root. A radius of 3 allows 3 * 3 * 256 = 2304, a
        // distance of 48 in location units, and exactly 48 still reaches.
        if (static_cast<long long>(location.SquareDist(object->GetLocation())) > radius * radius * 256)
            continue;
        if (!PassiveInfluenceMap::TestRoomLotLimitations(tile, object, item.get()))
            continue;
        reaching.push_back(item.get());
    }
    return HandlePersonInfluences(reaching, person, moodlets, topics, skills);
}

// x and y select the grid tile, while movables are measured from the person's own location. With
// either switch set, or without a person, the result is null and the three lists stay as they
// were.
PassiveInfluenceItem* PassiveInfluenceSystem::NotifySimulator(cXPerson* person, int x, int y,
                                                              std::vector<Moodlets::MoodletWithOrigin>& moodlets,
                                                              std::vector<ActiveTopicNumber>& topics,
                                                              std::vector<Skills::SkillIncrement>& skills)
{
    if (s_personSwitches[0] || s_personSwitches[1] || !person)
        return nullptr;
    const std::vector<PassiveInfluenceItem*>* list = Map() ? Map()->GetListForTile(x, y) : nullptr;
    if ((!list || list->empty()) && mMovables.empty())
        return nullptr;
    PassiveInfluenceItem* chosen = nullptr;
    if (list)
    {
        // Copied: the list belongs to the map, which nothing here changes,
        // but the walk must not depend on that.
        mTileItems.assign(list->begin(), list->end());
        chosen = HandlePersonInfluences(mTileItems, person, moodlets, topics, skills);
    }
    // A movable that reaches the person replaces the tile's choice even when the tile item is
    // nearer, since the two picks are not compared.
    if (PassiveInfluenceItem* movable = HandleMovableInfluences(person, moodlets, topics, skills))
        chosen = movable;
    return chosen;
}

// Only area influences are searched; an object that has none gives false, even if it has a movable
// or an object influence.
bool PassiveInfluenceSystem::SetSkillNameID(cXObject* object, unsigned int animation)
{
    auto found = Find(mPersons, object);
    if (found == mPersons.end())
        return false;
    static_cast<PassiveInfluencePerson*>(found->get())->SetSkillAnimation(animation);
    return true;
}

// Empties the grid only; the items stay in their lists.
void PassiveInfluenceSystem::FlushSystem()
{
    if (s_passiveInfluenceSystem == this && Map())
        Map()->EmptyMap();
}

} // namespace Simulation
