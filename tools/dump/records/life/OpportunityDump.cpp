/*
 * Builds and describes opportunity records by passing them through the real OpportunityStatus and
 * PersonOpportunityManager streams. To write, a description is first laid out as bytes in the
 * layout of version 226, read into a live object, and then streamed out again at the version the
 * caller wants. To describe, the record is read directly at the given version and the object's
 * getters supply the text. Fill serves both writers, while Describe and Ending serve both
 * describers. The hand-written layouts have to agree field by field with what the streams read at
 * 226.
 */
#include "tools/dump/records/life/OpportunityDump.h"

#include "simulation/base/save/ReconBuffer.h"
#include "simulation/life/opportunities/PersonOpportunityManager.h"
#include "simulation/town/record/Neighbor.h"
#include "tools/dump/records/RecordBytes.h"

using namespace Simulation::Opportunities;

namespace
{

// Codes run from 0 to 5: 4 gives "active", and 6 or -1 gives "unknown" instead of indexing outside
// the array.
const char* StatusName(int status)
{
    static const char* const kNames[] = {"offered", "cancelled", "failed", "pending", "active", "completed"};
    return status >= 0 && status <= 5 ? kNames[status] : "unknown";
}

// A record read back from bytes written from the description: its fields
// reach the record through its stream, so no setter the game lacks is needed.
void Fill(OpportunityStatus& status, const OpportunityStatusSpec& spec)
{
    // The Recon calls take addresses of variables they may change and the description is const, so
    // each field goes through a local. The order and width of the calls are the layout: swapping
    // two of them would put values into the wrong fields when the bytes are read back below.
    const records::Written bytes = records::CountAndWrite([&](ReconBuffer* b) {
        unsigned int name = spec.name;
        int state = spec.status;
        int partner = spec.partnerGUID;
        int statusTime = spec.statusTime;
        int deadline = spec.deadline;
        unsigned char time = spec.targetTime;
        bool done = spec.targetDone;
        b->Recon32(&name);
        b->Recon32(&state);
        b->Recon32(&partner);
        b->Recon32(&statusTime);
        b->Recon32(&deadline);
        b->Recon8(&time);
        b->ReconBool(&done);
        // A list goes out as its count followed by its entries, so an empty list is just a zero.
        int alarms = static_cast<int>(spec.alarms.size());
        b->Recon32(&alarms);
        for (unsigned int id : spec.alarms)
            b->Recon32(&id);
        int events = static_cast<int>(spec.events.size());
        b->Recon32(&events);
        for (const OpportunityStatusSpec::Event& e : spec.events)
        {
            // Each event is preceded by a presence flag, always 1 here, because a description has
            // no way to ask for an empty slot.
            int present = 1;
            b->ReconInt(&present);
            // The event writes its own fields, at the same version as the layout around it.
            EventInfo event(e.id, e.subId, e.count, e.countType);
            event.DoStream(b, 226);
        }
        int target = spec.targetId;
        // The target flag is not part of the description but derived from the id: 7 is written as
        // 7 and true, 0 as 0 and false.
        bool hasTarget = spec.targetId != 0;
        b->Recon32(&target);
        b->ReconBool(&hasTarget);
    });
    std::vector<unsigned char> copy(bytes.bytes);
    ReconBuffer reading(copy.data(), static_cast<int>(copy.size()), ReconBuffer::kRead);
    // This version must stay equal to the one the bytes above were laid out for; the version the
    // caller wants plays no part until the finished status is written.
    status.DoStream(&reading, 226);
}

// The role is only a label in front of the name, which lets one routine serve single records and
// the manager's three lists.
std::string Describe(const OpportunityStatus& status, const char* role)
{
    std::string text = std::string("  ") + role + " " + std::to_string(status.GetName()) + ": " +
                       StatusName(status.GetStatus()) + ", partner " + std::to_string(status.GetPartnerGUID()) +
                       ", since " + std::to_string(status.GetSaveTime().GetSeconds()) + " s, deadline " +
                       std::to_string(status.GetAlarmTime().GetSeconds()) + " s, target " +
                       std::to_string(status.GetTargetId()) + (status.HasTarget() ? " (aimed)" : "") +
                       ", target time " + std::to_string(status.GetTargetInteractionTime()) +
                       (status.IsTargetInteractionDone() ? ", target done" : "") + ", " +
                       std::to_string(status.GetAlarmIDs().size()) + " alarm(s)\n";
    // The list can hold null pointers, so each one is tested before use and an empty slot gets a
    // line of its own.
    for (const EventInfo* event : status.GetEvents())
        text += event ? "    event " + std::to_string(event->GetID()) + "/" + std::to_string(event->GetSubID()) + ": " +
                            std::to_string(event->GetEventCount()) + " to go, count type " +
                            std::to_string(event->GetCountType()) + "\n"
                      : "    an empty event slot\n";
    return text;
}

// Closes a description for either kind of record and settles `passes`, which is true only if the
// stream did not fail and stopped exactly at `size`. With 60 bytes and a position of 52 it reports
// 8 bytes after the record and gives false.
std::string Ending(const ReconBuffer& stream, std::size_t size, bool* passes)
{
    std::string text;
    const bool read = !stream.Failed();
    const bool whole = read && stream.GetPosition() == static_cast<int>(size);
    if (!read)
        text += std::string("  refused: ") + stream.GetReason().GetText() + "\n";
    else if (!whole)
        text +=
            "  " + std::to_string(size - static_cast<std::size_t>(stream.GetPosition())) + " bytes after the record\n";
    if (passes)
        *passes = whole;
    return text;
}

} // namespace

std::vector<unsigned char> WriteOpportunityStatusRecord(const OpportunityStatusSpec& spec, int version)
{
    OpportunityStatus status;
    Fill(status, spec);
    // The alarms belong to no alarm manager here.
    std::vector<unsigned char> bytes =
        records::CountAndWrite([&](ReconBuffer* b) { status.DoStream(b, version); }).bytes;
    return bytes;
}

std::vector<unsigned char> WriteOpportunityManagerRecord(const OpportunityManagerSpec& spec, int version)
{
    // The manager is given the owner's address, so the owner is declared first and destroyed last.
    Neighbor owner(1, nullptr);
    PersonOpportunityManager manager(&owner);
    // The manager's maps are filled through its own record: each list's
    // statuses after a count and a flag and name each.
    const records::Written bytes = records::CountAndWrite([&](ReconBuffer* b) {
        // The lists carry no tag in the layout, so only this order tells active, completed and
        // requests apart.
        for (const auto* list : {&spec.active, &spec.completed, &spec.requests})
        {
            int count = static_cast<int>(list->size());
            b->Recon32(&count);
            for (const OpportunityStatusSpec& one : *list)
            {
                int present = 1;
                // The name goes out here ahead of the status and again as the first field that
                // Fill lays out for the status itself.
                unsigned int name = one.name;
                b->ReconInt(&present);
                b->Recon32(&name);
                // The status is built afresh from the description inside the callback, so running
                // the callback again would give the same bytes.
                OpportunityStatus status;
                Fill(status, one);
                status.DoStream(b, 226);
            }
        }
        // These two values follow the three lists; the first is written as zero because the
        // description has no field for it.
        int guid = 0;
        int refresh = spec.lastRefresh;
        b->Recon32(&guid);
        b->Recon32(&refresh);
    });
    std::vector<unsigned char> copy(bytes.bytes);
    ReconBuffer reading(copy.data(), static_cast<int>(copy.size()), ReconBuffer::kRead);
    // The manager is loaded at the layout's version, and the next line then writes it at the
    // caller's.
    manager.DoStream(&reading, 226);
    return records::CountAndWrite([&](ReconBuffer* b) { manager.DoStream(b, version); }).bytes;
}

std::string DescribeOpportunityStatusRecord(const std::vector<unsigned char>& record, int version, bool* passes)
{
    OpportunityStatus status;
    std::vector<unsigned char> copy(record);
    ReconBuffer stream(copy.data(), static_cast<int>(copy.size()), ReconBuffer::kRead);
    status.DoStream(&stream, version);
    std::string text = "opportunity status record, version " + std::to_string(version) + ", " +
                       std::to_string(record.size()) + " bytes\n";
    // A failed read may leave the status partly filled, so its fields are left out and Ending
    // gives the reason.
    if (!stream.Failed())
        text += Describe(status, "opportunity");
    return text + Ending(stream, record.size(), passes);
}

std::string DescribeOpportunityManagerRecord(const std::vector<unsigned char>& record, int version, bool* passes)
{
    Neighbor owner(1, nullptr);
    PersonOpportunityManager manager(&owner);
    std::vector<unsigned char> copy(record);
    ReconBuffer stream(copy.data(), static_cast<int>(copy.size()), ReconBuffer::kRead);
    manager.DoStream(&stream, version);
    std::string text = "opportunity manager record, version " + std::to_string(version) + ", " +
                       std::to_string(record.size()) + " bytes\n";
    if (!stream.Failed())
    {
        for (const auto& [name, status] : manager.GetActive())
            text += Describe(*status, "taken");
        for (const auto& [name, status] : manager.GetCompleted())
            text += Describe(*status, "completed");
        for (const auto& [name, status] : manager.GetRequests())
            text += Describe(*status, "offered as a giver");
        // Versions before this one get no refresh line, so a default value is not shown as if the
        // record had held it.
        if (version >= PersonOpportunityManager::kRefreshVersion)
            text += "  last refresh at " + std::to_string(manager.GetLastRefresh().GetSeconds()) + " s\n";
    }
    return text + Ending(stream, record.size(), passes);
}
