// The showcase's animated objects: one that holds its last frame stops on
// it and is done; a looping one plays on and keeps the display all shown.
#include "game/globals/UnlockDisplay.h"

#include "anim/controller/EAnimController.h"
#include "anim/data/ERAnim.h"
#include "engine/core/EEngine.h"
#include "tests/support/ResourceDisc.h"
#include "tools/disc/graphics/AnimWriter.h"
#include "tools/disc/graphics/CharacterWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

unsigned int Id(const char* name)
{
    return tavsdisc::ResourceId(name);
}

// Needs only its animation: it has no model to draw.
class AnimatedObject : public CUnlockDisplayObject
{
public:
    AnimatedObject(bool loop, bool hold) : CUnlockDisplayObject(Id("prize"), Id("skel"), Id("spin"))
    {
        SetLoop(loop);
        SetHoldLastFrame(hold);
    }
    bool AreResourcesLoaded() override { return _animman.IsLoaded(m_animationId); }
    void Draw(ERC*) override {}
};

class UnlockDisplayAnimation : public ResourceDisc
{
protected:
    void SetUp() override
    {
        ResourceDisc::SetUp();
        InstallAnimResourceFactories();
        tavsdisc::CharacterDesc skeleton;
        std::string error;
        ASSERT_TRUE(tavsdisc::CompileCharacterText("node root -1 0 0 0\n", skeleton, error)) << error;
        tavsdisc::Folder characters{"characters", {{Id("skel"), tavsdisc::WriteCharacter(skeleton)}}};
        // One second at ten frames a second, standing on its last frame.
        tavsdisc::AnimDesc spin;
        spin.frameCount = 11;
        spin.def.fps = 10.0f;
        spin.def.endMode = EAnimDef::kHold;
        spin.nodes.resize(1);
        tavsdisc::AnimImage image;
        ASSERT_TRUE(tavsdisc::BuildAnimImage(spin, image, error)) << error;
        tavsdisc::Folder animations{"animations", {{Id("spin"), tavsdisc::WriteAnim(image)}}};
        tavsdisc::Disc disc;
        disc.folders = {characters, animations};
        StartOn(disc);
        Start(_characterman, "characters");
        Start(_animman, "animations");
        _dt = 0.1f;
    }
    void TearDown() override
    {
        EAnimManager::SetFactory(nullptr);
        ENoteTracksManager::SetFactory(nullptr);
        ResourceDisc::TearDown();
    }

    // Frames of the display until the object is done, at most `limit`.
    static int UpdateUntilDone(CUnlockDisplay& display, const CUnlockDisplayObject& object, int limit)
    {
        int frames = 0;
        for (; frames < limit && !object.IsDone(); ++frames)
        {
            ++_framecount;
            _evenodd = _framecount & 1;
            display.Update();
            _pResLoader->FlushCommandQueue();
        }
        return frames;
    }
};

TEST_F(UnlockDisplayAnimation, HoldingTheLastFrameFreezesItAndEndsTheObject)
{
    CUnlockDisplay display;
    auto* object = new AnimatedObject(false, true);
    display.AddObject(object);
    display.SetMode(CUnlockDisplay::kFixed);
    UpdateUntilDone(display, *object, 100);
    ASSERT_TRUE(object->IsDone());
    ASSERT_NE(object->GetController(), nullptr);
    EXPECT_FLOAT_EQ(object->GetController()->GetTrackPos(kTrackExecuting), CUnlockDisplayObject::kHeldPosition);
    UpdateUntilDone(display, *object, 5);
    EXPECT_FLOAT_EQ(object->GetController()->GetTrackPos(kTrackExecuting), CUnlockDisplayObject::kHeldPosition)
        << "it stays frozen";
    EXPECT_FALSE(display.IsAllShown());
}

TEST_F(UnlockDisplayAnimation, ALoopingObjectPlaysOnAndKeepsAllShown)
{
    CUnlockDisplay display;
    auto* object = new AnimatedObject(true, false);
    display.AddObject(object);
    display.SetMode(CUnlockDisplay::kFixed);
    // Three times the animation's length.
    EXPECT_EQ(UpdateUntilDone(display, *object, 40), 40);
    EXPECT_EQ(object->GetState(), CUnlockDisplayObject::kShowing);
    EXPECT_TRUE(display.IsAllShown());

    // The same animation without the loop ends.
    CUnlockDisplay once;
    auto* ending = new AnimatedObject(false, false);
    once.AddObject(ending);
    once.SetMode(CUnlockDisplay::kFixed);
    EXPECT_LT(UpdateUntilDone(once, *ending, 40), 40);
    EXPECT_FALSE(once.IsAllShown());
}

} // namespace
