/*
 * Turns a hand-made sample into a spawner record and a record back into text, with the spawner's
 * own DoStream doing the work in both directions. Writing takes two passes: the sample is laid out
 * by hand in the newest layout, read into a spawner, then streamed out at the version asked for.
 * Describing loads a spawner from the bytes, then lists its tavs and walks the same ids once per
 * set. The hand layout has to follow DoStream's field order.
 */
#include "tools/dump/records/people/SpawnerDump.h"

#include "simulation/base/save/ReconBuffer.h"
#include "simulation/life/spawner/SpawnerManager.h"
#include "simulation/world/grid/LotsLayout.h"
#include "tools/dump/DumpText.h"
#include "tools/dump/records/RecordBytes.h"

#include <bit>

using TownSpawner = Simulation::SpawnerManager;
using dumptext::Append;

namespace
{

// The count goes first, so an empty set is a single zero. Recon32 takes an address, hence the
// local count and the by-value loop variable.
void WriteIds(ReconBuffer* b, const std::vector<unsigned int>& ids)
{
    unsigned int count = static_cast<unsigned int>(ids.size());
    b->Recon32(&count);
    for (unsigned int id : ids)
        b->Recon32(&id);
}

// Walks the known tavs and keeps those the given member test accepts, so an id in a set but absent
// from the walk is not shown. Ids travel as signed shorts and are cast back before printing: 40000
// arrives as -25536 and prints as 40000. The walk therefore stops at 0, not at a negative id.
std::string Ids(TownSpawner& tavs, bool (TownSpawner::*in)(unsigned int) const)
{
    std::string text;
    for (short id = tavs.GetNextTavID(0); id != 0; id = tavs.GetNextTavID(id))
        if ((tavs.*in)(static_cast<unsigned short>(id)))
            text += " " + std::to_string(static_cast<unsigned short>(id));
    return text.empty() ? " none" : text;
}

} // namespace

std::vector<unsigned char> WriteSpawnerRecord(const SpawnerRecordSample& sample, int version)
{
    // The sample in the newest form, read by the spawner, written by it.
    const records::Written image = records::CountAndWrite([&](ReconBuffer* b) {
        unsigned int count = static_cast<unsigned int>(sample.tavs.size());
        b->Recon32(&count);
        for (SpawnerRecordSample::Tav tav : sample.tavs)
        {
            // Floats are streamed as their 32-bit patterns, so 1.0f goes out as 0x3F800000 and not
            // as the integer 1.
            unsigned int x = std::bit_cast<unsigned int>(tav.x);
            unsigned int y = std::bit_cast<unsigned int>(tav.y);
            unsigned int distance = std::bit_cast<unsigned int>(tav.lastDistance);
            int lot = 0;
            // This order is the record layout at kVersionFlags. Swapping two lines still gives a
            // record of the right length, but the values land in the wrong fields.
            b->Recon32(&tav.id);
            b->Recon32(&tav.staticScore);
            b->Recon32(&tav.teleportStamp);
            b->Recon32(&x);
            b->Recon32(&y);
            b->Recon32(&distance);
            b->Recon32(&tav.startTime);
            b->Recon32(&tav.endTime);
            b->Recon32(&tav.priority);
            b->Recon32(&tav.flags);
            b->Recon32(&lot);
        }
        WriteIds(b, sample.spawned);
        WriteIds(b, sample.reserved);
        WriteIds(b, sample.limbo);
    });
    std::vector<unsigned char> copy(image.bytes);
    ReconBuffer reading(copy.data(), static_cast<int>(copy.size()), ReconBuffer::kRead);
    TownSpawner tavs;
    // The image carries flags, so it is read at kVersionFlags whatever version the caller wants.
    // That version matters only for the write that follows.
    tavs.DoStream(&reading, TownSpawner::kVersionFlags);
    return records::CountAndWrite([&](ReconBuffer* b) { tavs.DoStream(b, version); }).bytes;
}

std::string DescribeSpawnerRecord(const std::vector<unsigned char>& record, int version, bool* passes)
{
    std::vector<unsigned char> copy(record);
    ReconBuffer stream(copy.data(), static_cast<int>(copy.size()), ReconBuffer::kRead);
    TownSpawner tavs;
    tavs.DoStream(&stream, version);
    std::string text = "spawner at version " + std::to_string(version) + "\n";
    if (version < TownSpawner::kVersionRecord)
        text += "  (this version keeps no spawner record)\n";
    else if (version < TownSpawner::kVersionFlags)
        text += "  (this version keeps no spawn flags)\n";
    const bool read = !stream.Failed();
    const bool whole = read && stream.GetPosition() == static_cast<int>(copy.size());
    // Set before the early return below, so a refused record also gives the caller an answer.
    if (passes)
        *passes = whole;
    if (!read)
        return text + "  refused: " + stream.GetReason().GetText() + "\n";
    Append(text, "  %u tavs known\n", tavs.GetTotalNumTavs());
    for (short id = tavs.GetNextTavID(0); id != 0; id = tavs.GetNextTavID(id))
    {
        const TownSpawner::TavSpawnerData* tav = tavs.GetData(static_cast<unsigned short>(id));
        Append(text,
               "  tav %u: score %d, teleported at %u, at (%g, %g), last distance %g, from %u to %u, priority %d, "
               "flags 0x%X%s%s, lot %u\n",
               static_cast<unsigned short>(id), tav->staticScore, tav->teleportStamp,
               static_cast<double>(tav->position.x), static_cast<double>(tav->position.y),
               static_cast<double>(tav->lastDistance), tav->startTime, tav->endTime, tav->priority, tav->flags,
               (tav->flags & TownSpawner::kPersistentMask) ? " (persistent)" : "",
               (tav->flags & TownSpawner::kSpawnFlagRestricted) ? " (restricted)" : "",
               tav->lot ? tav->lot->GetAbstractLotID() : 0u);
    }
    text += "  spawned" + Ids(tavs, &TownSpawner::IsTavSpawned) + "\n";
    text += "  reserved" + Ids(tavs, &TownSpawner::IsReservedTav) + "\n";
    text += "  limbo" + Ids(tavs, &TownSpawner::IsLimboTav) + "\n";
    // A failed read has already returned, so here the position simply differs from the size: 120
    // bytes read up to 112 report 8 left over.
    if (!whole)
        text += "  " + std::to_string(copy.size() - static_cast<std::size_t>(stream.GetPosition())) +
                " bytes after the record\n";
    return text;
}
