// The relationships panel over a small town seen from one tav: which of its
// relationships each of the four filters lists, the partner, job and facts
// lines, the learned traits and the page's icons and liking bars.
#include "engine/resource/EResourceManager.h"
#include "simulation/life/careers/PersonCareerManager.h"
#include "simulation/social/relationships/InformationLearnedAboutTav.h"
#include "simulation/social/relationships/RelationshipManager.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/services/NeighborServices.h"
#include "tests/simulation/life/careers/CareerGame.h"
#include "tests/simulation/social/RelationshipFixture.h"
#include "tests/support/RecordWriter.h"
#include "tests/support/uiplayer/RecordingUIHost.h"
#include "tests/ui/screens/live/career/CareerFixture.h"
#include "tests/ui/screens/live/tavmenu/RelationshipsTown.h"
#include "tests/ui/screens/live/tavmenu/TavMenuFixture.h"
#include "ui/core/base/UI2D.h"
#include "ui/core/base/UIObjectBase.h"
#include "ui/screens/live/ingame/RelationshipUtil.h"
#include "ui/screens/live/tavmenu/panels/SMRelationshipTarget.h"

#include <algorithm>

namespace
{

using namespace reltest;
using Simulation::Careers::GetPersonCareerManager;
using Simulation::Socializing::InformationLearnedAboutTav;
using tavmenutest::Lines;
using UI::RelationshipUtil;
using UI::SMRelationshipTarget;

using tavmenutest::CareerRecords;
using tavmenutest::Seen;
using tavmenutest::Town;

// Exercises the relationships panel as the movie sees it, by writing movie variables and fetching
// texts, and reads the pictures the panel installs. Known gives the selected tav a relationship
// and a name in the town, Open loads the panel over them, and Text, Picture and Listed read the
// result back. The panel finds its data through process-wide service pointers, which the
// constructor sets and the destructor clears, so tests may not overlap. The second fixture needs
// no panel or movie and checks the static job line on its own. Ties and learned facts may also
// change after Open, because the texts are worked out when fetched.
class RelationshipsPanel : public Store
{
protected:
    RelationshipsPanel()
    {
        // This comes before the first YoungAdult, because CareerRecords is what supplies the
        // career manager when a record's managers are created.
        SetNeighborServices(&careers);
        // The flag is static and outlives the fixture, so the destructor sets it back to false for
        // later tests.
        InformationLearnedAboutTav::sSuppressTNS = true;
        me = YoungAdult();
        seen.selected = me;
        seen.manager = manager.get();
        RelationshipUtil::SetServices(&seen);
        town.record = me;
        UI::SetTavMenuServices(&town);
    }
    // The panel leaves first, while the services it may ask are still installed. The pointers are
    // then cleared because careers, seen and town are members and die right after this body; a
    // pointer left set would dangle into the next test.
    ~RelationshipsPanel() override
    {
        panel.OnExit();
        UI::SetTavMenuServices(nullptr);
        RelationshipUtil::SetServices(nullptr);
        RelationshipUtil::DestroySingleton();
        InformationLearnedAboutTav::sSuppressTNS = false;
        SetNeighborServices(nullptr);
    }

    // A young adult the selected tav likes that much.
    Neighbor* Known(const char* name, float liking, bool female = false)
    {
        // The person gets a relationship and a name together. Listed looks names up with at(), so
        // a listed person missing from town.names would end the test with an exception.
        Neighbor* other = YoungAdult(female);
        manager->GetRelationship(me->GetGUID(), other->GetGUID(), true)->GetLTR().SetLiking(liking);
        town.names[other] = name;
        return other;
    }
    // Known must have run for this person: the relationship is looked up with false as the last
    // argument and the result is dereferenced unchecked.
    InformationLearnedAboutTav& Learned(Neighbor* other)
    {
        return *manager->GetRelationship(me->GetGUID(), other->GetGUID(), false)->GetInformationAbout(other);
    }
    // Only a saved record says the pregnancy is known: the tav's record is
    // saved, the flag set in its bytes, and the record read back.
    void KnowPregnancyFromASave(Neighbor* other)
    {
        using Simulation::Socializing::RelationshipManager;
        auto* relationship = manager->GetRelationship(me->GetGUID(), other->GetGUID(), false);
        InformationLearnedAboutTav& info = Learned(other);
        // The record is written with the same version and relationship that the read below uses,
        // so both passes agree on the layout and one byte can be changed in place.
        std::vector<std::uint8_t> bytes = recordtest::WriteRecord([&](ReconBuffer* buffer) {
            info.DoStream(buffer, RelationshipManager::kVersionLearnedInfo, relationship);
        });
        // After the learner's GUID and the career, partner and observed flags.
        constexpr std::size_t kPregnancyFlag = 4 + 3;
        // The flag sits at offset 4 + 3 = 7: the GUID fills bytes 0 to 3 and the three flags bytes
        // 4 to 6. The check keeps the write below inside the buffer.
        ASSERT_GT(bytes.size(), kPregnancyFlag);
        bytes[kPregnancyFlag] = 1;
        ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
        info.DoStream(&reader, RelationshipManager::kVersionLearnedInfo, relationship);
        // This also proves the offset. If the saved layout shifted, the changed byte would be
        // another field and the helper would fail here, not later in a puzzling facts line.
        ASSERT_TRUE(info.IsPregnancyKnown());
    }
    void Open(unsigned int filter)
    {
        // The filter and the menu type are set before OnLoad so that the first load already lists
        // the right people. The ready variable is what the movie reports once its part has loaded,
        // so it is written last.
        panel.SetFilter(filter);
        panel.SetSubMenuType(4);
        panel.OnLoad();
        movie.Write("SM1_0_ready", "1");
    }
    Lines Listed() const
    {
        // The names are sorted so that the comparison does not depend on the order in which the
        // panel keeps its relationships. The expected lists in the tests must therefore be
        // alphabetical.
        Lines out;
        for (const auto& [key, relationship] : panel.GetRelationships())
            out.push_back(town.names.at(relationship->GetOtherTav(me)));
        std::sort(out.begin(), out.end());
        return out;
    }
    // The buffer slot that shows the person.
    unsigned int SlotOf(const Neighbor* person) const
    {
        // A person's slot is searched for and not assumed, since the tests do not fix the order in
        // which the panel lists people.
        for (unsigned int slot = 0; slot < UI::SMGrid1Base::kSlots; ++slot)
            if (panel.GetXthRelatedTav(slot) == person)
                return slot;
        // ADD_FAILURE does not stop the test. The 0 lets the caller go on, so later mismatches
        // after this message may concern whoever is in slot 0.
        ADD_FAILURE() << "not listed";
        return 0;
    }
    std::string Text(const std::string& name)
    {
        // "(none)" means that nobody answered the request, which keeps it apart from an answer
        // that is an empty text.
        return tavmenutest::Narrow(movie.Fetch(("getloc:" + name).c_str()).value_or(u"(none)"));
    }
    std::string Text(const char* prefix, const Neighbor* person)
    {
        return Text(prefix + std::to_string(SlotOf(person)));
    }
    static unsigned int Picture(const std::string& name)
    {
        // A name with no entry gives 0. A picture that was blanked still has its entry, with the
        // blank shader id, so the tests compare with that id.
        const UI2D::Record* record = UI2D::Instance()->FindEntry(name.c_str());
        return record ? record->shaderId : 0u;
    }

    // Members die in reverse order, so the panel goes before the movie, the router, the host and
    // the services. The movie holds on to the router and must be declared after it.
    CareerRecords careers;
    Seen seen;
    Town town;
    Neighbor* me = nullptr;
    RecordingUIHost host;
    UIRouter router;
    MovieSide movie{router};
    SMRelationshipTarget panel;
};

TEST_F(RelationshipsPanel, EachFilterListsItsOwnPeople)
{
    Neighbor* coworker = Known("coworker", 80.0f);
    // The work ties are written from different sides: the coworker is entered in the selected
    // tav's own career manager, the boss in the boss's manager with the selected tav's GUID. Both
    // have to turn up under the work filter.
    GetPersonCareerManager(me)->SetCoworkerOf(coworker->GetGUID(), true, false);
    Neighbor* boss = Known("boss", 60.0f);
    GetPersonCareerManager(boss)->SetBossOf(me->GetGUID(), true, false);
    me->SetSiblingTo(Known("sister", 80.0f, true));
    // These two mark the edge of friendship: a liking of 0 still counts as a friend, and -1 does
    // not.
    Known("stranger", 0.0f);
    Known("disliked", -1.0f);
    // Known to nobody: no relationship, never listed.
    town.names[YoungAdult()] = "nobody";
    struct Case
    {
        unsigned int filter;
        Lines listed;
    };
    // The widest filter comes first, so that the shorter lists after it also show that people from
    // the last filter are not left behind. For 15 and 20 the panel has to list nobody, not fall
    // back to everyone.
    const Case cases[] = {
        {SMRelationshipTarget::kFilterEveryone, {"boss", "coworker", "disliked", "sister", "stranger"}},
        {SMRelationshipTarget::kFilterFamily, {"sister"}},
        {SMRelationshipTarget::kFilterWork, {"boss", "coworker"}},
        // Liked kin and colleagues are not counted as friends.
        {SMRelationshipTarget::kFilterFriends, {"stranger"}},
        {15, {}},
        {20, {}},
    };
    for (const Case& c : cases)
    {
        // InitGridData rebuilds the list by itself, so the filters can be tried in turn without
        // loading the panel again.
        panel.SetFilter(c.filter);
        panel.InitGridData();
        EXPECT_EQ(Listed(), c.listed) << c.filter;
    }
    // The selected tav is told by two services, the relationship helpers and the Tav menu, and
    // both must say nobody.
    seen.selected = nullptr;
    town.record = nullptr;
    panel.SetFilter(SMRelationshipTarget::kFilterEveryone);
    panel.InitGridData();
    EXPECT_EQ(Listed(), Lines{}) << "nobody selected";
    Open(SMRelationshipTarget::kFilterEveryone);
    EXPECT_EQ(Text("SM1_grid1NoItem"), "<Tav_Menu_No_Relationships>");
}

TEST_F(RelationshipsPanel, TheFamilyTieIsTheFirstFactAndNoneStandsAlone)
{
    // The direction of the call matters: a parent is the object and the child the argument, so the
    // mother is set as parent to me, while for the daughter below it is me who is the parent.
    Neighbor* mother = Known("mother", 10.0f, true);
    mother->SetParentTo(me);
    Neighbor* father = Known("father", 10.0f);
    father->SetParentTo(me);
    Neighbor* brother = Known("brother", 10.0f);
    me->SetSiblingTo(brother);
    Neighbor* daughter = Known("daughter", 10.0f, true);
    me->SetParentTo(daughter);
    // The stranger has a relationship with the same liking as the others but no tie, which leaves
    // the liking out as a cause of the words.
    Neighbor* stranger = Known("stranger", 10.0f);
    Open(SMRelationshipTarget::kFilterEveryone);
    const std::pair<const Neighbor*, const char*> cases[] = {
        {mother, "<sm1_Relationship_Mother>"},   {father, "<sm1_Relationship_Father>"},
        {brother, "<sm1_Relationship_Brother>"}, {daughter, "<sm1_Relationship_Fille>"},
        {stranger, "<sm1_RelationshipNone>"},
    };
    for (const auto& [person, fact] : cases)
        EXPECT_EQ(Text("SM1_grid1RelationshipMisc_", person), fact) << town.names[person];
}

TEST_F(RelationshipsPanel, ThePartnerAndTheJobShowOnlyWhatTheTavHasLearned)
{
    Neighbor* single = Known("single", 10.0f);
    Neighbor* taken = Known("taken", 10.0f);
    Neighbor* partner = YoungAdult(true);
    // The partner has no relationship with the selected tav and so no row. The name is still
    // needed, because Town finds people by GUID only among those it has names for.
    town.names[partner] = "partner";
    taken->SetPartnerGUID(partner->GetGUID());
    Open(SMRelationshipTarget::kFilterEveryone);
    // What is not learned reads differently in the two lines: an unknown partner looks the same as
    // none, while an unknown career is called unknown.
    EXPECT_EQ(Text("SM1_grid1RelationshipPartner_", taken), "<sm1_RelationshipNone>") << "not learned";
    EXPECT_EQ(Text("SM1_grid1RelationshipCareer_", single), "<DEF_unknown>") << "not learned";

    // The facts are learned after Open and nothing is loaded again, so the next fetches must look
    // at the relationship afresh.
    Learned(single).SetPartnerKnown(true);
    Learned(taken).SetPartnerKnown(true);
    Learned(single).SetCareerKnown(true);
    EXPECT_EQ(Text("SM1_grid1RelationshipPartner_", single), "<sm1_RelationshipSingle>");
    EXPECT_EQ(Text("SM1_grid1RelationshipPartner_", taken), "partner");
    EXPECT_EQ(Text("SM1_grid1RelationshipCareer_", single), "<sm1_RelationshipUnemployed>");
    EXPECT_EQ(Text("SM1_grid1RelationshipName_", taken), "taken");
    // An empty slot answers nothing.
    EXPECT_EQ(Text("SM1_grid1RelationshipPartner_7"), "");
    // Two people are listed, so slot 7 holds nobody. The empty text is an answer; no answer at all
    // would read "(none)".
    EXPECT_EQ(Text("SM1_grid1RelationshipMisc_7"), "");
}

TEST_F(RelationshipsPanel, AskingATraitPastTheLearnedOnesBlanksItsIcon)
{
    Neighbor* other = Known("other", 10.0f);
    // Two traits are learned, so a request for Trait3 is the first one past the end. Its icon is
    // named relationship_2, one lower than the number in the request.
    Learned(other).LearnTrait(InformationLearnedAboutTav::kTraitBase + 1, false, false);
    Learned(other).LearnTrait(InformationLearnedAboutTav::kTraitBase + 2, false, false);
    Open(SMRelationshipTarget::kFilterEveryone);
    // A picture is put under the name first, so that finding the blank one afterwards proves it
    // was replaced. The fetch on the next line is what does the blanking and has to come before
    // the look at the picture.
    UI2D::Instance()->InstallEntry("relationship_2", 0x5151u, "test", 0);
    EXPECT_EQ(Text("SM1_grid1RelationshipTrait3_", other), "");
    EXPECT_EQ(Picture("relationship_2"), UIObjectBase::get_blank_shader_id());
    EXPECT_EQ(panel.GetTotalInPages(), 1u);
}

TEST_F(RelationshipsPanel, ThePageShowsFamilyWorkAndStateIconsAndTheLikingBar)
{
    // The likings are the middle, the bottom and a point between the middle and the top of the
    // bar. The bar is (liking + 100) / 200: 50 gives 150 / 200 = 0.75, -100 gives 0 and 0 gives
    // 0.5.
    Neighbor* sister = Known("sister", 50.0f, true);
    me->SetSiblingTo(sister);
    Neighbor* coworker = Known("coworker", -100.0f);
    GetPersonCareerManager(me)->SetCoworkerOf(coworker->GetGUID(), true, false);
    Neighbor* boss = Known("boss", 0.0f);
    GetPersonCareerManager(boss)->SetBossOf(me->GetGUID(), true, false);
    Open(SMRelationshipTarget::kFilterEveryone);
    RelationshipUtil& util = RelationshipUtil::GetSingleton();
    const unsigned int blank = UIObjectBase::get_blank_shader_id();
    struct Case
    {
        const Neighbor* person;
        unsigned int left;
        unsigned int center;
        const char* bar;
    };
    const Case cases[] = {
        {sister, EResourceManager::CalcId("RELATIONSHIPS_FAMILYMEMBER", true), blank, "0.750000"},
        {coworker, blank, EResourceManager::CalcId("RELATIONSHIPS_WORK_COWORKER", true), "0.000000"},
        {boss, blank, EResourceManager::CalcId("RELATIONSHIPS_WORK_BOSS", true), "0.500000"},
    };
    for (const Case& c : cases)
    {
        // The slot goes into the icon names as well as into the variable of the bar, so a person's
        // pictures and bar are checked on the same row.
        const std::string slot = std::to_string(SlotOf(c.person));
        EXPECT_EQ(Picture("leftIcon_" + slot), c.left) << town.names[c.person];
        EXPECT_EQ(Picture("centerIcon_" + slot), c.center) << town.names[c.person];
        EXPECT_EQ(Picture("rightIcon_" + slot), util.GetRelationshipShader(c.person)) << town.names[c.person];
        // The bar's number is a position on the shown page, here the slot.
        EXPECT_EQ(movie.Read(("SM1_grid1Progress_" + slot).c_str()), c.bar) << town.names[c.person];
    }
    // Three people fill slots 0 to 2, so 3 and 4 are empty. An empty place has the same bar value
    // as a liking of -100; the icons tell them apart.
    EXPECT_EQ(Picture("rightIcon_3"), blank) << "an empty place";
    EXPECT_EQ(movie.Read("SM1_grid1Progress_4"), "0.000000");
}

// The job line of a person whose career is known, over a game with two
// careers.
class JobTitle : public lifetest::CareerGame
{
protected:
    // The numbers are the career ids given to Levels in the constructor, with ten levels for each
    // career, and the same ids are passed to JoinCareer.
    static constexpr int kOffice = 1;
    static constexpr int kShop = 2;

    JobTitle() : CareerGame({lifetest::Levels(kOffice, 10), lifetest::Levels(kShop, 10)})
    {
        // GetJobTitle is static and reaches its words through these two pointers: the fixed texts
        // come from the Tav menu's services, the names of the jobs from the career screen's.
        UI::SetTavMenuServices(&tavMenu);
        UI::SetCareerScreenServices(&careers);
    }
    ~JobTitle() override
    {
        UI::SetCareerScreenServices(nullptr);
        UI::SetTavMenuServices(nullptr);
    }
    std::string Title(Neighbor& record)
    {
        return tavmenutest::Narrow(SMRelationshipTarget::GetJobTitle(&Careers(record)));
    }

    tavmenutest::SelectedTav tavMenu;
    careertest::FakeCareerGame careers;
};

TEST_F(JobTitle, BothJobsAreNamedFullTimeFirst)
{
    // A record without a job is called unemployed, but a missing career manager gives an empty
    // text, so the two cases stay distinct.
    Neighbor& idle = NewRecord();
    EXPECT_EQ(Title(idle), "<sm1_RelationshipUnemployed>");
    EXPECT_EQ(SMRelationshipTarget::GetJobTitle(nullptr), u"") << "no career record";

    Neighbor& clerk = NewRecord();
    ASSERT_TRUE(Careers(clerk).JoinCareer(kShop, 2, true));
    // The expected name is asked of the same fake that the title uses, so the test does not depend
    // on how the fake words its jobs.
    const std::string partTime = tavmenutest::Narrow(careers.JobName(Careers(clerk).GetCurrentJob(true), true));
    EXPECT_EQ(Title(clerk), partTime);

    // The full-time job is taken second and must still be named first, which shows that the order
    // does not follow the order of joining.
    ASSERT_TRUE(Careers(clerk).JoinCareer(kOffice, 4, false));
    const std::string fullTime = tavmenutest::Narrow(careers.JobName(Careers(clerk).GetCurrentJob(false), false));
    // If both names were the same, the comparison below could not tell which job came first.
    EXPECT_NE(fullTime, partTime);
    EXPECT_EQ(Title(clerk), fullTime + " & " + partTime);
}

// Wealth is told only when learned and the person's household is worth at
// least the rich mark in the town; the pregnancy only when a save says it
// is known; a parent shows the tie first and the notes after it.
TEST_F(RelationshipsPanel, RichAndExpectingShowOnlyWhatWasLearned)
{
    struct Case
    {
        const char* name;
        int funds;
        bool richKnown;
        bool pregnancyKnown;
        bool parent;
        const char* facts;
    };
    // The rich mark lies between the second and the last case: 49999 is not rich and 50000 is. The
    // discreet one has the money without its being known, so neither condition is enough alone.
    const Case cases[] = {
        {"rich", 60000, true, false, false, "<sm1_Relationship_Rich>"},
        {"comfortable", 49999, true, false, false, "<sm1_RelationshipNone>"},
        {"discreet", 60000, false, false, false, "<sm1_RelationshipNone>"},
        {"expecting", 100, false, true, false, "<sm1_Relationship_Pregnant>"},
        {"mother", 50000, true, true, true,
         "<sm1_Relationship_Mother>, <sm1_Relationship_Rich>, <sm1_Relationship_Pregnant>"},
    };
    std::vector<std::pair<Neighbor*, const Case*>> people;
    for (const Case& c : cases)
    {
        // All are women, so that the parent reads as the mother. Each gets a household of her own,
        // which keeps one person's funds from counting for another.
        Neighbor* other = Known(c.name, 10.0f, true);
        Household({other})->SetFunds(c.funds, nullptr);
        if (c.parent)
            other->SetParentTo(me);
        // Wealth is noted before the pregnancy, so for the mother this flag has to survive being
        // saved and read back too.
        if (c.richKnown)
            Learned(other).SetIsRichKnown(true);
        if (c.pregnancyKnown)
            KnowPregnancyFromASave(other);
        // The address points into the cases array, which outlives the list of people.
        people.emplace_back(other, &c);
    }
    Open(SMRelationshipTarget::kFilterEveryone);
    for (const auto& [person, c] : people)
        EXPECT_EQ(Text("SM1_grid1RelationshipMisc_", person), c->facts) << c->name;
}

} // namespace
