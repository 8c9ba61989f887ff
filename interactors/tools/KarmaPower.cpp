/*
 * Runs one-shot powers on people the player has picked. CreateKarmaPower turns a type into a
 * KarmaPower whose CanSelect decides who may be picked. OnSelectionChanged keeps a running count
 * of the picks, and CheckFinishPower calls Apply once the count suffices. Apply gathers the
 * highlighted objects afresh, hands them to the power's OnApply, then either rewards the selected
 * person or clears the picks with a refusal sound. Weather, moodlets, relationships, socials,
 * music and chance are reached through KarmaServices, which a caller can replace as a whole.
 */
#include "interactors/tools/KarmaPower.h"

#include "engine/core/EAudio.h"
#include "interactors/core/InteractorHost.h"
#include "level/weather/WeatherManager.h"
#include "simulation/base/common/SimServices.h"
#include "simulation/base/tree/RandomUtil.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/interaction/Interaction.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/person/mood/MoodletManager.h"
#include "simulation/person/motives/CommodityManager.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/person/presentation/SAnimator.h"
#include "simulation/social/manager/PersonSocialManager.h"
#include "simulation/social/relationships/Relationship.h"
#include "simulation/social/relationships/RelationshipManager.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/neighborhood/SharedOptionsManager.h"
#include "simulation/town/record/Neighbor.h"

#include <algorithm>

namespace InteractorModule
{

using Simulation::Socializing::LongTermRelationship;
using Simulation::Socializing::Relationship;
namespace LTR = Simulation::Socializing::LTR;

namespace
{

// Both ends are included, so SetMotives tries 24 kinds, 0x01000000 to 0x01000017, and skips those
// the person does not have.
constexpr int kFirstMotive = 0x01000000;
constexpr int kLastMotive = 0x01000017;
constexpr float kBuffLevel = 90.0f;
constexpr float kDebuffLevel = -75.0f;
constexpr int kNudeInteractionPriority = 100;
constexpr int kLimitToRoom = 1;
// A mask that drops bits 0x01, 0x02 and 0x08 and keeps the rest. With kEffectFlagSet added
// afterwards, flags of 0x0F become 0x04 and then 0x24.
constexpr short kEffectFlagsCleared = static_cast<short>(~0x0B);
constexpr short kEffectFlagSet = 0x20;

KarmaServices gDefaultServices;
// Null means gDefaultServices is in use. The pointer is borrowed and not deleted here, so an
// installed object must outlive its use.
KarmaServices* gpServices = nullptr;

cXPerson* PersonOf(cXObject* object)
{
    return object ? object->AsPerson() : nullptr;
}

const cXPerson* PersonOf(const cXObject& object)
{
    return object.AsPerson();
}

// Null for no object, for an object that is no person and for a person without a record, so
// callers need only one test.
Neighbor* RecordOf(cXObject* object)
{
    cXPerson* person = PersonOf(object);
    return person ? person->GetNeighbor() : nullptr;
}

// The usual rules: a living person who is no service visitor.
bool IsOrdinaryPerson(const cXObject& object)
{
    const cXPerson* person = PersonOf(object);
    return person && !person->IsGhost() && !IsKarmaServiceVisitor(*person);
}

// Takes only the pick's highlight off; selectionCount_ is not touched here.
void Unselect(cXObject* object)
{
    if (object)
        object->SetHighlight(kKarmaSelectedHighlight, false);
}

// False also when the tile already carries a mark or cannot take one. The powers ignore the
// result, since the mark is decoration and does not decide whether they worked.
bool EffectAt(cXObject* object)
{
    return object && KarmaPower::AddEffectObject(object->GetCTilePt(), kKarmaEffectGUID);
}

// Every motive the person has, held at a level or pushed past it.
bool SetMotives(cXPerson* person, float level, bool raise)
{
    Simulation::CommodityManager* motives = person ? person->GetCommodityManager() : nullptr;
    // False means there was nothing to work on: no person or no commodity manager. A person whose
    // motives all stand past the level already still yields true.
    if (!motives)
        return false;
    for (int kind = kFirstMotive; kind <= kLastMotive; ++kind)
    {
        const auto motive = static_cast<Simulation::CommodityKind>(kind);
        if (!motives->HasCommodity(motive))
            continue;
        const float value = motives->GetCommodity(motive);
        // The level is a floor when raising and a ceiling when lowering. With 90 and raise, 40
        // becomes 90 and 95 stays; with -75 and no raise, 10 becomes -75 and -80 stays.
        if (raise ? value < level : value > level)
            motives->SetCommodity(motive, level);
    }
    return true;
}

class NudistCamp : public KarmaPower
{
public:
    bool CanSelect(const cXObject& object) const override
    {
        const cXPerson* person = PersonOf(object);
        const Neighbor* record = person ? const_cast<cXPerson*>(person)->GetNeighbor() : nullptr;
        // IsOrdinaryPerson has to come first: it is false for a null person, which keeps the
        // GetPersonData call from being reached. A person without a record is not held to be a
        // teen. The last test refuses someone whom SetNude has already flagged.
        return IsOrdinaryPerson(object) && !(record && record->IsTeenOrBelow()) &&
               person->GetPersonData(kPersonDataNude) != 1;
    }
    int GetRequiredSelections() const override { return 1; }
    bool OnApply(const std::vector<cXObject*>& targets) override
    {
        bool any = false;
        for (cXObject* target : targets)
        {
            cXPerson* person = PersonOf(target);
            // A person SetNude refuses keeps the highlight and gets no mark. If that happens to
            // every target, the result is false and Apply treats the whole power as refused.
            if (!person || !SetNude(person))
                continue;
            Unselect(target);
            EffectAt(target);
            any = true;
        }
        return any;
    }
};

// The buff and the debuff: every motive of each person held at a level
// from below or from above, a mark on its tile, its pick undone.
class MotivePower : public KarmaPower
{
public:
    MotivePower(float level, bool raise) : level_(level), raise_(raise) {}
    bool CanSelect(const cXObject& object) const override { return IsOrdinaryPerson(object); }
    int GetRequiredSelections() const override { return 1; }
    bool OnApply(const std::vector<cXObject*>& targets) override
    {
        bool any = false;
        for (cXObject* target : targets)
        {
            cXPerson* person = PersonOf(target);
            if (!person)
                continue;
            // The result is not looked at, so a person without a commodity manager still gets the
            // mark and counts as done. Debuff, by contrast, reports that case as a failure.
            SetMotives(person, level_, raise_);
            EffectAt(target);
            Unselect(target);
            any = true;
        }
        return any;
    }

private:
    float level_;
    bool raise_;
};

// Strikes one person only: the targets are tried in order until either outcome takes hold.
class EpicFail : public KarmaPower
{
public:
    bool CanSelect(const cXObject& object) const override { return IsOrdinaryPerson(object); }
    int GetRequiredSelections() const override { return 1; }
    bool OnApply(const std::vector<cXObject*>& targets) override
    {
        for (cXObject* target : targets)
        {
            cXPerson* person = PersonOf(target);
            if (!person)
                continue;
            // The test covers teens as well. A low bound of 1 leaves 1 as the only draw, which
            // picks Debuff; for others, 0 picks SetNude and 1 picks Debuff.
            const Neighbor* record = person->GetNeighbor();
            // Children are never stripped: they always get the debuff.
            const int low = record && record->IsTeenOrBelow() ? 1 : 0;
            // A failed SetNude does not fall back to Debuff for the same person; the loop goes on
            // to the next target and draws again.
            const bool done = GetKarmaServices().GetRandomInt(low, 1) == 0 ? SetNude(person) : Debuff(person);
            if (done)
            {
                // Debuff has already tried to place a mark on this tile. AddEffectObject refuses a
                // second one at the same level, so the repeated call does not stack marks.
                EffectAt(target);
                break;
            }
        }
        // True even when nobody was affected, so Apply still gives the moodlet and plays the
        // music.
        return true;
    }
};

class InstantWealth : public KarmaPower
{
public:
    bool CanSelect(const cXObject& object) const override
    {
        const cXPerson* person = PersonOf(object);
        const Neighbor* record = person ? const_cast<cXPerson*>(person)->GetNeighbor() : nullptr;
        // The household is required here because OnApply pays into it and silently passes over a
        // target without one.
        return IsOrdinaryPerson(object) && record && record->GetFamily();
    }
    int GetRequiredSelections() const override { return 1; }
    bool OnApply(const std::vector<cXObject*>& targets) override
    {
        for (cXObject* target : targets)
        {
            Neighbor* record = RecordOf(target);
            // Payment goes by target, not by household: two targets of one household add the
            // amount to its funds twice.
            if (Family* household = record ? record->GetFamily() : nullptr)
                household->SetFunds(household->GetFunds() + kInstantWealthAmount, nullptr);
        }
        return true;
    }
};

// Two powers on pairs of persons: anything else picked spoils the cast.
bool AllPersons(const std::vector<cXObject*>& targets)
{
    // The loop does not stop at the first misfit, so that each object that is no person loses its
    // highlight before the power is refused.
    bool all = true;
    for (cXObject* target : targets)
        if (!PersonOf(target))
        {
            Unselect(target);
            all = false;
        }
    return all;
}

class Fury : public KarmaPower
{
public:
    bool CanSelect(const cXObject& object) const override { return IsOrdinaryPerson(object); }
    int GetRequiredSelections() const override { return 2; }
    bool OnApply(const std::vector<cXObject*>& targets) override
    {
        if (targets.size() < 2 || !AllPersons(targets))
            return false;
        KarmaServices& services = GetKarmaServices();
        bool any = false;
        // Runs over ordered pairs, so both directions are handled: A and B give (A, B) and (B, A),
        // and three persons give six pairs. The a == b test below drops a person paired with
        // itself.
        for (cXObject* first : targets)
            for (cXObject* second : targets)
            {
                Neighbor* a = RecordOf(first);
                Neighbor* b = RecordOf(second);
                if (!a || !b || a == b)
                    continue;
                Relationship* relationship = services.GetRelationship(a, b);
                // The forced change is tried only when the two are not enemies yet. Liking drops
                // to the minimum only once they are enemies, by either way.
                if (relationship &&
                    (relationship->GetLTR().AreEnemies() || relationship->TryForceChangeState(LTR::kEnemy)))
                {
                    relationship->GetLTR().UpdateLiking(LongTermRelationship::kMinLiking);
                    EffectAt(first);
                    any = true;
                }
                // Independent of the relationship step: a pair that could not be made enemies may
                // still get the social action, and that alone makes the power count as applied.
                if (services.IsSocialActionAvailable(a, kFurySocialAction, b))
                {
                    services.ForceSocialAction(a, kFurySocialAction, b);
                    any = true;
                }
            }
        return any;
    }
};

class MakeItRain : public KarmaPower
{
public:
    bool CanSelect(const cXObject&) const override { return true; }
    // With 0 required, CheckFinishPower passes without a pick, and OnApply ignores whatever
    // targets it is given.
    int GetRequiredSelections() const override { return 0; }
    bool OnApply(const std::vector<cXObject*>&) override
    {
        KarmaServices& services = GetKarmaServices();
        // Rain that is already falling is left as it is, yet the power still succeeds. Without a
        // weather manager the level also reads 0, and the three setters then do nothing.
        if (services.GetRainLevel() == 0)
        {
            services.SetWeatherState("stormy", 1, false);
            services.SetRainLevel(4);
            services.SetForceRain(true);
        }
        return true;
    }
};

class LovePotion : public KarmaPower
{
public:
    bool CanSelect(const cXObject& object) const override
    {
        const cXPerson* person = PersonOf(object);
        const Neighbor* record = person ? const_cast<cXPerson*>(person)->GetNeighbor() : nullptr;
        // As a null person fails IsOrdinaryPerson, the IsChild call after it is reached only with
        // a real one. A missing record does not bar the person.
        return IsOrdinaryPerson(object) && !person->IsChild() && !(record && record->IsInMotiveFailure());
    }
    int GetRequiredSelections() const override { return 2; }
    bool OnApply(const std::vector<cXObject*>& targets) override
    {
        // Exactly two, unlike Fury, which takes larger groups: the code below casts one actor and
        // one other.
        if (targets.size() != 2 || !AllPersons(targets))
            return false;
        ObjectModule* registry = ObjectModule::Get();
        cXObject* selected = registry ? registry->GetSelectedPerson() : nullptr;
        // The selected person acts if among the two, otherwise the first target does. With targets
        // A and B, selecting B makes B the actor and A the other; selecting a third person, or
        // nobody, makes A the actor.
        cXObject* actor = targets[1] == selected ? targets[1] : targets[0];
        cXObject* other = actor == targets[0] ? targets[1] : targets[0];
        KarmaServices& services = GetKarmaServices();
        Neighbor* a = RecordOf(actor);
        Neighbor* b = RecordOf(other);
        if (Relationship* relationship = a && b ? services.GetRelationship(a, b) : nullptr)
        {
            // Forcing the state is tried only if the pair is not romantic yet. When it is refused,
            // liking still goes to the maximum, but the social action is left out.
            const bool romantic =
                relationship->GetLTR().AreRomantic() || relationship->TryForceChangeState(LTR::kRomanticInterest);
            relationship->GetLTR().UpdateLiking(LongTermRelationship::kMaxLiking);
            if (romantic)
                services.ForceSocialAction(a, kLoveSocialAction, b);
        }
        EffectAt(actor);
        EffectAt(other);
        return true;
    }
};

} // namespace

KarmaServices::~KarmaServices() = default;

// False without a simulator or an influence system. SetNude asks this first and gives up on false.
bool KarmaServices::AddPassiveInfluence(cXObject* person)
{
    cSimulator* simulator = GetSimulator();
    PassiveInfluenceSystem* influences = simulator ? simulator->GetPassiveInfluenceSystem() : nullptr;
    return influences && influences->AddObjectToMap(person, 0, 10, 0, kLimitToRoom);
}

Relationship* KarmaServices::GetRelationship(Neighbor* a, Neighbor* b)
{
    Simulation::Socializing::RelationshipManager* relationships = GetRelationshipManager();
    return relationships ? relationships->GetRelationship(a, b, true) : nullptr;
}

bool KarmaServices::IsSocialActionAvailable(Neighbor* actor, int action, Neighbor* target)
{
    Simulation::Socializing::PersonSocialManager* social = Simulation::Socializing::GetPersonSocialManager(actor);
    return social && social->IsActionAvailable(action, target) != 0;
}

void KarmaServices::ForceSocialAction(Neighbor* actor, int action, Neighbor* target)
{
    if (Simulation::Socializing::PersonSocialManager* social = Simulation::Socializing::GetPersonSocialManager(actor))
        social->ForceSocialAction(static_cast<Simulation::Socializing::Action::Names>(action), target, true);
}

bool KarmaServices::IsInActiveConversation(Neighbor* person)
{
    const Simulation::Socializing::PersonSocialManager* social =
        Simulation::Socializing::GetPersonSocialManager(person);
    return social && social->IsHavingActiveConversation();
}

void KarmaServices::LeaveConversation(Neighbor* person)
{
    if (Simulation::Socializing::PersonSocialManager* social = Simulation::Socializing::GetPersonSocialManager(person))
        social->LeaveConversation(false);
}

int KarmaServices::GetRainLevel()
{
    WeatherControl* weather = GetWeatherManager();
    return weather ? weather->GetRainLevel() : 0;
}

void KarmaServices::SetWeatherState(const char* name, int step, bool finishTransition)
{
    if (WeatherControl* weather = GetWeatherManager())
        weather->SetWeatherState(name, step, finishTransition);
}

void KarmaServices::SetRainLevel(int level)
{
    if (WeatherControl* weather = GetWeatherManager())
        weather->SetRainLevel(level);
}

// SetForceRain is called on WeatherManager itself, so the cast is needed. With no manager, or one
// of another class, the cast gives null and nothing happens.
void KarmaServices::SetForceRain(bool on)
{
    if (auto* weather = dynamic_cast<WeatherManager*>(GetWeatherManager()))
        weather->SetForceRain(on);
}

void KarmaServices::RemoveAllNegativeMoodlets(Neighbor* person)
{
    if (Simulation::Moodlets::MoodletManager* moodlets = Simulation::Moodlets::GetMoodletManager(person))
        moodlets->RemoveAllNegativeMoodlets();
}

void KarmaServices::AddMoodlet(Neighbor* person, int moodlet)
{
    if (Simulation::Moodlets::MoodletManager* moodlets = Simulation::Moodlets::GetMoodletManager(person))
        moodlets->AddElement(static_cast<Simulation::Moodlets::MoodletNames>(moodlet),
                             Simulation::Moodlets::MoodletManager::kPrototypeValue,
                             Simulation::Moodlets::MoodletManager::kPrototypeValue, 0);
}

void KarmaServices::PlayMusic(const char* name)
{
    // A sting: played once.
    if (_pActualAudio)
        _pActualAudio->PlayMusic(EPMDesc(name, false));
}

void KarmaServices::SetMusicVolume(float volume)
{
    if (_pActualAudio)
        _pActualAudio->SetMusicVolume(volume);
}

int KarmaServices::GetMusicVolumeOption()
{
    return GetSharedOptionsServices().GetMusicVolume();
}

int KarmaServices::GetRandomInt(int low, int high)
{
    return Simulation::RandomUtil::GetInt(low, high);
}

// Resolved at each call, so a replacement set through SetKarmaServices takes effect from the next
// call on. A reference obtained earlier keeps pointing at the previous object.
KarmaServices& GetKarmaServices()
{
    return gpServices ? *gpServices : gDefaultServices;
}

// Null goes back to the default services. Ownership stays with the caller.
void SetKarmaServices(KarmaServices* services)
{
    gpServices = services;
}

bool IsKarmaServiceVisitor(const cXPerson& person)
{
    const Neighbor* record = const_cast<cXPerson&>(person).GetNeighbor();
    // Both signs are needed: a nonzero record id in the person's data and a record marked as a
    // service NPC. A person without a record is no visitor.
    return person.GetPersonData(cXPerson::kRecordIdEntry) != 0 && record && record->IsServiceNPC();
}

// Must run after the highlight has changed, as it reads the new flag to tell a pick from an undone
// pick. Objects the power cannot select leave the count alone, and the count does not fall below
// 0.
void KarmaPower::OnSelectionChanged(cXObject& object)
{
    if (!CanSelect(object))
        return;
    if ((object.GetCurFlags() & kKarmaSelectedHighlight) != 0)
        ++selectionCount_;
    else
        selectionCount_ = std::max(0, selectionCount_ - 1);
}

bool KarmaPower::CheckFinishPower()
{
    // Apply runs only when enough is picked, so false means either too few picks or a refused
    // power; after a refusal the count starts again from 0.
    return selectionCount_ >= GetRequiredSelections() && Apply();
}

bool KarmaPower::Apply()
{
    ObjectModule* registry = ObjectModule::Get();
    std::vector<cXObject*> highlighted;
    if (registry)
        registry->GetObjectsWithCursorHighlight(kKarmaSelectedHighlight, highlighted);
    std::vector<cXObject*> targets;
    // CanSelect is asked again because the highlight alone does not prove a fit target: a person's
    // state may have changed since the pick. The list can therefore be shorter than
    // selectionCount_, which is why some powers check its size themselves.
    for (cXObject* object : highlighted)
        if (object && CanSelect(*object))
            targets.push_back(object);
    // Runs even without a registry, with an empty list; a power that needs no targets can still
    // succeed then.
    if (!OnApply(targets))
    {
        if (registry)
            registry->TurnOffAllHighlights(2);
        // Reset along with the highlights, so that the next attempt counts from a clean slate.
        selectionCount_ = 0;
        GetInteractorHost().PlaySound("UI_OUT_OF_BOUNDS");
        return false;
    }
    KarmaServices& services = GetKarmaServices();
    // The reward goes to the selected person, who need not be a target, and is skipped when there
    // is none or no record. Clearing comes first, so it cannot take away the moodlet added after
    // it.
    if (Neighbor* record = RecordOf(registry ? registry->GetSelectedPerson() : nullptr))
    {
        services.RemoveAllNegativeMoodlets(record);
        services.AddMoodlet(record, kKarmaMoodlet);
    }
    services.PlayMusic(kKarmaMusicSting);
    // The option is cut to a signed byte and divided by 100, so 70 gives a volume of 0.7.
    services.SetMusicVolume(static_cast<float>(static_cast<signed char>(services.GetMusicVolumeOption())) / 100.0f);
    return true;
}

bool KarmaPower::SetNude(cXPerson* person)
{
    KarmaServices& services = GetKarmaServices();
    // The influence is added before anything else changes, so a refusal leaves the person's
    // actions, conversation and data as they were.
    if (!person || !services.AddPassiveInfluence(person))
        return false;
    const SAnimator* animator = person->GetAnimator();
    // Routing is looked for on both the person and the animator. Someone on the move has all
    // actions cancelled; only someone who is not is taken out of an active conversation.
    if (person->IsRouting() || (animator && animator->IsRouting()))
        person->CancelAllActions();
    else if (Neighbor* record = person->GetNeighbor(); record && services.IsInActiveConversation(record))
        services.LeaveConversation(record);
    // The person is both actor and object of the interaction. It is pushed to the head of the
    // queue so that it does not wait behind actions already lined up.
    Interaction undress(person, person, kNudeEntry, kNudeInteractionPriority);
    undress.SetPushToHead(true);
    person->AddAction(&undress, false);
    // Set at once, without waiting for the interaction to run; NudistCamp's CanSelect reads it and
    // refuses the person from here on.
    person->SetPersonData(kPersonDataNude, 1);
    return true;
}

bool KarmaPower::Debuff(cXPerson* person)
{
    if (!SetMotives(person, kDebuffLevel, false))
        return false;
    EffectAt(person);
    return true;
}

// Puts one object of the given GUID on a tile. False if the kind is unknown, one stands there
// already, or it cannot be made or placed.
bool KarmaPower::AddEffectObject(const CTilePt& tile, unsigned int guid)
{
    ObjectFolder* folder = GetObjectFolder();
    ObjSelector* selector = folder ? folder->GetSelectorByGUID(static_cast<int>(guid)) : nullptr;
    ObjectModule* registry = ObjectModule::Get();
    if (!selector || !registry)
        return false;
    // Walks the chain of objects on the tile. Only the same GUID at the same level blocks, so
    // other objects there do not prevent a mark.
    for (cXObject* standing = registry->GetXObjectFromID(registry->GetTileObjectID(tile)); standing;
         standing = standing->GetNextObjectSibling())
        if (standing->GetGUID() == guid && standing->GetLevel() == tile.GetLevel())
            return false;
    const short id = registry->MakeNewOutOfWorldObject(selector, nullptr);
    cXObject* effect = id != 0 ? registry->GetXObjectFromID(id) : nullptr;
    if (!effect)
        return false;
    const FTilePt at = tile.ToFTilePt();
    // The object exists outside the world until Place succeeds. If either call refuses, it is
    // killed so that no unplaced object stays behind in the registry.
    if (!effect->CanPlace(at, tile.GetLevel(), nullptr, 0) || !effect->Place(at, tile.GetLevel(), nullptr, 0))
    {
        registry->KillObject(id);
        return false;
    }
    effect->SetData(kFieldUserFlags,
                    static_cast<short>((effect->GetData(kFieldUserFlags) & kEffectFlagsCleared) | kEffectFlagSet));
    return true;
}

// Each call gives a new power, owned by the caller and with its own pick count. The result is not
// null: a type without a case of its own yields NudistCamp.
std::unique_ptr<KarmaPower> CreateKarmaPower(KarmaType type)
{
    switch (type)
    {
    case kKarmaInstantBuff:
        return std::make_unique<MotivePower>(kBuffLevel, true);
    case kKarmaInstantDebuff:
        return std::make_unique<MotivePower>(kDebuffLevel, false);
    case kKarmaEpicFail:
        return std::make_unique<EpicFail>();
    case kKarmaInstantWealth:
        return std::make_unique<InstantWealth>();
    case kKarmaFury:
        return std::make_unique<Fury>();
    case kKarmaMakeItRain:
        return std::make_unique<MakeItRain>();
    case kKarmaLovePotion:
        return std::make_unique<LovePotion>();
    default:
        return std::make_unique<NudistCamp>();
    }
}

} // namespace InteractorModule
