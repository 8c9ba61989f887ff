/*
 * Exercises a set that spreads an object's numbered fields over an own map, a map shared by its
 * category and inline slots, and that streams itself as key bits followed by values. Get finds a
 * value in whichever layer holds it; WriteVar picks the layer and returns the cell. Category maps
 * and the serializing flag outlive a test, so tests use separate categories and put back what they
 * change in them. The last test checks byte_key_map against std::map.
 */
#include "simulation/objects/object/OrvikVariableSet.h"
#include "simulation/base/save/ReconBuffer.h"
#include "tests/support/RecordWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

namespace
{

// Categories are shared by the whole run; each test takes its own so the
// order of tests does not matter.
OrvikVariableSet Made(int category, short id = 5)
{
    // The id ends up in field 11, where later tests look to see whose id a set carries.
    OrvikVariableSet set;
    set.Initialize(category, id, 0);
    return set;
}

std::vector<std::uint8_t> Save(OrvikVariableSet& set, int version)
{
    return recordtest::WriteRecord([&](ReconBuffer* buffer) { set.ReconStream(buffer, version); });
}

void Load(OrvikVariableSet& set, std::vector<std::uint8_t> bytes, int version)
{
    ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    set.ReconStream(&reader, version);
    EXPECT_FALSE(reader.Failed());
}

TEST(OrvikVariableSet, DefaultsGoToTheirLayers)
{
    OrvikVariableSet set = Made(1, 9);
    EXPECT_EQ(set.Get(3), -1);
    EXPECT_EQ(set.Get(14), -1);
    EXPECT_EQ(set.Get(11), 9);
    EXPECT_EQ(set.Get(67), -1); // no object slots
    EXPECT_EQ(set.Get(23), 2);
    EXPECT_EQ(set.Get(45), 2010);
    EXPECT_EQ(set.Get(46), 1);
    EXPECT_EQ(set.Get(49), 50);
    EXPECT_EQ(set.Get(70), -1);
    // Get does not tell which layer answered, so the own map is inspected: 11 and 41 are owned, 23
    // and 49 come from the category, and 22 is in neither.
    EXPECT_TRUE(set.GetOwnMap().contains(11));
    EXPECT_TRUE(set.GetOwnMap().contains(41)); // forced
    EXPECT_FALSE(set.GetOwnMap().contains(23));
    EXPECT_FALSE(set.GetOwnMap().contains(49));
    EXPECT_FALSE(set.Contains(22));
    EXPECT_TRUE(set.Contains(49));
}

TEST(OrvikVariableSet, UnusedFieldWritesTheInvalidCell)
{
    OrvikVariableSet set = Made(2);
    // 22, 44 and 57 are gaps inside the range; -1, 74 and 1000 lie outside it, 74 being the first
    // number past the last field.
    for (int field : {22, 44, 57, -1, 74, 1000})
    {
        short* cell = set.WriteVar(field, 77);
        EXPECT_EQ(cell, OrvikVariableSet::InvalidReference()) << field;
        // These writes share one cell, which must read 0 after each, or the 77 would show through
        // another unused field.
        EXPECT_EQ(*cell, 0) << field;
        EXPECT_EQ(set.Get(field), 0) << field;
    }
}

TEST(OrvikVariableSet, CategoryDefaultLeavesTheOwnMap)
{
    OrvikVariableSet set = Made(3);
    set.WriteVar(49, 12);
    EXPECT_TRUE(set.GetOwnMap().contains(49));
    EXPECT_EQ(set.Get(49), 12);
    // 50 is the category's own value, so the owned entry goes and the returned cell is the
    // category's. Storing through that pointer would change the field for the whole category.
    short* cell = set.WriteVar(49, 50);
    EXPECT_FALSE(set.GetOwnMap().contains(49));
    EXPECT_EQ(*cell, 50);
    EXPECT_EQ(cell, OrvikVariableSet::GetCategoryVariableMap(3)->find(49));
    EXPECT_EQ(set.Get(49), 50);
    // A forced field stays owned whatever its value.
    set.WriteVar(41, 0);
    EXPECT_TRUE(set.GetOwnMap().contains(41));
}

TEST(OrvikVariableSet, ForcedFieldTheObjectLacksIsDropped)
{
    OrvikVariableSet set = Made(4);
    set.RemoveInstanceVariable(41);
    EXPECT_EQ(set.WriteVar(41, 300), OrvikVariableSet::InvalidReference());
    EXPECT_EQ(set.Get(41), 0);
    EXPECT_EQ(set.GetOwnMap().capacity(), set.GetOwnMap().size());
}

TEST(OrvikVariableSet, SecondObjectOfACategoryAddsNoDefaults)
{
    OrvikVariableSet first = Made(5);
    const std::size_t shared = OrvikVariableSet::GetCategoryVariableMap(5)->size();
    OrvikVariableSet::GetCategoryVariableMap(5)->find(49)[0] = 60; // as if a tree had changed it
    // Were the defaults applied again here, field 49 would be back at 50 instead of 60.
    OrvikVariableSet second = Made(5);
    EXPECT_EQ(OrvikVariableSet::GetCategoryVariableMap(5)->size(), shared);
    EXPECT_EQ(second.Get(49), 60);
    // The category map lasts for the whole run, so the default is put back.
    OrvikVariableSet::GetCategoryVariableMap(5)->find(49)[0] = 50;
}

TEST(OrvikVariableSet, SerializingBypassesTheInlineSlots)
{
    OrvikVariableSet set = Made(6);
    set.WriteVar(8, 0x40); // inline only
    EXPECT_EQ(set.Get(8), 0x40);
    // With the flag set, Get passes over the inline slot and finds 0. The flag is shared by all
    // sets and must return to 0; EXPECT, unlike ASSERT, lets the reset run even when the check
    // between fails.
    OrvikVariableSet::s_serializing = 1;
    EXPECT_EQ(set.Get(8), 0);
    OrvikVariableSet::s_serializing = 0;
    EXPECT_EQ(set.Get(8), 0x40);
}

TEST(OrvikVariableSet, ResetZeroesOwnValuesAndKeepsKeys)
{
    OrvikVariableSet set = Made(7);
    const std::size_t keys = set.GetOwnMap().size();
    set.Reset();
    EXPECT_EQ(set.GetOwnMap().size(), keys);
    EXPECT_EQ(set.Get(14), 0);
}

// The record of a fresh object of category 8 with id 5, field 8 = 0x21 and
// field 25 = 7, at version 149: two key words, a 16-bit third one, then the
// owned values in key order.
const std::uint8_t kRecord149[] = {
    0x1A, 0x69, 0x00, 0x3A, 0x04, 0x0F, 0x80, 0x88, 0x28, 0x01, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x21, 0x00,
    0x05, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00,
};

TEST(OrvikVariableSet, RecordBytesAtVersion149)
{
    OrvikVariableSet set = Made(8);
    // Field 8 is held inline, so finding it in the record shows that saving collects inline values
    // too.
    set.WriteVar(8, 0x21);
    set.WriteVar(25, 7);
    const std::vector<std::uint8_t> bytes = Save(set, 149);
    EXPECT_EQ(bytes, std::vector<std::uint8_t>(std::begin(kRecord149), std::end(kRecord149)));

    // Starts with id 99, so the 5 read from field 11 below must come from the record. Field 49 is
    // not owned and still reads 50 through the category.
    OrvikVariableSet loaded = Made(8, 99);
    Load(loaded, bytes, 149);
    EXPECT_EQ(loaded.Get(8), 0x21);
    EXPECT_EQ(loaded.Get(25), 7);
    EXPECT_EQ(loaded.Get(11), 5);
    EXPECT_EQ(loaded.Get(49), 50);
}

TEST(OrvikVariableSet, RoundTripKeepsValuesAtEitherVersion)
{
    // 148 has one byte for the third key word and 149 has two. Fields 66 and 70 lie below 72 and
    // so fit in both.
    for (int version : {148, 149, 226})
    {
        OrvikVariableSet set = Made(9);
        set.WriteVar(1, 3);
        set.WriteVar(66, -4);
        set.WriteVar(50, 1234);
        set.WriteVar(70, 8);
        OrvikVariableSet loaded = Made(9, 2);
        Load(loaded, Save(set, version), version);
        EXPECT_EQ(loaded.Get(1), 3) << version;
        EXPECT_EQ(loaded.Get(66), -4) << version;
        EXPECT_EQ(loaded.Get(50), 1234) << version;
        EXPECT_EQ(loaded.Get(70), 8) << version;
        EXPECT_EQ(loaded.Get(11), 5) << version;
    }
}

TEST(OrvikVariableSet, OlderRecordLeavesFields72And73)
{
    OrvikVariableSet saved = Made(10);
    saved.WriteVar(72, 3);
    saved.WriteVar(73, 4);
    const std::vector<std::uint8_t> bytes = Save(saved, 148);
    // Third key word is one byte: 4 + 4 + 1, and 72 and 73 are not in it.
    EXPECT_EQ(bytes[8] & 0x01, 0);

    OrvikVariableSet loaded = Made(10);
    // 11 and 12 differ from the saved 3 and 4, which tells fields left alone from fields loaded. A
    // one-byte third word covers keys 64 to 71, so loading must keep what the object already has
    // in 72 and 73.
    loaded.WriteVar(72, 11);
    loaded.WriteVar(73, 12);
    Load(loaded, bytes, 148);
    EXPECT_EQ(loaded.Get(72), 11);
    EXPECT_EQ(loaded.Get(73), 12);
}

TEST(OrvikVariableSet, KeysPastTheLastFieldAreDropped)
{
    // Keys 2, 74 and 79, each with a value; the values after a dropped key
    // still land on their own keys.
    std::vector<std::uint8_t> bytes = {0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                       0x00, 0x84, 0x05, 0x00, 0x63, 0x00, 0x64, 0x00};
    OrvikVariableSet set = Made(11);
    const std::size_t before = set.GetOwnMap().size();
    // The 16-bit third word covers keys 64 to 79, so a record can name six keys past 73. Their
    // values must be consumed without being stored and without failing the reader.
    Load(set, bytes, 149);
    EXPECT_EQ(set.GetOwnMap().size(), before + 1); // field 2 only
    EXPECT_EQ(set.Get(2), 5);
    EXPECT_EQ(set.Get(73), 0);
}

// The map answers each key's own value while keys come and go in any word:
// a lookup counts the keys before its word from what insert, erase, clear,
// swap and copy keep.
TEST(ByteKeyMap, EveryKeyFindsItsValueAfterInsertsAndErases)
{
    using Map = tavstd::byte_key_map<OrvikVariableSet::kFieldCount, short>;
    struct Step
    {
        bool insert;
        unsigned int key;
    };
    // The keys crowd the word borders, 31 with 32 and 63 with 64, and include both ends, 0 and 73.
    // Values are 100 plus the step's index, so 70 is first stored as 100 and later as 114, and a
    // stale value would show.
    const std::vector<Step> steps = {
        {true, 70}, {true, 40}, {true, 5},   {true, 31}, {true, 32},  {true, 63},  {true, 64}, {true, 73},
        {false, 5}, {true, 0},  {false, 32}, {true, 33}, {false, 31}, {false, 70}, {true, 70}, {false, 0},
    };
    Map map;
    std::map<unsigned int, short> expected;
    const auto agrees = [&](const Map& m, const std::map<unsigned int, short>& want, const char* after) {
        for (unsigned int key = 0; key < OrvikVariableSet::kFieldCount; ++key)
        {
            const short* found = m.find(key);
            const auto at = want.find(key);
            if (at == want.end())
                EXPECT_EQ(found, nullptr) << after << ", key " << key;
            else if (!found)
                ADD_FAILURE() << after << ": key " << key << " not found";
            else
                EXPECT_EQ(*found, at->second) << after << ", key " << key;
        }
    };
    for (std::size_t i = 0; i < steps.size(); ++i)
    {
        const Step& step = steps[i];
        if (step.insert)
        {
            const auto value = static_cast<short>(100 + i);
            // emplace keeps an existing value, so the two maps stay comparable as long as no step
            // inserts a key that is still present.
            map.insert(step.key, value);
            expected.emplace(step.key, value);
        }
        else
        {
            map.erase(step.key);
            expected.erase(step.key);
        }
        agrees(map, expected, ("step " + std::to_string(i)).c_str());
    }
    const Map copy = map;
    agrees(copy, expected, "a copy");
    Map other;
    other.insert(72, 9);
    map.swap(other);
    agrees(other, expected, "swapped away");
    agrees(map, {{72, 9}}, "swapped in");
    // Before the clear, keys 33, 40 and 63 lie in the first two words. If their count stayed
    // behind, the lookup of 66 would miss its value.
    other.clear();
    other.insert(66, 4);
    agrees(other, {{66, 4}}, "cleared and refilled");
}

} // namespace
