/*
 * Runs one opportunity popup for as long as the object lives: the constructor registers the
 * movie's names, loads the screen and takes control, and the destructor undoes this. The movie
 * fetches its texts through GetLocalizable and sends the pressed button through SetVariable, which
 * hands it to OnButtonSelect. There mAnswered lets a single answer through before the exit is
 * requested. The answer functor is held by pointer and may be called as late as the destructor, so
 * it must outlive the popup.
 */
#include "ui/screens/live/career/OpportunityTarget.h"

#include "ui/core/screens/UIScreenManager.h"
#include "ui/screens/live/career/CareerScreenServices.h"
#include "ui/screens/live/ingame/MovieAnswers.h"
#include "ui/screens/live/ingame/PieMenu.h"

#include <cstring>
#include <string>

namespace UI
{

namespace
{
std::u16string Copy(const ELocString& text)
{
    std::u16string out;
    for (const unsigned short* at = text.c_str(); *at; ++at)
        out.push_back(static_cast<char16_t>(*at));
    return out;
}
} // namespace

OpportunityTarget::OpportunityTarget(unsigned int icon, ELocString title, ELocString description,
                                     CBFunctor1<int>& answer)
    : mpAnswer(&answer)
{
    BindCallbacks();
    SetName("OpportunityTarget");
    UIObjectBaseInit();
    mInfo.title = Copy(title);
    mInfo.description = Copy(description);
    InstallGetVariableCommand("PPO_exists");
    for (const char* name : {"qlm7_popup_opportunities_ready", "PPO_Choice"})
        InstallSetVariableCommand(name);
    for (const char* name : {"PPO_title", "PPO_description"})
        InstallGetLocalizableCommand(name);
    InstallSelectedTavIcon("tavIcon");
    Install2DObject("opportunityIcon", icon, 0);
    if (UIScreenManager* screens = UIScreenManager::Existing())
        screens->LoadUIScreen(kScreen);
    UITakeControl(kControlAllPaused);
}

OpportunityTarget::~OpportunityTarget()
{
    // Closed by its owner before any button: the offer counts as refused.
    if (!mAnswered)
        OnButtonSelect(kRefused);
    if (UIScreenManager* screens = UIScreenManager::Existing())
        screens->UnloadUIScreen(kScreen);
    UIReleaseControl();
    UIObjectBaseClean();
}

void OpportunityTarget::OnButtonSelect(int value)
{
    if (mAnswered)
        return;
    // Set before the callback runs, so a second press arriving during the call, or the destructor
    // later, does not answer again.
    mAnswered = true;
    if (mpAnswer && *mpAnswer)
        (*mpAnswer)(value);
    else
    {
        // The tree that asked waits for an answer: without a callback the
        // button goes nowhere, so the offer counts as declined.
        CareerScreenServices& game = GetCareerScreenServices();
        game.Log("opportunity: button " + std::to_string(value) + " with no answer callback, answered as declined");
        game.SetOverrideDialogReturnCode(kDeclined);
    }
    RequestExit();
}

void OpportunityTarget::SetVariable(const char* name, const char* value)
{
    if (!name)
        return;
    if (std::strcmp(name, "qlm7_popup_opportunities_ready") == 0)
        SetFlashReady(kScreen);
    else if (std::strcmp(name, "PPO_Choice") == 0)
    {
        int choice = 0;
        // A value the parser rejects is dropped, and the popup stays open and unanswered.
        if (ParseMovieNumber(value, 0, choice))
            OnButtonSelect(choice);
    }
}

char* OpportunityTarget::GetVariable(const char* name)
{
    return NewMovieAnswer(name && std::strcmp(name, "PPO_exists") == 0 ? "loaded" : "");
}

unsigned short* OpportunityTarget::GetLocalizable(const char* name)
{
    if (!name)
        return nullptr;
    if (std::strcmp(name, "PPO_title") == 0)
        return NewCareerLocalized(mInfo.title, false);
    if (std::strcmp(name, "PPO_description") == 0)
        return NewCareerLocalized(mInfo.description, false);
    // An unknown name gets an empty text, while a null name gets a null pointer.
    return NewCareerLocalized(std::u16string(), false);
}

} // namespace UI
