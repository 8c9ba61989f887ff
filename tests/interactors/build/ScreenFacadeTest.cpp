// What the UI screens call of the interactors, walked entry by entry: each
// exists under its name and does what the screens rely on.
#include "interactors/build/GrabManipulator.h"
#include "interactors/pointer/CursorMovementTracker.h"
#include "interactors/pointer/DirectInteractor.h"
#include "interactors/pointer/PointerMenus.h"
#include "presentation/camera/CameraDirector.h"
#include "presentation/camera/ETavsCam.h"
#include "presentation/camera/TavsCameraParameters.h"
#include "presentation/house/ITavInstance.h"
#include "tests/interactors/build/BuyScreen.h"
#include "tests/support/BuildLot.h"

#include <gtest/gtest.h>

using namespace InteractorModule;
using buildlot::BuildLot;

namespace
{

class ScreenFacade : public BuildLot
{
protected:
    // The member initializers have run by now, so the buy screen is built before the camera is
    // handed to the camera manager. The parameter record is copied by value first, so that
    // whatever a test changes in it can be put back.
    ScreenFacade()
    {
        savedParams_ = *camera.GetParamsRecord();
        CameraManager::GetSingleton()->SetCamera(&camera);
    }
    ~ScreenFacade() override
    {
        // As a member the screen would otherwise be destroyed after this body, when the manager
        // has no camera any more.
        screen.reset();
        // The camera is a member too, so the singleton lets go of its address before the fixture
        // dies.
        CameraManager::GetSingleton()->SetCamera(nullptr);
        *camera.GetParamsRecord() = savedParams_;
    }

    ETavsCam camera;
    std::unique_ptr<buyscreen::BuyScreen> screen = std::make_unique<buyscreen::BuyScreen>();

private:
    TavsCameraParameters savedParams_;
};

TEST_F(ScreenFacade, TheInteractorManagerAnswersForThePlayersTool)
{
    InteractorManager* manager = InteractorManager::GetSingleton();
    ASSERT_EQ(manager, InteractorManager::Instance());
    GrabManipulator* grab = screen->Grab();
    ASSERT_NE(grab, nullptr);
    EXPECT_EQ(manager->GetPlayerInteractorType(0), kGrabManipulator);
    Interactor* current = manager->GetPlayerInteractor(0, kAnyInteractor);
    EXPECT_EQ(current, grab);
    // The generic dialog resets the tool's input as it opens.
    grab->OnCommandUpdate(7, 1.0f);
    // current and grab are one object, so a reset through the base pointer has to clear the stick
    // that is read back through the grab tool.
    current->ResetInputState();
    EXPECT_EQ(grab->GetMoveStick().x, 0.0f);
    // No person takes an action from a build tool.
    EXPECT_FALSE(current->ChooseAction(nullptr));
    EXPECT_TRUE(manager->ChangeActiveInteractorToNull(0));
    EXPECT_EQ(manager->GetPlayerInteractorType(0), kGrabManipulator) << "changed on the next update";
    // A step of zero seconds is enough, since the waiting change is applied by the call itself and
    // not by time passing.
    manager->Update(0.0f);
    EXPECT_EQ(manager->GetPlayerInteractorType(0), kAnyInteractor);
}

TEST_F(ScreenFacade, TheBuildScreensReachTheObjectInHandAndTheBlueprintView)
{
    cXObject* chair = PutDown(buildlot::kChair, 9, 3);
    GrabManipulator* grab = screen->Grab();
    ASSERT_NE(grab, nullptr);
    EXPECT_EQ(host.cursorRefs.back(), "add GrabManipulator::SelectCursorState") << "the cursor shows while idle";
    chair->SetHighlight(1, true);
    grab->TryGrabbingWorldObject();
    ObjectManipulator& tool = *grab;
    EXPECT_EQ(tool.GetPlacementObject().GetObject(), chair);
    // rfind with position 0 matches only at the start of the string, so this checks the prefix and
    // leaves open what follows it.
    EXPECT_EQ(host.cursorRefs.back().rfind("del GrabManipulator::SelectCursorState", 0), 0u)
        << "and hides while an object is in hand";
    grab->SelectCursorState(true);
    grab->DestroyObjectInHand(GrabManipulator::kDestroyDeleted);
    EXPECT_EQ(ObjectManipulator::m_UndoRedoCommand.code, UndoRedoCommand::kDeleted);
    EXPECT_EQ(tool.GetPlacementObject().GetObject(), nullptr);

    BlueprintInteractor::m_blueprintMode = true;
    grab->UpdateCameraMode(true);
    EXPECT_EQ(camera.GetMode(), ETavsCam::Blueprint);
    // The flag is static and would outlast this test, so it has to end as false. A failed EXPECT
    // above does not leave the function early.
    BlueprintInteractor::m_blueprintMode = false;
    grab->UpdateCameraMode(false);
    EXPECT_EQ(camera.GetMode(), ETavsCam::Ray);
}

TEST_F(ScreenFacade, ThePieMenuAsksTheDirectControlForItsExpandedMenu)
{
    SelectPerson();
    DirectInteractor direct;
    cXObject* chair = Make(buildlot::kChair);
    direct.SetExpandedMenuITav(chair);
    direct.SetExpandedMenuITav(nullptr);
    EXPECT_EQ(direct.GetExpandedMenuITav(), chair) << "null is ignored";
    direct.SetObjectActionMenu(person->GetID(), chair);
    // Taken after the menu is set, so that only a reset made by ClearObjectActionMenu counts.
    const int resets = host.directMenuResets;
    direct.ClearObjectActionMenu();
    EXPECT_EQ(direct.GetObjectActionMenu(person->GetID()), nullptr);
    EXPECT_EQ(host.directMenuResets, resets + 1) << "the pie menu forgets the direct control's last menu";
}

TEST_F(ScreenFacade, TheScreensCursorAndItsPointerMenusAndGrids)
{
    // The centre is the midpoint of the cutoffs in whole numbers: (-50 + 660) / 2 = 305, and (-35
    // + 468) / 2 = 216.5, which gives 216. New cutoffs move it, as 0 to 640 gives 320 below.
    CursorMovementTracker tracker(-50, 660, -35, 468);
    EXPECT_EQ(tracker.GetCentreX(), 305);
    EXPECT_EQ(tracker.GetCentreY(), 216);
    EXPECT_EQ(tracker.GetEdgeWidth(), 20);
    tracker.SetEdgeWidth(8);
    tracker.SetCutoffs(0, 640, 0, 448);
    EXPECT_EQ(tracker.GetCentreX(), 320);
    EVec2 arrow;
    EVec2 pan;
    tracker.Update(EVec2(), arrow, pan, false, EVec2());

    PointerToGridInteractor grid(2, "select", nullptr, "deselect");
    // The first field comes back as x and the last as the row.
    ASSERT_TRUE(grid.AddKey("10:20:0:1"));
    EXPECT_EQ(grid.GetKey(0).x, 10);
    EXPECT_EQ(grid.GetKey(0).row, 1);
    grid.SetOffset(5, 6);
    grid.FindKeyByCursorIntersection(EVec2(-100.0f, -100.0f));

    PointerToMenuInteractor menu;
    menu.SetBoundingBox_Int(tracker, 100, 100, 300, 200);
    EXPECT_TRUE(menu.UsingValidBoundingBox());
    EXPECT_EQ(menu.GetLastIndex(), 0u);
}

} // namespace
