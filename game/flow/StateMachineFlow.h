// A machine of the game's flow, and the one flow request the whole game
// shares: screens post a code, and the flow state that handles it accepts
// it.
#pragma once

#include "game/flow/StateMachine.h"

class StateMachineFlow : public StateMachine
{
public:
    // The flow codes are small numbers that the flow defines where it
    // handles them; 0 at start.
    enum eGameState : int
    {
    };

    using StateMachine::StateMachine;

    // Posting again before acceptance overwrites the earlier code.
    static void SetFlowRequest(eGameState code) { m_stateRequest = code; }
    static eGameState GetFlowRequest() { return m_stateRequest; }
    // A code equal to the last accepted one is not pending.
    static bool IsFlowRequestPending() { return m_stateRequest != m_stateCurrent; }
    static void AcceptFlowRequest()
    {
        m_stateLast = m_stateCurrent;
        m_stateCurrent = m_stateRequest;
    }
    // The last accepted code.
    static eGameState GetCurrentState() { return m_stateCurrent; }
    // Back to no code at all, as at start: a game restarted inside the
    // process would otherwise find its first request taken already.
    static void ResetFlowRequest() { m_stateRequest = m_stateCurrent = m_stateLast = {}; }

private:
    static eGameState m_stateRequest;
    static eGameState m_stateCurrent;
    static eGameState m_stateLast;
};
