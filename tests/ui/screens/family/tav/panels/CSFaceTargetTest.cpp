// The hair-colour and face panels: what each grid offers, which item reads
// as worn, and what a choice posts to the view.
#include "ui/screens/family/tav/panels/CSFaceTarget.h"

#include "tests/ui/screens/family/tav/CreateATavFixture.h"

namespace
{

using namespace tavtest;
using UI::CSFaceTarget;
using UI::CSHairColorTarget;

// A record with a hair and eye colour of the test's and no preset pictures.
class ColouredTav : public MakTavDescription
{
public:
    ColouredTav() : MakTavDescription(Character::kAdultMale) {}
    // Body part 3 answers with the hair colour and body part 11 with the eye colour. Other parts
    // read 0, so a panel that asked for the wrong part would see neither 4 nor 6.
    unsigned char GetTextureIndex(int bodyPart) const override
    {
        return bodyPart == 3 ? hair : (bodyPart == 11 ? eyes : 0);
    }
    unsigned char hair = 4;
    unsigned char eyes = 6;
};

class Face : public TavPanels
{
protected:
    Face()
    {
        auto record = std::make_unique<ColouredTav>();
        // The raw pointer is taken before the move, because the local owner is empty afterwards.
        // It is good only for as long as view.record holds this object.
        tav = record.get();
        view.record = std::move(record);
    }
    ColouredTav* tav = nullptr;
    CSFaceTarget face;
    CSHairColorTarget hair;
};

TEST_F(Face, AHairColourChosenIsPostedAndTheOneOfTheHairReadsAsWorn)
{
    hair.OnLoad();
    EXPECT_EQ(hair.GetTotalInPages(), 8u);
    view.log.clear();
    hair.OnButtonSelect("grid1_5");
    EXPECT_EQ(view.log, Lines{"change 25 to 5"});
    // The record's own texture index decides what is worn, not the last choice. Its hair field is
    // still 4 after 5 was posted, so 4 stays worn.
    EXPECT_TRUE(hair.IsCurrentlyWearing(4));
    EXPECT_FALSE(hair.IsCurrentlyWearing(5));
    view.log.clear();
    hair.OnExit();
    EXPECT_EQ(view.log, Lines{"camera 1 0"});
}

TEST_F(Face, TheEyesOfferThePresetsAndEightColours)
{
    // Region 3 gets 4 as its highest preset, which makes five items because preset 0 counts too.
    view.presets = {{3u, 4}};
    face.SetFaceRegion(3);
    EXPECT_EQ(face.GetMode(), CSFaceTarget::kModeEyes);
    face.OnLoad();
    // The shape: presets 0 to 4.
    EXPECT_EQ(face.GetTotalInPages(), 5u);
    view.log.clear();
    face.OnButtonSelect("grid1_2");
    // A shape is sent as a float value, item 2 as 2.0, while a colour goes out as a change with
    // its index.
    EXPECT_EQ(view.log, Lines{"value " + std::to_string(2.0f)});
    // The colours: eight, the eyes' own one worn.
    face.OnHighlight("grid1_cat_1");
    EXPECT_EQ(face.GetTotalInPages(), 8u);
    EXPECT_TRUE(face.IsCurrentlyWearing(6));
    view.log.clear();
    face.OnButtonSelect("grid1_7");
    EXPECT_EQ(view.log, Lines{"change 33 to 7"});
}

TEST_F(Face, RegionsGiveTheirModesAndARegionWithoutPresetsOffersOnlyPresetZero)
{
    const struct
    {
        int region;
        int mode;
    } rows[] = {{6, CSFaceTarget::kModeEar},   {3, CSFaceTarget::kModeEyes}, {4, CSFaceTarget::kModeNose},
                {5, CSFaceTarget::kModeMouth}, {0, CSFaceTarget::kModeNone}, {7, CSFaceTarget::kModeNone}};
    for (const auto& row : rows)
        EXPECT_EQ(CSFaceTarget::GetFaceModeFromRegion(row.region), row.mode) << row.region;
    face.SetFaceRegion(4);
    face.OnLoad();
    // No presets were set for region 4, so the total is the single preset 0 and not an empty grid.
    EXPECT_EQ(face.GetTotalInPages(), 1u);
    EXPECT_EQ(view.region, 4u);
    face.OnExit();
    EXPECT_EQ(face.GetRegion(), -1);
}

TEST_F(Face, WithoutARegionNothingIsOfferedOrPosted)
{
    face.SetFaceRegion(1);
    face.OnLoad();
    view.log.clear();
    face.OnButtonSelect("grid1_0");
    EXPECT_EQ(face.GetTotalInPages(), 0u);
    EXPECT_TRUE(view.log.empty());
}

} // namespace
