// The non-player looks: how many numbers each draw takes, what the dress sets
// hold afterwards, and what each species may come out as.
#include "appearance/npc/NpcTextureRandomizer.h"
#include "appearance/record/MakUtils.h"
#include "tests/appearance/ScriptedRand.h"
#include "tests/appearance/record/MakRecordFixture.h"

#include <cstring>
#include <string>

using namespace recordtest;
using apptest::ScriptedRand;

namespace
{

// The demo database, and the record's own services, so that the record
// calls the real randomizer.
class NpcLooks : public testing::Test
{
protected:
    NpcLooks() { SetMakGameServices(&database); }
    // Records are locals of the test bodies, so they are gone before the services are withdrawn
    // here.
    ~NpcLooks() override { SetMakGameServices(nullptr); }

    // The chosen face table is kept inside this object between calls, so a test that runs single
    // steps has to choose a table before the steps that read it.
    static NpcTextureRandomizer::Impl& Impl() { return NpcTextureRandomizer::GetInstance()->GetImpl(); }

    // Reads the stored dress set, not the pieces being worn. A change made to the worn look has to
    // be saved with SaveCurrentDressSet before it is looked for here.
    static bool IsNude(const MakTavDescription& record, int dressSet, int part)
    {
        return record.GetDressSet(dressSet).clothingSet[part] ==
               record.GetBodyPart(part)->GetNudeClothingSetIndex(record.GetSpecies());
    }

    Database database;
};

TEST_F(NpcLooks, OneNameListsDrawNothing)
{
    const char* const one[] = {"amShoesSomething_1"};
    const char* const none[] = {"none"};
    const char* const two[] = {"a_1", "none"};
    struct Case
    {
        TextureTableInfo info;
        // The number the scripted generator hands out; it must stay unused when the list has fewer
        // than two names.
        int script;
        // Null stands for no texture, which is the result both for a drawn "none" and for an empty
        // list.
        const char* expected;
        int draws;
    };
    // With two names, 0 picks "a_1" and 3 picks index 3 % 2 = 1, which is "none" and so comes back
    // as null. The 7 given to the one-name lists would show up in the draw count if it were taken.
    for (const Case& c :
         {Case{{one, 1}, 7, "amShoesSomething_1", 0}, Case{{none, 1}, 7, nullptr, 0}, Case{{two, 2}, 0, "a_1", 1},
          Case{{two, 2}, 3, nullptr, 1}, Case{{nullptr, 0}, 0, nullptr, 0}})
    {
        ScriptedRand rand({c.script});
        const char* got = NpcTextureRandomizer::Impl::GetRandomTexture(c.info);
        if (c.expected)
        {
            ASSERT_NE(got, nullptr);
            EXPECT_STREQ(got, c.expected);
        }
        else
        {
            EXPECT_EQ(got, nullptr);
        }
        // The draw counts of the later tests rest on this rule: a list takes a number only if it
        // holds more than one name.
        EXPECT_EQ(rand.Drawn(), c.draws) << c.info.count;
    }
}

TEST_F(NpcLooks, RepeatedNamesWeighTheDraw)
{
    const char* const nine[] = {"a", "b", "c", "d", "b", "e", "f", "g", "h"};
    const TextureTableInfo info{nine, 9};
    std::vector<int> script;
    // The numbers 0 to 35 reach each of the nine indices four times when reduced modulo 9. "b"
    // stands at indices 1 and 4, so it must come out eight times.
    for (int n = 0; n < 9 * 4; ++n)
        script.push_back(n);
    ScriptedRand rand(script);
    int bees = 0;
    for (int n = 0; n < 9 * 4; ++n)
        bees += std::strcmp(NpcTextureRandomizer::Impl::GetRandomTexture(info), "b") == 0;
    EXPECT_EQ(bees, 2 * 4);
}

// A child: skin, face table, eyes, eyebrows, the make-up or beard test and
// the tattoo test one number each, however the tests come out (their lists
// hold only "none"); then one number per clothing list longer than one.
struct ChildCase
{
    int species;
    // How many of the species' clothing lists hold more than one name, as one-name lists take no
    // number.
    int clothesDraws;
};

class ChildLooks : public NpcLooks, public testing::WithParamInterface<ChildCase>
{
};

TEST_P(ChildLooks, CountDrawsAndWearNoBeardMakeUpOrTattoo)
{
    // The casual, formal and sport lists of children longer than one.
    const ChildCase& c = GetParam();
    // Both outcomes must give the same count: a passed test leads to a list holding just "none",
    // which takes no further number.
    for (int pass : {0, 99})
    {
        MakTavDescription record(c.species);
        // Every test passes with 0 and fails with 99.
        ScriptedRand rand(std::vector<int>(40, pass));
        NpcTextureRandomizer::GetInstance()->Randomize(&record);
        // Choosing the face table takes a number even though a child has one table, unlike drawing
        // from a one-name list. The totals are 6 + 5 = 11 for boys and 6 + 7 = 13 for girls, well
        // within the 40 scripted numbers.
        EXPECT_EQ(rand.Drawn(), 6 + c.clothesDraws) << pass;
        EXPECT_EQ(Impl().GetFaceTableIndex(), 0u);
        // Walks the parts by number, so the tattoo parts must stay consecutive in the enumeration;
        // the make-up loop below relies on the same.
        for (int part = Character::kTattooBack; part <= Character::kTattooRightLeg; ++part)
            EXPECT_STREQ(record.GetBodyPart(part)->GetClothingSetName(), "none") << part;
        for (int part = Character::kMakeUpEyes; part <= Character::kMakeUpFace; ++part)
            EXPECT_STREQ(record.GetBodyPart(part)->GetClothingSetName(), "none") << part;
        EXPECT_STREQ(record.GetBodyPart(Character::kFacialFeature)->GetClothingSetName(), "none");
        // The eyebrows come from the child's one face table, any colour.
        EXPECT_EQ(std::string(record.GetBodyPart(Character::kEyebrows)->GetClothingSetName()), "npc_EyebrowsBasic");
    }
}

INSTANTIATE_TEST_SUITE_P(Children, ChildLooks,
                         // casual 3 + formal 1 + sport 1 for boys; girls
                         // add one for their swim shoes and torso.
                         testing::Values(ChildCase{Character::kChildMale, 5}, ChildCase{Character::kChildFemale, 7}));

TEST_F(NpcLooks, AChildsEyebrowsTakeEveryColourOfItsOneTable)
{
    // A set, so a colour that came out twice would leave fewer than three members.
    std::set<unsigned char> colours;
    for (int drawn = 0; drawn < 3; ++drawn)
    {
        MakTavDescription record(Character::kChildFemale);
        // skin, face table (any number picks the one table), eyes, eyebrows.
        ScriptedRand rand({0, 5, 0, drawn});
        NpcTextureRandomizer::Impl& impl = Impl();
        const NPCTextureTables& tables = *impl.GetTextureTables(Character::kChildFemale);
        // The script is handed out by position, so these steps must keep this order for the last
        // number to reach the eyebrows. The face table also has to be chosen before RandomizeHair,
        // which takes the eyebrows from it.
        impl.RandomizeSkin(record, tables);
        impl.ChooseRandomFaceTable(tables);
        impl.RandomizeEyesColor(record, tables);
        impl.RandomizeHair(record, tables);
        EXPECT_EQ(rand.Drawn(), 4);
        EXPECT_EQ(impl.GetFaceTableIndex(), 0u);
        colours.insert(record.GetHairColor());
    }
    EXPECT_EQ(colours.size(), 3u);
}

TEST_F(NpcLooks, MaleBeardTestAndFemaleMakeUpTest)
{
    struct Case
    {
        int species;
        // The number given to the percentage test, which passes when it is below the limit: 49
        // passes at 50 % and 50 fails, 9 passes at 10 % and 10 fails.
        int test;
        bool worn;
    };
    // 50 % for a beard, 10 % for make-up; a drawn name past "none".
    for (const Case& c : {Case{Character::kAdultMale, 49, true}, Case{Character::kAdultMale, 50, false},
                          Case{Character::kAdultFemale, 9, true}, Case{Character::kAdultFemale, 10, false}})
    {
        MakTavDescription record(c.species);
        NpcTextureRandomizer::Impl& impl = Impl();
        const NPCTextureTables& tables = *impl.GetTextureTables(c.species);
        // In order: the face table, the percentage test, then the name. The 1 picks the entry
        // after "none" at index 0, so a passed test visibly puts something on.
        ScriptedRand rand({0, c.test, 1});
        impl.ChooseRandomFaceTable(tables);
        if (c.species == Character::kAdultMale)
        {
            impl.RandomizeBeard(record, tables);
            EXPECT_EQ(std::string(record.GetBodyPart(Character::kFacialFeature)->GetClothingSetName()) != "none",
                      c.worn);
        }
        else
        {
            impl.RandomizeMakeup(record, tables);
            // One make-up part is enough, since the single name drawn need not touch the others.
            bool any = false;
            for (int part = Character::kMakeUpEyes; part <= Character::kMakeUpFace; ++part)
                any = any || std::string(record.GetBodyPart(part)->GetClothingSetName()) != "none";
            EXPECT_EQ(any, c.worn);
        }
        // A failed test ends the step early and leaves the third number undrawn.
        EXPECT_EQ(rand.Drawn(), c.worn ? 3 : 2);
    }
}

class ClothesLooks : public NpcLooks, public testing::WithParamInterface<int>
{
};

TEST_P(ClothesLooks, EveryDressSetNewAndTheCurrentOneWorn)
{
    // The dress set that is selected while the clothes are drawn; the suite runs once for each of
    // the five.
    const unsigned int current = static_cast<unsigned int>(GetParam());
    MakTavDescription record(Character::kAdultFemale);
    // Mittens and tights are planted in every dress set beforehand. Finding gloves and stockings
    // nude afterwards then proves that old pieces were cleared, not merely that none were added.
    const unsigned char mittens =
        MakUtils::GetClothingSetIndexByName(Character::kAdultFemale, Character::kGloves, "mittens");
    const unsigned char tights =
        MakUtils::GetClothingSetIndexByName(Character::kAdultFemale, Character::kStockings, "tights");
    for (unsigned int d = 0; d < Tav::kNumDressSets; ++d)
    {
        // Select, dress, save: the setters change the worn look, and the save stores it in the
        // dress set selected at that moment.
        record.SetCurrentDressSet(d);
        record.SetClothingSetIndex(Character::kGloves, mittens);
        record.SetClothingSetIndex(Character::kStockings, tights);
        record.SaveCurrentDressSet();
    }
    record.SetCurrentDressSet(current);
    // No numbers are scripted here, so the checks below have to hold for whatever is drawn.
    NpcTextureRandomizer::GetInstance()->RandomizeClothes(&record);

    // The randomizer fills the other dress sets too, but must end with the same one selected as
    // before.
    EXPECT_EQ(record.GetCurrentDressSet(), current);
    for (int d = 0; d < kDressSets; ++d)
    {
        EXPECT_TRUE(IsNude(record, d, Character::kGloves)) << d;
        EXPECT_TRUE(IsNude(record, d, Character::kStockings)) << d;
        // A woman's torso is never left bare, and every piece is one of the
        // non-player sets.
        EXPECT_FALSE(IsNude(record, d, Character::kTorso)) << d;
        const char* torso = MakUtils::GetClothingSetData(Character::kAdultFemale, Character::kTorso,
                                                         record.GetDressSet(d).clothingSet[Character::kTorso])
                                .name();
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means the name begins with "npc_".
        EXPECT_EQ(std::string(torso).rfind("npc_", 0), 0u) << d << " " << torso;
    }
    for (int part : {Character::kTorso, Character::kLowerBody, Character::kShoes, Character::kGloves})
    {
        // The worn look is held apart from the stored dress sets, so it has to be brought in line
        // with the newly drawn current set. Otherwise the person would go on wearing the old
        // clothes or those of another set.
        EXPECT_EQ(record.GetClothingSetIndex(part), record.GetDressSet(current).clothingSet[part]) << part;
        EXPECT_EQ(record.GetTextureIndex(part), record.GetDressSet(current).texture[part]) << part;
    }
}

INSTANTIATE_TEST_SUITE_P(CurrentSet, ClothesLooks,
                         testing::Values(Tav::kCasual, Tav::kFormal, Tav::kSleep, Tav::kSport, Tav::kSwim));

TEST_F(NpcLooks, DressSetsInTheirOrder)
{
    // Casual, formal, sport, swim, sleep: the adult male's clothing lists
    // longer than one, in the order they draw.
    MakTavDescription record(Character::kAdultMale);
    // casual shoes 4, lower 9, torso 26; formal torso 4; sport 4, 4, 3;
    // swim lower 3, torso 2; sleep torso 4.
    ScriptedRand rand({1, 2, 3, 1, 0, 1, 2, 2, 1, 3});
    // The script splits into 1, 2, 3 for casual, 1 for the formal torso, 0, 1, 2 for sport, 2, 1
    // for swim and 3 for sleep. One extra or missing draw shifts the numbers after it, so a change
    // to a list's length or to the order shows up in the names below.
    NpcTextureRandomizer::GetInstance()->RandomizeClothes(&record);
    EXPECT_EQ(rand.Drawn(), 10);
    EXPECT_EQ(rand.Left(), 0u);
    // Turns the stored indices back into "set name/texture number", so that the expectations do
    // not depend on where a set stands in the database.
    auto name = [&](int set, int part) {
        const Tav::DressSetInfo& info = record.GetDressSet(set);
        const Tav::BodyPartGeometryQLM6 data =
            MakUtils::GetClothingSetData(Character::kAdultMale, part, info.clothingSet[part]);
        return std::string(data.name()) + "/" + std::to_string(info.texture[part]);
    };
    EXPECT_EQ(name(Tav::kCasual, Character::kShoes), "npc_ShoesAnkleALowFlatRound02_sneakerSkateSuede/0");
    EXPECT_EQ(name(Tav::kCasual, Character::kLowerBody), "npc_BottomPantsSuspender_slacks/0");
    EXPECT_EQ(name(Tav::kCasual, Character::kTorso), "npc_TopJacketHoodie_shirt/0");
    EXPECT_EQ(name(Tav::kFormal, Character::kTorso), "npc_BodyTuxedoTails/1");
    // The formal lower body and, below, the swim shoes end up nude without taking a number from
    // the script.
    EXPECT_TRUE(IsNude(record, Tav::kFormal, Character::kLowerBody));
    EXPECT_EQ(name(Tav::kSport, Character::kShoes), "npc_ShoesAnkleALowFlatRound01_sneakerRunnerFabric/0");
    EXPECT_EQ(name(Tav::kSport, Character::kLowerBody), "npc_BottomPantsLoose_athletic/1");
    EXPECT_EQ(name(Tav::kSport, Character::kTorso), "npc_TopShirtFitted_tank/2");
    EXPECT_TRUE(IsNude(record, Tav::kSwim, Character::kShoes));
    EXPECT_EQ(name(Tav::kSwim, Character::kLowerBody), "npc_BottomShortsSwimTrunks/0");
    EXPECT_EQ(name(Tav::kSwim, Character::kTorso), "npc_TopShirtFitted_tank/0");
    EXPECT_EQ(name(Tav::kSleep, Character::kTorso), "npc_BodyPajamas/3");
}

TEST_F(NpcLooks, ARecordOfNoSpeciesIsLeftAlone)
{
    MakTavDescription record(Character::kAdultMale);
    // Clearing the age leaves the record without a species, which the assertion below confirms
    // before anything is tested.
    record.SetAge(0);
    ASSERT_EQ(record.GetSpecies(), Character::kNoSpecies);
    // The record written out as bytes, so that a change to any written field is noticed, not just
    // one to the clothes.
    const std::vector<unsigned char> before = Write(record);
    // An empty script: the randomizer has to return before its first draw.
    ScriptedRand rand({});
    NpcTextureRandomizer::GetInstance()->Randomize(&record);
    NpcTextureRandomizer::GetInstance()->RandomizeClothes(&record);
    EXPECT_EQ(Write(record), before);
    EXPECT_EQ(rand.Drawn(), 0);
}

TEST_F(NpcLooks, VerifyESRBRedressesABareSwimTorso)
{
    MakTavDescription record(Character::kAdultFemale);
    record.SetCurrentDressSet(Tav::kSwim);
    record.GetBodyPart(Character::kTorso)->SetToNude();
    record.SaveCurrentDressSet();
    // Casual is selected again after the bare torso is saved, so the fault sits in a stored set
    // that is not being worn. The check must therefore look through the stored sets and leave the
    // selection as it was.
    record.SetCurrentDressSet(Tav::kCasual);
    ASSERT_TRUE(IsNude(record, Tav::kSwim, Character::kTorso));
    record.VerifyESRB();
    EXPECT_FALSE(IsNude(record, Tav::kSwim, Character::kTorso));
    EXPECT_EQ(record.GetCurrentDressSet(), static_cast<unsigned int>(Tav::kCasual));
}

TEST_F(NpcLooks, ANonPlayerRecordsRandomLookComesFromTheLists)
{
    // Flow state 0 (no game running): the record's random look is a
    // non-player one.
    for (int species = 0; species < Character::kNumSpecies; ++species)
    {
        for (int seed = 1; seed <= 5; ++seed)
        {
            // Seeds the real generator, so that a failing species and seed can be run again with
            // the same library.
            std::srand(static_cast<unsigned int>(seed));
            MakTavDescription record(species);
            record.Randomize(true);
            const std::string brows = record.GetBodyPart(Character::kEyebrows)->GetClothingSetName();
            EXPECT_EQ(brows.rfind("npc_", 0), 0u) << species << " " << brows;
            // Non-player looks use skin colours 0 to 2.
            EXPECT_LT(record.GetSkinColor(), 3) << species;
            for (int d = 0; d < kDressSets; ++d)
            {
                const unsigned char torso = record.GetDressSet(d).clothingSet[Character::kTorso];
                // A bare torso is an allowed result here, unlike for the adult woman above, and
                // the nude set's name is not held to the prefix.
                if (IsNude(record, d, Character::kTorso))
                    continue;
                const std::string name = MakUtils::GetClothingSetData(species, Character::kTorso, torso).name();
                EXPECT_EQ(name.rfind("npc_", 0), 0u) << species << " " << d << " " << name;
            }
        }
    }
}

} // namespace

namespace
{

TEST_F(NpcLooks, AResidentGrowingUpGetsTheClothesOfItsNewAge)
{
    MakTavDescription record(Character::kTeenFemale);
    NpcTextureRandomizer::GetInstance()->Randomize(&record);
    // The new age turns the teenager into an adult. Clothing indices are counted per species, so
    // those drawn for the teenager no longer name the same clothes and must be drawn afresh by the
    // next call.
    record.UpdateAgeRelatedData(Character::kFemale | Character::kYoungAdult);
    ASSERT_EQ(record.GetSpecies(), Character::kAdultFemale);
    record.RandomizeNPCDescForNewAgeType();
    for (int d = 0; d < kDressSets; ++d)
    {
        // Looked up among the adult's sets, as the indices now have to be valid for the new
        // species.
        const std::string torso = MakUtils::GetClothingSetData(Character::kAdultFemale, Character::kTorso,
                                                               record.GetDressSet(d).clothingSet[Character::kTorso])
                                      .name();
        EXPECT_EQ(torso.rfind("npc_", 0), 0u) << d << " " << torso;
    }
}

TEST_F(NpcLooks, PregnancyClothesOfTheCurrentDressSet)
{
    struct Case
    {
        unsigned int dressSet;
        bool maternity;
    };
    // The demo has maternity clothes for every day only.
    for (const Case& c : {Case{Tav::kCasual, true}, Case{Tav::kFormal, false}})
    {
        MakTavDescription record(Character::kAdultFemale);
        record.SetCurrentDressSet(c.dressSet);
        // Read before the call, to show afterwards that a dress set without maternity clothes
        // keeps what it had.
        const unsigned char torso = record.GetClothingSetIndex(Character::kTorso);
        record.WearRandomPregnancyClothes();
        // Torso and lower body must agree: both carry the maternity flag or neither does.
        for (int part : {Character::kTorso, Character::kLowerBody})
            EXPECT_EQ((record.GetBodyPart(part)->GetClothingFlags() & Tav::kMaternity) != 0, c.maternity) << part;
        if (!c.maternity)
        {
            EXPECT_EQ(record.GetClothingSetIndex(Character::kTorso), torso);
        }
    }
}

} // namespace
