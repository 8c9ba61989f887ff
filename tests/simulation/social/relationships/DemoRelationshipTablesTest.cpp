// The demo disc's relationship tables: a row for every long-term state and
// every short-term context, the contexts on their commodities' ladders.
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/social/relationships/RelationshipQuickData.h"
#include "tests/support/ResourceDisc.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using namespace Simulation::Socializing;

class DemoRelationshipTables : public ResourceDisc
{
protected:
    void SetUp() override
    {
        // A fatal assertion returns only from the helper it fails in, so this wrapper is what ends
        // SetUp when the disc does not start.
        ASSERT_NO_FATAL_FAILURE(StartOnContent(TAVS_CONTENT_DIR));
        StartObjectManagers();
        folder = std::make_unique<ObjectFolder>();
        folder->Init("./", true);
        ASSERT_TRUE(folder->IsInitialised());
    }
    void TearDown() override
    {
        // The folder goes first, ahead of the tree sets and the disc that were made ready before
        // it.
        folder.reset();
        ReleaseTreeSets();
        ResourceDisc::TearDown();
    }

    std::unique_ptr<ObjectFolder> folder;
};

TEST_F(DemoRelationshipTables, HoldEveryStateAndEveryContext)
{
    const LongTermRelationshipQuickData states(folder->GetObjectsDatabase());
    // Both ends of the range are included, and the streamed number tells which state has no row.
    for (int state = LTR::kFirst; state <= LTR::kLast; ++state)
        EXPECT_NE(states.GetLTRData(static_cast<LTR::Names>(state)), nullptr) << state;
    EXPECT_TRUE(states.GetLTRData(LTR::kSpouse)->IsRomantic());
    EXPECT_TRUE(states.GetLTRData(LTR::kBestFriend)->IsFriends());
    EXPECT_EQ(states.GetLTRData(LTR::kFriend)->ForcedLikingMin(), 40);

    const ShortTermContextQuickData contexts(folder->GetObjectsDatabase());
    for (int context = STC::kFirst; context <= STC::kLast; ++context)
        EXPECT_NE(contexts.GetSTCData(static_cast<STC::Names>(context)), nullptr) << context;
    // A row whose name is not recognised is filed under kNone, so an empty slot there shows that
    // the names on the disc were matched.
    EXPECT_EQ(contexts.GetSTCData(STC::kNone), nullptr) << "every name is known";
    EXPECT_EQ(contexts.GetNextSTC(STC::kFriendly), STC::kVeryFriendly);
    EXPECT_EQ(contexts.GetNextSTC(STC::kAmusing), STC::kFunny);
    // Hot has nothing above it and Flirty nothing below it; both ends answer kNone instead of
    // wrapping round.
    EXPECT_EQ(contexts.GetNextSTC(STC::kHot), STC::kNone);
    EXPECT_EQ(contexts.GetPreviousSTC(STC::kFlirty), STC::kNone);
    // Values are held to 10000 at most, so this asks for the top of the ladder.
    EXPECT_EQ(contexts.GetSTCForCommodity(Commodity::kInsulting, 10000.0f), STC::kUnforgivablyRude);
}

} // namespace
