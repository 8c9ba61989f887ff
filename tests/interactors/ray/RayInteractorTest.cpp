// The pointer on a small lot without drawing: its commands, the action menu
// it opens for the selected person, the interaction chosen there, the
// switch to direct control and the camera kept inside the lot.
#include "tests/interactors/ray/PointedLot.h"

#include "engine/console/input/EControllerManager.h"
#include "presentation/camera/CameraDirector.h"
#include "presentation/camera/ETavsCam.h"
#include "presentation/camera/TavsCameraParameters.h"
#include "simulation/world/grid/LotsLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace raytest;
using InteractorModule::RayInteractor;

std::vector<int> Entries(cXPerson* person)
{
    std::vector<int> out;
    ActionQueue& queue = person->GetQueue();
    for (int i = 0; i < queue.Count(); ++i)
        if (!queue.Peek(i).GetCancelled())
            out.push_back(queue.Peek(i).GetEntryIndex());
    return out;
}

TEST_F(PointedLot, PressingTheActionButtonAsksForTheMenuOnlyOverSomethingToActOn)
{
    RayInteractor* pointer = StartPointer();
    ASSERT_NE(pointer, nullptr);
    pointer->OnCommandPressed(0, 1.0f);
    EXPECT_FALSE(pointer->IsActionRequested()) << "nobody is selected";
    AddSelectedPerson();
    struct Row
    {
        int cursorState;
        bool expected;
    };
    for (const Row& row : {Row{0, false}, Row{1, true}})
    {
        pointer->OnCommandReleased(0);
        pointer->SetBaseCursorState(row.cursorState);
        pointer->OnCommandPressed(0, 1.0f);
        EXPECT_EQ(pointer->IsActionRequested(), row.expected) << row.cursorState;
    }
    pointer->OnCommandReleased(0);
    EXPECT_FALSE(pointer->IsActionRequested());
}

TEST_F(PointedLot, TheMenuListsTheHighlightedObjectsWithTheHeldOneFirst)
{
    cXPerson* person = AddSelectedPerson();
    cXObject* desk = AddObject(kDesk);
    cXObject* other = AddObject(kDesk);
    cXObject* lamp = AddObject(kLamp);
    for (cXObject* object : {desk, other, lamp})
        object->SetHighlight(1, true);
    ASSERT_NE(person->GetObjectSlot(0), nullptr);
    person->GetObjectSlot(0)->occupant = lamp->GetID();
    RayInteractor* pointer = StartPointer();
    ASSERT_NE(pointer, nullptr);
    pointer->ExecuteActionMenu();
    ASSERT_EQ(host.menus.size(), 1u);
    EXPECT_EQ(host.menus[0], (std::vector<cXObject*>{lamp, desk, other}));
    EXPECT_EQ(host.sounds, std::vector<std::string>{"UI_SELECT"});

    // Without a menu to open, an error sound and nothing else.
    host.menuAvailable = false;
    host.sounds.clear();
    pointer->OnCommandPressed(1, 1.0f);
    pointer->ExecuteActionMenu();
    EXPECT_EQ(host.menus.size(), 1u);
    EXPECT_EQ(host.sounds, std::vector<std::string>{"UI_ERROR"});
    EXPECT_FALSE(pointer->IsActionRequested());
}

TEST_F(PointedLot, TheChosenInteractionIsQueuedOnItsPerson)
{
    cXPerson* person = AddSelectedPerson();
    cXObject* desk = AddObject(kDesk);
    RayInteractor* pointer = StartPointer();
    ASSERT_NE(pointer, nullptr);
    Interaction work(person, desk, kWork, 10);
    EXPECT_TRUE(pointer->ChooseAction(&work));
    EXPECT_EQ(Entries(person), std::vector<int>{kWork});
    EXPECT_FALSE(pointer->ChooseAction(nullptr));
    Interaction nobody(nullptr, desk, kWork, 10);
    EXPECT_FALSE(pointer->ChooseAction(&nobody));
}

TEST_F(PointedLot, SwitchingToDirectControlEmptiesTheQueueButASleepersLastAction)
{
    struct Row
    {
        const char* name;
        bool sleeping;
        bool allInteractors;
        std::vector<int> left;
        InteractorModule::InteractorType next;
    };
    const Row rows[] = {
        {"awake", false, false, {}, InteractorModule::kDirectControl},
        {"asleep", true, false, {kWork}, InteractorModule::kDirectControl},
        // The person-centred pointer's slot is not built yet: nothing runs.
        {"every interactor enabled", false, true, {kWork, kChat, kChat}, InteractorModule::kAnyInteractor},
    };
    for (const Row& row : rows)
    {
        cXPerson* person = AddSelectedPerson();
        record.SetIsSleeping(row.sleeping);
        host.options.clear();
        if (row.allInteractors)
            host.options.emplace_back("enable_all_interactors");
        cXObject* desk = AddObject(kDesk);
        ASSERT_TRUE(Queue(person, desk, kWork));
        // The first one runs.
        person->SetHasCurrentAction(true);
        person->ResetCurrentAction();
        ASSERT_TRUE(Queue(person, desk, kChat));
        ASSERT_TRUE(Queue(person, desk, kChat));
        RayInteractor* pointer = StartPointer();
        ASSERT_NE(pointer, nullptr) << row.name;
        const int closed = host.closed;
        pointer->OnCommandPressed(20, 1.0f);
        EXPECT_EQ(Entries(person), row.left) << row.name;
        EXPECT_EQ(host.closed, closed + 1) << row.name;
        manager->Update(0.0f);
        EXPECT_EQ(manager->GetPlayerInteractorType(0), row.next) << row.name;
        // Back to nothing for the next row.
        ASSERT_TRUE(manager->ChangeActiveInteractorToNull(0));
        manager->Update(0.0f);
    }
}

TEST_F(PointedLot, TheCameraTargetStaysInTheCentralPartOfTheWorld)
{
    const cFixedWorld* fixed = GetFixedWorld();
    ASSERT_NE(fixed, nullptr);
    const float a = static_cast<float>(fixed->GetWidth()) - 1.0f;
    const float b = static_cast<float>(fixed->GetHeight()) - 1.0f;
    struct Row
    {
        EVec3 in;
        EVec3 out;
    };
    const Row rows[] = {
        {EVec3(-50.0f, -50.0f, 3.0f), EVec3(1.0f + 0.1f * a, 1.0f + 0.1f * b, 3.0f)},
        {EVec3(5000.0f, 5000.0f, 0.0f), EVec3(a - 0.1f * a, b - 0.1f * b, 0.0f)},
        {EVec3(a / 2.0f, b / 2.0f, 1.0f), EVec3(a / 2.0f, b / 2.0f, 1.0f)},
    };
    for (const Row& row : rows)
    {
        EVec3 p = row.in;
        RayInteractor::ClampPosToLot(p, nullptr);
        EXPECT_FLOAT_EQ(p.x, row.out.x);
        EXPECT_FLOAT_EQ(p.y, row.out.y);
        EXPECT_FLOAT_EQ(p.z, row.out.z);
    }
    const float none = 0.0f;
    EVec3 p(-1.0f, 2.0f * b, 0.0f);
    RayInteractor::ClampPosToLot(p, &none);
    EXPECT_FLOAT_EQ(p.x, 1.0f);
    EXPECT_FLOAT_EQ(p.y, b);
}

// The town's grid is far larger than its lots: the camera keeps over the
// central part of the lot being played. The rectangle (world y 2..12,
// world x 4..24) is in the lots' (y, x) order.
TEST_F(PointedLot, TheCameraTargetStaysInTheCentralPartOfThePlayersLot)
{
    LotsLayout lots;
    lots.AddLogicalLot(std::make_unique<LogicalLot>(1, 2.0f, 4.0f, 12.0f, 24.0f));
    lots.SetPlayerLogicalLot(1);
    SetTownLayout(&lots);
    struct Row
    {
        EVec3 in;
        float x;
        float y;
    };
    const Row rows[] = {
        {EVec3(0.0f, 0.0f, 2.0f), 4.0f + 1.0f + 0.1f * 19.0f, 2.0f + 1.0f + 0.1f * 9.0f},
        {EVec3(300.0f, 300.0f, 2.0f), 4.0f + 19.0f - 0.1f * 19.0f, 2.0f + 9.0f - 0.1f * 9.0f},
        {EVec3(14.0f, 7.0f, 2.0f), 14.0f, 7.0f},
        // Inside the lot's rectangle but not its central part.
        {EVec3(5.0f, 11.5f, 2.0f), 4.0f + 1.0f + 0.1f * 19.0f, 2.0f + 9.0f - 0.1f * 9.0f},
    };
    for (const Row& row : rows)
    {
        EVec3 p = row.in;
        RayInteractor::ClampPosToLot(p, nullptr);
        EXPECT_FLOAT_EQ(p.x, row.x) << row.in.x << " " << row.in.y;
        EXPECT_FLOAT_EQ(p.y, row.y) << row.in.x << " " << row.in.y;
        EXPECT_FLOAT_EQ(p.z, 2.0f);
    }
    SetTownLayout(nullptr);
}

// The camera's transitions all end in direct control's mode; a running
// pointer takes its camera back on its next update. Modes the camera or a
// screen leave again by themselves are left alone.
TEST_F(PointedLot, ThePointerTakesItsCameraBackFromDirectControl)
{
    ETavsCam camera;
    camera.Init();
    CameraManager::GetSingleton()->SetCamera(&camera);
    RayInteractor* pointer = StartPointer();
    ASSERT_NE(pointer, nullptr);
    EXPECT_EQ(camera.GetMode(), ETavsCam::Ray);
    struct Row
    {
        ETavsCam::CameraMode found;
        ETavsCam::CameraMode after;
    };
    const Row rows[] = {
        {ETavsCam::DirectControl, ETavsCam::Ray},
        {ETavsCam::Static, ETavsCam::Static},
        {ETavsCam::TownView, ETavsCam::TownView},
    };
    for (const Row& row : rows)
    {
        camera.SetMode(row.found);
        ASSERT_EQ(camera.GetMode(), row.found);
        manager->Update(0.0f);
        EXPECT_EQ(camera.GetMode(), row.after) << row.found;
        camera.SetMode(ETavsCam::Ray);
    }
    CameraManager::GetSingleton()->SetCamera(nullptr);
}

// While the remote points, the stick pans the camera: sideways along the
// camera's right, forward along its view, both flat on the ground. A view
// along the diagonal tells the camera's axes from the view transform's rows.
TEST_F(PointedLot, TheStickPansTheCameraAlongItsOwnAxes)
{
    ETavsCam camera;
    camera.Init();
    CameraManager::GetSingleton()->SetCamera(&camera);
    host.screenTakesInput = true;
    RayInteractor* pointer = StartPointer();
    ASSERT_NE(pointer, nullptr);
    struct Row
    {
        EVec2 stick;
        EVec2 along;
    };
    const float h = std::sqrt(0.5f);
    const Row rows[] = {
        {EVec2(1.0f, 0.0f), EVec2(h, -h)},
        {EVec2(-1.0f, 0.0f), EVec2(-h, h)},
        {EVec2(0.0f, 1.0f), EVec2(h, h)},
    };
    for (const Row& row : rows)
    {
        camera.SetPos(EVec3(6.0f, 6.0f, 3.0f), EVec3(10.0f, 10.0f, 0.0f), EVec3(0.0f, 0.0f, 1.0f));
        // The pointer drives the arrow when it moves.
        pointer->OnCommandUpdate(29, 0.1f);
        pointer->OnCommandUpdate(7, row.stick.x);
        pointer->OnCommandUpdate(8, row.stick.y);
        pointer->Update(0.1f);
        const EVec3 moved = camera.GetTarget() - EVec3(10.0f, 10.0f, 0.0f);
        const float length = std::sqrt(moved.x * moved.x + moved.y * moved.y);
        ASSERT_GT(length, 0.1f) << row.stick.x << " " << row.stick.y;
        EXPECT_NEAR(moved.x / length, row.along.x, 1e-3f) << row.stick.x << " " << row.stick.y;
        EXPECT_NEAR(moved.y / length, row.along.y, 1e-3f) << row.stick.x << " " << row.stick.y;
        EXPECT_FLOAT_EQ(camera.GetTarget().z, 0.0f);
        pointer->OnCommandReleased(7);
        pointer->OnCommandReleased(8);
    }
    CameraManager::GetSingleton()->SetCamera(nullptr);
}

// Z held with the stick zooms the camera. The pointer's session filters the
// stick away from everything below it, so while the pointer runs the camera
// reads through the pointer's filter, and stops doing so when it ends.
TEST_F(PointedLot, TheCameraZoomsWithTheStickThroughThePointersFilter)
{
    constexpr std::uint32_t kZ = 0x400;
    EControllerManager controllers;
    EController remote;
    EControllerManager* savedManager = _pCtrlMan;
    EController* savedRemote = EControllerManager::_ctrlPads[0];
    _pCtrlMan = &controllers;
    EControllerManager::_ctrlPads[0] = &remote;
    ETavsCam camera;
    camera.Init();
    CameraManager::GetSingleton()->SetCamera(&camera);
    RayInteractor* pointer = StartPointer();
    ASSERT_NE(pointer, nullptr);
    ASSERT_NE(remote.GetFilterIndex(camera.GetControllerFilterId()), -1);
    camera.SetZoom(10.0f);
    remote.ResetControllerData(true);
    remote.UpdateButtonData(kZ);
    remote.UpdateStickData(0, 1, -1.0f);
    remote.Update();
    camera.HandleZoom();
    EXPECT_FLOAT_EQ(camera.GetZoom(), 10.74f) << "the stick held down with Z zooms out";

    InteractorModule::Interactor::InteractorParams direct;
    direct.type = InteractorModule::kDirectControl;
    direct.player = 0;
    ASSERT_TRUE(manager->ChangeActiveInteractor(&direct));
    manager->Update(0.0f);
    EXPECT_EQ(camera.GetControllerFilterId(), 0u);
    // Direct control's session goes while the stand-in remote is in place.
    ASSERT_TRUE(manager->ChangeActiveInteractorToNull(0));
    manager->Update(0.0f);
    CameraManager::GetSingleton()->SetCamera(nullptr);
    _pCtrlMan = savedManager;
    EControllerManager::_ctrlPads[0] = savedRemote;
}

// The camera turns about a ground point ahead of the eye: twice the
// minimum turn radius at the closest zoom, the radius at the furthest, and
// never outside the lot's central part.
TEST_F(PointedLot, TheCameraTurnsAboutAPointAheadThatComesCloserAsItZoomsOut)
{
    ETavsCam camera;
    camera.Init();
    CameraManager::GetSingleton()->SetCamera(&camera);
    RayInteractor* pointer = StartPointer();
    ASSERT_NE(pointer, nullptr);
    const TavsCameraParameters& params = *camera.GetParamsRecord();
    const float h = std::sqrt(0.5f);
    struct Row
    {
        float zoom;
        EVec3 eye;
        EVec3 expected;
    };
    // Eye and look-at are placed after the zoom, so the view stays the same
    // while the ratio changes.
    const Row rows[] = {
        {params.GetMinZoom(), EVec3(4.0f, 4.0f, 3.0f), EVec3(4.0f + 12.0f * h, 4.0f + 12.0f * h, 0.0f)},
        {params.GetMaxZoom(), EVec3(4.0f, 4.0f, 3.0f), EVec3(4.0f + 6.0f * h, 4.0f + 6.0f * h, 0.0f)},
        // In a 24 x 20 world the central part ends at 20.7 and 17.1.
        {params.GetMinZoom(), EVec3(16.0f, 16.0f, 3.0f), EVec3(20.7f, 17.1f, 0.0f)},
    };
    for (const Row& row : rows)
    {
        camera.SetPos(row.eye, row.eye + EVec3(1.0f, 1.0f, -0.0f), EVec3(0.0f, 0.0f, 1.0f));
        camera.SetZoom(row.zoom);
        pointer->CalculateCameraRotationPoint();
        const EVec3 point = pointer->GetViewPoint();
        EXPECT_NEAR(point.x, row.expected.x, 1e-3f) << row.zoom << " " << row.eye.x;
        EXPECT_NEAR(point.y, row.expected.y, 1e-3f) << row.zoom << " " << row.eye.x;
        EXPECT_FLOAT_EQ(point.z, 0.0f);
    }
    CameraManager::GetSingleton()->SetCamera(nullptr);
}

// The pointer shows the on-screen cursor while it runs, in its own look,
// and the rotation look while command 2 turns the camera.
TEST_F(PointedLot, ThePointerShowsTheCursorWhileItRunsAndTurnsItWhileTheCameraTurns)
{
    host.screenTakesInput = true;
    AddSelectedPerson();
    RayInteractor* pointer = StartPointer();
    ASSERT_NE(pointer, nullptr);
    EXPECT_EQ(host.cursorRefs, std::vector<std::string>{"add RayInteractor::OnStart"});
    struct Row
    {
        bool rotate;
        int baseState;
        int shown;
    };
    const Row rows[] = {{false, 0, 0}, {true, 0, RayInteractor::kRotateCursorState}, {false, 6, 6}};
    for (const Row& row : rows)
    {
        if (row.rotate)
            pointer->OnCommandPressed(2, 1.0f);
        else
            pointer->OnCommandReleased(2);
        pointer->SetBaseCursorState(row.baseState);
        pointer->Update(0.0f);
        EXPECT_EQ(host.cursorState, row.shown) << row.rotate << " " << row.baseState;
    }
    ASSERT_TRUE(manager->ChangeActiveInteractorToNull(0));
    manager->Update(0.0f);
    EXPECT_EQ(host.cursorRefs, (std::vector<std::string>{"add RayInteractor::OnStart", "del RayInteractor::OnStop 1"}));
}

TEST_F(PointedLot, ThePointerStartsWherePlayer0LastLeftIt)
{
    host.pointerMode = 1;
    InteractorModule::ShutdownInteractorModule();
    InteractorModule::InitializeInteractorModule();
    manager->Update(0.0f);
    EXPECT_EQ(manager->GetPlayerInteractorType(0), InteractorModule::kRayInteractor);
    RayInteractor* pointer =
        dynamic_cast<RayInteractor*>(manager->GetPlayerInteractor(0, InteractorModule::kRayInteractor));
    ASSERT_NE(pointer, nullptr);
    EXPECT_EQ(pointer->GetSelectionRadius(), 0.0f) << "no menu is tracked yet";
    EXPECT_EQ(RayInteractor::GetSingleton(), pointer);
    ASSERT_TRUE(manager->ChangeActiveInteractorToNull(0));
    manager->Update(0.0f);
    EXPECT_EQ(RayInteractor::GetSingleton(), nullptr);
    EXPECT_EQ(host.pointerModes, (std::vector<int>{1})) << "stopping the pointer keeps pointer mode";
}

} // namespace
