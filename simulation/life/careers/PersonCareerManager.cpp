/*
 * Runs the working life of one person: offering careers, joining and leaving them, changing level
 * and saving the result. There is room for one main and one part-time job; a flag picks between
 * them, and the member arrays use index 0 for main and 1 for part-time. Career, level and meters
 * are person data on the owner, while colleagues, raise flags and car pools live in the manager,
 * so a change often has to touch both. Selection only records a choice; JoinCareer fills a slot,
 * UpdateJobLevel alters it and LeaveCareer empties it.
 */
#include "simulation/life/careers/PersonCareerManager.h"

#include "simulation/base/save/ReconBuffer.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/life/careers/CareerScreens.h"
#include "simulation/life/opportunities/PersonOpportunityManager.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/person/motives/EventManager.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/household/InventoryItems.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/services/HouseholdServices.h"
#include "simulation/town/services/LifeServices.h"
#include "simulation/town/services/NeighborhoodServices.h"

#include <algorithm>
#include <set>

namespace Simulation
{
namespace Careers
{

namespace
{
using Data = CareerDataManager;

// Main and part-time person-data fields of one meaning.
int Field(int main, int partTime, bool isPartTime)
{
    return isPartTime ? partTime : main;
}

constexpr int kJoinTopic = 112;
constexpr int kDemotionTopic = 107;
constexpr int kPromotionTopic = 108;
constexpr int kNewBossTopic = 104;
constexpr int kJoinWishMain = 50318;
constexpr int kJoinWishPartTime = 43570;
constexpr int kQuitWish = 19428;
constexpr int kRetireWish = 50106;
constexpr int kLevelWish = 63116;
constexpr int kTopLevelWish = 22087;
constexpr int kCareerJoinedEvent = 4;
constexpr int kTopLevelTownEvent = 5;

// Pairs a career with a wish id that UpdateJobLevel sends to the whole household, not just to the
// worker, when the level in that career changes.
struct HouseholdNote
{
    int careerId;
    int note;
};
constexpr HouseholdNote kHouseholdNotes[] = {{2, 0xFBA3}, {5, 0xA02A}, {9, 0xCA6D}, {8, 0x425E}};

// The members of a record's household, the record itself when it has none.
std::vector<Neighbor*> HouseholdOf(Neighbor* record)
{
    // A null record gives an empty list. Members whose GUID finds no neighbor in the town are left
    // out, so callers get no null entries.
    std::vector<Neighbor*> members;
    Family* family = record ? record->GetFamily() : nullptr;
    Neighborhood* town = GetNeighborhood();
    if (family && town)
    {
        for (int i = 0; i < family->CountMembers(); ++i)
            if (const FamilyMember* member = family->GetIndexedMember(i))
                if (Neighbor* other = town->FindNeighborByGUID(member->guid))
                    members.push_back(other);
    }
    // The family list may lack the record, or there may be no family or town at all; adding it
    // here means a non-null record is in its own household exactly once.
    if (std::find(members.begin(), members.end(), record) == members.end() && record)
        members.push_back(record);
    return members;
}
} // namespace

namespace
{
// What the person's career manager passes as its class, so a record's
// manager is known for one without a dynamic_cast.
const char kPersonCareerManagerClass = 0;
} // namespace

// The address of the class tag, not its value, identifies the type, so the common case costs one
// comparison. A null record, a record without a manager and a manager of another type all give
// null, which callers must check.
PersonCareerManager* GetPersonCareerManager(const Neighbor* record)
{
    NeighborManager* manager = record ? record->GetCareerManager() : nullptr;
    if (manager && manager->GetExactClass() == &kPersonCareerManagerClass)
        return static_cast<PersonCareerManager*>(manager);
    return dynamic_cast<PersonCareerManager*>(manager);
}

PersonCareerManager::PersonCareerManager(Neighbor* owner)
    : NeighborManager(kCareer, &kPersonCareerManagerClass), mpOwner(owner)
{
    mTransport.SetNeighbor(owner);
    mTransport.SetAsCarPool();
    // A shared cell holding this pointer. The destructor sets the cell to null, so whoever keeps a
    // copy of the shared pointer can tell that the manager is gone.
    mSelf = std::make_shared<PersonCareerManager*>(this);
}

PersonCareerManager::~PersonCareerManager()
{
    // The selection screen was given this manager to report back to, so it has to drop the pointer
    // before the object goes away.
    GetCareerScreens().Forget(this);
    *mSelf = nullptr;
}

// Reads as 0 without an owner. Inside the members, Data(x) is this method while Data::x is the
// alias for CareerDataManager, because a name before :: is looked up only among types and
// namespaces.
short PersonCareerManager::Data(int index) const
{
    return mpOwner ? mpOwner->GetNeighborPersonData(index) : 0;
}

// Does nothing without an owner. Values are cut to 16 bits, so anything stored this way must fit a
// short.
void PersonCareerManager::SetData(int index, int value)
{
    if (mpOwner)
        mpOwner->SetNeighborPersonData(index, static_cast<short>(value));
}

int PersonCareerManager::GetCareerID(bool partTime) const
{
    return Data(Field(kCareerID, kPartTimeCareerID, partTime));
}

int PersonCareerManager::GetJobLevel(bool partTime) const
{
    return Data(Field(kJobLevel, kPartTimeJobLevel, partTime));
}

void PersonCareerManager::SetCareerID(bool partTime, int careerId)
{
    SetData(Field(kCareerID, kPartTimeCareerID, partTime), careerId);
}

void PersonCareerManager::SetJobLevel(bool partTime, int level)
{
    SetData(Field(kJobLevel, kPartTimeJobLevel, partTime), level);
}

// Looks the job up afresh from the stored career and level, so the result follows SetCareerID and
// SetJobLevel at once. It is an empty Job, which tests false, when there is no careers data, no
// career, or a level of 10 or more.
Job PersonCareerManager::GetCurrentJob(bool partTime) const
{
    const CareerDataManager* data = GetCareerDataManager();
    const int careerId = GetCareerID(partTime);
    const int level = GetJobLevel(partTime);
    if (!data || careerId == Data::cUnemployedCareerID || level >= 10)
        return Job();
    return data->GetJob(careerId, level);
}

// The main job wins if both slots hold the career. The 0 for a career the person is not in is also
// a valid level, so this cannot serve as a membership test.
int PersonCareerManager::GetCareerJobLevel(int careerId) const
{
    if (GetCareerID(false) == careerId)
        return GetJobLevel(false);
    if (GetCareerID(true) == careerId)
        return GetJobLevel(true);
    return 0;
}

bool PersonCareerManager::IsAtWork() const
{
    return Data(kAtWork) == 1;
}

bool PersonCareerManager::IsInDetention() const
{
    return Data(kInDetention) == 1;
}

bool PersonCareerManager::IsStayingAfterWork(bool partTime) const
{
    return Data(Field(kStayingAfterWork, kPartTimeStayingAfterWork, partTime)) == 1;
}

bool PersonCareerManager::IsWorkingPartTimeJob() const
{
    return IsWorkingPartTimeJob(CareerClock::Now());
}

// Being at work is one flag for both jobs, so the hour decides whether it is the part-time one.
bool PersonCareerManager::IsWorkingPartTimeJob(const CareerClock& clock) const
{
    const Job job = GetCurrentJob(true);
    if (!IsAtWork() || !job)
        return false;
    const int s = job.GetStartHour(true);
    const int e = (s + job.GetShiftHours(true)) % 24;
    const int h = clock.hour;
    // An end hour not after the start means the shift runs past midnight. Starting at 22 for 4
    // hours gives an end of 26 % 24 = 2, so hours 22, 23, 0 and 1 are inside.
    const bool inShift = e > s ? (h >= s && h < e) : (h >= s || h < e);
    // The window is stretched for early arrival and for the closing minute. With a shift from 10
    // to 14, it counts from 9:01 up to and including 14:00.
    return inShift || (h == s - 1 && clock.minute >= 1) || (h == e && clock.minute == 0);
}

int PersonCareerManager::GetTotalHourlySalary(bool partTime) const
{
    const Job job = GetCurrentJob(partTime);
    if (!job)
        return 0;
    // The school adjustment is shared by both jobs, while the bonus belongs to the slot. Without a
    // job the total is 0, whatever the adjustment holds.
    return Data(kSchoolPayAdjustment) + Data(Field(kSalaryBonus, kPartTimeSalaryBonus, partTime)) + job.GetHourlyWage();
}

bool PersonCareerManager::IsRaiseAvailableWhenAskedFor(bool partTime) const
{
    if (IsUnemployed(partTime))
        return false;
    // Someone in the school career who is younger than a young adult cannot ask for a raise in the
    // main slot; a part-time job is not held back by this.
    if (!partTime && IsInSchoolCareer() && mpOwner && mpOwner->GetAgeType() < Neighbor::kAgeYoungAdult)
        return false;
    // One raise per level: the flag is cleared by UpdateJobLevel and when the slot is reset. The
    // test for a zero maximum also guards the division below.
    if (mRaiseReceived[partTime ? 1 : 0] || Data::cMaximumPromotionMeter == 0)
        return false;
    const int meter = Data(Field(kPromotionMeter, kPartTimePromotionMeter, partTime));
    // Multiplying first keeps the whole-number percentage meaningful. If the maximum were 30, a
    // meter of 20 would give 2000 / 30 = 66, whereas dividing first would give 0.
    return 100 * meter / Data::cMaximumPromotionMeter >= Data::cPromotionMeterPercentageForRaiseAskedFor;
}

// Someone who held the career before comes back some levels below where they left, and the way
// they left sets how many. A career with no history starts at the minimum level.
int PersonCareerManager::GetJobLevelIfJoiningCareer(short careerId, bool partTime) const
{
    const JobHistory* history = GetJobHistoryForCareer(careerId, partTime);
    if (!history)
        return Data::cMinimumJobLevel;
    int level = 0;
    switch (history->GetLeaveType())
    {
    case JobHistory::kQuit:
        level = history->GetJobLevel() - Data::cJobLevelDecreaseWhenQuit;
        break;
    case JobHistory::kFired:
        level = history->GetJobLevel() - Data::cJobLevelDecreaseWhenFired;
        break;
    case JobHistory::kRetired:
        level = history->GetJobLevel() - Data::cJobLevelDecreaseWhenRetired;
        break;
    default:
        return 0;
    }
    // Leaving at level 1 with a decrease of 2 would give -1, which JoinCareer refuses, so the
    // result stops at 0.
    return std::max(level, 0);
}

// The flag is ignored, so time in a career counts whichever slot it was held in. LeaveCareer
// removes older entries for the career before adding one, which makes the first match the latest.
// The pointer belongs to mJobHistory and does not outlive its entry.
const JobHistory* PersonCareerManager::GetJobHistoryForCareer(short careerId, bool) const
{
    for (const auto& entry : mJobHistory)
        if (entry && entry->GetCareerID() == careerId)
            return entry.get();
    return nullptr;
}

// ---------------------------------------------------------------------------
// Selection

void PersonCareerManager::SelectCareer()
{
    // A negative id means no filter: GetAvailableJobs then offers every career that is open to the
    // person.
    SelectCareer(-1);
}

void PersonCareerManager::GetAvailableJobs(std::map<short, short>& jobs, std::map<short, short>& partTimeJobs,
                                           int careerId) const
{
    jobs.clear();
    partTimeJobs.clear();
    const CareerDataManager* data = GetCareerDataManager();
    const int current = GetCareerID(false);
    const int count = data ? data->GetNumCareers() : 0;
    for (int i = 0; i < count; ++i)
    {
        // School is left out because it is not offered as a choice, and the current main career
        // because the person already has it. Without careers data the count is 0 and both maps
        // stay empty.
        const int id = data->GetCareerByIndex(i).GetID();
        if (id == Data::cSchoolCareerID || id == current || (careerId >= 0 && id != careerId))
            continue;
        jobs[static_cast<short>(id)] = static_cast<short>(GetJobLevelIfJoiningCareer(static_cast<short>(id), false));
    }
}

void PersonCareerManager::SelectCareer(int careerId)
{
    // Only one selection can be open at a time; the flag stays set until accept or cancel comes
    // back.
    if (mSelectionOpen)
        return;
    std::map<short, short> jobs;
    std::map<short, short> partTimeJobs;
    GetAvailableJobs(jobs, partTimeJobs, careerId);
    if (jobs.empty() && partTimeJobs.empty())
    {
        // With nothing to offer, the request ends like a cancelled one, so the return code is
        // still set to 0.
        CareerSelectCancel();
        return;
    }
    CareerScreens& screens = GetCareerScreens();
    if (!screens.HasScreenOwner())
        return;
    // Set before the screen is spawned: accept and cancel clear the flag, and an answer arriving
    // during the call would otherwise be overwritten and block later selections.
    mSelectionOpen = true;
    screens.SpawnCareerSelection(jobs, partTimeJobs, mpOwner, this);
}

// Stores the choice and sets return code 1, but does not join the career. Joining is a separate
// call to JoinCareer.
void PersonCareerManager::CareerSelectAccept(short careerId, short level, bool partTime)
{
    mCareerSelected = careerId;
    mLevelSelected = level;
    mPartTimeSelected = partTime;
    mSelectionOpen = false;
    cXObject::SetOverrideDialogReturnCode(1);
}

void PersonCareerManager::CareerSelectCancel()
{
    mSelectionOpen = false;
    cXObject::SetOverrideDialogReturnCode(0);
}

// ---------------------------------------------------------------------------
// Joining and leaving

void PersonCareerManager::InitializeJobData(bool clearPension, bool main, bool partTime)
{
    // Resets the chosen slots to the state of having no job. Colleague links, the worker list and
    // car pools are not touched here; LeaveCareer takes care of those.
    if (main)
    {
        for (int field : {kCareerID, kJobLevel, kSalaryBonus, kSkipNextShift, kStayingAfterWork})
            SetData(field, 0);
        // Relies on the field numbers from kPromotionMeter to kShiftStarted being one unbroken run
        // of main-job data. A field inserted between them would be wiped on each join and leave.
        for (int field = kPromotionMeter; field <= kShiftStarted; ++field)
            SetData(field, 0);
        mDoneActions[0].clear();
        mRaiseReceived[0] = false;
    }
    if (partTime)
    {
        SetData(kPartTimeCareerID, 0);
        // The same reliance on consecutive numbers holds for the part-time fields.
        for (int field = kPartTimeJobLevel; field <= kPartTimeShiftStarted; ++field)
            SetData(field, 0);
        SetData(kPartTimeStayingAfterWork, 0);
        mDoneActions[1].clear();
        mRaiseReceived[1] = false;
    }
    // These two fields have no part-time twin, so they are cleared whichever slot is reset.
    SetData(kAtWork, 0);
    SetData(kClearedWithJob, 0);
    if (clearPension)
        SetData(kPension, 0);
}

// Changes nothing and returns false if the career is unknown, the level is out of range for the
// kind of job, or the slot is still taken. To switch careers, call LeaveCareer first.
bool PersonCareerManager::JoinCareer(int careerId, int level, bool partTime)
{
    CareerDataManager* data = GetCareerDataManager();
    if (!mpOwner || !data || careerId == Data::cUnemployedCareerID || !data->GetCareerByID(careerId) || level < 0 ||
        level > Data::MaximumJobLevel(partTime) || !IsUnemployed(partTime))
        return false;
    // Must come before the career and level are stored, since it zeroes them. The pension ends
    // only when the person goes back to the career they retired from; with any other career it
    // continues.
    InitializeJobData(careerId == Data(kRetiredCareerID), !partTime, partTime);
    AddTopic(kJoinTopic, nullptr);
    SetCareerID(partTime, careerId);
    SetJobLevel(partTime, level);
    // Reads back the career and level just stored, so it has to follow the two setters. The daily
    // goal depends on it.
    const Job job = GetCurrentJob(partTime);
    SetData(Field(kDailyGoal, kPartTimeDailyGoal, partTime), job ? Data::GetDailyGoal(job, partTime) : 0);
    data->AddWorker(mpOwner, static_cast<short>(careerId));
    // The played household meets its colleagues on joining; the others
    // meet theirs at their first shift.
    if (IsInActiveHousehold())
        SetCoworkersAndBoss(static_cast<short>(careerId), static_cast<short>(level), partTime);
    // Joining shortly before a shift would leave too little time to get there, so that shift is
    // marked to be skipped.
    if (job && Data::GetMinutesUntilWork(job, partTime) <= Data::cMinutesUntilWorkWarning)
        SetData(Field(kSkipNextShift, kPartTimeSkipNextShift, partTime), 1);
    if (Events::EventManager* events = Events::GetEventManager())
        events->Notify(static_cast<Events::EventID>(kCareerJoinedEvent), static_cast<unsigned int>(careerId),
                       mpOwner->GetPerson());
    NotifyWish(partTime ? kJoinWishPartTime : kJoinWishMain, careerId, 0);
    if (careerId == Data::cSchoolCareerID)
    {
        InventoryItems& inventory = mpOwner->GetInventory();
        // An item already in the inventory is reused, so joining school again does not add a
        // second one.
        int index = inventory.GetObjectItemIndex(kSchoolItemGUID);
        if (index == InventoryItems::kInvalidIndex)
            index = inventory.AddObjectItem(kSchoolItemGUID, 0);
        if (InventoryItem* item = inventory.GetItem(index); item && mpOwner->GetPerson())
        {
            // Marks the item with its owner's ID; LeaveCareer searches for this mark when the item
            // lies in the world instead of the inventory.
            item->SetAttribute(1, mpOwner->GetPerson()->GetID());
            item->SetAttribute(0, 0);
        }
        SetData(kRecordedSchoolMeter, 0);
    }
    mCarPools[partTime ? 1 : 0] = std::make_shared<CarPool>(mTransport, careerId, partTime, *this);
    return true;
}

// Undoes what JoinCareer set up and records the job in the history. It returns false without
// changes if the slot holds no valid job. The leave type decides the later return level, the
// pension and the wishes sent.
bool PersonCareerManager::LeaveCareer(int leaveType, bool partTime)
{
    if (!mpOwner)
        return false;
    // A person retires only once: a stored retired career blocks a second retirement, though
    // quitting still works.
    if (leaveType == JobHistory::kRetired && Data(kRetiredCareerID) != 0)
        return false;
    // Career, level and job are copied first, because InitializeJobData zeroes the fields they
    // come from and the steps after it still need them.
    const int careerId = GetCareerID(partTime);
    const int level = GetJobLevel(partTime);
    if (careerId == Data::cUnemployedCareerID || level < 0 || level > Data::MaximumJobLevel(partTime))
        return false;
    const int slot = partTime ? 1 : 0;
    const Job job = GetCurrentJob(partTime);

    // Keeps one entry per career and drops empty ones. Someone who left at level 3 and now leaves
    // at level 6 is remembered at 6 only.
    mJobHistory.erase(std::remove_if(mJobHistory.begin(), mJobHistory.end(),
                                     [&](const auto& entry) { return !entry || entry->GetCareerID() == careerId; }),
                      mJobHistory.end());
    // Built while mBoss still holds the boss, which is cleared a few steps further on.
    mJobHistory.push_back(std::make_unique<JobHistory>(static_cast<short>(careerId), static_cast<short>(level),
                                                       static_cast<unsigned char>(leaveType), mBoss[slot], partTime));

    // The links are mutual: the coworkers and the boss forget this tav too.
    RemoveAllCoworkers(partTime);
    mCoworkers[slot].clear();
    SetBoss(0, static_cast<short>(careerId), partTime);
    if (Neighborhood* town = GetNeighborhood())
        for (int guid : mSubordinates[slot])
            if (PersonCareerManager* other = GetPersonCareerManager(town->FindNeighborByGUID(guid)))
                if (other->GetBoss(partTime) == mpOwner->GetGUID())
                    other->SetBoss(partTime, 0);
    mSubordinates[slot].clear();

    if (CareerDataManager* data = GetCareerDataManager())
        data->RemoveWorker(mpOwner, static_cast<short>(careerId));
    // Passing false for the pension lets one earned earlier survive leaving a later job.
    InitializeJobData(false, !partTime, partTime);

    if (leaveType == JobHistory::kRetired)
    {
        SetData(kPension, job ? job.GetPension() : 0);
        SetData(kRetiredCareerID, careerId);
    }
    // The career's opportunities end with the job.
    if (Opportunities::PersonOpportunityManager* opportunities = Opportunities::GetPersonOpportunityManager(mpOwner))
        opportunities->ClearCurrentCareerOpportunities(careerId);
    if (careerId == Data::cSchoolCareerID)
    {
        // The pay adjustment earned at school depends on the level reached and is granted on
        // quitting or retiring, not on being fired.
        if (leaveType == JobHistory::kQuit || leaveType == JobHistory::kRetired)
        {
            SetData(kSchoolPayAdjustment, Data::GetJobPayAdjustmentFromSchool(level));
            CallJobControllerTree(Data::cQuitSchoolJobTreeName, nullptr);
        }
        InventoryItems& inventory = mpOwner->GetInventory();
        const int index = inventory.GetObjectItemIndex(kSchoolItemGUID);
        if (index != InventoryItems::kInvalidIndex)
            inventory.RemoveItem(index, 1);
        else if (ObjectModule* module = ObjectModule::Get(); module && mpOwner->GetPerson())
        {
            const short personId = mpOwner->GetPerson()->GetID();
            // The item is not in the inventory, so the world is searched for one bearing this
            // person's ID. The loop ends right after the kill and does not step on from a removed
            // object.
            for (cXObject* object = module->GetFirstXObject(); object; object = object->GetNextObject())
                if (object->GetGUID() == static_cast<unsigned int>(kSchoolItemGUID) && object->GetAttr(1) == personId)
                {
                    module->KillObject(object->GetID());
                    break;
                }
        }
    }
    // Being fired sends no wish notification.
    if (leaveType == JobHistory::kQuit)
        NotifyWish(kQuitWish, careerId, 0);
    else if (leaveType == JobHistory::kRetired)
        NotifyWish(kRetireWish, careerId, 0);
    // Left inside the workplace, the tav still needs its car home.
    if (mCarPools[slot] && mCarPools[slot]->GetState() == CarPool::kAtWork)
        mRidesHome[slot] = std::move(mCarPools[slot]);
    mCarPools[slot].reset();
    return true;
}

// Handles both promotion and demotion within the current career. Invalid levels are ignored.
void PersonCareerManager::UpdateJobLevel(int newLevel, bool partTime)
{
    const int careerId = GetCareerID(partTime);
    const int oldLevel = GetJobLevel(partTime);
    if (!mpOwner || careerId == Data::cUnemployedCareerID)
        return;
    // School alone may be updated to the level it already has; this resets the meters and counts
    // as a promotion below, since the level is not lower.
    if (newLevel == oldLevel && careerId != Data::cSchoolCareerID)
        return;
    if (newLevel < 0 || newLevel > Data::MaximumJobLevel(partTime))
        return;
    const int slot = partTime ? 1 : 0;
    SetJobLevel(partTime, newLevel);
    // Progress belongs to the old level, so the meters, the raise and the done actions start
    // again. The skip mark is cleared here and may be set again at the end.
    for (int field :
         {Field(kPromotionMeter, kPartTimePromotionMeter, partTime), Field(kBossMeter, kPartTimeBossMeter, partTime),
          Field(kCoworkerMeter, kPartTimeCoworkerMeter, partTime),
          Field(kSkipNextShift, kPartTimeSkipNextShift, partTime)})
        SetData(field, 0);
    mRaiseReceived[slot] = false;
    mDoneActions[slot].clear();

    const int demotions = Field(kDemotionsInARow, kPartTimeDemotionsInARow, partTime);
    if (newLevel < oldLevel)
    {
        SetData(demotions, Data(demotions) + 1);
        AddTopic(kDemotionTopic, nullptr);
    }
    else
    {
        SetData(demotions, 0);
        AddTopic(kPromotionTopic, nullptr);
        Neighborhood* town = GetNeighborhood();
        // A boss GUID of 0 means there is none, and the town may no longer know the one stored;
        // the topic is added only when the boss is found.
        if (const Neighbor* boss = town && mBoss[slot] ? town->FindNeighborByGUID(mBoss[slot]) : nullptr)
            AddTopic(kNewBossTopic, boss);
    }
    // Levels are stored from 0 but reported from 1, so stored level 4 goes out as 5. The household
    // notes below do the same.
    NotifyWish(kLevelWish, careerId, newLevel + 1);
    for (const HouseholdNote& note : kHouseholdNotes)
        if (note.careerId == careerId)
            for (Neighbor* member : HouseholdOf(mpOwner))
            {
                Wishes::Notification notification;
                notification.id = static_cast<short>(note.note);
                notification.param = mpOwner->GetID();
                notification.value = newLevel + 1;
                GetNeighborhoodServices().NotifyWishes(member, notification);
            }
    if (newLevel == Data::cMaximumJobLevel)
    {
        NotifyWish(kTopLevelWish, careerId, 0);
        if (mpOwner->GetFamily())
        {
            // Counts different top-level careers across the household, from current main jobs and
            // job histories. The set makes repeats count once: reaching the top in career 3 while
            // another member left career 5 at the top gives two, which triggers the town event;
            // two members at the top of career 3 do not.
            std::set<int> topCareers = {careerId};
            for (Neighbor* member : HouseholdOf(mpOwner))
            {
                const PersonCareerManager* careers = GetPersonCareerManager(member);
                if (!careers)
                    continue;
                if (careers->GetJobLevel(false) == Data::cMaximumJobLevel && !careers->IsUnemployed(false))
                    topCareers.insert(careers->GetCareerID(false));
                for (const auto& entry : careers->GetJobHistory())
                    if (entry && entry->GetJobLevel() == Data::cMaximumJobLevel)
                        topCareers.insert(entry->GetCareerID());
            }
            if (topCareers.size() >= 2)
                GetLifeServices().NotifyTownProgression(kTopLevelTownEvent);
        }
    }
    const Job job = GetCurrentJob(partTime);
    // As on joining, a shift that is too near is skipped, except when the change falls in the hour
    // the shift ends. For a start at 20 lasting 6 hours, that is 26 % 24 = hour 2.
    if (job && Data::GetMinutesUntilWork(job, partTime) <= Data::cMinutesUntilWorkWarning &&
        CareerClock::Now().hour != (job.GetStartHour(partTime) + job.GetShiftHours(partTime)) % 24)
        SetData(Field(kSkipNextShift, kPartTimeSkipNextShift, partTime), 1);
}

void PersonCareerManager::PayPension()
{
    CallJobControllerTree(Data::cPayPensionTreeName, nullptr);
}

// Runs a named tree on the job controller object with this person as the subject. It quietly does
// nothing when the controller or the person object does not exist.
void PersonCareerManager::CallJobControllerTree(const char* treeName, short* params)
{
    ObjectModule* module = ObjectModule::Get();
    cXObject* controller = module ? module->GetObjectByGUID(Data::cJobControllerGUID) : nullptr;
    cXObject* person = mpOwner ? mpOwner->GetPerson() : nullptr;
    if (!controller || !person)
        return;
    controller->RunTree(controller->GetBehavior(), person->GetID(), treeName, params);
}

void PersonCareerManager::NotifyWish(int wish, int param, int value)
{
    Wishes::Notification notification;
    // Only the low 16 bits are kept, so ids above 32767 turn negative: 50318 goes out as -15218.
    // Code that matches these ids has to compare them as shorts.
    notification.id = static_cast<short>(wish);
    notification.param = static_cast<short>(param);
    notification.value = value;
    GetNeighborhoodServices().NotifyWishes(mpOwner, notification);
}

void PersonCareerManager::AddTopic(int topic, const Neighbor* about)
{
    GetLifeServices().AddTopic(mpOwner, topic, about);
}

// ---------------------------------------------------------------------------
// Ticks and carpools

void PersonCareerManager::UpdateTransportation()
{
    mTransport.Update();
    for (const auto& carPool : mCarPools)
        if (carPool)
            carPool->Update();
    // Rides left over from jobs already ended are updated apart from the current car pools and
    // released once they report that they are done.
    for (auto& ride : mRidesHome)
        if (ride && ride->UpdateRideHome())
            ride.reset();
}

bool PersonCareerManager::IsCarpoolSent() const
{
    return std::any_of(std::begin(mCarPools), std::end(mCarPools),
                       [](const auto& carPool) { return carPool && carPool->IsSent(); });
}

bool PersonCareerManager::HasCarpoolBeenNotified() const
{
    return std::any_of(std::begin(mCarPools), std::end(mCarPools),
                       [](const auto& carPool) { return carPool && carPool->HasBeenNotified(); });
}

void PersonCareerManager::SignalCarpoolEntered()
{
    for (const auto& carPool : mCarPools)
        if (carPool)
            carPool->OnEnterCarpool();
}

// ---------------------------------------------------------------------------
// Save record

namespace
{
// A 16-bit count, then each 16-bit index; reading appends. Appended reads
// can grow a list past what the count holds: the first 32767 are written, so
// that the count always says what follows.
void StreamShortList(std::vector<short>& list, ReconBuffer* stream)
{
    // The count is stored as a signed 16-bit number, hence the cap of 32767.
    short count = static_cast<short>(std::min<std::size_t>(list.size(), 0x7FFF));
    stream->Recon16(&count);
    if (stream->IsReading())
    {
        if (stream->Failed() || !stream->CheckCount(count, 2))
            return;
        for (int i = 0; i < count && !stream->Failed(); ++i)
        {
            short value = 0;
            stream->Recon16(&value);
            // Checking again after the read keeps the placeholder 0 out of the list when the
            // stream ends early.
            if (!stream->Failed())
                list.push_back(value);
        }
        return;
    }
    for (int i = 0; i < count; ++i)
        stream->Recon16(&list[static_cast<std::size_t>(i)]);
}

// A 32-bit count, then each GUID; reading replaces.
void StreamGuidList(std::vector<int>& list, ReconBuffer* stream)
{
    int count = static_cast<int>(list.size());
    stream->ReconInt(&count);
    if (stream->IsReading())
    {
        // A failed or implausible count leaves the list as it was and, more importantly, is caught
        // before it can size the allocation.
        if (stream->Failed() || !stream->CheckCount(count, 4))
            return;
        list.resize(static_cast<std::size_t>(count));
    }
    // Saving and loading share this call: when reading, the list has just been resized to the
    // count, and its elements are filled in place.
    if (!list.empty())
        stream->ReconInt(list.data(), static_cast<int>(list.size()));
}

void StreamGrades(std::vector<signed char>& grades, ReconBuffer* stream)
{
    // The count takes a single byte, so of 300 grades only the first 255 are written. Reading
    // appends to the grades already held.
    unsigned char count = static_cast<unsigned char>(std::min<std::size_t>(grades.size(), 255));
    stream->Recon8(&count);
    if (stream->IsReading())
    {
        if (stream->Failed() || !stream->CheckCount(count, 1))
            return;
        for (int i = 0; i < count && !stream->Failed(); ++i)
        {
            signed char grade = 0;
            stream->Recon8(&grade);
            if (!stream->Failed())
                grades.push_back(grade);
        }
        return;
    }
    for (int i = 0; i < count; ++i)
        stream->Recon8(&grades[static_cast<std::size_t>(i)]);
}
} // namespace

// Reads or writes depending on the stream's mode, so the order of the calls is the save format and
// must not change for existing versions. New fields need a version test of their own. When
// reading, the owner's person data must already be loaded, since the car pool part depends on it.
void PersonCareerManager::DoStream(ReconBuffer* stream, int version)
{
    if (version < 178)
        ReadLegacyJobHistoryMap(stream, version);
    else
        StreamJobHistoryList(mJobHistory, stream, version);
    StreamShortList(mDoneActions[0], stream);
    StreamGuidList(mCoworkers[0], stream);
    StreamGuidList(mSubordinates[0], stream);
    stream->ReconInt(&mBoss[0]);
    stream->ReconInt(&mPreviousBoss[0]);
    if (version >= 144 && version <= 222)
    {
        // These versions carry a 32-bit value that is not used. It still has to be read or written
        // to keep everything after it in position.
        int dropped = 0;
        stream->Recon32(&dropped);
    }
    if (version >= 147)
        StreamGrades(mSchoolGrades, stream);
    if (version >= 158)
        stream->ReconBool(&mRaiseReceived[0]);
    if (version >= 178)
    {
        // The part-time slot follows the order of the main one, except that its raise flag comes
        // directly after the bosses, without grades between.
        StreamShortList(mDoneActions[1], stream);
        StreamGuidList(mCoworkers[1], stream);
        StreamGuidList(mSubordinates[1], stream);
        stream->ReconInt(&mBoss[1]);
        stream->ReconInt(&mPreviousBoss[1]);
        stream->ReconBool(&mRaiseReceived[1]);
    }
    if (version >= 217)
        stream->ReconBool(&mColleaguesChecked);
    if (version >= 223)
    {
        stream->ReconInt(&mMealTicks);
        stream->ReconInt(&mDetentionTicks);
    }
    // Which slots carry a carpool record follows from the saved career and
    // level alone, so that reading never depends on the careers database.
    for (bool partTime : {false, true})
    {
        if (stream->Failed())
            return;
        const int careerId = GetCareerID(partTime);
        const int level = GetJobLevel(partTime);
        // Saving and loading must reach the same answer here, or the records that follow would be
        // read out of step.
        if (careerId == Data::cUnemployedCareerID || level < 0 || level > Data::MaximumJobLevel(partTime))
            continue;
        std::shared_ptr<CarPool>& carPool = mCarPools[partTime ? 1 : 0];
        // Created when missing, also while saving, so that a slot with a valid job has a record in
        // the stream every time.
        if (!carPool)
            carPool = std::make_shared<CarPool>(mTransport, careerId, partTime, *this);
        carPool->DoStream(stream, version);
    }
}

} // namespace Careers
} // namespace Simulation
