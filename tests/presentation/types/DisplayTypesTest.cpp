// The display classes as storable types: their order, names, keys,
// versions, bases and factories.
#include "presentation/types/DisplayTypes.h"

#include "presentation/floors/EIFloor.h"
#include "presentation/house/ITavInstance.h"
#include "presentation/objects/IShellModel.h"

#include <gtest/gtest.h>

#include <string>

TEST(DisplayTypes, RegisterOnceInOrderWithVersionZero)
{
    std::string names;
    for (const ETypeInfo* info : GetDisplayTypes())
    {
        names += std::string(info->GetName()) + " ";
        EXPECT_EQ(info->GetVersion(), 0) << info->GetName();
        EXPECT_EQ(info->GetKey(), ETypeInfo::CalcKey(info->GetName()));
        EXPECT_EQ(ETypeInfo::Find(info->GetKey()), info) << info->GetName();
    }
    EXPECT_EQ(names, "EIFenceWall EIWallPart EIFloor IShellModel ITavInstance ");
    EXPECT_EQ(gpTypeInfo_IShellModel, &IShellModel::m_typeInfo);
}

TEST(DisplayTypes, BasesGiveTheAncestry)
{
    EXPECT_TRUE(gpTypeInfo_IShellModel->IsDerivedFrom(gpTypeInfo_ITavInstance));
    EXPECT_FALSE(gpTypeInfo_IShellModel->IsDerivedFrom(gpTypeInfo_EIWallPart));
    EXPECT_TRUE(gpTypeInfo_EIFenceWall->IsDerivedFrom(gpTypeInfo_EIWallPart));
    EXPECT_TRUE(gpTypeInfo_EIFloor->IsDerivedFrom(gpTypeInfo_EInstance));
    EXPECT_FALSE(gpTypeInfo_EIFloor->IsDerivedFrom(gpTypeInfo_EIStaticModel));
    EXPECT_TRUE(gpTypeInfo_ITavInstance->IsDerivedFrom(gpTypeInfo_EIStaticModel));
}

TEST(DisplayTypes, FactoriesMakeInstancesThatAnswerTheirType)
{
    EStorable* shell = gpTypeInfo_IShellModel->New();
    ASSERT_NE(shell, nullptr);
    EXPECT_STREQ(shell->GetTypeName(), "IShellModel");
    EXPECT_EQ(shell->GetTypeKey(), ETypeInfo::CalcKey("IShellModel"));
    EXPECT_EQ(shell->GetTypeVersion(), 0);
    EXPECT_NE(EStorable::DynamicCast(shell, gpTypeInfo_ITavInstance), nullptr);
    // In place, then destroyed without freeing.
    alignas(IShellModel) unsigned char memory[sizeof(IShellModel)];
    gpTypeInfo_IShellModel->Construct(memory);
    auto* placed = reinterpret_cast<IShellModel*>(memory);
    EXPECT_STREQ(placed->GetTypeName(), "IShellModel");
    gpTypeInfo_IShellModel->Destruct(placed);
    delete shell;
    // Without its pool a floor cannot be had.
    EXPECT_EQ(gpTypeInfo_EIFloor->New(), nullptr);
}
