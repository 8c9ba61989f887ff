// Skin compositing over the fixture's layer textures: unique texture
// names, layers blended or copied into their rectangles, the reflection
// mask in the alpha's top bits, the one-piece outfit, prebaked overlay
// names, and texels of a whole composited body quadrant.
#include "appearance/model/skin/SkinCompositor.h"
#include "appearance/model/skin/TavTexturePart.h"
#include "foundation/io/EChecksum.h"
#include "render/console/texture/TextureUtils.h"
#include "tests/appearance/model/PersonFixture.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace
{

using namespace persontest;

// Layer textures of the compositor tests.
constexpr unsigned int kTransparent = 401;
constexpr unsigned int kLarge = 402;
constexpr unsigned int kSmall = 403;
constexpr unsigned int kHalf = 404;
constexpr unsigned int kDim = 405;
constexpr unsigned int kGrey = 406;
constexpr unsigned int kSpeckled = 407;

// Alphas of the speckled layer's two rows: clear runs that do and do not
// fill a group of four, and opaque and part-covering texels among them.
// The rectangle leaves out its last column.
constexpr unsigned char kSpeckles[2][8] = {{0, 0, 0, 0, 0xFF, 0, 0x80, 0xFF}, {0, 0, 0x80, 0, 0, 0, 0xFF, 0xFF}};

// Level 0 of a 32-bit console texture, texel by texel.
std::vector<unsigned int> Texels(ETexture* texture)
{
    auto* console = dynamic_cast<ENgcTexture*>(texture);
    std::vector<unsigned int> out;
    if (!console)
        return out;
    const bool tiled = (console->GetDef().flags & ETextureDef::kFlagTiled) != 0;
    console->SetSwizzleFlag();
    console->ClearSwizzleFlag();
    console->UpdateBegin(kTextureUpdateTiled);
    int pitch = 0;
    int rows = 0;
    const unsigned char* p = console->UpdateMipLevel(0, pitch, rows);
    const int width = console->GetDef().width;
    for (int y = 0; p && y < rows; ++y)
        for (int x = 0; x < width; ++x)
        {
            unsigned int word = 0;
            TextureUtils::ArrayToColor32(p + y * pitch + 4 * x, &word);
            out.push_back(word);
        }
    console->UpdateEnd();
    if (tiled)
        console->SetSwizzleFlag();
    return out;
}

unsigned int At(const std::vector<unsigned int>& texels, int x, int y)
{
    return texels.at(static_cast<std::size_t>(y) * 256 + static_cast<std::size_t>(x));
}

TextureBlendInfo Layer(unsigned int id, TRect<unsigned short> rect, int bodyPart = Character::kTattooBack,
                       bool full = false)
{
    TextureBlendInfo info;
    info.textureId = id;
    info.reflectionMaskId = 7;
    info.rect = rect;
    info.bodyPart = bodyPart;
    info.fullReflection = full ? 1 : 0;
    return info;
}

class Compositing : public PersonDisc
{
protected:
    std::map<unsigned int, tavsdisc::TextureImage> Textures() override
    {
        auto textures = PersonDisc::Textures();
        textures[kTransparent] = Solid(8, 8, 0xFFFFFF00);
        // 16 x 16 with its x in red and y in green.
        textures[kLarge] = Image32(16, 16, [](int x, int y) { return (x << 24) | (y << 16) | 0xFFu; });
        textures[kSmall] = Solid(4, 4, 0x00FF00FF);
        textures[kHalf] = Solid(4, 4, 0xFFFFFF80);
        textures[kDim] = Solid(4, 4, 0x8080801F);
        textures[kGrey] = Solid(256, 256, 0x10203040);
        textures[kSpeckled] = Image32(8, 4, [](int x, int y) { return 0xC0A06000u | kSpeckles[y % 2][x]; });
        return textures;
    }

    // The work texture after the layers over the base skin (0: none).
    std::vector<unsigned int> Composite(unsigned int skin, std::vector<TextureBlendInfo> infos, bool onePiece = false)
    {
        compositor.InitScratchpadTextures(256, false);
        compositor.CalculateDestSize();
        compositor.LoadTextureLayers(skin, infos.data(), static_cast<int>(infos.size()), onePiece);
        return Texels(compositor.GetScratch());
    }

    SkinCompositor compositor;
};

TEST_F(Compositing, TransparentLayerKeepsColoursAndSetsItsReflection)
{
    // The grey base has alpha 0x40; the untouched texels take the full mask.
    std::vector<unsigned int> plain = Composite(kGrey, {Layer(kTransparent, {8, 8, 16, 16})});
    EXPECT_EQ(At(plain, 8, 8), 0x10203000u);
    EXPECT_EQ(At(plain, 15, 15), 0x10203000u);
    EXPECT_EQ(At(plain, 16, 16), 0x102030E0u);
    EXPECT_EQ(At(plain, 7, 8), 0x102030E0u);
    std::vector<unsigned int> full = Composite(kGrey, {Layer(kTransparent, {8, 8, 16, 16}, 13, true)});
    EXPECT_EQ(At(full, 8, 8), 0x102030E0u);
}

TEST_F(Compositing, LayersAreClippedToTheRectangleOrCoverTheirOwnSize)
{
    // No base: the opaque texels are copied as they are.
    std::vector<unsigned int> texels = Composite(0, {Layer(kLarge, {100, 50, 104, 54}), Layer(kSmall, {0, 0, 12, 12})});
    EXPECT_EQ(At(texels, 100, 50), 0x000000E0u);
    EXPECT_EQ(At(texels, 103, 53), 0x030300E0u);
    // Outside the rectangle: the empty skin under the full mask.
    EXPECT_EQ(At(texels, 104, 53), 0x000000E0u);
    EXPECT_EQ(At(texels, 3, 3), 0x00FF00E0u);
    // The rest of the 12 x 12 rectangle is not covered by the 4 x 4 layer.
    EXPECT_EQ(At(texels, 4, 4), 0x000000E0u);
    EXPECT_EQ(At(texels, 11, 11), 0x000000E0u);
}

TEST_F(Compositing, LayerOverABaseIsBlendedAndWithoutOneCopied)
{
    std::vector<unsigned int> based = Composite(kGrey, {Layer(kHalf, {0, 0, 4, 4})});
    // White over 0x102030 by 128/255, then the mask 0x80.
    EXPECT_EQ(At(based, 0, 0), (TextureUtils::BlendPixels32(0x10203040, 0xFFFFFF80, false) & 0xFFFFFF00u) | 0x80u);
    std::vector<unsigned int> bare = Composite(0, {Layer(kHalf, {0, 0, 4, 4})});
    EXPECT_EQ(At(bare, 0, 0), 0xFFFFFF80u);
}

// Texel by texel, whatever the neighbours: a clear texel keeps the base
// and masks it out, an opaque one replaces it, a part-covering one blends;
// a full-reflection layer masks in even its clear texels.
TEST_F(Compositing, SpeckledLayerTreatsEachTexelByItsOwnAlpha)
{
    for (const bool full : {false, true})
    {
        std::vector<unsigned int> texels = Composite(kGrey, {Layer(kSpeckled, {10, 20, 17, 22}, 13, full)});
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 7; ++x)
            {
                const unsigned char alpha = kSpeckles[y][x];
                const unsigned int colour =
                    alpha == 0 ? 0x10203040u : TextureUtils::BlendPixels32(0x10203040u, 0xC0A06000u | alpha, false);
                const unsigned int mask = full ? 0xE0u : (alpha & 0xE0u);
                EXPECT_EQ(At(texels, 10 + x, 20 + y), (colour & 0xFFFFFF00u) | mask)
                    << "texel " << x << "," << y << (full ? " full" : "");
            }
        EXPECT_EQ(At(texels, 17, 20), 0x102030E0u);
    }
}

TEST_F(Compositing, OnlyTheTopThreeBitsOfTheMaskSurvive)
{
    // Mask 0x1F from a dim layer becomes alpha 0; the full mask 0xE0.
    std::vector<unsigned int> texels = Composite(kGrey, {Layer(kDim, {0, 0, 4, 4})});
    EXPECT_EQ(TextureUtils::GetAlpha(At(texels, 0, 0)), 0x00);
    EXPECT_EQ(TextureUtils::GetAlpha(At(texels, 200, 200)), 0xE0);
}

TEST_F(Compositing, OnePieceOutfitDropsEveryLegLayer)
{
    const std::vector<TextureBlendInfo> layers = {Layer(kSmall, {0, 0, 4, 4}, Character::kLowerBody),
                                                  Layer(kHalf, {10, 10, 14, 14}, Character::kLowerBody),
                                                  Layer(kSmall, {20, 20, 24, 24}, Character::kTorso)};
    std::vector<unsigned int> texels = Composite(0, layers, true);
    EXPECT_EQ(At(texels, 0, 0), 0x000000E0u);
    EXPECT_EQ(At(texels, 10, 10), 0x000000E0u);
    EXPECT_EQ(At(texels, 20, 20), 0x00FF00E0u);
    texels = Composite(0, layers, false);
    EXPECT_EQ(At(texels, 0, 0), 0x00FF00E0u);
}

TEST_F(Compositing, SkippedAndMissingLayers)
{
    // A layer that is its own mask, a missing texture and a rectangle
    // outside the quadrant leave the skin as it was; a missing torso layer
    // takes the stand-in, which this disc lacks too.
    TextureBlendInfo own = Layer(kSmall, {0, 0, 2, 2});
    own.reflectionMaskId = kSmall;
    const std::vector<TextureBlendInfo> layers = {own, Layer(999, {0, 0, 2, 2}), Layer(kSmall, {250, 300, 260, 310}),
                                                  Layer(0, {0, 0, 2, 2}, Character::kTorso)};
    std::vector<unsigned int> texels = Composite(kGrey, layers);
    EXPECT_EQ(At(texels, 0, 0), 0x102030E0u);
    EXPECT_EQ(At(texels, 255, 255), 0x102030E0u);
}

struct OverlayCase
{
    const char* name;
    const char* text;
    const char* want; // the name hashed, or null for the empty overlay
};

TEST(PrebakedOverlay, NamesDropThePartsThatShowNothing)
{
    const OverlayCase cases[] = {
        {"SecondAndThirdNone", "am_4011803172_547895320", "am"},
        {"NothingNone", "am_1_2", "am_1_2"},
        {"FirstNone", "344088049_5_6", "5_6"},
        {"ThirdNone", "am_5_2149874222", "am_5"},
        {"AllNone", "344088049_148307335_132754278", nullptr},
        {"OnePart", "am", "am__"},
    };
    for (const OverlayCase& c : cases)
    {
        const unsigned int want = c.want ? EChecksum::ComputeSymbol(c.want, 0) : SkinCompositor::kEmptyOverlayTexture;
        EXPECT_EQ(SkinCompositor::PrebakedOverlayId(c.text), want) << c.name;
    }
}

class SkinParts : public PersonDisc
{
protected:
    void SetUp() override
    {
        PersonDisc::SetUp();
        record = Record();
        model = std::make_unique<TavModelQLM6>();
        model->Init(record.get(), true);
    }
    void TearDown() override
    {
        for (ERTexture* texture : taken)
            texture->DelRef();
        model.reset();
        record.reset();
        PersonDisc::TearDown();
    }
    // Registers a texture under a name, as another person's skin would be.
    void Take(const char* name)
    {
        auto* texture = new ERTexture;
        ASSERT_EQ(_textureman.AddResource(texture, record->GetCompositeTextureID(name, Tav::kMapBody), true), texture);
        taken.push_back(texture);
    }

    std::unique_ptr<MakTavDescription> record;
    std::unique_ptr<TavModelQLM6> model;
    std::vector<ERTexture*> taken;
};

TEST_F(SkinParts, TakenNamesAreSkippedToTheFirstFreeNumber)
{
    Take("joe");
    Take("joe2");
    Take("joe3");
    TavTexturePart& body = model->GetSkinPart(Tav::kMapBody);
    body.Create("joe", true, false, false);
    ASSERT_NE(body.GetBaseTexture(), nullptr);
    EXPECT_STREQ(body.GetTextureName().c_str(), record->GetCompositeTextureName("joe4", Tav::kMapBody).c_str());
    EXPECT_EQ(body.GetBaseTexture()->GetResId(), record->GetCompositeTextureID("joe4", Tav::kMapBody));
    // Free names are taken as they are.
    TavTexturePart& head = model->GetSkinPart(Tav::kMapHead);
    head.Create("joe", true, false, false);
    EXPECT_STREQ(head.GetTextureName().c_str(), record->GetCompositeTextureName("joe", Tav::kMapHead).c_str());
}

TEST_F(SkinParts, EveryNameTakenMakesNoTexture)
{
    Take("ann");
    char name[16];
    for (int i = 2; i <= 99; ++i)
    {
        std::snprintf(name, sizeof name, "ann%i", i);
        Take(name);
    }
    TavTexturePart& body = model->GetSkinPart(Tav::kMapBody);
    body.Create("ann", true, false, false);
    EXPECT_EQ(body.GetBaseTexture(), nullptr);
    // Compositing into no texture does nothing.
    body.Composite();
    EXPECT_EQ(body.GetBaseTexture(), nullptr);
}

TEST_F(SkinParts, BodyQuadrantTexelsWorkedOutByHand)
{
    // 32-bit skins, so that the texels are read back exactly.
    ImproveMAKVisualsHack = 1;
    model->ChangeClothing(true, false);
    ERTexture* body = model->GetQuadrantBaseTexture(Tav::kMapBody);
    ASSERT_NE(body, nullptr);
    std::vector<unsigned int> texels = Texels(body->GetTexture());
    ASSERT_EQ(texels.size(), 256u * 256u);
    // Base: red = x over 0x4060, opaque. The jeans (opaque 0x102030,
    // 256 x 64) cover the top rows, the nude torso layer (4 x 4, clear)
    // changes no colour; clothing reflects fully, so the mask is 0xE0.
    EXPECT_EQ(At(texels, 0, 0), 0x102030E0u);
    EXPECT_EQ(At(texels, 3, 3), 0x102030E0u);
    EXPECT_EQ(At(texels, 255, 63), 0x102030E0u);
    EXPECT_EQ(At(texels, 200, 64), 0xC84060E0u);

    // The shirt (256 x 128): its left half blue at alpha 0x80 blended over
    // what lies below, its right half opaque green.
    record->SetClothingSetIndex(Character::kTorso, kShirtSet);
    model->ChangeClothing(true, false);
    texels = Texels(model->GetQuadrantBaseTexture(Tav::kMapBody)->GetTexture());
    auto blue = [](unsigned int below) {
        return (TextureUtils::BlendPixels32(below, 0x0000FF80, false) & 0xFFFFFF00u) | 0xE0u;
    };
    EXPECT_EQ(At(texels, 5, 5), blue(0x102030FF));
    EXPECT_EQ(At(texels, 5, 100), blue(0x054060FF));
    EXPECT_EQ(At(texels, 128, 0), 0x00FF00E0u);
    EXPECT_EQ(At(texels, 128, 128), 0x804060E0u);
}

// A person drawn with prebaked skins whose skin the disc does not hold
// prebaked gets its quadrant composited from its layers, clothes and all,
// instead of a texture nothing was put in.
TEST_F(SkinParts, APrebakedSkinMissingFromTheDiscIsCompositedFromItsLayers)
{
    ImproveMAKVisualsHack = 1;
    model->SetUsePrebakedTextures(true);
    model->ChangeClothing(true, false);
    ERTexture* body = model->GetQuadrantBaseTexture(Tav::kMapBody);
    ASSERT_NE(body, nullptr);
    const std::vector<unsigned int> texels = Texels(body->GetTexture());
    ASSERT_EQ(texels.size(), 256u * 256u);
    EXPECT_EQ(At(texels, 0, 0), 0x102030E0u);
    EXPECT_EQ(At(texels, 200, 64), 0xC84060E0u);
}

} // namespace
