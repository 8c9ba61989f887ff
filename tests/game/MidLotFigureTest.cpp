// The demo town's waving figure: its mid-lot instance stands on the demo
// skeleton, and the smoke notes of its animation start and stop the smoke
// of its hand as a particle object of the game's effects.
#include "anim/data/ERNoteTracks.h"
#include "engine/core/EEngine.h"
#include "engine/resource/EResourceLoader.h"
#include "engine/resource/EResourceTypes.h"
#include "game/GameParticleObjects.h"
#include "level/resource/EMidLotInstance.h"
#include "level/resource/ERLevel.h"
#include "level/resource/MidLotObject.h"
#include "render/effects/EffectsManager.h"
#include "tests/support/ResourceDisc.h"

#include <gtest/gtest.h>

namespace
{

class MidLotFigure : public ResourceDisc
{
protected:
    void SetUp() override
    {
        ResourceDisc::SetUp();
        StartOnContent(TAVS_CONTENT_DIR);
        Start(_shaderman, "shaders");
        Start(_textureman, "textures");
        Start(_animman, "animations");
        Start(_modelman, "models");
        Start(_characterman, "characters");
        Start(_levelman, "levels");
        Start(g_notetracksman, "notetracks");
        Start(g_effectsAttachmentMan, "effectsAttachments");
        Start(g_effectsEmitterMan, "effectsEmitters");
        Effects::InitializeEffectsSystem();
        // The hooks and the allocator are shared by the whole program. They are saved before the
        // game's own are installed, so that TearDown can put the earlier ones back.
        mHooks = EMidLotInstance::GetHooks();
        mAllocator = GetMidLotInstanceAllocator();
        SetMidLotInstanceAllocator(MidLotInstanceFactory::CreateMidLotInstance);
        GameParticleObjects::Install();
        // Takes a reference, which TearDown gives back. The result may be null, so the test checks
        // it before it looks for the figure.
        mLevel = static_cast<ERLevel*>(_levelman.AddRef("Global"));
    }
    void TearDown() override
    {
        // The instance goes first, while the level that owns the figure and the effects it may
        // still run are there. The figure is null when the test ended before finding it.
        if (mFigure)
            mFigure->DestroyMidLotInstance();
        Effects::EffectsManager& effects = Effects::EffectsManager::GetSingleton();
        effects.DeleteAll();
        // DeleteAll need not finish at once, so frames are played until no deletion is pending.
        // The frame count moves with each update, and the limit of 16 keeps a deletion that never
        // ends from hanging the test.
        for (int frame = 0; frame < 16 && effects.GetDeletionCount() > 0; ++frame)
        {
            ++_framecount;
            effects.Update(0.0f);
        }
        if (mLevel)
            _levelman.DelRef(mLevel, kDelRefDefault);
        Effects::SetParticleObjServices(nullptr);
        // Put back only after the effects and the level are gone, and before the base class shuts
        // its managers down.
        EMidLotInstance::SetHooks(mHooks);
        SetMidLotInstanceAllocator(mAllocator);
        ResourceDisc::TearDown();
    }

    // Gives the first object whose character is the demo skeleton, or null. The list may hold
    // empty entries, so each is tested first. The object stays the level's, and mLevel must not be
    // null.
    MidLotObject* FindFigure() const
    {
        for (MidLotObject* object : mLevel->GetMidLotObjects())
            if (object && object->m_characterId == EResourceManager::CalcId("demoskeleton"))
                return object;
        return nullptr;
    }

    EMidLotInstance::Hooks mHooks;
    MidLotInstanceAllocFn mAllocator = nullptr;
    ERLevel* mLevel = nullptr;
    MidLotObject* mFigure = nullptr;
};

TEST_F(MidLotFigure, ItsSmokeNotesStartOneParticleObjectAndStopIt)
{
    ASSERT_NE(mLevel, nullptr);
    // Kept in the member rather than a local, so that TearDown destroys the instance even if a
    // later ASSERT ends the test.
    mFigure = FindFigure();
    ASSERT_NE(mFigure, nullptr) << "the town's level holds an animated figure";
    EXPECT_EQ(mFigure->m_animationId, EResourceManager::CalcId("figure_wave"));
    EMidLotInstance* instance = mFigure->AllocMidLotInstance(MidLotObject::kHighLOD);
    ASSERT_NE(instance, nullptr);
    ASSERT_NE(instance->GetInstanceData()->model, nullptr);
    EXPECT_GT(instance->GetAnimController()->GetNodeCount(), 0) << "the figure stands on its skeleton";

    EAnimNote start;
    start.kind = EMidLotInstance::kNoteStartEffect;
    start.text = "demo_smoke";
    // Copied from the start note so that both carry the same text, which names the attachment to
    // stop; only the kind differs.
    EAnimNote stop = start;
    stop.kind = EMidLotInstance::kNoteStopEffect;
    Effects::EffectsManager& effects = Effects::EffectsManager::GetSingleton();
    // Emitters are counted against this number, so the check asks for one more and not for a fixed
    // total.
    const int before = effects.GetActiveCount();
    // A second start of the same attachment keeps the one running.
    instance->HandleAnimationEvent(start, 0);
    instance->HandleAnimationEvent(start, 0);
    ASSERT_EQ(instance->GetEffects().size(), 1u);
    // The emitter arrives with the loader's next turn; the draw that follows
    // moves the effect with its owner and makes its emitter.
    for (int frame = 0; frame < 3 && effects.GetActiveCount() == before; ++frame)
    {
        // The loader may be absent, in which case there is no queue to flush.
        if (_pResLoader)
            _pResLoader->FlushCommandQueue();
        ++_framecount;
        instance->DrawFinish(nullptr);
    }
    EXPECT_EQ(effects.GetActiveCount(), before + 1) << "the smoke's attachment names one emitter";
    instance->HandleAnimationEvent(stop, 0);
    // The instance lets go of the effect with the stop note itself. The manager's emitter count is
    // not asked here, as its deletion may take further frames, which TearDown plays.
    EXPECT_TRUE(instance->GetEffects().empty());
}

} // namespace
