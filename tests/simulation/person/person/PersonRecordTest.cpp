#include "simulation/base/save/ReconBuffer.h"
#include "simulation/person/autonomy/FBA.h"
#include "tests/simulation/person/PersonFixture.h"
#include "tests/support/RecordWriter.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace
{

using Bytes = std::vector<std::uint8_t>;
constexpr int kVersion = 226;
// An empty animator record, unpacked: the prop count (two bytes), the playing
// flag, four words and the own-look flag.
constexpr std::size_t kEmptyAnimator = 2 + 1 + 4 * 4 + 1;

class PersonRecord : public persontest::Persons
{
protected:
    static Bytes Write(cXPerson* person, bool objectPartOnly = false)
    {
        const auto stream = [&](ReconBuffer* buffer) {
            if (objectPartOnly)
                person->cXObject::ReconStream(buffer, kVersion, false);
            else
                person->ReconStream(buffer, kVersion, false);
        };
        return recordtest::WriteRecord(stream);
    }
    static bool Read(cXPerson* person, Bytes bytes)
    {
        ReconBuffer reader(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kRead);
        person->ReconStream(&reader, kVersion, false);
        return !reader.Failed();
    }
    // The person's own part, after the object's.
    static Bytes OwnPart(cXPerson* person)
    {
        const Bytes all = Write(person);
        const Bytes object = Write(person, true);
        EXPECT_GE(all.size(), object.size());
        EXPECT_TRUE(std::equal(object.begin(), object.end(), all.begin()));
        return Bytes(all.begin() + static_cast<std::ptrdiff_t>(object.size()), all.end());
    }
    static void Put32(Bytes& bytes, std::size_t at, std::uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
    }
};

TEST_F(PersonRecord, TheTypeIsPERS)
{
    EXPECT_EQ(AddPerson(3)->ReconType(), 0x50455253u);
}

TEST_F(PersonRecord, TheOwnPartIsExact)
{
    cXPerson* person = AddPerson(3);
    cXObject* lamp = Make();
    ASSERT_EQ(registry.AddObject(lamp, 0) != 0, true);
    for (int i = 0; i < cXPerson::kPersonDataCount; ++i)
        person->SetPersonData(i, 0);
    person->SetPersonData(0, 0x0102);
    person->SetPersonData(35, -2);
    person->SetPersonData(36, 99); // not saved
    person->GetObjectStackNC().push_back(cXPerson::ObjectRecord{lamp, 3, true});
    person->GetMotiveIncsNC().assign(1, cXPerson::MotiveInc{0x01000001, 1.5f, -100.0f});
    person->SetHasCurrentAction(true);
    person->GetFBA().SetNeed(Simulation::kMotiveEnergy);

    // The animator's record first: the headless animator's is empty (no
    // props, no skill, no own look).
    Bytes expected(kEmptyAnimator, 0);
    expected.insert(expected.end(), {0x02, 0x01});
    expected.resize(kEmptyAnimator + 2 * 35, 0);
    expected.insert(expected.end(), {0xFE, 0xFF}); // person data 35
    const auto id = static_cast<std::uint8_t>(lamp->GetID());
    const Bytes tail = {
        0,    0, 0,    0,    // no queued interactions
        1,    0, 0,    0,    // one object-stack record
        id,   0,             // its object
        3,    0, 0,    0,    // its depth
        1,                   // its icon flag
        1,    0, 0,    0,    // one increment
        0x01, 0, 0,    0x01, // its commodity
        0,    0, 0xC0, 0x3F, // delta 1.5
        0,    0, 0xC8, 0xC2, // limit -100
        1,                   // running
        0x02, 0, 0,    0x01, // the autonomy need
    };
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(OwnPart(person), expected);
}

TEST_F(PersonRecord, AnEmptyPersonWritesThreeZeroCounts)
{
    cXPerson* person = AddPerson(3);
    person->GetMotiveIncsNC().clear();
    const Bytes own = OwnPart(person);
    ASSERT_EQ(own.size(), kEmptyAnimator + 2u * 36 + 12 + 1 + 4);
    EXPECT_EQ(Bytes(own.begin(), own.begin() + kEmptyAnimator), Bytes(kEmptyAnimator, 0));
    EXPECT_EQ(Bytes(own.begin() + kEmptyAnimator + 72, own.begin() + kEmptyAnimator + 84), Bytes(12, 0));
}

TEST_F(PersonRecord, ARoundTripKeepsEverythingBitForBit)
{
    cXPerson* person = AddPerson(3);
    cXObject* lamp = Make();
    ASSERT_NE(registry.AddObject(lamp, 0), 0);
    Interaction first(person, lamp, 0, 30);
    Interaction second(person, person, 2, 60);
    first.SetUniqueID();
    second.SetUniqueID();
    person->GetQueue().Enqueue(first);
    person->GetQueue().Enqueue(second);
    person->GetObjectStackNC().push_back(cXPerson::ObjectRecord{lamp, 2, false});
    // A delta and a limit whose bits a float conversion would not keep.
    float odd = 0.0f;
    const std::uint32_t nan = 0x7FC01234u;
    std::memcpy(&odd, &nan, sizeof odd);
    person->GetMotiveIncsNC().assign(1, cXPerson::MotiveInc{0x10000003, 1e-40f, odd});
    person->SetHasCurrentAction(true);
    // The need the autonomy chose, not one set aside for the record.
    person->GetFBA().SetNeed(Simulation::kMotiveRoom);
    const Bytes bytes = Write(person);

    cXPerson* copy = AddPerson(4);
    ASSERT_TRUE(Read(copy, bytes));
    EXPECT_EQ(Write(copy), bytes);
    ASSERT_EQ(copy->GetQueue().Count(), 2);
    EXPECT_EQ(copy->GetQueue().Peek(0).GetUniqueID(), first.GetUniqueID());
    EXPECT_EQ(copy->GetQueue().Peek(1).GetObject(), person);
    ASSERT_EQ(copy->GetObjectStack().size(), 1u);
    EXPECT_EQ(copy->GetObjectStack()[0].object, lamp);
    EXPECT_TRUE(copy->HasCurrentAction());
    EXPECT_EQ(copy->GetFBA().GetNeed(), Simulation::kMotiveRoom);
    std::uint32_t bits = 0;
    std::memcpy(&bits, &copy->GetMotiveIncs()[0].limit, sizeof bits);
    EXPECT_EQ(bits, nan);
}

TEST_F(PersonRecord, LoadingOneIncrementIntoAPersonWithThreeLeavesOne)
{
    cXPerson* person = AddPerson(3);
    person->GetMotiveIncsNC().assign(1, cXPerson::MotiveInc{0x01000001, 2.0f, 50.0f});
    const Bytes bytes = Write(person);
    cXPerson* other = AddPerson(4);
    other->GetMotiveIncsNC().assign(3, cXPerson::MotiveInc{});
    ASSERT_TRUE(Read(other, bytes));
    ASSERT_EQ(other->GetMotiveIncs().size(), 1u);
    EXPECT_EQ(other->GetMotiveIncs()[0].commodity, 0x01000001);
}

struct Refusal
{
    const char* name;
    int countIndex; // 0 the queue, 1 the object stack, 2 the increments
    std::uint32_t count;
};

class PersonRecordRefusal : public PersonRecord, public testing::WithParamInterface<Refusal>
{
};

// A count beyond the person's limits or the record's bytes is refused, and
// the person loaded into keeps what it had.
TEST_P(PersonRecordRefusal, LeavesThePersonAsItWas)
{
    cXPerson* person = AddPerson(3);
    person->GetMotiveIncsNC().clear();
    Bytes bytes = Write(person);
    const std::size_t own = bytes.size() - Write(person, true).size();
    // The queue's count follows the animator's record and the 36 person-data
    // values; with empty lists each later count follows the one before.
    const std::size_t at =
        bytes.size() - own + kEmptyAnimator + 72 + 4 * static_cast<std::size_t>(GetParam().countIndex);
    Put32(bytes, at, GetParam().count);
    // Room for the claimed entries but for the check against the limits.
    bytes.resize(bytes.size() + 64 * 13, 0);

    cXPerson* other = AddPerson(4);
    cXObject* lamp = Make();
    ASSERT_NE(registry.AddObject(lamp, 0), 0);
    Interaction kept(other, lamp, 0, 30);
    kept.SetUniqueID();
    other->GetQueue().Enqueue(kept);
    other->SetPersonData(5, 55);
    other->GetMotiveIncsNC().assign(2, cXPerson::MotiveInc{});
    EXPECT_FALSE(Read(other, bytes));
    ASSERT_EQ(other->GetQueue().Count(), 1);
    EXPECT_EQ(other->GetQueue().Peek(0).GetUniqueID(), kept.GetUniqueID());
    EXPECT_EQ(other->GetPersonData(5), 55);
    EXPECT_EQ(other->GetMotiveIncs().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Counts, PersonRecordRefusal,
                         testing::Values(Refusal{"ThirteenInteractions", 0, 13},
                                         Refusal{"NegativeQueue", 0, 0xFFFFFFFFu},
                                         Refusal{"StackBeyondTheRecord", 1, 0x10000000u},
                                         Refusal{"SeventeenIncrements", 2, 17}),
                         [](const testing::TestParamInfo<Refusal>& row) { return row.param.name; });

} // namespace
