/*
 * Storage for the shared flow request; the codes start equal, so nothing is pending.
 */
#include "game/flow/StateMachineFlow.h"

StateMachineFlow::eGameState StateMachineFlow::m_stateRequest = {};
StateMachineFlow::eGameState StateMachineFlow::m_stateCurrent = {};
StateMachineFlow::RequestObserver StateMachineFlow::m_observer = nullptr;
StateMachineFlow::eGameState StateMachineFlow::m_stateLast = {};
