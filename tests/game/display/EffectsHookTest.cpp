// What the game's effects hook files in the level: which emitters it enters,
// where they sort, which list they go to, and that a frame without a level
// stops the walk at the first emitter that wanted one.
#include "engine/core/EEngine.h"
#include "foundation/io/EStorable.h"
#include "game/display/GameEffectsManager.h"
#include "level/draw/ELevelDrawData.h"
#include "level/resource/ERLevel.h"
#include "render/effects/EffectsManager.h"
#include "render/effects/FastParticleEmitter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

using Effects::Effect;
using Effects::FastParticleEmitter;

// Lets a unique_ptr hold a level, which is released through EStorable::SafeDelete instead of a
// plain delete.
struct LevelDeleter
{
    void operator()(ERLevel* level) const { EStorable::SafeDelete(level); }
};

// Counts the emitters the walk reached.
class CountingVisitor : public EffectsPreRenderVisitor
{
public:
    // Counts before handing on to the real visitor, so the emitter that stops the walk is counted
    // too. The base result is returned unchanged, because it decides whether the walk goes on.
    bool Visit(FastParticleEmitter& emitter) override
    {
        ++visits;
        return EffectsPreRenderVisitor::Visit(emitter);
    }
    int visits = 0;
};

// Puts its own engine and level behind the global engine pointer for each test. The visitor is
// never given a level; it finds one through that engine, so a test can take the level away by
// clearing it there.
class EffectsHook : public testing::Test
{
protected:
    void SetUp() override
    {
        mPrevious = _pEngine;
        _pEngine = &mEngine;
        mLevel.reset(new ERLevel);
        mEngine.SetCurrentLevel(mLevel.get());
    }
    void TearDown() override
    {
        // The entries hold plain pointers to the emitters, so the table is emptied while those
        // still exist. The engine then lets go of the level before the fixture's members are
        // destroyed, and the global pointer goes back last because mEngine dies with the fixture.
        mLevel->FreeOrderTable();
        mEngine.SetCurrentLevel(nullptr);
        _pEngine = mPrevious;
    }

    // An emitter standing at `at`, in the level's order when `visible`.
    FastParticleEmitter& Emitter(const EVec3& at, bool visible = true, std::int16_t bias = 0)
    {
        Effect::ClientParams params;
        // Row 3 of the transform is its translation, so this is where the emitter stands.
        params.transform.SetRow(3, at, 1.0f);
        params.orderValue = bias;
        // Each emitter has its own allocation, so the references handed out and the pointers filed
        // in the level stay valid when the vector grows.
        mEmitters.push_back(std::make_unique<FastParticleEmitter>(params));
        FastParticleEmitter& emitter = *mEmitters.back();
        emitter.ComputeCombinedMatrix();
        emitter.SetEffectFlags(Effect::kVisible, visible);
        return emitter;
    }

    // Follows the level's order list from its head. Foreground emitters hang on a separate list
    // and do not show up here.
    std::vector<const EOrderTableData*> Filed() const
    {
        std::vector<const EOrderTableData*> entries;
        for (const EOrderTableData* entry = mLevel->GetOrderTableHead(); entry; entry = entry->next)
            entries.push_back(entry);
        return entries;
    }

    EEngine mEngine;
    EEngine* mPrevious = nullptr;
    std::unique_ptr<ERLevel, LevelDeleter> mLevel;
    std::vector<std::unique_ptr<FastParticleEmitter>> mEmitters;
};

TEST_F(EffectsHook, EntersOnlyEmittersThatAskForTheLevelsOrder)
{
    EffectsPreRenderVisitor visitor;
    // A true result means "go on", not "entered": a hidden emitter is passed over without ending
    // the walk.
    EXPECT_TRUE(visitor.Visit(Emitter(EVec3(1.0f, 0.0f, 0.0f), false)));
    EXPECT_EQ(mLevel->GetOrderTableCount(), 0);
    EXPECT_EQ(mLevel->GetDOFForeground(), nullptr);

    FastParticleEmitter& shown = Emitter(EVec3(2.0f, 0.0f, 0.0f), true, -7);
    EXPECT_TRUE(visitor.Visit(shown));
    const std::vector<const EOrderTableData*> filed = Filed();
    // One entry after two visits: the hidden emitter left nothing behind.
    ASSERT_EQ(filed.size(), 1u);
    const EOrderTableData& entry = *filed[0];
    EXPECT_EQ(entry.flags, EOrderTableData::kDefaultFlags);
    EXPECT_FLOAT_EQ(entry.floatKey, -7.0f) << "the bias sorts within the layer";
    EXPECT_EQ(entry.callback, &GameEffectsManager::RenderCB);
    // The entry carries the emitter itself as its display list, next to the callback that draws
    // it.
    EXPECT_EQ(entry.displayList, &shown);
    // Effects have no level instance behind them: the entry draws at its
    // own full alpha and no instance's removal takes it out.
    EXPECT_EQ(entry.instance, nullptr);
    EXPECT_FLOAT_EQ(entry.alpha, 1.0f);
}

TEST_F(EffectsHook, AnAttachedEmitterSortsByItsAttachmentUnlessItIgnoresIt)
{
    // Only an emitter that is attached and does not ignore its attachment sorts at x 3; the other
    // three combinations fall back to its own x 10.
    struct Case
    {
        const char* name;
        bool attached;
        bool ignore;
        float expectedX;
    };
    // The emitter stands at x 10, its owner at x 3.
    const Case cases[] = {
        {"free", false, false, 10.0f},
        {"attached", true, false, 3.0f},
        {"attached but ignoring it", true, true, 10.0f},
        {"ignoring without an attachment", false, true, 10.0f},
    };
    for (const Case& c : cases)
    {
        // The emitter of the pass before was a local and is gone, but its entry still points to
        // it. Without this the table would also hold two entries in the second pass, and the size
        // check below would fail.
        mLevel->FreeOrderTable();
        EVec3 owner(3.0f, 0.0f, 0.0f);
        Effect::ClientParams params;
        params.transform.SetRow(3, EVec3(10.0f, 0.0f, 0.0f), 1.0f);
        // The emitter is given the address of the owner's position, so owner is declared before it
        // and outlives it.
        params.sortPos = c.attached ? &owner : nullptr;
        params.sortByOwnPosition = c.ignore ? 1 : 0;
        FastParticleEmitter emitter(params);
        emitter.ComputeCombinedMatrix();
        emitter.SetEffectFlags(Effect::kVisible, true);
        EffectsPreRenderVisitor visitor;
        ASSERT_TRUE(visitor.Visit(emitter)) << c.name;
        const std::vector<const EOrderTableData*> filed = Filed();
        ASSERT_EQ(filed.size(), 1u) << c.name;
        ASSERT_NE(filed[0]->position, nullptr) << c.name;
        EXPECT_FLOAT_EQ(filed[0]->position->x, c.expectedX) << c.name;
        // The level measured the distance from its eye (the origin) there.
        EXPECT_FLOAT_EQ(filed[0]->cameraDistance, c.expectedX) << c.name;
    }
}

TEST_F(EffectsHook, WithoutALevelTheWalkStopsAtTheFirstEmitterThatWantsOne)
{
    // Only the engine loses the level. The fixture still holds it, so its table can be checked at
    // the end for entries that should not be there.
    mEngine.SetCurrentLevel(nullptr);
    Effects::EffectsManager manager;
    ASSERT_TRUE(manager.Initialize());
    // Handed to the manager, which deletes them.
    for (bool visible : {false, true, true, false})
    {
        Effect::ClientParams params;
        auto* emitter = new FastParticleEmitter(params);
        emitter->SetEffectFlags(Effect::kVisible, visible);
        manager.AddEffect(emitter);
    }
    // The third emitter is visible as well, which tells a stop from a skip: a walk that merely
    // passed over the emitters it could not enter would count 4 visits, not 2.
    CountingVisitor visitor;
    EXPECT_FALSE(manager.ForEachActiveEffect(visitor));
    EXPECT_EQ(visitor.visits, 2) << "the unflagged first, then the flagged one that stopped the walk";
    EXPECT_EQ(mLevel->GetOrderTableCount(), 0);
    manager.DeleteAll();
}

TEST_F(EffectsHook, AForegroundEmitterGoesToTheForegroundListInItsOwnLayer)
{
    FastParticleEmitter& back = Emitter(EVec3(1.0f, 0.0f, 0.0f));
    FastParticleEmitter& front = Emitter(EVec3(2.0f, 0.0f, 0.0f));
    // Set before the visit, since the visit is what picks the list.
    front.SetForegroundEffect(true);
    EffectsPreRenderVisitor visitor;
    EXPECT_TRUE(visitor.Visit(back));
    EXPECT_TRUE(visitor.Visit(front));

    const std::vector<const EOrderTableData*> filed = Filed();
    // Both emitters were visited, but the ordinary list holds only the back one: a foreground
    // emitter is moved to the other list, not entered in both.
    ASSERT_EQ(filed.size(), 1u);
    EXPECT_EQ(filed[0]->displayList, &back);
    const EOrderTableData* foreground = mLevel->GetDOFForeground();
    ASSERT_NE(foreground, nullptr);
    EXPECT_EQ(foreground->next, nullptr);
    EXPECT_EQ(foreground->displayList, &front);
    // The whole value is compared: 32768 is bit 15 alone, so an entry with any further flag fails
    // here.
    EXPECT_EQ(foreground->flags, 32768u);
    EXPECT_EQ(foreground->callback, &GameEffectsManager::RenderCB);
}

} // namespace
