/*
 * Connects career managers and opportunity requests to the screens held by the in-game arbiter. A
 * request stores who is asking, binds the arbiter's callbacks to the one static GameCareerScreens
 * object and then asks the arbiter to open a screen; the answer comes back through those callbacks
 * to the stored owner or function. For a job offer or opportunity, the arbiter's slot is compared
 * before and after, so a popup that did not open is noticed at once. InstallCareerScreens must
 * have run for the arbiter to have these factories and for the simulation to reach this object.
 */
#include "ui/screens/live/career/GameCareerScreens.h"

#include "game/standins/OpportunityStandIns.h"
#include "simulation/life/careers/PersonCareerManager.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/services/DialogServices.h"
#include "simulation/town/record/Neighbor.h"
#include "ui/screens/live/career/CareerActionTarget.h"
#include "ui/screens/live/career/CareerScreenServices.h"
#include "ui/screens/live/career/CareerSelectionTarget.h"
#include "ui/screens/live/career/OpportunityTarget.h"
#include "ui/screens/live/ingame/InGameArbiter.h"
#include "ui/screens/live/town/TownViewTarget.h"

#include <cstring>
#include <memory>
#include <unordered_map>

namespace UI
{

using Simulation::Careers::PersonCareerManager;

namespace
{

// The arbiter's callbacks and the simulation's screen pointer both refer to this one object, so it
// has static lifetime.
GameCareerScreens sGameCareerScreens;

// Whether the arbiter's slot holds a screen it did not hold before.
bool Opened(const InGameArbiter& arbiter, int slot, const std::shared_ptr<UIObjectBase>& before)
{
    // Holding the earlier screen in a shared_ptr keeps it alive during the comparison, so a new
    // screen cannot sit at the same address and be taken for the old one.
    const std::shared_ptr<UIObjectBase> now = arbiter.GetTarget(slot);
    return now && now != before;
}

ELocString Loc(const std::u16string& text)
{
    ELocString loc;
    // The cast below reads char16_t text as unsigned short, which needs both to have the same
    // size.
    static_assert(sizeof(char16_t) == sizeof(unsigned short));
    loc.text = reinterpret_cast<const unsigned short*>(text.c_str());
    return loc;
}

std::optional<bool> OpenOpportunity(unsigned int icon, const std::u16string& title, const std::u16string& description,
                                    std::function<void(int)> answer)
{
    return sGameCareerScreens.SpawnOpportunity(icon, title, description, std::move(answer));
}

} // namespace

GameCareerScreens& GetGameCareerScreens()
{
    return sGameCareerScreens;
}

// Null when there is no arbiter, when its slot is empty or when the slot holds another type of
// screen. The pointer does not own the screen, so fetch it anew for each use instead of storing
// it.
CareerActionTarget* GameCareerScreens::GetActionScreen()
{
    InGameArbiter* arbiter = InGameArbiter::Existing();
    return arbiter ? dynamic_cast<CareerActionTarget*>(arbiter->GetCareerAction().get()) : nullptr;
}

bool GameCareerScreens::HasScreenOwner()
{
    return InGameArbiter::Existing() != nullptr;
}

void GameCareerScreens::SpawnCareerSelection(const std::map<short, short>& jobs,
                                             const std::map<short, short>& partTimeJobs, const Neighbor* tav,
                                             PersonCareerManager* owner)
{
    InGameArbiter* arbiter = InGameArbiter::Existing();
    if (!arbiter || !owner)
    {
        // With no arbiter nobody can show the offer, so the manager is refused at once and does
        // not keep waiting.
        if (owner)
            owner->CareerSelectCancel();
        return;
    }
    // The owner and both callbacks are in place before the arbiter is asked to spawn, so an answer
    // given during that call already finds its way back.
    mpSelectionOwner = owner;
    arbiter->JobOfferAccept() =
        makeFunctor(static_cast<CBFunctor3<short, short, bool>*>(nullptr), *this, &GameCareerScreens::AcceptJob);
    arbiter->JobOfferCancel() = makeFunctor(static_cast<CBFunctor0*>(nullptr), *this, &GameCareerScreens::CancelJob);
    // The simulation hands over sorted maps while the arbiter takes unordered ones, so the entries
    // are copied across.
    const std::unordered_map<short, short> fullTime(jobs.begin(), jobs.end());
    const std::unordered_map<short, short> partTime(partTimeJobs.begin(), partTimeJobs.end());
    const std::shared_ptr<UIObjectBase> before = arbiter->GetTarget(InGameArbiter::eIGT_CareerSelection);
    arbiter->SpawnCareerSelection(fullTime, partTime, tav);
    // A popup the screens up now refuse would leave the asking tree waiting
    // and the manager's selection open for good.
    if (!Opened(*arbiter, InGameArbiter::eIGT_CareerSelection, before))
        CancelJob();
}

// Takes the owner out before calling it. A second answer then finds null and does nothing, and an
// offer the manager opens from inside the call keeps its own new owner.
void GameCareerScreens::AcceptJob(short careerId, short level, bool partTime)
{
    PersonCareerManager* owner = mpSelectionOwner;
    mpSelectionOwner = nullptr;
    if (owner)
        owner->CareerSelectAccept(careerId, level, partTime);
}

// Also called directly by SpawnCareerSelection when no popup opened. If a refusal has already come
// through the callback, the owner is null by then and is not told twice.
void GameCareerScreens::CancelJob()
{
    PersonCareerManager* owner = mpSelectionOwner;
    mpSelectionOwner = nullptr;
    if (owner)
        owner->CareerSelectCancel();
}

// Drops the stored owner only if it is the one named, so an answer that comes later cannot reach a
// forgotten manager while another manager's open offer is left alone.
void GameCareerScreens::Forget(const PersonCareerManager* owner)
{
    CareerScreens::Forget(owner);
    if (mpSelectionOwner == owner)
        mpSelectionOwner = nullptr;
}

// The base class goes first, and its part happens even when there is no arbiter to show a screen.
// The callbacks are bound before the screen starts.
void GameCareerScreens::StartCareerAction(PersonCareerManager* owner, short careerId, short level, bool partTime)
{
    CareerScreens::StartCareerAction(owner, careerId, level, partTime);
    InGameArbiter* arbiter = InGameArbiter::Existing();
    if (!arbiter)
        return;
    arbiter->CareerActionResult() =
        makeFunctor(static_cast<CBFunctor1<short>*>(nullptr), *this, &GameCareerScreens::ActionResult);
    arbiter->CareerActionClose() =
        makeFunctor(static_cast<CBFunctor0*>(nullptr), *this, &GameCareerScreens::ActionClose);
    arbiter->StartCareerAction(careerId, level, partTime);
}

// The owner is asked for when the result arrives, not captured at the start; if no career action
// is on record by then, the result is dropped.
void GameCareerScreens::ActionResult(short index)
{
    if (PersonCareerManager* owner = GetCareerAction())
        owner->CareerActionAccept(index);
}

void GameCareerScreens::ActionClose()
{
    if (PersonCareerManager* owner = GetCareerAction())
        owner->CareerActionCancel();
}

// An open screen takes the accept and the method reports true; without one the base class decides
// both what happens and what is returned.
bool GameCareerScreens::OnActionAccept(unsigned int index, bool resume)
{
    CareerActionTarget* screen = GetActionScreen();
    if (!screen)
        return CareerScreens::OnActionAccept(index, resume);
    screen->OnActionAccept(index, resume);
    return true;
}

void GameCareerScreens::NotifyActionUnlocked(const Neighbor* tav)
{
    CareerScreens::NotifyActionUnlocked(tav);
    if (CareerActionTarget* screen = GetActionScreen())
        screen->NotifyActionUnlocked();
}

void GameCareerScreens::NotifyActionCompleted(const Neighbor* tav)
{
    CareerScreens::NotifyActionCompleted(tav);
    if (CareerActionTarget* screen = GetActionScreen())
        screen->NotifyActionCompleted();
}

void GameCareerScreens::NotifyInDetention(const Neighbor* tav)
{
    CareerScreens::NotifyInDetention(tav);
    if (CareerActionTarget* screen = GetActionScreen())
        screen->NotifyInDetention();
}

void GameCareerScreens::LeaveTownView(const Neighbor* tav)
{
    CareerScreens::LeaveTownView(tav);
    TownViewTarget::LeaveTownView(tav);
    // The shift's screen goes with the work day it shows: left up, it would
    // keep the arbiter's other screens and popups out until the player
    // closed it, and the next shift's screen with them.
    if (CareerActionTarget* screen = GetActionScreen(); screen && tav && screen->GetNeighbor() == tav)
        screen->NotifyWorkDayOver();
}

bool GameCareerScreens::HasNotificationScreen()
{
    return GetDialogServices().HasNotificationTarget();
}

// Puts together "name: text" and queues it as a work notice. The name part is left out when the
// tav, its selector or the name is missing. The seconds go only to the base class and do not
// affect the queued notice.
void GameCareerScreens::ShowCarPoolNotice(const Neighbor* tav, const char* text, int seconds)
{
    CareerScreens::ShowCarPoolNotice(tav, text, seconds);
    DialogServices& dialogs = GetDialogServices();
    if (!dialogs.HasNotificationTarget())
        return;
    // The career data names its notices as the data files do, "ui:" and the
    // UI text's name.
    constexpr const char* kUIPrefix = "ui:";
    // A null text becomes an empty key, so the comparison and the lookup below have a string to
    // read. A text of "ui:Late" is looked up as "Late", and one without the prefix is used whole.
    const char* key = text ? text : "";
    if (std::strncmp(key, kUIPrefix, std::strlen(kUIPrefix)) == 0)
        key += std::strlen(kUIPrefix);
    const ObjSelector* selector = tav ? tav->GetSelector() : nullptr;
    std::u16string message = selector ? selector->GetUserName() : std::u16string();
    if (!message.empty())
        message += u": ";
    message += GetCareerScreenServices().GetUIString(key);
    UI::stTNSParams notice;
    notice.type = UI::kTNSWorkRelatedEvent;
    static_assert(sizeof(char16_t) == sizeof(unsigned short));
    notice.message = reinterpret_cast<const unsigned short*>(message.c_str());
    dialogs.AddToQueue(notice);
}

// The result has three states: nullopt when there is no arbiter and nothing was tried, false when
// the arbiter opened no popup, and true when it did. The answer function can be called later only
// in the last case.
std::optional<bool> GameCareerScreens::SpawnOpportunity(unsigned int icon, const std::u16string& title,
                                                        const std::u16string& description,
                                                        std::function<void(int)> answer)
{
    InGameArbiter* arbiter = InGameArbiter::Existing();
    if (!arbiter)
        return std::nullopt;
    mOpportunityAnswer = std::move(answer);
    // The texts are kept in members because Loc takes a pointer into the string's buffer, which
    // here stays in place after this call returns.
    mTitle = title;
    mDescription = description;
    arbiter->OpportunityAnswer() =
        makeFunctor(static_cast<CBFunctor1<int>*>(nullptr), *this, &GameCareerScreens::AnswerOpportunity);
    const std::shared_ptr<UIObjectBase> before = arbiter->GetTarget(InGameArbiter::eIGT_Opportunity);
    arbiter->SpawnOpportunity(icon, Loc(mTitle), Loc(mDescription));
    const bool opened = Opened(*arbiter, InGameArbiter::eIGT_Opportunity, before);
    // The caller learns of the failure from the return value, so the stored function is dropped
    // without being called.
    if (!opened)
        mOpportunityAnswer = nullptr;
    return opened;
}

void GameCareerScreens::AnswerOpportunity(int answer)
{
    std::function<void(int)> pending;
    // Emptying the member before the call means each function runs at most once, and an
    // opportunity opened from inside it can store its own answer without being overwritten.
    pending.swap(mOpportunityAnswer);
    if (pending)
        pending(answer);
}

// Gives the arbiter a maker for each of the three screens, then registers this object with the
// simulation and the opener with the opportunity services. The makers pass the callback references
// straight on, and CareerSelectionTarget keeps their addresses, so the functors handed in have to
// outlive the screen.
void InstallCareerScreens()
{
    InGameArbiter::Factories& make = InGameArbiter::GetFactories();
    make.careerSelection = [](const std::unordered_map<short, short>& fullTime,
                              const std::unordered_map<short, short>& partTime, CBFunctor3<short, short, bool>& accept,
                              CBFunctor0& cancel, const Neighbor* tav) -> std::shared_ptr<UIObjectBase> {
        return std::make_shared<CareerSelectionTarget>(fullTime, partTime, accept, cancel, tav);
    };
    make.careerAction = [](short career, short level, bool partTime, CBFunctor1<short>& result,
                           CBFunctor0& close) -> std::shared_ptr<UIObjectBase> {
        return std::make_shared<CareerActionTarget>(career, level, partTime, result, close);
    };
    make.opportunity = [](unsigned int icon, const ELocString& title, const ELocString& description,
                          CBFunctor1<int>& answer) -> std::shared_ptr<UIObjectBase> {
        return std::make_shared<OpportunityTarget>(icon, title, description, answer);
    };
    Simulation::Careers::SetCareerScreens(&sGameCareerScreens);
    GameStandIns::GameOpportunityServices::SetPopupOpener(&OpenOpportunity);
}

// Undoes each registration made by InstallCareerScreens. It closes no open screen and leaves
// callbacks already bound in the arbiter as they are.
void UninstallCareerScreens()
{
    InGameArbiter::Factories& make = InGameArbiter::GetFactories();
    make.careerSelection = nullptr;
    make.careerAction = nullptr;
    make.opportunity = nullptr;
    Simulation::Careers::SetCareerScreens(nullptr);
    GameStandIns::GameOpportunityServices::SetPopupOpener(nullptr);
}

} // namespace UI
