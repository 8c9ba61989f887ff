#include "tests/simulation/base/objectdata/ObjectDataFixture.h"

namespace
{

using namespace objdata;

// --- the factory ------------------------------------------------------------

TEST(SmartDataFactory, DefaultRuleCatchAllAndKindsWithoutAForm)
{
    SmartDataFactory factory;
    const ObjectDataID file{77, 0};
    void* out = reinterpret_cast<void*>(0x1);
    EXPECT_FALSE(factory.CreateObject(kIID_TreeTable, file, nullptr));

    struct Case
    {
        unsigned int iid;
        int source;
    };
    // With nothing registered: trees from the tree-set resource, the rest
    // from the quick data.
    for (Case c : {Case{kIID_BehaviorTree, IObjectDataResource::kSourceResource},
                   Case{kIID_TreeTable, IObjectDataResource::kSourceQuickData},
                   Case{kIID_SlotDescList, IObjectDataResource::kSourceQuickData},
                   Case{kIID_BehaviorConstants, IObjectDataResource::kSourceQuickData},
                   Case{kIID_SoundInfo, IObjectDataResource::kSourceQuickData}})
    {
        ConsoleAutoRefCount<IObjectDataResource> reader;
        ASSERT_TRUE(factory.CreateObject(c.iid, file, reader.AsPPVoidParam())) << std::hex << c.iid;
        EXPECT_EQ(reader->GetSourceKind(), c.source) << std::hex << c.iid;
    }
    EXPECT_EQ(factory.GetDataProvider(kIID_AnyData, file), ISmartDataFactory::kUnregistered);

    // A function table from a chunk file: that provider makes nothing.
    factory.SetDataProvider(kIID_ObjFnTable, file, ISmartDataFactory::kIFF);
    EXPECT_FALSE(factory.CreateObject(kIID_ObjFnTable, file, &out));
    EXPECT_EQ(out, reinterpret_cast<void*>(0x1));

    // The catch-all covers every kind of the file without its own entry.
    factory.SetDataProvider(kIID_AnyData, file, ISmartDataFactory::kIFF);
    EXPECT_EQ(factory.GetDataProvider(kIID_SlotDescList, ObjectDataID{77, 9}), ISmartDataFactory::kIFF);
    EXPECT_EQ(factory.GetDataProvider(kIID_SlotDescList, ObjectDataID{78, 0}), ISmartDataFactory::kUnregistered);
    ConsoleAutoRefCount<IObjectDataResource> slots;
    ASSERT_TRUE(factory.CreateObject(kIID_SlotDescList, file, slots.AsPPVoidParam()));
    EXPECT_EQ(slots->GetSourceKind(), IObjectDataResource::kSourceIFF);
    factory.SetDataProvider(kIID_SlotDescList, file, ISmartDataFactory::kQuickData);
    EXPECT_EQ(factory.GetDataProvider(kIID_SlotDescList, file), ISmartDataFactory::kQuickData);

    // Sound infos exist as quick data only; unknown kinds not at all.
    for (auto provider : {ISmartDataFactory::kIFF, ISmartDataFactory::kDatabase, ISmartDataFactory::kResource})
        EXPECT_FALSE(factory.CreateObjectFromProvider(kIID_SoundInfo, provider, &out));
    EXPECT_FALSE(factory.CreateObjectFromProvider(0x12345678, ISmartDataFactory::kQuickData, &out));
    // Float constants belong to the object classes: none installed, none made.
    EXPECT_FALSE(factory.CreateObjectFromProvider(kIID_FloatConstants, ISmartDataFactory::kQuickData, &out));
    EXPECT_EQ(out, reinterpret_cast<void*>(0x1));
}

TEST(SmartDataFactory, TheCallerHoldsTheOnlyReference)
{
    void* raw = nullptr;
    ASSERT_TRUE(GetSmartDataFactory()->CreateObject(kIID_TreeTable, 1u, &raw));
    auto* table = static_cast<TreeTableQuickData*>(static_cast<ITreeTable*>(raw));
    EXPECT_EQ(table->GetRefCount(), 1u);
    {
        ConsoleAutoRefCount<ITreeTable> second(table);
        ConsoleAutoRefCount<ITreeTable> third;
        third = second;
        third = second.Get(); // the held one: no change
        EXPECT_EQ(table->GetRefCount(), 3u);
    }
    EXPECT_EQ(table->GetRefCount(), 1u);
    void* other = nullptr;
    EXPECT_EQ(table->QueryInterface(kIID_SlotDescList, &other), 0);
    EXPECT_EQ(table->QueryInterface(kIID_TreeTable, nullptr), 0);
    ASSERT_EQ(table->QueryInterface(kIID_IConsoleUnknown, &other), 1);
    EXPECT_EQ(table->GetRefCount(), 2u);
    static_cast<IConsoleUnknown*>(other)->Release();
    EXPECT_EQ(table->Release(), 0u); // destroyed; the sanitizers would see a leak otherwise
}

} // namespace
