/*
 * Compares the town at the end of a run with how it was at the beginning and writes the
 * differences to the trace. Start has to come first: it takes the snapshot that later calls
 * measure against. NoteFunds and NoteHour then gather what a comparison of the two ends cannot
 * show, such as money earned and spent again or the days someone was at work. Write reads the live
 * town once more and sets it beside the snapshot, changing nothing it has gathered.
 */
#include "game/report/RunSummary.h"

#include "foundation/text/Printf.h"
#include "game/GameStartup.h"
#include "game/report/ReportText.h"
#include "game/standins/WishesStandIns.h"
#include "simulation/life/careers/PersonCareerManager.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/social/relationships/RelationshipManager.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/world/grid/LotsLayout.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace GameReport;

void RunSummary::Start()
{
    mStartClock = GameClock();
    mPairsAtStart.clear();
    if (const Simulation::Socializing::RelationshipManager* relationships = GetRelationshipManager())
        for (const Simulation::Socializing::Relationship* pair : relationships->GetAllRelationships())
            if (pair->GetTav1() && pair->GetTav2())
                mPairsAtStart[{pair->GetTav1()->GetGUID(), pair->GetTav2()->GetGUID()}] = {
                    static_cast<int>(pair->GetLTR().GetState()), static_cast<int>(pair->GetLTR().GetLiking()),
                    NameOf(pair->GetTav1()), NameOf(pair->GetTav2())};
    mFundsAtStart.clear();
    if (Neighborhood* town = GetNeighborhood())
        for (int i = 0; i < town->GetNumFamilies(); ++i)
            if (const Family* family = town->GetFamilyByIndex(i))
                mFundsAtStart[family->GetFamilyNumber()] = family->GetFunds();
    // Taken before the first NoteFunds, so the money the household already has is not counted as
    // received.
    mFundsNow = FundsOfHouse(mHouse);
    mFundsReceived = 0;
    ObjectModule* registry = ObjectModule::Get();
    cXObject* selected = registry ? registry->GetSelectedPerson() : nullptr;
    const Neighbor* record = selected ? selected->GetNeighbor() : nullptr;
    // 0 stands for nobody selected, and Write then leaves out the wishes line.
    mSelectedAtStart = record ? record->GetID() : short{0};
    mLifetimeAtStart = record ? record->GetLifetimeHappinessScore() : 0.0f;
    // Counts a person who is already at work as the run starts, without waiting for the next hour.
    NoteHour();
}

void RunSummary::NoteFunds()
{
    const int funds = FundsOfHouse(mHouse);
    // Only rises are added up. Funds of 500, 650, 600 and 700 on successive calls give 150 + 100 =
    // 250 received, though the net gain is 200. Income and spending between two calls are seen
    // only as their sum.
    if (funds > mFundsNow)
        mFundsReceived += funds - mFundsNow;
    mFundsNow = funds;
}

void RunSummary::NoteHour()
{
    // Every household's members by their records: a worker the carpool has
    // taken is in no lot's list of persons for the hours of the shift.
    Neighborhood* town = GetNeighborhood();
    for (int i = 0; town && i < town->GetNumFamilies(); ++i)
    {
        Family* family = town->GetFamilyByIndex(i);
        for (int m = 0; family && m < family->CountMembers(); ++m)
        {
            const FamilyMember* member = family->GetIndexedMember(m);
            const Neighbor* record = member ? town->FindNeighborByGUID(member->guid) : nullptr;
            if (const Simulation::Careers::PersonCareerManager* careers =
                    record ? Simulation::Careers::GetPersonCareerManager(record) : nullptr;
                careers && careers->IsAtWork())
                mWorkDays[NameOf(record)].insert(GameDate());
        }
    }
}

void RunSummary::Write(int ticksRun, const std::vector<std::string>& storyLog) const
{
    Emit("simulate: summary from %s to %s, %d ticks, seed %u\n", mStartClock.c_str(), GameClock().c_str(), ticksRun,
         mSeed);
    // Every pair known at the start or the end: long-term state and liking
    // then and now ("-" for a pair that did not exist yet).
    std::map<std::pair<int, int>, std::pair<PairAtStart, const Simulation::Socializing::Relationship*>> pairs;
    // The null pointer means the pair has not been found at the end. It stays null for a pair that
    // is gone by then, which prints "- liking -" after the arrow.
    for (const auto& [key, start] : mPairsAtStart)
        pairs[key] = {start, nullptr};
    const Simulation::Socializing::RelationshipManager* relationships = GetRelationshipManager();
    if (relationships)
        for (const Simulation::Socializing::Relationship* pair : relationships->GetAllRelationships())
            if (pair->GetTav1() && pair->GetTav2())
            {
                auto& entry = pairs[{pair->GetTav1()->GetGUID(), pair->GetTav2()->GetGUID()}];
                // The question goes to the snapshot because the line above has just created the
                // entry in `pairs`. State -1 marks a pair that is new since the start, and the
                // names are taken now since none were stored.
                if (!mPairsAtStart.count({pair->GetTav1()->GetGUID(), pair->GetTav2()->GetGUID()}))
                    entry.first = {-1, 0, NameOf(pair->GetTav1()), NameOf(pair->GetTav2())};
                entry.second = pair;
            }
    for (const auto& [key, entry] : pairs)
    {
        // Two ints of 11 characters and the 8 of " liking " make 30, so 32 bytes hold the longest
        // text with its terminator.
        char before[32] = "- liking -";
        if (entry.first.state >= 0)
            Snprintf(before, sizeof before, "%d liking %d", entry.first.state, entry.first.liking);
        char after[32] = "- liking -";
        if (entry.second)
            Snprintf(after, sizeof after, "%d liking %d", static_cast<int>(entry.second->GetLTR().GetState()),
                     static_cast<int>(entry.second->GetLTR().GetLiking()));
        Emit("simulate: summary pair %s %s state %s -> %s\n", entry.first.one.c_str(), entry.first.two.c_str(), before,
             after);
    }
    // Every household of the town: its members, where it lives and its
    // funds; then each member's career, grades, work days and skills.
    Neighborhood* town = GetNeighborhood();
    for (int i = 0; town && i < town->GetNumFamilies(); ++i)
    {
        Family* family = town->GetFamilyByIndex(i);
        // The town keeps a household emptied by the story until it is
        // reused; it has nothing to tell.
        if (!family || family->CountMembers() == 0)
            continue;
        std::string members;
        for (int m = 0; m < family->CountMembers(); ++m)
        {
            const FamilyMember* member = family->GetIndexedMember(m);
            const Neighbor* record = member ? town->FindNeighborByGUID(member->guid) : nullptr;
            if (record)
                members += (members.empty() ? "" : ",") + std::string(NameOf(record));
        }
        const int house = family->GetHouseNumber();
        char lot[32];
        // Asked before the sign of the number, so that an out-of-town house is not printed as an
        // ordinary lot.
        if (LotsLayout::IsLotOutOfTown(house))
            Snprintf(lot, sizeof lot, "out of town");
        else if (house > 0)
            Snprintf(lot, sizeof lot, "lot %d", house);
        else
            Snprintf(lot, sizeof lot, "no lot");
        // A household founded during the run has no entry here, and its funds then read like "- ->
        // 500".
        const auto start = mFundsAtStart.find(family->GetFamilyNumber());
        char funds[64];
        if (start != mFundsAtStart.end())
            Snprintf(funds, sizeof funds, "%d -> %d", start->second, family->GetFunds());
        else
            Snprintf(funds, sizeof funds, "- -> %d", family->GetFunds());
        char received[48] = "";
        // NoteFunds follows one house only, so the other households print no received sum.
        if (house == mHouse)
            Snprintf(received, sizeof received, ", received %lld", mFundsReceived);
        Emit("simulate: summary household %d %s members %s funds %s%s\n", family->GetFamilyNumber(), lot,
             members.empty() ? "none" : members.c_str(), funds, received);
        for (int m = 0; m < family->CountMembers(); ++m)
        {
            const FamilyMember* member = family->GetIndexedMember(m);
            const Neighbor* record = member ? town->FindNeighborByGUID(member->guid) : nullptr;
            if (!record)
                continue;
            std::string career = "none";
            std::string grades = "-";
            if (const Simulation::Careers::PersonCareerManager* careers =
                    Simulation::Careers::GetPersonCareerManager(record))
            {
                // Emptied so that the test for a separator works, and set back to "none" below
                // when neither job is held. The full-time job comes first: "3 level 2, part-time
                // 12 level 1".
                career.clear();
                for (bool partTime : {false, true})
                    if (!careers->IsUnemployed(partTime))
                        career += (career.empty() ? "" : ", ") + std::string(partTime ? "part-time " : "") +
                                  std::to_string(careers->GetCareerID(partTime)) + " level " +
                                  std::to_string(careers->GetJobLevel(partTime));
                if (career.empty())
                    career = "none";
                if (!careers->GetSchoolGrades().empty())
                    grades.clear();
                // One character for each grade, in the order they are kept: 4, 3 and -1 give
                // "43?". Without grades the "-" from above stays.
                for (signed char grade : careers->GetSchoolGrades())
                    grades += grade >= 0 && grade <= 4 ? static_cast<char>('0' + grade) : '?';
            }
            std::string days;
            if (const auto worked = mWorkDays.find(NameOf(record)); worked != mWorkDays.end())
                for (const std::string& day : worked->second)
                    days += (days.empty() ? "" : ",") + day;
            Emit("simulate: summary tav %s career %s grades %s at work %s skills %s\n", NameOf(record), career.c_str(),
                 grades.c_str(), days.empty() ? "never" : days.c_str(), SkillList(*record).c_str());
        }
    }
    // The selected person's wishes over the run, and its lifetime wish.
    if (Neighbor* selected = town && mSelectedAtStart != 0 ? town->FindNeighborByID(mSelectedAtStart) : nullptr)
    {
        int counts[3] = {0, 0, 0};
        using Display = GameStandIns::HeadlessWishesDisplay;
        // The order here decides which of the three counters a note falls into, and it has to
        // match the order of the words in the line printed below.
        static constexpr Display::What kWhats[] = {Display::kOffered, Display::kPromised, Display::kFulfilled};
        for (const auto& note : GameStartup::GetWishesDisplay().notes)
            for (int i = 0; i < 3; ++i)
                counts[i] += note.record == mSelectedAtStart && note.what == kWhats[i] ? 1 : 0;
        // Both stay 0 for a person without a wishes manager, so the line is still written in full.
        int wish = 0;
        int percent = 0;
        if (const Simulation::WishesManager* wishes = Simulation::GetPersonWishesManager(selected))
        {
            wish = static_cast<int>(wishes->GetLifeState().lifetimeWish.GetEventId());
            percent = static_cast<int>(wishes->CalculateLifetimeWishPercentage());
        }
        Emit("simulate: summary wishes of %s offered %d promised %d fulfilled %d lifetime points %.1f -> %.1f "
             "lifetime wish %d at %d%%\n",
             NameOf(selected), counts[0], counts[1], counts[2], static_cast<double>(mLifetimeAtStart),
             static_cast<double>(selected->GetLifetimeHappinessScore()), wish, percent);
    }
    Emit("simulate: summary story %zu action%s\n", storyLog.size(), storyLog.size() == 1 ? "" : "s");
    for (const std::string& action : storyLog)
        Emit("simulate: summary %s\n", action.c_str());
}
