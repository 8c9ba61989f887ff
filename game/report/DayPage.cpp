/*
 * Gathers what happens to a household over a stretch of game time and prints it as one page of
 * text. Start takes a baseline of funds, skills, jobs and likings; NoteTick then samples the live
 * simulation and adds to one record per tav; Write compares those records with the baseline and
 * the managers' present values, prints the page and calls Start again. Start has to run before the
 * first NoteTick, since it makes the records that NoteTick looks up by guid. The helpers in the
 * unnamed namespace turn ids, ticks and raw names into words and keep no state.
 */
#include "game/report/DayPage.h"

#include "foundation/text/Printf.h"
#include "game/CareerTexts.h"
#include "game/GameStartup.h"
#include "game/report/ReportText.h"
#include "game/standins/WishesStandIns.h"
#include "level/weather/WeatherManager.h"
#include "simulation/base/tree/TreeTable.h"
#include "simulation/life/careers/PersonCareerManager.h"
#include "simulation/person/motives/CommodityManager.h"
#include "simulation/person/motives/SkillManager.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/social/relationships/RelationshipManager.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/world/grid/LotsLayout.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

using namespace GameReport;

namespace
{

// A day of 43,200 ticks is thus 1,440 minutes, or 24 hours.
constexpr int kTicksPerMinute = 30;

// "hh:mm" of the game's clock on the date `date` ("MM-DD"), "MM-DD hh:mm"
// on another.
std::string TimeOn(const std::string& date)
{
    const std::string clock = GameClock();
    // The clock text is five characters of date, a space and the time, so the time begins at index
    // 6. With the date "03-14", "03-14 09:30" gives "09:30", while "03-15 00:10" comes back whole.
    // The size check keeps substr from starting past the end of a short text.
    return clock.size() > 6 && clock.compare(0, 5, date) == 0 ? clock.substr(6) : clock;
}

// A career by its track name and the job a level of it is; by number where
// the tables name neither.
std::string CareerWords(const Neighbor& record, int career, int level)
{
    // Job and track are looked up apart, so each falls back to its number on its own: with neither
    // in the tables, level 3 of career 12 reads "level 3 in career 12".
    CareerShellServices texts;
    BString2 track;
    CareerJobTexts job;
    std::string words;
    if (texts.GetCareerJob(static_cast<short>(career), static_cast<short>(level), &job, nullptr))
        words = Utf8((record.IsMale() ? job.maleTitle : job.femaleTitle).c_str());
    // Catches a failed lookup as well as a title that is there but empty.
    if (words.empty())
        words = "level " + std::to_string(level);
    if (texts.GetCareerName(static_cast<short>(career), &track))
        return words + " in " + Utf8(track.c_str());
    return words + " in career " + std::to_string(career);
}

// A span of ticks as a player reads it: "7 h 40 min", "50 min".
std::string Span(int ticks)
{
    // The division drops a rest of under 30 ticks. 13,800 ticks are 460 minutes and give "7 h 40
    // min", 12,600 give "7 h" and 1,500 give "50 min".
    const int minutes = ticks / kTicksPerMinute;
    char text[32];
    if (minutes >= 60 && minutes % 60 != 0)
        Snprintf(text, sizeof text, "%d h %d min", minutes / 60, minutes % 60);
    else if (minutes >= 60)
        Snprintf(text, sizeof text, "%d h", minutes / 60);
    else
        Snprintf(text, sizeof text, "%d min", minutes);
    return text;
}

// A lot by the words of its name: "Lot_Harbour_View_1" is "Harbour View 1".
std::string LotName(const char* name)
{
    std::string words = name ? name : "";
    if (words.rfind("Lot_", 0) == 0)
        words.erase(0, 4);
    std::replace(words.begin(), words.end(), '_', ' ');
    // Never empty, because an empty lot name has a meaning of its own: in lotNow that the tav has
    // no person in the house, from HomeLot that the home was not found.
    return words.empty() ? "a lot without a name" : words;
}

// An interaction by its entry's name, without the tokens a running one
// fills in ("Serve Dinner for $Neighbor" is "Serve Dinner"). The entry is
// read rather than the interaction's own name, whose reading marks it read.
std::string ActionName(const Interaction& action)
{
    const ITreeTableEntry* entry = action.GetEntry();
    std::string name = entry ? Narrow(entry->GetName(false)) : std::string();
    if (const std::size_t token = name.find('$'); token != std::string::npos)
    {
        // Everything from the first token on goes, then the word that joined it: "Serve Dinner for
        // $Neighbor" becomes "Serve Dinner for " and then "Serve Dinner".
        name.erase(token);
        // The joints end in a space, so they have to be matched before the loop below strips
        // trailing spaces. The size check comes first because the subtraction is unsigned and
        // would wrap around for a name shorter than the joint.
        for (const char* joint : {" for ", " with ", " to "})
            if (name.size() >= std::strlen(joint) &&
                name.compare(name.size() - std::strlen(joint), std::strlen(joint), joint) == 0)
                name.erase(name.size() - std::strlen(joint));
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
    }
    return name.empty() ? "something unnamed" : name;
}

// A meal is what promises to still hunger.
bool IsMeal(const Interaction& action)
{
    const ITreeTableEntry* entry = action.GetEntry();
    return entry && entry->ContainsAd(static_cast<int>(Simulation::CommodityKind::kMotiveHunger));
}

Family* PlayedFamily(int house)
{
    Neighborhood* town = GetNeighborhood();
    return town ? town->GetFamilyInHouse(house) : nullptr;
}

// The played household's records, in its members' order.
std::vector<const Neighbor*> Members(int house)
{
    std::vector<const Neighbor*> records;
    Neighborhood* town = GetNeighborhood();
    Family* family = PlayedFamily(house);
    // Testing family also covers town, as PlayedFamily gives null without a neighborhood. Members
    // whose guid has no record are left out, so the list can be shorter than CountMembers.
    for (int m = 0; family && m < family->CountMembers(); ++m)
    {
        const FamilyMember* member = family->GetIndexedMember(m);
        if (const Neighbor* record = member ? town->FindNeighborByGUID(member->guid) : nullptr)
            records.push_back(record);
    }
    return records;
}

// The home lot in the same words NoteTav puts into lotNow, since WriteTav and Write tell home from
// elsewhere by comparing the two texts.
std::string HomeLot(int house)
{
    const LotsLayout* layout = GetTownLayout();
    const LogicalLot* lot = layout ? layout->GetLogicalLotFromID(house) : nullptr;
    const AbstractLot* node = lot ? lot->GetOwner() : nullptr;
    return node ? LotName(node->GetName()) : std::string();
}

std::string List(const std::vector<std::string>& items, const char* none)
{
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : ", ") + item;
    return text.empty() ? none : text;
}

} // namespace

std::string DayPage::When() const
{
    // A day begun at "03-14 18:00" shows 20:15 bare that evening, and "03-15 02:30" with its date
    // after midnight.
    return TimeOn(mFrom.substr(0, 5));
}

// Null for a guid Start did not find in the household; the callers pass over it. The pointer goes
// into mTavs and holds only until Start clears the list.
DayPage::Tav* DayPage::Find(int guid)
{
    for (Tav& tav : mTavs)
        if (tav.guid == guid)
            return &tav;
    return nullptr;
}

void DayPage::Start()
{
    ++mDay;
    mTicks = 0;
    // Set before the tavs are made, because When reads it. mFiresBurning is not reset with the
    // rest, so a fire that burns across the change of day is not told again as a new one.
    mFrom = GameClock();
    mVisitors.clear();
    mWeather.clear();
    mFires.clear();
    mTreeErrors = 0;
    // Start and present funds begin equal and both sums at zero, which sets up the rule NoteTick
    // keeps: start + in - out = now.
    mFundsAtStart = mFundsNow = FundsOfHouse(mHouse);
    mFundsIn = mFundsOut = 0;
    // Notes already on the display belong to earlier days, so reading starts after the last of
    // them.
    mWishNotesSeen = GameStartup::GetWishesDisplay().notes.size();
    mTavs.clear();
    const Simulation::Socializing::RelationshipManager* relationships = GetRelationshipManager();
    for (const Neighbor* record : Members(mHouse))
    {
        Tav tav;
        tav.guid = record->GetGUID();
        tav.name = NameOf(record);
        tav.stage = record->GetTavType();
        for (int i = 0; i < 6; ++i)
            tav.lowestAt[i] = When();
        // Levels stay 0 without a skill manager. skillsAtStart has room for 14 levels, so
        // kSkillCount must not go above that.
        if (const Simulation::Skills::SkillManager* skills = Simulation::Skills::GetSkillManager(record))
            for (int skill = 0; skill < Simulation::Skills::kSkillCount; ++skill)
                tav.skillsAtStart[skill] = skills->GetCurrentLevel(skill);
        if (const Simulation::Careers::PersonCareerManager* careers =
                Simulation::Careers::GetPersonCareerManager(record))
            for (int slot = 0; slot < 2; ++slot)
            {
                // Slot 0 is the main job and slot 1 the part-time one, here and in WriteTav.
                tav.careersAtStart[slot] = careers->GetCareerID(slot == 1);
                tav.levelsAtStart[slot] = careers->GetJobLevel(slot == 1);
            }
        // The record may stand on either side of a pair, so the other side is taken; a pair
        // without it gives null and is skipped. A name missing from this map at the day's end is
        // told as newly met.
        if (relationships)
            for (const Simulation::Socializing::Relationship* pair : relationships->GetAllRelationships())
                if (const Neighbor* other = pair->GetTav1() == record   ? pair->GetTav2()
                                            : pair->GetTav2() == record ? pair->GetTav1()
                                                                        : nullptr)
                    tav.likingAtStart[NameOf(other)] = {true, static_cast<int>(pair->GetLTR().GetLiking())};
        mTavs.push_back(std::move(tav));
    }
}

// Adds one sample to the tav's day. person is null when the tav is not among the persons in the
// house; work, needs and mood are still noted, as their managers are found through the record,
// while lots and actions need the person.
void DayPage::NoteTav(Tav& tav, const Neighbor& record, cXPerson* person, int ticks)
{
    const Simulation::Careers::PersonCareerManager* careers = Simulation::Careers::GetPersonCareerManager(&record);
    tav.atWorkNow = careers && careers->IsAtWork();
    if (tav.atWorkNow)
    {
        // Has to come before the ticks are added, as a zero sum marks the first sample at work.
        // Two spells of work read as one span from the first start to the last end, but the sum
        // holds only the ticks at work.
        if (tav.ticksAtWork == 0)
            tav.workFrom = When();
        tav.workTo = When();
        tav.ticksAtWork += ticks;
        tav.school = careers->IsInSchoolCareer();
    }
    tav.lotNow.clear();
    if (person)
    {
        const AbstractLot* lot = person->GetCurrentLot();
        tav.lotNow = lot && lot->GetLogicalLotID() > 0 ? LotName(lot->GetName()) : "the street";
        auto at = std::find_if(tav.lots.begin(), tav.lots.end(),
                               [&](const auto& visited) { return visited.first == tav.lotNow; });
        // New lots go to the end, which keeps the order of first visits. The iterator is taken
        // from insert because the vector may have moved its elements.
        if (at == tav.lots.end())
            at = tav.lots.insert(tav.lots.end(), {tav.lotNow, 0});
        at->second += ticks;
        // What it runs, by the interaction's id: its name is read once.
        const ::Interaction* current = person->IsIdle() ? nullptr : person->GetCurrentAction();
        const unsigned int id = current ? current->GetUniqueID() : 0;
        // Name and meal are worked out only when the id changes, with 0 for idle. A dinner that
        // runs over 200 samples is therefore one meal, and all its ticks go to the name read at
        // its beginning.
        if (id != tav.running.id)
        {
            tav.running = {id, current ? ActionName(*current) : std::string(), current && IsMeal(*current)};
            if (tav.running.meal)
                tav.meals.emplace_back(tav.running.name, When());
        }
        if (id != 0)
            tav.doing[tav.running.name] += ticks;
    }
    if (const Simulation::CommodityManager* motives = Simulation::GetCommodityManager(&record))
        for (int i = 0; i < 6; ++i)
        {
            const int value = static_cast<int>(motives->GetCommodity(kReportedMotives[i]));
            // The first sample counts whatever its value: lowest begins at 0, so a need that
            // stayed above 0 would otherwise never be noted. The strict comparison keeps the
            // earliest time of an equal low.
            if (!tav.seen || value < tav.lowest[i])
            {
                tav.lowest[i] = value;
                tav.lowestAt[i] = When();
            }
        }
    if (const Simulation::Mood::MoodManager* mood = Simulation::Mood::GetMoodManager(&record))
    {
        tav.moodNow = mood->GetMoodValue();
        tav.moodLow = tav.seen ? std::min(tav.moodLow, tav.moodNow) : tav.moodNow;
        tav.moodHigh = tav.seen ? std::max(tav.moodHigh, tav.moodNow) : tav.moodNow;
    }
    // Set last, because needs and mood above both ask whether this is the first sample.
    tav.seen = true;
}

void DayPage::NoteWishes()
{
    // The display keeps its latest notes: a long list loses its older half.
    const auto& notes = GameStartup::GetWishesDisplay().notes;
    // A list shorter than the count already read has been trimmed, so the index moves down by the
    // dropped half, stopping at 0, to point at the first unread note again.
    if (notes.size() < mWishNotesSeen)
        mWishNotesSeen =
            mWishNotesSeen > Simulation::kStandInKept / 2 ? mWishNotesSeen - Simulation::kStandInKept / 2 : 0;
    Neighborhood* town = GetNeighborhood();
    for (; mWishNotesSeen < notes.size(); ++mWishNotesSeen)
    {
        const auto& note = notes[mWishNotesSeen];
        if (note.what != GameStandIns::HeadlessWishesDisplay::kFulfilled)
            continue;
        const Neighbor* record = town ? town->FindNeighborByID(note.record) : nullptr;
        // Wishes of persons outside the household find no Tav here and are dropped.
        if (Tav* tav = record ? Find(record->GetGUID()) : nullptr)
        {
            char wish[16];
            Snprintf(wish, sizeof wish, "%04X", static_cast<unsigned>(note.eventId));
            tav->fulfilled.push_back(wish);
        }
    }
}

void DayPage::NoteTick(int ticks, const std::vector<cXPerson*>& persons, const std::vector<std::pair<int, int>>& fires)
{
    mTicks += ticks;
    const std::vector<const Neighbor*> members = Members(mHouse);
    for (const Neighbor* record : members)
    {
        Tav* tav = Find(record->GetGUID());
        if (!tav)
            continue;
        cXPerson* person = nullptr;
        for (cXPerson* in : persons)
            if (in->GetNeighbor() == record)
                person = in;
        NoteTav(*tav, *record, person, ticks);
    }
    for (cXPerson* person : persons)
    {
        // Anyone who is not a member is a visitor, a person without a record too. Visitors are
        // told apart by name only, so two of the same name give one entry.
        const Neighbor* record = person->GetNeighbor();
        if (record && std::find(members.begin(), members.end(), record) != members.end())
            continue;
        const std::string name = PersonName(person);
        if (std::find(mVisitors.begin(), mVisitors.end(), name) == mVisitors.end())
            mVisitors.push_back(name);
    }
    if (const WeatherManager* weather = WeatherManager::Get())
    {
        const char* state = WeatherControl::ms_szWeatherStateNames[weather->GetWeatherState()];
        // Only a change adds an entry. The stored state is a std::string, so this compares the
        // text and not the pointers.
        if (mWeather.empty() || mWeather.back().first != state)
            mWeather.emplace_back(state, When());
    }
    // Sees the net change since the last look: 500 to 620 adds 120 to in, then 620 to 600 adds 20
    // to out, and 500 + 120 - 20 is 600. Income and a bill within one tick offset each other.
    const int funds = FundsOfHouse(mHouse);
    (funds > mFundsNow ? mFundsIn : mFundsOut) += std::abs(funds - mFundsNow);
    mFundsNow = funds;
    // A rise in the count is a new fire, told with the tile of the last one in the list. Counts of
    // 0, 1, 1, 0, 1 give two entries.
    if (fires.size() > mFiresBurning)
    {
        char text[64];
        Snprintf(text, sizeof text, "a fire at %s at tile %d %d", When().c_str(), fires.back().first,
                 fires.back().second);
        mFires.push_back(text);
    }
    mFiresBurning = fires.size();
    NoteWishes();
}

void DayPage::WriteTav(const Tav& tav) const
{
    // Looked up afresh, and null if the guid has no record any more. What was sampled is still
    // printed then, and the parts that need a live manager fall back to words such as "none" or
    // "no change".
    const Neighbor* record = GUIDToNeighbor(tav.guid);
    // Where it went, the longest stay first.
    std::vector<std::pair<std::string, int>> lots = tav.lots;
    std::stable_sort(lots.begin(), lots.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    const std::string home = HomeLot(mHouse);
    std::string places;
    for (const auto& [lot, ticks] : lots)
        places += (places.empty() ? "at " : ", at ") + (lot == home ? std::string("home") : lot) + " " + Span(ticks);
    const Simulation::Careers::PersonCareerManager* careers =
        record ? Simulation::Careers::GetPersonCareerManager(record) : nullptr;
    std::string work;
    const bool pupil = careers && careers->IsInSchoolCareer();
    const std::string job =
        careers && record && !pupil && !careers->IsUnemployed(false)
            ? " (" + CareerWords(*record, careers->GetCareerID(false), careers->GetJobLevel(false)) + ")"
            : std::string();
    // Time spent at work wins over the present state, so a tav that lost its job today still went
    // to work. tav.school was noted while it was there; pupil is what holds now.
    if (tav.ticksAtWork > 0)
        work = std::string(tav.school ? "went to school" : "went to work") + job + " from " + tav.workFrom + " to " +
               tav.workTo + " (" + Span(tav.ticksAtWork) + ")";
    else if (!careers || careers->IsUnemployed())
        work = "has no job";
    else
        work = (pupil ? "did not go to school" : "did not go to work") + job;
    EmitPage("  %s (%s): %s; %s\n", tav.name.c_str(),
             tav.stage >= 0 && tav.stage <= 5 ? kStageNames[tav.stage] : "unknown",
             places.empty() ? "out of the house all day" : places.c_str(), work.c_str());

    std::vector<std::pair<std::string, int>> doing(tav.doing.begin(), tav.doing.end());
    // The entries come out of a map sorted by name, and the stable sort keeps that order among
    // equal times.
    std::stable_sort(doing.begin(), doing.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::string most;
    for (std::size_t i = 0; i < doing.size() && i < 3; ++i)
        most += (most.empty() ? "" : ", ") + doing[i].first + " " + Span(doing[i].second);
    std::vector<std::string> meals;
    for (const auto& [meal, at] : tav.meals)
        meals.push_back(meal + " at " + at);
    EmitPage("    did most: %s; meals: %s\n", most.empty() ? "nothing" : most.c_str(), List(meals, "none").c_str());

    std::string needs;
    for (int i = 0; i < 6; ++i)
        needs += (needs.empty() ? "" : ", ") + std::string(kMotiveNames[i]) + " " + std::to_string(tav.lowest[i]) +
                 " at " + tav.lowestAt[i];
    EmitPage("    needs at their lowest: %s\n", needs.c_str());

    std::vector<std::string> skills;
    if (const Simulation::Skills::SkillManager* manager =
            record ? Simulation::Skills::GetSkillManager(record) : nullptr)
        for (int skill = 0; skill < Simulation::Skills::kSkillCount; ++skill)
            if (const int level = manager->GetCurrentLevel(skill); level > tav.skillsAtStart[skill])
                skills.push_back(std::string(kSkillNames[skill]) + " " + std::to_string(tav.skillsAtStart[skill]) +
                                 " -> " + std::to_string(level));
    // Promotions, and the jobs taken and left.
    std::vector<std::string> promotions;
    // Same career at another level is a promotion or demotion. With no job now, the one held at
    // the start is told as left. Any other change is a job taken, also when it replaced another
    // one.
    for (int slot = 0; careers && record && slot < 2; ++slot)
    {
        const int career = careers->GetCareerID(slot == 1);
        const int level = careers->GetJobLevel(slot == 1);
        const int before = tav.careersAtStart[slot];
        if (career == before && level == tav.levelsAtStart[slot])
            continue;
        const char* kind = slot == 1 ? "part-time " : "";
        if (career == before)
            promotions.push_back(std::string(level > tav.levelsAtStart[slot] ? "promoted to " : "demoted to ") +
                                 CareerWords(*record, career, level));
        else if (careers->IsUnemployed(slot == 1))
            promotions.push_back(std::string("left the ") + kind + "job " +
                                 CareerWords(*record, before, tav.levelsAtStart[slot]));
        else
            promotions.push_back(std::string("took a ") + kind + "job: " + CareerWords(*record, career, level));
    }
    EmitPage("    mood %d to %d, %d at the end; skills gained: %s; career: %s; wishes fulfilled: %s\n", tav.moodLow,
             tav.moodHigh, tav.moodNow, List(skills, "none").c_str(), List(promotions, "no change").c_str(),
             List(tav.fulfilled, "none").c_str());

    std::vector<std::string> changed;
    if (const Simulation::Socializing::RelationshipManager* relationships = GetRelationshipManager(); record)
        for (const Simulation::Socializing::Relationship* pair :
             relationships ? relationships->GetAllRelationships() : decltype(relationships->GetAllRelationships()){})
        {
            const Neighbor* other = pair->GetTav1() == record   ? pair->GetTav2()
                                    : pair->GetTav2() == record ? pair->GetTav1()
                                                                : nullptr;
            if (!other)
                continue;
            const int liking = static_cast<int>(pair->GetLTR().GetLiking());
            const auto before = tav.likingAtStart.find(NameOf(other));
            // Known pairs are told only when the liking's whole number moved, as in "40 -> 45".
            if (before == tav.likingAtStart.end())
                changed.push_back(std::string(NameOf(other)) + " met, liking " + std::to_string(liking));
            else if (before->second.second != liking)
                changed.push_back(std::string(NameOf(other)) + " " + std::to_string(before->second.second) + " -> " +
                                  std::to_string(liking));
        }
    EmitPage("    relationships: %s\n", List(changed, "none changed").c_str());
}

void DayPage::Write()
{
    std::string weather;
    // The first state carries no time: two states give "A, B from 14:10", a single one "A
    // throughout".
    for (const auto& [state, from] : mWeather)
        weather += weather.empty() ? state : ", " + state + " from " + from;
    if (mWeather.size() == 1)
        weather += " throughout";
    EmitPage("Day %d: %s to %s; weather %s\n", mDay, mFrom.c_str(), GameClock().c_str(),
             weather.empty() ? "unknown" : weather.c_str());
    // A copy, so that stranded tavs and tree errors can join the fires on the page without
    // changing mFires.
    std::vector<std::string> wrong = mFires;
    const std::string home = HomeLot(mHouse);
    for (const Tav& tav : mTavs)
    {
        WriteTav(tav);
        // Neither at home nor at work as the day ends: it is stranded.
        if (!tav.lotNow.empty() && tav.lotNow != home && !tav.atWorkNow)
            wrong.push_back(tav.name + " is stranded at " + tav.lotNow);
    }
    EmitPage("  Others out and about: %s\n", List(mVisitors, "nobody").c_str());
    EmitPage("  Household: funds %d -> %d, in %lld, out %lld\n", mFundsAtStart, mFundsNow, mFundsIn, mFundsOut);
    if (mTreeErrors > 0)
        wrong.push_back(std::to_string(mTreeErrors) + " ticks with a tree error");
    EmitPage("  Went wrong: %s\n", List(wrong, "nothing").c_str());
    // Has to come last: it clears what the page was printed from and takes the next day's
    // baseline. HasTicks is false from here until ticks are noted again.
    Start();
}
