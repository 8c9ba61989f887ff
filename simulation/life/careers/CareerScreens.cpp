/*
 * Records notices, cars and career actions as list entries, and keeps one open job selection with
 * its owner until AnswerSelections settles it. Owners are held as bare pointers, so Forget must be
 * called before one is destroyed. GetCareerScreens hands out the current screens, which are the
 * built-in ones unless SetCareerScreens has put others in their place.
 */
#include "simulation/life/careers/CareerScreens.h"

#include "simulation/life/careers/PersonCareerManager.h"
#include "simulation/town/record/Neighbor.h"

namespace Simulation
{
namespace Careers
{

namespace
{
CareerScreens s_headless;
CareerScreens* s_screens = &s_headless;
} // namespace

CareerScreens::~CareerScreens() = default;

// A selection still open is replaced without an answer.
void CareerScreens::SpawnCareerSelection(const std::map<short, short>& jobs, const std::map<short, short>&,
                                         const Neighbor*, PersonCareerManager* owner)
{
    mpOwner = owner;
    mJobs = jobs;
}

void CareerScreens::Forget(const PersonCareerManager* owner)
{
    if (mpActionOwner == owner)
        mpActionOwner = nullptr;
    if (mpOwner == owner)
    {
        mpOwner = nullptr;
        mJobs.clear();
    }
}

void CareerScreens::ShowCarPoolNotice(const Neighbor* tav, const char* text, int seconds)
{
    // The first carpool's tutorial goes with the first notice.
    tutorialShown = true;
    // A missing record is noted as GUID 0 and a null text as an empty one.
    notices.push_back({tav ? tav->GetGUID() : 0, text ? text : "", seconds});
}

void CareerScreens::ShowCarPoolLate(const Neighbor* tav, const char* text, int seconds)
{
    lateMessages.push_back({tav ? tav->GetGUID() : 0, text ? text : "", seconds});
}

void CareerScreens::CarPoolSent(const Neighbor* tav, bool toWork, int seconds)
{
    cars.push_back({tav ? tav->GetGUID() : 0, toWork ? "to work" : "home", seconds});
}

void CareerScreens::StartCareerAction(PersonCareerManager* owner, short careerId, short level, bool partTime)
{
    mpActionOwner = owner;
    actionNotices.push_back(
        {owner && owner->GetOwner() ? owner->GetOwner()->GetGUID() : 0,
         "start " + std::to_string(careerId) + " " + std::to_string(level) + (partTime ? " part-time" : ""), 0});
}

bool CareerScreens::OnActionAccept(unsigned int index, bool)
{
    // The limit keeps the cast to short from turning an index such as 40000 negative.
    return mpActionOwner && index <= 0x7FFF && mpActionOwner->CareerActionAccept(static_cast<short>(index));
}

void CareerScreens::NotifyActionUnlocked(const Neighbor* tav)
{
    actionNotices.push_back({tav ? tav->GetGUID() : 0, "unlocked", 0});
}

void CareerScreens::NotifyActionCompleted(const Neighbor* tav)
{
    actionNotices.push_back({tav ? tav->GetGUID() : 0, "completed", 0});
}

void CareerScreens::NotifyInDetention(const Neighbor* tav)
{
    actionNotices.push_back({tav ? tav->GetGUID() : 0, "detention", 0});
}

void CareerScreens::LeaveTownView(const Neighbor* tav)
{
    actionNotices.push_back({tav ? tav->GetGUID() : 0, "leave town view", 0});
}

void CareerScreens::AnswerSelections()
{
    PersonCareerManager* owner = mpOwner;
    if (!owner)
        return;
    // Cleared before the owner is called, so that a new selection it opens while answering is not
    // wiped.
    mpOwner = nullptr;
    if (mJobs.empty())
    {
        owner->CareerSelectCancel();
        return;
    }
    // Copied before the map is emptied; the lowest career id is the one taken.
    const auto first = *mJobs.begin();
    mJobs.clear();
    owner->CareerSelectAccept(first.first, first.second, false);
}

CareerScreens& GetCareerScreens()
{
    return *s_screens;
}

void SetCareerScreens(CareerScreens* screens)
{
    // The screens are not owned: those passed in must stay alive until replaced, and null brings
    // the built-in ones back.
    s_screens = screens ? screens : &s_headless;
}

} // namespace Careers
} // namespace Simulation
