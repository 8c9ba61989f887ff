// Images of a person model, drawn by a stand-in renderer that paints a
// known picture into the surface it is handed.
#include "tests/appearance/model/PersonFixture.h"

#include "appearance/model/CharacterImageMaker.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace persontest;

namespace
{

// Colours here read red, green, blue, alpha from the high byte down, the order in which the
// renderer below shifts them out: kMagenta lands in memory as FF 00 FF FF.
constexpr unsigned int kMagenta = 0xFF00FFFF;
constexpr unsigned int kGreen = 0x00FF00FF;
constexpr unsigned int kGrey = 0x808080FF;
// A background texture of another size than any image here.
constexpr unsigned int kSmallBackground = 400;
// Has the size of the images made at depth 16 below, so that test expects the maker to keep it.
constexpr unsigned int kBackground32 = 401;

// Paints each pixel by a function of its place (rows as the surface is
// read, before the maker flips them) and remembers what it was asked.
class PaintingRenderer : public CharacterImageRenderer
{
public:
    bool RenderImage(CharacterImageMaker& maker, CharacterImageView& view, ETexture* target) override
    {
        // Copied before the flag is cleared below, so views holds what the maker asked for, not
        // what it was answered.
        views.push_back(view);
        // The maker is called back with a null context for both the pose and the drawing, so no
        // test on this renderer may depend on a real one.
        maker.PoseCharacter(nullptr);
        maker.RenderCharacter(nullptr);
        // The view comes by reference: clearing the flag in it is how the maker learns that the
        // device gave no surface.
        if (deviceHasNoSurface)
            view.useDeviceSurface = false;
        auto* texture = dynamic_cast<ENgcTexture*>(target);
        // The cast yields null for a null target as well as for another texture type, so target
        // can be used freely from here on.
        if (!texture)
            return false;
        // Written as rows, tiled again at the end.
        texture->SetSwizzleFlag();
        texture->ClearSwizzleFlag();
        if (!texture->UpdateBegin(kTextureUpdateLinear))
            return false;
        int pitch = 0;
        int rows = 0;
        // Fills pitch, the bytes from one row to the next. Rows are stepped by it and not by width
        // times bytes, as a row may be padded. A null result ends the loop before a pixel is
        // written.
        unsigned char* pixels = texture->UpdateMipLevel(0, pitch, rows);
        const int bytes = target->GetDef().bitsPerPixel / 8;
        for (unsigned int y = 0; y < view.height && pixels; ++y)
            for (unsigned int x = 0; x < view.width; ++x)
            {
                unsigned char* p = pixels + y * static_cast<unsigned int>(pitch) + x * static_cast<unsigned int>(bytes);
                const unsigned int colour = paint(x, y);
                if (bytes == 4)
                    for (int i = 0; i < 4; ++i)
                        p[i] = static_cast<unsigned char>(colour >> (24 - 8 * i));
                else
                {
                    // 5-5-5 with the opaque bit.
                    const unsigned int word =
                        0x8000u | (colour >> 27) << 10 | ((colour >> 19) & 31u) << 5 | ((colour >> 11) & 31u);
                    // The high byte goes first whatever the host's byte order. kGreen gives 0x8000
                    // | 31 << 5 = 0x83E0, stored as 83 then E0, which the depth 16 test reads
                    // back.
                    p[0] = static_cast<unsigned char>(word >> 8);
                    p[1] = static_cast<unsigned char>(word);
                }
            }
        texture->UpdateEnd();
        texture->SetSwizzleFlag();
        return true;
    }

    // Replaced by a test to choose its picture. The coordinates are those of the surface, which
    // can be larger than the finished image.
    std::function<unsigned int(unsigned int, unsigned int)> paint = [](unsigned int, unsigned int) { return kGrey; };
    std::vector<CharacterImageView> views;
    bool deviceHasNoSurface = true;
};

std::vector<TavImageDraw>& Draws()
{
    // RecordDraw is a plain function without access to the fixture, so the list is static. It
    // therefore outlives each test, and SetUp has to empty it.
    static std::vector<TavImageDraw> draws;
    return draws;
}

void RecordDraw(const TavImageDraw& draw)
{
    // The struct is copied, but its model and imageModels stay pointers: read them while the model
    // and the maker are alive.
    Draws().push_back(draw);
}

// Puts the painting renderer and the draw recorder in place around each test. A test picks a paint
// function, lets a TavImageMaker create an image, then checks the recorded view and the pixels
// read back.
class ImageMaker : public PersonDisc
{
protected:
    void SetUp() override
    {
        PersonDisc::SetUp();
        SetCharacterImageRenderer(&renderer);
        SetTavImageDraw(RecordDraw);
        Draws().clear();
    }
    void TearDown() override
    {
        SetTavImageDraw(nullptr);
        // The global hook points at a member of this fixture, so it must be dropped before the
        // fixture is destroyed.
        SetCharacterImageRenderer(nullptr);
        PersonDisc::TearDown();
    }
    std::map<unsigned int, tavsdisc::TextureImage> Textures() override
    {
        // The default textures stay in the map, since the tests with a person model load their
        // parts from the same disc.
        auto textures = DefaultTextures();
        textures[kSmallBackground] = Solid(16, 16, 0x102030FF);
        textures[kBackground32] = Solid(32, 32, 0x10F080FF);
        return textures;
    }

    // Level 0's rows as the texture holds them.
    static std::vector<unsigned char> Linear(ETexture* image)
    {
        std::vector<unsigned char> bytes;
        auto* console = dynamic_cast<ENgcTexture*>(image);
        if (!console)
            return bytes;
        console->SetSwizzleFlag();
        console->ClearSwizzleFlag();
        console->UpdateBegin(kTextureUpdateTiled);
        int pitch = 0;
        int rows = 0;
        const unsigned char* p = console->UpdateMipLevel(0, pitch, rows);
        // Only the visible part of each row is copied, without padding: 32 pixels at 16 bits make
        // 64 bytes. Tests can then index by width alone.
        const int rowBytes = console->GetDef().width * console->GetDef().bitsPerPixel / 8;
        for (int y = 0; p && y < rows; ++y)
            bytes.insert(bytes.end(), p + y * pitch, p + y * pitch + rowBytes);
        console->UpdateEnd();
        console->SetSwizzleFlag();
        return bytes;
    }

    // The image's pixels as red, green, blue and alpha bytes, through the
    // palette of an 8-bit one.
    static std::vector<unsigned char> Pixels(ETexture* image)
    {
        std::vector<unsigned char> linear = Linear(image);
        // An image that is not 8-bit comes back as stored. At depth 16 that is two bytes a pixel
        // and not four, so the depth 16 test calls Linear instead. A null image leaves here with
        // an empty vector.
        if (!image || image->GetDef().bitsPerPixel != 8)
            return linear;
        auto* console = dynamic_cast<ENgcTexture*>(image);
        console->UpdateBegin(kTextureUpdatePalette);
        // The pointer is used only between UpdateBegin and UpdateEnd. Each entry takes four bytes,
        // so index 3 copies bytes 12 to 15.
        const unsigned char* palette = console->UpdatePaletteDeswizzled();
        std::vector<unsigned char> rgba;
        for (unsigned char index : linear)
            rgba.insert(rgba.end(), palette + index * 4, palette + index * 4 + 4);
        console->UpdateEnd();
        return rgba;
    }

    // The caller owns what CreateImage returns and must hand it back to the graphics device, not
    // delete it. unique_ptr skips the deleter for null, so a failed image needs no special case.
    struct Destroy
    {
        void operator()(ETexture* texture) const { _pGfx->Destroy(texture); }
    };
    using Image = std::unique_ptr<ETexture, Destroy>;

    PaintingRenderer renderer;
};

TEST_F(ImageMaker, ASmallImageIsDrawnTwiceAsBigAndHalved)
{
    renderer.paint = [](unsigned int, unsigned int) { return kGreen; };
    TavImageMaker maker(nullptr);
    maker.OverrideImageSize(32, 32, 32);
    Image image(maker.CreateImage(false));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetDef().width, 32);
    EXPECT_EQ(image->GetDef().height, 32);
    EXPECT_EQ(image->GetDef().bitsPerPixel, 32);
    ASSERT_EQ(renderer.views.size(), 1u);
    // Twice the 32 asked for, while the image and GetImageWidth stay at 32. The single colour
    // keeps the averaging of neighbours from mattering.
    EXPECT_EQ(renderer.views[0].width, 64u);
    EXPECT_EQ(renderer.views[0].height, 64u);
    EXPECT_FALSE(renderer.views[0].surface16);
    EXPECT_EQ(maker.GetImageWidth(), 32u);
    const auto rgba = Pixels(image.get());
    ASSERT_EQ(rgba.size(), 32u * 32u * 4u);
    EXPECT_EQ(rgba[3], 255);
}

TEST_F(ImageMaker, AtDepth32MagentaBecomesTransparent)
{
    // Left half magenta, right half green.
    renderer.paint = [](unsigned int x, unsigned int) { return x < 32 ? kMagenta : kGreen; };
    TavImageMaker maker(nullptr);
    maker.OverrideImageSize(64, 64, 32);
    Image image(maker.CreateImage(false));
    ASSERT_NE(image, nullptr);
    const auto rgba = Pixels(image.get());
    ASSERT_EQ(rgba.size(), 64u * 64u * 4u);
    // The colour bytes are cleared along with the alpha, so no magenta is left behind in a
    // transparent pixel.
    EXPECT_EQ((std::vector<unsigned char>(rgba.begin(), rgba.begin() + 4)), (std::vector<unsigned char>{0, 0, 0, 0}));
    // The last pixel of row 0, at byte 252. It stays opaque here, whereas depth 8 clears both that
    // row and that column.
    const std::size_t right = 63 * 4;
    EXPECT_EQ((std::vector<unsigned char>(rgba.begin() + right, rgba.begin() + right + 4)),
              (std::vector<unsigned char>{0, 255, 0, 255}));
    EXPECT_EQ(renderer.views[0].nearZ, 0.05f);
    EXPECT_EQ(renderer.views[0].farZ, 5.0f);
    EXPECT_EQ(renderer.views[0].backgroundColor.y, 0.0f);
}

TEST_F(ImageMaker, AtDepth8TheFirstRowAndLastColumnAreTransparent)
{
    // Odd columns are green. The paint ignores y, so the vertical flip cannot change the result.
    renderer.paint = [](unsigned int x, unsigned int) { return x % 2 ? kGreen : kGrey; };
    TavImageMaker maker(nullptr);
    // No size or depth is set, so the 64 x 64 image at 8 bits comes from the maker's defaults.
    Image image(maker.CreateImage(false));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetDef().width, 64);
    EXPECT_EQ(image->GetDef().bitsPerPixel, 8);
    const auto rgba = Pixels(image.get());
    ASSERT_EQ(rgba.size(), 64u * 64u * 4u);
    for (unsigned int i = 0; i < 64; ++i)
    {
        EXPECT_EQ(rgba[i * 4 + 3], 0) << "row 0, column " << i;
        EXPECT_EQ(rgba[(i * 64 + 63) * 4 + 3], 0) << "row " << i << ", last column";
    }
    // Inside, the colours come through opaque.
    const std::size_t inner = (5 * 64 + 3) * 4;
    // Column 3 of row 5 is odd, hence green. The colour has passed through a palette, so it is
    // checked by bounds and not by exact bytes.
    EXPECT_EQ(rgba[inner + 3], 255);
    EXPECT_GT(rgba[inner + 1], 200);
    EXPECT_LT(rgba[inner], 50);
}

TEST_F(ImageMaker, AtDepth16MagentaShowsABackgroundOfTheImagesSize)
{
    // The 32-wide image is drawn 64 wide and halved, so x < 32 is its left half.
    renderer.paint = [](unsigned int x, unsigned int) { return x < 32 ? kMagenta : kGreen; };
    struct Case
    {
        unsigned int background;
        bool kept;
        // The 16-bit word expected at the left edge. For kBackground32 the channels 0x10, 0xF0 and
        // 0x80 lose three bits each: 0x8000 | 2 << 10 | 30 << 5 | 16 = 0x8BD0.
        unsigned int left;
    };
    // 0x10F080 packed 5-5-5 with the opaque bit; nothing shows 0.
    const Case cases[] = {{kBackground32, true, 0x8BD0}, {kSmallBackground, false, 0}, {0, false, 0}};
    for (const Case& c : cases)
    {
        TavImageMaker maker(nullptr);
        maker.OverrideImageSize(32, 32, 16);
        maker.OverrideBackground(c.background);
        Image image(maker.CreateImage(false));
        ASSERT_NE(image, nullptr) << c.background;
        EXPECT_EQ(image->GetDef().bitsPerPixel, 16);
        // Asked after CreateImage, because a background of the wrong size is not refused when it
        // is set: TheCallersModelOutlivesAReset finds the small one held right after
        // OverrideBackground.
        EXPECT_EQ(maker.GetBackground() != nullptr, c.kept) << c.background;
        const std::vector<unsigned char> linear = Linear(image.get());
        ASSERT_EQ(linear.size(), 32u * 32u * 2u);
        // Byte 320, the start of row 5. Adding 62 and 63 reaches the two bytes of column 31, the
        // last one.
        const unsigned int row = 5 * 32 * 2;
        EXPECT_EQ(static_cast<unsigned int>(linear[row] << 8 | linear[row + 1]), c.left) << c.background;
        EXPECT_EQ(static_cast<unsigned int>(linear[row + 62] << 8 | linear[row + 63]), 0x83E0u) << c.background;
    }
}

TEST_F(ImageMaker, TheDevicesSurfaceIsAskedForOnceAndDrawsAtFullSize)
{
    renderer.paint = [](unsigned int, unsigned int) { return kGreen; };
    TavImageMaker maker(nullptr);
    // This size and depth give way once the shadow map is requested: the image comes out 128 wide
    // at 32 bits, even though the renderer turns the device surface down.
    maker.OverrideImageSize(32, 32, 8);
    maker.SetUseShadowMapAsRenderSurface(true);
    Image first(maker.CreateImage(false));
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(renderer.views.size(), 1u);
    EXPECT_TRUE(renderer.views[0].useDeviceSurface);
    EXPECT_EQ(renderer.views[0].width, 128u);
    EXPECT_EQ(first->GetDef().width, 128);
    EXPECT_EQ(first->GetDef().bitsPerPixel, 32);
    // The device had none: the next image asks no more.
    Image second(maker.CreateImage(false));
    ASSERT_EQ(renderer.views.size(), 2u);
    // Both images must come from the same maker, as the refusal is remembered there.
    EXPECT_FALSE(renderer.views[1].useDeviceSurface);
}

TEST_F(ImageMaker, SepiaTonesTheImage)
{
    renderer.paint = [](unsigned int, unsigned int) { return kGreen; };
    TavImageMaker maker(nullptr);
    maker.OverrideImageSize(64, 64, 32);
    maker.SetSepia(true);
    Image image(maker.CreateImage(false));
    ASSERT_NE(image, nullptr);
    const auto rgba = Pixels(image.get());
    ASSERT_EQ(rgba.size(), 64u * 64u * 4u);
    // Sepia puts more red than blue into any colour.
    const std::size_t inner = (10 * 64 + 10) * 4;
    // The painted green has neither red nor blue, so a red above blue can only come from the
    // toning.
    EXPECT_GT(rgba[inner], rgba[inner + 2]);
    EXPECT_GT(rgba[inner], 0);
}

TEST_F(ImageMaker, ChildrenTakeTheChildCamera)
{
    struct Case
    {
        int species;
        float targetHeight;
        float fieldOfView;
    };
    const Case cases[] = {{Character::kChildMale, 1.2f, 13.0f},
                          {Character::kChildFemale, 1.2f, 13.0f},
                          {Character::kTeenMale, 1.72f, 15.0f},
                          {Character::kAdultFemale, 1.72f, 15.0f}};
    for (const Case& c : cases)
    {
        TavImageMaker maker(nullptr);
        // Camera and pose follow from the species alone: they are read without creating an image.
        maker.SetSpecies(c.species);
        EXPECT_EQ(maker.GetCameraTarget().z, c.targetHeight) << c.species;
        EXPECT_EQ(maker.GetFieldOfView(), c.fieldOfView) << c.species;
        const char* pose = c.species == 1 || c.species == 5 ? "C_IDLE_NEUTRAL_LOOP_1" : "A_IDLE_NEUTRAL_LOOP_1";
        EXPECT_EQ(maker.GetPoseAnim(), EResourceManager::CalcId(pose, true)) << c.species;
    }
}

TEST_F(ImageMaker, DefaultsAndOverrides)
{
    TavImageMaker maker(nullptr);
    EXPECT_EQ(maker.GetSpecies(), Character::kAdultFemale);
    EXPECT_EQ(maker.GetImageDepth(), 8u);
    const ELights& lights = maker.GetLights();
    EXPECT_EQ(lights.numDirLights, 3);
    EXPECT_FLOAT_EQ(lights.ambient.colour.x, 0.75f);
    EXPECT_FLOAT_EQ(lights.dirLights[2].colour.x, 1.2f);
    // Normalised: (1, 1, 0.5) / 1.5.
    EXPECT_NEAR(lights.dirLights[2].direction.z, 0.5f / 1.5f, 1e-6f);
    // The defaults are checked above, before the overrides replace them. The second vector is the
    // target, so its y of 5 must reach the view.
    maker.OverrideCamera(EVec3(1, 2, 3), EVec3(4, 5, 6), EVec3(0, 1, 0), 20.0f);
    maker.OverridePose(77);
    Image image(maker.CreateImage(false));
    ASSERT_EQ(renderer.views.size(), 1u);
    EXPECT_EQ(renderer.views[0].cameraTarget.y, 5.0f);
    EXPECT_EQ(renderer.views[0].fieldOfView, 20.0f);
    // Read after CreateImage, to show that making an image does not put the species' own pose
    // back.
    EXPECT_EQ(maker.GetPoseAnim(), 77u);
    // Without the renderer there is no image.
    SetCharacterImageRenderer(nullptr);
    EXPECT_EQ(maker.CreateImage(false), nullptr);
}

TEST_F(ImageMaker, TheCallersModelOutlivesAReset)
{
    // Declared before the model and the maker so that it is destroyed last: the model points at
    // the record, and the maker at the model.
    auto record = Record();
    auto model = std::make_unique<TavModelQLM6>();
    model->Init(record.get(), true);
    // Loads the parts at once; without it the head compared below would have no model.
    model->ChangeClothing(true, false);
    TavImageMaker maker(model.get());
    maker.SetImageModels(Tav::kImageHead);
    ASSERT_EQ(maker.GetModel(), model.get());
    Image image(maker.CreateImage(false));
    // One draw covers the whole image set. Its imageModels array is indexed by body part.
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_EQ(Draws()[0].model, model.get());
    ASSERT_NE(Draws()[0].imageModels, nullptr);
    EXPECT_EQ(Draws()[0].imageModels[Character::kHead], model->GetModelPart(Character::kHead));
    maker.OverrideBackground(kSmallBackground);
    ASSERT_NE(maker.GetBackground(), nullptr);
    // Must let go of the model without deleting it: the unique_ptr above still owns it, and the
    // checks below still use it.
    maker.Reset();
    EXPECT_EQ(maker.GetModel(), nullptr);
    EXPECT_EQ(maker.GetBackground(), nullptr);
    EXPECT_EQ(maker.GetImageModel(Character::kHead), nullptr);
    // Still whole: the model answers for its parts.
    EXPECT_NE(model->GetModelPart(Character::kHead), nullptr);
    EXPECT_EQ(model->GetTavDescription(), record.get());
}

TEST_F(ImageMaker, ABodyPartsIconComesFromTheMaker)
{
    auto record = Record();
    auto model = std::make_unique<TavModelQLM6>();
    model->Init(record.get(), true);
    // A static hook, shared by all body parts. It is cleared right after the call and before the
    // assertions, so a failed ASSERT cannot leave it set for later tests.
    TavBodyPart::SetIconMaker(TavImageMaker::CreateBodyPartIcon);
    EVec3 position(0.5f, 0.5f, 0.5f);
    Image icon(record->GetBodyPart(Character::kTorso)
                   ->CreateIcon(model.get(), &position, nullptr, 30.0f, 0, 0, 16, 16, 32, false));
    TavBodyPart::SetIconMaker(nullptr);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetDef().width, 16);
    ASSERT_EQ(renderer.views.size(), 1u);
    EXPECT_EQ(renderer.views[0].cameraPos.x, 0.5f);
    EXPECT_EQ(renderer.views[0].fieldOfView, 30.0f);
    EXPECT_EQ(renderer.views[0].cameraUp.z, 1.0f);
}

} // namespace
