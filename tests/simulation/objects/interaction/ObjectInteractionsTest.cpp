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
    SeedRand(3);
    const int wait = (Rand() & 15) + 10;
    SeedRand(3);
    EXPECT_TRUE(lamp->HasInteractions());
    EXPECT_EQ(offers.asked, 1);
    lamp->SetData(kFieldNoInteractions, 1);
    _framecount += wait - 1;
    EXPECT_TRUE(lamp->HasInteractions()) << "still the cached answer";
    _framecount += 1;
    EXPECT_FALSE(lamp->HasInteractions()) << "data field 34 offers nothing";
    EXPECT_EQ(offers.asked, 1) << "field 34 needs no list";
    lamp->SetData(kFieldNoInteractions, 0);
    _framecount += 25;
    EXPECT_TRUE(lamp->HasInteractions());
    offers.offered = 0;
    _framecount += 25;
    EXPECT_FALSE(lamp->HasInteractions());
}

TEST_F(ObjectInteractions, AnUnregisteredObjectHasNone)
{
    cXObject* lamp = Make();
    EXPECT_FALSE(lamp->HasInteractions());
    EXPECT_EQ(offers.asked, 0);
    EXPECT_NE(registry.AddObject(lamp, 0), 0); // the registry cleans up
}

TEST_F(ObjectInteractions, InteractionTiles)
{
    cXObject* lamp = Add();
    cXObject* person = Add(regtest::kVisitor);
    EXPECT_FALSE(lamp->IsInteractionTile(true)) << "not in the world";
    EXPECT_TRUE(lamp->IsInteractionTile(false));
    Stand(lamp, 3, 3);
    Stand(person, 4, 4);
    EXPECT_TRUE(lamp->IsInteractionTile(true));
    EXPECT_TRUE(person->IsInteractionTile(true));
}

} // namespace
