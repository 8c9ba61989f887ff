// The camera director owns the frame effects from its construction to its
// destruction, made and freed through the hooks the game hands in.
#include "simulation/objects/services/CameraDirector.h"

#include <gtest/gtest.h>

namespace
{

int gMade = 0;
int gFreed = 0;
// Stand-ins: this library cannot make the renderer's effects.
unsigned char gBlocks[8];

FrameEffectsManager* Make()
{
    return reinterpret_cast<FrameEffectsManager*>(&gBlocks[gMade++ % 8]);
}

void Free(FrameEffectsManager*)
{
    ++gFreed;
}

TEST(CameraDirectorEffects, TheDirectorOwnsItsEffectsWhileTheHooksAreIn)
{
    gMade = gFreed = 0;
    EXPECT_EQ(CameraDirector().GetFrameEffectsManager(), nullptr);
    CameraDirector::SetFrameEffectsHooks(Make, Free);
    // The headless director got its effects at once.
    EXPECT_NE(GetCameraDirector().GetFrameEffectsManager(), nullptr);
    EXPECT_EQ(gMade, 1);
    {
        CameraDirector director;
        EXPECT_NE(director.GetFrameEffectsManager(), nullptr);
        EXPECT_EQ(gMade, 2);
    }
    EXPECT_EQ(gFreed, 1);
    CameraDirector::SetFrameEffectsHooks(nullptr, nullptr);
    EXPECT_EQ(gFreed, 2);
    EXPECT_EQ(GetCameraDirector().GetFrameEffectsManager(), nullptr);
}

} // namespace
