// The value model with the object classes and the two global scopes, for one
// test; shutting down collects everything, so the host has every block back.
#pragma once

#include "tests/uiplayer/value/PlayerValues.h"
#include "uiplayer/object/VurGC.h"
#include "uiplayer/object/VurObject.h"

class PlayerObjects : public PlayerValues
{
protected:
    void SetUp() override
    {
        PlayerValues::SetUp();
        ASSERT_TRUE(VurObjectsInitialize());
        VurReleaseQueuedValues();
    }
    void TearDown() override
    {
        VurObjectsShutdown();
        EXPECT_EQ(gpGCPoolManager->GetLiveAllocationCount(), 0);
        PlayerValues::TearDown();
    }

    // A plain object the test holds one reference to.
    VurObject* HeldObject()
    {
        VurObject* object = VurObject::Create();
        object->AddRef();
        return object;
    }
};
