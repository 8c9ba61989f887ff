// The demo town's waving figure: its mid-lot instance stands on its
// own skeleton, and the smoke notes of its animation start and stop the smoke
// of its hand as a particle object of the game's effects.
#include "anim/data/ERAnim.h"
#include "anim/data/ERNoteTracks.h"
#include "engine/core/EEngine.h"
#include "engine/resource/EResourceLoader.h"
#include "engine/resource/EResourceTypes.h"
#include "game/display/GameParticleObjects.h"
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
        InstallAnimResourceFactories();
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
        mHooks = EMidLotInstance::GetHooks();
        mAllocator = GetMidLotInstanceAllocator();
        SetMidLotInstanceAllocator(MidLotInstanceFactory::CreateMidLotInstance);
        GameParticleObjects::Install();
        mLevel = static_cast<ERLevel*>(_levelman.AddRef("Global"));
    }
    void TearDown() override
    {
        if (mFigure)
            mFigure->DestroyMidLotInstance();
        Effects::EffectsManager& effects = Effects::EffectsManager::GetSingleton();
        effects.DeleteAll();
        for (int frame = 0; frame < 16 && effects.GetDeletionCount() > 0; ++frame)
        {
            ++_framecount;
            effects.Update(0.0f);
        }
        if (mLevel)
            _levelman.DelRef(mLevel, kDelRefDefault);
        Effects::SetParticleObjServices(nullptr);
        EMidLotInstance::SetHooks(mHooks);
        SetMidLotInstanceAllocator(mAllocator);
        ResourceDisc::TearDown();
        EAnimManager::SetFactory(nullptr);
        ENoteTracksManager::SetFactory(nullptr);
    }

    // The figure's instance, once what the level asked for has arrived.
    EMidLotInstance* ShowFigure()
    {
        if (!mLevel)
            return nullptr;
        for (MidLotObject* object : mLevel->GetMidLotObjects())
            if (object && object->m_characterId == EResourceManager::CalcId("figureskeleton"))
                mFigure = object;
        if (!mFigure)
            return nullptr;
        if (_pResLoader)
            _pResLoader->FlushCommandQueue();
        return mFigure->AllocMidLotInstance(MidLotObject::kHighLOD);
    }

    EMidLotInstance::Hooks mHooks;
    MidLotInstanceAllocFn mAllocator = nullptr;
    ERLevel* mLevel = nullptr;
    MidLotObject* mFigure = nullptr;
};

TEST_F(MidLotFigure, ItsAnimationStartsTheSmokeAtItsStartNoteAndStopsItAtItsStopNote)
{
    EMidLotInstance* instance = ShowFigure();
    ASSERT_NE(instance, nullptr) << "the town's level holds an animated figure";
    EXPECT_EQ(mFigure->m_animationId, EResourceManager::CalcId("figure_wave"));
    ASSERT_NE(instance->GetInstanceData()->model, nullptr);
    EXPECT_TRUE(instance->IsDrawable()) << "its animation starts on its skeleton";

    // Two seconds of frames at 1/30 s: two passes of the one-second wave,
    // whose smoke note lies at 300 ms and its stop at 800 ms.
    Effects::EffectsManager& effects = Effects::EffectsManager::GetSingleton();
    _dt = 1.0f / 30.0f;
    int framesWithSmoke = 0;
    int framesWithEmitter = 0;
    int starts = 0;
    bool smoked = false;
    for (int frame = 0; frame < 60; ++frame)
    {
        if (_pResLoader)
            _pResLoader->FlushCommandQueue();
        ++_framecount;
        instance->Update();
        // The draw moves the effects with their owner; the first move after
        // the emitter arrived makes the emitter.
        instance->DrawFinish(nullptr);
        effects.Update(_dt);
        const unsigned int cursor = instance->GetNoteCursor();
        const bool smokes = !instance->GetEffects().empty();
        starts += smokes && !smoked ? 1 : 0;
        smoked = smokes;
        EXPECT_EQ(smokes, cursor >= 300 && cursor < 800) << "frame " << frame << ", cursor " << cursor << " ms";
        framesWithSmoke += smokes ? 1 : 0;
        framesWithEmitter += effects.GetActiveCount() > 0 ? 1 : 0;
    }
    EXPECT_GT(framesWithSmoke, 0) << "the animation ran past its smoke note";
    EXPECT_EQ(starts, 2) << "one start a pass, however many frames the smoke lasts";
    EXPECT_GT(framesWithEmitter, 0) << "the smoke's attachment made an emitter in the effects manager";
}

float g_rate = 1.0f;

// A frame of 1/30 s moves the notes by 33 ms at the game's normal speed, by
// that times the speed when the game runs faster, and not at all while it
// is paused.
TEST_F(MidLotFigure, ItsNotesKeepThePaceOfTheGame)
{
    EMidLotInstance* instance = ShowFigure();
    ASSERT_NE(instance, nullptr);
    EMidLotInstance::Hooks hooks = EMidLotInstance::GetHooks();
    hooks.simulatorRate = [] { return g_rate; };
    EMidLotInstance::SetHooks(hooks);
    _dt = 1.0f / 30.0f;
    const struct
    {
        float rate;
        unsigned int step;
    } kPaces[] = {{1.0f, 33}, {3.0f, 100}, {0.0f, 0}};
    for (const auto& pace : kPaces)
    {
        g_rate = pace.rate;
        instance->SetNoteCursor(0);
        ++_framecount;
        instance->Update();
        EXPECT_EQ(instance->GetNoteCursor(), pace.step) << "speed " << pace.rate;
    }
    g_rate = 1.0f;
}

TEST_F(MidLotFigure, ASecondStartOfItsSmokeKeepsTheOneRunning)
{
    EMidLotInstance* instance = ShowFigure();
    ASSERT_NE(instance, nullptr);
    EAnimNote start;
    start.kind = EMidLotInstance::kNoteStartEffect;
    start.text = "demo_smoke";
    EAnimNote stop = start;
    stop.kind = EMidLotInstance::kNoteStopEffect;
    Effects::EffectsManager& effects = Effects::EffectsManager::GetSingleton();
    const int before = effects.GetActiveCount();
    instance->HandleAnimationEvent(start, 0);
    instance->HandleAnimationEvent(start, 0);
    ASSERT_EQ(instance->GetEffects().size(), 1u);
    // The emitter arrives with the loader's next turn.
    for (int frame = 0; frame < 3 && effects.GetActiveCount() == before; ++frame)
    {
        if (_pResLoader)
            _pResLoader->FlushCommandQueue();
        ++_framecount;
        instance->DrawFinish(nullptr);
    }
    EXPECT_EQ(effects.GetActiveCount(), before + 1) << "the smoke's attachment names one emitter";
    instance->HandleAnimationEvent(stop, 0);
    EXPECT_TRUE(instance->GetEffects().empty());
}

} // namespace
