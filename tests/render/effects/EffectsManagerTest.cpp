// The manager's lists: updates once a frame, deletions three updates late,
// visits in order, and what it refuses.
#include "render/effects/EffectsManager.h"
#include "engine/core/EEngine.h"
#include "engine/formats/effects/REffects.h"
#include "render/ENgcRenderServices.h"
#include "render/effects/EffectsRandom.h"
#include "render/effects/FastParticleEmitter.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using namespace Effects;

// Drives an EffectsManager with effects that write their update times and their destruction into a
// Record held outside them, so a test can still read both after the manager has deleted the
// effect. Effects go in through AddEffect, leave the active list when finished or scheduled, and
// are freed by later updates of the deletion list. What counts as a new frame hangs on the global
// _framecount, which NextFrame raises before it updates. The tests outside the fixture use a
// manager that was never initialised, and the singleton reached through the renderer services.
struct Record
{
    std::vector<float> updates;
    bool deleted = false;
};

class CountingEffect : public Effect
{
public:
    explicit CountingEffect(Record& record, bool answer = true) : mRecord(record), mAnswer(answer) {}
    ~CountingEffect() override { mRecord.deleted = true; }
    void Update(float dt, EVec3&) override { mRecord.updates.push_back(dt); }
    void Render(ERC*) override {}
    void Stop() override {}
    bool Accept(EffectsVisitor&) override
    {
        // The visit is counted before the answer is given, so an effect that refuses still shows
        // one visit.
        ++visits;
        return mAnswer;
    }
    int visits = 0;

private:
    Record& mRecord;
    bool mAnswer;
};

// Only fills the argument of ForEachActiveEffect: CountingEffect::Accept never hands itself to the
// visitor, so Visit is not reached here.
class NullVisitor : public EffectsVisitor
{
public:
    bool Visit(FastParticleEmitter&) override { return true; }
};

class Manager : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(manager.Initialize()); }
    // Each call is a frame of its own.
    void NextFrame(float dt)
    {
        // Without this step the manager takes the update as a repeat of the same frame and hands
        // its effects a time of zero.
        ++_framecount;
        manager.Update(dt);
    }
    EffectsManager manager;
};

TEST_F(Manager, UpdatesActiveEffectsOncePerFrame)
{
    Record record;
    manager.AddEffect(new CountingEffect(record));
    NextFrame(0.5f);
    // A second update in the same frame moves nothing.
    manager.Update(0.5f);
    NextFrame(0.25f);
    // The 0.0f in the middle shows that a repeated update still calls the effect, only with no
    // time passed.
    EXPECT_EQ(record.updates, (std::vector<float>{0.5f, 0.0f, 0.25f}));
    EXPECT_FALSE(manager.Initialize());
}

TEST_F(Manager, FinishedEffectIsFreedInTheThirdUpdate)
{
    Record record;
    auto* effect = new CountingEffect(record);
    manager.AddEffect(effect);
    // The flag is set before the first update, so the effect is moved to the deletion list without
    // its Update ever being called.
    effect->SetEffectFlags(Effect::kFinished, true);
    // Update one of three: it moves the effect between the lists. The repeat in the same frame is
    // the second, and the next frame's update is the third, which frees it.
    NextFrame(0.1f);
    EXPECT_EQ(manager.GetActiveCount(), 0);
    EXPECT_EQ(manager.GetDeletionCount(), 1);
    // The same frame again still counts an update of the deletion list.
    manager.Update(0.1f);
    EXPECT_FALSE(record.deleted);
    NextFrame(0.1f);
    EXPECT_TRUE(record.deleted);
    EXPECT_EQ(manager.GetDeletionCount(), 0);
    EXPECT_TRUE(record.updates.empty());
}

TEST_F(Manager, InactiveEffectsAreNeitherUpdatedNorReaped)
{
    Record record;
    auto* effect = new CountingEffect(record);
    // With kActive cleared the kFinished flag set next has no effect, because inactive entries are
    // passed over before they could be reaped.
    effect->SetEffectFlags(Effect::kActive, false);
    effect->SetEffectFlags(Effect::kFinished, true);
    manager.AddEffect(effect);
    // Five updates are more than the three that free a scheduled effect, so surviving them means
    // it was never scheduled.
    for (int i = 0; i < 5; ++i)
        NextFrame(0.1f);
    EXPECT_TRUE(record.updates.empty());
    EXPECT_FALSE(record.deleted);
    EXPECT_EQ(manager.GetActiveCount(), 1);
}

TEST_F(Manager, SchedulingTwiceListsOnce)
{
    Record record;
    auto* effect = new CountingEffect(record);
    manager.AddEffect(effect);
    EffectsManager::EffectEntry* entry = manager.FindEntry(effect);
    ASSERT_NE(entry, nullptr);
    manager.ScheduleEffectForDeletion(entry);
    // The same entry is handed in again on purpose: it must still be usable after the first call
    // and must not be listed twice, or the effect would be deleted twice.
    manager.ScheduleEffectForDeletion(entry);
    EXPECT_EQ(manager.GetDeletionCount(), 1);
    EXPECT_TRUE(manager.DeleteEffect(*effect));
    EXPECT_EQ(manager.GetDeletionCount(), 1);
    for (int i = 0; i < 3; ++i)
        NextFrame(0.1f);
    EXPECT_TRUE(record.deleted);
    EXPECT_EQ(manager.GetActiveCount(), 0);
}

TEST_F(Manager, DeletingAnEffectNotActiveChangesNothing)
{
    Record kept;
    Record stranger;
    manager.AddEffect(new CountingEffect(kept));
    // This effect lives on the stack and was never added. If DeleteEffect put it on the deletion
    // list, a later update would delete an object that did not come from new.
    CountingEffect outside(stranger);
    // The answer is true for an unknown effect as well, so it does not tell whether anything was
    // scheduled.
    EXPECT_TRUE(manager.DeleteEffect(outside));
    EXPECT_EQ(manager.GetActiveCount(), 1);
    EXPECT_EQ(manager.GetDeletionCount(), 0);
    manager.AddEffect(nullptr);
    EXPECT_EQ(manager.GetActiveCount(), 1);
}

TEST_F(Manager, DeleteAllSchedulesEveryActiveEffect)
{
    Record a;
    Record b;
    manager.AddEffect(new CountingEffect(a));
    manager.AddEffect(new CountingEffect(b));
    manager.DeleteAll();
    EXPECT_EQ(manager.GetActiveCount(), 0);
    EXPECT_EQ(manager.GetDeletionCount(), 2);
    for (int i = 0; i < 3; ++i)
        NextFrame(0.1f);
    EXPECT_TRUE(a.deleted && b.deleted);
    // Scheduled effects leave the active list at once and get no updates while they wait to be
    // freed.
    EXPECT_TRUE(a.updates.empty());
}

TEST_F(Manager, VisitsInOrderAndStopsAtTheFirstRefusal)
{
    Record r1;
    Record r2;
    Record r3;
    auto* first = new CountingEffect(r1);
    auto* refusing = new CountingEffect(r2, false);
    auto* last = new CountingEffect(r3);
    manager.AddEffect(first);
    manager.AddEffect(refusing);
    manager.AddEffect(last);
    NullVisitor visitor;
    EXPECT_FALSE(manager.ForEachActiveEffect(visitor));
    EXPECT_EQ(first->visits, 1);
    EXPECT_EQ(refusing->visits, 1);
    // First has one visit and last has none, so the walk runs in the order of adding and ends at
    // the refusal.
    EXPECT_EQ(last->visits, 0);
}

TEST_F(Manager, EachUpdateDrawsAFreshTable)
{
    SetSeed2(5);
    PreComputeRand32Table();
    const std::int32_t before = gPrecomputedRand32Table[0];
    // One draw moves the generator on, so the table made by the update starts from another state
    // than the one kept in before.
    Rand2();
    NextFrame(0.1f);
    EXPECT_EQ(gPrecomputedTableIndex, 0);
    EXPECT_NE(gPrecomputedRand32Table[0], before);
}

TEST(ManagerWithoutInitialisation, MakesAndDeletesNothing)
{
    EffectsManager manager;
    REffectsEmitter resource;
    EXPECT_EQ(manager.CreateEffect(resource, nullptr), nullptr);
    Record record;
    CountingEffect effect(record);
    EXPECT_TRUE(manager.DeleteEffect(effect));
    // A new frame, so that the update below is not passed over as a repeat.
    ++_framecount;
    manager.Update(1.0f);
}

TEST_F(Manager, AnEmitterWithoutBlocksIsNotCreated)
{
    // Nothing was loaded into this resource, so it has no blocks for an emitter to start from.
    REffectsEmitter resource;
    EXPECT_EQ(manager.CreateEffect(resource, nullptr), nullptr);
    EXPECT_EQ(manager.GetActiveCount(), 0);
    // The failed emitter gave its reference back.
    EXPECT_EQ(resource.GetNumRefs(), 1);
}

// What the engine asks of the renderer at start-up and shutdown.
TEST(EffectsSystem, RendererServicesReachTheGeneratorAndTheSystem)
{
    ENgcRenderServices services;
    services.EffectsSetSeed2(1);
    EXPECT_EQ(gRandTable2[0], 16807);
    Rand2();
    services.EffectsPreComputeRand32Table();
    EXPECT_EQ(gPrecomputedTableIndex, 0);
    services.EffectsInitialize();
    // The service has already started the system, so this direct call is a second start and
    // answers 0. The direct shutdown below is a second one in the same way.
    EXPECT_EQ(InitializeEffectsSystem(), 0);
    EXPECT_TRUE(EffectsManager::GetSingleton().IsInitialized());
    EXPECT_EQ(gFastParticlePacketsPool.GetBlockCount(), kFastParticlePackets);
    services.EffectsShutdown();
    EXPECT_EQ(ShutdownEffectsSystem(), 0);
    // The manager stays, initialised, for a later start.
    EXPECT_TRUE(EffectsManager::GetSingleton().IsInitialized());
}

} // namespace
