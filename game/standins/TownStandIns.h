// The town's services for the persons and their records.
#pragma once

#include "game/GameStartup.h"
#include "presentation/camera/CameraDirector.h"

#include "simulation/base/tree/cSimulator.h"
#include "simulation/life/careers/PersonCareerManager.h"
#include "simulation/life/opportunities/OpportunityInstall.h"
#include "simulation/life/wishes/WishesInstall.h"
#include "simulation/person/mood/MoodletManager.h"
#include "simulation/person/motives/CommodityManager.h"
#include "simulation/person/motives/SkillManager.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/person/presentation/SAnimator.h"
#include "simulation/person/services/PersonServices.h"
#include "simulation/social/manager/SocialManagerCalls.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/services/SocialStandIns.h"
#include "simulation/world/grid/LotsLayout.h"

#include <map>

namespace GameStandIns
{

// The town's keeping of the person records the persons reach; the records
// age and carry their pregnancies as the base services run them.
class TownPersonServices : public PersonTownServices
{
public:
    // The rotation the camera manager wrote at the camera's last update.
    float GetCameraRotationDegrees() override { return CameraManager::GetSingleton()->GetCameraRotation(); }
    Neighbor* FindNeighbor(short id) override
    {
        Neighborhood* town = GetNeighborhood();
        return town ? town->FindNeighborByID(id) : nullptr;
    }
    // A person gone in play takes its record out of its household and the
    // town, and its destruction deletes the record.
    void RemoveNeighbor(Neighbor* record) override
    {
        if (Neighborhood* town = GetNeighborhood())
            town->RemoveNeighbor(record);
    }
    void RemoveFromFamily(Neighbor* record) override
    {
        if (Neighborhood* town = GetNeighborhood())
            town->RemoveGoneFromFamily(record);
    }
    // Every tick of every person: run without the headless call log.
    void UpdateAge(Neighbor* record) override
    {
        if (record)
            record->UpdateAge();
    }
    void UpdatePregnancy(Neighbor* record) override
    {
        if (record)
            record->UpdatePregnancy();
    }
    void DeleteNeighbor(Neighbor* record) override
    {
        if (Neighborhood* town = GetNeighborhood())
            town->DeleteNeighbor(record);
    }
    void AddMoodlet(Neighbor* record, int moodlet, int origin) override
    {
        if (auto* moodlets = Simulation::Moodlets::GetMoodletManager(record))
            moodlets->AddElement(static_cast<Simulation::Moodlets::MoodletNames>(moodlet),
                                 static_cast<Simulation::Moodlets::Origin>(origin));
    }
    void RemoveMoodlet(Neighbor* record, int moodlet) override
    {
        if (auto* moodlets = Simulation::Moodlets::GetMoodletManager(record))
            moodlets->RemoveElement(static_cast<Simulation::Moodlets::MoodletNames>(moodlet));
    }
    void UpdateMoodlets(Neighbor* record, int elapsedSeconds) override
    {
        if (auto* moodlets = Simulation::Moodlets::GetMoodletManager(record))
            moodlets->UpdateMoodlets(elapsedSeconds);
    }
    void UpdateMood(Neighbor* record, float elapsedSeconds) override
    {
        if (auto* mood = Simulation::Mood::GetMoodManager(record))
            mood->UpdateMood(elapsedSeconds, false);
    }
    void HandlePassiveMoodlets(Neighbor* record,
                               const std::vector<Simulation::Moodlets::MoodletWithOrigin>& moodlets) override
    {
        if (auto* held = Simulation::Moodlets::GetMoodletManager(record))
            held->HandlePassiveMoodlets(moodlets);
    }
    // The social manager keeps the latest list the awareness check gave.
    void HandlePassiveActiveTopics(Neighbor* record, const std::vector<unsigned int>& topics) override
    {
        Simulation::Socializing::HandlePassiveActiveTopics(record, topics);
    }
    void HandlePassiveSkillIncrements(Neighbor* record, const std::vector<Simulation::Skills::SkillIncrement>& gains,
                                      float hours) override
    {
        if (auto* skills = Simulation::Skills::GetSkillManager(record))
            skills->HandlePassiveSkillIncrements(gains, hours);
    }
    void UpdateCommodities(Neighbor* record, int tick) override
    {
        if (Simulation::CommodityManager* commodities = Simulation::GetCommodityManager(record))
            commodities->UpdateCommodities(tick);
    }
    void AutoSatisfyCommodities(Neighbor* record) override
    {
        if (Simulation::CommodityManager* commodities = Simulation::GetCommodityManager(record))
            commodities->AutoSatisfyCommodities();
    }
    // The answer of the stay-in-school dialog.
    void ContinueInSchool(Neighbor* record) override
    {
        if (Simulation::Careers::PersonCareerManager* careers = Simulation::Careers::GetPersonCareerManager(record))
            careers->ContinueInSchool();
    }
    void GraduateFromSchool(Neighbor* record) override
    {
        if (Simulation::Careers::PersonCareerManager* careers = Simulation::Careers::GetPersonCareerManager(record))
            careers->GraduateFromSchool();
    }
    void UpdateOpportunities(Neighbor* record) override { Simulation::Opportunities::UpdateOpportunities(record); }
    void UpdateOpportunityManager(Neighbor* record) override
    {
        Simulation::Opportunities::UpdateOpportunityManager(record);
    }
    void UpdateCareer(Neighbor* record) override
    {
        if (Simulation::Careers::PersonCareerManager* careers = Simulation::Careers::GetPersonCareerManager(record))
            careers->Update();
    }
    unsigned int NowSeconds() override
    {
        const cSimulator* simulator = GetSimulator();
        return simulator ? static_cast<unsigned int>(simulator->GetCurrentGameTime().GetSeconds()) : 0u;
    }
};

// A live person learns its record through its person data, which the save
// keeps, so the person finds its record again after a load.
class PersonNeighborhoodServices : public NeighborhoodServices
{
    static constexpr int kTeleportClearedField = 29;
    static constexpr int kTeleportSpawnPriority = 2;
    static constexpr int kTeleportPlayerFlags = 4;

public:
    // The conversations the simulator's record brought back find their
    // persons again, or are dropped.
    void FixUpConversationsAfterLoad() override { Simulation::Socializing::FixUpConversationsAfterLoad(); }
    void SetPersonNeighbor(cXObject* object, Neighbor* record) override
    {
        auto* person = dynamic_cast<cXPerson*>(object);
        if (!person || !record)
            return;
        person->SetPersonData(cXPerson::kRecordIdEntry, record->GetID());
        if (!record->GetPerson())
        {
            person->SetNeighbor(record);
            record->SetPerson(person);
            record->InitializeManagers();
        }
    }
    short GetPersonNeighborID(cXObject* object) override
    {
        auto* person = dynamic_cast<cXPerson*>(object);
        return person ? person->GetPersonData(cXPerson::kRecordIdEntry) : 0;
    }
    // A household that moves is teleported home while a level is played:
    // otherwise it would own a lot far from where its members stand.
    bool HasHousePresentation() override { return GameStartup::GetLevelLayout() != nullptr; }
    bool GetLotEntrancePosition(int house, EVec3* position) override
    {
        const LotsLayout* layout = GameStartup::GetLevelLayout();
        const LogicalLot* lot = layout ? layout->GetLogicalLotFromID(house) : nullptr;
        if (!lot || !position)
            return false;
        *position = lot->GetEntrancePosition();
        return true;
    }
    void TeleportMemberHome(Neighbor* record, const EVec3& position, int house, bool playerHousehold) override
    {
        auto* person = record ? dynamic_cast<cXPerson*>(record->GetPerson()) : nullptr;
        if (!person)
            return;
        const LotsLayout* layout = GameStartup::GetLevelLayout();
        const LogicalLot* lot = layout ? layout->GetLogicalLotFromID(house) : nullptr;
        person->SetLevel(1);
        if (GetSpawnerManager().IsTavSpawned(person))
        {
            person->SetData(kTeleportClearedField, 0);
            person->Teleport(position, true, true, true, true, lot ? lot->GetOwner() : nullptr, true);
            return;
        }
        GetSpawnerManager().AssignTav(person->GetID(), position, false, kTeleportSpawnPriority,
                                      playerHousehold ? kTeleportPlayerFlags : 0, 0, 0, 0);
    }
    // The notifications are kept for the report, and counted by record.
    int NotifyWishes(Neighbor* record, const Wishes::Notification& notification) override
    {
        // A skill tells its wish at every gain: a repeat is counted on the note
        // already kept, so that it does not push the rarer events out.
        if (record)
        {
            const GameStartup::WishNote note{record->GetID(), notification.id, notification.param};
            auto kept = std::find_if(notes.begin(), notes.end(), [&note](const GameStartup::WishNote& other) {
                return other.record == note.record && other.id == note.id && other.param == note.param;
            });
            if (kept != notes.end())
                ++kept->times;
            else
                Simulation::KeepLatest(notes, note);
            ++heard[record->GetID()];
        }
        // The record's own wishes hear it too; a record still holding the
        // town's stand-in hears it there.
        if (Simulation::GetPersonWishesManager(record))
            return Simulation::NotifyPersonWishes(record, notification);
        return NeighborhoodServices::NotifyWishes(record, notification);
    }
    void InitWishes(Neighbor* record) override { Simulation::InitPersonWishes(record); }
    void CleanUpWishesReferencingNeighbor(Neighbor* owner, short id) override
    {
        Simulation::CleanUpPersonWishes(owner, id);
    }
    void NotifyBuyObject(Neighbor* record, short group, int price) override
    {
        Simulation::NotifyPersonBuyObject(record, group, price);
    }
    int ChangeWishesTree(Neighbor* record) override
    {
        if (Simulation::GetPersonWishesManager(record))
            return Simulation::ChangePersonWishesTree(record);
        return NeighborhoodServices::ChangeWishesTree(record);
    }
    // A household moved out of town lives on one of the two out-of-town lots.
    int GetRandomOutOfTownLot() override { return LotsLayout::GetRandomOutOfTownLot(); }
    void MoveToMiddleOfLot(cXObject* object) override
    {
        if (auto* person = dynamic_cast<cXPerson*>(object))
            person->MoveToMiddleOfLot();
    }
    void ResetSpawnedPersonsAwareness() override
    {
        SpawnerManager& spawner = GetSpawnerManager();
        for (short id = spawner.GetNextSpawnedTavID(0); id != 0; id = spawner.GetNextSpawnedTavID(id))
            if (auto* person = dynamic_cast<cXPerson*>(cXObject::GetObjectFromID(id)); person && person->GetAnimator())
                person->GetAnimator()->ResetAwarenessManager();
    }
    std::vector<GameStartup::WishNote> notes;
    std::map<short, long long> heard;
};

// The town's households; the player's household answers for the selected
// person's record.
class GameHouseholdServices : public TownHouseholdServices
{
public:
    Neighbor* GetSelectedRecord() override;
    // The household the player plays is the selected person's.
    int GetSelectedFamilyNumber() override;
    // A household's funds changed: the in-game screens show the new sum
    // through the hook they install (none: nothing to tell).
    void NotifyFamilyFundChanged() override
    {
        if (sFundsChanged)
            sFundsChanged();
    }
    static void SetFundsChangedHook(void (*hook)()) { sFundsChanged = hook; }
    // Recipes and compositions follow the record's skill levels.
    int GetSkillLevel(Neighbor* record, int skill) override
    {
        const Simulation::Skills::SkillManager* skills = Simulation::Skills::GetSkillManager(record);
        return skills ? skills->GetCurrentLevel(skill) : 0;
    }

private:
    static inline void (*sFundsChanged)() = nullptr;
};

} // namespace GameStandIns
