// The resident panel in the upper-left corner of live mode ("LAR"): the
// interaction the selected Tav performs (its icon, short or long with a
// progress bar), or during and after a social interaction the relationship
// with the other Tav, with a liking meter that animates each change. The
// simulator and the pie menu drive it; the arbiter refreshes it, asks
// whether it is occupied and owns it for the whole of play.
#pragma once

#include "simulation/person/person/PersonScreens.h"
#include "ui/core/base/UIObjectBase.h"

#include <string>

class Neighbor;

namespace UI
{

class UpperLeftTarget : public UIObjectBase, public UpperLeftView
{
public:
    static constexpr int kScreen = 9;
    static constexpr const char* kMoviePath = "_root.LAR";
    static constexpr int kUpdatePriority = 75;
    // Person data: the running interaction's progress in thousandths, and
    // the speed the player set on the slider.
    static constexpr int kProgressEntry = 56;
    static constexpr int kSliderEntry = 55;
    static constexpr float kFirstShowSeconds = 2.0f;
    static constexpr float kHideSeconds = 3.0f;
    static constexpr float kMaxLiking = 100.0f;

    enum eUpperLeftState : int
    {
        kIdle = 0,
        kAction = 1,
        kRelation = 2,
    };

    struct stActionStatus
    {
        bool longForm = false;
        bool showPending = false;
        bool shown = false;
        int sliderValue = 0;
        unsigned int lastProgress = 0;
    };

    struct stRelationStatus
    {
        Neighbor* other = nullptr;
        int relationshipState = 1;
        bool signChange = false;
        unsigned int step = 0;
        float meterValue = 0.0f;
        float lastChange = 0.0f;
        bool meterShown = false;
        float firstShowTimer = 0.0f;
        bool newRelationship = true;
        bool hideAfterMeter = false;
        float hideTimer = 0.0f;

        void Reset()
        {
            other = nullptr;
            signChange = false;
            step = 0;
            firstShowTimer = 0.0f;
            newRelationship = true;
            hideAfterMeter = false;
            hideTimer = 0.0f;
        }
    };

    // What the panel reads of the running game; tests put their own in.
    class Services
    {
    public:
        virtual ~Services();
        virtual bool HasSimulator();
        // The engine's frame time, in seconds.
        virtual float FrameSeconds();
        virtual Neighbor* GetSelectedRecord();
        virtual std::u16string GetUIString(const char* key);
        // The male and female label keys of a long-term state; false for a
        // state without a row.
        virtual bool GetRelationTypeKeys(int state, std::string& male, std::string& female);
        // The long-term state and liking of the selected Tav towards
        // another; false without a relationship.
        virtual bool GetRelationship(const Neighbor* other, int& state, float& liking);
        // The icon of the pair's state.
        virtual unsigned int GetRelationshipShader(const Neighbor* other);
    };
    static void SetServices(Services* services);

    UpperLeftTarget();
    ~UpperLeftTarget() override;

    void SetVariable(const char* name, const char* value) override;
    char* GetVariable(const char* name) override;
    unsigned short* GetLocalizable(const char* name) override;
    void Update() override;
    void Draw(ERC*) override {}

    void SetState(int state) { mState = state >= kIdle && state <= kRelation ? state : kIdle; }
    int GetState() const { return mState; }
    bool IsIdleState() const { return mState == kIdle; }
    bool IsActionState() const { return mState == kAction; }
    bool IsRelationState() const { return mState == kRelation; }
    bool IsRelationHideTimerStarted() const { return mRelation.hideTimer > 0.0f; }
    bool IsRelationWaitingToHide() const { return IsRelationState() && IsRelationHideTimerStarted(); }
    bool IsRelationInitialMeterTimerStarted() const { return mRelation.firstShowTimer > 0.0f; }
    bool IsRelationMeterInitiallyShowing() const
    {
        return IsRelationInitialMeterTimerStarted() && mRelation.meterShown;
    }
    bool IsOccupated() const { return !IsIdleState() && !IsRelationWaitingToHide(); }

    // Action display.
    void ActionStart(unsigned int shader, bool slidingBar, bool progress) override;
    void SetActionShaderId(unsigned int shader) override;
    void ShowAction(bool show);
    void ShowActionProgressBar(bool on) override;
    void ActionEnd() override;
    void SetActionMeter(float value);
    void Refresh();
    void RefreshActionProgress();
    // The movie's slider; a malformed value changes nothing.
    void OnSetActionSpeed(const char* value);

    // Relationship display.
    void ShowRelation(bool show, Neighbor* other, bool delayed) override;
    void HideRelation(bool force);
    void UpdateRelation();
    void RefreshRelationInfo(bool force);
    float GetRelationMeterValue();
    void NotifyRelationChanged() override;
    void OnRelationMeterReady();
    void OnRelationMeterEnd();
    void SetRelationMeter(float value, bool animate, bool signChange);
    void ShowRelationMeter(bool show);
    void ShowRelationFeedback(bool show);
    void NotifyTavDeletion(cXObject* person) override;

    const stActionStatus& GetActionStatus() const { return mAction; }
    const stRelationStatus& GetRelationStatus() const { return mRelation; }

private:
    void Call(const char* function, int count = 0, const char* const* arguments = nullptr);
    void SetVisibility(const char* function, bool show);
    std::u16string OnGetRelationTavName();
    std::u16string OnGetRelationType();

    int mState = kIdle;
    stActionStatus mAction;
    stRelationStatus mRelation;
};

} // namespace UI
