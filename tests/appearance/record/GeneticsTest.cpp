// A child's looks and traits from its parents, over scripted random numbers.
#include "appearance/record/Genetics.h"
#include "appearance/record/MakUtils.h"
#include "simulation/base/common/CommodityKind.h"
#include "tests/appearance/ScriptedRand.h"
#include "tests/appearance/record/MakRecordFixture.h"
#include "tests/simulation/town/TraitTable.h"

#include <algorithm>
#include <string>

using namespace recordtest;
using apptest::ScriptedRand;

namespace
{

// Drives Genetics with fixed random numbers and checks what a child gets from two parents. Genes
// sets up the three records; a test gives the parents their looks or traits, puts a ScriptedRand
// in place, calls one selection step and reads the child. The script is not passed to the step, so
// it must be alive during the call. Where traits are involved, a TraitTable built from Rows must
// be in place before any are added.
unsigned int Kind(int trait)
{
    return static_cast<unsigned int>(Simulation::TraitKind(trait));
}

class Genes : public Record
{
protected:
    // The members below already have their species. Clearing sets the age and gender flags and
    // gives every test the same start: two young adults and a boy.
    Genes()
    {
        father.ClearTav(Character::kMale | Character::kYoungAdult, false, true);
        mother.ClearTav(Character::kFemale | Character::kYoungAdult, false, true);
        child.ClearTav(Character::kMale | Character::kChild, false, true);
    }

    // The genetics object belongs to the record, so what a selection step writes through it is
    // read back from `child`.
    Genetics& Child() { return *child.GetGenetics(); }
    const Genetics& Father() { return *father.GetGenetics(); }
    const Genetics& Mother() { return *mother.GetGenetics(); }

    MakTavDescription father{Character::kAdultMale};
    MakTavDescription mother{Character::kAdultFemale};
    MakTavDescription child{Character::kChildMale};
};

// Every trait of kinds 0 to 52 a row; `visible` for all but the ones listed.
std::string Rows(int visible, const std::vector<int>& childish = {})
{
    std::string rows;
    for (int k = 0; k < 53; ++k)
    {
        // Kinds listed in `childish` are written with visible 1 whatever `visible` is. Rows(4,
        // {9}) thus leaves kind 9 as the one a child may show.
        const bool young = std::find(childish.begin(), childish.end(), k) != childish.end();
        rows += (rows.empty() ? "" : ",") +
                towntest::TraitTable::Row(Kind(k), "[]", ", \"visible\": " + std::to_string(young ? 1 : visible));
    }
    return rows;
}

struct SkinCase
{
    const char* name;
    unsigned char fatherColour, fatherTone, motherColour, motherTone;
    std::vector<int> script;
    unsigned char colour, tone;
    // How many random numbers the step may use. One draw too many would go unseen in the result,
    // yet shift every later choice.
    int draws;
};

// Genes is already a test fixture, so only the parameter interface is added. TestWithParam would
// bring in a second testing::Test base.
class SkinGenes : public Genes, public testing::WithParamInterface<SkinCase>
{
};

TEST_P(SkinGenes, ComeFromTheParents)
{
    const SkinCase& c = GetParam();
    father.SkinColor() = c.fatherColour;
    father.SkinTone() = c.fatherTone;
    mother.SkinColor() = c.motherColour;
    mother.SkinTone() = c.motherTone;
    ScriptedRand rand(c.script);
    Child().SelectSkinGenes(Father(), Mother());
    EXPECT_EQ(child.GetSkinColor(), c.colour);
    EXPECT_EQ(child.GetSkinTone(), c.tone);
    EXPECT_EQ(rand.Drawn(), c.draws);
}

// With two parents of one sort, the second number is reduced to the span of tones and added to the
// lower one. For tones 1 and 4 a draw of 6 gives 6 mod 4 = 2, so tone 3. For tones 0 and 3 a draw
// of 2 gives tone 2. Mixed pairs use a single draw: an even number takes the father's colour, an
// odd one the mother's.
INSTANTIATE_TEST_SUITE_P(Table, SkinGenes,
                         testing::Values(
                             // Both light: a colour of one, a tone anywhere from 1 to 4.
                             SkinCase{"LightLowestTone", 1, 1, 1, 4, {0, 0}, 1, 1, 2},
                             SkinCase{"LightHighestTone", 1, 4, 1, 1, {1, 3}, 1, 4, 2},
                             SkinCase{"LightToneWraps", 1, 1, 1, 4, {0, 6}, 1, 3, 2},
                             SkinCase{"BothDark", 2, 0, 2, 3, {1, 2}, 2, 2, 2},
                             // Dark and light: the tone goes to the end of the colour drawn.
                             SkinCase{"DarkChildOfDarkAndLight", 2, 3, 0, 3, {0}, 2, 0, 1},
                             SkinCase{"LightChildOfDarkAndLight", 2, 3, 0, 3, {1}, 0, 5, 1},
                             SkinCase{"LightChildOfLightAndDark", 0, 1, 2, 4, {0}, 0, 5, 1},
                             // Colour 3 is neither: colour and tone both of one parent.
                             SkinCase{"NeitherFromFather", 3, 4, 0, 1, {0}, 3, 4, 1},
                             SkinCase{"NeitherFromMother", 3, 4, 0, 1, {1}, 0, 1, 1},
                             SkinCase{"NeitherWithDark", 2, 2, 3, 5, {1}, 3, 5, 1}),
                         [](const testing::TestParamInfo<SkinCase>& row) { return std::string(row.param.name); });

TEST_F(Genes, FaceIsOneParentsAndBodyLiesBetween)
{
    for (int r = 0; r < Tav::kNumMorphTargetRegions; ++r)
    {
        // The father's values are all positive and the mother's all negative: 0.1 and -0.2 in
        // region 0, 0.5 and -1.0 in region 4. No region can be mistaken for the other parent's,
        // and the mother's value is always the lower bound.
        father.MorphTargetValue(r) = 0.1f * static_cast<float>(r + 1);
        mother.MorphTargetValue(r) = -0.2f * static_cast<float>(r + 1);
    }
    {
        // One number for each of the four face regions, even for the father and odd for the
        // mother. 0, 1, 3, 2 therefore gives father, mother, mother, father.
        ScriptedRand rand({0, 1, 3, 2});
        Child().SelectFacialTraits(Father(), Mother());
        EXPECT_EQ(child.GetMorphTargetValue(0), father.GetMorphTargetValue(0));
        EXPECT_EQ(child.GetMorphTargetValue(1), mother.GetMorphTargetValue(1));
        EXPECT_EQ(child.GetMorphTargetValue(2), mother.GetMorphTargetValue(2));
        EXPECT_EQ(child.GetMorphTargetValue(3), father.GetMorphTargetValue(3));
        EXPECT_EQ(rand.Drawn(), 4);
    }
    {
        // The lowest and highest numbers reach the parents' values; the
        // host's numbers past 15 bits still land between them.
        ScriptedRand rand({0, 32767, 0x7FFFFFFF});
        // The body step covers regions 4 to 6 with one number each. 0 lands on the lower value,
        // the mother's, and 32767 on the higher, the father's. 0x7FFFFFFF has its low 15 bits all
        // set and lands on the same end as 32767.
        Child().SelectBodyMorph(Father(), Mother());
        EXPECT_FLOAT_EQ(child.GetMorphTargetValue(4), mother.GetMorphTargetValue(4));
        EXPECT_FLOAT_EQ(child.GetMorphTargetValue(5), father.GetMorphTargetValue(5));
        EXPECT_FLOAT_EQ(child.GetMorphTargetValue(6), father.GetMorphTargetValue(6));
    }
    // Numbers beyond 32767 must not push the result outside the parents' range. Dividing
    // 0x40000000 by 32767 directly would give a weight of about 32769 where at most 1 is allowed.
    for (int seed : {0x12345678, 0x40000000, 16383, 0x7FFF8000})
    {
        ScriptedRand rand({seed, seed, seed});
        Child().SelectBodyMorph(Father(), Mother());
        for (int r = 4; r < Tav::kNumMorphTargetRegions; ++r)
        {
            EXPECT_GE(child.GetMorphTargetValue(r), mother.GetMorphTargetValue(r)) << seed << " " << r;
            EXPECT_LE(child.GetMorphTargetValue(r), father.GetMorphTargetValue(r)) << seed << " " << r;
        }
    }
    // Equal parents give exactly their value.
    for (int r = 4; r < Tav::kNumMorphTargetRegions; ++r)
        mother.MorphTargetValue(r) = father.GetMorphTargetValue(r);
    ScriptedRand rand({12345, 777, 32000});
    Child().SelectBodyMorph(Father(), Mother());
    // Compared exactly, not with a float tolerance. A blend that adds a share of each parent could
    // be off by a rounding error, whereas adding a share of a zero difference cannot.
    for (int r = 4; r < Tav::kNumMorphTargetRegions; ++r)
        EXPECT_EQ(child.GetMorphTargetValue(r), father.GetMorphTargetValue(r)) << r;
}

TEST_F(Genes, HairEyesAndCurls)
{
    const unsigned char curly = MakUtils::GetClothingSetIndexByName(Character::kAdultMale, Character::kHair, "curly");
    const unsigned char straight =
        MakUtils::GetClothingSetIndexByName(Character::kAdultFemale, Character::kHair, "short");
    father.SetClothingSetIndex(Character::kHair, curly);
    mother.SetClothingSetIndex(Character::kHair, straight);
    // The cases below mean something only if the parents differ in curls, so the two sets are
    // checked first.
    ASSERT_TRUE(Father().HasCurlyHair());
    ASSERT_FALSE(Mother().HasCurlyHair());
    father.SetHairColor(1);
    mother.SetHairColor(3);
    father.SetEyesColor(2);
    mother.SetEyesColor(0);

    struct Case
    {
        // The numbers are used in this order: hair colour, curls, style. In {1, 0, 5} the odd
        // first number takes the mother's colour 3, the even second one the father's curls, and 5
        // picks among the curly styles.
        std::vector<int> script;
        unsigned char hair;
        bool curly;
        unsigned char eyes;
    };
    // Not curly: bald or short; bald has one colour only, so the draws of
    // straight hair pick the short one.
    for (const Case& c : {Case{{0, 0, 0}, 1, true, 2}, Case{{1, 1, 1}, 3, false, 0}, Case{{1, 0, 5}, 3, true, 2},
                          Case{{0, 3, 7}, 1, false, 0}})
    {
        ScriptedRand rand(c.script);
        Child().SelectHairGenes(Father(), Mother());
        // Works back from the expected eyes to the number that produces them: 0 for the father's
        // colour, 1 for the mother's.
        const std::vector<int> eyes = {c.eyes == father.GetEyesColor() ? 0 : 1};
        EXPECT_EQ(child.GetHairColor(), c.hair);
        EXPECT_EQ((child.GetBodyPart(Character::kHair)->GetClothingFlags() & Tav::kCurlyHair) != 0, c.curly)
            << c.script[1];
        // The style draw is one number among the matching styles.
        EXPECT_EQ(rand.Drawn(), 3);
        // Takes over from `rand`, which is still in scope but has had its three numbers used by
        // the hair step.
        ScriptedRand again(eyes);
        Child().SelectEyesGenes(Father(), Mother());
        EXPECT_EQ(child.GetEyesColor(), c.eyes);
    }
}

TEST_F(Genes, NullParentLeavesTheChild)
{
    // Gives the record something that a premature clearing would lose.
    child.SetHairColor(2);
    const std::vector<unsigned char> before = Write(child);
    // The flags ask for a girl while the record is a boy, so setting up the child before checking
    // the parents would also change the bytes.
    child.CreateFromParents(&father, nullptr, Character::kFemale | Character::kChild);
    child.CreateFromParents(nullptr, &mother, Character::kFemale | Character::kChild);
    EXPECT_EQ(Write(child), before);
}

// No numbers are scripted here, so the expectations must hold for any draw. That is why the
// parents agree in skin and body: with colour 2 and tone 4 on both sides there is just one
// possible outcome.
TEST_F(Genes, ChildOfTwoParents)
{
    towntest::TraitTable table(Rows(1));
    Simulation::TraitManager fathers;
    // The one trait to inherit, since the mother is given none.
    ASSERT_TRUE(fathers.AddTrait(Kind(1)));
    father.SetTraitManager(fathers);
    father.SkinColor() = 2;
    father.SkinTone() = 4;
    mother.SkinColor() = 2;
    mother.SkinTone() = 4;
    for (int r = 4; r < Tav::kNumMorphTargetRegions; ++r)
        father.MorphTargetValue(r) = mother.MorphTargetValue(r) = 0.25f;
    const unsigned int flags = Character::kFemale | Character::kChild;
    child.CreateFromParents(&father, &mother, flags);
    EXPECT_EQ(child.GetAgeGenderFlags(), flags);
    EXPECT_EQ(child.GetSpecies(), Character::kChildFemale);
    EXPECT_EQ(child.GetSkinColor(), 2);
    EXPECT_EQ(child.GetSkinTone(), 4);
    for (int r = 4; r < Tav::kNumMorphTargetRegions; ++r)
        EXPECT_EQ(child.GetMorphTargetValue(r), 0.25f);
    EXPECT_TRUE(child.GetTraitManager().HasTrait(Kind(1)));
    // One trait is inherited and the rest are drawn at random until the limit for these flags is
    // reached.
    EXPECT_EQ(child.GetTraitManager().GetNumTraits(), Simulation::TraitManager::GetMaxTraits(flags));
}

TEST_F(Genes, TraitsAlternateBetweenTheParents)
{
    towntest::TraitTable table(Rows(1));
    Simulation::TraitManager a;
    Simulation::TraitManager b;
    for (int k : {1, 2})
        a.AddTrait(Kind(k));
    // Four traits against the father's two, so that he runs out first and one of hers is left over
    // once the child has five.
    for (int k : {3, 4, 5, 6})
        b.AddTrait(Kind(k));
    father.SetTraitManager(a);
    mother.SetTraitManager(b);
    // All zeros: the father first, and always the first trait left.
    ScriptedRand rand(std::vector<int>(100, 0));
    Child().SelectTraits(Father(), Mother());
    // The father runs out after two; the mother goes on alone.
    EXPECT_EQ(child.GetTraitManager().GetTraits(),
              (std::vector<unsigned int>{Kind(1), Kind(3), Kind(2), Kind(4), Kind(5)}));

    // The mother first when the first number is odd.
    ScriptedRand odd(std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    Child().SelectTraits(Father(), Mother());
    // Having the same parents and five traits again shows that each call starts from an empty
    // list. The mother now leads: 3, then 1, 4, 2, and 5 once the father has none left. Kind 6 is
    // not reached.
    EXPECT_EQ(child.GetTraitManager().GetTraits(),
              (std::vector<unsigned int>{Kind(3), Kind(1), Kind(4), Kind(2), Kind(5)}));
}

TEST_F(Genes, TraitsAChildCannotShowAreNotInheritedAndRandomOnesFill)
{
    // Only kinds 1, 2 and 20 to 30 may be a child's.
    std::vector<int> young = {1, 2};
    // Eleven more kinds fit for a child, far more than the three places left after kinds 1 and 2.
    for (int k = 20; k <= 30; ++k)
        young.push_back(k);
    towntest::TraitTable table(Rows(4, young));
    Simulation::TraitManager a;
    Simulation::TraitManager b;
    a.AddTrait(Kind(1));
    a.AddTrait(Kind(7));
    b.AddTrait(Kind(8));
    b.AddTrait(Kind(2));
    father.SetTraitManager(a);
    mother.SetTraitManager(b);
    // Runs without a script: the inherited traits are certain, but which of kinds 20 to 30 fill
    // the rest is not, so only their fitness is checked.
    Child().SelectTraits(Father(), Mother());
    const Simulation::TraitManager& made = child.GetTraitManager();
    ASSERT_EQ(made.GetNumTraits(), 5);
    EXPECT_TRUE(made.HasTrait(Kind(1)));
    EXPECT_TRUE(made.HasTrait(Kind(2)));
    EXPECT_FALSE(made.HasTrait(Kind(7)));
    EXPECT_FALSE(made.HasTrait(Kind(8)));
    // The rows hold just 1 or 4 here, so a value of at most 2 means the kind came from the `young`
    // list.
    for (unsigned int kind : made.GetTraits())
        EXPECT_LE(Simulation::TraitManager::GetTrait(kind).GetAgeGroupVisible(), 2) << std::hex << kind;
}

TEST_F(Genes, ADictionaryThatCannotFillEndsWithFewer)
{
    // One kind only that a child may show: the random draws find it once
    // and then give up.
    towntest::TraitTable table(Rows(4, {9}));
    // Neither parent is given a trait, so everything comes from the random fill. It has to stop by
    // itself even though five different kinds can never be found.
    Child().SelectTraits(Father(), Mother());
    EXPECT_EQ(child.GetTraitManager().GetTraits(), (std::vector<unsigned int>{Kind(9)}));

    // Replaces the table above for the rest of the test. With every kind at visible 3, none is fit
    // for a child, so the fill must end with nothing at all.
    towntest::TraitTable none(Rows(3));
    Simulation::TraitManager nothing;
    Genetics::SelectRandomTraits(5, nothing);
    EXPECT_EQ(nothing.GetNumTraits(), 0);
}

TEST(GeneticsRandom, DiscreteRandomIncludesBothEndsInEitherOrder)
{
    struct Case
    {
        unsigned char a, b;
        int drawn;
        unsigned char expected;
    };
    // The lower argument is the start and the drawn number is reduced to the span, both ends
    // included. For 4 and 1 the span is 4: a draw of 4 gives 1 + 0 = 1, a draw of 7 gives 1 + 3 =
    // 4. Equal ends have a span of one, so any draw gives that value.
    for (const Case& c : {Case{1, 4, 0, 1}, Case{1, 4, 3, 4}, Case{4, 1, 4, 1}, Case{4, 1, 7, 4}, Case{3, 3, 9, 3}})
    {
        ScriptedRand rand({c.drawn});
        EXPECT_EQ(Genetics::DiscreteRandom(c.a, c.b), c.expected) << int(c.a) << " " << int(c.b) << " " << c.drawn;
    }
    // The continuous form orders its ends as well: with 2 and -1 the number 0 still gives the
    // lower end, and 32767 the upper one exactly.
    ScriptedRand rand({0, 32767});
    EXPECT_FLOAT_EQ(Genetics::ContinuousRandom(2.0f, -1.0f), -1.0f);
    EXPECT_FLOAT_EQ(Genetics::ContinuousRandom(2.0f, -1.0f), 2.0f);
}

} // namespace
