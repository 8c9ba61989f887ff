// A town for the opportunities: user-made tavs in households, a clock the
// test sets, the event bus and the alarm manager, the definitions compiled
// from rows the test gives, every record with an opportunity manager, and
// fake opportunity services that write down what the manager shows, plays
// and gives.
#pragma once

#include "simulation/base/tree/AlarmManager.h"
#include "simulation/base/tree/TreeTav.h"
#include "simulation/life/opportunities/OpportunityServices.h"
#include "simulation/life/opportunities/PersonOpportunityManager.h"
#include "simulation/person/motives/EventManager.h"
#include "tests/simulation/town/LifeFixture.h"
#include "tools/disc/gamedata/CompiledTableSet.h"
#include "tools/disc/gamedata/OpportunityDataWriter.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace opptest
{

using namespace Simulation::Opportunities;

// Runs the opportunity code against scripted answers and keeps what it sends out for the test to
// read. A test fills the fake's containers, and the managers under test query them and append to
// its lists. OpportunityGame installs the fake and Records as global services before a record is
// made, since a record's manager comes from Records. Define then loads the definitions, Raise
// sends events and RunAlarms fires due alarms. A dialog is held as a stored callback until Answer
// runs it. The destructor undoes the installation in a fixed order.
class FakeServices : public OpportunityServices
{
public:
    std::u16string GetText(unsigned int key) override
    {
        auto found = texts.find(key);
        return found == texts.end() ? std::u16string() : found->second;
    }
    std::u16string GetLocText(const char* key) override
    {
        // One key alone has text here; its $Neighbor is where the caller puts the name from
        // GetFullName.
        return std::string(key) == "objects/global:wstringset_301[0]_40" ? u"No room for $Neighbor's things"
                                                                         : std::u16string();
    }
    std::u16string GetFullName(const Neighbor* tav) override
    {
        // The name is "Tav" and the ID's digits, so ID 3 reads "Tav3" and a null tav "Tav0".
        std::u16string name = u"Tav";
        for (char c : std::to_string(tav ? tav->GetID() : 0))
            name.push_back(static_cast<char16_t>(c));
        return name;
    }
    Neighbor* GetSelectedRecord() override { return selected; }
    void GetSpawnedPeople(std::vector<Neighbor*>& out) override { out = spawned; }
    int GetSkillLevel(const Neighbor* tav, int skill) override
    {
        auto found = skills.find({tav, skill});
        return found == skills.end() ? 0 : found->second;
    }
    int GetCareer(const Neighbor* tav) override { return careers.count(tav) ? careers[tav] : 0; }
    void GetGrades(const Neighbor*, std::vector<int>& out) override { out = grades; }
    // The pair is ordered: inserting {a, b} says nothing about {b, a}, so a test must insert the
    // direction the code asks for.
    bool HasRelationship(const Neighbor* a, const Neighbor* b) override { return related.count({a, b}) != 0; }
    int GetLongTermState(const Neighbor* a, const Neighbor* b, bool& friendly) override
    {
        friendly = false;
        return HasRelationship(a, b) ? 2 : -1;
    }
    bool LiveObjectExists(unsigned int guid) override { return liveObjects.count(guid) != 0; }
    int GetDebugAddOpportunity() override { return debugAddOpportunity; }
    unsigned int Random(unsigned int n) override
    {
        // An empty script answers 0. Otherwise one value is used up per call, even for n of 0, and
        // reduced to the range: 13 with n of 5 gives 3.
        if (draws.empty())
            return 0;
        const unsigned int value = draws.front();
        draws.pop_front();
        return n ? value % n : 0;
    }
    bool IsTutorialPlayed(int tutorial) override { return tutorials.count(tutorial) != 0; }
    void ShowTutorial(int tutorial, const char*) override { tutorials.insert(tutorial); }
    bool SpawnOpportunity(unsigned int, const std::u16string& title, const std::u16string&,
                          std::function<void(int)> callback) override
    {
        // With the screen down nothing is recorded and the callback is dropped, so a later Answer
        // has nothing to call.
        if (!screenUp)
            return false;
        offers.push_back(title);
        answer = std::move(callback);
        return true;
    }
    // The dialog's answer, as the screen gives it on the next tick.
    void Answer(int choice)
    {
        // The callback is moved out and the member cleared before the call, so a callback that
        // opens another dialog can store its own answer without losing it.
        auto callback = std::move(answer);
        answer = nullptr;
        ASSERT_TRUE(callback);
        callback(choice);
    }
    void ShowNotification(const std::u16string& text) override { notes.push_back(text); }
    void ShowMessageWindow(const std::u16string& text) override { windows.push_back(text); }
    void SetOverrideDialogReturnCode(int code) override { dialogCode = code; }
    void PlayMusic(const char* name, float) override { music.push_back(name); }
    void AssignReward(int type, Neighbor* tav, int amount, int data) override
    {
        rewards.push_back({type, tav ? tav->GetID() : 0, amount, data});
    }
    void SetGiverBalloon(cXObject*, bool shown) override { balloons.push_back(shown); }

    struct Reward
    {
        // The order of these fields is the order tests write in braces, for example {1, id, -50,
        // 0} for type, tav, amount and data.
        int type, tav, amount, data;
        bool operator==(const Reward&) const = default;
    };

    std::map<unsigned int, std::u16string> texts;
    Neighbor* selected = nullptr;
    std::vector<Neighbor*> spawned;
    std::map<std::pair<const Neighbor*, int>, int> skills;
    std::map<const Neighbor*, int> careers;
    std::vector<int> grades;
    std::set<std::pair<const Neighbor*, const Neighbor*>> related;
    std::set<unsigned int> liveObjects;
    std::deque<unsigned int> draws;
    std::set<int> tutorials;
    bool screenUp = true;
    std::function<void(int)> answer;
    std::vector<std::u16string> offers;
    std::vector<std::u16string> notes;
    std::vector<std::u16string> windows;
    int dialogCode = -1;
    std::vector<std::string> music;
    std::vector<Reward> rewards;
    std::vector<bool> balloons;
};

// Each record gets the opportunities' own manager.
class Records : public NeighborServices
{
public:
    NeighborManager* CreateManager(NeighborManager::Kind kind, Neighbor* record) override
    {
        if (kind == NeighborManager::kOpportunity)
            return new PersonOpportunityManager(record);
        return NeighborServices::CreateManager(kind, record);
    }
};

class OpportunityGame : public lifetest::Life
{
protected:
    // The members already exist when this body runs, so their addresses can be installed. A record
    // made before SetNeighborServices would not get its manager from Records.
    OpportunityGame()
    {
        SetNeighborServices(&records);
        SetOpportunityServices(&services);
        Simulation::Events::CreateEventManager();
        new AlarmManager; // installs itself
    }
    ~OpportunityGame() override
    {
        // The records go while the bus and the alarms still stand.
        town.Unload();
        // The alarm manager was created with a bare new in the constructor and is reached through
        // its global, so it is deleted here by hand.
        delete GetAlarmManager();
        Simulation::Events::DestroyEventManager();
        OpportunityDictionary::DestroyData();
        // The dialogue state is static and would otherwise carry over from one test into the next.
        PersonOpportunityManager::ResetDialogue();
        // Both globals point at members of this fixture, so they are cleared before those members
        // are destroyed.
        SetOpportunityServices(nullptr);
        SetNeighborServices(nullptr);
    }

    // May be called again within a test: the old dictionary goes before `compiled` is refilled,
    // because InitData is handed a pointer to its tables. A failed ASSERT leaves Define alone, and
    // the caller goes on.
    void Define(const std::vector<tavsdisc::OpportunityDataSourceRow>& rows)
    {
        OpportunityDictionary::DestroyData();
        ASSERT_TRUE(compiled.Compile(tavsdisc::OpportunityDataSource(rows))) << compiled.Error();
        OpportunityDictionary::InitData(&compiled.Tables());
        ASSERT_EQ(OpportunityDictionary::GetLoadReason(), "");
    }

    // An adult of a new household.
    Neighbor* Adult()
    {
        Neighbor* tav = Person(lifetest::kAdultStart + 1);
        Household({tav});
        return tav;
    }
    static PersonOpportunityManager& Manager(const Neighbor* tav)
    {
        PersonOpportunityManager* manager = GetPersonOpportunityManager(tav);
        EXPECT_NE(manager, nullptr);
        return *manager;
    }
    // The event as the bus sends it, about the person of `tav` (none for
    // null) and with a tree frame whose first argument is `argument`.
    static void Raise(unsigned int id, unsigned int subId, cXObject* about = nullptr, short argument = 0)
    {
        StackElem frame{};
        // The frame and its argument live on this stack, so they are valid during Notify and no
        // longer. An argument of 0 sends no frame at all.
        short params[1] = {argument};
        frame.params = params;
        frame.numParams = 1;
        Simulation::Events::EventNotifyParams notify;
        notify.stackElem = argument != 0 ? &frame : nullptr;
        notify.object = about;
        Simulation::Events::GetEventManager()->Notify(static_cast<Simulation::Events::EventID>(id), subId, notify);
    }
    // Tests set the clock first and then call this; a deadline that has been reached takes effect
    // here.
    void RunAlarms() { GetAlarmManager()->UpdateAlarmManager(); }

    Records records;
    FakeServices services;
    tavsdisc::CompiledTableSet compiled;
};

} // namespace opptest
