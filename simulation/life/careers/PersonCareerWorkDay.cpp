// The work day of a person inside its workplace: the at-work update the
// at-work tree calls while the shift runs, the career actions and what they
// do to the meters, motives, skills and colleagues, staying late, and the
// per-tick work moodlets.
#include "simulation/base/common/SimCoreStatics.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/life/careers/CareerScreens.h"
#include "simulation/life/careers/PersonCareerManager.h"
#include "simulation/objects/interaction/Interaction.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/services/DialogServices.h"
#include "simulation/person/motives/CommodityManager.h"
#include "simulation/person/motives/SkillManager.h"
#include "simulation/person/services/CommodityServices.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/record/Relationships.h"
#include "simulation/town/services/HouseholdServices.h"
#include "simulation/town/services/LifeServices.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <vector>

namespace Simulation
{
namespace Careers
{

namespace
{
using Data = CareerDataManager;

// The stay-late question waits in the message window, which may answer it
// after the manager that asked has gone with its record: the answer then
// goes nowhere. Only the selected tav is asked, one question at a time.
struct StayLateAnswer
{
    void Answer(int answer)
    {
        // Locking keeps the shared pointer alive during the call, and the second test covers one
        // that has been emptied. Either failure drops the answer.
        if (auto alive = asker.lock(); alive && *alive)
            (*alive)->StayAtWorkLateDialogCallback(answer);
    }
    std::weak_ptr<PersonCareerManager*> asker;
};
// Static storage keeps this object in place for a window that calls back long after AtWorkUpdate
// has returned.
StayLateAnswer sStayLateAnswer;

// Picks the person-data index for one of the two jobs, not the value stored there; callers pass
// the result to Data or SetData.
int Field(int main, int partTime, bool isPartTime)
{
    return isPartTime ? partTime : main;
}

int NowTicks()
{
    const cSimulator* simulator = GetSimulator();
    return simulator ? simulator->GetTicks() : 0;
}

constexpr int kLrProfessionalSlacker = 14;
constexpr int kLrOfficeHero = 15;
// What the office hero multiplies coworker changes by, until the rewards'
// table says otherwise.
constexpr float kOfficeHeroValue = 1.5f;

constexpr int kShiftStartedWish = 52225;

constexpr unsigned int kMotiveHunger = 0x01000001;
constexpr unsigned int kMotiveEnergy = 0x01000000;
constexpr unsigned int kMotiveSocial = 0x01000004;
// The order matches the index passed to GetMotiveChange in ActionCompleted, so the entries cannot
// be rearranged alone.
constexpr unsigned int kActionMotives[4] = {0x01000002, 0x0100000B, 0x01000003, 0x01000004};

constexpr unsigned int kTraitWorkaholicLike = 0x11000034;
constexpr unsigned int kTraitSlackerLike = 0x11000023;
constexpr unsigned int kTraitPlain1 = 0x11000008;
constexpr unsigned int kTraitPlain2 = 0x1100001E;
constexpr unsigned int kTraitPlain3 = 0x1100002D;

constexpr int kOriginWork = 168;
constexpr int kOriginLonely = 169;
constexpr int kOriginWorkaholic = 100;

// A table value of zero or less counts as unset and gives the 1.5 fallback.
float OfficeHeroValue()
{
    const float value = kLayoutLifetimeRewards[kLrOfficeHero].customValue;
    return value > 0.0f ? value : kOfficeHeroValue;
}
} // namespace

bool PersonCareerManager::IsSelected() const
{
    return mpOwner && GetHouseholdServices().GetSelectedRecord() == mpOwner;
}

bool PersonCareerManager::HasTrait(unsigned int trait) const
{
    const CommodityManager* commodities = GetCommodityManager(mpOwner);
    // Asked several times a tick for each worker: a look-up of the one
    // kind, not a list of all its traits.
    const auto kind = static_cast<CommodityKind>(trait);
    return commodities && IsTrait(kind) && commodities->HasCommodity(kind);
}

bool PersonCareerManager::HasLifetimeReward(int reward) const
{
    const auto* rewards =
        mpOwner ? dynamic_cast<const LifetimeRewardManager*>(mpOwner->GetLifetimeRewardManager()) : nullptr;
    // The manager is null when the record has none or has one of another type, and the person then
    // counts as not having the reward.
    return rewards && rewards->HasLifetimeReward(static_cast<unsigned short>(reward));
}

bool PersonCareerManager::HasMoodlet(int moodlet) const
{
    return mpOwner && GetCommodityServices().HasMoodlet(mpOwner, moodlet);
}

void PersonCareerManager::SetNormalSpeed(int speed)
{
    if (cSimulator* simulator = GetSimulator())
        simulator->SetSpeed(speed);
}

void PersonCareerManager::LeaveTownView()
{
    GetCareerScreens().LeaveTownView(mpOwner);
}

bool PersonCareerManager::WorkedKind() const
{
    // The staying-late flag counts as well as the schedule, so a person kept on after part-time
    // hours still has the part-time level, meters and actions used.
    return IsWorkingPartTimeJob() || IsStayingAfterWork(true);
}

// ---------------------------------------------------------------------------
// The at-work update

int PersonCareerManager::AtWorkUpdate()
{
    // This comes before the job test, because someone who has just graduated or quit may no longer
    // have a job, and would then go out without WorkOrSchoolDayOver being told.
    if (mLeaveRequested)
    {
        GetLifeServices().WorkOrSchoolDayOver(mpOwner);
        ResetWorkVariables();
        return 0;
    }
    const bool kind = WorkedKind();
    const Job job = GetCurrentJob(kind);
    const CareerClock clock = CareerClock::Now();
    if (!job || !IsAtWork() || Data(kMaternityLeave) != 0)
    {
        ResetWorkVariables();
        return 0;
    }
    // Detention keeps a pupil after hours; the trees may mark it a tick late.
    const bool detained = IsInDetention() || mDetentionTicks > 0;
    // Someone staying late or in detention is past the shift's end, so the long wait until the
    // next shift must not send them home.
    if (!IsStayingAfterWork(kind) && !detained &&
        Data::GetMinutesUntilWork(job, kind, clock) > Data::cMinutesBeforeWorkEnterRabbitHole)
    {
        ResetWorkVariables();
        return 0;
    }
    // Colleagues are looked up once per stay; ResetWorkVariables clears the flag so that the next
    // stay checks them again.
    if (!mColleaguesChecked)
    {
        SetCoworkersAndBoss(static_cast<short>(GetCareerID(kind)), static_cast<short>(GetJobLevel(kind)), kind);
        mColleaguesChecked = true;
    }
    CheckMotivesAtWork();
    const int shiftStarted = Field(kShiftStarted, kPartTimeShiftStarted, kind);
    // The mark lives in person data and ResetWorkVariables leaves it alone, so going out and
    // coming back while it is set neither restarts the meal countdown nor repeats the wish.
    if (Data(shiftStarted) == 0)
    {
        mMealTicks = Data::GetMealTimeTicks(job, kind, clock);
        SetData(shiftStarted, 1);
        NotifyWish(kShiftStartedWish, 0, 0);
    }
    const bool selected = IsSelected();
    if (selected)
    {
        // The flag stays false until the screen really opens, so each update tries again while the
        // tutorial or a message window is in the way. Selecting somebody else clears it, and the
        // screen opens anew when the player returns to this person.
        if (!mActionScreenShown)
        {
            CareerScreens& screens = GetCareerScreens();
            // The player cancelling the interaction that keeps the person
            // inside sends it out before the screen opens.
            cXObject* person = mpOwner->GetPerson();
            const Interaction* current = person ? person->GetCurrentAction() : nullptr;
            if (current && current->GetCancelled())
            {
                KickOutFromWork();
                // The person is still inside at this point: the kick-out leaves a request that the
                // next update acts on.
                return 2;
            }
            if (!screens.IsCareerTutorialPlayed())
                screens.ShowCareerTutorial();
            else if (!GetDialogServices().IsMessageWindowShowing())
            {
                SpawnCareerActionUI(kind);
                if (IsInDetention())
                    screens.NotifyInDetention(mpOwner);
                mActionScreenShown = true;
            }
        }
    }
    else
        mActionScreenShown = false;

    if (detained)
    {
        // With 2 ticks left, this update leaves 1 and returns 2; the next reaches 0 and ends the
        // day. While the count is positive the code returns before the shift-end test and the
        // actions, so neither can interrupt detention. A pupil marked as detained without a count
        // falls through to the normal day.
        if (mDetentionTicks > 0 && --mDetentionTicks == 0)
        {
            ResetWorkVariables();
            if (selected)
                LeaveTownView();
            GetLifeServices().WorkOrSchoolDayOver(mpOwner);
            return 1;
        }
        if (mDetentionTicks > 0)
            return 2;
    }

    // The modulo carries night shifts past midnight: a start at 22 with 8 hours gives 30, which
    // becomes 6.
    const int end = (job.GetStartHour(kind) + job.GetShiftHours(kind)) % 24;
    if (clock.hour == end && clock.minute == 0 && !IsStayingAfterWork())
    {
        if (IsActionInProgress() && selected)
        {
            // Marking the person as staying before the answer arrives keeps the shift-end test
            // above from asking again on later updates in the same minute. It also lets the action
            // go on while the window is open.
            SetData(Field(kStayingAfterWork, kPartTimeStayingAfterWork, IsWorkingPartTimeJob()), 1);
            UI::stTRCParams window;
            // The window shows the UI text of this key.
            const char key[] = "endofworkdaydialog";
            // Copying the whole array widens each character and takes the closing zero along,
            // which ends the text. The window receives a pointer into this vector, so the vector
            // must live until SpawnDialog has been called.
            std::vector<unsigned short> units(std::begin(key), std::end(key));
            window.text = units.data();
            window.buttonCount = 2;
            window.windowMode = UI::kTRCModeImportant;
            // Set before the window is spawned, so that an answer finds its asker however early it
            // comes.
            sStayLateAnswer.asker = mSelf;
            window.onSelect =
                makeFunctor(static_cast<CBFunctor1<int>*>(nullptr), sStayLateAnswer, &StayLateAnswer::Answer);
            GetDialogServices().SpawnDialog(window);
            return 2;
        }
        // Applies to the main career alone, as school is never the part-time job here. Returning 2
        // keeps the pupil inside, and the countdown above takes over from the next update.
        if (IsInSchoolCareer() && !kind && ShouldGetDetentionToday())
        {
            GetDetention();
            return 2;
        }
        if (selected)
        {
            SetNormalSpeed(cSimulator::kSpeedNormal);
            LeaveTownView();
        }
        ResetWorkVariables();
        // ResetWorkVariables clears the members but not person data, so the busy mark needs its
        // own reset when an unselected worker is still in an action at the end of the shift.
        SetData(kBusyInAction, 0);
        GetLifeServices().WorkOrSchoolDayOver(mpOwner);
        return 1;
    }

    // A person the player directs waits for the player's choice, unless the stress test asks for
    // autonomy.
    if ((!selected || GetCommodityServices().StressTestAppAutonomy()) && !IsActionInProgress())
        ChooseAutonomousTavActions(job);
    if (IsActionInProgress() && NowTicks() >= mActionEndTick)
        ActionCompleted(job, job.GetActions().VectorGetByIndex(mCurrentAction), kind);
    return 2;
}

// Clears what belongs to one stay at work, including a pending leave request and detention. The
// meal countdown, the finished actions and the person-data fields are not touched.
void PersonCareerManager::ResetWorkVariables()
{
    mLeaveRequested = false;
    mActionScreenShown = false;
    mActionEndTick = 0;
    mActionTicks = 0;
    mCurrentAction = -1;
    mDetentionTicks = -1;
    mColleaguesChecked = false;
}

void PersonCareerManager::ChooseAutonomousTavActions(const Job&)
{
    // The first two traits settle on action 2 and the plain ones draw 0 or 1. Everyone else draws
    // from 0, 2 and 3 with equal chances, because a 1 is thrown again. An action that
    // CareerActionAccept refuses leaves nothing in progress, so the next update chooses again.
    int index = 0;
    if (HasTrait(kTraitWorkaholicLike) || HasTrait(kTraitSlackerLike))
        index = 2;
    else if (HasTrait(kTraitPlain1) || HasTrait(kTraitPlain2) || HasTrait(kTraitPlain3))
        index = std::rand() & 1;
    else
        do
            index = std::rand() % 4;
        while (index == 1);
    // A selected person gets here through the stress test, and the choice then goes through the
    // screen as if the player had made it.
    if (!IsSelected())
        CareerActionAccept(static_cast<short>(index));
    else
        GetCareerScreens().OnActionAccept(static_cast<unsigned int>(index), false);
}

void PersonCareerManager::SpawnCareerActionUI(bool kind)
{
    GetCareerScreens().StartCareerAction(this, static_cast<short>(GetCareerID(kind)),
                                         static_cast<short>(GetJobLevel(kind)), kind);
}

void PersonCareerManager::CheckMotivesAtWork()
{
    CommodityManager* commodities = GetCommodityManager(mpOwner);
    // Update counts down to 0 and stops there; this uses up the 0 and writes -1, so a meal comes
    // once per countdown. Without one of the three moodlets the meal time passes with hunger
    // unchanged.
    if (mMealTicks == 0)
    {
        if (commodities && (HasMoodlet(93) || HasMoodlet(195) || HasMoodlet(170)))
            commodities->SetCommodity(static_cast<CommodityKind>(kMotiveHunger), 100.0f);
        mMealTicks = -1;
    }
    // Unlike the meal, this is repeated on each update, so energy stays full at work for as long
    // as either moodlet lasts.
    if (commodities && (HasMoodlet(87) || HasMoodlet(146)))
        commodities->SetCommodity(static_cast<CommodityKind>(kMotiveEnergy), 100.0f);
    if (commodities && mpOwner->IsTeenOrAbove() &&
        commodities->GetCommodity(static_cast<CommodityKind>(kMotiveSocial)) <= -50.0f)
        GetLifeServices().AddMoodlet(mpOwner, 139, kOriginLonely);
}

// ---------------------------------------------------------------------------
// Career actions

bool PersonCareerManager::IsActionUnlocked(const CareerAction& action, bool kind) const
{
    // Both meters must reach their thresholds, and a value equal to the threshold is enough. An
    // empty action is never unlocked.
    return action && Data(Field(kBossMeter, kPartTimeBossMeter, kind)) >= action.GetBossThreshold() &&
           Data(Field(kCoworkerMeter, kPartTimeCoworkerMeter, kind)) >= action.GetCoworkerThreshold();
}

bool PersonCareerManager::IsActionUnlocked(short index, bool kind) const
{
    const Job job = GetCurrentJob(kind);
    // The sign is tested before the cast, since a negative index would otherwise become a huge
    // unsigned number.
    if (!job || index < 0 || static_cast<unsigned int>(index) >= job.GetActions().size())
        return false;
    return IsActionUnlocked(job.GetActions().VectorGetByIndex(index), kind);
}

bool PersonCareerManager::IsActionValid(short index, bool kind) const
{
    const std::vector<short>& done = mDoneActions[kind ? 1 : 0];
    // ActionCompleted puts only actions that cannot be repeated into the done list, so the others
    // remain valid for as long as they are unlocked.
    return IsActionUnlocked(index, kind) && std::find(done.begin(), done.end(), index) == done.end();
}

bool PersonCareerManager::CareerActionAccept(short index)
{
    const bool kind = IsWorkingPartTimeJob();
    const Job job = GetCurrentJob(kind);
    // One action runs at a time: a new one is refused until the current one has completed or been
    // cancelled.
    if (!job || index < 0 || static_cast<unsigned int>(index) >= job.GetActions().size() || IsActionInProgress() ||
        !IsAtWork() || !IsActionValid(index, kind))
        return false;
    mCurrentAction = index;
    // The length is kept beside the end tick because GetCareerActionProgress needs both, the end
    // tick alone not telling when the action began.
    mActionTicks = Data::GetCareerActionTicks(job.GetActions().VectorGetByIndex(index));
    mActionEndTick = NowTicks() + mActionTicks;
    if (IsSelected())
        SetNormalSpeed(cSimulator::kSpeedFastest);
    // The running action itself is a member; this person-data mark is how trees can see that the
    // person is busy.
    SetData(kBusyInAction, 1);
    return true;
}

float PersonCareerManager::GetCareerActionProgress() const
{
    if (!IsActionInProgress() || mActionTicks <= 0)
        return 1.0f;
    // One minus the share still to go: with a length of 400 and an end at tick 1000, tick 900
    // gives 1 - 100 / 400 = 0.75. With no action running the result is 1.
    return 1.0f - static_cast<float>(mActionEndTick - NowTicks()) / static_cast<float>(mActionTicks);
}

void PersonCareerManager::UpdateJobMeter(int field, short change, short minimum, short maximum)
{
    // The sum is made as an int, so a large change cannot wrap around before it is limited. With a
    // maximum of 100, 95 plus 10 is stored as 100.
    SetData(field, std::clamp(Data(field) + change, static_cast<int>(minimum), static_cast<int>(maximum)));
}

void PersonCareerManager::UpdateMotive(unsigned int kind, signed char change)
{
    CommodityManager* commodities = GetCommodityManager(mpOwner);
    if (!commodities)
        return;
    const CommodityKind motive = static_cast<CommodityKind>(kind);
    const float value = std::clamp(commodities->GetCommodity(motive) + change, -100.0f, 100.0f);
    // UpdateCommodity is handed the new total, already limited to -100 to 100, rather than the
    // change.
    commodities->UpdateCommodity(motive, value, false);
}

void PersonCareerManager::ActionCompleted(const Job& job, const CareerAction& action, bool kind)
{
    if (!job)
        return;
    const int promotionField = Field(kPromotionMeter, kPartTimePromotionMeter, kind);
    const int bossField = Field(kBossMeter, kPartTimeBossMeter, kind);
    const int coworkerField = Field(kCoworkerMeter, kPartTimeCoworkerMeter, kind);
    // Both meters are remembered before anything changes them, so the loop further down can tell
    // which actions this one has just unlocked.
    const short bossBefore = Data(bossField);
    const short coworkerBefore = Data(coworkerField);

    if (action)
    {
        const bool slacker = HasLifetimeReward(kLrProfessionalSlacker);
        const bool hero = HasLifetimeReward(kLrOfficeHero);
        const short points = action.GetPromotionPoints();
        // The slacker reward ignores losses: points of zero or less leave the meter as it is,
        // while gains count as usual.
        if (!(points <= 0 && slacker))
            UpdateJobMeter(promotionField, points, Data::cMinimumPromotionMeter, Data::cMaximumPromotionMeter);
        const int bossChange = action.GetBossChange();
        // Remembered because a change the reward ignores must not lower the boss's liking either.
        const bool bossSkipped = bossChange <= 0 && slacker;
        if (!bossSkipped)
            UpdateJobMeter(bossField, static_cast<short>(bossChange), Data::cMinimumBossCoworkerMeter,
                           Data::cMaximumBossCoworkerMeter);
        // The unscaled change is kept apart because liking starts from it. For the meter, a change
        // of 5 with a factor of 1.5 gives 7.5, which the cast cuts to 7; liking keeps its fraction
        // and is scaled for gains alone.
        const int rowCoworkerChange = action.GetCoworkerChange();
        int coworkerChange = rowCoworkerChange;
        if (hero)
            coworkerChange = static_cast<int>(static_cast<float>(coworkerChange) * OfficeHeroValue());
        UpdateJobMeter(coworkerField, static_cast<short>(coworkerChange), Data::cMinimumBossCoworkerMeter,
                       Data::cMaximumBossCoworkerMeter);

        TownRelationships& relationships = GetTownRelationships();
        Neighborhood* town = GetNeighborhood();
        const int slot = kind ? 1 : 0;
        // A GUID of 0 means no boss, and one the neighborhood cannot find is passed over.
        if (bossChange != 0 && !bossSkipped && mBoss[slot] != 0 && town)
            if (const Neighbor* boss = town->FindNeighborByGUID(mBoss[slot]))
                if (relationships.GetRelationship(mpOwner, boss, true))
                    relationships.UpdateLiking(mpOwner, boss,
                                               static_cast<float>(bossChange) *
                                                   Data::cPercentOfBossCoworkerScoresForLikingUpdate);
        if (rowCoworkerChange != 0 && town)
        {
            float liking = static_cast<float>(rowCoworkerChange) * Data::cPercentOfBossCoworkerScoresForLikingUpdate;
            if (hero && rowCoworkerChange > 0)
                liking *= OfficeHeroValue();
            for (int guid : mCoworkers[slot])
                if (const Neighbor* coworker = town->FindNeighborByGUID(guid))
                    if (relationships.GetRelationship(mpOwner, coworker, true))
                        relationships.UpdateLiking(mpOwner, coworker, liking);
        }

        if (mpOwner->GetPerson())
            for (int i = 0; i < 4; ++i)
                UpdateMotive(kActionMotives[i], action.GetMotiveChange(i));

        int skill = 0;
        if (Data::GetSkillFromName(action.GetBonusSkillName(), skill))
        {
            const int bonus =
                Data::GetSkillBonus(GetJobLevel(kind), GetHouseholdServices().GetSkillLevel(mpOwner, skill));
            const CareerDataManager* data = GetCareerDataManager();
            // A bonus of zero or more counts in any career, but a negative one counts only when
            // the skill is related to this career.
            if (bonus >= 0 || (data && data->IsSkillRelatedToCareer(GetCareerID(kind), skill)))
                SetData(promotionField, Data(promotionField) + bonus);
        }
        if (Data::GetSkillFromName(action.GetTrainedSkillName(), skill))
            if (Skills::SkillManager* skills = Skills::GetSkillManager(mpOwner))
                skills->AddSkillPoints(skill, static_cast<float>(action.GetSkillPoints()), false, true);

        // This needs mCurrentAction, so it must come before the reset below; it also comes before
        // the unlock loop, so an action just used up is not announced as new.
        if (!action.IsRepeatable() && mCurrentAction >= 0)
            mDoneActions[slot].push_back(mCurrentAction);
    }

    const bool selected = IsSelected();
    const VECTOR<CareerAction> actions = job.GetActions();
    for (unsigned int i = 0; i < actions.size(); ++i)
    {
        const CareerAction other = actions.VectorGetByIndex(i);
        const bool wasUnlocked =
            bossBefore >= other.GetBossThreshold() && coworkerBefore >= other.GetCoworkerThreshold();
        // The old meters are tested by hand and the new ones through IsActionValid. With a boss
        // threshold of 20 and no coworker threshold in the way, a meter going from 15 to 25
        // passes. The loop stops at the first hit, so several unlocked actions give one notice.
        if (!wasUnlocked && IsActionValid(static_cast<short>(i), kind))
        {
            if (selected && GetCareerScreens().GetCareerAction() == this)
                GetCareerScreens().NotifyActionUnlocked(mpOwner);
            break;
        }
    }

    // Runs on each completed action that leaves the meter at or above the day's goal, not just on
    // the one that first reaches it. School is left out.
    if (Data(promotionField) >= Data(Field(kDailyGoal, kPartTimeDailyGoal, kind)) &&
        GetCareerID(kind) != Data::cSchoolCareerID)
        CallJobControllerTree(Data::cPromotionMeterBonusTreeName, nullptr);

    mActionEndTick = 0;
    mActionTicks = 0;
    mCurrentAction = -1;
    if (selected)
    {
        if (GetCareerScreens().GetCareerAction() == this)
            GetCareerScreens().NotifyActionCompleted(mpOwner);
        SetNormalSpeed(cSimulator::kSpeedNormal);
    }
    SetData(kBusyInAction, 0);
    // A person staying late was finishing this one action, so its end also ends the stay.
    if (IsStayingAfterWork())
        EndWorkLate(true);
}

// ---------------------------------------------------------------------------
// Staying late, cancelling and leaving

void PersonCareerManager::StayAtWorkLateDialogCallback(int answer)
{
    // The staying mark was already set when the question was asked, so 0 keeps it and any other
    // answer has EndWorkLate clear it.
    if (answer == 0)
        SetData(Field(kStayingAfterWork, kPartTimeStayingAfterWork, WorkedKind()), 1);
    else
        EndWorkLate(true);
}

void PersonCareerManager::EndWorkLate(bool runTree)
{
    mLeaveRequested = true;
    // Detention takes back the leave request made just above. The running action is dropped and
    // the pupil stays in, so the town view is not left either.
    if (IsInSchoolCareer() && ShouldGetDetentionToday())
    {
        mActionEndTick = 0;
        mActionTicks = 0;
        mCurrentAction = -1;
        GetDetention();
        mLeaveRequested = false;
    }
    if (IsSelected())
    {
        SetNormalSpeed(cSimulator::kSpeedNormal);
        if (mLeaveRequested)
            LeaveTownView();
    }
    // The tree call must come before the staying marks are cleared, because CallEndWorkDayTree
    // reads them to tell which of the two jobs is ending.
    if (runTree)
        CallEndWorkDayTree();
    SetData(kStayingAfterWork, 0);
    SetData(kPartTimeStayingAfterWork, 0);
    SetData(kBusyInAction, 0);
}

void PersonCareerManager::CallEndWorkDayTree()
{
    cXObject* person = mpOwner ? mpOwner->GetPerson() : nullptr;
    // The staying mark outranks the schedule, which may no longer show the part-time job once its
    // hours are over.
    const bool partTime = IsStayingAfterWork() ? IsStayingAfterWork(true) : IsWorkingPartTimeJob();
    short params[4] = {static_cast<short>(person ? person->GetID() : 0), static_cast<short>(partTime ? 1 : 0), 0, 0};
    CallJobControllerTree(Data::cEndOfWorkdayTreeName, params);
}

bool PersonCareerManager::CareerActionCancel()
{
    if (!IsAtWork())
        return false;
    // Each call undoes one thing: a late stay ends altogether, otherwise a running action stops
    // while the person stays at work, and with neither the person asks to leave. The next
    // AtWorkUpdate carries out that request.
    if (IsStayingAfterWork())
        EndWorkLate(true);
    else if (IsActionInProgress())
    {
        mActionEndTick = 0;
        mActionTicks = 0;
        mCurrentAction = -1;
        if (IsSelected())
            SetNormalSpeed(cSimulator::kSpeedNormal);
        SetData(kBusyInAction, 0);
    }
    else
        mLeaveRequested = true;
    return true;
}

void PersonCareerManager::KickOutFromWork()
{
    if (!IsAtWork())
        return;
    // With an action running during the shift, the first cancel stops the action and the second
    // asks to leave. Someone staying late needs the second call alone, as it goes straight to
    // EndWorkLate.
    if (!IsStayingAfterWork() && IsActionInProgress())
        CareerActionCancel();
    CareerActionCancel();
    if (IsSelected())
        LeaveTownView();
}

// ---------------------------------------------------------------------------
// Once a tick

void PersonCareerManager::Update()
{
    // Transport is updated even without an owner, so it comes before the test.
    UpdateTransportation();
    if (!mpOwner)
        return;
    LifeServices& life = GetLifeServices();
    // Someone without either job, or too young for one, may still carry the work moodlets from
    // before, so both are taken away here.
    if (IsUnemployed() || mpOwner->IsChildOrBelow())
    {
        if (HasMoodlet(119))
            life.RemoveMoodlet(mpOwner, 119);
        if (HasMoodlet(111))
            life.RemoveMoodlet(mpOwner, 111);
    }
    else
    {
        const bool atWork = IsAtWork();
        const CareerDataManager* data = GetCareerDataManager();
        const bool should = data && data->ShouldBeAtWork(mpOwner);
        // The moodlet tests here and below keep the same moodlet from being added again on each
        // tick.
        if (HasTrait(kTraitPlain3) && should && !atWork && !HasMoodlet(108))
            life.AddMoodlet(mpOwner, 108, kOriginWork);
        if (HasTrait(kTraitWorkaholicLike))
        {
            // The two moodlets exclude each other: 119 lasts while the person should be at work
            // but is not, 111 while they should be and are. Outside working hours both are
            // removed.
            if (should && !atWork)
            {
                if (!HasMoodlet(119))
                    life.AddMoodlet(mpOwner, 119, kOriginWorkaholic);
            }
            else if (HasMoodlet(119))
                life.RemoveMoodlet(mpOwner, 119);
            if (should && atWork)
            {
                if (!HasMoodlet(111))
                    life.AddMoodlet(mpOwner, 111, kOriginWork);
            }
            else if (HasMoodlet(111))
                life.RemoveMoodlet(mpOwner, 111);
        }
    }
    // Stops at 0, which CheckMotivesAtWork takes as meal time; -1 means no meal is due and is left
    // alone.
    if (mMealTicks > 0)
        --mMealTicks;
}

} // namespace Careers
} // namespace Simulation
