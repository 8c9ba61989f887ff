// The clothing panel: what it asks the engine for by category, which
// choices it posts (none for the set already worn, except a bottom over a
// body suit), the tattoo costume and its undoing, and the colour row of 8.
#include "ui/screens/family/tav/panels/CSClothTarget.h"

#include "appearance/bodyparts/TavBodyParts.h"
#include "tests/ui/screens/family/tav/CreateATavFixture.h"

namespace
{

using namespace tavtest;
using UI::CSClothTarget;

// A torso that answers the body-suit flag or none.
class SuitTorso : public TavBodyPartTorso
{
public:
    using TavBodyPartTorso::GetClothingFlags;
    unsigned int GetClothingFlags() const override { return suit ? 0x40u : 0u; }
    bool suit = false;
};

// A record with a set number of colour variations for every set, wearing
// the sets the test says, its torso one the test controls.
class DressedTav : public MakTavDescription
{
public:
    DressedTav() : MakTavDescription(Character::kAdultFemale) {}
    unsigned char GetClothingSetIndex(int bodyPart) const override
    {
        auto found = worn.find(bodyPart);
        return found == worn.end() ? 0 : found->second;
    }
    unsigned char GetTextureIndex(int) const override { return 2; }
    void GetTextureVariationsIconID(int, unsigned char, std::vector<unsigned int>& ids) override
    {
        for (unsigned int i = 0; i < variations; ++i)
            ids.push_back(500 + i);
    }
    TavBodyPart* GetBodyPart(int bodyPart) const override
    {
        return bodyPart == Character::kTorso ? &torso : MakTavDescription::GetBodyPart(bodyPart);
    }

    bool ChangeToCostume(const char* name) override
    {
        costume = name;
        return MakTavDescription::ChangeToCostume(name);
    }

    std::map<int, unsigned char> worn;
    unsigned int variations = 3;
    std::string costume;
    mutable SuitTorso torso;
};

Tav::ClothingSetIndexInfo Set(unsigned char index)
{
    Tav::ClothingSetIndexInfo info;
    info.iconTextureId = 900u + index;
    info.clothingSetIndex = index;
    return info;
}

class Cloth : public TavPanels
{
protected:
    Cloth()
    {
        auto record = std::make_unique<DressedTav>();
        tav = record.get();
        view.record = std::move(record);
    }
    // The panel prepared for a dress set and loaded, a category chosen.
    void Open(unsigned int dressSet, const char* category)
    {
        panel.SetDressSetInfo(dressSet);
        panel.OnLoad();
        panel.OnHighlight(category);
        view.log.clear();
    }
    Lines Changes() const
    {
        Lines changes;
        for (const std::string& line : view.log)
            if (line.rfind("change ", 0) == 0)
                changes.push_back(line);
        return changes;
    }

    DressedTav* tav = nullptr;
    CSClothTarget panel;
};

TEST_F(Cloth, EachCategoryAsksForItsBodyPartsInTheDressSet)
{
    panel.SetDressSetInfo(3);
    panel.OnLoad();
    // Tops and outfits both ask for the torso, only the outfits with the
    // flag; accessories gather six parts in order.
    EXPECT_EQ(view.log,
              (Lines{"sets of 4 in 3 flag 0", "sets of 5 in 3 flag 0", "sets of 4 in 3 flag 1", "sets of 6 in 3 flag 0",
                     "sets of 7 in 3 flag 0", "sets of 8 in 3 flag 0", "sets of 9 in 3 flag 0",
                     "sets of 10 in 3 flag 0", "sets of 23 in 3 flag 0", "sets of 24 in 3 flag 0"}));
}

TEST_F(Cloth, ChoosingTheSetWornPostsNothingUnlessABottomGoesOverABodySuit)
{
    view.clothSets = {{Character::kTorso, {Set(1), Set(2)}}, {Character::kLowerBody, {Set(4), Set(5)}}};
    tav->worn = {{Character::kTorso, 1}, {Character::kLowerBody, 4}};
    const struct
    {
        const char* what;
        const char* category;
        const char* item;
        bool suit;
        Lines posted;
    } rows[] = {
        {"a top worn", "grid1_cat_0", "grid1_0", false, {}},
        {"another top", "grid1_cat_0", "grid1_1", false, {"change 3 to 2"}},
        {"the bottom worn", "grid1_cat_1", "grid1_0", false, {}},
        {"the bottom worn over a body suit", "grid1_cat_1", "grid1_0", true, {"change 4 to 4"}},
        {"a top worn over a body suit", "grid1_cat_0", "grid1_0", true, {}},
    };
    for (const auto& row : rows)
    {
        tav->torso.suit = row.suit;
        Open(0, row.category);
        panel.OnButtonSelect(row.item);
        EXPECT_EQ(Changes(), row.posted) << row.what;
    }
}

TEST_F(Cloth, AColourIsPostedForTheFocusedSetAndTheRowShowsEightAtMost)
{
    view.clothSets = {{Character::kTorso, {Set(1)}}};
    tav->worn = {{Character::kTorso, 1}};
    const struct
    {
        unsigned int variations;
        unsigned int shown;
    } rows[] = {{3, 3}, {8, 8}, {11, 8}};
    for (const auto& row : rows)
    {
        tav->variations = row.variations;
        Open(0, "grid1_cat_0");
        panel.OnButtonSelect("grid1_0");
        EXPECT_EQ(panel.GetColorCount(), row.shown) << row.variations;
        // The set worn starts on the tav's own colour.
        EXPECT_EQ(panel.GetCurrentColor(), 2u);
    }
    view.log.clear();
    panel.OnButtonSelect("grid1_color_7");
    EXPECT_EQ(Changes(), Lines{"change 26 to 7"});
}

TEST_F(Cloth, HairGridsHaveNoColours)
{
    view.clothSets = {{Character::kHair, {Set(1)}}};
    panel.SetLookInfo(CSClothTarget::kModeHair);
    panel.OnLoad();
    panel.OnButtonSelect("grid1_0");
    EXPECT_EQ(panel.GetColorCount(), 0u);
}

TEST_F(Cloth, TattoosWearTheirCostumeWhileOpenAndTheCameraFollowsTheCategory)
{
    view.clothSets = {{Character::kTattooBack, {Set(1)}}, {Character::kTattooTorso, {Set(1)}}};
    panel.SetTattooInfo();
    EXPECT_EQ(tav->costume, "tattooSelection");
    EXPECT_EQ(view.log, (Lines{"camera 2 33", "redraw"}));
    panel.OnLoad();
    view.log.clear();
    panel.OnHighlight("grid1_cat_1");
    EXPECT_EQ(view.log, Lines{"camera 2 31"});
    view.log.clear();
    panel.OnExit();
    EXPECT_EQ(view.log, (Lines{"redraw", "camera 1 0"}));
}

TEST_F(Cloth, WithoutAViewNothingIsListedOrPosted)
{
    UI::CSLevel2Base::SetView(nullptr);
    panel.SetDressSetInfo(0);
    panel.OnLoad();
    panel.OnButtonSelect("grid1_0");
    EXPECT_EQ(panel.GetTotalInPages(), 0u);
    EXPECT_FALSE(panel.IsCatIndexEnabled(0));
    EXPECT_TRUE(view.log.empty());
}

} // namespace
