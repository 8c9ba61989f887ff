// The career action screen ("CA1"), up while the selected Tav is at work or
// at school: the career actions of the Tav's job two to a page, the one the
// player picks started through the career manager and fast-forwarded with a
// progress timer, then a fixed sequence of result animations (promotion
// points, skill points, the promotion meter, boss and coworker feedback, a
// newly unlocked action). Around the list: the job level, the promotion
// meter with its bonus marker, the boss and coworker meters with the lock
// positions of actions that wait for a relationship, and a detail panel for
// the highlighted action. The simulation keeps running under it.
#pragma once

#include "foundation/callbacks/CBFunctor.h"
#include "simulation/life/careers/CareerData.h"
#include "ui/core/base/UIObjectBase.h"
#include "ui/core/menus/MultiPageTargetBase.h"
#include "ui/screens/system/support/UIStringGenerator.h"

#include <string>

class Neighbor;

namespace Simulation
{
namespace Careers
{
class PersonCareerManager;
} // namespace Careers
} // namespace Simulation

namespace UI
{

class CareerActionTarget : public UIObjectBase, public MultiPageTargetBase
{
public:
    static constexpr int kScreen = 10;
    static constexpr const char* kMoviePath = "_root.CA1";
    static constexpr int kUpdatePriority = 75;
    static constexpr unsigned int kActionsPerPage = 2;
    static constexpr int kSkillNone = 100;
    static constexpr int kRewardProfessionalSlacker = 14;
    static constexpr int kRewardOfficeHero = 15;
    // The movie's slot names carry their number from this character on.
    static constexpr unsigned int kSlotDigitAt = 13;
    // The completion sequence's steps; this one means none runs.
    static constexpr unsigned int kNoAnimation = 5;
    static constexpr int kAnswerSize = 32;

    // Person-data words of the job's meters, full-time then part-time.
    enum : int
    {
        kWordPromotion = 57,
        kWordPartTimePromotion = 87,
        kWordBoss = 58,
        kWordPartTimeBoss = 88,
        kWordCoworker = 59,
        kWordPartTimeCoworker = 89,
        kWordBonusLimit = 60,
        kWordPartTimeBonusLimit = 90,
        kWordActionRunning = 101,
    };

    // The needs an action costs, in the order they are offered.
    static constexpr unsigned int kNeedKinds[4] = {0x01000002u, 0x0100000Bu, 0x01000003u, 0x01000004u};
    // {low, high} of the detail grades: boss, coworker, skill points, need.
    static constexpr signed char kProgressionThreshold[4][2] = {{-10, 15}, {-10, 15}, {0, 100}, {-40, 60}};
    // Boss and coworker rows: positive and negative meter, positive and
    // negative arrow, lock position.
    static const char kFeedbackFunc[2][5][64];

    struct stCAActionStatus
    {
        unsigned int progressingPosition = 0;
        unsigned int progressingIndex = 0;
        float lastProgress = 0.0f;
        bool unlockPending = false;
        short points = 0;
        int skill = kSkillNone;
        int skillPoints = 0;
        unsigned int needKind = 0;
        signed char needScore = 0;
        unsigned int bossGUID = 0;
        unsigned int coworkerGUID = 0;
        short bossValue = 0;
        short coworkerValue = 0;

        void ResetProgressingAction();
        void ResetSkill();
        void ResetNeed();
        void ResetFeedback();
    };

    struct stCompletedAction
    {
        bool ready = false;
        unsigned int step = kNoAnimation;
        unsigned int meterEnds = 0;
        unsigned int index = 0;

        void Reset(unsigned int completed);
        bool IsRunning() const { return step < kNoAnimation; }
    };

    CareerActionTarget(short careerId, short jobLevel, bool partTime, CBFunctor1<short>& result, CBFunctor0& close);
    ~CareerActionTarget() override;

    void SetVariable(const char* name, const char* value) override;
    char* GetVariable(const char* name) override;
    unsigned short* GetLocalizable(const char* name) override;
    void Update() override;
    void Draw(ERC*) override {}

    unsigned int GetTotalInPages() const override { return GetNumOfActions(); }
    void RefreshPage() override;

    // The simulation's side.
    void OnActionAccept(unsigned int index, bool resume);
    void NotifyActionCompleted();
    void NotifyActionUnlocked() { mStatus.unlockPending = true; }
    void NotifyInDetention();
    // The work day it shows is over: the arbiter's sweep takes it down.
    void NotifyWorkDayOver() { RequestExit(); }

    // The movie's side.
    void FirstUpdate();
    void OnButtonSelect(const char* value);
    void OnButtonSelectCancel();
    void OnButtonZ(int value);
    void OnHighlight(unsigned int slot);
    void OnMouseOver(unsigned int slot);
    void OnMouseOut();

    bool IsCareerDataValid() const { return mCareer && mJob; }
    unsigned int GetNumOfActions() const;
    Simulation::Careers::CareerAction GetAction(unsigned int index) const;
    // An action of the career manager is under way.
    bool IsActionRunning() const;
    unsigned int GetCurrentSelection() const;
    // The detail grade of kind k, -2 to 2.
    int GetDetailProgression(unsigned int kind) const;
    // The action's duration as the movie shows it: hours, the separator,
    // minutes as two digits.
    std::u16string GetActionTimeText(unsigned int index) const;

    static bool IsPromotionMeterReachLimit(int value);
    static float RescalePromotionMeterToUIValue(int value);
    static float RescaleFeedbackMeterToUIValue(int value);
    static int GradeOf(int value, signed char low, signed char high);

    const stCAActionStatus& GetStatus() const { return mStatus; }
    const stCompletedAction& GetCompletedAction() const { return mCompleted; }
    signed char GetUnlockThreshold(int person, int slot) const { return mUnlockThreshold[person][slot]; }
    bool IsMeterAtLimit() const { return mMeterAtLimit; }
    Neighbor* GetNeighbor() const { return mpNeighbor; }
    bool IsPartTime() const { return mPartTime; }

private:
    void Init(short careerId, short jobLevel, bool partTime);
    void InitUnlockThreshold();
    Simulation::Careers::PersonCareerManager* CareerManager() const;
    int Word(int fullTime, int partTime) const;
    // The action at a page position; kEmptySlot for none.
    unsigned int IndexAtSlot(unsigned int slot) const;

    void Call(const char* function, int count = 0, const char* const* arguments = nullptr);
    void Call(const char* function, const char* argument);
    void Call(const char* function, const char* first, const char* second);

    void RefreshActionProgress();
    void RefreshActionDetail(unsigned int slot);
    void ShowActionDetail();
    void ShowActionFeedback();
    void RefreshActionFeedback();
    void UpdateActionFeedbackStatus();
    void UpdateActionSkillProgressStatus(unsigned int index);
    void UpdateActionNeedStatus();
    unsigned int GetSkillShader(int skill) const;
    void RefreshPromotionMeter(bool display);
    void RefreshBonusLimit();
    void RefreshFeedbackMeter(int person, bool animate);
    void ShowFeedbackArrow(int person, bool show);
    void RefreshUnlockThreshold();
    void SendProgress(float progress);
    void RunCompletionStep(unsigned int step);
    void StepReady() { mCompleted.ready = true; }

    UIStringGenerator mNameKeys{"CA1_careerActionName_%s", 4, 1};
    UIStringGenerator mEnableKeys{"CA1_careerActionEnable_%s", 4, 1};
    UIStringGenerator mActiveKeys{"CA1_careerActionActive_%s", 4, 1};
    UIStringGenerator mTimeKeys{"CA1_careerActionTime_%s", 4, 1};
    UIStringGenerator mFeedbackIconKeys{"feedbackIcon_%s", 2, 1};
    UIStringGenerator mDetailIconKeys{"detailIcon_%s", 4, 1};
    UIStringGenerator mProgressionKeys{"CA1_detailProgression_%s", 4, 1};

    Neighbor* mpNeighbor = nullptr;
    Simulation::Careers::Career mCareer;
    Simulation::Careers::Job mJob;
    bool mPartTime = false;
    stCAActionStatus mStatus;
    stCompletedAction mCompleted;
    bool mMeterAtLimit = false;
    signed char mUnlockThreshold[2][2] = {};
    bool mMouseOver = false;
    unsigned int mMouseOverSlot = 0;
    CBFunctor1<short>* mpResult;
    CBFunctor0* mpClose;
    char mArgument[2][kAnswerSize] = {};
    unsigned int mMusic[2] = {};
};

} // namespace UI
