/*
 * Drives the career action movie in both directions. The movie reads state through GetVariable and
 * GetLocalizable and reports input through SetVariable, while the Call overloads push meter,
 * arrow, timer and animation changes to it. mStatus holds the running action and the figures of
 * the selected one, so the Update...Status methods must run before the code that draws from it.
 * The movie's ready message triggers FirstUpdate, which fills the screen and picks up an action
 * already under way. After NotifyActionCompleted, Update plays the result steps one at a time,
 * each held back until the previous one is marked ready.
 */
#include "ui/screens/live/career/CareerActionTarget.h"

#include "foundation/text/Printf.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/life/careers/CareerDataManager.h"
#include "simulation/life/careers/PersonCareerManager.h"
#include "simulation/town/record/Neighbor.h"
#include "ui/core/host/VurAuxPCEorGL.h"
#include "ui/core/screens/UIScreenManager.h"
#include "ui/screens/live/career/CareerScreenServices.h"
#include "ui/screens/live/ingame/MovieAnswers.h"
#include "ui/screens/live/ingame/PieMenu.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace UI
{

using Simulation::Careers::CareerAction;
using Simulation::Careers::CareerDataManager;
using Simulation::Careers::PersonCareerManager;

// The first index is the person, 0 for the boss and 1 for the coworker, and the second is a
// FeedbackColumn. The order of the names must match that enum, since callers pick the movie
// function purely by position.
const char CareerActionTarget::kFeedbackFunc[2][5][64] = {
    {"Engine_setBossPositiveMeter_Flash", "Engine_setBossNegativeMeter_Flash", "Engine_setBossPositiveFeedback_Flash",
     "Engine_setBossNegativeFeedback_Flash", "Engine_setBossLockPosition_Flash"},
    {"Engine_setCoworkerPositiveMeter_Flash", "Engine_setCoworkerNegativeMeter_Flash",
     "Engine_setCoworkerPositiveFeedback_Flash", "Engine_setCoworkerNegativeFeedback_Flash",
     "Engine_setCoworkerLockPosition_Flash"},
};

namespace
{

// Second index into kFeedbackFunc. Changing a value here without moving the names in the table
// would call the wrong movie function.
enum FeedbackColumn
{
    kPositiveMeter = 0,
    kNegativeMeter = 1,
    kPositiveArrow = 2,
    kNegativeArrow = 3,
    kLockPosition = 4,
};

std::string Fraction(float value)
{
    char text[32];
    Snprintf(text, sizeof(text), "%.2f", static_cast<double>(value));
    return text;
}

// An unlock threshold that is one: not 0 and above the meter's floor.
bool HasUnlockThreshold(signed char threshold)
{
    return threshold != 0 && threshold > CareerDataManager::cMinimumBossCoworkerMeter;
}

bool Is(const char* name, const char* expected)
{
    return std::strcmp(name, expected) == 0;
}

// The position after a numbered key's prefix: -1 when the name is not one.
int KeyNumber(const char* name, const UIStringGenerator& keys)
{
    // The result is zero-based whatever number the key text carries, so the first key gives 0 and
    // can be used directly as a page slot or a detail kind. Entries that come back null are
    // skipped, because strcmp must not receive one.
    for (int i = 0; i < keys.GetCount(); ++i)
        if (const char* key = keys[i]; key && std::strcmp(key, name) == 0)
            return i;
    return -1;
}

} // namespace

// Index 0 is also a real action, so a reset status looks the same as one for the first action.
// Code that compares progressingIndex therefore checks IsActionRunning as well.
void CareerActionTarget::stCAActionStatus::ResetProgressingAction()
{
    progressingPosition = 0;
    progressingIndex = 0;
    lastProgress = 0.0f;
    // The points go too, which is why NotifyActionCompleted stores its result only after calling
    // this.
    points = 0;
}

void CareerActionTarget::stCAActionStatus::ResetSkill()
{
    skill = kSkillNone;
    skillPoints = 0;
}

// A kind of 0 with a score of 0 stands for no need. The zero score is also the starting point for
// the search in UpdateActionNeedStatus.
void CareerActionTarget::stCAActionStatus::ResetNeed()
{
    needKind = 0;
    needScore = 0;
}

void CareerActionTarget::stCAActionStatus::ResetFeedback()
{
    bossGUID = 0;
    coworkerGUID = 0;
    bossValue = 0;
    coworkerValue = 0;
}

// Arms the sequence: step 0 is below kNoAnimation, so IsRunning turns true, and ready lets the
// first step run without waiting for a report from the movie.
void CareerActionTarget::stCompletedAction::Reset(unsigned int completed)
{
    ready = true;
    step = 0;
    meterEnds = 0;
    index = completed;
}

// Keeps the addresses of both functors, not copies, so they must outlive this screen.
// OnActionAccept calls the first with the chosen action's index, and OnButtonSelectCancel calls
// the second.
CareerActionTarget::CareerActionTarget(short careerId, short jobLevel, bool partTime, CBFunctor1<short>& result,
                                       CBFunctor0& close)
    : mpResult(&result), mpClose(&close)
{
    mStatus.unlockPending = false;
    mStatus.ResetProgressingAction();
    mStatus.ResetSkill();
    mStatus.ResetNeed();
    mStatus.ResetFeedback();
    BindCallbacks();
    SetName("CareerActionTarget");
    UIObjectBaseInit();
    CareerScreenServices& game = GetCareerScreenServices();
    mMusic[0] = game.SoundId("ui_music_career01");
    mMusic[1] = game.SoundId("ui_music_career02");
    PlayRandomMusic(mMusic, 2);
    mArgument[0][0] = 0;
    // Init has to come before the next two calls: the thresholds are read from the job's actions,
    // and the page total reported by GetTotalInPages is the number of those actions. Without a job
    // both would see zero.
    Init(careerId, jobLevel, partTime);
    InitUnlockThreshold();
    InitMultiPage(kActionsPerPage);
    InstallUpdate(kUpdatePriority);

    // The names are installed before the movie is loaded further down, so they are in place when
    // it starts asking for them. A new name needs an entry here and a matching branch in
    // GetVariable, SetVariable or GetLocalizable.
    for (const char* name : {"CA1_exists", "CA1_points", "CA1_careerAction_totalNumber", "CA1_careerAction_currentPage",
                             "CA1_careerAction_selected", "CA1_skillPoints", "CA1_careerType"})
        InstallGetVariableCommand(name);
    for (const UIStringGenerator* keys : {&mEnableKeys, &mActiveKeys, &mTimeKeys, &mProgressionKeys})
        for (int i = 0; i < keys->GetCount(); ++i)
            InstallGetVariableCommand((*keys)[i]);
    for (const char* name :
         {"qlm7_career_action_ready", "CA1_Choice", "CA1_Info", "CA1_Highlight", "CA1_mouseOver", "CA1_mouseOut",
          "CA1_ScrollNext", "CA1_ScrollPrev", "CA1_pointsComplete", "CA1_skillPointsComplete", "CA1_meterComplete",
          "CA1_positiveMeterEnd0", "CA1_positiveMeterEnd1", "CA1_negativeMeterEnd0", "CA1_negativeMeterEnd1"})
        InstallSetVariableCommand(name);
    for (const char* name : {"CA1_title", "CA1_subtitle", "CA1_rate", "CA1_schedule", "CA1_careerActionFeedback"})
        InstallGetLocalizableCommand(name);
    for (int i = 0; i < mNameKeys.GetCount(); ++i)
        InstallGetLocalizableCommand(mNameKeys[i]);
    InstallAudio("CA1_AddPoint", game.SoundId("UI_CAREER_ADD_POINTS"));
    if (UIScreenManager* screens = UIScreenManager::Existing())
        screens->LoadUIScreen(kScreen);
    UITakeControl(kControlInGame);
}

// Undoes the constructor's work: the music stops, the movie is unloaded and the input control
// taken with UITakeControl is given back. The base clean-up pairs with UIObjectBaseInit and comes
// last.
CareerActionTarget::~CareerActionTarget()
{
    StopRandomMusic();
    if (UIScreenManager* screens = UIScreenManager::Existing())
        screens->UnloadUIScreen(kScreen);
    UIReleaseControl();
    UIObjectBaseClean();
}

// Each early return leaves mJob unset, so IsCareerDataValid stays false and the screen runs with
// no actions and empty texts. The neighbor stays null as well, which makes Word return 0 and
// CareerManager return null.
void CareerActionTarget::Init(short careerId, short jobLevel, bool partTime)
{
    CareerScreenServices& game = GetCareerScreenServices();
    const CareerDataManager* data = game.GetCareerData();
    if (!data)
        return;
    mCareer = data->GetCareerByID(careerId);
    // Valid levels run from 0 to one below the number of jobs. A career with ten jobs accepts 0 to
    // 9, and 10 leaves the job unset.
    if (!mCareer || jobLevel < 0 || static_cast<unsigned int>(jobLevel) >= mCareer.GetJobs().size())
        return;
    mJob = CareerDataManager::GetJob(mCareer, jobLevel);
    mpNeighbor = game.GetSelectedRecord();
    mPartTime = partTime;
}

// Collects up to two thresholds per person in action order; unused entries stay 0. An action fills
// at most one entry, with the boss tried first: one that has both thresholds is recorded under the
// boss while that row has room, and under the coworker once it is full.
void CareerActionTarget::InitUnlockThreshold()
{
    std::memset(mUnlockThreshold, 0, sizeof(mUnlockThreshold));
    int boss = 0;
    int coworker = 0;
    for (unsigned int i = 0; i < GetNumOfActions(); ++i)
    {
        const CareerAction action = GetAction(i);
        if (HasUnlockThreshold(action.GetBossThreshold()) && boss < 2)
            mUnlockThreshold[0][boss++] = action.GetBossThreshold();
        else if (HasUnlockThreshold(action.GetCoworkerThreshold()) && coworker < 2)
            mUnlockThreshold[1][coworker++] = action.GetCoworkerThreshold();
    }
}

// Gives 0 when the career or job is missing, so a test of the form index < GetNumOfActions() also
// covers absent data. Much of this class relies on that single check before touching an action.
unsigned int CareerActionTarget::GetNumOfActions() const
{
    return IsCareerDataValid() ? mJob.GetActions().size() : 0;
}

// An index out of range yields a default-constructed action instead of reading past the list.
CareerAction CareerActionTarget::GetAction(unsigned int index) const
{
    return index < GetNumOfActions() ? mJob.GetActions().VectorGetByIndex(index) : CareerAction();
}

// Looked up afresh on each call and null without a selected record, so callers test the result
// before using it.
PersonCareerManager* CareerActionTarget::CareerManager() const
{
    return mpNeighbor ? GetCareerScreenServices().GetCareerManager(mpNeighbor) : nullptr;
}

bool CareerActionTarget::IsActionRunning() const
{
    const PersonCareerManager* careers = CareerManager();
    return careers && careers->IsActionInProgress();
}

// Picks the full-time or part-time word according to the job being shown, so callers pass both.
// Without a record it reads as 0, which draws the meters empty.
int CareerActionTarget::Word(int fullTime, int partTime) const
{
    return mpNeighbor ? mpNeighbor->GetNeighborPersonData(mPartTime ? partTime : fullTime) : 0;
}

unsigned int CareerActionTarget::IndexAtSlot(unsigned int slot) const
{
    // Positions 2 and 3 have keys but no place on a page of two.
    return slot < kActionsPerPage ? GetIndexInPages(slot) : kEmptySlot;
}

// A hovered slot takes precedence over the focused one, so the detail panel follows the mouse
// while the focus stays where it was. The result can be kEmptySlot, so callers check it against
// the number of actions.
unsigned int CareerActionTarget::GetCurrentSelection() const
{
    return mMouseOver ? IndexAtSlot(mMouseOverSlot) : GetCurrentIndexInPages();
}

// ---------------------------------------------------------------------------
// Movie calls

void CareerActionTarget::Call(const char* function, int count, const char* const* arguments)
{
    VurViewer_CallFunction(function, nullptr, kMoviePath, count, arguments);
}

// Copies the argument into mArgument because callers often pass c_str() of a temporary string; the
// movie call then gets a pointer into this object. The buffer holds 31 characters plus the
// terminator, longer text is cut, and the next call overwrites it.
void CareerActionTarget::Call(const char* function, const char* argument)
{
    Snprintf(mArgument[0], kAnswerSize, "%s", argument);
    const char* arguments[] = {mArgument[0]};
    Call(function, 1, arguments);
}

void CareerActionTarget::Call(const char* function, const char* first, const char* second)
{
    Snprintf(mArgument[0], kAnswerSize, "%s", first);
    Snprintf(mArgument[1], kAnswerSize, "%s", second);
    const char* arguments[] = {mArgument[0], mArgument[1]};
    Call(function, 2, arguments);
}

// Addresses the timer by the page position in progressingPosition, not by action index. It must
// therefore run before ResetProgressingAction, which would redirect it to position 0.
void CareerActionTarget::SendProgress(float progress)
{
    Call("Engine_SetActionTimer_Flash", std::to_string(mStatus.progressingPosition).c_str(),
         Fraction(progress).c_str());
}

// ---------------------------------------------------------------------------
// Meters

bool CareerActionTarget::IsPromotionMeterReachLimit(int value)
{
    return value >= CareerDataManager::cMaximumPromotionMeter || value <= CareerDataManager::cMinimumPromotionMeter;
}

// Keeps the sign and scales each side by its own limit, so both ends of the meter map to 1 and -1
// even when the limits differ. With a minimum of -50, a value of -25 becomes -25 / 50 = -0.5.
float CareerActionTarget::RescalePromotionMeterToUIValue(int value)
{
    const int scale =
        value >= 0 ? CareerDataManager::cMaximumPromotionMeter : -CareerDataManager::cMinimumPromotionMeter;
    return static_cast<float>(value) / static_cast<float>(scale);
}

// Drops the sign, since the caller chooses the positive or negative meter separately. Both
// directions are divided by the maximum, and the clamp keeps the result within 0 to 1 when a
// negative value is larger in size than that maximum.
float CareerActionTarget::RescaleFeedbackMeterToUIValue(int value)
{
    const float scaled =
        static_cast<float>(std::abs(value)) / static_cast<float>(CareerDataManager::cMaximumBossCoworkerMeter);
    return std::clamp(scaled, 0.0f, 1.0f);
}

// Records whether the meter is at a limit even when display is false. NotifyActionCompleted uses
// that form to learn the new state while leaving the visible meter alone until step 2 of the
// result sequence.
void CareerActionTarget::RefreshPromotionMeter(bool display)
{
    const int value = Word(kWordPromotion, kWordPartTimePromotion);
    mMeterAtLimit = IsPromotionMeterReachLimit(value);
    if (!display)
        return;
    const float fraction = GetCareerScreenServices().GetCareerData() ? RescalePromotionMeterToUIValue(value) : 0.0f;
    if (fraction >= 0.0f)
        Call("Engine_setPositiveMeter_Flash", Fraction(fraction).c_str());
    else
        Call("Engine_setNegativeMeter_Flash", Fraction(-fraction).c_str());
}

// A bonus limit at either end of the promotion meter hides the marker. Otherwise the marker is
// placed first and made visible afterwards, so it does not appear at its old position.
void CareerActionTarget::RefreshBonusLimit()
{
    const int limit = Word(kWordBonusLimit, kWordPartTimeBonusLimit);
    const float fraction = GetCareerScreenServices().GetCareerData() ? RescalePromotionMeterToUIValue(limit) : 0.0f;
    if (std::fabs(fraction) >= 1.0f)
    {
        Call("Engine_setBonusLimitVisibility_Flash", "0");
        return;
    }
    Call("Engine_setBonusLimit_Flash", Fraction(fraction).c_str());
    Call("Engine_setBonusLimitVisibility_Flash", "1");
}

// Person is 0 for the boss and 1 for the coworker; other values are ignored because they would
// index outside kFeedbackFunc. A value of 0 goes to the negative meter with a fraction of "0.00".
void CareerActionTarget::RefreshFeedbackMeter(int person, bool animate)
{
    if (person != 0 && person != 1)
        return;
    const int value = person == 0 ? Word(kWordBoss, kWordPartTimeBoss) : Word(kWordCoworker, kWordPartTimeCoworker);
    const float fraction = RescaleFeedbackMeterToUIValue(value);
    Call(kFeedbackFunc[person][value > 0 ? kPositiveMeter : kNegativeMeter], Fraction(fraction).c_str(),
         animate ? "1" : "0");
}

// The arrows show the change the selected action brings, taken from mStatus, not the present level
// of the relationship. A change of 0 clears both arrows even when show is true.
void CareerActionTarget::ShowFeedbackArrow(int person, bool show)
{
    if (person != 0 && person != 1)
        return;
    const short value = person == 0 ? mStatus.bossValue : mStatus.coworkerValue;
    if (show && value != 0)
    {
        Call(kFeedbackFunc[person][value > 0 ? kPositiveArrow : kNegativeArrow], "1");
        return;
    }
    Call(kFeedbackFunc[person][kPositiveArrow], "0");
    Call(kFeedbackFunc[person][kNegativeArrow], "0");
}

void CareerActionTarget::RefreshUnlockThreshold()
{
    for (int person = 0; person < 2; ++person)
    {
        const int value = person == 0 ? Word(kWordBoss, kWordPartTimeBoss) : Word(kWordCoworker, kWordPartTimeCoworker);
        for (int slot = 0; slot < 2; ++slot)
        {
            const signed char threshold = mUnlockThreshold[person][slot];
            // The lock mark has a position only while the relationship is below the threshold.
            // With a maximum of 100 and a threshold of 40, a value of 30 sends "0.40" and a value
            // of 40 sends "0".
            const std::string position =
                value < threshold ? Fraction(RescaleFeedbackMeterToUIValue(threshold)) : std::string("0");
            Call(kFeedbackFunc[person][kLockPosition], std::to_string(slot).c_str(), position.c_str());
        }
    }
}

// ---------------------------------------------------------------------------
// The status of the current selection

void CareerActionTarget::UpdateActionFeedbackStatus()
{
    const PersonCareerManager* careers = CareerManager();
    const unsigned int index = GetCurrentSelection();
    if (!careers || index >= GetNumOfActions())
        return;
    const CareerAction action = GetAction(index);
    CareerScreenServices& game = GetCareerScreenServices();
    mStatus.ResetFeedback();
    mStatus.bossGUID = game.GetBossGUID(mpNeighbor, mPartTime);
    mStatus.bossValue = action.GetBossChange();
    // This reward cancels a loss with the boss but leaves a gain untouched: -5 becomes 0, while 5
    // stays 5.
    if (mStatus.bossValue < 0 && game.HasLifetimeReward(mpNeighbor, kRewardProfessionalSlacker))
        mStatus.bossValue = 0;
    const std::vector<int> coworkers = game.GetCoworkerGUIDs(mpNeighbor, mPartTime);
    // Without coworkers the GUID and the change both stay 0 from the reset, so no coworker arrow
    // is shown. With several, the first one represents them all.
    if (!coworkers.empty())
    {
        mStatus.coworkerGUID = static_cast<unsigned int>(coworkers.front());
        mStatus.coworkerValue = action.GetCoworkerChange();
    }
    if (game.HasLifetimeReward(mpNeighbor, kRewardOfficeHero))
        mStatus.coworkerValue = static_cast<short>(static_cast<float>(mStatus.coworkerValue) *
                                                   game.GetRewardCustomValue(kRewardOfficeHero));
}

// Takes the index as a parameter because the result sequence needs the finished action, while the
// detail panel needs the selected one. An action with no skill name, or a name that has no match,
// leaves kSkillNone and 0 points.
void CareerActionTarget::UpdateActionSkillProgressStatus(unsigned int index)
{
    if (index >= GetNumOfActions())
        return;
    mStatus.ResetSkill();
    const CareerAction action = GetAction(index);
    const char* name = action.GetTrainedSkillName();
    int skill = kSkillNone;
    if (name && name[0] && mpNeighbor && GetCareerScreenServices().GetCareerData() &&
        CareerDataManager::GetSkillFromName(name, skill))
    {
        mStatus.skill = skill;
        mStatus.skillPoints = action.GetSkillPoints();
    }
}

// Keeps the one need the action changes most, in either direction. The comparison is strict, so
// the earlier need wins a tie: scores of -10, 20, -20 and 5 select the second with 20. When all
// four are 0, the kind stays 0.
void CareerActionTarget::UpdateActionNeedStatus()
{
    const unsigned int index = GetCurrentSelection();
    if (index >= GetNumOfActions())
        return;
    mStatus.ResetNeed();
    const CareerAction action = GetAction(index);
    for (int i = 0; i < 4; ++i)
    {
        const signed char score = action.GetMotiveChange(i);
        if (std::abs(score) > std::abs(mStatus.needScore))
        {
            mStatus.needKind = kNeedKinds[i];
            mStatus.needScore = score;
        }
    }
}

// The thresholds themselves already count as the strong grade. With low -10 and high 15, 14 gives
// 1 and 15 gives 2, while -9 gives -1 and -10 gives -2. A low of 0, as skill points have, makes
// every negative value -2.
int CareerActionTarget::GradeOf(int value, signed char low, signed char high)
{
    if (value > 0)
        return value < high ? 1 : 2;
    if (value < 0)
        return value > low ? -1 : -2;
    return 0;
}

// The kind selects both the status field and the row of kProgressionThreshold, so the cases must
// keep that table's order. It reads what ShowActionDetail last prepared and computes nothing from
// the action itself.
int CareerActionTarget::GetDetailProgression(unsigned int kind) const
{
    int value = 0;
    switch (kind)
    {
    case 0:
        value = mStatus.bossValue;
        break;
    case 1:
        value = mStatus.coworkerValue;
        break;
    case 2:
        value = mStatus.skillPoints;
        break;
    case 3:
        value = mStatus.needScore;
        break;
    default:
        return 0;
    }
    return GradeOf(value, kProgressionThreshold[kind][0], kProgressionThreshold[kind][1]);
}

unsigned int CareerActionTarget::GetSkillShader(int skill) const
{
    if (!mpNeighbor || skill == kSkillNone)
        return get_blank_shader_id();
    return GetCareerScreenServices().SkillIcon(skill);
}

// ---------------------------------------------------------------------------
// Highlight and the detail panel

void CareerActionTarget::RefreshActionDetail(unsigned int slot)
{
    const unsigned int index = IndexAtSlot(slot);
    // The running test is needed because progressingIndex is 0 when nothing runs, which would
    // otherwise match the first action. The kEmptySlot test keeps a slot without an action from
    // being treated as the running one.
    if (IsActionRunning() && index != kEmptySlot && index == mStatus.progressingIndex)
        ShowActionFeedback();
    else
        Call("Engine_showActionInformation_Flash");
}

void CareerActionTarget::ShowActionDetail()
{
    // These three updates must precede the icons, which are chosen from the GUIDs, skill and need
    // they store. The movie is told to show the panel last, once the icons are installed.
    UpdateActionFeedbackStatus();
    UpdateActionSkillProgressStatus(GetCurrentSelection());
    UpdateActionNeedStatus();
    CareerScreenServices& game = GetCareerScreenServices();
    InstallNPCIcon(mDetailIconKeys[0], game.FindNeighborByGUID(mStatus.bossGUID));
    InstallNPCIcon(mDetailIconKeys[1], game.FindNeighborByGUID(mStatus.coworkerGUID));
    Install2DObject(mDetailIconKeys[2], GetSkillShader(mStatus.skill), 0);
    Install2DObject(mDetailIconKeys[3], game.NeedIcon(mStatus.needKind), 0);
    Call("Engine_showActionDetails_Flash");
}

// Uses the GUIDs left in mStatus by the latest UpdateActionFeedbackStatus and does not refresh
// them itself.
void CareerActionTarget::ShowActionFeedback()
{
    CareerScreenServices& game = GetCareerScreenServices();
    InstallNPCIcon(mFeedbackIconKeys[0], game.FindNeighborByGUID(mStatus.bossGUID));
    InstallNPCIcon(mFeedbackIconKeys[1], game.FindNeighborByGUID(mStatus.coworkerGUID));
    Call("Engine_showActionFeedback_Flash");
}

// The status is refreshed first because the arrows are drawn from it. The meters are set without
// animation here; the animated change belongs to step 3 of the result sequence.
void CareerActionTarget::RefreshActionFeedback()
{
    UpdateActionFeedbackStatus();
    for (int person = 0; person < 2; ++person)
    {
        RefreshFeedbackMeter(person, false);
        ShowFeedbackArrow(person, true);
    }
    ShowActionFeedback();
}

void CareerActionTarget::OnHighlight(unsigned int slot)
{
    SetCurrentFocusInPage(slot);
    RefreshActionDetail(slot);
}

void CareerActionTarget::OnMouseOver(unsigned int slot)
{
    mMouseOver = true;
    mMouseOverSlot = slot;
    RefreshActionDetail(slot);
}

// The flag is cleared before the redraw, so that GetCurrentSelection falls back to the focused
// slot again.
void CareerActionTarget::OnMouseOut()
{
    mMouseOver = false;
    RefreshActionDetail(mPages.focus);
}

// A nonzero value opens the details and 0 returns to the plain information. Nothing happens while
// the focused action is the running one, whose feedback panel stays up.
void CareerActionTarget::OnButtonZ(int value)
{
    const unsigned int focused = GetCurrentIndexInPages();
    if (IsActionRunning() && focused != kEmptySlot && focused == mStatus.progressingIndex)
        return;
    if (value != 0)
        ShowActionDetail();
    else
        Call("Engine_showActionInformation_Flash");
}

// Sends no page data of its own. Names, times and flags are answered on request through
// GetLocalizable and GetVariable, which work from the current page.
void CareerActionTarget::RefreshPage()
{
    Call("Engine_updateCareerActionListProperties_Flash");
}

// ---------------------------------------------------------------------------
// Starting, progress, cancel

void CareerActionTarget::FirstUpdate()
{
    RefreshBonusLimit();
    RefreshPromotionMeter(true);
    const PersonCareerManager* careers = CareerManager();
    // Job levels count from 0 but are shown from 1, so level 0 is sent as "1". A "0" means there
    // is no record or no career manager.
    Call("Engine_SetLevel_Flash",
         std::to_string(mpNeighbor && careers ? careers->GetJobLevel(mPartTime) + 1 : 0).c_str());
    RefreshUnlockThreshold();
    // The boss's and the coworkers' meters carry the lock marks drawn just
    // now; left to the first feedback they would read empty until an action
    // is chosen.
    for (int person = 0; person < 2; ++person)
        RefreshFeedbackMeter(person, false);
    if (!IsActionRunning())
    {
        GotoPage(0);
        OnHighlight(0);
    }
    else
    {
        // A running action implies a career manager, because IsActionRunning returns false without
        // one, so careers is not null on this branch.
        const auto index = static_cast<unsigned int>(careers->GetCurrentAction());
        // Accepting with resume set restores the progress fields without starting the action
        // again. It precedes OnHighlight, which compares against progressingIndex to choose the
        // feedback panel, and RefreshActionFeedback comes after the highlight because it reads the
        // current selection.
        OnActionAccept(index, true);
        GotoPage(CalcPage(index));
        OnHighlight(index % kActionsPerPage);
        Call("Engine_startActionTimer_Flash");
        RefreshActionFeedback();
    }
    Call("Engine_updateCareerActionList_Flash");
}

void CareerActionTarget::OnButtonSelect(const char* value)
{
    if (ToExit())
        return;
    int number = 0;
    // The whole value is first tried as a number, where a negative one means cancel. Otherwise the
    // slot number is read from kSlotDigitAt onward, and a value that has none is ignored.
    if (ParseMovieNumber(value, 0, number) && number < 0)
    {
        OnButtonSelectCancel();
        return;
    }
    int slot = 0;
    if (!ParseMovieNumber(value, kSlotDigitAt, slot) || slot < 0)
        return;
    // With the mouse over the list, the focus moves to the chosen slot and the hover slot is set
    // to match. GetCurrentSelection then names the accepted action both now and after the mouse
    // leaves.
    if (mMouseOver)
    {
        OnHighlight(static_cast<unsigned int>(slot));
        mMouseOverSlot = static_cast<unsigned int>(slot);
    }
    OnActionAccept(IndexAtSlot(static_cast<unsigned int>(slot)), false);
}

// Starts the action at this index, or with resume set only takes up its display again. A new start
// is refused while another action runs or the result sequence is still playing, since both share
// the progress and points fields reset below.
void CareerActionTarget::OnActionAccept(unsigned int index, bool resume)
{
    // An empty slot of the arbiter counts as none: calling it would jump to
    // nothing.
    if (!mpResult || !*mpResult || (IsActionRunning() && !resume) || mCompleted.IsRunning() ||
        index >= GetNumOfActions())
        return;
    mStatus.ResetProgressingAction();
    // With two actions per page, index 3 is at position 1 of its page. The position addresses the
    // movie's timer, while the index identifies the action.
    mStatus.progressingPosition = index % kActionsPerPage;
    mStatus.progressingIndex = index;
    Call("Engine_startActionTimer_Flash");
    if (!resume)
    {
        // The feedback is drawn before the callback, so the meters and arrows show the state from
        // before the action starts.
        RefreshActionFeedback();
        (*mpResult)(static_cast<short>(index));
    }
    GetCareerScreenServices().SetSimulatorSpeed(cSimulator::kSpeedFastest);
    if (mpNeighbor)
        mpNeighbor->SetNeighborPersonData(kWordActionRunning, 1);
}

void CareerActionTarget::OnButtonSelectCancel()
{
    // Read before the close callback, so that the branch below depends on the state at the moment
    // of the press even if the callback ends the action. Cancelling a running action keeps the
    // screen open; with none running the screen asks to exit.
    const bool running = IsActionRunning();
    if (mpClose && *mpClose)
        (*mpClose)();
    if (!running)
    {
        RequestExit();
        return;
    }
    Call("Engine_showActionInformation_Flash");
    Call("Engine_stopActionTimer_Flash");
    // Sent before the reset because SendProgress still needs the position of the cancelled action.
    SendProgress(0.0f);
    mStatus.ResetProgressingAction();
}

void CareerActionTarget::RefreshActionProgress()
{
    const PersonCareerManager* careers = CareerManager();
    const float progress = careers ? careers->GetCareerActionProgress() : 0.0f;
    // Called from Update, so an unchanged value returns here and spares the movie a repeated call.
    // The reset sets lastProgress to 0, so a new action sends its first progress only once it
    // differs from 0.
    if (progress == mStatus.lastProgress)
        return;
    mStatus.lastProgress = std::clamp(progress, 0.0f, 1.0f);
    SendProgress(mStatus.lastProgress);
}

// ---------------------------------------------------------------------------
// Completion

void CareerActionTarget::NotifyActionCompleted()
{
    // RefreshPromotionMeter overwrites mMeterAtLimit, so the old state is saved first. Points are
    // shown as 0 only if the meter was at a limit both before and after; arriving at a limit or
    // leaving one still shows the action's points.
    const bool wasAtLimit = mMeterAtLimit;
    RefreshPromotionMeter(false);
    RefreshUnlockThreshold();
    SendProgress(0.0f);
    short points = 0;
    const unsigned int index = mStatus.progressingIndex;
    if (!(wasAtLimit && mMeterAtLimit) && index < GetNumOfActions())
    {
        points = GetAction(index).GetPromotionPoints();
        if (points < 0 && GetCareerScreenServices().HasLifetimeReward(mpNeighbor, kRewardProfessionalSlacker))
            points = 0;
    }
    // The order matters: the index was copied before the reset clears it, and the points are
    // stored after the reset because it clears them too.
    mCompleted.Reset(index);
    mStatus.ResetProgressingAction();
    mStatus.points = points;
}

// Stops the movie from taking input but leaves it loaded and updating.
void CareerActionTarget::NotifyInDetention()
{
    if (UIScreenManager* screens = UIScreenManager::Existing())
        screens->SetHandlesInput(kScreen, false);
}

// Each step either starts an animation, after which the movie's completion message marks the next
// step ready, or calls StepReady itself when it has nothing to show. A step that does neither
// would leave the sequence waiting, except for the last one.
void CareerActionTarget::RunCompletionStep(unsigned int step)
{
    switch (step)
    {
    case 0:
        // The sign selects the function and CA1_points supplies the size, so -5 plays the negative
        // animation and reads as "5".
        Call(mStatus.points >= 0 ? "Engine_setPositivePoints_Flash" : "Engine_setNegativePoints_Flash");
        break;
    case 1:
        // Uses the finished action's index because the player may have moved the highlight since.
        // The CA1_skillPoints variable then reports this action's points.
        UpdateActionSkillProgressStatus(mCompleted.index);
        if (mStatus.skill == kSkillNone || mStatus.skillPoints == 0)
            StepReady();
        else if (mStatus.skillPoints > 0)
        {
            Install2DObject("positiveSkill", GetSkillShader(mStatus.skill), 0);
            Call("Engine_setPositiveSkillPoints_Flash");
        }
        else
        {
            Install2DObject("negativeSkill", GetSkillShader(mStatus.skill), 0);
            Call("Engine_setNegativeSkillPoints_Flash");
        }
        break;
    case 2:
        RefreshPromotionMeter(true);
        break;
    case 3:
        // The boss and coworker meters are animated only while the finished action is still the
        // focused one; otherwise the step is passed over.
        if (mCompleted.index == GetCurrentIndexInPages())
        {
            // Counts one end in advance, so a single meter-end report from the movie brings the
            // count to 2 and releases the next step.
            ++mCompleted.meterEnds;
            for (int person = 0; person < 2; ++person)
            {
                ShowFeedbackArrow(person, false);
                RefreshFeedbackMeter(person, true);
            }
        }
        else
            StepReady();
        break;
    case 4:
        // Set by NotifyActionUnlocked and cleared here, so one notification gives one animation.
        // The page is refreshed with it so that the newly available action can be shown as such.
        if (mStatus.unlockPending)
        {
            Call("Engine_playUnlockAnimation_Flash");
            RefreshPage();
            mStatus.unlockPending = false;
        }
        RefreshBonusLimit();
        Call("Engine_stopActionTimer_Flash");
        // No completion is awaited after this step: Update raises the step to kNoAnimation, which
        // ends the sequence and allows a new action to be accepted.
        break;
    default:
        break;
    }
}

void CareerActionTarget::Update()
{
    // Progress is sent only while the running action's page is on view, because the timer is
    // addressed by page position and would otherwise land on a different action.
    if (IsCareerDataValid() && IsActionRunning() && IsInCurrentPage(mStatus.progressingIndex))
        RefreshActionProgress();
    if (!IsActionRunning() && mCompleted.IsRunning() && mCompleted.ready)
    {
        // Cleared before the step runs, because a step with nothing to show sets it again through
        // StepReady. Clearing it afterwards would erase that mark and stall the sequence.
        mCompleted.ready = false;
        const unsigned int step = mCompleted.step;
        RunCompletionStep(step);
        ++mCompleted.step;
    }
}

// ---------------------------------------------------------------------------
// The movie's variables and texts

std::u16string CareerActionTarget::GetActionTimeText(unsigned int index) const
{
    if (index >= GetNumOfActions())
        return std::u16string();
    const float duration = GetCareerScreenServices().GetCareerData() ? GetAction(index).GetDurationHours() : 0.0f;
    const int hours = static_cast<int>(duration);
    // The fraction of an hour is cut to whole minutes: 1.5 hours gives 1 and 30, while 2.25 gives
    // 2 and 15. The two-digit format writes five minutes as "05".
    const int minutes = static_cast<int>((duration - static_cast<float>(hours)) * 60.0f);
    unsigned short number[16] = {};
    std::u16string text;
    makeNumberString(hours, number, 16, "%d");
    for (const unsigned short* at = number; *at; ++at)
        text.push_back(static_cast<char16_t>(*at));
    text += GetCareerScreenServices().GetUIString("time_seperator");
    makeNumberString(minutes, number, 16, "%02d");
    for (const unsigned short* at = number; *at; ++at)
        text.push_back(static_cast<char16_t>(*at));
    return text;
}

// Answers the movie's reads from the current state. An unknown or null name gets an empty answer.
char* CareerActionTarget::GetVariable(const char* name)
{
    if (!name)
        return NewMovieAnswer("");
    if (Is(name, "CA1_exists"))
        return NewMovieAnswer("loaded");
    if (Is(name, "CA1_points"))
        return NewMovieAnswer(std::to_string(std::abs(static_cast<int>(mStatus.points))).c_str());
    if (Is(name, "CA1_careerAction_totalNumber"))
        return NewMovieAnswer(std::to_string(mPages.total).c_str());
    if (Is(name, "CA1_careerAction_currentPage"))
        return NewMovieAnswer(std::to_string(mPages.page).c_str());
    if (Is(name, "CA1_careerAction_selected"))
        return NewMovieAnswer(std::to_string(mPages.focus).c_str());
    if (Is(name, "CA1_skillPoints"))
        return NewMovieAnswer(std::to_string(std::abs(mStatus.skillPoints)).c_str());
    if (Is(name, "CA1_careerType"))
        return NewMovieAnswer(GetCareerScreenServices().GetCareerData() && mCareer &&
                                      mCareer.GetID() == CareerDataManager::cSchoolCareerID
                                  ? "1"
                                  : "0");
    if (const int k = KeyNumber(name, mProgressionKeys); k >= 0)
        return NewMovieAnswer(std::to_string(GetDetailProgression(static_cast<unsigned int>(k))).c_str());
    if (const int n = KeyNumber(name, mEnableKeys); n >= 0)
    {
        const unsigned int index = IndexAtSlot(static_cast<unsigned int>(n));
        const PersonCareerManager* careers = CareerManager();
        // Rejects slots with no action before asking the career manager, which also keeps
        // kEmptySlot from being narrowed to a short.
        const bool enabled =
            careers && index < GetNumOfActions() && careers->IsActionValid(static_cast<short>(index), mPartTime);
        return NewMovieAnswer(enabled ? "1" : "0");
    }
    if (const int n = KeyNumber(name, mActiveKeys); n >= 0)
    {
        const unsigned int index = IndexAtSlot(static_cast<unsigned int>(n));
        return NewMovieAnswer(IsActionRunning() && index != kEmptySlot && index == mStatus.progressingIndex ? "1"
                                                                                                            : "0");
    }
    if (const int n = KeyNumber(name, mTimeKeys); n >= 0)
    {
        const std::u16string text = GetActionTimeText(IndexAtSlot(static_cast<unsigned int>(n)));
        // The text is copied to unsigned short units for the converter, as char16_t is a distinct
        // type. An empty text skips the conversion and leaves the zeroed buffer as the answer.
        std::vector<unsigned short> units(text.begin(), text.end());
        char utf8[kAnswerSize] = {};
        if (!units.empty())
            UCS2ToUTF8(units.data(), static_cast<int>(units.size()), utf8, kAnswerSize);
        // Guarantees a terminator even if the conversion fills the whole buffer.
        utf8[kAnswerSize - 1] = 0;
        return NewMovieAnswer(utf8);
    }
    return NewMovieAnswer("");
}

// Without valid career data, or for a slot with no action, the text stays empty and is still
// passed on. Only a null name returns null.
unsigned short* CareerActionTarget::GetLocalizable(const char* name)
{
    if (!name)
        return nullptr;
    CareerScreenServices& game = GetCareerScreenServices();
    std::u16string text;
    if (IsCareerDataValid())
    {
        if (Is(name, "CA1_title"))
            text = game.CareerName(mCareer);
        else if (Is(name, "CA1_subtitle"))
            text = game.JobName(mJob, mPartTime);
        else if (Is(name, "CA1_rate"))
            text = game.JobSalary(mJob, mPartTime);
        else if (Is(name, "CA1_schedule"))
            text = game.JobHours(mJob, mPartTime);
        else if (Is(name, "CA1_careerActionFeedback"))
        {
            if (const unsigned int index = GetCurrentSelection(); index < GetNumOfActions())
                text = game.TextOfKey(GetAction(index).GetDescription());
        }
        else if (const int n = KeyNumber(name, mNameKeys); n >= 0)
        {
            if (const unsigned int index = IndexAtSlot(static_cast<unsigned int>(n)); index < GetNumOfActions())
                text = game.TextOfKey(GetAction(index).GetName());
        }
    }
    return NewCareerLocalized(text, true);
}

void CareerActionTarget::SetVariable(const char* name, const char* value)
{
    if (!name)
        return;
    int number = 0;
    if (Is(name, "qlm7_career_action_ready"))
    {
        // The movie reports itself ready with this message, and the first drawing waits for it
        // because FirstUpdate calls functions inside the movie.
        SetFlashReady(kScreen);
        FirstUpdate();
    }
    else if (Is(name, "CA1_Choice"))
        OnButtonSelect(value);
    else if (Is(name, "CA1_Info"))
    {
        if (ParseMovieNumber(value, 0, number))
            OnButtonZ(number);
    }
    else if (Is(name, "CA1_Highlight") || Is(name, "CA1_mouseOver"))
    {
        // Negative numbers are dropped before the cast to unsigned, which would turn them into
        // very large slots.
        if (!ParseMovieNumber(value, kSlotDigitAt, number) || number < 0)
            return;
        if (Is(name, "CA1_Highlight"))
            OnHighlight(static_cast<unsigned int>(number));
        else
            OnMouseOver(static_cast<unsigned int>(number));
    }
    else if (Is(name, "CA1_mouseOut"))
        OnMouseOut();
    else if (Is(name, "CA1_ScrollNext"))
        OnNextPage();
    else if (Is(name, "CA1_ScrollPrev"))
        OnPrevPage();
    else if (Is(name, "CA1_pointsComplete") || Is(name, "CA1_skillPointsComplete") || Is(name, "CA1_meterComplete"))
    {
        // Reports that arrive when no sequence is running are ignored.
        if (mCompleted.IsRunning())
            StepReady();
    }
    else if (Is(name, "CA1_positiveMeterEnd0") || Is(name, "CA1_positiveMeterEnd1") ||
             Is(name, "CA1_negativeMeterEnd0") || Is(name, "CA1_negativeMeterEnd1"))
    {
        // The count is compared for exactly 2, so a further report raises it to 3 and does not
        // release another step.
        if (mCompleted.IsRunning() && ++mCompleted.meterEnds == 2)
            StepReady();
    }
}

} // namespace UI
