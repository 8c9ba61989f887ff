#include "interactors/core/Interactor.h"

#include "interactors/core/InteractorHost.h"
#include "simulation/world/grid/FixedWorld.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/services/WorldServices.h"
#include "tests/interactors/core/TestInteractor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace InteractorModule;

class WorldOf20x16 : public WorldServices
{
public:
    int GetWorldLayoutWidth() const override { return 20; }
    int GetWorldLayoutHeight() const override { return 16; }
};

// A 20 x 16 world with one three-story player lot.
class InteractorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SetWorldServices(&services);
        layout.AddLogicalLot(std::make_unique<LogicalLot>(1, 2.0f, 2.0f, 10.0f, 10.0f));
        layout.GetLogicalLotFromIndex(0)->InitTileDataSet(3);
        layout.SetActiveLogicalLot(1);
        layout.SetPlayerLogicalLot(1);
        SetTownLayout(&layout);
        cFixedWorld::CreateTheWorld();
        SetInteractorHost(&host);
    }
    void TearDown() override
    {
        SetInteractorHost(nullptr);
        cFixedWorld::DestroyTheWorld();
        SetTownLayout(nullptr);
        SetWorldServices(nullptr);
    }

    WorldOf20x16 services;
    LotsLayout layout;
    testsupport::RecordingInteractorHost host;
    testsupport::TestInteractor interactor;
};

TEST_F(InteractorTest, ClampActualStoryKeepsTheStoryOnTheLot)
{
    const int cases[][2] = {{0, 1}, {-2, 1}, {1, 1}, {2, 2}, {3, 3}, {5, 3}};
    for (const auto& c : cases)
    {
        interactor.SetActualStory(c[0]);
        interactor.ClampActualStoryToLot();
        EXPECT_EQ(interactor.GetActualStory(), c[1]) << c[0];
    }
}

TEST_F(InteractorTest, StoryChangeOffTheLotPlaysTheRefusalAndKeepsStoryAndHeight)
{
    interactor.SetPosition(EVec3(4.5f, 4.5f, 7.0f));
    for (int story : {0, -1, 4})
        interactor.OnChangeStory(story);
    EXPECT_EQ(interactor.GetActualStory(), 1);
    EXPECT_EQ(interactor.GetPosition().z, 7.0f);
    EXPECT_EQ(host.sounds, (std::vector<std::string>(3, "UI_OUT_OF_BOUNDS")));

    interactor.OnChangeStory(2);
    EXPECT_EQ(interactor.GetActualStory(), 2);
    EXPECT_EQ(interactor.GetPosition().z, GetElevatedHeightOfStory(interactor));
    EXPECT_EQ(host.sounds.size(), 3u);
}

TEST_F(InteractorTest, PositionOutsideWorldIncludesTheBorderTile)
{
    const struct
    {
        EVec3 at;
        bool outside;
    } cases[] = {{{0.5f, 5, 0}, true}, {{1.0f, 5, 0}, false},  {{19.0f, 5, 0}, false}, {{19.5f, 5, 0}, true},
                 {{5, 0.9f, 0}, true}, {{5, 15.0f, 0}, false}, {{5, 15.1f, 0}, true}};
    for (const auto& c : cases)
        EXPECT_EQ(IsPosOutsideWorld(c.at), c.outside) << c.at.x << "," << c.at.y;
}

TEST(InteractorBaseTest, ReleasingAPointerAxisZeroesOnlyThatAxis)
{
    testsupport::TestInteractor interactor;
    interactor.OnCommandUpdate(29, 0.4f);
    interactor.OnCommandUpdate(30, -0.6f);
    interactor.OnCommandUpdate(7, 0.5f);
    interactor.OnCommandReleased(29);
    EXPECT_EQ(interactor.GetPointerX(), 0.0f);
    EXPECT_EQ(interactor.GetPointerY(), -0.6f);
    EXPECT_EQ(interactor.GetMoveStick().x, 0.5f);
    interactor.OnCommandReleased(7);
    EXPECT_EQ(interactor.GetMoveStick().x, 0.0f);
}

TEST(InteractorBaseTest, SnapTypesPlaceTheCursorOnTheGrid)
{
    const struct
    {
        IMSnapType type;
        EVec3 want;
    } cases[] = {{kSnapNone, {3.7f, 5.2f, 2}},
                 {kSnapTileCentre, {3.5f, 5.5f, 2}},
                 {kSnapGridCorner, {4.0f, 5.0f, 2}},
                 {kSnapEdgeSecondAxis, {3.0f, 5.5f, 2}},
                 {kSnapEdgeFirstAxis, {3.5f, 5.0f, 2}}};
    for (const auto& c : cases)
    {
        EVec3 out;
        SnapPositionToTile(EVec3(3.7f, 5.2f, 2.0f), out, c.type);
        EXPECT_FLOAT_EQ(out.x, c.want.x) << c.type;
        EXPECT_FLOAT_EQ(out.y, c.want.y) << c.type;
        EXPECT_EQ(out.z, 2.0f) << c.type;
    }
}

TEST(InteractorBaseTest, WithoutACameraTheSelectionRadiusIsZeroAndInputIsBlocked)
{
    testsupport::TestInteractor interactor;
    EXPECT_EQ(interactor.GetSelectionRadius(), 0.0f);
    EXPECT_TRUE(Interactor::BlockInteractorUpdate());
}

TEST(InteractorBaseTest, NotifyClientStampsStateAndClientWord)
{
    static Interactor::CallbackData seen;
    Interactor::InteractorParams params;
    params.clientData = 0xBEEF;
    params.callback = [](const Interactor::CallbackData* data) { seen = *data; };
    Interactor::CallbackData data;
    Interactor::NotifyClient(kNotifyToolStarted, data, params);
    EXPECT_EQ(seen.state, kNotifyToolStarted);
    EXPECT_EQ(seen.clientData, 0xBEEFu);
}
