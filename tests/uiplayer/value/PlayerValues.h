// The player's memory and value model started on the recording host for one
// test, and stopped after it: the host has every block back.
#pragma once

#include "tests/support/uiplayer/RecordingVurHost.h"
#include "uiplayer/memory/VurAllocator.h"
#include "uiplayer/value/VurValueSystem.h"

#include <gtest/gtest.h>

class PlayerValues : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host.logging = false;
        ASSERT_TRUE(VurAllocatorInitialize());
        ASSERT_TRUE(VurValueInitialize(Params()));
    }
    void TearDown() override
    {
        VurValueShutdown();
        if (expectPoolEmpty)
        {
            EXPECT_EQ(gpNonGCPoolManager->GetLiveAllocationCount(), 0);
        }
        VurAllocatorShutdown();
        EXPECT_EQ(host.liveAllocations, 0);
    }
    virtual VurValueParams Params() const { return VurValueParams(); }

    RecordingVurHost host;
    bool expectPoolEmpty = true;
};
