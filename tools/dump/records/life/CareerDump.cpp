/*
 * Builds sample career save records and turns stored ones back into text, in both directions by
 * running the simulation's own streaming code. Functions that need a person set up a temporary
 * CareerWorld, which installs process-wide services, hooks and screens, so two must not overlap.
 * The writers drive a manager or carpool into the wanted state and then stream it out through
 * CountAndWrite. The describers stream the bytes into fresh objects, print fields when the stream
 * has not failed, and let Close add the verdict. The version passed in picks the layout: job
 * history changes at 178 and the carpool at 216.
 */
#include "tools/dump/records/life/CareerDump.h"

#include "simulation/base/save/ReconBuffer.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/life/careers/CareerScreens.h"
#include "simulation/life/careers/CareerServices.h"
#include "simulation/life/careers/PersonCareerManager.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/services/NeighborServices.h"
#include "tools/disc/gamedata/CompiledTableSet.h"
#include "tools/dump/DumpText.h"
#include "tools/dump/records/RecordBytes.h"
#include "tools/dump/records/people/RelationshipDump.h"

#include <sstream>

using namespace Simulation::Careers;
using dumptext::Append;

namespace
{

// One working schedule, given unchanged to each level of a career. Start 9 with 8 hours ends at
// 17, while start 22 with 6 hours runs past midnight to 4.
struct JobRow
{
    int start;
    int hours;
    // Pasted as it stands between the brackets of a JSON array, so it must stay a comma-separated
    // list of seven flags, one a day.
    const char* days;
};

// The database's text, in the layout of the game's careers database.
std::string CareerSource()
{
    std::ostringstream out;
    // This literal stops inside the open "rows" array, which the loop below fills. The field
    // offsets and row sizes describe binary rows, so a change to one field's type or place has to
    // agree with its neighbours and with the record's size.
    out << R"({"records": [
  {"name": "CareerAction", "size": 40, "fields": [
    {"name": "points", "type": "i16", "offset": 4}, {"name": "repeatable", "type": "u8", "offset": 26},
    {"name": "hours", "type": "f32", "offset": 28}]},
  {"name": "Job", "size": 84, "fields": [
    {"name": "wage", "type": "i16", "offset": 28},
    {"name": "start", "type": "u8", "offset": 30}, {"name": "hours", "type": "u8", "offset": 31},
    {"name": "partStart", "type": "u8", "offset": 32}, {"name": "partHours", "type": "u8", "offset": 33},
    {"name": "days", "type": "vector:u8", "offset": 36}, {"name": "partDays", "type": "vector:u8", "offset": 40},
    {"name": "pension", "type": "i16", "offset": 72},
    {"name": "actions", "type": "vector:record:CareerAction", "offset": 76}]}],
 "tables": [{"name": "Career", "rowSize": 28, "fields": [
    {"name": "id", "type": "i8", "offset": 0}, {"name": "jobs", "type": "vector:record:Job", "offset": 4},
    {"name": "workplace", "type": "i32", "offset": 20}], "rows": [)";
    struct CareerRow
    {
        const char* name;
        int id;
        JobRow job;
    };
    const CareerRow careers[] = {{"Office", CareerWorld::kOffice, {9, 8, "1, 1, 1, 1, 1, 0, 0"}},
                                 {"Shop", CareerWorld::kShop, {22, 6, "1, 1, 1, 1, 1, 1, 1"}},
                                 {"School", CareerDataManager::cSchoolCareerID, {8, 6, "1, 1, 1, 1, 1, 0, 0"}}};
    // Empty for the first row and a comma afterwards, because JSON allows no comma before the
    // first element or after the last.
    const char* rowComma = "";
    for (const CareerRow& career : careers)
    {
        out << rowComma << "{\"name\": \"" << career.name << "\", \"id\": " << career.id << ", \"jobs\": [";
        // The bound is inclusive, so levels run from 0 to cMaximumJobLevel. Wage and pension grow
        // with the level, which makes a wrong level visible in the numbers: level 3 gets wage 25
        // and pension 30, level 0 gets 10 and 0.
        for (int level = 0; level <= CareerDataManager::cMaximumJobLevel; ++level)
            out << (level ? ", " : "") << "{\"wage\": " << 10 + level * 5 << ", \"start\": " << career.job.start
                << ", \"hours\": " << career.job.hours << ", \"partStart\": 16, \"partHours\": 4, \"days\": ["
                << career.job.days << "], \"partDays\": [1, 1, 1, 1, 1, 0, 0], \"pension\": " << level * 10
                << ", \"actions\": [{\"points\": 10, \"hours\": 1.0, \"repeatable\": 1}]}";
        out << "]}";
        rowComma = ", ";
    }
    // Closes, in this order, the rows array, the Career table, the tables array and the root
    // object that the literal left open.
    out << "]}]}";
    return out.str();
}

// The range is checked before indexing because the number can come straight from a stored record.
// Type 2 gives "retired"; 4 or -1 gives "other".
const char* LeaveName(int type)
{
    static const char* const kNames[] = {"quit", "fired", "retired", "graduated"};
    return type >= 0 && type < 4 ? kNames[type] : "other";
}

// Takes a state read from a record, so values outside the four names must not reach the array: 3
// gives "at work", 4 gives "unknown".
const char* CarPoolStateName(int state)
{
    static const char* const kNames[] = {"idle", "notified", "sent", "at work"};
    return state >= 0 && state < 4 ? kNames[state] : "unknown";
}

// Prints the leave type as a number next to its name, so that different values which share the
// name "other" can still be told apart.
void DescribeHistoryEntry(std::string& out, const JobHistory& entry)
{
    Append(out, "    career %d, level %d, %s (%d), boss %08x, %s\n", entry.GetCareerID(), entry.GetJobLevel(),
           LeaveName(entry.GetLeaveType()), entry.GetLeaveType(), static_cast<unsigned int>(entry.GetBossGUID()),
           entry.IsPartTime() ? "part-time" : "main");
}

// Works for lists of differing integer types: the cast gives Append the int that %d requires. The
// count comes first, so an empty list still yields a line, such as "school grades (0):".
template <typename T>
void DescribeList(std::string& out, const char* name, const std::vector<T>& list)
{
    Append(out, "  %s (%zu):", name, list.size());
    for (const T& value : list)
        Append(out, " %d", static_cast<int>(value));
    out += "\n";
}

// The verdict lines every description ends with.
void Close(std::string& out, const ReconBuffer& stream, std::size_t size, bool* passes)
{
    // A record is whole when the stream did not fail and also stopped exactly at the end. With 12
    // bytes given and 10 consumed, the read succeeds, but the text reports 2 bytes after the
    // record and passes becomes false. A refused record gives its reason instead, since the
    // position then says nothing useful about leftovers.
    const bool read = !stream.Failed();
    const bool whole = read && stream.GetPosition() == static_cast<int>(size);
    if (!read)
        Append(out, "  refused: %s\n", stream.GetReason().GetText());
    else if (!whole)
        Append(out, "  %zu bytes after the record\n", size - static_cast<std::size_t>(stream.GetPosition()));
    if (passes)
        *passes = whole;
}

} // namespace

// ---------------------------------------------------------------------------
// The world

struct CareerWorld::State : GameHooks
{
    // Answers for the career data alone and gives null for other managers. The pointer stays owned
    // by this state, so whoever receives it must not delete it.
    void* CreateManager(GameManager which) override { return which == GameManager::kCareerData ? data.get() : nullptr; }

    // Declared ahead of data, which is built on a pointer to these tables. Members are destroyed
    // in reverse order, so the tables outlast their user; swapping the two would break that.
    tavsdisc::CompiledTableSet tables{CareerSource()};
    std::unique_ptr<CareerDataManager> data;
    CareerNeighborServices neighbors;
    CareerScreens screens;
    // What was installed before this world, kept so that the destructor can put it back.
    NeighborServices* previousNeighbors = nullptr;
    GameHooks* previousHooks = nullptr;
    // Held by pointer so that a reference returned by NewRecord stays valid when the vector grows.
    std::vector<std::unique_ptr<Neighbor>> records;
};

CareerWorld::CareerWorld() : m(std::make_unique<State>())
{
    // If the database text did not load, the manager gets null instead of a pointer to unusable
    // tables. It has to exist before the hooks are installed, because CreateManager hands it out.
    m->data = std::make_unique<CareerDataManager>(m->tables.IsLoaded() ? &m->tables.Tables() : nullptr);
    // The current services and hooks must be noted before the calls below replace them, or the
    // destructor would reinstall this world's own.
    m->previousNeighbors = &GetNeighborServices();
    m->previousHooks = GetGameHooks(GameSubsystem::kLife);
    SetNeighborServices(&m->neighbors);
    SetGameHooks(GameSubsystem::kLife, m.get());
    SetCareerScreens(&m->screens);
    // Comes after the hooks, so a manager requested during this setup is answered by this state,
    // and before SetClock, which needs a simulator to write to.
    Globs::InitGameSingletons();
    SetClock(12, 0);
}

// Takes the world down from the inside out. The global pointers to members of the state are
// withdrawn here, while the state still exists; it is destroyed after this body ends.
CareerWorld::~CareerWorld()
{
    // Records go first, while the singletons, hooks and services their managers may use are still
    // in place.
    m->records.clear();
    Globs::ResetGameSingletons();
    // Screens go back to null, whereas the hooks and neighbor services return to the values saved
    // in the constructor.
    SetCareerScreens(nullptr);
    SetGameHooks(GameSubsystem::kLife, m->previousHooks);
    SetNeighborServices(m->previousNeighbors);
}

// Ids follow the order of creation, starting at 1, as the size is taken before the push. The world
// owns the record, so the reference must not be used after the world is gone.
Neighbor& CareerWorld::NewRecord()
{
    m->records.push_back(std::make_unique<Neighbor>(static_cast<short>(m->records.size() + 1), nullptr));
    // Needed before Careers is called on the record, as that function dereferences the career
    // manager without checking for null.
    m->records.back()->InitializeManagers();
    return *m->records.back();
}

PersonCareerManager& CareerWorld::Careers(Neighbor& record)
{
    return *GetPersonCareerManager(&record);
}

CareerDataManager& CareerWorld::Data()
{
    return *m->data;
}

// Does nothing when there is no simulator. Values are narrowed to short, and the month is set to 1
// on each call, so the day alone chooses the weekday.
void CareerWorld::SetClock(int hour, int minute, int day)
{
    if (cSimulator* simulator = GetSimulator())
    {
        simulator->SetGlobal(cSimulator::kGlobalHour, static_cast<short>(hour));
        simulator->SetGlobal(cSimulator::kGlobalMinute, static_cast<short>(minute));
        simulator->SetGlobal(cSimulator::kGlobalDay, static_cast<short>(day));
        simulator->SetGlobal(cSimulator::kGlobalMonth, 1);
    }
}

// ---------------------------------------------------------------------------
// The career record

std::vector<unsigned char> WriteCareerRecord(const CareerRecordSpec& spec, int version)
{
    CareerWorld world;
    Neighbor& record = world.NewRecord();
    PersonCareerManager& careers = CareerWorld::Careers(record);
    // History is made by joining and leaving each career in turn, so the manager itself creates
    // the entries. This comes before the joins below, so that the careers meant to be held at
    // saving are the last ones joined.
    for (const JobHistorySample& left : spec.left)
    {
        careers.JoinCareer(left.careerId, left.level, left.partTime);
        careers.LeaveCareer(left.leaveType, left.partTime);
    }
    // A career id of 0 skips the join, so the level beside it is then ignored. The same goes for
    // the part-time career below.
    if (spec.careerId != 0)
        careers.JoinCareer(spec.careerId, spec.level, false);
    if (spec.partTimeCareerId != 0)
        careers.JoinCareer(spec.partTimeCareerId, spec.partTimeLevel, true);
    for (unsigned char grade : spec.grades)
        careers.AddSchoolGrade(grade);
    // The flag false selects the main career; the spec has no raise setting for the part-time one.
    careers.SetRaiseReceived(false, spec.raiseReceived);
    // Without a main carpool the hours are ignored. Otherwise the updates build on each other, so
    // the order of the hours matters: the saved state is the one reached after the last.
    if (CarPool* carPool = careers.GetCarPool(false))
        for (int hour : spec.carpoolHours)
            carPool->Update({hour, 0, 0}, GameTime(0));
    return records::CountAndWrite([&](ReconBuffer* buffer) { careers.DoStream(buffer, version); }).bytes;
}

// The record does not carry the career ids and levels, so the caller supplies them as the person's
// data held them. They are also printed in the heading, which makes a description with the wrong
// career easier to spot.
std::string DescribeCareerRecord(const std::vector<unsigned char>& bytes, int version, int careerId, int level,
                                 int partTimeCareerId, int partTimeLevel, bool* passes)
{
    CareerWorld world;
    Neighbor& record = world.NewRecord();
    // These four values have to be in the person data before DoStream runs, so that the manager
    // reads the record as that person's.
    record.SetNeighborPersonData(PersonCareerManager::kCareerID, static_cast<short>(careerId));
    record.SetNeighborPersonData(PersonCareerManager::kJobLevel, static_cast<short>(level));
    record.SetNeighborPersonData(PersonCareerManager::kPartTimeCareerID, static_cast<short>(partTimeCareerId));
    record.SetNeighborPersonData(PersonCareerManager::kPartTimeJobLevel, static_cast<short>(partTimeLevel));
    PersonCareerManager& careers = CareerWorld::Careers(record);
    // The stream takes a writable pointer, so it works on a copy and the caller's const bytes stay
    // untouched.
    std::vector<unsigned char> copy(bytes);
    ReconBuffer stream(copy.data(), static_cast<int>(copy.size()), ReconBuffer::kRead);
    careers.DoStream(&stream, version);

    std::string out;
    Append(out, "career record, version %d, %zu bytes, for main career %d level %d and part-time career %d level %d\n",
           version, bytes.size(), careerId, level, partTimeCareerId, partTimeLevel);
    // After a failure the manager may be only partly filled, so its fields are not shown; the
    // heading and the reason from Close remain.
    if (!stream.Failed())
    {
        // Version 177 takes this branch, 178 the other. Only the history differs here: the bosses,
        // lists and grades below are printed for both.
        if (version < 178)
            out += "  job history: the older map, dropped\n";
        else
        {
            Append(out, "  job history (%zu slots):\n", careers.GetJobHistory().size());
            for (const auto& entry : careers.GetJobHistory())
            {
                // A slot may hold no entry. It is printed as empty so that the lines match the
                // slot count in the heading.
                if (entry)
                    DescribeHistoryEntry(out, *entry);
                else
                    out += "    empty\n";
            }
        }
        for (bool partTime : {false, true})
        {
            const char* kind = partTime ? "part-time" : "main";
            Append(out, "  %s: boss %08x, previous boss %08x, raise %s\n", kind,
                   static_cast<unsigned int>(careers.GetBoss(partTime)),
                   static_cast<unsigned int>(careers.GetPreviousBoss(partTime)),
                   careers.IsRaiseReceived(partTime) ? "received" : "not received");
            DescribeList(out, partTime ? "part-time done actions" : "main done actions",
                         careers.GetDoneActions(partTime));
            DescribeList(out, partTime ? "part-time coworkers" : "main coworkers", careers.GetCoworkers(partTime));
            DescribeList(out, partTime ? "part-time subordinates" : "main subordinates",
                         careers.GetSubordinates(partTime));
        }
        DescribeList(out, "school grades", careers.GetSchoolGrades());
        Append(out, "  colleagues %s, meal ticks %d, detention ticks %d\n",
               careers.AreColleaguesChecked() ? "checked" : "not checked", careers.GetMealTicks(),
               careers.GetDetentionTicks());
        // A career without a carpool gets no line at all, so a missing line means no carpool and
        // not an idle one.
        for (bool partTime : {false, true})
            if (const CarPool* carPool = careers.GetCarPool(partTime))
                Append(out, "  %s carpool: %s (%d), car model %d\n", partTime ? "part-time" : "main",
                       CarPoolStateName(carPool->GetState()), carPool->GetState(), carPool->GetCarModel());
    }
    Close(out, stream, bytes.size(), passes);
    return out;
}

// ---------------------------------------------------------------------------
// The carpool record

std::vector<unsigned char> WriteCarPoolRecord(int state, int carModel, int version)
{
    CareerWorld world;
    Neighbor& record = world.NewRecord();
    PersonCareerManager& careers = CareerWorld::Careers(record);
    // The record's own bytes, read into a carpool, are what it writes.
    unsigned char bytes[2] = {static_cast<unsigned char>(state), static_cast<unsigned char>(carModel)};
    // Loads the two bytes into the carpool by its own reader, which sets state and model without
    // playing through a working day. Both are cut to a byte first, so a state of 260 would become
    // 4.
    ReconBuffer reader(bytes, 2, ReconBuffer::kRead);
    CarPool carPool(careers.GetTransport(), CareerWorld::kOffice, false, careers);
    // Reading and writing must use the same version, or the bytes loaded here would not be laid
    // out as those written below.
    carPool.DoStream(&reader, version);
    return records::CountAndWrite([&](ReconBuffer* buffer) { carPool.DoStream(buffer, version); }).bytes;
}

std::string DescribeCarPoolRecord(const std::vector<unsigned char>& bytes, int version, bool* passes)
{
    CareerWorld world;
    Neighbor& record = world.NewRecord();
    PersonCareerManager& careers = CareerWorld::Careers(record);
    CarPool carPool(careers.GetTransport(), CareerWorld::kOffice, false, careers);
    // Taken before streaming, since the constructor has already drawn a model. A record from
    // before version 216 brings none, so this is the one reported for it.
    const int drawnModel = carPool.GetCarModel();
    std::vector<unsigned char> copy(bytes);
    ReconBuffer stream(copy.data(), static_cast<int>(copy.size()), ReconBuffer::kRead);
    carPool.DoStream(&stream, version);
    std::string out;
    Append(out, "carpool record, version %d, %zu bytes\n", version, bytes.size());
    if (!stream.Failed())
    {
        // Version 215 reports the drawn model, and 216 is the first whose state and model come
        // from the record.
        if (version < 216)
            Append(out, "  nothing saved before version 216: idle, car model drawn (%d)\n", drawnModel);
        else
            Append(out, "  %s (%d), car model %d\n", CarPoolStateName(carPool.GetState()), carPool.GetState(),
                   carPool.GetCarModel());
    }
    Close(out, stream, bytes.size(), passes);
    return out;
}

// ---------------------------------------------------------------------------
// The job-history block

std::vector<unsigned char> WriteJobHistoryRecord(const std::vector<JobHistorySample>& left, int version)
{
    if (version >= 178)
    {
        CareerWorld world;
        Neighbor& record = world.NewRecord();
        PersonCareerManager& careers = CareerWorld::Careers(record);
        for (const JobHistorySample& sample : left)
        {
            careers.JoinCareer(sample.careerId, sample.level, sample.partTime);
            careers.LeaveCareer(sample.leaveType, sample.partTime);
        }
        // The streaming function wants a list that owns its entries, while the manager keeps its
        // own, so each entry is copied. Null slots are carried over as null, which keeps the
        // number and order of slots.
        std::vector<std::unique_ptr<JobHistory>> list;
        for (const auto& entry : careers.GetJobHistory())
            list.push_back(entry ? std::make_unique<JobHistory>(*entry) : nullptr);
        return records::CountAndWrite([&](ReconBuffer* buffer) { StreamJobHistoryList(list, buffer, version); }).bytes;
    }
    // The game no longer writes the older map: its entries in the layout the
    // reader takes, each entry's own fields by the entry's own streaming.
    return records::CountAndWrite([&](ReconBuffer* buffer) {
               // The layout is a count, then for each entry a presence flag, the career id as key,
               // and the entry's fields. Two left careers thus give 2, then 1, id, fields, and
               // again 1, id, fields. The values sit in local variables because ReconInt takes an
               // address. A career left twice is written twice under the same key, as nothing is
               // merged here.
               int count = static_cast<int>(left.size());
               buffer->ReconInt(&count);
               for (const JobHistorySample& sample : left)
               {
                   int present = 1;
                   int careerId = sample.careerId;
                   buffer->ReconInt(&present);
                   buffer->ReconInt(&careerId);
                   JobHistory entry(static_cast<short>(sample.careerId), static_cast<short>(sample.level),
                                    static_cast<unsigned char>(sample.leaveType), 0, sample.partTime);
                   entry.DoStream(buffer, version);
               }
           })
        .bytes;
}

std::string DescribeJobHistoryRecord(const std::vector<unsigned char>& bytes, int version, bool* passes)
{
    std::vector<unsigned char> copy(bytes);
    ReconBuffer stream(copy.data(), static_cast<int>(copy.size()), ReconBuffer::kRead);
    std::string out;
    Append(out, "job history, version %d, %zu bytes\n", version, bytes.size());
    if (version < 178)
    {
        // The legacy reader puts its entries in this list, so they can be shown although a loaded
        // career record does not keep them.
        std::vector<JobHistory> kept;
        ReadLegacyJobHistoryMap(&stream, version, &kept);
        if (!stream.Failed())
        {
            Append(out, "  the older map (%zu entries), which the game drops:\n", kept.size());
            for (const JobHistory& entry : kept)
                DescribeHistoryEntry(out, entry);
        }
    }
    else
    {
        // Starts empty and is filled by the same function that writes the list, here with a
        // reading stream, so both directions share one layout.
        std::vector<std::unique_ptr<JobHistory>> list;
        StreamJobHistoryList(list, &stream, version);
        if (!stream.Failed())
        {
            Append(out, "  %zu slots:\n", list.size());
            for (const auto& entry : list)
            {
                if (entry)
                    DescribeHistoryEntry(out, *entry);
                else
                    out += "    empty\n";
            }
        }
    }
    Close(out, stream, bytes.size(), passes);
    return out;
}

// ---------------------------------------------------------------------------
// The worker lists

std::vector<unsigned char> WriteWorkerListsRecord(const std::vector<WorkerListSample>& lists, int version)
{
    // Declared before data so that it is destroyed after it, as data is given the persons found
    // here.
    AnyGuidPersons persons;
    // Worker lists do not depend on the careers database, so null stands in for the tables and no
    // CareerWorld is needed.
    CareerDataManager data(nullptr);
    // Persons are added one at a time through AddWorker, so a sample with no GUIDs makes no call
    // and adds nothing. The career id is narrowed to short on the way.
    for (const WorkerListSample& list : lists)
        for (int guid : list.guids)
            data.AddWorker(persons.FindTav(guid), static_cast<short>(list.careerId));
    return records::CountAndWrite([&](ReconBuffer* buffer) { data.DoStream(buffer, version); }).bytes;
}

std::string DescribeWorkerListsRecord(const std::vector<unsigned char>& bytes, int version, bool* passes)
{
    CareerDataManager data(nullptr);
    std::vector<unsigned char> copy(bytes);
    ReconBuffer stream(copy.data(), static_cast<int>(copy.size()), ReconBuffer::kRead);
    data.DoStream(&stream, version);
    std::string out;
    Append(out, "career worker lists, version %d, %zu bytes\n", version, bytes.size());
    if (!stream.Failed())
    {
        Append(out, "  %zu careers\n", data.GetWorkerLists().size());
        for (const auto& [careerId, list] : data.GetWorkerLists())
        {
            // A career can be present with a null list, which is reported differently from an
            // existing list with 0 workers.
            if (!list)
            {
                Append(out, "  career %d: no list\n", careerId);
                continue;
            }
            Append(out, "  career %d (%zu):", careerId, list->GetWorkers().size());
            // GUIDs are printed as eight hex digits, the same form as the bosses above, so the two
            // can be compared by eye.
            for (int guid : list->GetWorkers())
                Append(out, " %08x", static_cast<unsigned int>(guid));
            out += "\n";
        }
    }
    Close(out, stream, bytes.size(), passes);
    return out;
}
