// A tav's opportunity record, whole or one status of it, at a version the
// operations pick, then a run of operations on what was loaded: the reader
// must stay inside the block and refuse counts it cannot hold, keeping
// nothing of a refused record; what it accepts saves back to bytes it reads
// the same way; the events a manager registers, whatever befalls its
// opportunities, are all withdrawn when it goes.
#include "fuzz/FuzzOps.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/life/opportunities/OpportunityServices.h"
#include "simulation/life/opportunities/PersonOpportunityManager.h"
#include "simulation/person/motives/EventManager.h"
#include "simulation/town/record/Neighbor.h"
#include "tools/disc/gamedata/CompiledTableSet.h"
#include "tools/disc/gamedata/OpportunityDataWriter.h"
#include "tools/dump/records/RecordBytes.h"

#include <cstdint>
#include <vector>

using namespace Simulation::Opportunities;

namespace
{

// Names 1 to 8: counted, ordered, timed and untimed steps, completions by
// id and by target, a start object.
void Define()
{
    static tavsdisc::CompiledTableSet compiled;
    if (OpportunityDictionary::GetDictionary())
        return;
    std::vector<tavsdisc::OpportunityDataSourceRow> rows;
    for (unsigned int name = 1; name <= 8; ++name)
    {
        tavsdisc::OpportunityDataSourceRow row;
        row.name = name;
        row.ordered = name % 2;
        row.timingKind = name % 3 == 0 ? 1 : 0;
        row.timeoutDays = 1;
        row.events[0] = tavsdisc::OpportunityEventSource{24, static_cast<int>(name % 4), 0, static_cast<int>(name)};
        if (name % 2 == 0)
            row.events[2] = tavsdisc::OpportunityEventSource{28, 0, 0, 2};
        if (name > 4)
            row.completion = tavsdisc::OpportunityEventSource{name == 5 ? 39u : 28u, 0, 0, 1};
        row.targetType = name % 3;
        row.targetData = 1;
        if (name == 7)
            row.startObject = tavsdisc::OpportunityObjectSource{7, 30, 0};
        rows.push_back(row);
    }
    if (!compiled.Compile(tavsdisc::OpportunityDataSource(rows)))
        fuzzops::Fail("the definitions compile", 0, 1);
    OpportunityDictionary::InitData(&compiled.Tables());
}

std::vector<unsigned char> Save(PersonOpportunityManager& manager, int version)
{
    return records::CountAndWrite([&](ReconBuffer* b) { manager.DoStream(b, version); }).bytes;
}

void RoundTrip(PersonOpportunityManager& manager, Neighbor& owner, int version)
{
    const std::vector<unsigned char> saved = Save(manager, version);
    std::vector<unsigned char> copy(saved);
    PersonOpportunityManager again(&owner);
    ReconBuffer reading(copy.data(), static_cast<int>(copy.size()), ReconBuffer::kRead);
    again.DoStream(&reading, version);
    fuzzops::Check(!reading.Failed(), "a saved record reads back");
    fuzzops::Check(Save(again, version) == saved, "and saves the same");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    if (size > 1 << 16)
        return 0;
    Define();
    if (!Simulation::Events::GetEventManager())
        Simulation::Events::CreateEventManager();
    const fuzzops::Input input = fuzzops::Split(bytes, size);
    fuzzops::Ops ops(input.ops);
    static constexpr int kVersions[] = {159, 160, 185, 186, 200, 201, 205, 226};
    const std::uint8_t choice = ops.Byte();
    const int version = kVersions[choice & 7];
    std::vector<unsigned char> record(input.data);
    ReconBuffer stream(record.data(), static_cast<int>(record.size()), ReconBuffer::kRead);

    if (choice & 8)
    {
        OpportunityStatus status;
        status.DoStream(&stream, version);
        fuzzops::Check(stream.GetPosition() <= static_cast<int>(record.size()), "the reader stays in the block",
                       stream.GetPosition(), static_cast<long long>(record.size()));
        if (stream.Failed())
            return 0;
        const std::vector<unsigned char> saved =
            records::CountAndWrite([&](ReconBuffer* b) { status.DoStream(b, version); }).bytes;
        std::vector<unsigned char> copy(saved);
        OpportunityStatus again;
        ReconBuffer reading(copy.data(), static_cast<int>(copy.size()), ReconBuffer::kRead);
        again.DoStream(&reading, version);
        fuzzops::Check(!reading.Failed(), "a saved status reads back");
        OpportunityTargetType type = kTargetNone;
        status.GetTargetedObjectGuidForUI(type);
        status.GetCompletionStatus();
        return 0;
    }

    Neighbor owner(1, nullptr);
    {
        PersonOpportunityManager manager(&owner);
        manager.DoStream(&stream, version);
        fuzzops::Check(stream.GetPosition() <= static_cast<int>(record.size()), "the reader stays in the block",
                       stream.GetPosition(), static_cast<long long>(record.size()));
        if (stream.Failed())
        {
            fuzzops::Check(manager.GetActive().empty() && manager.GetCompleted().empty() &&
                               manager.GetRequests().empty(),
                           "a refused record keeps nothing");
            return 0;
        }
        RoundTrip(manager, owner, version);
        manager.Update();
        while (!ops.Done())
        {
            const std::uint8_t op = ops.Byte();
            const unsigned int name = 1 + ops.Byte() % 9;
            switch (op % 6)
            {
            case 0:
                Simulation::Events::GetEventManager()->Notify(static_cast<Simulation::Events::EventID>(24),
                                                              ops.Byte() % 4, nullptr);
                break;
            case 1:
                Simulation::Events::GetEventManager()->Notify(static_cast<Simulation::Events::EventID>(28),
                                                              ops.Byte() % 3, nullptr);
                break;
            case 2:
                Simulation::Events::GetEventManager()->Notify(static_cast<Simulation::Events::EventID>(39), 0, nullptr);
                break;
            case 3:
                manager.EndOpportunity(name, static_cast<OpportunitiesStatus>(ops.Byte() % 6));
                break;
            case 4:
                manager.SetTargetInteractionDone(static_cast<int>(name), ops.Byte() & 1);
                break;
            default:
                manager.SetTargetInteractionTime(static_cast<int>(name), ops.Byte());
                manager.GetTimeRemainingBeforeTimeOutInHours(name);
                break;
            }
        }
        RoundTrip(manager, owner, version);
    }
    fuzzops::Check(Simulation::Events::GetEventManager()->GetRegistrationCount() == 0,
                   "every registration goes with the manager",
                   Simulation::Events::GetEventManager()->GetRegistrationCount(), 0);
    return 0;
}
