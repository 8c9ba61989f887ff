#include "ui/screens/system/dialogs/EndGameCreditsManager.h"

EndGameCreditsManager::EndGameCreditsManager()
{
    BindCallbacks();
    SetName("EndGameCreditsManager");
    UIObjectBaseInit();
}

EndGameCreditsManager::~EndGameCreditsManager()
{
    UIObjectBaseClean();
}

void EndGameCreditsManager::SetVariable(const char* name, const char*)
{
    // The slides end on their own clock, not on the credits' word.
    if (varcmp(name, "CRD_Completed"))
        return;
}
