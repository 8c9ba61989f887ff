/*
 * Checks how EScene takes over a set of lights: SetLights copies as many entries as the counts say
 * and leaves the other slots as they were. The tests therefore set one tagged set over another and
 * read back through GetLights which set each slot came from.
 */
#include "engine/core/EScene.h"

#include <gtest/gtest.h>

namespace
{

// Fills every slot whatever the counts say, so a slot copied by mistake would show. Slot i carries
// tag + i: with tag 10 the third directional light has red 12.
ELights MakeLights(int dirCount, int pointCount, float tag)
{
    ELights lights;
    lights.ambient.colour = EVec3(tag, tag, tag);
    for (int i = 0; i < ELights::kMaxDirLights; ++i)
        lights.dirLights[i].colour = EVec3(tag + static_cast<float>(i), 0.0f, 0.0f);
    for (int i = 0; i < ELights::kMaxPointLights; ++i)
        lights.pointLights[i].position = EVec3(0.0f, tag + static_cast<float>(i), 0.0f);
    lights.numDirLights = dirCount;
    lights.numPointLights = pointCount;
    return lights;
}

TEST(EScene, StartsWithOneBlackLightLookingUp)
{
    EScene scene;
    EXPECT_EQ(_pScene, &scene);
    EXPECT_EQ(scene.GetLights().numDirLights, 1);
    EXPECT_EQ(scene.GetLights().numPointLights, 0);
    EXPECT_EQ(scene.GetLights().dirLights[0].direction, EVec3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(scene.GetPos(), EVec3(0.0f, 0.0f, 0.0f));
}

TEST(EScene, CopiesOnlyTheLightsInUse)
{
    EScene scene;
    ELights four = MakeLights(4, 4, 10.0f);
    scene.SetLights(&four);
    ELights two = MakeLights(2, 1, 20.0f);
    scene.SetLights(&two);
    const ELights& held = scene.GetLights();
    EXPECT_EQ(held.numDirLights, 2);
    EXPECT_EQ(held.dirLights[1].colour.x, 21.0f);
    // The second set holds 22 in this slot, but its count of 2 stops the copy before it.
    EXPECT_EQ(held.dirLights[2].colour.x, 12.0f) << "the third keeps its previous value";
    EXPECT_EQ(held.pointLights[0].position.y, 20.0f);
    EXPECT_EQ(held.pointLights[1].position.y, 11.0f);
    EXPECT_EQ(held.ambient.colour.x, 20.0f);
}

TEST(EScene, NullTurnsTheLightsOffButKeepsThem)
{
    EScene scene;
    ELights four = MakeLights(4, 4, 10.0f);
    scene.SetLights(&four);
    scene.SetLights(nullptr);
    const ELights& held = scene.GetLights();
    EXPECT_EQ(held.numDirLights, 0);
    EXPECT_EQ(held.numPointLights, 0);
    EXPECT_EQ(held.ambient.colour, EVec3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(held.dirLights[3].colour.x, 13.0f);
}

TEST(EScene, CountsBeyondTheArraysAreCut)
{
    EScene scene;
    // The counts go in unchecked, while the loops in MakeLights stay within the arrays; SetLights
    // has to bring 9 down to 4 and -2 up to 0.
    ELights lights = MakeLights(9, -2, 5.0f);
    scene.SetLights(&lights);
    EXPECT_EQ(scene.GetLights().numDirLights, 4);
    EXPECT_EQ(scene.GetLights().numPointLights, 0);
}

} // namespace
