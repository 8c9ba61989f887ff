// The selected tav of the Tav menu's tests: a record with the person's
// managers, the game's answers the panels read, and the recording host
// that notes what the panels tell the movie.
#pragma once

#include "simulation/life/careers/PersonCareerManager.h"
#include "simulation/person/motives/CommodityManager.h"
#include "simulation/person/person/PersonManagers.h"
#include "simulation/town/record/Neighbor.h"
#include "tests/support/uiplayer/RecordingUIHost.h"
#include "ui/core/base/UI2D.h"
#include "ui/core/base/UIRouter.h"
#include "ui/screens/live/tavmenu/TavMenuServices.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tavmenutest
{

using Lines = std::vector<std::string>;

inline std::string Narrow(const std::u16string& text)
{
    return std::string(text.begin(), text.end());
}

// The person's managers and a career record.
struct PersonRecords : Simulation::PersonNeighborServices
{
    NeighborManager* CreateManager(NeighborManager::Kind kind, Neighbor* record) override
    {
        if (kind == NeighborManager::kCareer)
            return new Simulation::Careers::PersonCareerManager(record);
        return PersonNeighborServices::CreateManager(kind, record);
    }
};

struct SelectedTav : UI::TavMenuServices
{
    Neighbor* GetSelectedRecord() override { return record; }
    bool IsSelectedBaby() override { return record && record->IsBaby(); }
    // A key reads as itself in angle brackets unless the test gave a text.
    std::u16string GetUIString(const char* key) override
    {
        const auto found = texts.find(key);
        const std::string text = found == texts.end() ? std::string("<") + key + ">" : found->second;
        return std::u16string(text.begin(), text.end());
    }
    // A data text reads as its key in square brackets unless the test gave
    // a text.
    std::u16string GetDataString(const char* key) override
    {
        const auto found = data.find(key);
        const std::string text = found == data.end() ? std::string("[") + key + "]" : found->second;
        return std::u16string(text.begin(), text.end());
    }
    int GetCurrentLanguage() override { return language; }
    void HoldStreamingRadius(bool open) override { streaming.push_back(open ? "held small" : "let grow"); }

    Neighbor* record = nullptr;
    std::map<std::string, std::string> texts;
    std::map<std::string, std::string> data;
    int language = 0;
    Lines streaming;
};

class TavMenuTest : public testing::Test
{
protected:
    TavMenuTest()
    {
        SetNeighborServices(&records);
        UI::SetTavMenuServices(&game);
    }
    ~TavMenuTest() override
    {
        tav.reset();
        UI::SetTavMenuServices(nullptr);
        SetNeighborServices(nullptr);
    }

    // The selected tav, of the life stage, with its managers.
    Neighbor& Select(int tavType = Neighbor::kAdult)
    {
        tav = std::make_unique<Neighbor>();
        tav->SetTavType(tavType);
        // The first day of the stage.
        tav->SetNeighborPersonData(Neighbor::kAgeInDays, Neighbor::GetStartingAge(1 << tavType));
        tav->InitializeManagers();
        game.record = tav.get();
        return *tav;
    }
    Simulation::CommodityManager& Commodities() { return *Simulation::GetCommodityManager(tav.get()); }

    // The movie's calls since the last look.
    Lines Movie()
    {
        Lines calls = host.Calls("call");
        host.calls.clear();
        return calls;
    }

    // The picture installed under the name; 0 for none.
    static unsigned int Picture(const char* name)
    {
        const UI2D::Record* record = UI2D::Instance()->FindEntry(name);
        return record ? record->shaderId : 0u;
    }
    static unsigned int Picture(const std::string& name) { return Picture(name.c_str()); }

    PersonRecords records;
    SelectedTav game;
    RecordingUIHost host;
    UIRouter router;
    MovieSide movie{router};
    std::unique_ptr<Neighbor> tav;
};

} // namespace tavmenutest
