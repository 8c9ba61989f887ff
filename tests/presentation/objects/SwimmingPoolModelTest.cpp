#include "presentation/objects/ISwimmingPoolModel.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using Pool = ISwimmingPoolModel;

// Two sub-models: the first visible with a water shader, the mask and a tile
// shader; the second hidden with one more mask entry.
std::vector<Pool::SubModel> Model()
{
    const unsigned int mask = Pool::GetPoolMaskId();
    return {{true, {{11, 100}, {mask, 101}, {12, 102}}}, {false, {{mask, 103}}}};
}

TEST(SwimmingPoolModel, ThePoolAndItsMaskDrawDisjointEntriesCountedAcrossSubModels)
{
    const std::vector<Pool::SubModel> model = Model();
    Pool::DrawLog pool;
    Pool::SelectPass(model, {0, 0, 0, 0}, false, false, pool);
    EXPECT_EQ(pool.drawn, (std::vector<int>{0, 2}));
    EXPECT_EQ(pool.transform, 2);
    Pool::DrawLog mask;
    Pool::SelectPass(model, {0, 0, 0, 0}, false, true, mask);
    EXPECT_EQ(mask.geometry, std::vector<int>{101});

    // An instance entry of -1 hides it; nothing drawn sets no transform.
    Pool::DrawLog none;
    Pool::SelectPass(model, {-1, -1, -1, 0}, true, false, none);
    EXPECT_TRUE(none.drawn.empty());
    EXPECT_EQ(none.transform, 0);
    Pool::DrawLog animated;
    Pool::SelectPass(model, {0, 0, -1}, true, false, animated);
    EXPECT_EQ(animated.drawn, std::vector<int>{0});
    EXPECT_EQ(animated.transform, 1);
}

TEST(SwimmingPoolModel, IsAMultiTileObjectModelThatDrawsNothingWithoutAModel)
{
    ISwimmingPoolModel pool;
    ITavsMultiTileObjectModel* base = &pool;
    EXPECT_STREQ(base->GetModelClassName(), "ISwimmingPoolModel");
    ELevelDrawData data;
    pool.Draw(data);
    EXPECT_TRUE(pool.GetLastPass().drawn.empty());
}

} // namespace
