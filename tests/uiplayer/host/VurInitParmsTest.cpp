/*
 * Checks the words and flags of the start-up parameters, both the defaults and the host's set, and
 * how VurCopyInitParms puts them into the global gVurInitParms.
 */
#include "uiplayer/host/VurInitParms.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using vurhost::VurInitParmsT;

std::vector<unsigned> Words(const VurInitParmsT& parms)
{
    return {parms.words, parms.words + VurInitParmsT::kWords};
}

TEST(VurInitParms, DefaultsAndTheHostsFiveChanges)
{
    const VurInitParmsT defaults;
    EXPECT_EQ(Words(defaults),
              (std::vector<unsigned>{512, 512, 64, 256, 64, 256, 2048, 64, 384, 32, 256, 1024, 128, 128, 8}));
    for (int byte = 0; byte < VurInitParmsT::kBytes; ++byte)
        EXPECT_EQ(defaults.bytes[byte], 0) << byte;

    const VurInitParmsT host = VurInitParmsT::HostParms();
    // Four words differ from the defaults: 32 becomes 128, 256 becomes 32768, 128 becomes 2048 and
    // 8 becomes 10. The fifth change is the flag kPrintZombieReferences.
    EXPECT_EQ(Words(host),
              (std::vector<unsigned>{512, 512, 64, 256, 64, 256, 2048, 64, 384, 128, 32768, 1024, 128, 2048, 10}));
    EXPECT_FALSE(host.Flag(VurInitParmsT::kDefaultMouseWheel));
    EXPECT_TRUE(host.Flag(VurInitParmsT::kPrintZombieReferences));
    EXPECT_FALSE(host.Flag(VurInitParmsT::kHolderSwitch));
}

TEST(VurInitParms, ThePlayerCopiesTheRecordOrTakesTheDefaults)
{
    VurInitParmsT given = VurInitParmsT::HostParms();
    vurhost::VurCopyInitParms(&given);
    // Changed after the copy, so the global record must still hold 384. The 128 checked next is
    // the host's value, not the default 32.
    given.words[VurInitParmsT::kOperandStack] = 1;
    EXPECT_EQ(gVurInitParms.Get(VurInitParmsT::kOtherStacks), 128u);
    EXPECT_EQ(gVurInitParms.Get(VurInitParmsT::kOperandStack), 384u);

    // Null replaces the host's values copied above with the defaults.
    vurhost::VurCopyInitParms(nullptr);
    EXPECT_EQ(Words(gVurInitParms), Words(VurInitParmsT()));
}

} // namespace
