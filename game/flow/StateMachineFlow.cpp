#include "game/flow/StateMachineFlow.h"

StateMachineFlow::eGameState StateMachineFlow::m_stateRequest = {};
StateMachineFlow::eGameState StateMachineFlow::m_stateCurrent = {};
StateMachineFlow::eGameState StateMachineFlow::m_stateLast = {};
