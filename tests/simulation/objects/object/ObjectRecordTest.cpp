/*
 * Checks the byte record that cXObject::ReconStream writes and reads. The tests take a record with
 * BaseRecord, some patch its bytes, and Read loads the result into another object and reports
 * whether the reader failed and where it stopped. Saving the loaded object again and comparing
 * bytes covers fields without a check of their own. The patch offsets follow from the layout
 * spelled out in the first test and have to change with it.
 */
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/objects/services/ObjectTownServices.h"
#include "tests/simulation/objects/RegistryFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{

using Bytes = std::vector<std::uint8_t>;
using regtest::BaseRecord;

class ObjectRecord : public regtest::Registry
{
protected:
    // The bytes come by value, so the caller's record can be read again. When end is given it is
    // set even if the read failed.
    bool Read(cXObject* object, Bytes bytes, int version, bool adopt, int* end = nullptr)
    {
        ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
        object->ReconStream(&reader, version, adopt);
        if (end)
            *end = reader.GetPosition();
        return !reader.Failed();
    }
};

// A vase: three attributes, no semi-global ones, two static ones, no
// slots, no object array. Fields in a fresh record of version 226.
TEST_F(ObjectRecord, TheLeadingFieldsAreExact)
{
    cXObject* vase = Add(regtest::kVase);
    vase->SetRect(FTileRect{0x40, 0x30, 0x20, 0x10}); // bottom, right, top, left
    vase->SetLocation(FTilePt{0x28, 0x38});
    vase->SetLevel(2);
    vase->SetAttr(0, 7);
    vase->SetAttr(2, -2);
    vase->SetStaticAttr(1, 0x0102);
    vase->SetTemp(0, 5);
    const Bytes bytes = BaseRecord(vase, 226);
    const Bytes lead = {
        0x20, 0,    0,    0,    0x10, 0,    0,    0,    0x40, 0, 0, 0, 0x30, 0, 0, 0, // top, left, bottom, right
        0x28, 0,    0,    0,    0x38, 0,    0,    0,                                  // location x, y
        0x02, 0,    0,    0,                                                          // level
        0x01, 0x00,                                                                   // constant 1
        0x03, 0x00, 0x07, 0x00, 0x00, 0x00, 0xFE, 0xFF,                               // attributes
        0x00, 0x00,                                                                   // semi-global attributes
        0x02, 0x00, 0x00, 0x00, 0x02, 0x01,                                           // static attributes
        0x05, 0,    0,    0,    0,    0,    0,    0,    0,    0, 0, 0, 0,    0, 0, 0, // temporaries
    };
    ASSERT_GT(bytes.size(), lead.size());
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(lead.size())), lead);
    // Its tail: no object slots, an empty object array, no animation target.
    EXPECT_EQ(Bytes(bytes.end() - 6, bytes.end()), (Bytes{0, 0, 0, 0, 0, 0}));

    cXObject* copy = Add(regtest::kVase);
    ASSERT_TRUE(Read(copy, bytes, 226, false));
    EXPECT_EQ(copy->GetLocation().x, 0x28);
    EXPECT_EQ(copy->GetLevel(), 2);
    EXPECT_EQ(copy->GetRect().right, 0x30);
    EXPECT_EQ(copy->GetStaticAttr(1), 0x0102);
    EXPECT_EQ(copy->GetTemp(0), 5);
    EXPECT_EQ(BaseRecord(copy, 226), bytes);
}

TEST_F(ObjectRecord, TheAnimationTargetAndInventoryComeWithTheirVersions)
{
    cXObject* lamp = Add();
    lamp->SetAnimForwardTarget(9);
    // Version 139 adds the target as one 16-bit value, so the record grows by two bytes and ends
    // in 9, 0, low byte first.
    const std::size_t v138 = BaseRecord(lamp, 138).size();
    const std::size_t v139 = BaseRecord(lamp, 139).size();
    EXPECT_EQ(v139, v138 + 2);
    const Bytes bytes = BaseRecord(lamp, 139);
    EXPECT_EQ(Bytes(bytes.end() - 2, bytes.end()), (Bytes{9, 0}));
    // Without an inventory from the town, 190 and 191 are alike.
    EXPECT_EQ(BaseRecord(lamp, 191).size(), BaseRecord(lamp, 190).size());

    // With one, 191 carries it last.
    struct Town : ObjectTownServices
    {
        // The address is just a non-null handle; the methods below ignore it and stream mark
        // itself.
        InventoryItems* CreateInventory(cXObject*) override { return reinterpret_cast<InventoryItems*>(&mark); }
        void DestroyInventory(InventoryItems*) override {}
        void ReconInventory(InventoryItems*, ReconBuffer* buffer, int) override { buffer->Recon16(&mark); }
        short mark = 0x0677;
    } town;
    // town is a local, so it is installed just until both records are written and removed before
    // it goes out of scope.
    SetObjectTownServices(&town);
    cXObject* carrier = Add();
    const Bytes v190 = BaseRecord(carrier, 190);
    const Bytes v191 = BaseRecord(carrier, 191);
    SetObjectTownServices(nullptr);
    EXPECT_EQ(v191.size(), v190.size() + 2);
    EXPECT_EQ(Bytes(v191.end() - 2, v191.end()), (Bytes{0x77, 0x06}));
}

// The record of an object whose kind had 12 attributes where it now has 3:
// adopted, or cut to the kind's size with the rest read past.
TEST_F(ObjectRecord, MoreStoredAttributesThanTheKindHas)
{
    cXObject* source = Add(regtest::kVase);
    source->SetData(kFieldDirection, 4);
    Bytes bytes = BaseRecord(source, 226);
    // Attributes begin after the 30 leading bytes; 3 stored become 12.
    const std::size_t at = 30;
    // Confirms the offset: rectangle 16, location 8, level 4 and constant 2 make 30.
    ASSERT_EQ(bytes[at], 3);
    bytes[at] = 12;
    Bytes values;
    for (int i = 1; i <= 12; ++i)
    {
        values.push_back(static_cast<std::uint8_t>(i));
        values.push_back(0);
    }
    // The 3 old values after the 2-byte count, 6 bytes, give way to 12 new ones, 24 bytes; the
    // later fields shift by 18.
    bytes.erase(bytes.begin() + at + 2, bytes.begin() + at + 2 + 6);
    bytes.insert(bytes.begin() + at + 2, values.begin(), values.end());
    struct Case
    {
        const char* name;
        bool adopt;
        int count;
    };
    for (const Case& c : {Case{"kept to the kind", false, 3}, Case{"adopted", true, 12}})
    {
        SCOPED_TRACE(c.name);
        cXObject* object = Add(regtest::kVase);
        int end = 0;
        ASSERT_TRUE(Read(object, bytes, 226, c.adopt, &end));
        // A kept kind has to skip 9 surplus values, 18 bytes; otherwise the next field would be
        // read from attribute data.
        EXPECT_EQ(end, static_cast<int>(bytes.size())) << "the record stays in step";
        ASSERT_EQ(object->CountAttributes(), c.count);
        EXPECT_EQ(object->GetDirection(), c.adopt ? 0 : 4) << "a stand-in kind loses its facing";
    }
    cXObject* kept = Add(regtest::kVase);
    ASSERT_TRUE(Read(kept, bytes, 226, false));
    // Reading twice into one object must give the same three values as reading once.
    ASSERT_TRUE(Read(kept, bytes, 226, false));
    cXObject* adopted = Add(regtest::kVase);
    ASSERT_TRUE(Read(adopted, bytes, 226, true));
    const Bytes keptBytes = BaseRecord(kept, 226);
    EXPECT_EQ(Bytes(keptBytes.begin() + at, keptBytes.begin() + at + 8), (Bytes{3, 0, 1, 0, 2, 0, 3, 0}));
    const Bytes adoptedBytes = BaseRecord(adopted, 226);
    EXPECT_EQ(Bytes(adoptedBytes.begin() + at, adoptedBytes.begin() + at + 26),
              Bytes(bytes.begin() + at, bytes.begin() + at + 26));
}

TEST_F(ObjectRecord, SlotsGrowToTheStoredCountAndTakeTheStoredOccupants)
{
    cXObject* lamp = Add();
    ASSERT_EQ(lamp->HierCountSlots(), 3);
    Bytes bytes = BaseRecord(lamp, 226);
    // Slots sit before the object array (2 bytes) and animation target (2).
    const std::size_t at = bytes.size() - 4 - (2 + 3 * 4);
    // A slot block is a 2-byte count plus 4 bytes per slot, 14 for 3 slots, so it starts 18 bytes
    // from the end.
    ASSERT_EQ(bytes[at], 3);
    bytes[at] = 4;
    const Bytes fourth = {0, 0, 0x21, 0};
    // Goes straight after the third slot, so the object array and the animation target still
    // follow the slots.
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at + 2 + 3 * 4), fourth.begin(), fourth.end());
    bytes[at + 2 + 2] = 0x11; // slot 0's occupant
    cXObject* copy = Add();
    ASSERT_TRUE(Read(copy, bytes, 226, false));
    ASSERT_EQ(copy->HierCountSlots(), 4);
    EXPECT_EQ(copy->HierGetChild(0), nullptr) << "occupant 0x11 names no object";
    // Occupant 0x11 gave no child, yet the id must survive being saved again.
    EXPECT_EQ(BaseRecord(copy, 226), bytes);
}

TEST_F(ObjectRecord, CountsTheBytesCannotHoldFailTheRecord)
{
    cXObject* vase = Add(regtest::kVase);
    Bytes bytes = BaseRecord(vase, 226);
    for (const std::uint8_t high : {std::uint8_t{0x7F}, std::uint8_t{0xFF}})
    {
        SCOPED_TRACE(int(high));
        Bytes bad = bytes;
        // With the low byte at 3, 0x7F makes the count 32515, more than the record can hold, and
        // 0xFF makes it -253 as a signed 16-bit number. Even with adoption on, the object must
        // keep its 3 attributes.
        bad[31] = high; // the attribute count
        cXObject* object = Add(regtest::kVase);
        EXPECT_FALSE(Read(object, bad, 226, true));
        EXPECT_EQ(object->CountAttributes(), 3);
    }
    // 40 bytes reach through the attributes (30 to 37) and the semi-global count (38, 39), so the
    // data runs out at the static attributes.
    Bytes cut(bytes.begin(), bytes.begin() + 40);
    EXPECT_FALSE(Read(Add(regtest::kVase), cut, 226, false));
}

} // namespace
