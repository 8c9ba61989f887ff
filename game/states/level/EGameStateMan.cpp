/*
 * Hands update and draw to one current mode out of those it owns. SetState finds the mode by id,
 * resets the old one and initialises the new one; Update and Draw then forward to it, so a
 * SetState that found its mode must come before them.
 */
#include "game/states/level/EGameStateMan.h"

#include "game/globals/EGlobal.h"

#include <algorithm>

EGameStateMan::~EGameStateMan()
{
    // Deleted from the tail, as DeleteAllStates does.
    while (!mStates.empty())
        mStates.pop_back();
}

void EGameStateMan::AddState(EGameState* state)
{
    if (!state)
        return;
    state->SetManager(this);
    mStates.emplace_back(state);
}

void EGameStateMan::SetState(EGameStateId id)
{
    const auto found = std::find_if(mStates.begin(), mStates.end(),
                                    [id](const std::unique_ptr<EGameState>& state) { return state->GetState() == id; });
    if (found == mStates.end())
        return;
    if (mpCurrent)
        mpCurrent->Reset(id);
    mpCurrent = found->get();
    // The global id is set ahead of Init, so the new mode already reads its own id there.
    _globals.SetCurGameStateId(static_cast<std::uint32_t>(id));
    mpCurrent->Init(id);
}

void EGameStateMan::KillState()
{
    if (mpCurrent)
        SetState(kGameStateDummy);
}

void EGameStateMan::DeleteAllStates()
{
    if (mpCurrent)
        mpCurrent->Reset(kGameStateNone);
    mpCurrent = nullptr;
    while (!mStates.empty())
        mStates.pop_back();
    _globals.Reset();
}

void EGameStateMan::Update()
{
    mpCurrent->Update();
}

void EGameStateMan::Draw(ERC* rc)
{
    mpCurrent->Draw(rc);
}
