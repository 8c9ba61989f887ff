/*
 * Turns skill points into levels and carries out what a gain sets off. The shared table is parsed
 * once into SkillData rows, and a SkillManager picks up its rows when it is built, so parsing has
 * to come first. Gains go through SkillManager::AddSkillPoints to one Skill, which checks age and
 * maximum, scales and clamps the points, then compares levels before and after to raise events,
 * notices, topics and wishes. Saving streams raw points and a flag map; levels are computed from
 * the points.
 */
#include "simulation/person/motives/SkillManager.h"

#include "simulation/base/common/SimCoreStatics.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/objects/services/RecordManagers.h"
#include "simulation/person/motives/EventManager.h"
#include "simulation/person/services/MoodServices.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/services/HouseholdServices.h"
#include "simulation/town/services/NeighborhoodServices.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace Simulation::Skills
{

namespace
{

constexpr int kNoRowId = 100;
constexpr unsigned char kMissingMaximum = 10;
// Added to the multiplier for each Logic level: level 4 adds 0.1.
constexpr float kLogicBoostPerLevel = 0.025f;
// An Athletic level of this or more raises its own event beside the level-up.
constexpr int kAthleticMasteryLevel = 10;
// EventID has no enumerator for this number, so it is cast when raised.
constexpr int kEventAthleticMastery = 46;
constexpr int kFirstFlagMapVersion = 172;
// Saves below this version hold no skill points, and those below the flag map version hold no
// flags; DoStream skips what is absent.
constexpr int kFirstSkillsVersion = 137;
constexpr int kMasteryLevel = 10;

// The lifetime reward that speeds every skill up by its custom value.
constexpr int kFastLearnerReward = 5;

// The tutorials of the first points and of the first level.
constexpr int kSkillsTutorial = 19;
constexpr const char* kSkillsTutorialKey = "tutorial.skills";
constexpr int kSkillUnlockedTutorial = 20;
constexpr const char* kSkillUnlockedTutorialKey = "tutorial.skillunlocked";
constexpr const char* kShowProgressTree = "Skill - Show Progress";

// The wishes a gain and a level-up tell.
constexpr unsigned short kWishSkillPoints = 35230;
constexpr unsigned short kWishFirstLevel = 23847;
constexpr unsigned short kWishLevelUp = 45135;
constexpr unsigned short kWishLevel = 62317;
constexpr unsigned short kWishMastery = 24784;

void NotifyWish(Neighbor* owner, unsigned short wish, int skill, int value = 0)
{
    Wishes::Notification notification;
    notification.id = wish;
    notification.param = static_cast<short>(skill + 1);
    notification.value = value;
    GetNeighborhoodServices().NotifyWishes(owner, notification);
}

bool HasFastLearner(const Neighbor* owner)
{
    // The cast gives null for a manager of another class, which then counts as having no reward.
    const auto* rewards =
        owner ? dynamic_cast<const LifetimeRewardManager*>(owner->GetLifetimeRewardManager()) : nullptr;
    return rewards && rewards->HasLifetimeReward(kFastLearnerReward);
}

// Whether the record belongs to the household of the person the player
// directs.
bool IsInActiveHousehold(const Neighbor* owner)
{
    const Neighbor* selected = GetHouseholdServices().GetSelectedRecord();
    // The check on the owner's family matters: without it two records that both lack a family
    // would match. The owner itself must not be null.
    return selected && owner->GetFamily() && selected->GetFamily() == owner->GetFamily();
}

// Runs a tree of the person's own object with the parameters.
void RunPersonTree(Neighbor* owner, const char* tree, short first, short second)
{
    // A record without an object in the world runs nothing.
    cXObject* person = owner ? owner->GetPerson() : nullptr;
    if (!person)
        return;
    short params[4] = {first, second, 0, 0};
    person->RunTree(person->GetBehavior(), person->GetID(), tree, params);
}

bool IsSkill(int skill)
{
    return skill >= 0 && skill < kSkillCount;
}

// The whole points a skill holds. Points come from saves too: a value
// beyond the integers truncates to the nearest end instead of overflowing.
long long WholePoints(float points)
{
    // Both tests are written negated so that a value that is not a number fails the first one and
    // gives INT_MIN instead of reaching the cast.
    if (!(points > static_cast<float>(INT_MIN)))
        return INT_MIN;
    if (!(points < static_cast<float>(INT_MAX)))
        return INT_MAX;
    return static_cast<long long>(points);
}

} // namespace

const char* const gkSkillupTNSTreeName = "Skill Levelup TNS";

// Rows are shared pointers, so a Skill keeps its row alive even after the table is destroyed.
std::map<int, std::shared_ptr<const SkillData>>* SkillManager::smSkillData = nullptr;
bool SkillManager::mSkillDataInitialized = false;

// ---------------------------------------------------------------- Skill

Skill::Skill(Neighbor* owner, SkillManager* manager, std::shared_ptr<const SkillData> row)
    : mpOwner(owner), mpManager(manager), mpRow(std::move(row))
{
}

int Skill::GetSkillID() const
{
    return mpRow ? mpRow->id : kNoRowId;
}

unsigned char Skill::GetMaximumLevel() const
{
    if (!mpRow)
        return kMissingMaximum;
    const bool child = mpOwner && mpOwner->GetTavType() == Neighbor::kChild;
    return static_cast<unsigned char>(child ? mpRow->childMaxLevel : mpRow->maxLevel);
}

// Fills kLevels running totals, so out needs that many entries. Levels from maxLevel on repeat the
// last total: costs 100, 200, 300 with maxLevel 2 give 100, 300, 300.
void Skill::GetAccumulatedLevelPoints(unsigned int* out, unsigned char maxLevel) const
{
    unsigned int total = 0;
    for (int i = 0; i < SkillsDataRow::kLevels; ++i)
    {
        if (mpRow && i < maxLevel)
            total += static_cast<unsigned int>(mpRow->levelPoints[i]);
        out[i] = total;
    }
}

unsigned char Skill::GetCurrentLevel() const
{
    if (!mpRow)
        return 0;
    const unsigned char maximum = GetMaximumLevel();
    unsigned int accumulated[SkillsDataRow::kLevels];
    GetAccumulatedLevelPoints(accumulated, maximum);
    // Searches down from the top, so the first total reached is the highest level held. With
    // totals 100 and 300, 150 points give level 1.
    for (int level = maximum; level >= 1; --level)
        if (mPoints >= static_cast<float>(accumulated[level - 1]))
            return static_cast<unsigned char>(level);
    return 0;
}

short Skill::GetCurrentLevelProgress() const
{
    const unsigned char level = GetCurrentLevel();
    const unsigned char maximum = GetMaximumLevel();
    // At the maximum there is no next level to measure against, so progress is 0.
    if (level >= maximum)
        return 0;
    unsigned int accumulated[SkillsDataRow::kLevels];
    GetAccumulatedLevelPoints(accumulated, maximum);
    long long need = accumulated[level];
    long long have = WholePoints(mPoints);
    // Measures from the start of the current level. With totals 100 and 300 and 150 points, need
    // is 200 and have is 50, which gives 25 percent.
    if (level > 0)
    {
        need -= accumulated[level - 1];
        have -= accumulated[level - 1];
    }
    // A level that costs nothing would otherwise divide by zero.
    if (need <= 0)
        return 0;
    return static_cast<short>(have * 100 / need);
}

int Skill::GetCategory() const
{
    int category = 0;
    for (int n = 0; mpRow && n < SkillsDataRow::kCategories; ++n)
        if (mpRow->category[n])
            category |= 1 << n;
    return category;
}

// Builds a mask that is tested against the owner's GetAgeType. Column n sets bit n + 1, so the
// first column gives 2 and bit 0 stays clear. Without a row the mask is 0, which makes
// AddSkillPoints refuse any gain.
int Skill::GetAvailableAgeGroup() const
{
    int ages = 0;
    for (int n = 0; mpRow && n < SkillsDataRow::kAgeGroups; ++n)
        if (mpRow->ages[n])
            ages |= 1 << (n + 1);
    return ages;
}

float Skill::ComputeMultiplier() const
{
    // The bonuses are added to each other, not multiplied: a sum of 1.0 with Logic at level 4
    // becomes 1.1.
    float multiplier = mMultiplier + (mpManager ? mpManager->GetOverallSkillMultiplier() : 1.0f);
    if (IsBoostByLogicSkill() && mpManager)
        multiplier += kLogicBoostPerLevel * static_cast<float>(mpManager->GetCurrentLevel(kLogic));
    if (HasFastLearner(mpOwner))
        multiplier += kLayoutLifetimeRewards[kFastLearnerReward].customValue;
    return multiplier;
}

void Skill::AddSkillPoints(float amount, bool useMultiplier, bool showProgress)
{
    if (!mpOwner || (GetAvailableAgeGroup() & mpOwner->GetAgeType()) == 0)
        return;
    const unsigned char oldLevel = GetCurrentLevel();
    const unsigned char maximum = GetMaximumLevel();
    // A skill at its maximum ignores further amounts, negative ones included. This also stops a
    // skill whose maximum is 0, so maximum - 1 below is a valid index.
    if (oldLevel == maximum)
        return;
    MoodServices& mood = GetMoodServices();
    const bool selected = mood.IsSelectedPerson(mpOwner);
    // Has to be tested before the points are added, as zero points mark a skill not yet begun.
    if (selected && mPoints == 0.0f)
        mood.ShowTutorial(kSkillsTutorial, kSkillsTutorialKey);
    const float before = mPoints;
    mPoints += amount * (useMultiplier ? ComputeMultiplier() : 1.0f);
    WishNotify(oldLevel);
    if (mpRow)
    {
        unsigned int accumulated[SkillsDataRow::kLevels];
        GetAccumulatedLevelPoints(accumulated, maximum);
        // Points stop at the total of the owner's own maximum, the lower one for a child, and a
        // negative amount cannot take them below 0.
        mPoints = std::clamp(mPoints, 0.0f, static_cast<float>(accumulated[maximum - 1]));
    }
    // Compared after the clamp, so an amount that raised nothing shows no progress.
    if (showProgress && mPoints > before && selected)
        RunPersonTree(mpOwner, kShowProgressTree, static_cast<short>(GetSkillID()), 0);
    // Needs the level taken before the gain and the clamped points, so it comes last.
    UpdateOnSkillIncrease(oldLevel);
}

void Skill::WishNotify(unsigned char level)
{
    // Gains below level 1 are not told here; reaching the first level is told by
    // WishNotifySkillUp.
    if (level != 0)
        NotifyWish(mpOwner, kWishSkillPoints, GetSkillID());
}

// Called once per gain, however many levels it crossed. Going from 0 to 3 tells the first-level
// wish and then level 3, with no word of 1 or 2.
void Skill::WishNotifySkillUp(unsigned char oldLevel, unsigned char newLevel)
{
    const int id = GetSkillID();
    NotifyWish(mpOwner, oldLevel == 0 ? kWishFirstLevel : kWishLevelUp, id);
    NotifyWish(mpOwner, kWishLevel, id, newLevel);
    if (newLevel >= kMasteryLevel)
        NotifyWish(mpOwner, kWishMastery, id);
}

void Skill::AddSkillTopic(bool firstLevel, int skill)
{
    int topic = 0;
    // Athletic, Cooking and Fishing open a topic on the first level alone, while the skills tested
    // without firstLevel do so at each level-up. A topic of 0 means none.
    if (firstLevel && skill == kAthletic)
        topic = 36;
    else if (firstLevel && skill == kCooking)
        topic = 141;
    else if (firstLevel && skill == kFishing)
        topic = 142;
    else if (skill == kCharisma)
        topic = 190;
    else if (skill == kGuitar)
        topic = 35;
    else if (skill == kPainting)
        topic = 33;
    else if (skill == kWriting)
        topic = 34;
    if (topic != 0)
        GetMoodServices().AddTopic(mpOwner, topic);
}

void Skill::UpdateOnSkillIncrease(unsigned char oldLevel)
{
    const unsigned char level = GetCurrentLevel();
    // Also ends here when a negative amount lowered the level, so a loss raises no event.
    if (level <= oldLevel)
        return;
    const int id = GetSkillID();
    if (Events::EventManager* bus = Events::GetEventManager())
    {
        cXObject* person = mpOwner->GetPerson();
        // The sub-id is the skill, not the level, so a listener that needs the level has to ask
        // for it. Listeners run before this call returns, and the points are already updated by
        // then. The person may be null.
        bus->Notify(Events::kEventSkillLevel, static_cast<unsigned int>(id), person);
        if (level >= kAthleticMasteryLevel && id == kAthletic)
            bus->Notify(static_cast<Events::EventID>(kEventAthleticMastery), static_cast<unsigned int>(id), person);
    }
    if (id == kGuitar)
        mpOwner->UpdateCompositionKnowledge();
    else if (id == kCooking)
        mpOwner->UpdateRecipeKnowledge();
    // The notice goes to members of the active household, but the first-level tutorial below needs
    // the selected person.
    if (mpRow && !mpRow->NoLevelUpNotice() && IsInActiveHousehold(mpOwner))
    {
        MoodServices& mood = GetMoodServices();
        if (level == 1 && mood.IsSelectedPerson(mpOwner))
            mood.ShowTutorial(kSkillUnlockedTutorial, kSkillUnlockedTutorialKey);
        RunPersonTree(mpOwner, gkSkillupTNSTreeName, static_cast<short>(id), static_cast<short>(level));
    }
    AddSkillTopic(oldLevel == 0, id);
    WishNotifySkillUp(oldLevel, level);
}

void Skill::DoStream(ReconBuffer* stream, int)
{
    unsigned int bits = 0;
    // The float travels as its 32 raw bits, copied with memcpy so the value is kept exactly.
    std::memcpy(&bits, &mPoints, sizeof bits);
    stream->Recon32(&bits);
    // Writing is finished at this point; what follows checks a value just read.
    if (!stream->IsReading() || stream->Failed())
        return;
    float points = 0.0f;
    std::memcpy(&points, &bits, sizeof points);
    // An infinite or undefined value would upset the level comparisons, so it is refused and the
    // old points stay. A finite value outside the range is accepted, since GetCurrentLevel stops
    // at the maximum.
    if (!std::isfinite(points))
    {
        stream->Refuse(EReadCode::kBadValue, "skill %d points are not a number", GetSkillID());
        return;
    }
    mPoints = points;
}

// ---------------------------------------------------------------- SkillManager

namespace
{
// What the skill manager passes as its class, so a record's manager is known
// for one without a dynamic_cast.
const char kSkillManagerClass = 0;
} // namespace

SkillManager::SkillManager(Neighbor* owner) : NeighborManager(kSkill, &kSkillManagerClass), mpOwner(owner)
{
    // Each id gets a Skill even when the table has no row for it, which lets other loops use
    // mSkills without null checks. The row is looked up here and not again: a manager built before
    // parsing keeps skills that cannot gain points.
    for (int skill = 0; skill < kSkillCount; ++skill)
    {
        std::shared_ptr<const SkillData> row;
        if (smSkillData)
            if (auto found = smSkillData->find(skill); found != smSkillData->end())
                row = found->second;
        mSkills[skill] = std::make_unique<Skill>(owner, this, std::move(row));
    }
}

SkillManager::~SkillManager() = default;

void SkillManager::ParseSkillData()
{
    ObjectFolder* folder = GetObjectFolder();
    ParseSkillData(folder ? folder->GetObjectsDatabase() : nullptr);
}

void SkillManager::ParseSkillData(const EQTableSet* tables)
{
    if (mSkillDataInitialized)
        return;
    if (!smSkillData)
        smSkillData = new std::map<int, std::shared_ptr<const SkillData>>;
    // Without tables the map exists but stays empty and the flag stays false, so a later call can
    // still parse.
    if (!tables)
        return;
    mSkillDataInitialized = true;
    // Rows shorter than the layout, or reaching past the image, leave every
    // skill without a row rather than some half read.
    const ERQCheckedTable<SkillsDataRow> table(tables);
    const unsigned int count = table.rowCount();
    for (unsigned int i = 0; i < count; ++i)
    {
        const SkillsDataRow row = table[i];
        const int id = row.Id();
        const int maximum = row.MaxLevel();
        const int childMaximum = row.ChildMaxLevel();
        // The first accepted row for an id wins; later duplicates are passed over.
        if (WhyRowIsSkipped(row) || smSkillData->count(id) != 0)
            continue;
        auto data = std::make_shared<SkillData>();
        data->id = id;
        for (int n = 0; n < SkillsDataRow::kCategories; ++n)
            data->category[n] = row.U8(SkillsDataRow::kCategoryOffset + static_cast<unsigned int>(n)) != 0;
        data->logicBoost = row.U8(SkillsDataRow::kLogicBoostOffset) != 0;
        data->maxLevel = maximum;
        data->childMaxLevel = childMaximum;
        for (int n = 0; n < SkillsDataRow::kLevels; ++n)
            data->levelPoints[n] = row.I32(SkillsDataRow::kLevelPointsOffset + 4 * static_cast<unsigned int>(n));
        for (int n = 0; n < SkillsDataRow::kAgeGroups; ++n)
            data->ages[n] = row.U8(SkillsDataRow::kAgeOffset + static_cast<unsigned int>(n)) != 0;
        data->icon = row.Icon();
        data->nameKey = row.NameKey();
        data->descriptionKey = row.DescriptionKey();
        (*smSkillData)[id] = std::move(data);
    }
}

// Returns null for a usable row and otherwise the reason, so the parser can test the result like a
// flag.
const char* SkillManager::WhyRowIsSkipped(const SkillsDataRow& row)
{
    if (!IsSkill(row.Id()))
        return "no skill id";
    if (row.MaxLevel() >= 11)
        return "maximum level above 10";
    if (row.ChildMaxLevel() > row.MaxLevel())
        return "children's maximum above the maximum";
    return nullptr;
}

// Clearing the flag as well allows another parse. Managers built before that parse get no rows.
void SkillManager::DestroySkillTable()
{
    delete smSkillData;
    smSkillData = nullptr;
    mSkillDataInitialized = false;
}

// The table keeps ownership of the row, so the pointer should not be held past DestroySkillTable.
const SkillData* SkillManager::GetSkillQData(int skill)
{
    if (!smSkillData)
        return nullptr;
    auto found = smSkillData->find(skill);
    return found != smSkillData->end() ? found->second.get() : nullptr;
}

Skill* SkillManager::GetSkill(int skill) const
{
    // This range check is what lets the forwarding methods below take any id and fall back to a
    // default.
    return IsSkill(skill) ? mSkills[skill].get() : nullptr;
}

void SkillManager::AddSkillPoints(int skill, float points, bool useMultiplier, bool showProgress)
{
    if (Skill* target = GetSkill(skill))
        target->AddSkillPoints(points, useMultiplier, showProgress);
}

unsigned char SkillManager::GetCurrentLevel(int skill) const
{
    const Skill* target = GetSkill(skill);
    return target ? target->GetCurrentLevel() : 0;
}

unsigned char SkillManager::GetMaximumLevel(int skill) const
{
    const Skill* target = GetSkill(skill);
    return target ? target->GetMaximumLevel() : kMissingMaximum;
}

short SkillManager::GetCurrentLevelProgress(int skill) const
{
    const Skill* target = GetSkill(skill);
    return target ? target->GetCurrentLevelProgress() : 0;
}

int SkillManager::GetCategory(int skill) const
{
    const Skill* target = GetSkill(skill);
    return target ? target->GetCategory() : 0;
}

int SkillManager::GetAvailableAgeGroup(int skill) const
{
    const Skill* target = GetSkill(skill);
    return target ? target->GetAvailableAgeGroup() : 0;
}

bool SkillManager::CanTakeClass(int skill) const
{
    // The same age test that AddSkillPoints applies before it accepts a gain.
    return mpOwner && (GetAvailableAgeGroup(skill) & mpOwner->GetAgeType()) != 0;
}

int SkillManager::GetNumberOfSkillsPocessed() const
{
    int count = 0;
    for (const auto& skill : mSkills)
        if (skill->GetCurrentLevel() >= 1)
            ++count;
    return count;
}

// The factor scales the hourly points: 60 points with a factor of 0.5 ask for 30, before the
// skill's own multiplier. An increment whose id is not a skill is dropped by GetSkill.
void SkillManager::HandlePassiveSkillIncrements(const std::vector<SkillIncrement>& increments, float factor)
{
    for (const SkillIncrement& increment : increments)
        AddSkillPoints(static_cast<int>(increment.mSkill), static_cast<float>(increment.mPoints) * factor, true, true);
}

bool SkillManager::GetSkillData(int skill, short kind, short* out) const
{
    int value = 0;
    bool known = true;
    switch (kind)
    {
    case 0:
        value = GetAvailableAgeGroup(skill);
        break;
    case 1:
        value = GetCurrentLevel(skill);
        break;
    case 2:
        value = GetCurrentLevelProgress(skill);
        break;
    case 3:
        value = GetMaximumLevel(skill);
        break;
    case 4:
        value = GetCategory(skill);
        break;
    default:
        known = false;
        break;
    }
    // An unknown kind still writes 0, so the caller's variable is set either way; the return value
    // tells the two apart.
    if (out)
        *out = static_cast<short>(value);
    return known;
}

void SkillManager::ChangeSkillMultiplier(int skill, float change)
{
    if (Skill* target = GetSkill(skill))
        target->ChangeSkillMultiplier(change);
}

float SkillManager::GetSkillMultiplier(int skill) const
{
    const Skill* target = GetSkill(skill);
    return target ? target->ComputeMultiplier() : 1.0f;
}

void SkillManager::DoStreamSkills(ReconBuffer* stream, int first, int count)
{
    // Points are stored without ids, so their place in the stream is the skill's number and the
    // order must stay fixed. A failure ends the loop, as later values would be read from the wrong
    // place.
    for (int skill = first; skill < first + count && IsSkill(skill) && !stream->Failed(); ++skill)
        mSkills[skill]->DoStream(stream, 0);
}

void SkillManager::DoStream(ReconBuffer* stream, int version)
{
    if (!stream || stream->Failed())
        return;
    // The points come before the flags in the stream, for reading and writing alike.
    if (version >= kFirstSkillsVersion)
        DoStreamSkills(stream, 0, kSkillCount);
    if (version < kFirstFlagMapVersion || stream->Failed())
        return;
    // When writing, this is the number of flags to follow; when reading, the stream replaces it.
    int count = static_cast<int>(mFlags.size());
    stream->Recon32(&count);
    if (stream->IsReading())
    {
        // An id and a flag: five bytes each.
        if (stream->Failed() || !stream->CheckCount(count, 5))
            return;
        for (int i = 0; i < count && !stream->Failed(); ++i)
        {
            int id = 0;
            bool flag = false;
            stream->Recon32(&id);
            stream->ReconBool(&flag);
            // A pair is stored after both halves were read, so a cut-off stream adds no half
            // entry. Entries are set over those already in the map, which is not cleared first.
            if (!stream->Failed())
                mFlags[id] = flag;
        }
        return;
    }
    for (auto& [id, flag] : mFlags)
    {
        // Map keys are const, and Recon32 takes a pointer it may write through, so a copy is
        // passed.
        int key = id;
        stream->Recon32(&key);
        stream->ReconBool(&flag);
    }
}

SkillManager* GetSkillManager(const Neighbor* record)
{
    NeighborManager* manager = record ? record->GetSkillManager() : nullptr;
    // Comparing the class tag's address settles the usual case cheaply. The dynamic_cast below
    // handles a manager with another tag and gives null for a null one.
    if (manager && manager->GetExactClass() == &kSkillManagerClass)
        return static_cast<SkillManager*>(manager);
    return dynamic_cast<SkillManager*>(manager);
}

} // namespace Simulation::Skills
