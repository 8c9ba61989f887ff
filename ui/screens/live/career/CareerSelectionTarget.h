// The job-offer popup ("PPC"): pages through the jobs a Tav is offered,
// full-time offers first, then part-time ones, shows the career, title,
// pay, hours, days and description of the one in view and answers with the
// chosen career, level and part-time flag, or with a refusal. Without an
// answer it refuses by itself after 60 seconds. It pauses the game while
// open and closes by its exit flag once it has answered.
#pragma once

#include "foundation/callbacks/CBFunctor.h"
#include "simulation/life/careers/CareerData.h"
#include "ui/core/base/UIObjectBase.h"

#include <unordered_map>

namespace UI
{

class CareerSelectionTarget : public UIObjectBase
{
public:
    static constexpr int kScreen = 11;
    static constexpr const char* kMoviePath = "_root.PPC";
    static constexpr int kUpdatePriority = 75;
    static constexpr float kTimeOutSeconds = 60.0f;

    using Offers = std::unordered_map<short, short>;

    struct stPPCStatus
    {
        short index = 0;
        Simulation::Careers::Career career;
        bool partTime = false;
    };

    CareerSelectionTarget(const Offers& fullTime, const Offers& partTime, CBFunctor3<short, short, bool>& accept,
                          CBFunctor0& cancel, const Neighbor* tav);
    ~CareerSelectionTarget() override;

    void SetVariable(const char* name, const char* value) override;
    char* GetVariable(const char* name) override;
    unsigned short* GetLocalizable(const char* name) override;
    void Update() override;
    void Draw(ERC*) override {}

    short GetNumOfJobsInTotal() const;
    void Refresh();
    void SetCurrentCareer(short index);
    void OnNextJob();
    void OnPrevJob();
    void OnButtonSelect(int value);

    const stPPCStatus& GetStatus() const { return mStatus; }
    float GetTimeLeft() const { return mTimeLeft; }
    // The job of the offer in view; invalid when none.
    Simulation::Careers::Job GetCurrentJob() const;

private:
    // The offer with that number: its career id and level; false outside
    // the offers.
    bool GetOffer(short index, short& career, short& level) const;
    // Answers the waiting tree with a refusal, through the cancel callback
    // when there is one.
    void AnswerCancel(const char* why);
    void Close();

    Offers mFullTime;
    Offers mPartTime;
    stPPCStatus mStatus;
    CBFunctor3<short, short, bool>* mpAccept;
    CBFunctor0* mpCancel;
    float mTimeLeft = kTimeOutSeconds;
    bool mAnswered = false;
};

} // namespace UI
