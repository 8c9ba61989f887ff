// The Tav menu's acting panels drawn on the demo disc's shell: the rewards
// and karma powers with their prices and veils, the opportunities with their
// flags and progress, the relationships' facts and liking bars, the
// inventory's counts and quality pips, the career's details and the
// lifetime-happiness page.
#include "simulation/life/careers/PersonCareerManager.h"
#include "simulation/life/rewards/PersonLifetimeRewardManager.h"
#include "simulation/life/rewards/RewardInstall.h"
#include "simulation/life/wishes/WishBookmark.h"
#include "simulation/life/wishes/WishesManager.h"
#include "simulation/person/motives/SkillManager.h"
#include "simulation/social/relationships/InformationLearnedAboutTav.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/household/InventoryItems.h"
#include "tests/simulation/life/WishesFixture.h"
#include "tests/simulation/life/careers/CareerGame.h"
#include "tests/simulation/life/opportunities/OpportunityGame.h"
#include "tests/simulation/objects/CatalogFixture.h"
#include "tests/simulation/person/SkillTable.h"
#include "tests/simulation/social/RelationshipFixture.h"
#include "tests/ui/screens/live/career/CareerFixture.h"
#include "tests/ui/screens/live/tavmenu/HappinessRecords.h"
#include "tests/ui/screens/live/tavmenu/RelationshipsTown.h"
#include "tests/ui/screens/live/tavmenu/TavMenuScene.h"
#include "tools/disc/gamedata/CompiledTableSet.h"

#include <fstream>
#include <iterator>
#include <optional>

namespace
{

using namespace tavmenutest;

// An adult of the rewards' records, standing alone.
template <class Tav>
class LonePicture : public OnTheShell<testing::Test, Tav>
{
protected:
    void SetUp() override
    {
        // The reward services must be in place before InitializeManagers, which creates the
        // managers through them. The age is the first day of the adult stage.
        SetNeighborServices(&rewardRecords);
        record = std::make_unique<Neighbor>();
        record->SetTavType(Neighbor::kAdult);
        record->SetNeighborPersonData(Neighbor::kAgeInDays, Neighbor::GetStartingAge(1 << Neighbor::kAdult));
        record->InitializeManagers();
        // The base class depends on the template parameter, so without this-> the compiler would
        // not look for Show there.
        this->Show(record.get());
    }
    void TearDown() override
    {
        // The order is the reverse of SetUp: the shell goes while the record it shows still lives,
        // and the record goes while the services that made its managers are still installed.
        OnTheShell<testing::Test, Tav>::TearDown();
        record.reset();
        SetNeighborServices(nullptr);
    }

    Simulation::RewardNeighborServices rewardRecords;
    std::unique_ptr<Neighbor> record;
};

using RewardsPicture = LonePicture<SelectedTav>;

TEST_F(RewardsPicture, PricesNotesAndThePointsToSpend)
{
    // When the shell has not been started there is nothing to draw, and the test ends here without
    // a failure. The other picture tests begin the same way.
    if (!started)
        return;
    // The first reward is granted without paying, so the page shows an owned reward and the whole
    // 12500 points together.
    Simulation::GetPersonLifetimeRewardManager(record.get())->AddLifetimeReward(0);
    record->SetLifetimeHappinessScore(12500.0f);
    scene.OpenAt(7, 0, &UI::TavMenuLayout::GetRewards);
    scene.ExpectGolden("tavmenu-rewards.png");
}

// The karma powers: with 2500 points the three priced at or below them can
// be cast, the rest are veiled; the last waits for its feature.
struct KarmaTav : SelectedTav
{
    // Fixed answers keep the picture the same from run to run: no ghost, no unlocked feature and
    // no karma power being aimed.
    bool IsSelectedGhost() override { return false; }
    bool IsFeatureUnlocked(const char*) override { return false; }
    bool IsKarmaCursorActive() override { return false; }
};

using WondersPicture = LonePicture<KarmaTav>;

TEST_F(WondersPicture, PricesAndWhatThePointsReach)
{
    if (!started)
        return;
    record->SetLifetimeHappinessScore(2500.0f);
    // The powers are the second page under the same first number as the rewards: 7, 1 here and 7,
    // 0 there.
    scene.OpenAt(7, 1, &UI::TavMenuLayout::GetWonders);
    scene.ExpectGolden("tavmenu-wonders.png");
}

// The opportunities' texts are the demo's, by the keys of the English table.
struct OpportunityTav : SelectedTav
{
    // The time comes from the game clock of the fixture, the same one from which the test reckons
    // its deadlines.
    GameTime Now() override { return GameTime::Now(); }
    std::u16string GetTimeString(int hour, int minute) override
    {
        // The minute is padded to two digits and the hour is not: 9 and 5 give "9:05".
        const std::string text = std::to_string(hour) + ":" + (minute < 10 ? "0" : "") + std::to_string(minute);
        return std::u16string(text.begin(), text.end());
    }
};

class OpportunitiesPicture : public OnTheShell<opptest::OpportunityGame, OpportunityTav>
{
protected:
    static constexpr int kHour = GameTime::SecondsInAnHour;
    // Title, description, and the completion, failure and progress texts.
    static constexpr unsigned int kTexts[3] = {1292000000, 1292000010, 1292000020};

    void SetUp() override
    {
        // The table is keyed by the number written out in decimal, so the keys below go through
        // to_string before they are looked up.
        const std::map<std::string, std::string> english = EnglishTexts();
        std::vector<tavsdisc::OpportunityDataSourceRow> rows;
        for (unsigned int name = 1; name <= 3; ++name)
        {
            tavsdisc::OpportunityDataSourceRow row;
            row.name = name;
            // Names count from 1 and the array from 0. For the second opportunity the base is
            // 1292000010, which gives the text keys 1292000010, 1292000014, 1292000011 and
            // 1292000012.
            const unsigned int base = kTexts[name - 1];
            row.textKeys[0] = base;
            row.textKeys[1] = base + 4;
            row.textKeys[3] = base + 1;
            row.textKeys[5] = base + 2;
            // Texts are supplied for just the base key and base + 4. A key that the English table
            // lacks is skipped and adds no entry.
            for (unsigned int key : {base, base + 4})
                if (const auto found = english.find(std::to_string(key)); found != english.end())
                    services.texts[key] = std::u16string(found->second.begin(), found->second.end());
            // The times are seconds into the day: 9 * 3600 = 32400 and 17 * 3600 = 61200.
            row.targetStartTime = 9 * kHour;
            row.targetEndTime = 17 * kHour;
            // The first opportunity alone has a time limit and the second alone a length to reach,
            // so the picture holds a row with a deadline, one with progress and one with neither.
            if (name == 1)
            {
                row.timingKind = 1;
                row.timeoutDays = 3;
            }
            if (name == 2)
                row.targetLength = 4;
            rows.push_back(row);
        }
        // The rows are defined before the record is made and shown, so the opportunities exist by
        // the time the test takes them.
        Define(rows);
        record = Adult();
        Show(record);
    }
    // An opportunity is taken as a player would: the offer is shown, then answered, and after that
    // it must have an active status. The changes the test makes to the statuses depend on this.
    void Take(unsigned int name)
    {
        Manager(record).ShowOpportunityUI(nullptr, name);
        services.Answer(0);
        ASSERT_NE(Manager(record).GetActiveStatus(name), nullptr) << name;
    }

    Neighbor* record = nullptr;
};

TEST_F(OpportunitiesPicture, DeadlinesTheNewFlagAndProgress)
{
    if (!started)
        return;
    for (unsigned int name = 1; name <= 3; ++name)
        Take(name);
    // One reading of the clock serves both times below, so the distance between them is exact: 48
    // hours back and 30 hours ahead, or 172800 and 108000 seconds.
    const int now = GameTime::Now().GetSeconds();
    // Taken two days ago, a day past its flag; the others just now.
    Manager(record).GetActiveStatus(1)->SetSaveTime(GameTime(now - 48 * kHour));
    Manager(record).GetActiveStatus(1)->SetAlarmTime(GameTime(now + 30 * kHour));
    // This is 1 out of the target length of 4 that SetUp gave to the second opportunity.
    Manager(record).GetActiveStatus(2)->SetTargetInteractionTime(1);
    scene.OpenAt(2, 0, &UI::TavMenuLayout::GetOpportunities);
    scene.ExpectGolden("tavmenu-opportunities.png");
}

class RelationshipsPicture : public OnTheShell<reltest::Store, Town>
{
protected:
    using Learned = Simulation::Socializing::InformationLearnedAboutTav;

    void SetUp() override
    {
        // The career services come before YoungAdult so that the record gets its career manager,
        // and the relationship helpers get their view of the tav before the menu is shown.
        SetNeighborServices(&careers);
        Learned::sSuppressTNS = true;
        me = YoungAdult();
        seen.selected = me;
        seen.manager = manager.get();
        UI::RelationshipUtil::SetServices(&seen);
        Show(me);
    }
    void TearDown() override
    {
        // The shell goes first, while the relationship helpers can still be asked. After that the
        // static state is undone, the singleton included, so that the next test begins with a new
        // one.
        OnTheShell::TearDown();
        UI::RelationshipUtil::SetServices(nullptr);
        UI::RelationshipUtil::DestroySingleton();
        Learned::sSuppressTNS = false;
        SetNeighborServices(nullptr);
    }
    Neighbor* Known(const char* name, float liking, bool female)
    {
        // The name goes into tav.names because the Town that the shell shows is where the panel
        // asks for people's names.
        Neighbor* other = YoungAdult(female);
        manager->GetRelationship(me->GetGUID(), other->GetGUID(), true)->GetLTR().SetLiking(liking);
        tav.names[other] = name;
        return other;
    }
    Learned& Facts(Neighbor* other)
    {
        // This relies on Known having made the relationship; the pointers are not checked.
        return *manager->GetRelationship(me->GetGUID(), other->GetGUID(), false)->GetInformationAbout(other);
    }

    CareerRecords careers;
    Seen seen;
    Neighbor* me = nullptr;
};

TEST_F(RelationshipsPicture, FactsJobsPartnersAndLikingBars)
{
    if (!started)
        return;
    Neighbor* sister = Known("Bea Alder", 80.0f, true);
    me->SetSiblingTo(sister);
    // Different things are known about each person, so the rows differ: the sister's career and
    // two traits, the friend's partner and wealth, and nothing about the coworker.
    Facts(sister).SetCareerKnown(true);
    Facts(sister).LearnTrait(Learned::kTraitBase + 1, false, false);
    Facts(sister).LearnTrait(Learned::kTraitBase + 2, false, false);
    Neighbor* coworker = Known("Cal Brook", -40.0f, false);
    Simulation::Careers::GetPersonCareerManager(me)->SetCoworkerOf(coworker->GetGUID(), true, false);
    Neighbor* friendly = Known("Dana Cole", 30.0f, true);
    // The partner is named but not made known, so he appears in the friend's partner line and has
    // no row of his own.
    Neighbor* partner = YoungAdult();
    tav.names[partner] = "Eli Dunn";
    friendly->SetPartnerGUID(partner->GetGUID());
    // 60000 is above the mark of 50000 from which a household counts as rich. The fact also has to
    // be learned, which follows below.
    Household({friendly})->SetFunds(60000, nullptr);
    Facts(friendly).SetPartnerKnown(true);
    Facts(friendly).SetIsRichKnown(true);
    scene.OpenAt(5, 0, &UI::TavMenuLayout::GetRelationships);
    // The pointer on the sister's row frames it and shows what the tav
    // learned of her traits.
    scene.Point(480, 48 + 66 * 3 + 30);
    // The picture is taken after the pointer has moved, because the frame and the traits belong to
    // the row pointed at.
    scene.ExpectGolden("tavmenu-relationships.png");
}

// The demo's carrot, trout and driftwood, and a reading lamp.
const char* const kDemoTokens = R"({"tables": [
    {"name": "InventoryTokenText", "fields": [{"name": "nameKey", "type": "string"},
        {"name": "descriptionKey", "type": "string"}, {"name": "icon", "type": "u32"}, {"name": "altIcon", "type": "u32"}],
     "rows": [{"name": "carrot", "nameKey": "ui:Token_Carrot", "descriptionKey": "ui:Token_CarrotDesc"},
              {"name": "trout", "nameKey": "ui:Token_Trout", "descriptionKey": "ui:Token_TroutDesc"},
              {"name": "driftwood", "nameKey": "ui:Token_Driftwood", "descriptionKey": "ui:Token_DriftwoodDesc"}]},
    {"name": "InventoryTokens", "named": false, "rowSize": 24,
     "fields": [{"name": "guid", "type": "u32", "offset": 0}, {"name": "flags", "type": "u32", "offset": 4},
                {"name": "text", "type": "row:InventoryTokenText", "offset": 8}, {"name": "id", "type": "u16", "offset": 12}],
     "rows": [{"flags": 32, "text": "carrot", "id": 1}, {"flags": 1024, "text": "trout", "id": 2},
              {"flags": 66, "text": "driftwood", "id": 3}]}]})";
// The same number stands in decimal in the definition below: 0x4C41 is 19521. If one changes, the
// other must follow, or the lamp finds no definition.
constexpr unsigned int kLampGuid = 0x4C41u;
// The text begins with a comma because it is added to the entries the database already has.
const char* const kReadingLamp = R"(, {"name": "reading lamp", "catalog": [{"id": 2001, "name": "Reading Lamp",
    "description": "A lamp to read by."}], "definitions": [{"id": 1, "guid": 19521, "type": 1, "typeAttributeCount": 2}]})";

struct Lamp : ObjectItem
{
    // The GUID is what links the carried object to its definition in the catalog.
    Lamp() { mGUID = kLampGuid; }
};

class InventoryPicture : public OnTheShell<testing::Test>
{
protected:
    void SetUp() override
    {
        // The catalog comes first, with the lamp's definition and the demo's tokens, so that it is
        // there before the record and the items that refer to it.
        catalog = std::make_unique<cattest::Catalog>(cattest::Database(kReadingLamp), true, kDemoTokens);
        // The next line writes through this pointer, so a missing definition has to stop SetUp
        // here.
        ASSERT_NE(catalog->Guid(kLampGuid), nullptr);
        // The first type attribute holds the catalog entry's id. 2001 is the entry called "Reading
        // Lamp", so this gives the object its name and description.
        catalog->Guid(kLampGuid)->GetTypeAttributes()[0] = 2001;
        SetNeighborServices(&records);
        record = std::make_unique<Neighbor>();
        record->SetTavType(Neighbor::kAdult);
        record->InitializeManagers();
        Show(record.get());
    }
    void TearDown() override
    {
        // The record goes before the catalog because its inventory still holds items that the
        // catalog describes.
        OnTheShell::TearDown();
        record.reset();
        SetNeighborServices(nullptr);
        catalog.reset();
    }
    void Carry(InventoryItem* item)
    {
        // The item is handed over as a raw pointer and not deleted here. An invalid index means it
        // was not taken, which would leave a row out of the picture.
        EXPECT_NE(record->GetInventory().AddItem(item, 0), InventoryItems::kInvalidIndex);
    }

    std::unique_ptr<cattest::Catalog> catalog;
    PersonRecords records;
    std::unique_ptr<Neighbor> record;
};

TEST_F(InventoryPicture, CountsQualitiesAndWhatCanBeTaken)
{
    if (!started)
        return;
    // The first number is the id in the demo's token table: 1 is the carrot, 2 the trout and 3 the
    // driftwood. The lamp is an object and not a token, so both kinds of item are drawn.
    Carry(new TokenItem(1, 12, 4));
    Carry(new TokenItem(2, 1, 6));
    Carry(new TokenItem(3, 3, 0));
    Carry(new Lamp());
    scene.OpenAt(8, 0, &UI::TavMenuLayout::GetInventory);
    // The pointer on the trout asks for its description, which tells its
    // quality word.
    scene.Point(480, 48 + 66 + 30);
    scene.ExpectGolden("tavmenu-inventory.png");
}

lifetest::CareerSpec HarbourWithTwoSkills()
{
    lifetest::ActionSpec fishing;
    fishing.trainedSkill = "Fishing";
    lifetest::ActionSpec cooking;
    cooking.trainedSkill = "Cooking";
    lifetest::JobSpec job;
    job.wage = 14;
    // Fishing is trained by two of the three actions, so the job has three actions but two
    // different skills.
    job.actions = {fishing, cooking, fishing};
    // The career has id 1 and ten levels; the test joins it under that id.
    return lifetest::Levels(1, 10, job);
}

// The harbour's track and job titles of the English table, and the
// skills' own pictures.
struct HarbourCareer : careertest::FakeCareerGame
{
    static constexpr unsigned int kTrack = 2050756865;
    static constexpr unsigned int kFirstJob = 2050757136;

    std::u16string CareerName(const Simulation::Careers::Career&) override { return English(kTrack); }
    // The job passed in is ignored. The title follows the level field, so a test must set it to
    // the level it joins: level 3 reads key 2050757136 + 3 = 2050757139.
    std::u16string JobName(const Simulation::Careers::Job&, bool) override { return English(kFirstJob + level); }
    // The skills' pictures their rows name.
    unsigned int SkillIcon(int skill) override { return UI::CareerScreenServices::SkillIcon(skill); }
    std::u16string English(unsigned int key) const
    {
        const auto found = english.find(std::to_string(key));
        // A key missing from the table gives an empty text, so it would show as a gap in the
        // picture.
        return found == english.end() ? std::u16string() : std::u16string(found->second.begin(), found->second.end());
    }

    std::map<std::string, std::string> english = EnglishTexts();
    unsigned int level = 0;
};

// The demo's skills, their names read from the English table.
struct DemoSkillsTav : SelectedTav
{
    using SelectedTav::GetUIString;
    // Overriding this overload would hide the one that takes a text key, so the using line above
    // brings that one back into view.
    std::u16string GetUIString(unsigned int key) override
    {
        const auto found = english.find(std::to_string(key));
        return found == english.end() ? std::u16string() : std::u16string(found->second.begin(), found->second.end());
    }
    std::map<std::string, std::string> english = EnglishTexts();
};

class CareerDetailsPicture : public OnTheShell<lifetest::CareerGame, DemoSkillsTav>
{
protected:
    // The career is handed through the shell's class to the career game beneath it, which needs it
    // when it is built.
    CareerDetailsPicture() : OnTheShell(std::vector<lifetest::CareerSpec>{HarbourWithTwoSkills()}) {}
    // The demo's skill rows, once the shell stands.
    void DemoSkills()
    {
        // The whole file is read into one string. The extra parentheses around the first iterator
        // keep the expression from being read as a function declaration.
        std::ifstream file(std::string(TAVS_CONTENT_DIR) + "/quickdatas/TAVSOBJECTS.json");
        ASSERT_TRUE(
            objectTables.Compile(std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>())))
            << objectTables.Error();
        // The skill table is static, so the old one is dropped before the demo's rows are read in
        // its place.
        Simulation::Skills::SkillManager::DestroySkillTable();
        Simulation::Skills::SkillManager::ParseSkillData(&objectTables.Tables());
    }
    // The compiled tables are a member, so they stay alive after DemoSkills returns, for as long
    // as the page can show skills read from them.
    tavsdisc::CompiledTableSet objectTables;
    void SetUp() override
    {
        UI::SetCareerScreenServices(&careers);
        // NewRecord returns a reference to a record that the career game keeps, so there is
        // nothing to free in TearDown.
        record = &NewRecord();
        Show(record);
    }
    void TearDown() override
    {
        // The shell is taken down before the career services and the skill table, both of which
        // the page draws from.
        OnTheShell::TearDown();
        UI::SetCareerScreenServices(nullptr);
        Simulation::Skills::SkillManager::DestroySkillTable();
    }

    HarbourCareer careers;
    Neighbor* record = nullptr;
};

TEST_F(CareerDetailsPicture, TheJobItsShiftLevelMetersAndSkills)
{
    if (!started)
        return;
    // This is the same level as in JoinCareer below; the fake takes the job title from here, not
    // from the record.
    careers.level = 3;
    ASSERT_TRUE(Careers(*record).JoinCareer(1, 3, false));
    // The meters are written straight into the person's data, with different values so that the
    // two bars cannot be mixed up unnoticed.
    record->SetNeighborPersonData(Simulation::Careers::PersonCareerManager::kPromotionMeter, 600);
    record->SetNeighborPersonData(Simulation::Careers::PersonCareerManager::kDailyGoal, 300);
    SetClock(6, 0);
    // The rows are loaded after the shell has started and before the page opens, since the page
    // takes the skills' names and pictures from them.
    DemoSkills();
    scene.OpenAt(4, 0, &UI::TavMenuLayout::GetCareerDetails);
    scene.ExpectGolden("tavmenu-career.png");
}

struct ClockedTav : SelectedTav
{
    GameTime Now() override { return GameTime::Now(); }
};

class HappinessPicture : public OnTheShell<opptest::OpportunityGame, ClockedTav>
{
protected:
    void SetUp() override
    {
        // The services come before Adult, so that the record's managers are made by
        // HappinessRecords.
        SetNeighborServices(&records);
        record = Adult();
        Show(record);
    }

    HappinessRecords records;
    Neighbor* record = nullptr;
};

TEST_F(HappinessPicture, WhatThePointsAreTheStatisticsDaysAndPoints)
{
    if (!started)
        return;
    // The score has a fraction on purpose visible in the number: the page has to turn 8250.5 into
    // the text it shows.
    record->SetLifetimeHappinessScore(8250.5f);
    SetClock(12, 9, 0);
    scene.OpenAt(9, 0, &UI::TavMenuLayout::GetLifetimeHappiness);
    scene.ExpectGolden("tavmenu-happiness.png");
}

// The lifetime wish the tav chose, worth 2500 points.
TEST_F(HappinessPicture, TheChosenLifetimeWish)
{
    if (!started)
        return;
    // The wishes are local and are gone before TearDown runs. The menu must not outlive them,
    // which is why the test stops the scene itself at the end.
    wishtest::InstalledWishes database(wishtest::Bytes());
    // The cast gives null both when there is no manager and when it is of another type, so the
    // check below covers the two cases.
    auto* manager = dynamic_cast<Simulation::WishesManager*>(record->GetWishesManager());
    ASSERT_NE(manager, nullptr);
    manager->SetLifetimeWish(Wishes::LifetimeWish(database.Get().GetLifetimeWish(500)));
    record->SetLifetimeHappinessScore(8250.5f);
    scene.OpenAt(2, 2, &UI::TavMenuLayout::GetLifetimeWish);
    scene.ExpectGolden("tavmenu-lifetime-wish.png");
    // The menu goes before the wishes it shows.
    scene.Stop();
}

// The skills the tav started, called by the names the test gives them,
// with the pictures their rows name.
struct SkilledTav : SelectedTav
{
    bool GetSkillTexts(int skill, std::u16string& name, std::u16string& description, unsigned int& icon) override
    {
        const auto found = names.find(skill);
        // The base services fill in the name, description and picture, and then just the name is
        // replaced. A skill that the test has not named is refused even if it has a row.
        if (found == names.end() || !SelectedTav::GetSkillTexts(skill, name, description, icon))
            return false;
        name.assign(found->second.begin(), found->second.end());
        return true;
    }
    std::map<int, std::string> names;
};

class SkillsPicture : public OnTheShell<testing::Test, SkilledTav>
{
protected:
    void SetUp() override
    {
        SetNeighborServices(&records);
        // The shell starts with nobody selected, because the record can be made only after the
        // skill table, and that has to wait until the engine is up.
        Show(nullptr);
    }
    void TearDown() override
    {
        OnTheShell::TearDown();
        // The record goes before the table that its skill manager was made over, and the services
        // go last.
        record.reset();
        table.reset();
        SetNeighborServices(nullptr);
    }
    // The skills' table before the tav's managers, and both once the shell
    // stands, which starts the engine afresh.
    void Skilled()
    {
        // The two rows are joined by a comma into one list. Their first numbers, 2 and 5, are the
        // skill ids that the test uses for the names and the points.
        table.emplace(persontest::SkillTable::Row(2, 10, 5, 100, R"(, "icon": "SKILL_ICON_COOKING")") + "," +
                      persontest::SkillTable::Row(5, 10, 5, 100, R"(, "icon": "SKILL_ICON_GUITAR")"));
        record = std::make_unique<Neighbor>();
        record->SetTavType(Neighbor::kAdult);
        record->SetNeighborPersonData(Neighbor::kAgeInDays, Neighbor::GetStartingAge(1 << Neighbor::kAdult));
        record->InitializeManagers();
        // Show has already run with no record, so the tav is put into the services directly.
        tav.record = record.get();
    }

    // The optional lets the table be built in the middle of the test and taken down at a chosen
    // point in TearDown.
    std::optional<persontest::SkillTable> table;
    PersonRecords records;
    std::unique_ptr<Neighbor> record;
};

TEST_F(SkillsPicture, EachSkillsLevelAndItsProgress)
{
    if (!started)
        return;
    // This must come first, since the record does not exist before it and the lines below ask for
    // its skill manager.
    Skilled();
    tav.names = {{2, "Cooking"}, {5, "Guitar"}};
    // The two skills get different amounts, 130 and 57 points, so that their rows do not look
    // alike in the picture.
    Simulation::Skills::GetSkillManager(record.get())->AddSkillPoints(2, 130.0f, false, false);
    Simulation::Skills::GetSkillManager(record.get())->AddSkillPoints(5, 57.0f, false, false);
    scene.OpenAt(3, 0, &UI::TavMenuLayout::GetSkills);
    scene.ExpectGolden("tavmenu-skills.png");
}

} // namespace
