// The object in a buy tool's hand drawn headless from above over the small
// build lot: a table over the two tiles of its footprint lit white, the same
// table refused and lit red, and a single-tile chair, which shows no
// footprint; and a table drawn after the player moved to a house elsewhere
// in the world, which follows the cursor there. The pictures match their
// goldens. And the grab tool's diamond shadow, shown in blueprint mode only.
#include "interactors/build/GrabManipulator.h"
#include "interactors/build/Placement.h"
#include "interactors/visual/InteractorVisualizer.h"
#include "interactors/visual/cursors/CursorVisuals.h"

#include "engine/formats/graphics/ERModel.h"
#include "engine/resource/EResourceManager.h"
#include "engine/resource/EResourceTypes.h"
#include "presentation/house/EHouse.h"
#include "presentation/house/ITavInstance.h"
#include "render/context/ERC.h"
#include "render/window/E3DWindow.h"
#include "simulation/objects/placement/cXMTObject.h"
#include "tests/support/BuildLot.h"
#include "tests/support/PictureScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

using InteractorModule::PlacementObject;

// The tile that marks each part of a carried footprint.
const char* kGridTileKind = R"(,
    {"name": "placement", "definitions": [{"id": 1, "guid": 1079, "group": 40, "subIndex": [0, 0]}]})";

class ObjectInHandPicture : public PictureScene
{
protected:
    ObjectInHandPicture() : PictureScene(320, 240, std::string(TAVS_SOURCE_DIR) + "/content", TAVS_GOLDEN_DIR) {}
    void TearDown() override
    {
        for (auto& hand : hands)
            hand->Destroy();
        hands.clear();
        lot.reset();
        instances.clear();
        SetCurHouse(nullptr);
        InteractorModule::InteractorVisualizer::s_pERC = nullptr;
        PictureScene::TearDown();
    }

    // A display instance of the model at the origin, as the streaming gives
    // the object in hand one.
    void Show(cXObject* object, const char* model)
    {
        instances.push_back(std::make_unique<ITavInstance>());
        ITavInstance& instance = *instances.back();
        instance.SetModel(EResourceManager::CalcId(model), false, nullptr, nullptr);
        EMat4 origin;
        origin.Id();
        instance.SetDrawMatrix(origin);
        instance.SetXOb(object);
        object->SetInstance(&instance);
    }
    // A new object of the kind in hand, its footprint's tiles shown too.
    PlacementObject& Carry(unsigned int guid, const char* model)
    {
        hands.push_back(std::make_unique<PlacementObject>());
        PlacementObject& hand = *hands.back();
        EXPECT_TRUE(hand.CreateNewPlacementObjectFromGuid(guid, 0, true));
        EXPECT_NE(hand.GetGridObject(), nullptr);
        Show(hand.GetObject(), model);
        for (cXMTObject* part = hand.GetGridObject(); part; part = part->GetNextMultiTileObject())
            Show(part, "CURSOR_SQUARE");
        return hand;
    }
    ERC* Start(E3DWindow& camera)
    {
        BeginFrame(GXColor{90, 90, 110, 255});
        Aim(camera, EVec3(8.0f, 6.99f, 10.0f), EVec3(8.0f, 7.0f, 0.0f), 0.5f, 100.0f, 50.0f);
        ERC* rc = Open(camera);
        InteractorModule::InteractorVisualizer::s_pERC = rc;
        return rc;
    }

    std::unique_ptr<buildlot::BuildLot> lot;
    std::vector<std::unique_ptr<PlacementObject>> hands;
    std::vector<std::unique_ptr<ITavInstance>> instances;
    InteractorModule::InteractorVisualizer visualizer;
};

TEST_F(ObjectInHandPicture, AValidTableIsLitWhiteOverItsFootprintARefusedOneRedAndAChairShowsNoFootprint)
{
    lot = std::make_unique<buildlot::BuildLot>(kGridTileKind);
    E3DWindow camera;
    ERC* rc = Start(camera);
    ASSERT_NE(rc, nullptr);
    PlacementObject& valid = Carry(buildlot::kTable, "OBJ_TABLE");
    PlacementObject& refused = Carry(buildlot::kTable, "OBJ_TABLE");
    PlacementObject& chair = Carry(buildlot::kChair, "OBJ_CHAIR");
    ASSERT_NE(valid.GetGridObject()->GetNextMultiTileObject(), nullptr) << "two footprint tiles";
    ASSERT_EQ(chair.GetGridObject()->GetNextMultiTileObject(), nullptr) << "one footprint tile";
    valid.ForceShaderToValidState(true);
    refused.ForceShaderToValidState(false);
    ASSERT_NE(refused.GetObject()->GetCurFlags() & 0x4, 0);
    InteractorModule::Draw(visualizer, valid, EVec3(4.5f, 6.0f, 0.0f));
    InteractorModule::Draw(visualizer, refused, EVec3(8.5f, 6.0f, 0.0f));
    InteractorModule::Draw(visualizer, chair, EVec3(12.0f, 6.5f, 0.0f));
    Execute(rc);
    ExpectGolden("object-in-hand.png");
}

TEST_F(ObjectInHandPicture, AfterAChangeOfHouseTheObjectInHandDrawsWhereTheCursorIs)
{
    ASSERT_NE(LoadLevel("Global"), nullptr);
    lot = std::make_unique<buildlot::BuildLot>(kGridTileKind);
    E3DWindow camera;
    ERC* rc = Start(camera);
    ASSERT_NE(rc, nullptr);
    PlacementObject& table = Carry(buildlot::kTable, "OBJ_TABLE");
    // First drawn in a house at the world's origin...
    EHouse first(EVec2(), 0, false);
    SetCurHouse(&first);
    InteractorModule::Draw(visualizer, table, EVec3(4.5f, 5.0f, 0.0f));
    Execute(rc);
    CopyAndClear();
    // ...then in one three tiles along the world's x: the table stands
    // three tiles on, under the cursor in that house.
    EHouse second(EVec2(0.0f, 3.0f), 1, false);
    ASSERT_EQ(second.GetPosition().x, 3.0f);
    SetCurHouse(&second);
    rc = Open(camera);
    InteractorModule::InteractorVisualizer::s_pERC = rc;
    InteractorModule::Draw(visualizer, table, EVec3(4.5f, 5.0f, 0.0f));
    Execute(rc);
    SetCurHouse(nullptr);
    ExpectGolden("object-in-hand-second-house.png");
}

TEST_F(ObjectInHandPicture, InBlueprintModeTheGrabToolShowsTheDiamondShadowUnderItsCursor)
{
    lot = std::make_unique<buildlot::BuildLot>();
    E3DWindow camera;
    ERC* rc = Start(camera);
    ASSERT_NE(rc, nullptr);
    // Held, so that the tool's set finds it loaded.
    EResource* shadow = _modelman.AddRef("CURSOR_DIAMOND_SHADOW");
    ASSERT_NE(shadow, nullptr);
    InteractorModule::GrabManipulator grab;
    ASSERT_TRUE(visualizer.CreateResources(grab));
    grab.SetDrawFlag(1);
    grab.SnapToPos(EVec3(6.5f, 7.5f, 0.0f));
    InteractorModule::Draw(visualizer, grab);
    InteractorModule::BlueprintInteractor::SetBlueprintMode(true);
    grab.SnapToPos(EVec3(9.5f, 6.5f, 0.0f));
    InteractorModule::Draw(visualizer, grab);
    Execute(rc);
    visualizer.DestroyResources(grab);
    _modelman.DelRef(shadow, kDelRefDefault);
    InteractorModule::BlueprintInteractor::ResetBlueprintState();
    ExpectGolden("diamond-shadow.png");
}

} // namespace
