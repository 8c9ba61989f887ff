/*
 * Turns a moodlet description into record bytes, and record bytes into text, by running a real
 * MoodletManager over a memory stream. Both directions first open a DefinitionScope and then build
 * an owner and a manager on the stack, so the definitions outlive the manager that relies on them.
 * Writing feeds the description through the manager's own calls and streams it out at the wanted
 * version. Describing streams the bytes in and lists the contents only if the stream did not fail.
 * The moodlet table is shared state, so a scope destroys it only when that scope loaded it.
 */
#include "tools/dump/records/life/MoodletDump.h"

#include "simulation/base/save/ReconBuffer.h"
#include "simulation/person/mood/MoodletClasses.h"
#include "simulation/person/mood/MoodletManager.h"
#include "simulation/town/record/Neighbor.h"
#include "tools/disc/gamedata/CompiledTableSet.h"
#include "tools/disc/gamedata/MoodletsDataWriter.h"
#include "tools/dump/records/RecordBytes.h"

#include <set>

using namespace Simulation::Moodlets;

namespace
{

// A plain definition of every moodlet name while the game's own table is not
// loaded; the given names wait their minutes.
class DefinitionScope
{
public:
    // Builds one row for each name from 0 through kLastMoodletName. If a table is loaded already,
    // that table stays in force and the given delays have no effect.
    explicit DefinitionScope(const std::vector<std::pair<unsigned int, int>>& delays)
    {
        if (MoodletManager::IsDataInitialized())
            return;
        std::vector<tavsdisc::MoodletsDataSourceRow> rows;
        for (unsigned int name = 0; name <= kLastMoodletName; ++name)
        {
            tavsdisc::MoodletsDataSourceRow row;
            row.name = name;
            // The search does not stop at a match, so the last entry wins when a name is given
            // twice: with (5, 10) and (5, 20), row 5 waits 20 minutes.
            for (const auto& [delayed, minutes] : delays)
                if (delayed == name)
                    row.delayMinutes = minutes;
            rows.push_back(row);
        }
        if (!mCompiled.Compile(tavsdisc::MoodletsDataSource(rows)))
            return;
        MoodletManager::ParseMoodletData(&mCompiled.Tables());
        // Set only after the parse, so that after either early return the destructor leaves the
        // shared table alone.
        mOwned = true;
    }
    // This body runs before mCompiled is destroyed, so the parsed table goes while the compiled
    // tables it was read from still exist.
    ~DefinitionScope()
    {
        if (mOwned)
            MoodletManager::DestroyMoodletTable();
    }
    // A copy would carry mOwned along, and the shared table would be destroyed twice.
    DefinitionScope(const DefinitionScope&) = delete;
    DefinitionScope& operator=(const DefinitionScope&) = delete;

private:
    tavsdisc::CompiledTableSet mCompiled;
    bool mOwned = false;
};

// The timeout marker is not a length of time, so it is put into words; 90 gives "90 s".
std::string Time(int seconds)
{
    return seconds == Moodlet::kNoMoodletTimeout ? std::string("no timeout") : std::to_string(seconds) + " s";
}

// What an instance class of its own keeps after the base record.
std::string OwnState(const MoodletInstance* instance)
{
    // The first class that matches decides the text, and an instance of none of the four adds
    // nothing to its line.
    if (const auto* value = dynamic_cast<const MoodletInstanceValue*>(instance))
        return ", value " + std::to_string(value->mValue);
    if (const auto* grief = dynamic_cast<const MoodletInstanceGrief*>(instance))
        return ", value " + std::to_string(grief->mValue) + (grief->mFlag ? ", flag" : "") +
               (grief->HasBeenConsoled() ? ", consoled" : "");
    if (const auto* stuff = dynamic_cast<const MoodletNewStuff::MoodletInstanceNewStuff*>(instance))
        return ", value " + std::to_string(stuff->mValue);
    if (const auto* horrified = dynamic_cast<const MoodletHorrified::MoodletInstanceHorrified*>(instance))
        return horrified->mFlag ? ", flag" : "";
    return "";
}

} // namespace

std::vector<unsigned char> WriteMoodletRecord(const MoodletRecordSpec& spec, int version)
{
    // The delays are part of the definitions, so they are gathered before the scope opens and
    // before a request is added.
    std::vector<std::pair<unsigned int, int>> delays;
    for (const MoodletRecordSpec::Delayed& delayed : spec.delayed)
        delays.emplace_back(delayed.name, delayed.delayMinutes);
    DefinitionScope definitions(delays);
    Neighbor owner(1, nullptr);
    MoodletManager manager(&owner);
    for (const MoodletRecordSpec::Held& held : spec.held)
        manager.AddMoodlet(held.name, held.effect, held.duration, held.paused, Simulation::Mood::kMoodAxis0,
                           held.origin, false);
    for (const MoodletRecordSpec::Delayed& delayed : spec.delayed)
        manager.AddElement(delayed.name, delayed.effect, delayed.duration, 0);
    // This is another overload than the one above: there the arguments describe a request that
    // waits, here one source with its mood, origin and id.
    for (const MoodletRecordSpec::Source& source : spec.sources)
        manager.AddElement(source.name, source.mood, source.origin, source.id, false);
    std::vector<MoodletWithOrigin> passive;
    for (const auto& [name, origin] : spec.passive)
        passive.push_back({name, origin});
    manager.HandlePassiveMoodlets(passive);

    return records::CountAndWrite([&](ReconBuffer* buffer) { manager.DoStream(buffer, version); }).bytes;
}

std::string DescribeMoodletRecord(const std::vector<unsigned char>& record, int version, bool* passes)
{
    DefinitionScope definitions({});
    Neighbor owner(1, nullptr);
    MoodletManager manager(&owner);
    // The stream is given a mutable pointer, so it works on a copy that must live as long as the
    // stream does.
    std::vector<unsigned char> copy(record);
    ReconBuffer stream(copy.data(), static_cast<int>(copy.size()), ReconBuffer::kRead);
    manager.DoStream(&stream, version);
    std::string text =
        "moodlet record, version " + std::to_string(version) + ", " + std::to_string(record.size()) + " bytes\n";
    const bool read = !stream.Failed();
    // Reading without failure is not enough, the position must also land on the end. A 120-byte
    // record whose reading stops at 112 is still listed, then gets "8 bytes after the record", and
    // `passes` becomes false.
    const bool whole = read && stream.GetPosition() == static_cast<int>(record.size());
    if (!read)
        text += std::string("  refused: ") + stream.GetReason().GetText() + "\n";
    else
    {
        for (const MoodletInstance* instance : manager.GetInstances())
            text += "  moodlet " + std::to_string(instance->mName) + ": effect " +
                    std::to_string(instance->mEffectValue) + " on axis " + std::to_string(instance->mAxis) + ", " +
                    Time(instance->mTimeLeft) + " left" + (instance->mPaused ? ", paused" : "") +
                    (instance->mSolve ? ", to solve" : "") + ", origin " + std::to_string(instance->mOrigin) +
                    OwnState(instance) + "\n";
        for (const MoodletTimer* timer : manager.GetTimers())
            text += "  delayed " + std::to_string(timer->name) + ": arrives in " + std::to_string(timer->timeLeft) +
                    " s, effect " + std::to_string(timer->effect) + " for " + Time(timer->duration) + ", origin " +
                    std::to_string(timer->origin) + "\n";
        for (const auto& [name, list] : manager.GetSources())
            text += "  sources of " + std::to_string(name) + ": " + std::to_string(list->Count()) +
                    ", strongest mood " + std::to_string(list->maxMood) + " from origin " +
                    std::to_string(list->maxOrigin) + ", " + Time(list->timeLeft) + " left\n";
        for (const MoodletWithOrigin& passive : manager.GetPassiveMoodlets())
            text +=
                "  passive " + std::to_string(passive.mName) + " from origin " + std::to_string(passive.mOrigin) + "\n";
    }
    if (read && !whole)
        text += "  " + std::to_string(record.size() - static_cast<std::size_t>(stream.GetPosition())) +
                " bytes after the record\n";
    if (passes)
        *passes = whole;
    return text;
}
