// What a person wears follows person data 2 one change at a time, its own
// look kept aside while a costume is worn; the censor's rectangles follow
// person data 11 and the outfit.
#include "simulation/base/tree/cSimulator.h"
#include "tests/anim/person/AnimatorFixture.h"

#include <cstdlib>
#include <string>

namespace animpersontest
{
namespace
{

using persontest::Described;

class Outfits : public Animators
{
protected:
    // A disc folder holds one resource at least.
    std::vector<AnimSpec> Animations() override { return {{"a_idle", 30, true, {}}}; }
    void SetUp() override
    {
        Animators::SetUp();
        services.display = &display;
        person = Spawned(1, Neighbor::kAdult, 1);
        animator = Animator(person);
        ASSERT_NE(animator, nullptr);
    }
    // Person data 2 becomes the outfit and the frame's step applies it.
    void Wear(int outfit)
    {
        person->SetPersonData(2, static_cast<short>(outfit));
        animator->updateRenderModels();
    }

    cXPerson* person = nullptr;
    SAnimator2* animator = nullptr;
};

TEST(OutfitNames, EachOutfitNamesItsCostume)
{
    const std::pair<int, const char*> cases[] = {{0, nullptr}, {1, "naked"},   {3, nullptr},           {4, "marriage"},
                                                 {5, "PJ"},    {6, "workout"}, {7, "sci_fi_jumpsuit"}, {8, "yeti"},
                                                 {9, "panda"}, {10, "robot"},  {11, nullptr},          {12, nullptr}};
    for (const auto& [outfit, name] : cases)
    {
        const char* got = SAnimator2::GetCostumeName(outfit);
        EXPECT_EQ(got ? std::string(got) : "(none)", name ? std::string(name) : "(none)") << outfit;
    }
    // The swimsuit is the generator's draw modulo three, in list order.
    for (int seed : {1, 2, 3, 4})
    {
        std::srand(static_cast<unsigned int>(seed));
        const int draw = std::rand() % 3;
        std::srand(static_cast<unsigned int>(seed));
        const char* const expected[3] = {"swimsuit", "swimsuit2", "swimsuit3"};
        EXPECT_STREQ(SAnimator2::GetCostumeName(2), expected[draw]) << seed;
    }
}

TEST_F(Outfits, FromACostumeToSleepwearTheOwnLookComesBackWithDressSet2)
{
    Described look(person);
    look.description.SetCurrentDressSet(3);
    Wear(8);
    EXPECT_EQ(look.description.GetCostume(), "yeti");
    ASSERT_NE(animator->GetNonCostumedTavDescription(), nullptr);
    EXPECT_EQ(animator->GetLastCostume(), 8);
    EXPECT_EQ(display.rebuilds, 1);
    // A second costume keeps the first own look, not the first costume.
    Wear(9);
    EXPECT_EQ(look.description.GetCostume(), "panda");
    const auto* kept = dynamic_cast<const TownTavDescription*>(animator->GetNonCostumedTavDescription());
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetCostume(), "");
    EXPECT_EQ(kept->GetCurrentDressSet(), 3u);
    Wear(5);
    EXPECT_EQ(look.description.GetCostume(), "");
    EXPECT_EQ(look.description.GetCurrentDressSet(), 2u);
    EXPECT_EQ(animator->GetNonCostumedTavDescription(), nullptr);
    EXPECT_EQ(animator->GetLastCostume(), 5);
    EXPECT_EQ(display.rebuilds, 3);
}

TEST_F(Outfits, DressSetsOfTheOutfitsAndAnUnknownOutfitKeepsTheSet)
{
    Described look(person);
    const std::pair<int, unsigned int> cases[] = {{2, 4}, {4, 1}, {6, 3}, {0, 0}, {12, 0}, {5, 2}, {-3, 2}};
    for (const auto& [outfit, set] : cases)
    {
        Wear(outfit);
        EXPECT_EQ(look.description.GetCurrentDressSet(), set) << outfit;
        EXPECT_EQ(animator->GetLastCostume(), outfit);
    }
}

TEST_F(Outfits, NothingChangesWhileTheDisplayIsBusyOrForAServicePersonOrWithoutALook)
{
    Described look(person);
    display.queued = true;
    Wear(4);
    display.queued = false;
    display.pending = true;
    animator->updateRenderModels();
    EXPECT_EQ(animator->GetLastCostume(), 0);
    display.pending = false;
    animator->updateRenderModels();
    EXPECT_EQ(animator->GetLastCostume(), 4);
    EXPECT_EQ(look.description.GetCurrentDressSet(), 1u);

    person->GetNeighbor()->SetNeighborPersonData(Neighbor::kServiceType, 2);
    Wear(6);
    EXPECT_EQ(animator->GetLastCostume(), 4);
}

// Headless there is no display tav: the record follows the outfit all the
// same, so the outfit a load takes from its dress set is the one worn.
TEST_F(Outfits, WithoutADisplayTheRecordStillFollowsTheOutfit)
{
    Described look(person);
    services.display = nullptr;
    Wear(5);
    EXPECT_EQ(animator->GetLastCostume(), 5);
    EXPECT_EQ(look.description.GetCurrentDressSet(), 2u);
    EXPECT_EQ(cXPerson::OutfitForDressSet(static_cast<int>(look.description.GetCurrentDressSet())), 5);
    Wear(0);
    EXPECT_EQ(look.description.GetCurrentDressSet(), 0u);
    EXPECT_EQ(display.rebuilds, 0);
}

TEST_F(Outfits, APregnantTavChangingIntoADressSetWearsMaternityClothesInsteadOfARebuild)
{
    Described look(person);
    person->GetNeighbor()->SetNeighborPersonData(Neighbor::kPregnant, 1);
    simulator.SetGlobal(cSimulator::kGlobalDay, static_cast<short>(simulator.GetGlobal(cSimulator::kGlobalDay) + 1));
    ASSERT_TRUE(person->GetNeighbor()->ShouldWearPregnancyClothes());
    Wear(4);
    EXPECT_EQ(look.description.GetPregnancyOutfit(), 128 | 1);
    EXPECT_EQ(display.rebuilds, 0);
}

TEST_F(Outfits, AJobOutfitWithoutAJobFallsBackToEverydayWear)
{
    Described look(person);
    look.description.SetCurrentDressSet(1);
    Wear(3);
    EXPECT_EQ(person->GetPersonData(2), 0);
    EXPECT_EQ(look.description.GetCurrentDressSet(), 0u);
    // The job outfit counts as applied; the next frame applies everyday wear.
    EXPECT_EQ(animator->GetLastCostume(), 3);
    const int rebuilds = display.rebuilds;
    animator->updateRenderModels();
    EXPECT_EQ(animator->GetLastCostume(), 0);
    EXPECT_EQ(display.rebuilds, rebuilds + 1);
}

TEST_F(Outfits, TheChangeOutfitPrimitiveWaitsForTheModel)
{
    Described look(person);
    services.display = nullptr;
    person->SetPersonData(2, 4);
    EXPECT_EQ(animator->TryChangeSuit(), 1) << "no display";
    services.display = &display;
    display.loaded = false;
    EXPECT_EQ(animator->TryChangeSuit(), 2);
    EXPECT_FALSE(display.changingOutfit);
    display.loaded = true;
    EXPECT_EQ(animator->TryChangeSuit(), 2) << "outfit not yet applied";
    EXPECT_TRUE(animator->IsChangingClothes());
    animator->updateRenderModels();
    display.queued = true;
    EXPECT_EQ(animator->TryChangeSuit(), 2);
    display.queued = false;
    EXPECT_EQ(animator->TryChangeSuit(), 1);
    EXPECT_FALSE(animator->IsChangingClothes());
}

// A rig of more than 64 nodes, the censor's nodes where the test knows
// them (bind positions in the model): the pelvis (1) at 1 m, the two chest
// nodes (12, 13) at 1.5 m.
std::string CensorRig()
{
    std::string rig = "node root -1 0 0 0\nnode pelvis 0 0 0 1\n";
    for (int node = 2; node < 70; ++node)
    {
        float x = 0.0f;
        float z = 0.0f;
        if (node == 12 || node == 13)
        {
            x = node == 12 ? -0.2f : 0.2f;
            z = 1.5f;
        }
        rig += "node n" + std::to_string(node) + " 1 " + std::to_string(x) + " 0 " + std::to_string(z) + "\n";
    }
    return rig;
}

class CensorServices : public RecordedServices
{
public:
    bool GetCensorEye(EVec3& out) override
    {
        out = eye;
        return window;
    }
    // The screen is the world's x and z, the depth its y plus the offset.
    bool TransformToScreen(const EVec3& point, float offset, EVec3& screen) override
    {
        screen = EVec3(point.x, point.z, point.y + offset);
        return true;
    }
    void SetCensorRect(const EVec3& min, const EVec3& max, bool night) override { rects.push_back({min, max, night}); }
    void DrawCensorRects(ERC*) override { ++draws; }

    struct Rect
    {
        EVec3 min;
        EVec3 max;
        bool night;
    };
    EVec3 eye{0.0f, -10.0f, 1.0f};
    bool window = true;
    std::vector<Rect> rects;
    int draws = 0;
};

class Censor : public Outfits
{
protected:
    std::string Rig() override { return CensorRig(); }
    void SetUp() override
    {
        Outfits::SetUp();
        SetPersonAnimServices(&censor);
        censor.display = &display;
        person->GetAnimController()->Compute(EMat4());
    }
    CensorServices censor;
};

TEST_F(Censor, ANakedWomanWithOnlyNode57GetsItsRectangleAndTheOutfitsChestAndPelvis)
{
    person->SetPersonData(2, 1);
    person->SetPersonData(11, 0x8);
    animator->updateCensor();
    EXPECT_TRUE(animator->GetCensor());
    EXPECT_EQ(display.censorMode, 2);
    animator->DrawCensor(nullptr);
    ASSERT_EQ(censor.rects.size(), 3u);
    // The chest to the pelvis is 0.5 m, the pelvis 10 m from the eye.
    const float scale = 0.05f;
    const auto& chest = censor.rects[0];
    EXPECT_NEAR(chest.min.x, -0.47f * scale, 1e-5f);
    EXPECT_NEAR(chest.max.y - chest.min.y, 2 * 0.42f * scale, 1e-5f);
    EXPECT_NEAR(chest.min.y, 1.5f - 0.42f * scale, 1e-5f);
    EXPECT_NEAR(chest.min.z, -0.5f, 1e-5f);
    const auto& pelvis = censor.rects[1];
    EXPECT_NEAR(pelvis.min.y, 1.0f - 0.42f * scale, 1e-5f);
    const auto& node57 = censor.rects[2];
    EXPECT_NEAR(node57.max.x - node57.min.x, 2 * 0.37f * scale, 1e-5f);
    EXPECT_EQ(censor.draws, 1);
}

TEST_F(Censor, WithPersonData11ClearNothingIsCensoredWhateverTheOutfit)
{
    person->SetPersonData(2, 1);
    person->SetPersonData(11, 0);
    animator->updateCensor();
    EXPECT_FALSE(animator->GetCensor());
    EXPECT_EQ(display.censorMode, 1);
    animator->DrawCensor(nullptr);
    EXPECT_TRUE(censor.rects.empty());
    EXPECT_EQ(censor.draws, 0);
    // Bit 0x20 is no censor bit, yet it sets the display's mode.
    person->SetPersonData(11, 0x20);
    animator->updateCensor();
    EXPECT_FALSE(animator->GetCensor());
    EXPECT_EQ(display.censorMode, 2);
}

TEST_F(Censor, WithoutAWindowNothingIsDrawn)
{
    censor.window = false;
    person->SetPersonData(11, 0x1F);
    animator->updateCensor();
    animator->DrawCensor(nullptr);
    EXPECT_TRUE(censor.rects.empty());
}

} // namespace
} // namespace animpersontest
