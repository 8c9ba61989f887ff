// A person's career record, then a run of operations on what it loaded:
// joining, leaving, level changes, carpool hours, grades, reading the record
// again into the loaded manager and saving and reloading. The reader must
// stay inside the block and refuse counts it cannot hold; the commands keep
// their promises; a record read into a manager that holds one already
// appends the action and grade lists and replaces the rest; and what is
// saved reads back and saves again byte for byte (a car on its way is
// saved once more as notified).
#include "fuzz/FuzzOps.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/life/careers/PersonCareerManager.h"
#include "simulation/town/record/Neighbor.h"
#include "tools/dump/records/RecordBytes.h"
#include "tools/dump/records/life/CareerDump.h"

#include <cstdint>
#include <vector>

using namespace Simulation::Careers;

namespace
{

// Chosen around the limits that ReadIntoExisting tests: 177 and 178 lie on either side of the one
// for part-time data, 143 is below the grades' limit of 147, and 217 and 223 are on either side of
// the ticks'. The main function picks with % 8, so the list must keep eight entries.
constexpr int kVersions[] = {143, 158, 177, 178, 216, 217, 223, 226};
// No career, the world's three and one it does not know.
constexpr int kCareers[] = {0, CareerWorld::kOffice, CareerWorld::kShop, CareerDataManager::cSchoolCareerID, 9};

// DoStream serves both directions, and the buffer decides which: here it writes, in Read below it
// reads.
std::vector<unsigned char> Save(PersonCareerManager& careers, int version)
{
    return records::CountAndWrite([&](ReconBuffer* buffer) { careers.DoStream(buffer, version); }).bytes;
}

// A person with the careers and levels of `like`.
Neighbor& Alike(CareerWorld& world, const Neighbor& like)
{
    // Only the four career fields are copied, and they are in place before a caller reads a stream
    // into the new person's manager, just as the main function sets them before its first read.
    Neighbor& record = world.NewRecord();
    for (int field : {PersonCareerManager::kCareerID, PersonCareerManager::kJobLevel,
                      PersonCareerManager::kPartTimeCareerID, PersonCareerManager::kPartTimeJobLevel})
        record.SetNeighborPersonData(field, like.GetNeighborPersonData(field));
    return record;
}

// True only when the stream didn't fail and was used up exactly: a 100-byte block of which 96
// bytes are read counts as refused. The position check applies to refused records too.
bool Read(PersonCareerManager& careers, const std::vector<unsigned char>& bytes, int version)
{
    std::vector<unsigned char> copy(bytes);
    ReconBuffer stream(copy.data(), static_cast<int>(copy.size()), ReconBuffer::kRead);
    careers.DoStream(&stream, version);
    fuzzops::Check(stream.GetPosition() <= static_cast<int>(copy.size()), "the reader stays in the block",
                   stream.GetPosition(), static_cast<long long>(copy.size()));
    return !stream.Failed() && stream.GetPosition() == static_cast<int>(copy.size());
}

template <typename T>
std::vector<T> Joined(std::vector<T> a, const std::vector<T>& b)
{
    // The first list came by value, so the caller's snapshot isn't changed.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

bool SameHistory(const PersonCareerManager& a, const PersonCareerManager& b)
{
    const auto& x = a.GetJobHistory();
    const auto& y = b.GetJobHistory();
    if (x.size() != y.size())
        return false;
    for (std::size_t i = 0; i < x.size(); ++i)
    {
        // Entries may be null, and a null matches only a null at the same place, so the order of
        // the history counts as well.
        if (!x[i] || !y[i])
        {
            if (x[i] || y[i])
                return false;
            continue;
        }
        if (x[i]->GetCareerID() != y[i]->GetCareerID() || x[i]->GetJobLevel() != y[i]->GetJobLevel() ||
            x[i]->GetLeaveType() != y[i]->GetLeaveType() || x[i]->GetBossGUID() != y[i]->GetBossGUID() ||
            x[i]->IsPartTime() != y[i]->IsPartTime())
            return false;
    }
    return true;
}

// Reads the record into a manager that holds state already, and checks it
// against the same record read into a new one.
void ReadIntoExisting(CareerWorld& world, Neighbor& record, const std::vector<unsigned char>& bytes, int version)
{
    PersonCareerManager& careers = CareerWorld::Careers(record);
    // The fresh manager shows what the bytes alone produce. It is set up from the person's career
    // fields before the used manager reads anything.
    PersonCareerManager& fresh = CareerWorld::Careers(Alike(world, record));
    const bool freshRead = Read(fresh, bytes, version);
    // These copies must be made before the second read, because appended lists are judged as old
    // plus fresh: actions 3, 4 before and 7 in the record must give 3, 4, 7.
    const std::vector<short> done[2] = {careers.GetDoneActions(false), careers.GetDoneActions(true)};
    const std::vector<signed char> grades = careers.GetSchoolGrades();
    const bool raise1 = careers.IsRaiseReceived(true);
    std::vector<JobHistory> history;
    for (const auto& entry : careers.GetJobHistory())
        history.push_back(entry ? *entry : JobHistory());
    const bool read = Read(careers, bytes, version);
    fuzzops::Check(read == freshRead, "a record reads into a used manager as into a new one", read, freshRead);
    // Both managers refused the record, so there is no complete result to compare.
    if (!read)
        return;
    if (version >= 178)
        fuzzops::Check(SameHistory(careers, fresh), "the history is replaced");
    else
        fuzzops::Check(careers.GetJobHistory().size() == history.size(), "an older map leaves the history");
    // Below 178 only the full-time half (kind 0) is in the record. At 177 kinds is 1, so kind 1
    // takes the else branch, where its actions must be as they were.
    const int kinds = version >= 178 ? 2 : 1;
    for (int kind = 0; kind < 2; ++kind)
    {
        const bool partTime = kind == 1;
        if (kind < kinds)
        {
            fuzzops::Check(careers.GetDoneActions(partTime) == Joined(done[kind], fresh.GetDoneActions(partTime)),
                           "done actions are appended");
            fuzzops::Check(careers.GetCoworkers(partTime) == fresh.GetCoworkers(partTime), "coworkers are replaced");
            fuzzops::Check(careers.GetSubordinates(partTime) == fresh.GetSubordinates(partTime),
                           "subordinates are replaced");
            fuzzops::Check(careers.GetBoss(partTime) == fresh.GetBoss(partTime), "the boss is replaced");
            fuzzops::Check(careers.GetPreviousBoss(partTime) == fresh.GetPreviousBoss(partTime),
                           "the previous boss is replaced");
        }
        else
            fuzzops::Check(careers.GetDoneActions(partTime) == done[kind], "an older record keeps part-time actions");
    }
    // Of the versions in the list only 143 skips this check.
    if (version >= 147)
        fuzzops::Check(careers.GetSchoolGrades() == Joined(grades, fresh.GetSchoolGrades()), "grades are appended");
    if (version >= 158)
        fuzzops::Check(careers.IsRaiseReceived(false) == fresh.IsRaiseReceived(false), "the raise is replaced");
    // Checked for every version: from 178 the flag must match the fresh manager's, before that it
    // must still be the value saved in raise1.
    fuzzops::Check(careers.IsRaiseReceived(true) == (version >= 178 ? fresh.IsRaiseReceived(true) : raise1),
                   "the part-time raise");
    if (version >= 223)
        fuzzops::Check(careers.GetMealTicks() == fresh.GetMealTicks() &&
                           careers.GetDetentionTicks() == fresh.GetDetentionTicks(),
                       "the ticks are replaced");
    for (bool partTime : {false, true})
    {
        const CarPool* a = careers.GetCarPool(partTime);
        const CarPool* b = fresh.GetCarPool(partTime);
        // Both managers must agree on having a carpool whatever the version, while its state and
        // car model are compared only from 216 on.
        fuzzops::Check((a != nullptr) == (b != nullptr), "a carpool for each employed kind");
        if (a && b && version >= 216)
            fuzzops::Check(a->GetState() == b->GetState() && a->GetCarModel() == b->GetCarModel(),
                           "the carpool is replaced", a->GetState(), b->GetState());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    if (size > 1 << 16)
        return 0;
    const fuzzops::Input input = fuzzops::Split(bytes, size);
    fuzzops::Ops ops(input.ops);
    // The first operation byte picks the version: 11 gives 11 % 8 = 3, which is version 178.
    const int version = kVersions[ops.Byte() % 8];
    CareerWorld world;
    Neighbor& record = world.NewRecord();
    // The person record holds the careers the record was saved with.
    for (bool partTime : {false, true})
    {
        // One byte gives both career and level: 27 picks career 27 % 5 = 2, the shop, and level 27
        // >> 3 = 3. Levels run from 0 to 10 full-time and 0 to 3 part-time.
        const std::uint8_t pick = ops.Byte();
        record.SetNeighborPersonData(partTime ? PersonCareerManager::kPartTimeCareerID : PersonCareerManager::kCareerID,
                                     static_cast<short>(kCareers[pick % 5]));
        record.SetNeighborPersonData(partTime ? PersonCareerManager::kPartTimeJobLevel : PersonCareerManager::kJobLevel,
                                     static_cast<short>((pick >> 3) % (partTime ? 4 : 11)));
    }
    PersonCareerManager& careers = CareerWorld::Careers(record);
    // The checks that follow compare with a fully read record, so a refused or partly used one
    // ends the run here.
    if (!Read(careers, input.data, version))
        return 0;

    while (!ops.Done())
    {
        const std::uint8_t op = ops.Byte();
        const std::uint8_t arg = ops.Byte();
        const bool partTime = (arg & 0x80) != 0;
        // Levels run from -1 to 10, so one below zero is asked for too. The fields share the bits
        // of arg: 0x9A (154) means part-time, level 19 % 12 - 1 = 6 and career index 154 % 5 = 4,
        // the unknown one.
        const int level = (arg >> 3) % 12 - 1;
        switch (op % 7)
        {
        case 0:
        {
            const int careerId = kCareers[arg % 5];
            // Asked before joining, since a successful join changes the answer. A refused join is
            // not checked further.
            const bool wasFree = careers.IsUnemployed(partTime);
            const bool joined = careers.JoinCareer(careerId, level, partTime);
            if (joined)
            {
                fuzzops::Check(wasFree, "joins only when free of that kind");
                fuzzops::Check(careers.GetCareerID(partTime) == careerId && careers.GetJobLevel(partTime) == level,
                               "joined at the career and level asked");
                fuzzops::Check(careers.GetCarPool(partTime) != nullptr, "a joined career has its carpool");
            }
            break;
        }
        case 1:
        {
            // Career and level are noted first, as leaving clears them and the history entry is
            // looked up by the old career.
            const int careerId = careers.GetCareerID(partTime);
            const int held = careers.GetJobLevel(partTime);
            if (careers.LeaveCareer(arg % 4, partTime))
            {
                fuzzops::Check(careers.IsUnemployed(partTime), "a left career is gone");
                fuzzops::Check(careers.GetCarPool(partTime) == nullptr, "and its carpool");
                const JobHistory* entry = careers.GetJobHistoryForCareer(static_cast<short>(careerId), partTime);
                fuzzops::Check(entry && entry->GetJobLevel() == held, "and in the history at its level", held);
            }
            break;
        }
        case 2:
            careers.UpdateJobLevel(level, partTime);
            // One level above the maximum is still accepted, but a held career must never end up
            // below 0, even when -1 was asked for.
            if (!careers.IsUnemployed(partTime))
                fuzzops::Check(careers.GetJobLevel(partTime) >= 0 &&
                                   careers.GetJobLevel(partTime) <= CareerDataManager::MaximumJobLevel(partTime) + 1,
                               "levels stay in reach", careers.GetJobLevel(partTime));
            break;
        case 3:
            // All the values come from arg: 42 gives {18, 0, 1} and GameTime(36000).
            if (CarPool* carPool = careers.GetCarPool(partTime))
                carPool->Update({arg % 24, 0, (arg >> 5) % 7}, GameTime((arg & 0x1F) * 3600));
            // The carpool is fetched again, so the check doesn't lean on a pointer from before the
            // update.
            if (careers.GetCarPool(partTime))
                fuzzops::Check(careers.GetCarPool(partTime)->GetState() <= CarPool::kAtWork, "carpool states");
            break;
        case 4:
            careers.AddSchoolGrade(static_cast<unsigned char>(arg % 5));
            break;
        case 5:
            // Reads the original input once more into the manager in use, so its action lists, and
            // from 147 its grades, can grow with each such step.
            ReadIntoExisting(world, record, input.data, version);
            break;
        default:
        {
            // Saved and loaded again, the manager goes on as the loaded one.
            const std::vector<unsigned char> saved = Save(careers, version);
            fuzzops::Check(Read(CareerWorld::Careers(Alike(world, record)), saved, version), "a saved record reads");
            break;
        }
        }
    }

    const std::vector<unsigned char> saved = Save(careers, version);
    PersonCareerManager& again = CareerWorld::Careers(Alike(world, record));
    fuzzops::Check(Read(again, saved, version), "a saved record reads back whole");
    const std::vector<unsigned char> resaved = Save(again, version);
    // A car on its way excuses only the first comparison, because its state is written differently
    // the second time. The third manager has no such excuse: what the second save wrote must come
    // back unchanged.
    const bool sent = careers.IsCarpoolSent();
    fuzzops::Check(sent || resaved == saved, "and saves again byte for byte");
    PersonCareerManager& third = CareerWorld::Careers(Alike(world, record));
    // The read stands first in the condition, so the save is made from a manager that has loaded
    // the record, and is skipped if the read failed.
    fuzzops::Check(Read(third, resaved, version) && Save(third, version) == resaved,
                   "a reloaded record saves as it was read");
    return 0;
}
