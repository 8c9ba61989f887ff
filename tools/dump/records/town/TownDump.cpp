/*
 * Describes the town, person and house records by loading them into the game's own classes and
 * querying the results. Those classes pass parts of the stream to globally installed hooks and
 * services, so scope objects install working ones before DoStream runs and put the previous ones
 * back afterwards. DescribeTownRecords strips the header, picks the helper and reports failure for
 * all of them. TownFacts carries knowledge across calls: the town record gives the player's person
 * id, the person list maps ids to GUIDs.
 */
#include "tools/dump/records/town/TownDump.h"

#include "simulation/base/save/ReconBuffer.h"
#include "simulation/base/save/ReconBuilder.h"
#include "simulation/life/careers/CareerDataManager.h"
#include "simulation/life/careers/CareerServices.h"
#include "simulation/life/rewards/PersonLifetimeRewardManager.h"
#include "simulation/life/services/LifeServices.h"
#include "simulation/life/townlife/TownProgressionManager.h"
#include "simulation/life/wishes/WishesInstall.h"
#include "simulation/life/wishes/WishesManager.h"
#include "simulation/town/household/House.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"
#include "tools/dump/DumpText.h"
#include "tools/dump/data/WeatherDump.h"
#include "tools/dump/records/life/TraitDump.h"

#include <cstdio>

namespace
{
using dumptext::Append;
using dumptext::Printable;

// The town record holds the careers' worker lists and the town
// progression's counters, which only a game's life subsystem reads; without
// them the bytes after the lists would be read as the wrong fields.
class CareerHooksScope : public GameHooks
{
public:
    // The previous hooks are saved in the initializer, before the body replaces them; the other
    // way round, the scope would save itself. The destructor restores them, so scopes on the same
    // subsystem must end in reverse order of creation.
    CareerHooksScope() : mPrevious(GetGameHooks(GameSubsystem::kLife)) { SetGameHooks(GameSubsystem::kLife, this); }
    ~CareerHooksScope() override { SetGameHooks(GameSubsystem::kLife, mPrevious); }
    // The global hooks hold this object's address, and a copy's destructor would restore the
    // previous hooks a second time, so copying is disabled.
    CareerHooksScope(const CareerHooksScope&) = delete;
    CareerHooksScope& operator=(const CareerHooksScope&) = delete;
    // No game is running: the lists are read into the scope's own.
    void StreamManager(GameManager which, void*, ReconBuffer* stream, int version) override
    {
        // These two managers' data is consumed from the stream here. Other kinds fall through
        // without touching it.
        if (which == GameManager::kCareerData)
            mCareers.DoStream(stream, version);
        if (which == GameManager::kTownProgression)
            mProgression.DoStream(stream, version);
    }
    const Simulation::Careers::CareerDataManager& Careers() const { return mCareers; }
    const Simulation::TownProgressionManager& Progression() const { return mProgression; }

private:
    GameHooks* mPrevious;
    Simulation::Careers::CareerDataManager mCareers{nullptr};
    Simulation::TownProgressionManager mProgression;
};

// The weather's record, read as the game's level reads it.
class WeatherHooksScope : public GameHooks
{
public:
    WeatherHooksScope() : mPrevious(GetGameHooks(GameSubsystem::kLevel)) { SetGameHooks(GameSubsystem::kLevel, this); }
    ~WeatherHooksScope() override { SetGameHooks(GameSubsystem::kLevel, mPrevious); }
    WeatherHooksScope(const WeatherHooksScope&) = delete;
    WeatherHooksScope& operator=(const WeatherHooksScope&) = delete;
    void StreamManager(GameManager which, void*, ReconBuffer* stream, int version) override
    {
        if (which != GameManager::kWeather)
            return;
        mRecord.DoStream(stream, version);
        // Stays false if the town never hands over a weather part or the stream fails in it, which
        // keeps a default record from being printed as real weather.
        mRead = !stream->Failed();
    }
    const Weather::WeatherRecord& Record() const { return mRecord; }
    bool Read() const { return mRead; }

private:
    GameHooks* mPrevious;
    Weather::WeatherRecord mRecord;
    bool mRead = false;
};

// Both scopes have to exist before the town streams, since it calls their StreamManager midway
// through its record. The town is declared last and so destroyed first, while the hooks are still
// installed. After a failure nothing is printed here; the caller adds the refusal.
void DescribeTown(std::string& out, ReconBuffer& reader, int version, TownFacts* facts)
{
    CareerHooksScope life;
    WeatherHooksScope weather;
    Neighborhood town;
    town.DoStream(&reader, version);
    if (reader.Failed())
        return;
    // Set after the failure check, so a damaged town record leaves the caller's facts as they
    // were.
    if (facts)
        facts->primaryId = town.GetNeighborhoodVar(TownFacts::kPrimaryPersonVar);
    Append(out, "  town \"%s\", values:", Printable(town.GetName().c_str()).c_str());
    for (int i = 0; i < Neighborhood::kVarCount; ++i)
        Append(out, " %d", town.GetNeighborhoodVar(i));
    out += "\n";
    Append(out, "  %zu dead, %zu of the player's dead\n", town.GetDeadNeighbors().size(),
           town.GetPlayerDeadTavVector().size());
    Append(out, "  town progression:");
    for (int event = 0; event < Simulation::TownProgressionManager::kEventCount; ++event)
        Append(out, " %d", life.Progression().GetCounter(event));
    out += "\n";
    if (weather.Read())
        out += weatherdump::DescribeWeatherRecord(weather.Record(), version);
}

// A person record holds the records of the managers the game gives it; read
// with the town's bare stand-ins, which store nothing, the bytes after the
// relationship matrix would be read as the wrong fields.
class PersonServicesScope
{
public:
    // mServices is already built when the body runs, so the global never points at a half-made
    // object.
    PersonServicesScope() : mPrevious(&GetNeighborServices()) { SetNeighborServices(&mServices); }
    ~PersonServicesScope() { SetNeighborServices(mPrevious); }
    PersonServicesScope(const PersonServicesScope&) = delete;
    PersonServicesScope& operator=(const PersonServicesScope&) = delete;

private:
    NeighborServices* mPrevious;
    Simulation::LifeNeighborServices mServices;
};

// The services scope comes first because it must outlast the records: streaming, the reward and
// wish lookups and the deletes at the end all run with it in place.
void DescribePersons(std::string& out, ReconBuffer& reader, int version, TownFacts* facts)
{
    PersonServicesScope services;
    std::vector<Neighbor*> records;
    // The stream creates the Neighbor objects and this function owns them. Slots can be null;
    // these count in the total but get no line of their own.
    DoPtrVectorStream(records, &reader, version);
    if (!reader.Failed())
    {
        Append(out, "  %zu slots\n", records.size());
        for (Neighbor* record : records)
        {
            if (!record)
                continue;
            // Keyed by id, so if two records share one, the later GUID replaces the earlier.
            if (facts)
                facts->guidOfId[record->GetID()] = record->GetGUID();
            Append(out, "  person %d \"%s\", GUID %08x, stage %d, age %d, partner %08x, %d children\n", record->GetID(),
                   record->GetName(), static_cast<unsigned int>(record->GetGUID()), record->GetTavType(),
                   record->GetNeighborPersonData(Neighbor::kAgeInDays),
                   static_cast<unsigned int>(record->GetPartnerGUID()), record->GetNumberOfChildren());
            const Simulation::PersonLifetimeRewardManager* rewards = Simulation::GetPersonLifetimeRewardManager(record);
            std::string owned;
            // The manager test sits in the loop condition, so a person without one runs no
            // iterations and is listed with " none".
            for (unsigned short reward = 0; rewards && reward < Simulation::LifetimeReward::kCount; ++reward)
                if (rewards->HasLifetimeReward(reward))
                    owned += std::string(" ") + Simulation::LifetimeReward::GetName(reward);
            Append(out, "    lifetime points %.1f, rewards:%s\n",
                   static_cast<double>(record->GetLifetimeHappinessScore()), owned.empty() ? " none" : owned.c_str());
            std::vector<int> traits;
            record->GetTraits(traits);
            Append(out, "    %zu traits%s\n", traits.size(), traits.empty() ? "" : ":");
            for (int kind : traits)
                out += "      " + DescribeTraitKind(static_cast<unsigned int>(kind)) + "\n";
            const Simulation::WishesManager* wishes = Simulation::GetPersonWishesManager(record);
            // No manager and no wish both give 0, which the chain below tests first; completion is
            // asked about just for a real wish.
            const int wish = wishes ? wishes->GetLifeState().lifetimeWish.GetEventId() : 0;
            Append(out, "    lifetime wish %d%s\n", wish,
                   wish == 0                                     ? " (none)"
                   : wishes && wishes->IsLifetimeWishCompleted() ? ", completed"
                                                                 : "");
        }
    }
    // Outside the success branch on purpose: a stream that fails partway may already have created
    // records. Deleting a null slot does nothing.
    for (Neighbor* record : records)
        delete record;
}

void DescribeHouse(std::string& out, ReconBuffer& reader, int version)
{
    House house;
    house.DoStream(&reader, version);
    if (!reader.Failed())
        Append(out, "  house \"%s\"\n", house.GetName().c_str());
}
} // namespace

// DescribeTownRecords reads a type it doesn't recognise as a house, so callers should ask here
// first.
bool IsTownRecordType(std::uint32_t type)
{
    return type == static_cast<std::uint32_t>(Neighborhood::kRecordType) ||
           type == static_cast<std::uint32_t>(Neighbor::kRecordType) ||
           type == static_cast<std::uint32_t>(House::kRecordType);
}

// Needs both the town record and the person list to have been described with the same TownFacts,
// in either order. With primaryId 5 and 5 mapped to GUID 900 it returns 900; until the list is
// read it returns 0. Id 0 means no person, so it is rejected even if the map has an entry for it.
int TownFacts::PrimaryGuid() const
{
    const auto at = guidOfId.find(primaryId);
    return primaryId != 0 && at != guidOfId.end() ? at->second : 0;
}

std::string DescribeTownRecords(std::uint32_t type, const std::vector<unsigned char>& block, bool* passes,
                                TownFacts* facts)
{
    std::string out;
    if (passes)
        *passes = false;
    int version = 0;
    // On a bad header, whatever the helper put in `out` is the whole answer and `passes` stays
    // false.
    if (!dumptext::ReadRecordVersion(block, out, version))
        return out;
    std::vector<unsigned char> body(block.begin() + kReconBlockHeaderSize, block.end());
    ReconBuffer reader(body.data(), static_cast<int>(body.size()), ReconBuffer::kRead);
    Append(out, "  version %d, %zu bytes\n", version, body.size());
    if (type == static_cast<std::uint32_t>(Neighborhood::kRecordType))
        DescribeTown(out, reader, version, facts);
    else if (type == static_cast<std::uint32_t>(Neighbor::kRecordType))
        DescribePersons(out, reader, version, facts);
    else
        DescribeHouse(out, reader, version);
    // Helpers leave failures to this check, so the reason is printed in one place, after any lines
    // they managed to add.
    if (reader.Failed())
    {
        Append(out, "  REFUSED: %s\n", reader.GetReason().GetText());
        return out;
    }
    // Extra bytes are noted without counting as a refusal: a 500 byte body read up to 480 reports
    // 20.
    if (reader.GetPosition() != static_cast<int>(body.size()))
        Append(out, "  %d bytes after the record\n", static_cast<int>(body.size()) - reader.GetPosition());
    if (passes)
        *passes = true;
    return out;
}
