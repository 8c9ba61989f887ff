// Persons' portraits under movie names: a kind's thumbnail becomes a picture
// the table holds one reference to, and a person without one shows the blank
// picture; the picture made from a thumbnail holds its colours.
#include "ui/core/base/UI2D.h"

#include "engine/core/EGraphics.h"
#include "engine/formats/graphics/ERShader.h"
#include "engine/formats/graphics/ERTexture.h"
#include "engine/formats/graphics/ETexture.h"
#include "engine/resource/EResourceManager.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"
#include "tests/support/uiplayer/RecordingUIHost.h"
#include "tests/ui/core/base/FakePictures.h"
#include "tests/ui/core/base/TestScreen.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using uitest::DefaultPictures;
using uitest::FakePictures;
using uitest::TestScreen;

// Sets just the two bytes FakePictures derives a picture's id from, so different arguments stand
// for different pictures.
SelectorThumbnail Thumbnail(unsigned char texel, unsigned char red)
{
    SelectorThumbnail thumbnail;
    thumbnail.texels[0] = texel;
    thumbnail.palette[0] = red;
    return thumbnail;
}

// Members are initialised in declaration order, so the thumbnail comes before the id worked out
// from it. Texel 3 and palette byte 9 give kThumbnailPictures + 3 * 256 + 9, that is 777 above the
// base.
struct Portraits : ::testing::Test
{
    Portraits() { selector.SetThumbnail(&thumbnail); }
    // The picture source is shared by the whole program, so a refusal left on by a failed test
    // would spoil later ones.
    ~Portraits() override { DefaultPictures().refuseThumbnails = false; }

    ERShader* Shown(const char* name) { return UI2D::Instance()->GetShader(name); }
    // Of throws for an id that was never added, so the blank picture must already be in the shared
    // source.
    static ERShader* Blank() { return DefaultPictures().Of(EResourceManager::CalcId(UI2D::kDefaultPictureName)); }

    RecordingUIHost host;
    SelectorThumbnail thumbnail = Thumbnail(3, 9);
    unsigned int pictureId = FakePictures::ThumbnailPictureId(thumbnail);
    ObjSelector selector;
    Neighbor neighbor{4, &selector};
    ObjSelector bare;
    Neighbor withoutKind{5, nullptr};
};

TEST_F(Portraits, ANeighboursThumbnailOrTheBlankPicture)
{
    {
        // The inner block destroys the screen before the last two checks, which look at what its
        // clean-up leaves behind.
        TestScreen screen("CA1_");
        EXPECT_TRUE(screen.InstallNPCIcon("tavIcon", &neighbor));
        EXPECT_EQ(Shown("tavIcon"), DefaultPictures().Of(pictureId));
        // Making the picture already counts one reference, and the table takes that one over. A
        // second AddRef would leave the count at 2 and the picture would never be let go.
        EXPECT_EQ(DefaultPictures().Refs(pictureId), 1) << "the table's reference only";

        // The cast selects the overload taking a neighbour, as InstallNPCIcon also accepts an id.
        EXPECT_TRUE(screen.InstallNPCIcon("nobody", static_cast<const Neighbor*>(nullptr)));
        EXPECT_TRUE(screen.InstallNPCIcon("noKind", &withoutKind));
        EXPECT_EQ(Shown("nobody"), Blank());
        EXPECT_EQ(Shown("noKind"), Blank());
        EXPECT_TRUE(screen.InstallSelectedTavIcon("avatarIcon")) << "no tav is selected";
        EXPECT_EQ(Shown("avatarIcon"), Blank());

        // Installing over a name already in use must release the old picture even when the new one
        // cannot be made, taking the count from 1 to 0.
        DefaultPictures().refuseThumbnails = true;
        EXPECT_TRUE(screen.InstallNPCIcon("tavIcon", &neighbor));
        EXPECT_EQ(Shown("tavIcon"), Blank()) << "a picture that cannot be made";
        EXPECT_EQ(DefaultPictures().Refs(pictureId), 0) << "the replaced portrait is let go";
        DefaultPictures().refuseThumbnails = false;
        // Puts the portrait back so that a reference is held when the block ends. Otherwise the
        // final count of 0 would prove nothing.
        EXPECT_TRUE(screen.InstallNPCIcon("tavIcon", &neighbor));

        TestScreen unready("Unready", false);
        unready.UIObjectBaseClean();
        EXPECT_FALSE(unready.InstallNPCIcon(nullptr, &neighbor));
    }
    EXPECT_EQ(UI2D::Instance()->FindEntry("tavIcon"), nullptr);
    EXPECT_EQ(DefaultPictures().Refs(pictureId), 0) << "the screen's clean-up lets its portraits go";
}

TEST_F(Portraits, ANeighbourByIdInTheNeighbourhood)
{
    TestScreen screen("KO1_");
    SetNeighborhood(nullptr);
    EXPECT_TRUE(screen.InstallNPCIcon("leftTav_0", 1));
    EXPECT_EQ(Shown("leftTav_0"), Blank()) << "no neighbourhood";

    Neighborhood town;
    const Neighbor* added = town.AddNewNeighbor(&selector);
    ASSERT_NE(added, nullptr);
    SetNeighborhood(&town);
    EXPECT_TRUE(screen.InstallNPCIcon("leftTav_0", added->GetID()));
    // The town has a single neighbour, so the next id matches no one.
    EXPECT_TRUE(screen.InstallNPCIcon("leftTav_1", added->GetID() + 1));
    EXPECT_EQ(Shown("leftTav_0"), DefaultPictures().Of(pictureId));
    EXPECT_EQ(Shown("leftTav_1"), Blank());
    // The global must not keep pointing at the local town once it is destroyed.
    SetNeighborhood(nullptr);
    // The screen was declared before the town and so outlives it. Cleaning up here removes its
    // icons while the town still exists.
    screen.UIObjectBaseClean();
}

// The game's picture of a thumbnail: a texture of its size holding each
// texel's palette colour, alpha included, freed with the last reference.
TEST(ThumbnailPicture, HoldsThePaletteColoursOfItsTexels)
{
    EGraphics device;
    EGraphics* const saved = _pGfx;
    _pGfx = &device;
    SelectorThumbnail thumbnail;
    const unsigned char colours[2][4] = {{10, 20, 30, 255}, {200, 150, 100, 0}};
    // Each palette entry takes four bytes, so writing eight from offset 4 fills entries 1 and 2
    // and leaves entry 0 as it was.
    std::copy(&colours[0][0], &colours[0][0] + 8, thumbnail.palette + 4);
    thumbnail.texels[0] = 1;
    // Texels are stored row by row, so kSide + 5 is column 5 of row 1, read back below as pixel(5,
    // 1).
    thumbnail.texels[SelectorThumbnail::kSide + 5] = 2;
    const int textures = device.GetTextureCount();

    ERShader* picture = GetShaderManagerPictures().MakeThumbnailPicture(thumbnail);
    ASSERT_NE(picture, nullptr);
    // The caller receives the only reference, so the single DelRef below must free both picture
    // and texture.
    EXPECT_EQ(picture->GetNumRefs(), 1);
    ASSERT_NE(picture->GetTexture(0), nullptr);
    const ETexture* texture = picture->GetTexture(0)->GetTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetDef().width, SelectorThumbnail::kSide);
    EXPECT_EQ(texture->GetDef().height, SelectorThumbnail::kSide);
    std::vector<unsigned char> rgba;
    ASSERT_TRUE(texture->DecodeRGBA(0, rgba));
    const auto pixel = [&](int x, int y) {
        // Four bytes per pixel: pixel(5, 1) starts at byte 4 * (kSide + 5).
        const unsigned char* at = rgba.data() + 4 * (y * SelectorThumbnail::kSide + x);
        return std::vector<unsigned char>(at, at + 4);
    };
    EXPECT_EQ(pixel(0, 0), (std::vector<unsigned char>{10, 20, 30, 255}));
    EXPECT_EQ(pixel(5, 1), (std::vector<unsigned char>{200, 150, 100, 0}));
    EXPECT_EQ(pixel(1, 0), (std::vector<unsigned char>{0, 0, 0, 0})) << "palette entry 0";

    GetShaderManagerPictures().DelRef(picture);
    EXPECT_EQ(device.GetTextureCount(), textures) << "the texture goes with the last reference";

    _pGfx = nullptr;
    EXPECT_EQ(GetShaderManagerPictures().MakeThumbnailPicture(thumbnail), nullptr) << "no graphics device";
    // Restores the global before the local device goes out of scope.
    _pGfx = saved;
}

} // namespace
