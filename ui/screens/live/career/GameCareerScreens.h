// The careers' and opportunities' screens in the played game: the job offer
// opens the in-game arbiter's job-offer popup, a shift opens its career
// action screen, an opportunity its popup; the arbiter's callback slots
// carry the answers back to the manager that asked. Without an arbiter (the
// start screens, every headless run) the simulation's stand-ins answer.
#pragma once

#include "simulation/life/careers/CareerScreens.h"

#include <functional>
#include <optional>
#include <string>

namespace UI
{

class CareerActionTarget;
class InGameArbiter;

class GameCareerScreens : public Simulation::Careers::CareerScreens
{
public:
    bool HasScreenOwner() override;
    void SpawnCareerSelection(const std::map<short, short>& jobs, const std::map<short, short>& partTimeJobs,
                              const Neighbor* tav, Simulation::Careers::PersonCareerManager* owner) override;
    void Forget(const Simulation::Careers::PersonCareerManager* owner) override;
    void StartCareerAction(Simulation::Careers::PersonCareerManager* owner, short careerId, short level,
                           bool partTime) override;
    bool OnActionAccept(unsigned int index, bool resume) override;
    void NotifyActionUnlocked(const Neighbor* tav) override;
    void NotifyActionCompleted(const Neighbor* tav) override;
    void NotifyInDetention(const Neighbor* tav) override;
    // A tav leaving work closes the town map that shows it and the career
    // action screen of its shift.
    void LeaveTownView(const Neighbor* tav) override;
    // The carpool's notice goes onto the notification stack, which is there
    // only while a lot is played.
    bool HasNotificationScreen() override;
    void ShowCarPoolNotice(const Neighbor* tav, const char* text, int seconds) override;

    // The answers the arbiter's slots carry.
    void AcceptJob(short careerId, short level, bool partTime);
    void CancelJob();
    void ActionResult(short index);
    void ActionClose();
    void AnswerOpportunity(int answer);

    // Opens the opportunity popup; empty without an arbiter.
    std::optional<bool> SpawnOpportunity(unsigned int icon, const std::u16string& title,
                                         const std::u16string& description, std::function<void(int)> answer);

    // The career action screen up now; null when none.
    static CareerActionTarget* GetActionScreen();

private:
    Simulation::Careers::PersonCareerManager* mpSelectionOwner = nullptr;
    std::function<void(int)> mOpportunityAnswer;
    // The popup's texts live here while the arbiter builds it.
    std::u16string mTitle;
    std::u16string mDescription;
};

// The played game's career screens, the arbiter's makers of the three
// screens and the opportunities' popup.
void InstallCareerScreens();
// The headless stand-ins back, the makers gone.
void UninstallCareerScreens();
GameCareerScreens& GetGameCareerScreens();

} // namespace UI
