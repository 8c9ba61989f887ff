// What the instance manager reads of the simulated objects: hiding through
// containers and the count of objects the memory meter shows.
#include "presentation/house/EIObjectMan.h"

#include "tests/simulation/objects/RegistryFixture.h"

#include <gtest/gtest.h>

namespace
{

using regtest::kLamp;
using regtest::kVase;
using regtest::kVisitor;

class InstanceObjects : public regtest::Registry
{
};

TEST_F(InstanceObjects, AnObjectInAHiddenContainerIsHiddenToo)
{
    cXObject* lamp = Add();
    cXObject* vase = Add(kVase);
    Stand(lamp, 7, 7);
    PlacementSpec slot(lamp->GetLocation(), 1, lamp, 0);
    vase->Place(&slot);
    ASSERT_EQ(vase->GetContainer(), lamp);
    const unsigned int vaseKey = static_cast<unsigned short>(vase->GetID());
    const unsigned int lampKey = static_cast<unsigned short>(lamp->GetID());
    EXPECT_FALSE(EIObjectMan::Hidden(vaseKey));
    lamp->SetData(kFieldNoInteractions, 1);
    EXPECT_TRUE(EIObjectMan::Hidden(lampKey));
    EXPECT_EQ(vase->GetData(kFieldNoInteractions), 0);
    EXPECT_TRUE(EIObjectMan::Hidden(vaseKey));
    // A key naming no object hides nothing.
    EXPECT_FALSE(EIObjectMan::Hidden(0x7FFF));
}

TEST_F(InstanceObjects, TheCountLeavesOutPersonsAndObjectsBeingKilled)
{
    Add();
    cXObject* vase = Add(kVase);
    Add(kVisitor);
    float count = -1.0f;
    EIObjectMan manager(nullptr);
    manager.CountObjects(count);
    EXPECT_EQ(count, 2.0f);
    vase->SetData(kFieldFlags, static_cast<short>(vase->GetData(kFieldFlags) | 0x1));
    manager.CountObjects(count);
    EXPECT_EQ(count, 1.0f);
}

} // namespace
