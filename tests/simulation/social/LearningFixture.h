// The social game's town with a trait catalogue of learnable traits and
// relationships whose side effects of learning are written down: the
// notices, the events, the wishes and the selected person.
#pragma once

#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/social/relationships/InformationLearnedAboutTav.h"
#include "tests/simulation/social/manager/SocialGameFixture.h"
#include "tests/simulation/town/TraitTable.h"

#include <array>
#include <string>
#include <vector>

namespace learntest
{

using namespace Simulation::Socializing;

// Traits 1 to 6 are learnable at intimacy 0; 7 only at intimacy 5; 8 is
// never learnt at random.
inline constexpr int kTrait = 0x11000000;
inline std::string TraitRows()
{
    std::string rows;
    for (int n = 1; n <= 6; ++n)
        rows += towntest::TraitTable::Row(static_cast<unsigned int>(kTrait + n), "[]",
                                          R"(, "learnable": 1, "intimacy": 0)") +
                ", ";
    rows +=
        towntest::TraitTable::Row(static_cast<unsigned int>(kTrait + 7), "[]", R"(, "learnable": 1, "intimacy": 5)") +
        ", ";
    rows += towntest::TraitTable::Row(static_cast<unsigned int>(kTrait + 8), "[]", R"(, "learnable": 0)");
    return rows;
}

struct Told : RelationshipHooks
{
    Neighbor* selected = nullptr;
    int careerTopic = 0;
    std::vector<std::array<int, 5>> notices;
    std::vector<std::pair<int, int>> events;
    std::vector<std::pair<int, int>> wishes;
    Neighbor* GetSelectedTav() override { return selected; }
    void DisplayTNS(int guid, int index, short a, short b, short c) override
    {
        notices.push_back({guid, index, a, b, c});
    }
    void DisplayCareerOfTav(Neighbor*, Neighbor*, bool) override {}
    void NotifyEvent(int event, int value, Neighbor*) override { events.push_back({event, value}); }
    void NotifyWish(Neighbor* tav, int wish, Neighbor*) override { wishes.push_back({tav->GetGUID(), wish}); }
    int GetCareerTopic(Neighbor*, bool) override { return careerTopic; }
    void UpdateSocializingUI(Neighbor*) override {}
    int CountNotices(int index) const
    {
        int n = 0;
        for (const auto& notice : notices)
            n += notice[1] == index;
        return n;
    }
};

class Learning : public socialgame::SocialGame
{
protected:
    Learning() : traitTable(TraitRows())
    {
        relationships =
            std::make_unique<RelationshipManager>(&compiled.Tables(), &data->GetCommodityDefQuickData(), &told);
    }
    void TearDown() override
    {
        relationships.reset();
        socialgame::SocialGame::TearDown();
    }
    // A named grown-up with a person, holding the traits given.
    Neighbor* Named(const char* name, std::vector<int> traits = {})
    {
        Neighbor* tav = Adult();
        std::u16string text;
        for (const char* c = name; *c; ++c)
            text += static_cast<char16_t>(*c);
        tav->GetSelector()->SetUserName(text);
        Live(tav);
        neighbors.traits[tav] = std::move(traits);
        return tav;
    }
    // What the learner knows of the subject.
    InformationLearnedAboutTav& Knows(Neighbor* learner, Neighbor* subject)
    {
        return *Relate(learner, subject)->GetInformationAbout(subject);
    }
    void Select(Neighbor* tav)
    {
        told.selected = tav;
        hooks.selected = tav;
    }

    towntest::TraitTable traitTable;
    Told told;
};

} // namespace learntest
