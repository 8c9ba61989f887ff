/*
 * Saves relationship managers to bytes and loads them back, checking the exact layout, older
 * versions and damaged input. One DoStream call does the counting, the writing and the reading,
 * depending on the buffer it is given. A relationship is written twice, once in each person's set,
 * and loading must join the two copies into one object that both sides share. Several tests change
 * bytes at fixed offsets, so they rely on the layout that the exact-bytes test spells out.
 */
#include "simulation/base/save/ReconBuffer.h"
#include "tests/simulation/social/RelationshipFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace
{

using namespace reltest;

constexpr int kVersion = 226;

// Streams twice: a default buffer only counts, which gives the size, then a second pass writes
// into exactly that many bytes. Both passes must take the same path, or the final position would
// not match the size.
std::vector<unsigned char> Save(RelationshipManager& manager, int version = kVersion)
{
    ReconBuffer counter;
    manager.DoStream(&counter, version);
    std::vector<unsigned char> bytes(static_cast<size_t>(counter.GetPosition()));
    ReconBuffer writer(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kWrite);
    manager.DoStream(&writer, version);
    EXPECT_FALSE(writer.Failed());
    EXPECT_EQ(writer.GetPosition(), static_cast<int>(bytes.size()));
    return bytes;
}

// Takes the bytes by value because the buffer wants a pointer it may write through; the caller's
// copy stays as it was. Bytes left over count as a failure, as does a failed read, so a true
// result means the whole record was used.
bool Load(RelationshipManager& manager, std::vector<unsigned char> bytes, int version = kVersion)
{
    ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
    manager.DoStream(&reader, version);
    return !reader.Failed() && reader.GetPosition() == static_cast<int>(bytes.size());
}

// Little-endian fields: 32-bit words, or single bytes written as `Byte`.
struct Byte
{
    unsigned char value;
};
// Converts from a word or a Byte without a cast, so that one braced list can mix both. The word 12
// becomes the bytes 0C 00 00 00.
struct Field
{
    Field(std::uint32_t word) : bytes(4), size(4) // NOLINT: a table of words reads best bare
    {
        for (int i = 0; i < 4; ++i)
            bytes[static_cast<size_t>(i)] = static_cast<unsigned char>(word >> (8 * i));
    }
    Field(Byte b) : bytes(1, b.value), size(1) {}
    std::vector<unsigned char> bytes;
    int size;
};

// Joins the fields in the order given, with no padding between them.
std::vector<unsigned char> Bytes(std::initializer_list<Field> fields)
{
    std::vector<unsigned char> out;
    for (const Field& f : fields)
        out.insert(out.end(), f.bytes.begin(), f.bytes.end());
    return out;
}

class Records : public Store
{
};

// Without commodity definitions a context has no progress entries, which
// keeps the record to its fixed fields.
TEST_F(Records, ExactBytesOfOneRelationshipWrittenFromBothSides)
{
    RelationshipManager bare(&compiled.Tables(), nullptr, &hooks);
    Neighbor* a = YoungAdult();
    Neighbor* b = YoungAdult(true);
    // Fixes the clock first, so that the start time written for the state is known: noon on 1
    // January 2010.
    SetClock(1, 12, 0);
    Relationship* pair = bare.CreateNewRelationship(a, b);
    // The first change of liking also marks the pair as met, which is the flag word 1 in the
    // record and, with 25, makes them distant friends.
    pair->GetLTR().UpdateLiking(25.0f);
    // A value other than 0 shows which of the three times comes first.
    pair->SetStamp1(7);
    const auto ga = static_cast<std::uint32_t>(a->GetGUID());
    const auto gb = static_cast<std::uint32_t>(b->GetGUID());
    const auto start = static_cast<std::uint32_t>(GameTime(2010, 1, 1, 12, 0, 0).GetSeconds());
    // The floats appear as their bit patterns: 0x3F800000 is 1.0 and 0x41C80000 is 25.0. Each
    // knowledge record starts with the GUID of the one it is about, then has six single-byte flags
    // and a count of traits, 4 + 6 + 4 = 14 bytes.
    const std::vector<unsigned char> relationship = Bytes({
        ga, gb, // the pair as made
        12u, 5u, 0x3F800000u, ga, gb, ga, 0u,
        0u,                                          // context OK, friendly at 1.0, no progress
        0x41C80000u, 0x41C80000u, 1u, 4u, 0u, start, // liking 25, last change 25, met, distant
                                                     // friend
        7u, 0u, 0u,                                  // the three times
        gb, Byte{0}, Byte{0}, Byte{0}, Byte{0}, Byte{0}, Byte{0},
        0u, // what b knows of a
        ga, Byte{0}, Byte{0}, Byte{0}, Byte{0}, Byte{0}, Byte{0},
        0u,                       // what a knows of b
        Byte{1}, 12u, 0u, 0u, 0u, // before the last interaction
    });
    // Two sets, the lower GUID first; each gives its owner, the number of its entries and, before
    // each relationship, the other person's GUID.
    std::vector<unsigned char> expected = Bytes({2u, std::min(ga, gb), 1u, std::max(ga, gb)});
    expected.insert(expected.end(), relationship.begin(), relationship.end());
    const std::vector<unsigned char> second = Bytes({std::max(ga, gb), 1u, std::min(ga, gb)});
    expected.insert(expected.end(), second.begin(), second.end());
    // The second copy is the same to the byte: the pair keeps the order in which it was made,
    // whichever side it is written from.
    expected.insert(expected.end(), relationship.begin(), relationship.end());
    // The last word is the preference level, still 0.
    const std::vector<unsigned char> trailer = Bytes({0u});
    expected.insert(expected.end(), trailer.begin(), trailer.end());
    EXPECT_EQ(Save(bare), expected);
}

TEST_F(Records, BothSidesLoadAsOneObjectAndSaveAgainByteIdentical)
{
    Neighbor* a = YoungAdult();
    Neighbor* b = YoungAdult(true);
    Neighbor* c = Teen();
    Relationship* ab = manager->CreateNewRelationship(a, b);
    ab->GetLTR().UpdateLiking(50.0f);
    // These steps fill the parts a new relationship leaves at their defaults: the context, its
    // progress, the values kept from before the last interaction and one known fact.
    ab->GetSTC().Update(a, b, Commodity::kFriendly, 60.0f);
    ab->GetSTC().Update(a, b, Commodity::kSteamed, 3.0f);
    ab->BackUpRelationshipAttributes();
    ab->GetInformationAbout(a)->SetHomeKnown(true);
    // Made with the teen first, so the pair is later looked up in the opposite order to its
    // making.
    manager->CreateNewRelationship(c, a)->GetLTR().UpdateLiking(-60.0f);
    const std::vector<unsigned char> saved = Save(*manager);

    auto loaded = NewManager();
    ASSERT_TRUE(Load(*loaded, saved));
    Relationship* again = loaded->GetRelationship(a, b, false);
    ASSERT_NE(again, nullptr);
    // The same pointer from both sides, not just equal contents; otherwise a change made through
    // one person would be missed by the other.
    EXPECT_EQ(loaded->GetRelationship(b, a, false), again);
    EXPECT_EQ(again->GetTav1(), a);
    EXPECT_FLOAT_EQ(again->GetLTR().GetLiking(), 50.0f);
    EXPECT_EQ(again->GetLTR().GetState(), LTR::kFriend);
    EXPECT_EQ(again->GetSTC().GetCurrent(), ab->GetSTC().GetCurrent());
    EXPECT_TRUE(again->GetInformationAbout(a)->IsHomeKnown());
    EXPECT_EQ(loaded->GetCurrentLTR(a, c), LTR::kDisliked);
    // Saving the loaded manager must give the same bytes, which also covers fields that have no
    // check of their own here.
    EXPECT_EQ(Save(*loaded), saved);

    // Deleting from one side must leave nothing behind on the other.
    loaded->DeleteTavRelationships(b);
    EXPECT_EQ(loaded->GetRelationship(a, b, false), nullptr);
    EXPECT_NE(loaded->GetRelationship(a, c, false), nullptr);
}

TEST_F(Records, OlderVersionsLackTheSettingAndTheKnowledge)
{
    Neighbor* a = YoungAdult();
    Neighbor* b = YoungAdult(true);
    manager->CreateNewRelationship(a, b)->GetInformationAbout(a)->SetCareerKnown(true);
    const std::vector<unsigned char> current = Save(*manager, 171);
    const std::vector<unsigned char> older = Save(*manager, 170);
    // Version 171 added the preference level, one word of 4 bytes; a record of 170 loads with the
    // level at 0.
    EXPECT_EQ(older.size() + 4, current.size());
    auto loaded = NewManager();
    ASSERT_TRUE(Load(*loaded, older, 170));
    EXPECT_EQ(loaded->GetSameSexPreferenceLevel(), 0);
    EXPECT_FALSE(loaded->AllowSameSexGenderPreferences());

    // Before 160 a relationship has no knowledge records: 2 x 14 bytes less
    // for each of its two copies.
    EXPECT_EQ(Save(*manager, 159).size() + 4 * 14 - 0, Save(*manager, 160).size());
    // Loads into the manager already filled from version 170, so the old contents must be
    // replaced: the career known from that load is gone.
    ASSERT_TRUE(Load(*loaded, Save(*manager, 159), 159));
    EXPECT_FALSE(loaded->GetRelationship(a, b, false)->GetInformationAbout(a)->IsCareerKnown());
}

TEST_F(Records, ASavedPreferenceLevelAtItsTopStaysThere)
{
    // An empty manager is enough, since the level is written even without relationships, and 171
    // is the first version to have it.
    std::vector<unsigned char> bytes = Save(*manager, 171);
    ASSERT_GE(bytes.size(), 4u);
    // Lowest byte first, this is 0x7FFFFFFF, the largest 32-bit signed value. One more would
    // overflow, so the increase has to leave it alone.
    const unsigned char top[] = {0xFF, 0xFF, 0xFF, 0x7F}; // the level is the record's last field
    std::copy(std::begin(top), std::end(top), bytes.end() - 4);
    auto loaded = NewManager();
    ASSERT_TRUE(Load(*loaded, bytes, 171));
    loaded->IncreaseSameSexPreferenceLevel();
    EXPECT_EQ(loaded->GetSameSexPreferenceLevel(), 0x7FFFFFFF);
    EXPECT_TRUE(loaded->AllowSameSexGenderPreferences());
}

TEST_F(Records, ARelationshipOfAVanishedPersonIsGoneFromBothSides)
{
    Neighbor* a = YoungAdult();
    Neighbor* b = YoungAdult(true);
    Neighbor* c = Teen();
    manager->CreateNewRelationship(a, b);
    manager->CreateNewRelationship(a, c);
    const std::vector<unsigned char> saved = Save(*manager);
    // Marked as gone after saving, so the bytes still hold b's own set and b's entry in a's set;
    // loading must drop both and keep a's other relationship.
    hooks.gone.insert(b->GetGUID());
    auto loaded = NewManager();
    ASSERT_TRUE(Load(*loaded, saved));
    EXPECT_EQ(loaded->GetTavRelationships(a)->Size(), 1u);
    EXPECT_EQ(loaded->GetTavRelationships(b), nullptr);
    EXPECT_NE(loaded->GetRelationship(a, c, false), nullptr);
    // What would have dereferenced the missing person.
    Save(*loaded);
    loaded->DeleteTavRelationships(a);
}

TEST_F(Records, CountsBeyondTheBytesLeftFailBeforeAnythingIsSized)
{
    Neighbor* a = YoungAdult();
    Neighbor* b = YoungAdult(true);
    manager->CreateNewRelationship(a, b);
    const std::vector<unsigned char> saved = Save(*manager);
    struct Case
    {
        const char* label;
        size_t offset;
    };
    // The sets' count, the first set's count, its first context's count of
    // per-person commodities.
    for (const Case& c : {Case{"sets", 0}, Case{"entries", 8}, Case{"progress", 48}})
    {
        SCOPED_TRACE(c.label);
        std::vector<unsigned char> bad = saved;
        // Sets the highest byte of the count, which makes it more than a thousand million while it
        // stays positive as a signed number. No record of this size could hold so many, and the
        // read must fail with kBadCount.
        bad[c.offset + 3] = 0x40;
        auto loaded = NewManager();
        ReconBuffer reader(bad.data(), static_cast<int>(bad.size()), ReconBuffer::kRead);
        loaded->DoStream(&reader, kVersion);
        EXPECT_TRUE(reader.Failed());
        EXPECT_EQ(reader.GetReason().GetCode(), EReadCode::kBadCount) << reader.GetReason().GetText();
        // Nothing read before the bad count is kept, so a failed load leaves an empty manager and
        // not half a town.
        EXPECT_TRUE(loaded->GetAllRelationships().empty());
    }
}

TEST_F(Records, AnEntryThatNamesAnotherPairIsDropped)
{
    Neighbor* a = YoungAdult();
    Neighbor* b = YoungAdult(true);
    Neighbor* c = Teen();
    manager->CreateNewRelationship(a, b);
    std::vector<unsigned char> saved = Save(*manager);
    // The first set's entry key names c instead of the other person.
    const auto gc = static_cast<std::uint32_t>(c->GetGUID());
    // Offset 12 is past the sets' count, the owner and the entry count. Only the key changes; the
    // relationship behind it still names a and b, and that mismatch is what gets the entry
    // dropped.
    for (int i = 0; i < 4; ++i)
        saved[static_cast<size_t>(12 + i)] = static_cast<unsigned char>(gc >> (8 * i));
    auto loaded = NewManager();
    // The load still succeeds, so the dropped entry's bytes are read to their end and what follows
    // stays in step.
    ASSERT_TRUE(Load(*loaded, saved));
    Relationship* kept = loaded->GetRelationship(a, b, false);
    ASSERT_NE(kept, nullptr) << "the other side's copy stands";
    EXPECT_EQ(loaded->GetRelationship(b, a, false), kept);
    EXPECT_EQ(loaded->GetRelationship(a, c, false), nullptr);
}

} // namespace
