// The shadow map over the demo disc's island: a box on the demo lot is the
// selected person's shadow caster; the level draws it from the sun into
// the map (checked texel by texel), then draws the island with the map
// projected onto the terrain; the frame matches its golden.
#include "level/draw/ELevelSceneHooks.h"
#include "level/instances/EIStaticModel.h"
#include "level/resource/ERLevel.h"
#include "platform/gx/GX.h"
#include "platform/gx/GXTexture.h"
#include "render/ENgcGraphics.h"
#include "render/console/exec/ENgcRenderer.h"
#include "render/console/texture/ENgcTexture.h"
#include "render/window/E3DWindow.h"
#include "tests/level/instances/ModelWorld.h"
#include "tests/support/PictureScene.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{

class ShadowPicture : public IslandScene
{
protected:
    ShadowPicture() : IslandScene(640, 448, std::string(TAVS_SOURCE_DIR) + "/content", TAVS_GOLDEN_DIR, true) {}
};

// The scene the shadow asks for: a camera, a selected person, its caster
// and the sun. The map's frame-buffer steps keep their own answers: they
// go to the device in use.
struct ShadowScene : ELevelSceneHooks
{
    ShadowScene() { SetLevelSceneHooks(this); }
    ~ShadowScene() override { SetLevelSceneHooks(nullptr); }
    ShadowScene(const ShadowScene&) = delete;
    ShadowScene& operator=(const ShadowScene&) = delete;

    E3DWindow* GetPlayerCameraWindow() override { return camera; }
    EBaseInstance* GetSelectedPersonInstance() override { return person; }
    EBaseInstance* GetShadowInstance(EBaseInstance*) override { return caster; }
    EVec3 GetShadowLightDirection() override { return sun; }

    E3DWindow* camera = nullptr;
    EBaseInstance* person = nullptr;
    EBaseInstance* caster = nullptr;
    EVec3 sun{0.4f, 0.5f, -0.75f};
};

// The device in use for the frame, as the game's is.
struct DeviceInUse
{
    explicit DeviceInUse(EGraphics* device) : previous(_pGfx) { _pGfx = device; }
    ~DeviceInUse() { _pGfx = previous; }
    DeviceInUse(const DeviceInUse&) = delete;
    DeviceInUse& operator=(const DeviceInUse&) = delete;
    EGraphics* previous;
};

TEST_F(ShadowPicture, TheCasterFillsTheMapAndTheFrameMatchesItsGolden)
{
    BeginFrame(GXColor{0, 0, 0, 255});

    modelworld::WorldLights lights = modelworld::SunLights(EVec3(0.4f, 0.5f, -0.75f));
    mLevel->SetLightQueries(&lights);

    // Close over the demo lot, from the side the sun throws the box's
    // shadow to.
    E3DWindow camera;
    Aim(camera, EVec3(36.0f, 6.0f, 14.0f), EVec3(25.0f, 22.0f, 0.0f));

    // The person is a box standing on the lot; its caster is the same box.
    // A model is lit by its room's lights from the light grid, which this
    // test's world has none of (no room data, no point lights): the box is
    // drawn black, and the picture checks its shadow on the lit terrain.
    EIStaticModel box;
    box.SetModel(modelworld::Id("demobox"), false, nullptr, nullptr);
    ASSERT_NE(box.GetModel(), nullptr);
    EMat4 place;
    place.Scale(EVec3(2.0f, 2.0f, 2.0f));
    place.SetRow(3, EVec3(24.0f, 20.0f, 2.0f), 1.0f);
    box.SetOrient(place);
    ASSERT_TRUE(mLevel->InsertInstance(&box));
    mLevel->AddShadowCaster(&box);

    DeviceInUse inUse(mDevice.get());
    ShadowScene scene;
    scene.camera = &camera;
    scene.person = &box;
    scene.caster = &box;

    // The casters draw in the shadow alpha the receivers' pass of the frame
    // before set on the game's renderer: the shadow alpha 0.5, as 63.
    mRenderer->SetShadowAlpha(63);
    for (int frame = 0; frame < 2; ++frame)
    {
        ERC* rc = Open(camera);
        ASSERT_NE(rc, nullptr);
        mLevel->DrawToShadowMap(rc);
        EXPECT_TRUE(mLevel->IsShadowMapActive());
        camera.Select(rc);
        mLevel->Draw(rc);
        Execute(rc);
        if (frame == 0)
            CopyAndClear();
    }
    // The map: black where no caster drew, the caster in the shadow alpha
    // (63 through the map's 5 and 6 bits).
    GXDrawDone();
    auto* map = static_cast<ENgcTexture*>(mDevice->GetShadowMapTexture());
    ASSERT_NE(map, nullptr);
    std::vector<std::uint8_t> texels;
    ASSERT_TRUE(GXTexture::DecodeRGBA(GX_TF_RGB565, map->GetImpl()->GetHardwareBuffer(), ENgcGraphics::kShadowMapWidth,
                                      ENgcGraphics::kShadowMapHeight, nullptr, 0, 0, texels));
    int black = 0;
    int caster = 0;
    int other = 0;
    for (std::size_t i = 0; i < texels.size(); i += 4)
    {
        if (texels[i] == 0 && texels[i + 1] == 0 && texels[i + 2] == 0)
            ++black;
        else if (std::abs(texels[i] - 57) <= 2 && std::abs(texels[i + 1] - 60) <= 2)
            ++caster;
        else
            ++other;
    }
    EXPECT_GT(black, ENgcGraphics::kShadowMapWidth * ENgcGraphics::kShadowMapHeight / 2);
    EXPECT_GT(caster, 1000);
    EXPECT_EQ(other, 0);
    mLevel->RemoveShadowCaster(&box);
    mLevel->RemoveInstance(&box);
    mLevel->SetLightQueries(nullptr);

    ExpectGolden("shadow.png");
}

} // namespace
