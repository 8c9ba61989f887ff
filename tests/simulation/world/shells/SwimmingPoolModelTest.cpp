#include "simulation/world/shells/ISwimmingPoolModel.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Two sub-models: the first visible with a water shader, the mask and a tile
// shader; the second hidden with one more mask entry.
ISwimmingPoolModel Model()
{
    const unsigned int mask = ISwimmingPoolModel::GetPoolMaskId();
    ISwimmingPoolModel model;
    model.subModels = {{true, {{11, 100}, {mask, 101}, {12, 102}}}, {false, {{mask, 103}}}};
    model.instanceShaders = {0, 0, 0, 0};
    return model;
}

TEST(SwimmingPoolModel, ThePoolAndItsMaskDrawDisjointEntriesCountedAcrossSubModels)
{
    ISwimmingPoolModel model = Model();
    ISwimmingPoolModel::DrawLog pool;
    model.Draw(pool);
    EXPECT_EQ(pool.drawn, (std::vector<int>{0, 2}));
    EXPECT_EQ(pool.transform, 2);
    ISwimmingPoolModel::DrawLog mask;
    model.DrawMask(mask);
    EXPECT_EQ(mask.geometry, std::vector<int>{101});

    // An instance entry of -1 hides it; nothing drawn sets no transform.
    model.instanceShaders = {-1, -1, -1, 0};
    model.hasAnimController = true;
    ISwimmingPoolModel::DrawLog none;
    model.DrawSwimmingPool(none);
    EXPECT_TRUE(none.drawn.empty());
    EXPECT_EQ(none.transform, 0);
    model.instanceShaders = {0, 0, -1};
    ISwimmingPoolModel::DrawLog animated;
    model.DrawSwimmingPool(animated);
    EXPECT_EQ(animated.drawn, std::vector<int>{0});
    EXPECT_EQ(animated.transform, 1);
}

} // namespace
