// The person-centred pointer on the pointer's small lot: the beam's growth,
// the cursor held inside the world, the trail of fade squares and the way
// back to direct control.
#include "engine/core/EEngine.h"
#include "interactors/pointer/TavInteractor.h"
#include "presentation/camera/CameraDirector.h"
#include "presentation/camera/ETavsCam.h"
#include "tests/interactors/ray/PointedLot.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using namespace raytest;
using InteractorModule::TavInteractor;

class TavPointerLot : public PointedLot
{
protected:
    TavPointerLot()
    {
        InteractorModule::InstallTavInteractor();
        // The sets are built again with the new slot filled.
        InteractorModule::InteractorManager::InteractorParams players{1, 2};
        manager->Initialize(players);
        camera.Init();
        CameraManager::GetSingleton()->SetCamera(&camera);
        _dt = 0.1f;
    }
    ~TavPointerLot() override
    {
        CameraManager::GetSingleton()->SetCamera(nullptr);
        InteractorModule::InteractorManager::SetCreator(InteractorModule::kTavInteractor, nullptr);
    }
    cXPerson* AddPersonAt(float x, float y)
    {
        cXPerson* person = AddSelectedPerson();
        person->SetLocation(FTilePt(static_cast<int>(y * 16.0f), static_cast<int>(x * 16.0f)));
        return person;
    }
    TavInteractor* StartTavPointer()
    {
        InteractorModule::Interactor::InteractorParams params;
        params.type = InteractorModule::kTavInteractor;
        params.player = 0;
        EXPECT_TRUE(manager->ChangeActiveInteractor(&params));
        manager->Update(0.0f);
        return dynamic_cast<TavInteractor*>(manager->GetPlayerInteractor(0, InteractorModule::kTavInteractor));
    }

    ETavsCam camera;
};

TEST_F(TavPointerLot, TheBeamGrowsFromHalfASecondToOneAndAHalf)
{
    const struct
    {
        float seconds;
        float scale;
    } rows[] = {{0.0f, 0.01f}, {0.51f, 0.01f}, {1.0f, 0.5f}, {1.5f, 1.0f}, {20.0f, 1.0f}};
    for (const auto& row : rows)
    {
        TavInteractor* pointer = StartTavPointer();
        ASSERT_NE(pointer, nullptr);
        pointer->Update(row.seconds);
        EXPECT_NEAR(pointer->GetBeamScale(), row.scale, 1e-5f) << row.seconds << " s";
        ASSERT_TRUE(manager->ChangeActiveInteractorToNull(0));
        manager->Update(0.0f);
    }
}

TEST_F(TavPointerLot, TheCursorStopsOneTileInsideTheWorldAndTheStickWithIt)
{
    AddPersonAt(2.5f, 2.5f);
    TavInteractor* pointer = StartTavPointer();
    ASSERT_NE(pointer, nullptr);
    pointer->Update(0.0f);
    const EVec2 pushes[] = {{-1.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, -1.0f}, {0.0f, 1.0f}};
    for (const EVec2& push : pushes)
    {
        pointer->OnCommandUpdate(7, push.x);
        pointer->OnCommandUpdate(8, push.y);
        int frames = 0;
        while (pointer->GetMoveStick().x != 0.0f || pointer->GetMoveStick().y != 0.0f)
        {
            pointer->Update(0.1f);
            ASSERT_FALSE(InteractorModule::IsPosOutsideWorld(pointer->GetPosition()))
                << push.x << ", " << push.y << " after " << frames << " frames";
            ASSERT_LT(++frames, 5000) << "the stick was never zeroed pushing " << push.x << ", " << push.y;
        }
    }
}

TEST_F(TavPointerLot, EachNewTileTakesTheNextOfTenSquares)
{
    AddPersonAt(5.5f, 5.5f);
    TavInteractor* pointer = StartTavPointer();
    ASSERT_NE(pointer, nullptr);
    pointer->Update(0.0f);
    // Without a marker over the tav the cursor starts at the world's first
    // inner tile corner, and the first square marks it.
    ASSERT_TRUE(pointer->GetSquare(0).ShouldDraw());
    EXPECT_FLOAT_EQ(pointer->GetSquare(0).GetPosition().x, 1.5f);
    auto moveTo = [&](float x, float y) {
        pointer->SnapToPos(EVec3(x, y, 0.0f));
        pointer->Update(0.0f);
    };
    moveTo(5.5f, 5.5f);
    EXPECT_EQ(pointer->GetCurrentSquare(), 1);
    moveTo(5.9f, 5.1f);
    EXPECT_EQ(pointer->GetCurrentSquare(), 1) << "within the tile";
    moveTo(6.5f, 5.5f);
    EXPECT_EQ(pointer->GetCurrentSquare(), 2);
    EXPECT_FLOAT_EQ(pointer->GetSquare(2).GetPosition().x, 6.5f);
    // Back into a tile whose square is still drawn: that square gives way.
    moveTo(5.5f, 5.5f);
    EXPECT_EQ(pointer->GetCurrentSquare(), 3);
    EXPECT_FALSE(pointer->GetSquare(1).ShouldDraw());
    EXPECT_TRUE(pointer->GetSquare(3).ShouldDraw());
    for (int tile = 7; tile <= 13; ++tile)
        moveTo(static_cast<float>(tile) + 0.5f, 5.5f);
    EXPECT_EQ(pointer->GetCurrentSquare(), 0) << "the eleventh tile reuses the first square";
    EXPECT_FLOAT_EQ(pointer->GetSquare(0).GetPosition().x, 13.5f);
}

TEST_F(TavPointerLot, SwitchingBackReturnsToDirectControlAndEmptiesTheQueue)
{
    const struct
    {
        const char* name;
        bool sleeping;
        std::vector<int> left;
    } rows[] = {{"awake", false, {}}, {"asleep", true, {kWork}}};
    for (const auto& row : rows)
    {
        cXPerson* person = AddPersonAt(5.5f, 5.5f);
        record.SetIsSleeping(row.sleeping);
        cXObject* desk = AddObject(kDesk);
        ASSERT_TRUE(Queue(person, desk, kWork));
        person->SetHasCurrentAction(true);
        person->ResetCurrentAction();
        ASSERT_TRUE(Queue(person, desk, kChat));
        TavInteractor* pointer = StartTavPointer();
        ASSERT_NE(pointer, nullptr) << row.name;
        const int closed = host.closed;
        pointer->OnCommandPressed(20, 1.0f);
        std::vector<int> left;
        ActionQueue& queue = person->GetQueue();
        for (int i = 0; i < queue.Count(); ++i)
            if (!queue.Peek(i).GetCancelled())
                left.push_back(queue.Peek(i).GetEntryIndex());
        EXPECT_EQ(left, row.left) << row.name;
        EXPECT_EQ(host.closed, closed + 1) << row.name;
        manager->Update(0.0f);
        EXPECT_EQ(manager->GetPlayerInteractorType(0), InteractorModule::kDirectControl) << row.name;
        ASSERT_TRUE(manager->ChangeActiveInteractorToNull(0));
        manager->Update(0.0f);
    }
}

} // namespace
