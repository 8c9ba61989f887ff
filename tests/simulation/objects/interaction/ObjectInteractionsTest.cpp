/*
 * Tests how an object answers whether it has interactions and whether its tile counts as an
 * interaction tile. The hook counts how often the list is really built, and the tests move the
 * global frame counter by hand to let the cached answer expire. The fixture installs the hook and
 * saves the counter, then kills the objects before it removes both.
 */
#include "engine/core/EEngine.h"
#include "simulation/base/tree/SimRand.h"
#include "simulation/objects/services/InteractionHooks.h"
#include "tests/simulation/objects/RegistryFixture.h"

namespace
{

// Counts what the pie menu would offer: a number the test sets.
class Offers : public InteractionHooks
{
public:
    int CollectInteractionsForObject(cXObject*) override
    {
        ++asked;
        return offered;
    }
    int offered = 1;
    int asked = 0;
};

class ObjectInteractions : public regtest::Registry
{
protected:
    ObjectInteractions()
    {
        SetInteractionHooks(&offers);
        savedFrame = _framecount;
        _framecount = 1000;
    }
    ~ObjectInteractions() override
    {
        registry.KillAllObjects();
        SetInteractionHooks(nullptr);
        _framecount = savedFrame;
    }
    Offers offers;
    int savedFrame = 0;
};

TEST_F(ObjectInteractions, TheAnswerIsCachedForTenToTwentyFiveFrames)
{
    cXObject* lamp = Add();
    EXPECT_TRUE(lamp->HasInteractions());
    EXPECT_EQ(offers.asked, 1);
    lamp->SetData(kFieldNoInteractions, 1);
    // The wait varies within its range, so the loop counts frames until the answer turns; the
    // limit of 40 ends it if the cache never expires.
    int waited = 0;
    while (lamp->HasInteractions() && waited < 40)
    {
        ++_framecount;
        ++waited;
    }
    EXPECT_GE(waited, 10) << "still the cached answer";
    EXPECT_LE(waited, 25);
    EXPECT_EQ(offers.asked, 1) << "field 34 needs no list";
    lamp->SetData(kFieldNoInteractions, 0);
    // 25 frames is the longest wait, so the cached answer has surely expired.
    _framecount += 25;
    EXPECT_TRUE(lamp->HasInteractions());
    offers.offered = 0;
    _framecount += 25;
    EXPECT_FALSE(lamp->HasInteractions());
}

// The level's cut-aways ask every object in view each frame: the simulation's
// random sequence must come out the same however often they ask.
TEST_F(ObjectInteractions, AskingLeavesTheSimulationsRandomSequenceAlone)
{
    cXObject* lamp = Add();
    SeedRand(3);
    const int first = Rand();
    const int second = Rand();
    SeedRand(3);
    for (int frame = 0; frame < 100; ++frame, ++_framecount)
        lamp->HasInteractions();
    // A cached answer lasts at most 25 frames, so 100 frames build it at least four times, at the
    // latest on frames 0, 25, 50 and 75.
    EXPECT_GT(offers.asked, 3) << "the answer was built again between the asks";
    EXPECT_EQ(Rand(), first);
    EXPECT_EQ(Rand(), second);
}

TEST_F(ObjectInteractions, AnUnregisteredObjectHasNone)
{
    cXObject* lamp = Make();
    // The object exists but has no place in the registry yet, so the answer is no without asking
    // the hook.
    EXPECT_FALSE(lamp->HasInteractions());
    EXPECT_EQ(offers.asked, 0);
    EXPECT_NE(registry.AddObject(lamp, 0), 0); // the registry cleans up
}

TEST_F(ObjectInteractions, InteractionTiles)
{
    cXObject* lamp = Add();
    cXObject* person = Add(regtest::kVisitor);
    // The argument decides whether being out of the world matters.
    EXPECT_FALSE(lamp->IsInteractionTile(true)) << "not in the world";
    EXPECT_TRUE(lamp->IsInteractionTile(false));
    Stand(lamp, 3, 3);
    Stand(person, 4, 4);
    EXPECT_TRUE(lamp->IsInteractionTile(true));
    EXPECT_TRUE(person->IsInteractionTile(true));
}

} // namespace
