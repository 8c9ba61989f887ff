// The town's relationship record, then a run of operations on what it
// loaded: the reader must stay inside the block and refuse counts it cannot
// hold; every relationship it keeps must be found from both sides; liking
// stays within -100 to 100 whatever is done; and what is saved reads back
// and saves again byte for byte.
#include "fuzz/FuzzOps.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/social/relationships/RelationshipManager.h"
#include "simulation/town/record/Neighbor.h"
#include "tools/dump/records/RecordBytes.h"
#include "tools/dump/records/people/RelationshipDump.h"

#include <cstdint>
#include <vector>

using namespace Simulation::Socializing;

namespace
{

std::vector<unsigned char> Save(RelationshipManager& manager, int version)
{
    return records::CountAndWrite([&](ReconBuffer* buffer) { manager.DoStream(buffer, version); }).bytes;
}

// Runs once on the loaded record and again after the operations, so both states are held to the
// same rules.
void CheckBothSides(RelationshipManager& manager)
{
    for (Relationship* relationship : manager.GetAllRelationships())
    {
        Neighbor* a = relationship->GetTav1();
        Neighbor* b = relationship->GetTav2();
        fuzzops::Check(a && b && a != b, "a kept relationship has two persons");
        // Comparing pointers also catches a pair kept twice: a lookup returns one record, so the
        // other would fail here.
        fuzzops::Check(manager.GetRelationship(a, b, false) == relationship, "found from the first side");
        fuzzops::Check(manager.GetRelationship(b, a, false) == relationship, "found from the second side");
        const float liking = relationship->GetLTR().GetLiking();
        // A NaN fails both comparisons and so is reported too. The cast only serves the report and
        // drops the fraction: 100.5 shows as 100.
        fuzzops::Check(liking >= -100.0f && liking <= 100.0f, "liking within bounds", static_cast<long long>(liking));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    if (size > 1 << 16)
        return 0;
    const fuzzops::Input input = fuzzops::Split(bytes, size);
    fuzzops::Ops ops(input.ops);
    static constexpr int kVersions[] = {159, 160, 170, 230};
    // The first operation byte picks the version. The mask fits exactly four entries: byte 6 gives
    // index 2, version 170.
    const int version = kVersions[ops.Byte() & 3];

    AnyGuidPersons persons;
    // Both managers share persons, which is declared first and so outlives them.
    RelationshipManager manager(nullptr, nullptr, &persons);
    std::vector<unsigned char> record(input.data);
    ReconBuffer stream(record.data(), static_cast<int>(record.size()), ReconBuffer::kRead);
    manager.DoStream(&stream, version);
    // Tested before the failure exit, so a refused record is held to it as well.
    fuzzops::Check(stream.GetPosition() <= static_cast<int>(record.size()), "the reader stays in the block",
                   stream.GetPosition(), static_cast<long long>(record.size()));
    if (stream.Failed())
        return 0;
    CheckBothSides(manager);

    while (!ops.Done())
    {
        // Each round takes three bytes. Cases 1 and 2 take a fourth only if the pair has a
        // relationship, so what was loaded shifts the meaning of later bytes.
        const std::uint8_t op = ops.Byte();
        // Persons 1 to 8 besides those the record names.
        Neighbor* a = persons.FindTav(1 + ops.Byte() % 8);
        // Both may be the same person: bytes 3 and 11 each give person 4. Case 0 then asks for a
        // relationship with oneself, which the final check does not allow to be kept.
        Neighbor* b = persons.FindTav(1 + ops.Byte() % 8);
        switch (op % 5)
        {
        case 0:
            manager.GetRelationship(a, b, true);
            break;
        case 1:
            // The signed byte doubled spans -256 to 254, so a single step can overshoot either
            // bound from any liking.
            if (Relationship* relationship = manager.GetRelationship(a, b, false))
                relationship->GetLTR().UpdateLiking(static_cast<float>(static_cast<std::int8_t>(ops.Byte())) * 2.0f);
            break;
        case 2:
            if (Relationship* relationship = manager.GetRelationship(a, b, false))
                relationship->GetLTR().AddInteractionFlag(1u << (ops.Byte() % 20));
            break;
        case 3:
            manager.DeleteTavRelationships(a);
            fuzzops::Check(manager.GetRelationship(a, b, false) == nullptr, "a deleted person has no relationship");
            break;
        default:
            manager.IncreaseSameSexPreferenceLevel();
            break;
        }
    }
    CheckBothSides(manager);

    const std::vector<unsigned char> saved = Save(manager, version);
    RelationshipManager again(nullptr, nullptr, &persons);
    // The reader gets its own copy, leaving saved untouched for the comparisons below.
    std::vector<unsigned char> copy(saved);
    ReconBuffer reread(copy.data(), static_cast<int>(copy.size()), ReconBuffer::kRead);
    again.DoStream(&reread, version);
    fuzzops::Check(!reread.Failed(), "a saved record reads back");
    fuzzops::Check(reread.GetPosition() == static_cast<int>(saved.size()), "and reads whole", reread.GetPosition(),
                   static_cast<long long>(saved.size()));
    // Compared with the first save, not with the input, which may hold bytes the reader never
    // took.
    fuzzops::Check(Save(again, version) == saved, "and saves again byte for byte");
    return 0;
}
