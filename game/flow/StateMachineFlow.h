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
    static void SetFlowRequest(eGameState code)
    {
        const bool told = IsFlowRequestPending() && m_stateRequest == code;
        m_stateRequest = code;
        if (m_observer && !told && IsFlowRequestPending())
            m_observer(static_cast<int>(code), false);
    }
    static eGameState GetFlowRequest() { return m_stateRequest; }
    // A code equal to the last accepted one is not pending.
    static bool IsFlowRequestPending() { return m_stateRequest != m_stateCurrent; }
    static void AcceptFlowRequest()
    {
        const bool pending = IsFlowRequestPending();
        m_stateLast = m_stateCurrent;
        m_stateCurrent = m_stateRequest;
        if (m_observer && pending)
            m_observer(static_cast<int>(m_stateCurrent), true);
    }
    // Told of each code once it is pending, and once it is accepted (a
    // scripted run's trace); null tells nobody.
    using RequestObserver = void (*)(int code, bool accepted);
    static void SetRequestObserver(RequestObserver observer) { m_observer = observer; }
    // The last accepted code.
    static eGameState GetCurrentState() { return m_stateCurrent; }
    // Back to no code at all, as at start: a game restarted inside the
    // process would otherwise find its first request taken already.
    static void ResetFlowRequest() { m_stateRequest = m_stateCurrent = m_stateLast = {}; }

private:
    static eGameState m_stateRequest;
    static eGameState m_stateCurrent;
    static eGameState m_stateLast;
    static RequestObserver m_observer;
};
