// A small town for the life rules of person records: user-made persons in
// households, a simulator whose clock the test sets, the town's appearance
// records, and fakes of the wishes, the selection and the subsystems above
// the town that write down what they are told.
#pragma once

#include "simulation/base/save/NghResFile.h"
#include "simulation/base/tree/SimRand.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/town/household/FamilyImpl.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/record/Relationships.h"
#include "simulation/town/record/TownTavDescription.h"
#include "simulation/town/services/LifeServices.h"
#include "simulation/town/services/NeighborhoodServices.h"
#include "simulation/town/services/TownServices.h"
#include "tests/simulation/town/TownFixtures.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace lifetest
{

struct Heard
{
    short record;
    unsigned short id;
    short param;
    int value;
};

// Every wish notification, with the record that heard it.
struct WishLog : NeighborhoodServices
{
    std::vector<Heard> heard;
    int NotifyWishes(Neighbor* record, const Wishes::Notification& n) override
    {
        heard.push_back({record->GetID(), n.id, n.param, n.value});
        return 0;
    }
    // The records that heard the notification, in order.
    std::vector<short> Who(unsigned short id) const
    {
        std::vector<short> who;
        for (const lifetest::Heard& h : heard)
            if (static_cast<unsigned short>(h.id) == id)
                who.push_back(h.record);
        return who;
    }
};

struct Selection : TownHouseholdServices
{
    Neighbor* selected = nullptr;
    int controlled = -1;
    Neighbor* GetSelectedRecord() override { return selected; }
    int GetSelectedFamilyNumber() override { return controlled; }
};

// The live persons' answers: lots, rooms, vehicles and who is spawned.
struct Upstairs : LifeServices
{
    std::map<const cXObject*, int> homeLot;
    std::map<const cXObject*, int> currentLot;
    std::map<const cXObject*, int> room;
    std::set<const cXObject*> inVehicle;
    std::set<const cXObject*> offLot;
    bool IsInVehicle(const cXObject* p) override { return inVehicle.count(p) != 0; }
    bool IsSpawned(const cXObject* p) override { return offLot.count(p) == 0; }
    int GetHomeLot(const cXObject* p) override { return homeLot.count(p) ? homeLot[p] : 0; }
    int GetCurrentLot(const cXObject* p) override { return currentLot.count(p) ? currentLot[p] : 0; }
    int GetRoom(const cXObject* p) override { return room.count(p) ? room[p] : 0; }
    bool GetMailBoxPosition(int lot, EVec3* at) override
    {
        *at = EVec3(static_cast<float>(lot) * 10.0f, 3.0f, 0.0f);
        return true;
    }
    // The calls that begin with `prefix`.
    std::vector<std::string> Calls(const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (const std::string& call : calls)
            if (call.compare(0, prefix.size(), prefix) == 0)
                out.push_back(call);
        return out;
    }
};

class Life : public testing::Test
{
protected:
    Life()
    {
        InstallTownServices(&catalogServices, &objectServices);
        SetNeighborhoodServices(&wishes);
        SetHouseholdServices(&households);
        SetLifeServices(&life);
        SetNeighborhood(&town);
        Globs::pSimulator = &simulator;
        mSavedPerFamily = NghResFile::s_nNumTavsPerFamily;
        NghResFile::s_nNumTavsPerFamily = 8;
        SeedRand(11);
        SetClock(1, 12, 0);
    }
    ~Life() override
    {
        for (cXObject* person : mPersons)
            person->DestroyObject();
        town.Unload();
        NghResFile::s_nNumTavsPerFamily = mSavedPerFamily;
        Globs::pSimulator = nullptr;
        SetNeighborhood(nullptr);
        SetLifeServices(nullptr);
        SetHouseholdServices(nullptr);
        SetNeighborhoodServices(nullptr);
        InstallTownServices(nullptr, nullptr);
    }

    // Day 1 is the game's first; hours and minutes as the clock shows them.
    void SetClock(int day, int hour, int minute, int second = 0)
    {
        simulator.SetGlobal(cSimulator::kGlobalYear, 2010);
        simulator.SetGlobal(cSimulator::kGlobalMonth, 1);
        simulator.SetGlobal(cSimulator::kGlobalDay, static_cast<short>(day));
        simulator.SetGlobal(cSimulator::kGlobalHour, static_cast<short>(hour));
        simulator.SetGlobal(cSimulator::kGlobalMinute, static_cast<short>(minute));
        simulator.SetGlobal(cSimulator::kGlobalSecond, static_cast<short>(second));
    }

    // A user-made person of an age in days, with the preferences a new
    // person of its sex starts with.
    Neighbor* Person(int days, bool female = false)
    {
        Neighbor* record = nullptr;
        EXPECT_EQ(town.AddNewCharacter(&record, false), 0);
        record->SetNeighborPersonData(Neighbor::kGender, female ? 1 : 0);
        record->SetNeighborPersonData(Neighbor::kPrefersMales, female ? 1 : 0);
        record->SetNeighborPersonData(Neighbor::kPrefersFemales, female ? 0 : 1);
        record->SetNeighborPersonData(Neighbor::kAgeInDays, static_cast<short>(days));
        return record;
    }
    Family* Household(std::initializer_list<Neighbor*> members)
    {
        Family* family = town.MakeNewFamily();
        for (Neighbor* member : members)
            EXPECT_EQ(town.AddToFamily(member, family), 0);
        return family;
    }
    static std::string Id(const Neighbor* record) { return std::to_string(record->GetID()); }
    // A live person for the record, standing at a fine tile position.
    cXObject* Live(Neighbor* record, int x = 160, int y = 160)
    {
        auto* person = new cXObject(catalog.folder.GetSelectorByGUID(2000));
        person->GetVariables().Initialize(person);
        person->SetLocation(FTilePt{x, y});
        mPersons.push_back(person);
        record->SetPerson(person);
        return person;
    }

    CompiledCatalog catalog{""};
    TownCatalogServices catalogServices;
    TownObjectServices objectServices;
    WishLog wishes;
    Selection households;
    Upstairs life;
    cSimulator simulator;
    Neighborhood town;

private:
    std::vector<cXObject*> mPersons;
    unsigned mSavedPerFamily = 0;
};

// Stage lengths: the stages start on days 0, 2, 9, 16, 27 and 38; 48 is the
// most a person lives.
inline constexpr int kChildStart = 2;
inline constexpr int kTeenStart = 9;
inline constexpr int kYoungAdultStart = 16;
inline constexpr int kAdultStart = 27;
inline constexpr int kElderStart = 38;
inline constexpr int kMaximumAge = 48;

} // namespace lifetest
