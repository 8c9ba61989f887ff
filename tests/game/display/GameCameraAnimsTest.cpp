// The camera animations a tree's shot asks the game for: named by the demo
// television's string set, served the frame after they are asked for.
#include "game/display/GameCameraAnims.h"
#include "anim/data/ERAnim.h"
#include "engine/resource/EResourceLoader.h"
#include "engine/resource/EResourceTypes.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "tests/support/ResourceDisc.h"

#include <gtest/gtest.h>

namespace
{

constexpr int kTelevisionGuid = 281321485;

class GameCameraAnimsTest : public ResourceDisc
{
protected:
    void SetUp() override
    {
        InstallAnimResourceFactories();
        ASSERT_NO_FATAL_FAILURE(StartOnContent(TAVS_CONTENT_DIR));
        StartObjectManagers();
        Start(_animman, "animations");
        folder.Init("./", true);
        ASSERT_TRUE(folder.IsInitialised());
        SetObjectFolder(&folder);
        ObjSelector* television = folder.GetSelectorByGUID(kTelevisionGuid);
        ASSERT_NE(television, nullptr);
        ns = television->GetTypeFamilyKey();
    }
    void TearDown() override
    {
        SetObjectFolder(nullptr);
        folder.Destroy();
        ReleaseTreeSets();
        EAnimManager::SetFactory(nullptr);
        ENoteTracksManager::SetFactory(nullptr);
        ResourceDisc::TearDown();
    }

    ObjectFolder folder;
    unsigned int ns = kNoObjectFile;
};

TEST_F(GameCameraAnimsTest, TheShotIsTheFirstNameOfTheTelevisionsSet)
{
    EXPECT_EQ(GameCameraAnims::Lookup(ns, 0), EResourceManager::CalcId("cam_tv_shot", true));
    // No such string, no such set, no such file.
    EXPECT_EQ(GameCameraAnims::Lookup(ns, 1), 0u);
    EXPECT_EQ(GameCameraAnims::Lookup(ns, -1), 0u);
    EXPECT_EQ(GameCameraAnims::Lookup(folder.GetGlobNamespaceID(), 0), 0u);
    EXPECT_EQ(GameCameraAnims::Lookup(kNoObjectFile, 0), 0u);
}

TEST_F(GameCameraAnimsTest, ARequestIsServedByTheFrameAfterItAndGivenBack)
{
    const unsigned int shot = GameCameraAnims::Lookup(ns, 0);
    ASSERT_NE(shot, 0u);
    EXPECT_FALSE(GameCameraAnims::IsLoaded(shot));
    GameCameraAnims::Request(shot);
    EXPECT_EQ(GameCameraAnims::HeldCount(), 1);
    _pResLoader->FlushCommandQueue();
    EXPECT_FALSE(GameCameraAnims::IsLoaded(shot)) << "in memory, but asked for in this frame";
    GameCameraAnims::FrameServed();
    EXPECT_TRUE(GameCameraAnims::IsLoaded(shot));
    GameCameraAnims::Release(shot);
    EXPECT_EQ(GameCameraAnims::HeldCount(), 0);
    // The shot that gave its request back starts the animation in the same
    // frame: it stays in memory until the frame ends.
    EXPECT_TRUE(GameCameraAnims::IsLoaded(shot));
    GameCameraAnims::FrameServed();
    EXPECT_FALSE(_animman.IsLoaded(shot));
    // What the disc does not hold is never asked for; what was not asked for
    // is not given back.
    GameCameraAnims::Request(EResourceManager::CalcId("no_such_shot", true));
    GameCameraAnims::Release(shot);
    EXPECT_EQ(GameCameraAnims::HeldCount(), 0);
    _pResLoader->FlushCommandQueue();
}

} // namespace
