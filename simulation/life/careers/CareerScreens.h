// What the careers show the player: the career selection screen, the
// carpool notices and the late message. The game installs its screens; the
// default is the headless stand-in, which answers a selection with its
// first career on the next tick and writes every notice down.
#pragma once

#include <map>
#include <string>
#include <vector>

class Neighbor;

namespace Simulation
{
namespace Careers
{

class PersonCareerManager;

class CareerScreens
{
public:
    struct Notice
    {
        int guid = 0;
        // The notice's text key.
        std::string text;
        // The game time it was shown at, in seconds.
        int seconds = 0;
    };

    virtual ~CareerScreens();

    // Whether an in-game screen owner is there to show the selection.
    virtual bool HasScreenOwner() { return true; }
    // Opens the selection of careers (career id to the level the person
    // would join at); the choice comes back through the owner's
    // CareerSelectAccept or CareerSelectCancel.
    virtual void SpawnCareerSelection(const std::map<short, short>& jobs, const std::map<short, short>& partTimeJobs,
                                      const Neighbor* tav, PersonCareerManager* owner);
    // A manager that goes closes its screen.
    virtual void Forget(const PersonCareerManager* owner);
    // Whether a notification screen is there to take carpool notices.
    virtual bool HasNotificationScreen() { return true; }
    virtual void ShowCarPoolNotice(const Neighbor* tav, const char* text, int seconds);
    virtual void ShowCarPoolLate(const Neighbor* tav, const char* text, int seconds);
    // A car set off for the person (to work or home).
    virtual void CarPoolSent(const Neighbor* tav, bool toWork, int seconds);

    // The career action screen of the selected person, opened for a shift:
    // an action accepted on it goes to its owner's CareerActionAccept. The
    // stand-in writes each notice down in actionNotices.
    virtual void StartCareerAction(PersonCareerManager* owner, short careerId, short level, bool partTime);
    PersonCareerManager* GetCareerAction() const { return mpActionOwner; }
    // An action the autonomy picks for the selected person goes through the
    // screen when one is up.
    virtual bool OnActionAccept(unsigned int index, bool);
    virtual void NotifyActionUnlocked(const Neighbor* tav);
    virtual void NotifyActionCompleted(const Neighbor* tav);
    virtual void NotifyInDetention(const Neighbor* tav);
    // The town view that shows a person at work is left.
    virtual void LeaveTownView(const Neighbor* tav);
    // The career tutorial, shown once instead of the first action screen.
    virtual bool IsCareerTutorialPlayed() { return careerTutorialPlayed; }
    virtual void ShowCareerTutorial() { careerTutorialPlayed = true; }

    // The stand-in's answer: the first career offered, at its level, as
    // main career; once a tick, a tick after the screen went up.
    void AnswerSelections();
    bool IsSelectionOpen() const { return mpOwner != nullptr; }
    const std::map<short, short>& GetOfferedJobs() const { return mJobs; }

    std::vector<Notice> notices;
    std::vector<Notice> lateMessages;
    std::vector<Notice> cars;
    bool tutorialShown = false;
    std::vector<Notice> actionNotices;
    bool careerTutorialPlayed = false;

private:
    PersonCareerManager* mpOwner = nullptr;
    PersonCareerManager* mpActionOwner = nullptr;
    std::map<short, short> mJobs;
};

CareerScreens& GetCareerScreens();
// Null restores the headless stand-in.
void SetCareerScreens(CareerScreens* screens);

} // namespace Careers
} // namespace Simulation
