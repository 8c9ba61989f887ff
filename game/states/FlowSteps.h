// The steps the flow's states share: reading the game-wide request, taking
// the loading screen up before a level is torn down or built, and the
// start screen's legal-notice line.
#pragma once

#include "game/flow/LoadingScreenStateMachine.h"
#include "game/flow/StateMachineFlow.h"
#include "game/states/FrontEndServices.h"

namespace FlowSteps
{

inline FrontEndServices& Services()
{
    return GetFrontEndServices();
}

inline bool Pending(int code)
{
    return StateMachineFlow::IsFlowRequestPending() && StateMachineFlow::GetFlowRequest() == code;
}

inline void Post(int code)
{
    StateMachineFlow::SetFlowRequest(static_cast<StateMachineFlow::eGameState>(code));
}

inline void StartingLoad(int mode)
{
    LoadingScreenStateMachine::StartingLoad(static_cast<CLoadingScreen::eLoadingScreenMode>(mode));
}

// The first asking announces the load in the mode and answers false; later
// ones answer whether the screen is up.
inline bool LoadingScreenUp(int mode)
{
    if (!LoadingScreenStateMachine::LoadInProgress())
    {
        StartingLoad(mode);
        return false;
    }
    return LoadingScreenStateMachine::IsFadedIn();
}

// The legal-notice line goes once it has been up long enough.
inline void NoticeFadeOutCheck()
{
    FrontEndServices& services = GetFrontEndServices();
    if (services.CopyrightIsFadedIn() && !services.CopyrightIsFadedOut() && !services.CopyrightIsFadingOut() &&
        services.CopyrightUpLongEnough())
        services.CopyrightFadeOut();
}

} // namespace FlowSteps
