// The display classes as storable types: their order, names, keys,
// versions, bases and factories.
#include "presentation/types/DisplayTypes.h"

#include "presentation/floors/EIFloor.h"
#include "presentation/house/ITavInstance.h"
#include "presentation/objects/IShellModel.h"
#include "presentation/objects/ITavsObjectModel.h"
#include "presentation/tav/ETav.h"

#include <gtest/gtest.h>

#include <string>

// Each record is checked three ways inside the loop, while the names are joined into one string
// and compared once at the end, so a single comparison covers membership, order and duplicates.
TEST(DisplayTypes, RegisterOnceInOrderWithVersionZero)
{
    std::string names;
    for (const ETypeInfo* info : GetDisplayTypes())
    {
        names += std::string(info->GetName()) + " ";
        EXPECT_EQ(info->GetVersion(), 0) << info->GetName();
        EXPECT_EQ(info->GetKey(), ETypeInfo::CalcKey(info->GetName()));
        // Looking the key up again must give this very record. If two listed types shared a key,
        // the lookup could return only one of them and the other would fail here.
        EXPECT_EQ(ETypeInfo::Find(info->GetKey()), info) << info->GetName();
    }
    // The expected text ends in a space because the loop adds one after every name, the last
    // included.
    EXPECT_EQ(names, "EIFenceWall EIWallPart ETav EIFloor ITavsObjectModel ITavsWallObjectModel "
                     "ITavsMultiTileObjectModel ITavsCounterTopObject IShrubObject IShellModel ITavInstance ");
    // Compares addresses: the global pointer and the class's static member must lead to one
    // record, not to two equal ones.
    EXPECT_EQ(gpTypeInfo_IShellModel, &IShellModel::m_typeInfo);
}

TEST(DisplayTypes, BasesGiveTheAncestry)
{
    EXPECT_TRUE(gpTypeInfo_IShellModel->IsDerivedFrom(gpTypeInfo_ITavInstance));
    EXPECT_FALSE(gpTypeInfo_IShellModel->IsDerivedFrom(gpTypeInfo_EIWallPart));
    EXPECT_TRUE(gpTypeInfo_EIFenceWall->IsDerivedFrom(gpTypeInfo_EIWallPart));
    // A floor descends from EInstance without passing through EIStaticModel, unlike ITavInstance
    // below.
    EXPECT_TRUE(gpTypeInfo_EIFloor->IsDerivedFrom(gpTypeInfo_EInstance));
    EXPECT_FALSE(gpTypeInfo_EIFloor->IsDerivedFrom(gpTypeInfo_EIStaticModel));
    EXPECT_TRUE(gpTypeInfo_ITavInstance->IsDerivedFrom(gpTypeInfo_EIStaticModel));
    EXPECT_TRUE(gpTypeInfo_IShrubObject->IsDerivedFrom(gpTypeInfo_ITavInstance));
    EXPECT_FALSE(gpTypeInfo_IShrubObject->IsDerivedFrom(gpTypeInfo_EIWallPart));
    EXPECT_TRUE(gpTypeInfo_ETav->IsDerivedFrom(gpTypeInfo_ITavInstance));
    for (const ETypeInfo* variant : {gpTypeInfo_ITavsWallObjectModel, gpTypeInfo_ITavsMultiTileObjectModel,
                                     gpTypeInfo_ITavsCounterTopObject, gpTypeInfo_IShrubObject})
        EXPECT_TRUE(variant->IsDerivedFrom(gpTypeInfo_ITavsObjectModel)) << variant->GetName();
}

TEST(DisplayTypes, FactoriesMakeInstancesThatAnswerTheirType)
{
    EStorable* shell = gpTypeInfo_IShellModel->New();
    ASSERT_NE(shell, nullptr);
    EXPECT_STREQ(shell->GetTypeName(), "IShellModel");
    EXPECT_EQ(shell->GetTypeKey(), ETypeInfo::CalcKey("IShellModel"));
    EXPECT_EQ(shell->GetTypeVersion(), 0);
    // The cast takes a base's record, so it has to follow the ancestry and not just match the
    // object's own type.
    EXPECT_NE(EStorable::DynamicCast(shell, gpTypeInfo_ITavInstance), nullptr);
    // In place, then destroyed without freeing.
    alignas(IShellModel) unsigned char memory[sizeof(IShellModel)];
    // Construct builds in memory the caller supplies, which is why the buffer has the size and
    // alignment of IShellModel.
    gpTypeInfo_IShellModel->Construct(memory);
    auto* placed = reinterpret_cast<IShellModel*>(memory);
    EXPECT_STREQ(placed->GetTypeName(), "IShellModel");
    // The buffer is on the stack, so only the destructor may run; deleting the object would free
    // memory that never came from the heap.
    gpTypeInfo_IShellModel->Destruct(placed);
    delete shell;
    // A person's display made by type answers as itself; so does an object
    // model made through its base's record.
    EStorable* tav = gpTypeInfo_ETav->New();
    ASSERT_NE(tav, nullptr);
    EXPECT_STREQ(tav->GetTypeName(), "ETav");
    EXPECT_EQ(tav->GetTypeKey(), ETypeInfo::CalcKey("ETav"));
    // Name and key are what the object reports about itself; dynamic_cast checks the real C++
    // class independently.
    EXPECT_NE(dynamic_cast<ETav*>(tav), nullptr);
    tav->SafeDelete();
    EStorable* shrub = gpTypeInfo_IShrubObject->New();
    ASSERT_NE(shrub, nullptr);
    EXPECT_STREQ(shrub->GetTypeName(), "IShrubObject");
    EXPECT_NE(EStorable::DynamicCast(shrub, gpTypeInfo_ITavsObjectModel), nullptr);
    // A cast to an unrelated type gives null, so callers can use the result as a type test.
    EXPECT_EQ(EStorable::DynamicCast(shrub, gpTypeInfo_EIWallPart), nullptr);
    shrub->SafeDelete();
    // Without its pool a floor cannot be had.
    EXPECT_EQ(gpTypeInfo_EIFloor->New(), nullptr);
}
