/*
 * Passes the simulation's dialog requests on to the message window, which must outlive this object
 * because only a reference is kept.
 */
#include "ui/screens/system/dialogs/TrcDialogServices.h"

#include "ui/screens/system/dialogs/NewTrcTarget.h"

void TrcDialogServices::SpawnDialog(const UI::stTRCParams& params)
{
    mWindow.SpawnDialog(params);
}

void TrcDialogServices::ShowTutorialWindow(const unsigned short* text, unsigned int buttons,
                                           const CBFunctor1<int>& callback)
{
    mWindow.ShowTutorialWindow(text, buttons, callback);
}

bool TrcDialogServices::IsMessageWindowShowing() const
{
    // A window still queued for loading counts as showing too.
    return mWindow.IsShowing() || mWindow.IsUIScreenQueuedForLoad();
}

void TrcDialogServices::ShowLoadingClock(bool on)
{
    // The base class is told as well as the movie.
    DialogServices::ShowLoadingClock(on);
    mWindow.VurViewer_CallFunction(on ? "showAnimatedLoadingClock" : "hideAnimatedLoadingClock", nullptr, nullptr, 0,
                                   nullptr);
}
