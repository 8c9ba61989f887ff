// The simulation's dialogs as the message window shows them while the
// screens run: every window is queued there and answered by the player, not
// by the headless default's first button; the loading clock is the shell's
// animated one. Notifications go to the played level's stack, as the
// notification services send them (these replace those when the screens
// start); heads-up texts keep the default's way.
#pragma once

#include "simulation/objects/services/DialogServices.h"
#include "ui/screens/system/hud/TNSTarget.h"

namespace UI
{
class NewTrcTarget;
}

class TrcDialogServices : public UI::NotificationDialogServices
{
public:
    explicit TrcDialogServices(UI::NewTrcTarget& window) : mWindow(window) {}

    void SpawnDialog(const UI::stTRCParams& params) override;
    void ShowTutorialWindow(const unsigned short* text, unsigned int buttons, const CBFunctor1<int>& callback) override;
    // The player answers.
    void AnswerWindows() override {}
    bool IsMessageWindowShowing() const override;
    void ShowLoadingClock(bool on) override;

private:
    UI::NewTrcTarget& mWindow;
};
