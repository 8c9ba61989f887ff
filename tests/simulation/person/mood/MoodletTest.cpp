/*
 * Exercises the moodlet system from its definition table up to its saved record, as gtest cases.
 * The first cases load rows into the static dictionary of MoodletManager and check the prototypes
 * and definitions made from them. The fixture then gives one person a manager over a small table,
 * and its tests add, refresh, delay, time out and remove moodlets while watching the mood axis
 * targets those moves leave behind. Time passes only when a test calls UpdateMoodlets with a
 * number of seconds or runs the alarms, so the expected remainders are exact. The last group
 * streams the manager's state to bytes and back across several record versions, including records
 * that must be refused. The dictionary and the services are shared static state, so set-up and
 * teardown have to pair.
 */
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/person/mood/MoodManager.h"
#include "simulation/person/mood/MoodletClasses.h"
#include "simulation/person/mood/MoodletManager.h"
#include "simulation/person/motives/CommodityManager.h"
#include "simulation/person/motives/CommodityTuning.h"
#include "simulation/person/motives/EventManager.h"
#include "simulation/person/person/PersonManagers.h"
#include "simulation/person/services/MoodServices.h"
#include "tests/simulation/person/MoodletTable.h"
#include "tests/simulation/person/PersonFixture.h"
#include "tests/support/RecordWriter.h"
#include "tools/dump/records/life/MoodletDump.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <sstream>

using namespace Simulation;
using namespace Simulation::Moodlets;
using persontest::MoodletTable;

namespace
{

constexpr MoodletNames kSore = 92; // base class names the motives leave alone
constexpr MoodletNames kGloomy = 113;
constexpr MoodletNames kComfy = 32;
constexpr MoodletNames kPlain = 0; // a base class name
// Its row has effect 0, and the tests add it with a source id as the fourth argument, so several
// sources can stand behind one held moodlet.
constexpr MoodletNames kRelation = 123;
// The one name in the fixture's table with a delay, 30 minutes, so a plain add starts a timer of
// 1800 s instead of holding it at once.
constexpr MoodletNames kDelayed = 100;

// A file that cannot be opened gives an empty string and no error here; the caller sees it through
// what the parse then lacks.
std::string ReadFile(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The name has to be in the loaded dictionary, because the result is dereferenced either way.
// EXPECT is used since gtest's ASSERT macros need a function that returns void. The reference
// belongs to the dictionary and ends with it.
const MoodletInstance& Prototype(MoodletNames name)
{
    const MoodletInstance* prototype = MoodletManager::FindPrototype(name);
    EXPECT_NE(prototype, nullptr) << name;
    return *prototype;
}

// ---------------------------------------------------------------------------
// Definitions

TEST(MoodletDefinitions, TheDemoTableFromContent)
{
    MoodletTable table;
    table.LoadSource(ReadFile(std::string(TAVS_CONTENT_DIR) + "/quickdatas/TAVSOBJECTS.json"));
    ASSERT_TRUE(MoodletManager::IsDataInitialized());
    ASSERT_NE(MoodletManager::GetMoodletDictionary(), nullptr);
    // Pins the number of distinct names in the content file, so adding or dropping a definition
    // there has to be matched here.
    EXPECT_EQ(MoodletManager::GetMoodletDictionary()->size(), 29u);
    // Lonely after two hours alone, and a wish come true: the wishes' own.
    EXPECT_LT(Prototype(54).mEffectValue, 0);
    EXPECT_GT(Prototype(79).mEffectValue, 0);
    // Squeaky clean, from the hygiene ladder, stays as long as hygiene does.
    EXPECT_EQ(Prototype(169).mTimeLeft, Moodlet::kNoMoodletTimeout);
    EXPECT_EQ(Prototype(169).mAxis, Mood::kMoodAxis4);
    // Stir crazy lasts 480 minutes; starving does not run out.
    EXPECT_EQ(Prototype(172).mpDefinition->TimeoutTavMinutes(), 480 * 60);
    EXPECT_EQ(Prototype(172).mTimeLeft, 480 * 60);
    EXPECT_EQ(Prototype(170).mTimeLeft, Moodlet::kNoMoodletTimeout);
    EXPECT_EQ(Prototype(170).mAxis, Mood::kMoodAxis1);
    EXPECT_NE(dynamic_cast<MoodletStarving*>(Prototype(170).mpDefinition), nullptr);
    // Inspired, which the television's passive influence gives while it is on.
    EXPECT_NE(dynamic_cast<MoodletInspired*>(Prototype(99).mpDefinition), nullptr);
    // Disgusted, which a smelly person gives those in its room while it is
    // near them.
    EXPECT_NE(dynamic_cast<MoodletDisgusted*>(Prototype(46).mpDefinition), nullptr);
    EXPECT_LT(Prototype(46).mEffectValue, 0);
}

// Sets nearly every column to a value that a wrong width, sign or truth test would change, then
// reads each back through the definition made from the row.
TEST(MoodletDefinitions, RowFieldsAsTheGameReadsThem)
{
    tavsdisc::MoodletsDataSourceRow thirty = MoodletTable::Row(kSore, -20, 1, 30);
    // Neither 2 here nor the 7 for autoSolve counts as set. A reader that took any nonzero byte as
    // true would fail on both.
    thirty.permanent = 2;
    thirty.extreme = 1;
    thirty.autoSolve = 7;
    thirty.facialIdle = "face_sore";
    // The top bit of the 16 is set on purpose: read as a signed short this would come back as
    // -32767 and not match. The shader does the same for 32 bits, and the topic of -4 checks the
    // opposite case, a column that must keep its sign.
    thirty.increased = 0x8001;
    thirty.reduced = 0x0010;
    thirty.shader = 0xABCD0123;
    thirty.topic = -4;
    thirty.balloon = 1;
    thirty.nameKey = 77;
    thirty.polarity = 1;
    thirty.delayMinutes = 5;
    thirty.solveTime = 90;
    tavsdisc::MoodletsDataSourceRow forever = MoodletTable::Row(kComfy, 10, 5, -1);
    forever.permanent = 1;
    MoodletTable table({thirty, forever});

    const Moodlet& sore = *Prototype(kSore).mpDefinition;
    // 30 minutes in the row times 60. The -1 of the other row is not scaled to -60 but stays -1,
    // the mark for no timeout.
    EXPECT_EQ(sore.TimeoutTavMinutes(), 1800);
    EXPECT_FALSE(sore.PermaMoodlet()) << "only a byte of 1 is true";
    EXPECT_TRUE(sore.IsExtreme());
    EXPECT_FALSE(sore.AttemptAutoSolve());
    EXPECT_STREQ(sore.FacialIdle(), "face_sore");
    EXPECT_EQ(sore.GetIncreasedEffectiveness(), 0x8001);
    EXPECT_EQ(sore.GetReducedEffectiveness(), 0x0010);
    EXPECT_EQ(sore.Shader(), 0xABCD0123u);
    EXPECT_EQ(sore.GetTopic(), -4);
    EXPECT_TRUE(sore.ShowBalloon());
    EXPECT_EQ(sore.MoodletNameKey(), 77u);
    // The one name key of the row is also what the female form of the name reads, so both give 77.
    EXPECT_EQ(sore.GetData().name.femaleKey, 77u);
    EXPECT_EQ(sore.MoodletPolarity(), kPolarityNegative);
    EXPECT_EQ(sore.DelayTimer(), 5);
    EXPECT_EQ(sore.SolveTime(), 90);
    EXPECT_EQ(sore.EffectValue(), -20);
    const Moodlet& comfy = *Prototype(kComfy).mpDefinition;
    EXPECT_EQ(comfy.TimeoutTavMinutes(), -1);
    EXPECT_TRUE(comfy.PermaMoodlet());
    EXPECT_EQ(comfy.AxisEffected(), Mood::kMoodAxis5);
}

// A name is found whether it is small enough for the index or not, an
// entry set after it was made is the one found, and a name between or past
// the held ones has none.
TEST(MoodletDefinitions, TheDictionaryFindsEveryHeldNameAndNoOther)
{
    MoodletManager::Dictionary dictionary;
    MoodletInstance first;
    MoodletInstance second;
    MoodletInstance large;
    dictionary[7] = &first;
    // The reference is kept across two more insertions and written through afterwards. This holds
    // the dictionary to stable slots: if adding 4095 or 4096 moved the entries, the write of
    // second would land in freed memory.
    MoodletInstance*& later = dictionary[300];
    // A name held with a null instance. Find gives null for it just as for a name that is not
    // held, yet it still counts towards the size of 4.
    dictionary[4095] = nullptr;
    dictionary[4096] = &large;
    later = &second;
    struct Case
    {
        MoodletNames name;
        const MoodletInstance* found;
    };
    // The cases sit on both sides of the held names: 8 follows 7, 4097 follows 4096, and UINT_MAX
    // checks that a huge name is not used to index past the end.
    for (const Case& c : {Case{7, &first}, Case{300, &second}, Case{4096, &large}, Case{0, nullptr}, Case{8, nullptr},
                          Case{4095, nullptr}, Case{4097, nullptr}, Case{UINT_MAX, nullptr}})
        EXPECT_EQ(dictionary.Find(c.name), c.found) << c.name;
    EXPECT_EQ(dictionary.size(), 4u);
}

TEST(MoodletDefinitions, ParsedOnceARepeatedRowWinsAndDestroyFreesAll)
{
    // Two rows of one name: the dictionary keeps one entry and the later row decides, so the
    // effect is -25 and not -10.
    MoodletTable table({MoodletTable::Row(kSore, -10), MoodletTable::Row(kSore, -25)});
    EXPECT_EQ(MoodletManager::GetMoodletDictionary()->size(), 1u);
    EXPECT_EQ(Prototype(kSore).mEffectValue, -25);
    // A second parse without a teardown changes nothing.
    MoodletManager::ParseMoodletData(&table.compiled.Tables());
    EXPECT_EQ(MoodletManager::GetMoodletDictionary()->size(), 1u);
    MoodletManager::DestroyMoodletTable();
    EXPECT_EQ(MoodletManager::GetMoodletDictionary(), nullptr);
    EXPECT_FALSE(MoodletManager::IsDataInitialized());
    // A table set without the table leaves an empty dictionary, not parsed.
    EQTableSet none{nullptr, 0};
    MoodletManager::ParseMoodletData(&none);
    ASSERT_NE(MoodletManager::GetMoodletDictionary(), nullptr);
    EXPECT_TRUE(MoodletManager::GetMoodletDictionary()->empty());
    EXPECT_FALSE(MoodletManager::IsDataInitialized());
}

TEST(MoodletDefinitions, TheGameSingletonsMakeAndFreeTheDictionary)
{
    // Without an objects database the dictionary is made empty and the
    // table counts as not read, so a later set-up reads it.
    InitPersonSingletons();
    ASSERT_NE(MoodletManager::GetMoodletDictionary(), nullptr);
    EXPECT_TRUE(MoodletManager::GetMoodletDictionary()->empty());
    EXPECT_FALSE(MoodletManager::IsDataInitialized());
    ShutdownPersonSingletons();
    EXPECT_EQ(MoodletManager::GetMoodletDictionary(), nullptr);
    CommodityTuning::Clear();
}

TEST(MoodletDefinitions, TheFactoryChoosesTheNamesClass)
{
    EXPECT_EQ(kMoodletClassCount, 102);
    // Pairs names at the edges of the set with their neighbours: 206 has a class of its own while
    // 205 and 207 fall back to the base. A factory that went by a range instead of by name would
    // get one of these wrong.
    const struct
    {
        MoodletNames name;
        bool own;
    } rows[] = {{1, true}, {191, true}, {206, true}, {0, false}, {205, false}, {207, false}, {255, false}};
    for (const auto& row : rows)
    {
        // The factory hands over ownership, so the result goes straight into a unique_ptr.
        std::unique_ptr<Moodlet> moodlet(MoodletManager::MoodletFactory(row.name));
        const Moodlet& made = *moodlet;
        // typeid gives the dynamic type here because made is a reference to a polymorphic class,
        // so this asks whether the factory built something more derived than Moodlet.
        EXPECT_EQ(typeid(made) != typeid(Moodlet), row.own) << row.name;
    }
    std::unique_ptr<Moodlet> tranquil(MoodletManager::MoodletFactory(kMoodletTranquil));
    EXPECT_NE(dynamic_cast<MoodletTranquil*>(tranquil.get()), nullptr);
}

// ---------------------------------------------------------------------------
// A record with managers, a person and the screens

class Screens : public MoodServices
{
public:
    // Does not compare persons: with the flag set, whoever has a person attached counts as
    // selected. The null test comes first so that a missing owner answers false.
    bool IsSelectedPerson(const Neighbor* owner) override { return owner && owner->GetPerson() && selected; }
    bool WasTutorialDisplayedSince(int tutorial, int seconds) override
    {
        // Answers yes solely for tutorial 24 with 600 seconds, so the manager has to ask with
        // exactly these two numbers for the tutorial test to pass.
        return tutorial == 24 && seconds == 600 && moodTutorialLongAgo;
    }
    bool selected = false;
    bool moodTutorialLongAgo = false;
};

// A definition that notes its hooks.
class Noting : public Moodlet
{
public:
    explicit Noting(MoodletData* data) : Moodlet(data) {}
    // Records the reason and, while the hook is still running, whether the manager still finds
    // this very instance under its name. That pins the order: the hook comes before the removal.
    void OnTimeout(MoodletManager* manager, MoodletInstance* instance, OnTimeoutReasons reason) override
    {
        timeouts.push_back(reason);
        heldAtTimeout = manager->GetElement(instance->mName) == instance;
    }
    std::vector<int> timeouts;
    bool heldAtTimeout = false;
};

// Gives each test one person, numbered 41, whose record carries the managers, with the services
// and the moodlet table set up around it. Records made inside a test with number 42 are second
// managers over the same static dictionary.
class MoodletManagers : public persontest::Persons
{
protected:
    MoodletManagers()
    {
        simulator.Init();
        InstallPersonNeighborServices();
        Events::CreateEventManager();
        // The services keep pointing at a member of this fixture, which is why the destructor has
        // to take the pointer back.
        SetMoodServices(&screens);
        // The row arguments are name, effect, axis, timeout in minutes and delay in minutes. So
        // kSore is -20 on axis 1 for 600 s, and kDelayed is -10 on axis 4 for 3600 s after a wait
        // of 1800 s. Later expectations are worked out from these numbers.
        table.Load({MoodletTable::Row(kSore, -20, 1, 10), MoodletTable::Row(kGloomy, -15, 3),
                    MoodletTable::Row(kComfy, 10, 5, 60), MoodletTable::Row(kPlain, 5, 2, -1),
                    MoodletTable::Row(kRelation, 0, 3, 120), MoodletTable::Row(kDelayed, -10, 4, 60, 30),
                    MoodletTable::Row(kMoodletTranquil, 20, 5), MoodletTable::Row(136, -30, 4),
                    MoodletTable::Row(1, 20, 5)});
        person = AddPerson(41);
        record = person->GetNeighbor();
    }
    ~MoodletManagers() override
    {
        // The persons and records go while the services and the event manager are still there for
        // their teardown to use. Only then are the pointers cleared, before screens is destroyed
        // as a member after this body.
        registry.KillAllObjects();
        records.clear();
        SetMoodServices(nullptr);
        Events::DestroyEventManager();
        SetNeighborServices(nullptr);
    }

    MoodletManager& Manager() { return *GetMoodletManager(record); }
    Mood::MoodManager& Mood() { return *Mood::GetMoodManager(record); }
    float Target(int axis) { return Mood().GetAxisTarget(static_cast<Mood::MoodAxis>(axis)); }
    // Puts a noting definition behind a name's prototype.
    Noting* Note(MoodletNames name)
    {
        MoodletInstance* prototype = (*MoodletManager::GetMoodletDictionary())[name];
        // The data is copied before the old definition is deleted, since GetData refers to what
        // that definition holds.
        auto* data = new Moodlet::MoodletData(prototype->mpDefinition->GetData());
        auto* noting = new Noting(data);
        delete prototype->mpDefinition;
        prototype->mpDefinition = noting;
        return noting;
    }

    AlarmManager alarms;
    Screens screens;
    MoodletTable table;
    cXPerson* person = nullptr;
    Neighbor* record = nullptr;
};

TEST_F(MoodletManagers, InstancesPolarityTraitsAndTheTranquilRule)
{
    const MoodletInstance& plain = Prototype(kPlain);
    std::unique_ptr<MoodletInstance> copy(plain.Clone());
    // A clone shares the definition by pointer and copies the rest. Changing the definition
    // through the clone therefore changes it for the prototype too.
    EXPECT_EQ(copy->mpDefinition, plain.mpDefinition);
    EXPECT_EQ(copy->mName, kPlain);
    EXPECT_EQ(copy->mEffectValue, 5);
    EXPECT_EQ(copy->mTimeLeft, -1);
    EXPECT_FALSE(copy->mPaused || copy->mSolve || copy->mDisplayPending);
    EXPECT_EQ(copy->mOrigin, 0u);

    // Polarity 2 goes by the sign; 1 is negative whatever the effect.
    for (const auto& [effect, positive] : {std::pair{5, true}, {0, false}, {-5, false}})
    {
        copy->mEffectValue = effect;
        EXPECT_EQ(copy->IsPositive(), positive) << effect;
    }
    // The override lands on the shared definition, so it is put back below before the prototype is
    // used again.
    copy->mpDefinition->PolarityOverride(kPolarityNegative);
    copy->mEffectValue = 5;
    EXPECT_FALSE(copy->IsPositive());
    copy->mpDefinition->PolarityOverride(kPolarityBySign);

    EXPECT_EQ(plain.ComputeEffectValueForTav(-30, record), -30);
    // With the trait, 30 becomes 37 and -30 becomes -37: the fraction is dropped toward zero on
    // both sides, so good and bad moodlets of one size stay equal in size.
    GetCommodityManager(record)->AddCommodity(static_cast<CommodityKind>(kTraitStrongerMoodlets));
    EXPECT_EQ(plain.ComputeEffectValueForTav(-30, record), -37);
    EXPECT_EQ(plain.ComputeEffectValueForTav(30, record), 37);

    ASSERT_TRUE(Manager().AddElement(kMoodletTranquil, 0u));
    // While the tranquil moodlet is held, the negative kDelayed is turned away for axis 0 and axis
    // 2. The negative kGloomy still gets in on axis 1, and the positive kPlain on axis 2, so the
    // rule needs both a bad effect and a certain axis.
    const struct
    {
        MoodletNames name;
        int axis;
        bool added;
    } rows[] = {{kDelayed, 0, false}, {kDelayed, 2, false}, {kGloomy, 1, true}, {kPlain, 2, true}};
    for (const auto& row : rows)
        EXPECT_EQ(Manager().AddDelayedElement(row.name, MoodletManager::kPrototypeValue,
                                              MoodletManager::kPrototypeValue, false,
                                              static_cast<Mood::MoodAxis>(row.axis), 0),
                  row.added)
            << row.name << " on " << row.axis;
}

TEST_F(MoodletManagers, AHeldMoodletIsRefreshedByALowerOrEqualAndReplacedByAHigherEffect)
{
    ASSERT_TRUE(Manager().AddElement(kSore, -20, 100, 1));
    // Lower than the held -20, so the effect stays, while the longer time and the origin are taken
    // over.
    ASSERT_TRUE(Manager().AddElement(kSore, -30, 200, 2));
    MoodletInstance* held = Manager().GetElement(kSore);
    EXPECT_EQ(held->mEffectValue, -20);
    EXPECT_EQ(held->mTimeLeft, 200);
    EXPECT_EQ(held->mOrigin, 2u);
    // Equal effect but a shorter time: 50 s does not cut the 200 s left, and the origin stays with
    // the add that gave the longer time.
    ASSERT_TRUE(Manager().AddElement(kSore, -20, 50, 3));
    EXPECT_EQ(held->mTimeLeft, 200);
    EXPECT_EQ(held->mOrigin, 2u);
    EXPECT_EQ(Manager().GetLastAdded(), held);

    // Higher: a delayed name arrives at once.
    ASSERT_TRUE(Manager().AddDelayedElement(kDelayed, -10, 60, false, Mood::kMoodAxis0, 0));
    // 5 beats the pending -10, so the timer is dropped and the moodlet is held now. Were the timer
    // left, the older and lower request would still arrive later.
    ASSERT_TRUE(Manager().AddElement(kDelayed, 5, 70, 4));
    EXPECT_TRUE(Manager().GetTimers().empty());
    ASSERT_NE(Manager().GetElement(kDelayed), nullptr);
    EXPECT_EQ(Manager().GetElement(kDelayed)->mEffectValue, 5);
    EXPECT_EQ(Manager().GetInstances().size(), 2u);
}

TEST_F(MoodletManagers, ADelayedMoodletArrivesAfterItsMinutesAndCanBeCancelled)
{
    // This short form takes effect, time and delay from the row, so it starts the 1800 s timer and
    // returns true although nothing is held yet. Updates of 1799 s and then 1 s test the exact
    // second of arrival.
    ASSERT_TRUE(Manager().AddElement(kDelayed, 0u));
    EXPECT_FALSE(Manager().AddElement(kDelayed, 0u)) << "one timer a name";
    Manager().UpdateMoodlets(1799);
    EXPECT_FALSE(Manager().HasElement(kDelayed));
    Manager().UpdateMoodlets(1);
    ASSERT_TRUE(Manager().HasElement(kDelayed));
    // The step that delivers it also counts its first second.
    EXPECT_EQ(Manager().GetElement(kDelayed)->mTimeLeft, 3599);

    // A pending request is cancelled; the held one of the name stays.
    Manager().RemoveElement(kDelayed);
    Manager().AddElement(kGloomy, 0u);
    // With effect and time given, the moodlet is held at once and the row's delay is not used. The
    // single timer counted below therefore belongs to the delayed request alone.
    ASSERT_TRUE(Manager().AddElement(kDelayed, -10, 60, 0));
    ASSERT_TRUE(Manager().AddDelayedElement(kDelayed, -12, -1, false, Mood::kMoodAxis0, 0));
    ASSERT_EQ(Manager().GetTimers().size(), 1u);
    Manager().RemoveElement(kDelayed);
    EXPECT_TRUE(Manager().GetTimers().empty());
    ASSERT_TRUE(Manager().HasElement(kDelayed));
    Manager().UpdateMoodlets(1800);
    EXPECT_EQ(Manager().GetElement(kDelayed)->mEffectValue, -12);
}

TEST_F(MoodletManagers, TimeRunsOutOnTheUpdateAfterZero)
{
    // The definition is swapped before the add, so that the held instance carries the noting one.
    Noting* noting = Note(kComfy);
    ASSERT_TRUE(Manager().AddElement(kComfy, 10, 100, 0));
    Manager().UpdateMoodlets(60);
    ASSERT_TRUE(Manager().HasElement(kComfy));
    EXPECT_EQ(Manager().GetElement(kComfy)->mTimeLeft, 40);
    Manager().UpdateMoodlets(40);
    ASSERT_TRUE(Manager().HasElement(kComfy)) << "0 left is not yet out";
    EXPECT_TRUE(noting->timeouts.empty());
    // From 0 left, the next update takes the moodlet off: 100 - 60 = 40, 40 - 40 = 0, and the
    // third call ends it. The hook has run once by then, and the 10 it gave axis 5 is withdrawn.
    Manager().UpdateMoodlets(60);
    EXPECT_FALSE(Manager().HasElement(kComfy));
    EXPECT_EQ(noting->timeouts, std::vector<int>{kTimeoutRanOut});
    EXPECT_TRUE(noting->heldAtTimeout);
    EXPECT_FLOAT_EQ(Target(5), 0.0f);
}

// The source list and the held moodlet choose differently: the list keeps the mood of largest size
// whatever its sign, while the held one follows the rule that only a higher effect replaces it.
TEST_F(MoodletManagers, SourcesKeepTheStrongestMood)
{
    ASSERT_TRUE(Manager().AddElement(kRelation, 5, 1, 501, false));
    ASSERT_TRUE(Manager().AddElement(kRelation, -20, 2, 502, false));
    ASSERT_TRUE(Manager().AddElement(kRelation, 10, 3, 503, false));
    const MoodletManager::MoodletSourcesList& list = *Manager().GetSources().at(kRelation);
    EXPECT_EQ(list.maxMood, -20);
    EXPECT_EQ(list.maxOrigin, 2u);
    EXPECT_EQ(Manager().MoodletActiveCount(kRelation), 3);
    // The held one took 10 over 5; -20 was lower.
    EXPECT_EQ(Manager().GetElement(kRelation)->mEffectValue, 10);

    // Taking away the source with the strongest mood makes the list choose again among 5 and 10,
    // so its maximum becomes 10. The moodlet stays because two sources remain.
    Manager().RemoveElementAndSources(kRelation, 502);
    ASSERT_TRUE(Manager().HasElement(kRelation));
    EXPECT_EQ(Manager().GetElement(kRelation)->mEffectValue, 10);
    EXPECT_EQ(Manager().GetElement(kRelation)->mOrigin, 3u);
    EXPECT_EQ(Manager().GetSources().at(kRelation)->maxMood, 10);
    EXPECT_EQ(Manager().MoodletActiveCount(kRelation), 2);

    Manager().RemoveElementAndSources(kRelation, 501);
    // The last source takes the held moodlet and the list itself with it, so the reference taken
    // above must not be used after this.
    Manager().RemoveElementAndSources(kRelation, 503);
    EXPECT_FALSE(Manager().HasElement(kRelation));
    EXPECT_EQ(Manager().GetSources().count(kRelation), 0u);
}

TEST_F(MoodletManagers, ASourceWithoutTimeoutKeepsTheMoodletHeld)
{
    ASSERT_TRUE(Manager().AddElement(kRelation, 5, 1, 501, false));
    // Makes the first source endless by hand; the second one keeps the row's 120 minutes, 7200 s.
    Manager().GetSources().at(kRelation)->other.front()->timeLeft = -1;
    ASSERT_TRUE(Manager().AddElement(kRelation, 5, 1, 502, false));
    // Ten hours, 36000 s, is well past the 7200 s of the second source. It drops out of the count,
    // and the endless one alone holds the moodlet.
    for (int i = 0; i < 10; ++i)
        Manager().UpdateMoodlets(3600);
    EXPECT_TRUE(Manager().HasElement(kRelation));
    EXPECT_EQ(Manager().MoodletActiveCount(kRelation), 1);
}

// With this trait a bad moodlet goes to axis 2 instead of its row's axis, here 3, while a good one
// keeps its own. The removal has to give the -15 back to axis 2, where it was put, or that target
// would stay low.
TEST_F(MoodletManagers, TraitsPutBadMoodletsOnAxisTwo)
{
    GetCommodityManager(record)->AddCommodity(static_cast<CommodityKind>(0x11000029));
    Manager().UpdateMoodlets(0);
    ASSERT_TRUE(Manager().AddElement(kGloomy, 0u));
    ASSERT_TRUE(Manager().AddElement(kComfy, 0u));
    EXPECT_EQ(Manager().GetElement(kGloomy)->mAxis, Mood::kMoodAxis2);
    EXPECT_EQ(Manager().GetElement(kComfy)->mAxis, Mood::kMoodAxis5);
    EXPECT_FLOAT_EQ(Target(2), -15.0f);
    EXPECT_FLOAT_EQ(Target(3), 0.0f);
    Manager().RemoveElement(kGloomy);
    EXPECT_FLOAT_EQ(Target(2), 0.0f);
}

// The add comes before the manager's first update, which also brings in the mood of what is held.
// Applied by both, the target would read -30, and removing the moodlet would leave -15 behind.
TEST_F(MoodletManagers, MoodletsGivenBeforeTheFirstUpdateCountOnce)
{
    ASSERT_TRUE(Manager().AddElement(kGloomy, 0u));
    Manager().UpdateMoodlets(0);
    EXPECT_FLOAT_EQ(Target(3), -15.0f);
    Manager().RemoveElement(kGloomy);
    EXPECT_FLOAT_EQ(Target(3), 0.0f);
}

TEST_F(MoodletManagers, QueriesAndChanges)
{
    Manager().UpdateMoodlets(0);
    EXPECT_EQ(Manager().RandomBadMoodletOfAxis(Mood::kMoodAxis3), kNoMoodlet);
    ASSERT_TRUE(Manager().AddElement(kPlain, 0u));
    // With one moodlet held the random choice has a single candidate, so the result is certain.
    EXPECT_EQ(Manager().GetRandomMoodlet(), Manager().GetElement(kPlain)) << "not permanent";
    ASSERT_TRUE(Manager().AddElement(kGloomy, 0u));
    EXPECT_TRUE(Manager().HasBadMoodletOfAxis(Mood::kMoodAxis3));
    EXPECT_EQ(Manager().RandomBadMoodletOfAxis(Mood::kMoodAxis3), kGloomy);

    // The axis target moves from -15 to -40, and mAppliedValue follows. That field is what the
    // axis has been given, so it has to match for a later removal to bring the target back to
    // zero.
    Manager().ChangeMoodValue(kGloomy, -40);
    EXPECT_FLOAT_EQ(Target(3), -40.0f);
    EXPECT_EQ(Manager().GetElement(kGloomy)->mAppliedValue, -40);

    // A factor of 0 is refused. With 0.5, 601 s become 300 because the half second is dropped,
    // while a moodlet without timeout reports success and keeps its -1, as halving that mark would
    // make it a real time.
    EXPECT_FALSE(Manager().AdjustTimeout(kGloomy, 0.0f));
    EXPECT_TRUE(Manager().AdjustTimeout(kGloomy, 0.5f));
    EXPECT_EQ(Manager().GetElement(kGloomy)->mTimeLeft, -1) << "no timeout stays";
    ASSERT_TRUE(Manager().AddElement(kSore, -20, 601, 0));
    EXPECT_TRUE(Manager().AdjustTimeout(kSore, 0.5f));
    EXPECT_EQ(Manager().GetElement(kSore)->mTimeLeft, 300);
    // 300 s left reads as 1 and not 0, so a moodlet with a little time left does not show as
    // finished.
    EXPECT_EQ(Manager().GetExactTimeLeft(Manager().GetElement(kSore)), 1);

    Manager().RemoveAllNegativeMoodlets();
    EXPECT_FALSE(Manager().HasElement(kGloomy) || Manager().HasElement(kSore));
    EXPECT_TRUE(Manager().HasElement(kPlain));
}

TEST_F(MoodletManagers, PassiveMoodletsFollowTheirSet)
{
    Manager().HandlePassiveMoodlets({{kComfy, 7}, {kGloomy, 8}});
    EXPECT_TRUE(Manager().HasElement(kComfy) && Manager().HasElement(kGloomy));
    // The argument is the whole set in force, not an addition: a passive moodlet missing from it
    // is taken off.
    Manager().HandlePassiveMoodlets({{kComfy, 7}});
    EXPECT_TRUE(Manager().HasElement(kComfy));
    EXPECT_FALSE(Manager().HasElement(kGloomy));
}

TEST_F(MoodletManagers, TheSelectedTavsMoodletsAreMirrored)
{
    screens.selected = true;
    screens.recordLiveMode = true;
    // Outside live mode the add cannot be shown, so the moodlet is marked pending. The zero second
    // update after the switch sends it, followed by an update call.
    screens.liveMode = false;
    ASSERT_TRUE(Manager().AddElement(kSore, -20, 7200, 0));
    EXPECT_TRUE(Manager().GetElement(kSore)->mDisplayPending);
    screens.liveMode = true;
    Manager().UpdateMoodlets(0);
    Manager().RemoveElement(kSore);
    // The 7200 s given are shown as 2 in both the add and the update.
    EXPECT_EQ(screens.liveModeCalls, (std::vector<std::string>{"add 92 -20 2 -", "update 92 2", "delete 92"}));
}

TEST_F(MoodletManagers, TheMoodletTutorialWaitsForTheMoodTutorial)
{
    screens.selected = true;
    // The first update sets the alarm rather than the pending flag; the flag comes up once game
    // time has moved on by 60 and the alarms have run.
    Manager().UpdateMoodlets(0);
    EXPECT_FALSE(Manager().IsMoodletTutorialPending());
    simulator.SetGameTime(GameTime::Now() + 60);
    alarms.UpdateAlarmManager();
    ASSERT_TRUE(Manager().IsMoodletTutorialPending());
    Manager().AddElement(kComfy, 0u);
    EXPECT_TRUE(screens.shownTutorials.empty()) << "not before the mood tutorial was seen";
    screens.moodTutorialLongAgo = true;
    // Showing the tutorial is tried when a moodlet is added, so raising the flag alone does
    // nothing. The failed try with kComfy left the request pending, and this one shows it once and
    // clears it.
    Manager().AddElement(kGloomy, 0u);
    EXPECT_EQ(screens.shownTutorials, std::vector<int>{MoodletManager::kMoodletTutorial});
    EXPECT_FALSE(Manager().IsMoodletTutorialPending());
}

TEST_F(MoodletManagers, ABadMoodletPutsThePersonIntoThePassiveMapUntilTheNextAlarms)
{
    ASSERT_TRUE(Manager().AddElement(kComfy, 0u));
    EXPECT_EQ(screens.personsInPassiveMap, 0);
    ASSERT_TRUE(Manager().AddElement(kGloomy, 0u));
    EXPECT_EQ(screens.personsInPassiveMap, 1);
    // No game time passes in between: the alarm that takes the person out of the map is due at the
    // very next run.
    alarms.UpdateAlarmManager();
    EXPECT_EQ(screens.personsInPassiveMap, 0);
}

TEST_F(MoodletManagers, ABurningPersonIsOnFireUntilItStops)
{
    person->SetIsBurning(true);
    Manager().UpdateMoodlets(2);
    EXPECT_TRUE(Manager().HasElement(136));
    EXPECT_TRUE(Manager().HasElement(1));
    EXPECT_EQ(Manager().GetElement(136)->mOrigin, 68u);
    person->SetIsBurning(false);
    // The end of the fire takes 136 away, but 1 is left to stay on by itself.
    Manager().UpdateMoodlets(2);
    EXPECT_FALSE(Manager().HasElement(136));
    EXPECT_TRUE(Manager().HasElement(1));
}

// ---------------------------------------------------------------------------
// The record

std::vector<unsigned char> Write(MoodletManager& manager, int version)
{
    return recordtest::WriteRecord([&](ReconBuffer* buffer) { manager.DoStream(buffer, version); });
}

// Succeeds only if the stream did not fail and was consumed to its last byte, so a reader that
// stops early or leaves a tail unread fails too. The bytes are taken by value because the buffer
// wants writable memory.
bool Read(MoodletManager& manager, std::vector<unsigned char> bytes, int version, std::string* reason = nullptr)
{
    ReconBuffer stream(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    manager.DoStream(&stream, version);
    // Filled on success as well, with an empty text, so an old reason does not linger in the
    // caller's string.
    if (reason)
        *reason = stream.Failed() ? stream.GetReason().GetText() : "";
    return !stream.Failed() && stream.GetPosition() == static_cast<int>(bytes.size());
}

TEST_F(MoodletManagers, ARoundTripRestoresTheMoodAfterTheFirstUpdate)
{
    Manager().UpdateMoodlets(0);
    // One of each kind the record holds: timed, paused, from a source, waiting on a timer, and
    // passive. Four of them are held instances, and the delayed one is counted among the timers.
    ASSERT_TRUE(Manager().AddElement(kSore, -20, 500, 3));
    ASSERT_TRUE(Manager().AddElementPaused(kComfy, 4));
    ASSERT_TRUE(Manager().AddElement(kRelation, -7, 5, 77, false));
    ASSERT_TRUE(Manager().AddElement(kDelayed, 0u));
    Manager().HandlePassiveMoodlets({{kGloomy, 9}});
    float before[Mood::kMoodAxisCount];
    for (int axis = 0; axis < Mood::kMoodAxisCount; ++axis)
        before[axis] = Target(axis);
    const std::vector<unsigned char> bytes = Write(Manager(), 200);

    Neighbor loaded(42, nullptr);
    loaded.InitializeManagers();
    MoodletManager& manager = *GetMoodletManager(&loaded);
    ASSERT_TRUE(Read(manager, bytes, 200));
    EXPECT_EQ(manager.GetInstances().size(), 4u);
    EXPECT_TRUE(manager.GetElement(kComfy)->mPaused);
    EXPECT_EQ(manager.GetElement(kSore)->mOrigin, 3u);
    EXPECT_EQ(manager.GetTimers().size(), 1u);
    ASSERT_EQ(manager.GetSources().count(kRelation), 1u);
    EXPECT_EQ(manager.GetSources().at(kRelation)->other.front()->mood, -7) << "the list's maximum";
    EXPECT_EQ(manager.GetPassiveMoodlets().size(), 1u);
    // Writing the loaded state again before any update has to give identical bytes, which shows
    // that loading alone lost and changed nothing.
    EXPECT_EQ(Write(manager, 200), bytes);
    // The loaded moodlets reach the axes with this update; the targets are compared after it and
    // not right after the read.
    manager.UpdateMoodlets(0);
    for (int axis = 0; axis < Mood::kMoodAxisCount; ++axis)
        EXPECT_FLOAT_EQ(Mood::GetMoodManager(&loaded)->GetAxisTarget(static_cast<Mood::MoodAxis>(axis)), before[axis])
            << axis;
}

// A record read over what the manager holds replaces it, and what it brings
// is found again by the calls that take a moodlet away.
TEST_F(MoodletManagers, WhatARecordBringsCanBeTakenAway)
{
    ASSERT_TRUE(Manager().AddElement(kSore, -20, 500, 3));
    ASSERT_TRUE(Manager().AddElement(kDelayed, 0u));
    const std::vector<unsigned char> bytes = Write(Manager(), 200);
    ASSERT_TRUE(Read(Manager(), bytes, 200));
    // The second read lands on a manager already filled by the first. If it appended, there would
    // be two instances and two timers.
    ASSERT_TRUE(Read(Manager(), bytes, 200));
    ASSERT_EQ(Manager().GetInstances().size(), 1u);
    ASSERT_EQ(Manager().GetTimers().size(), 1u);

    Manager().RemoveElement(kSore);
    Manager().RemoveElement(kDelayed);
    EXPECT_TRUE(Manager().GetInstances().empty());
    EXPECT_TRUE(Manager().GetTimers().empty());

    // Adding the name again after its removal shows that no trace of the loaded one is left to
    // block or double it.
    ASSERT_TRUE(Manager().AddElement(kSore, -20, 500, 3));
    ASSERT_NE(Manager().GetElement(kSore), nullptr);
    Manager().RemoveElement(kSore);
    EXPECT_TRUE(Manager().GetInstances().empty());
}

// A reader of the held moodlets skips a manager whose stamp it has seen:
// every way a moodlet joins must move the stamp, and no two managers share
// one.
TEST_F(MoodletManagers, TheAdditionStampMovesWithEveryMoodletThatJoins)
{
    Neighbor other(42, nullptr);
    other.InitializeManagers();
    MoodletManager& read = *GetMoodletManager(&other);
    // Two fresh managers already differ, so a reader that remembers one stamp cannot mistake one
    // manager for the other.
    EXPECT_NE(read.GetAdditionStamp(), Manager().GetAdditionStamp());

    std::uint64_t stamp = Manager().GetAdditionStamp();
    ASSERT_TRUE(Manager().AddElement(kSore, -20, 100, 1));
    EXPECT_NE(Manager().GetAdditionStamp(), stamp);
    stamp = Manager().GetAdditionStamp();
    // A second one, and a delayed one once its minutes have passed.
    ASSERT_TRUE(Manager().AddElement(kComfy, 10, 60, 2));
    EXPECT_NE(Manager().GetAdditionStamp(), stamp);
    stamp = Manager().GetAdditionStamp();
    ASSERT_TRUE(Manager().AddElement(kDelayed, 0u));
    // 1800 s is the row's delay, so the moodlet joins inside the update. The stamp has to move
    // there too, with no add call made at that moment.
    Manager().UpdateMoodlets(1800);
    ASSERT_TRUE(Manager().HasElement(kDelayed));
    EXPECT_NE(Manager().GetAdditionStamp(), stamp);

    const std::uint64_t before = read.GetAdditionStamp();
    ASSERT_TRUE(Read(read, Write(Manager(), 200), 200));
    EXPECT_NE(read.GetAdditionStamp(), before);
    // Both now come from one record, yet the stamps still differ: a stamp is not saved or copied
    // along with the moodlets.
    EXPECT_NE(read.GetAdditionStamp(), Manager().GetAdditionStamp());
}

TEST_F(MoodletManagers, RecordsOfEveryLayoutLoad)
{
    MoodletRecordSpec spec;
    spec.held = {{kSore, -20, 300, false, 1}, {kComfy, 10, -1, true, 2}};
    spec.delayed = {{kDelayed, 30, -10, 60}};
    spec.sources = {{kRelation, 501, 4, 6}};
    spec.passive = {{kGloomy, 9}};
    // The versions stand in pairs around changes of layout: 149 has no passive list and 150 has
    // one, 164 has a present word before an instance and 165 does not. Extend the list when the
    // layout changes again.
    for (int version : {149, 150, 164, 165, 166, 167, 200})
    {
        const std::vector<unsigned char> bytes = WriteMoodletRecord(spec, version);
        Neighbor loaded(42, nullptr);
        loaded.InitializeManagers();
        MoodletManager& manager = *GetMoodletManager(&loaded);
        ASSERT_TRUE(Read(manager, bytes, version)) << version;
        // Four instances come from two held rows, since the moodlet of the source and the passive
        // one are held as well. That is so in version 149 too, where the passive list itself is
        // missing.
        EXPECT_EQ(manager.GetInstances().size(), 4u) << version;
        EXPECT_EQ(manager.GetTimers().size(), 1u) << version;
        EXPECT_EQ(manager.GetPassiveMoodlets().size(), version >= 150 ? 1u : 0u) << version;
        EXPECT_EQ(Write(manager, version), bytes) << version;
    }
}

TEST(MoodletRecord, TheRecordsBytes)
{
    // The axis is not part of the spec; the 1 in the expected bytes comes from this row.
    MoodletTable table({MoodletTable::Row(kSore, -20, 1, 10)});
    MoodletRecordSpec spec;
    spec.held = {{kSore, -20, 300, true, 5}};
    // Words are little-endian and the two flags take one byte each. An instance is 26 bytes, six
    // words and two flags, so the record is 4 + 26 + 6 * 4 = 54 bytes. Other tests here rely on
    // these offsets.
    const std::vector<unsigned char> expected = {
        1,    0,    0,    0,    // one instance
        92,   0,    0,    0,    // its name
        0xEC, 0xFF, 0xFF, 0xFF, // effect -20
        0xEC, 0xFF, 0xFF, 0xFF, // applied -20
        0x2C, 1,    0,    0,    // 300 s left
        1,                      // paused
        0,                      // not to solve
        1,    0,    0,    0,    // axis 1
        5,    0,    0,    0,    // origin 5
        0,    0,    0,    0,    // no timers
        0,    0,    0,    0,    // no sources
        0,    0,    0,    0,    // no passive moodlets
        0,    0,    0,    0,    // no-romance time
        0,    0,    0,    0,    // outdoors time
        0,    0,    0,    0,    // dry time
    };
    EXPECT_EQ(WriteMoodletRecord(spec, 200), expected);
}

TEST_F(MoodletManagers, AnUnknownNameIsSkippedWhole)
{
    MoodletRecordSpec spec;
    spec.held = {{kSore, -20, 300, false, 1}, {kComfy, 10, 60, false, 2}};
    for (int version : {164, 200})
    {
        std::vector<unsigned char> bytes = WriteMoodletRecord(spec, version);
        // The first instance's name, after the count (and the present word).
        bytes[version < 165 ? 8 : 4] = 250;
        Neighbor loaded(42, nullptr);
        loaded.InitializeManagers();
        MoodletManager& manager = *GetMoodletManager(&loaded);
        ASSERT_TRUE(Read(manager, bytes, version)) << version;
        ASSERT_EQ(manager.GetInstances().size(), 1u) << version;
        EXPECT_EQ(manager.GetElement(kComfy)->mOrigin, 2u) << version;
    }
}

TEST_F(MoodletManagers, CountsAreCheckedBeforeAnythingIsKept)
{
    // In the first five rows a count promises more entries than the remaining bytes can hold, the
    // first with the largest int. In the last the counts are believable but the bytes end too
    // soon, which is a different reason.
    const struct
    {
        const char* name;
        std::vector<unsigned char> bytes;
        int version;
        const char* reason;
    } rows[] = {
        {"instances", {0xFF, 0xFF, 0xFF, 0x7F}, 200, "entries"},
        {"old instances", {9, 0, 0, 0, 1, 0, 0, 0}, 149, "entries"},
        {"timers", {0, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0}, 200, "entries"},
        {"sources", {0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0}, 200, "entries"},
        {"passive", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0}, 200, "entries"},
        {"cut",
         {1, 0, 0, 0, 92, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         200,
         "bytes wanted"},
    };
    for (const auto& row : rows)
    {
        // From the second round on this meets the moodlet already held, so the count stays 1
        // throughout. A read that cleared the manager before checking would leave 0.
        Manager().AddElement(kGloomy, 0u);
        std::string reason;
        EXPECT_FALSE(Read(Manager(), row.bytes, row.version, &reason)) << row.name;
        EXPECT_NE(reason.find(row.reason), std::string::npos) << row.name << ": " << reason;
        EXPECT_EQ(Manager().GetInstances().size(), 1u) << row.name << ": a refused record keeps what was held";
    }
}

TEST_F(MoodletManagers, AnAxisBeyondTheSixIsKeptAndMovesNoAxis)
{
    // One kSore instance with effect and applied value -20, no timeout and axis 9. These are 30
    // bytes, and the 24 zeros added next are the three empty counts and the three times.
    std::vector<unsigned char> bytes = {1,    0,    0,    0,    92,   0, 0, 0, 0xEC, 0xFF, 0xFF, 0xFF, 0xEC, 0xFF, 0xFF,
                                        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 9, 0,    0,    0,    0,    0,    0,    0};
    bytes.resize(bytes.size() + 24, 0);
    Neighbor loaded(42, nullptr);
    loaded.InitializeManagers();
    MoodletManager& manager = *GetMoodletManager(&loaded);
    ASSERT_TRUE(Read(manager, bytes, 200));
    manager.UpdateMoodlets(0);
    for (int axis = 0; axis < Mood::kMoodAxisCount; ++axis)
        EXPECT_EQ(Mood::GetMoodManager(&loaded)->GetAxisTarget(static_cast<Mood::MoodAxis>(axis)), 0.0f);
    // The odd axis is written back as it came, not clamped, so the bytes match even though no axis
    // moved.
    EXPECT_EQ(Write(manager, 200), bytes);
}

TEST_F(MoodletManagers, ASavedTimeAtTheEndOfTheRangeRunsOutWithoutWrapping)
{
    MoodletRecordSpec spec;
    spec.held = {{kSore, -20, INT_MIN, false, 1}};
    Neighbor loaded(42, nullptr);
    loaded.InitializeManagers();
    MoodletManager& manager = *GetMoodletManager(&loaded);
    ASSERT_TRUE(Read(manager, WriteMoodletRecord(spec, 200), 200));
    // Subtracting 60 from INT_MIN would overflow, which is undefined for a signed int. Wrapped, it
    // would give 2147483588 s, and the moodlet would stay for ages instead of going now.
    manager.UpdateMoodlets(60);
    EXPECT_FALSE(manager.HasElement(kSore));
}

TEST_F(MoodletManagers, TheDumpDescribesARecord)
{
    MoodletRecordSpec spec;
    spec.held = {{kSore, -20, 300, false, 1}};
    // The spec gives the delay in minutes, so 30 here appears as 1800 s in the text, while the 60
    // is already in seconds.
    spec.delayed = {{kDelayed, 30, -10, 60}};
    bool passes = false;
    const std::string text = DescribeMoodletRecord(WriteMoodletRecord(spec, 200), 200, &passes);
    EXPECT_TRUE(passes);
    EXPECT_NE(text.find("moodlet 92: effect -20 on axis 1, 300 s left, origin 1"), std::string::npos) << text;
    EXPECT_NE(text.find("delayed 100: arrives in 1800 s, effect -10 for 60 s"), std::string::npos) << text;
    // Two bytes are too few even for the first count. The flag still holds true from the call
    // before, so this also checks that a refusal sets it to false.
    EXPECT_NE(DescribeMoodletRecord({1, 0}, 200, &passes).find("refused"), std::string::npos);
    EXPECT_FALSE(passes);
}

} // namespace
