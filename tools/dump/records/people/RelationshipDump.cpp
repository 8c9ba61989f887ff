/*
 * Writes and describes relationship records by running a RelationshipManager over a source of
 * persons that makes one up for each non-zero GUID. Writing fills the manager from samples and
 * streams it out, while describing streams a record in and prints what the manager then holds. In
 * both, the persons are declared before the manager that is given their address, so they outlive
 * it.
 */
#include "tools/dump/records/people/RelationshipDump.h"

#include "simulation/base/chunk/ResFile.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/social/relationships/RelationshipManager.h"
#include "simulation/town/record/Neighbor.h"
#include "tools/dump/records/RecordBytes.h"

#include <cstdio>
#include <map>
#include <memory>

using namespace Simulation::Socializing;

// Each member is built from the address of the one before it, so they are declared in that order
// and destroyed in reverse.
struct AnyGuidPersons::Person
{
    std::vector<unsigned char> row;
    EQImage image;
    ObjSelector selector;
    std::unique_ptr<Neighbor> record;
};

// Defined here because the map's unique_ptr needs the complete Person type to destroy it, and the
// header only declares that type.
AnyGuidPersons::AnyGuidPersons() = default;
AnyGuidPersons::~AnyGuidPersons() = default;

// Makes a person at the first request for a GUID and returns the same pointer for later ones. GUID
// 0 stands for nobody and gives null.
Neighbor* AnyGuidPersons::FindTav(int guid)
{
    if (guid == 0)
        return nullptr;
    std::unique_ptr<Person>& person = mPersons[guid];
    if (!person)
    {
        person = std::make_unique<Person>();
        // The row starts one byte in: a row at offset 0 is no row.
        person->row.assign(1 + ObjDefinition::kSize, 0);
        // The GUID is stored with its highest byte first: 0x01020304 becomes the bytes 01 02 03
        // 04.
        const auto value = static_cast<unsigned int>(guid);
        for (int i = 0; i < 4; ++i)
            person->row[1 + ObjDefinition::kGUIDOffset + static_cast<std::size_t>(i)] =
                static_cast<unsigned char>(value >> (24 - 8 * i));
        person->image.Set(person->row.data(), static_cast<unsigned int>(person->row.size()));
        person->selector.SetDefinition(ObjDefinition(&person->image, 1));
        // The lookup above has already added the map entry, so the first person gets number 1, the
        // second 2.
        person->record = std::make_unique<Neighbor>(static_cast<short>(mPersons.size()), &person->selector);
    }
    return person->record.get();
}

std::vector<unsigned char> WriteRelationshipRecord(const std::vector<RelationshipSample>& samples, int sameSexLevel,
                                                   int version)
{
    AnyGuidPersons persons;
    RelationshipManager manager(nullptr, nullptr, &persons);
    for (const RelationshipSample& sample : samples)
        if (Relationship* relationship = manager.GetRelationship(sample.guidA, sample.guidB, true))
        {
            relationship->GetLTR().SetLiking(sample.liking);
            if (sample.flags)
                relationship->GetLTR().AddInteractionFlag(sample.flags);
        }
    // The level is raised one step at a time; zero or a negative count leaves it as it was.
    for (int i = 0; i < sameSexLevel; ++i)
        manager.IncreaseSameSexPreferenceLevel();
    return records::CountAndWrite([&](ReconBuffer* buffer) { manager.DoStream(buffer, version); }).bytes;
}

std::string DescribeRelationshipRecord(const std::vector<unsigned char>& record, int version, bool* passes)
{
    AnyGuidPersons persons;
    RelationshipManager manager(nullptr, nullptr, &persons);
    std::vector<unsigned char> copy(record);
    ReconBuffer stream(copy.data(), static_cast<int>(copy.size()), ReconBuffer::kRead);
    manager.DoStream(&stream, version);
    std::string text =
        "relationship record, version " + std::to_string(version) + ", " + std::to_string(record.size()) + " bytes\n";
    const bool read = !stream.Failed();
    // Both conditions are needed: a record that streams without failure but stops short of its end
    // does not pass.
    const bool whole = read && stream.GetPosition() == static_cast<int>(record.size());
    if (!read)
        text += std::string("  refused: ") + stream.GetReason().GetText() + "\n";
    else
    {
        const std::vector<Relationship*> all = manager.GetAllRelationships();
        text += "  " + std::to_string(all.size()) + " relationships, same-sex level " +
                std::to_string(manager.GetSameSexPreferenceLevel()) + "\n";
        for (const Relationship* relationship : all)
        {
            const LongTermRelationship& ltr = relationship->GetLTR();
            char line[200];
            std::snprintf(line, sizeof line, "  %d and %d: state %d, liking %g, flags 0x%X, context %d, since %d\n",
                          relationship->GetTav1()->GetGUID(), relationship->GetTav2()->GetGUID(),
                          static_cast<int>(ltr.GetState()), static_cast<double>(ltr.GetLiking()),
                          ltr.GetInteractionFlags(), static_cast<int>(relationship->GetSTC().GetCurrent()),
                          ltr.GetStateStartTime());
            text += line;
        }
    }
    if (read && !whole)
        text += "  " + std::to_string(record.size() - static_cast<std::size_t>(stream.GetPosition())) +
                " bytes after the record\n";
    if (passes)
        *passes = whole;
    return text;
}
