// The demo disc's overhead pieces drawn headless: the marker's gem over the
// selected tav's head, a half-filled skill meter over another tav's and a
// two-digit number over an object; the picture matches its golden.
#include "presentation/house/EHouse.h"
#include "presentation/overhead/ESpriteRender.h"
#include "presentation/overhead/Glimmet.h"
#include "render/context/ERC.h"
#include "tests/presentation/overhead/OverheadFixture.h"
#include "tests/support/PictureScene.h"

#include "engine/formats/graphics/ERModel.h"
#include "engine/formats/graphics/ERShader.h"
#include "engine/resource/EResourceTypes.h"

#include <gtest/gtest.h>

#include <memory>

using namespace overheadtest;

namespace
{

class OverheadPicture : public PictureScene
{
protected:
    OverheadPicture() : PictureScene(320, 240, std::string(TAVS_SOURCE_DIR) + "/content", TAVS_GOLDEN_DIR) {}
    void TearDown() override
    {
        Glimmet::ShutdownAll();
        for (ERShader* shader : mShaders)
            _shaderman.DelRef(shader, kDelRefDefault);
        PictureScene::TearDown();
    }

    // Loaded now, so that the sprites find them held.
    void Preload(const char* shader)
    {
        auto* loaded = static_cast<ERShader*>(_shaderman.AddRef(shader));
        ASSERT_NE(loaded, nullptr) << shader;
        mShaders.push_back(loaded);
    }

    Services services;
    std::vector<ERShader*> mShaders;
};

TEST_F(OverheadPicture, MarkerOverTheSelectedTavAHalfFilledMeterAndANumberMatchTheirGolden)
{
    BeginFrame(GXColor{70, 90, 120, 255});

    Preload("SEVEN_SEGMENT_4");
    Preload("SEVEN_SEGMENT_2");
    E3DWindow camera;
    services.eye = EVec3(3.0f, 1.2f, 2.0f);
    services.target = EVec3(3.0f, 3.0f, 1.7f);
    Aim(camera, services.eye, services.target, 0.5f, 100.0f, 40.0f);

    // The selected tav on the left under the marker.
    Thing selected(true);
    FakeTav selectedTav;
    services.tavs[&selected] = &selectedTav;
    services.selected = &selected;
    Glimmet::StartupAll();
    selectedTav.GrabGlimmet();
    Glimmet* marker = Glimmet::GetGlimmet();
    ASSERT_NE(marker->GetModel()->GetModel(), nullptr) << "the gem did not load";
    const EVec3 head(2.3f, 3.0f, 1.1f);
    marker->SetTargetPos(&head);
    marker->Update(0);

    // Another tav on the right learning: its meter half full, shown.
    Thing learner(true);
    FakeTav learnerTav;
    services.tavs[&learner] = &learnerTav;
    ESpriteRender meter(&learner);
    meter.SetSkillmeterValue(0.5f);
    meter.SetSkillMeterState(10);
    meter.SetSkillMeterState(0);
    meter.SetSkillMeterState(1);
    ASSERT_NE(meter.GetMeterModel(), nullptr) << "the meter did not load";
    services.dt = 0.35f;
    meter.UpdateSkillMeter();
    ASSERT_EQ(meter.GetMeterState(), ESpriteRender::kSkillShown);

    // A number over an object between them.
    EHouse house(EVec2(), 0, false);
    SetCurHouse(&house);
    Thing lamp;
    lamp.Slot().SetSprite(1042, 1, false);
    lamp.Slot().ActivateForever();
    services.instanceCentre = EVec3(3.0f, 3.0f, 0.0f);
    lamp.Slot().z = 1.3f;
    ESpriteRender number(&lamp);
    number.SetSprite();

    ERC* rc = Open(camera);
    ASSERT_NE(rc, nullptr);
    marker->Draw(rc);
    services.overheadPoint = EVec3(3.7f, 3.0f, 1.4f);
    meter.DrawSkillMeter(rc);
    rc->DisableGeometryModes(ENgcRenderer::kGeomLighting);
    number.DrawDirectly(rc);
    Execute(rc);
    SetCurHouse(nullptr);

    ExpectGolden("overhead.png");
}

} // namespace
