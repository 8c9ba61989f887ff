/*
 * Runs the job-offer popup from opening to a single answer. The movie drives it through
 * SetVariable: a ready signal and the scroll commands move the offer in view and refresh the
 * movie, which reads the texts back through GetLocalizable. The full-time and part-time offers act
 * as one numbered list, and mStatus holds the position, the career looked up for it and the
 * part-time flag. A choice, a refusal, the time-out or early destruction each lead to an answer,
 * and mAnswered keeps a later one from following it.
 */
#include "ui/screens/live/career/CareerSelectionTarget.h"

#include "simulation/life/careers/CareerDataManager.h"
#include "ui/core/screens/UIScreenManager.h"
#include "ui/screens/live/career/CareerScreenServices.h"
#include "ui/screens/live/ingame/MovieAnswers.h"
#include "ui/screens/live/ingame/PieMenu.h"

#include <cstring>
#include <string>

namespace UI
{

using Simulation::Careers::Career;
using Simulation::Careers::CareerDataManager;
using Simulation::Careers::Job;

// Copies both offer lists but keeps only the addresses of the two callbacks, so the functors must
// outlive this object. They are tested when the answer is given, not here, so an empty functor is
// allowed.
CareerSelectionTarget::CareerSelectionTarget(const Offers& fullTime, const Offers& partTime,
                                             CBFunctor3<short, short, bool>& accept, CBFunctor0& cancel,
                                             const Neighbor* tav)
    : mFullTime(fullTime), mPartTime(partTime), mpAccept(&accept), mpCancel(&cancel)
{
    BindCallbacks();
    SetName("CareerSelectionTarget");
    UIObjectBaseInit();
    InstallUpdate(kUpdatePriority);
    for (const char* name : {"PPC_exists", "PPC_maxJobs"})
        InstallGetVariableCommand(name);
    for (const char* name : {"qlm7_popup_career_ready", "PPC_Choice", "PPC_ScrollNext", "PPC_ScrollPrev"})
        InstallSetVariableCommand(name);
    for (const char* name :
         {"PPC_jobTitle", "PPC_jobSubtitle", "PPC_jobRate", "PPC_jobSchedule", "PPC_jobDays", "PPC_jobDescription"})
        InstallGetLocalizableCommand(name);
    InstallNPCIcon("tavIcon", tav);
    if (UIScreenManager* screens = UIScreenManager::Existing())
        screens->LoadUIScreen(kScreen);
    // Paired with UIReleaseControl in the destructor; the two must stay balanced or the game would
    // remain paused after the popup is gone.
    UITakeControl(kControlAllPaused);
    mTimeLeft = kTimeOutSeconds;
    // With no full-time offers the first one in view, index 0, is already a part-time one.
    mStatus.partTime = mFullTime.empty();
}

CareerSelectionTarget::~CareerSelectionTarget()
{
    // Closed by its owner before any answer (the arbiter clearing its
    // screens): the asking tree still hears a refusal.
    if (!mAnswered)
    {
        // Set before the callback runs, so that a button or update arriving during it finds the
        // offer already answered.
        mAnswered = true;
        AnswerCancel("a close");
    }
    if (UIScreenManager* screens = UIScreenManager::Existing())
        screens->UnloadUIScreen(kScreen);
    UIReleaseControl();
    UIObjectBaseClean();
}

short CareerSelectionTarget::GetNumOfJobsInTotal() const
{
    return static_cast<short>(mFullTime.size() + mPartTime.size());
}

// Maps one running number onto the two lists. With 2 full-time offers and 1 part-time offer, index
// 1 is the second full-time one, and index 2 becomes 2 - 2 = 0, the first part-time one. Outside 0
// to 2 it returns false and leaves career and level untouched.
bool CareerSelectionTarget::GetOffer(short index, short& career, short& level) const
{
    if (index < 0 || index >= GetNumOfJobsInTotal())
        return false;
    const short full = static_cast<short>(mFullTime.size());
    const Offers& offers = index < full ? mFullTime : mPartTime;
    // The map has no sorted order, but its order stays put while it is not modified. Nothing
    // changes the copies after construction, so an index names the same offer for the popup's
    // whole life.
    auto at = offers.begin();
    for (short i = index < full ? index : static_cast<short>(index - full); i > 0; --i)
        ++at;
    career = at->first;
    level = at->second;
    return true;
}

// Checks that the stored career really is that of the offer in view before looking up the level,
// because SetCurrentCareer can leave an earlier career in place. On a mismatch it gives an invalid
// Job, and GetLocalizable then answers with empty text.
Job CareerSelectionTarget::GetCurrentJob() const
{
    short career = 0;
    short level = 0;
    if (!mStatus.career || !GetOffer(mStatus.index, career, level) || career != mStatus.career.GetID())
        return Job();
    return CareerDataManager::GetJob(mStatus.career, level);
}

// An index outside the offers, or a missing careers database, leaves the previous career as it
// was.
void CareerSelectionTarget::SetCurrentCareer(short index)
{
    short career = 0;
    short level = 0;
    if (!GetOffer(index, career, level))
        return;
    if (const CareerDataManager* data = GetCareerScreenServices().GetCareerData())
        mStatus.career = data->GetCareerByID(career);
}

void CareerSelectionTarget::Refresh()
{
    if (GetNumOfJobsInTotal() == 0)
        return;
    // The career has to be looked up before the icon is installed and the movie is told to update,
    // since both the icon and the texts come from mStatus.career.
    SetCurrentCareer(mStatus.index);
    Install2DObject("careerIcon", mStatus.career ? GetCareerScreenServices().CareerIcon(mStatus.career) : 0, 0);
    VurViewer_CallFunction("Engine_updateCareerInformation_Flash", nullptr, kMoviePath, 0, nullptr);
}

// Stops at the last offer instead of wrapping round. With 2 full-time offers and 1 part-time
// offer, going from index 1 to 2 reaches the size of the full-time list and turns the part-time
// flag on.
void CareerSelectionTarget::OnNextJob()
{
    const short last = static_cast<short>(GetNumOfJobsInTotal() - 1);
    if (mStatus.index < last)
        ++mStatus.index;
    if (mStatus.index >= static_cast<short>(mFullTime.size()))
        mStatus.partTime = true;
    Refresh();
}

// Mirror of OnNextJob: stops at 0 and clears the part-time flag once the index falls back among
// the full-time offers.
void CareerSelectionTarget::OnPrevJob()
{
    if (mStatus.index > 0)
        --mStatus.index;
    if (mStatus.index < static_cast<short>(mFullTime.size()))
        mStatus.partTime = false;
    Refresh();
}

void CareerSelectionTarget::AnswerCancel(const char* why)
{
    if (mpCancel && *mpCancel)
    {
        (*mpCancel)();
        return;
    }
    // A tree that asked for the offer waits for an answer: with nobody to
    // hand the refusal to, it gets it straight.
    CareerScreenServices& game = GetCareerScreenServices();
    game.Log(std::string("job offer: ") + why + " with no cancel callback, answered as refused");
    game.SetOverrideDialogReturnCode(0);
}

// Marks the offer answered before asking to exit, so the destructor does not send a refusal on top
// of the answer already given.
void CareerSelectionTarget::Close()
{
    mAnswered = true;
    RequestExit();
}

// Only the sign of the value counts: negative refuses, while 0 or more takes the offer in view,
// whatever the number. The offer itself comes from mStatus.index, as moved by the scroll commands.
void CareerSelectionTarget::OnButtonSelect(int value)
{
    if (mAnswered)
        return;
    short career = 0;
    short level = 0;
    // The record kept from an earlier offer is not the one in view when
    // this offer's career has none.
    const bool inView = GetOffer(mStatus.index, career, level) && mStatus.career && mStatus.career.GetID() == career;
    if (value >= 0 && inView)
    {
        if (mpAccept && *mpAccept)
            (*mpAccept)(career, level, mStatus.partTime);
        else
            AnswerCancel("a choice");
    }
    else
        // A refusal, or a choice while no career is in view: either way the
        // tree that asked must hear something.
        AnswerCancel(value < 0 ? "a refusal" : "a choice without a career");
    Close();
}

// Counts down by frame time, and scrolling does not restart the count. The frame that brings it to
// zero or below sends the refusal and closes.
void CareerSelectionTarget::Update()
{
    if (mAnswered || mTimeLeft <= 0.0f)
        return;
    mTimeLeft -= GetCareerScreenServices().FrameSeconds();
    if (mTimeLeft <= 0.0f)
    {
        AnswerCancel("the time-out");
        Close();
    }
}

void CareerSelectionTarget::SetVariable(const char* name, const char* value)
{
    if (!name)
        return;
    if (std::strcmp(name, "qlm7_popup_career_ready") == 0)
    {
        SetFlashReady(kScreen);
        Refresh();
    }
    else if (std::strcmp(name, "PPC_Choice") == 0)
    {
        int choice = 0;
        // A value that does not parse as a number is ignored, so it counts neither as a choice nor
        // as a refusal.
        if (ParseMovieNumber(value, 0, choice))
            OnButtonSelect(choice);
    }
    else if (std::strcmp(name, "PPC_ScrollNext") == 0)
        OnNextJob();
    else if (std::strcmp(name, "PPC_ScrollPrev") == 0)
        OnPrevJob();
}

char* CareerSelectionTarget::GetVariable(const char* name)
{
    if (name && std::strcmp(name, "PPC_exists") == 0)
        return NewMovieAnswer("loaded");
    if (name && std::strcmp(name, "PPC_maxJobs") == 0)
        return NewMovieAnswer(std::to_string(GetNumOfJobsInTotal()).c_str());
    return NewMovieAnswer("");
}

// Null only for a null name. An unknown name, or no valid job in view, still returns a fresh
// buffer with empty text.
unsigned short* CareerSelectionTarget::GetLocalizable(const char* name)
{
    if (!name)
        return nullptr;
    CareerScreenServices& game = GetCareerScreenServices();
    const Job job = GetCurrentJob();
    const bool partTime = mStatus.partTime;
    std::u16string text;
    if (job)
    {
        if (std::strcmp(name, "PPC_jobTitle") == 0)
            text = game.CareerName(mStatus.career);
        else if (std::strcmp(name, "PPC_jobSubtitle") == 0)
            text = game.JobName(job, partTime);
        else if (std::strcmp(name, "PPC_jobRate") == 0)
            text = game.JobSalary(job, partTime);
        else if (std::strcmp(name, "PPC_jobSchedule") == 0)
            text = game.JobHours(job, partTime);
        else if (std::strcmp(name, "PPC_jobDays") == 0)
            text = game.JobDays(job, partTime);
        else if (std::strcmp(name, "PPC_jobDescription") == 0)
            text = game.TextOfKey(job.GetDescription());
    }
    return NewCareerLocalized(text, true);
}

} // namespace UI
