#include "game/globals/EGlobal.h"

#include "simulation/objects/services/SoundPlayer.h"
#include "simulation/town/neighborhood/Globs.h"

EGlobal _globals;

namespace
{
bool IsCheat(int cheat)
{
    return cheat >= 0 && cheat < EGlobal::kPlayerCheatCount;
}
} // namespace

bool EGlobal::IsPlayerCheatOn(int cheat) const
{
    if (cheat < 0 || cheat >= 32)
        return false;
    return (m_playerCheats >> cheat & 1u) != 0;
}

const char* EGlobal::PlayerCheatSound(int cheat, bool on)
{
    if (cheat == kSoundOnlyCheat)
        return "UI_ASPIRATION_WHEEL";
    if (cheat >= 5 && cheat <= 8)
        return "UI_NEMESIS_LOSE";
    return on ? "UI_SHIMMER" : "UI_NEMESIS_LOSE";
}

void EGlobal::TogglePlayerCheat(int cheat)
{
    if (cheat < 0 || cheat >= 32)
        return;
    if (cheat != kSoundOnlyCheat)
        m_playerCheats ^= 1u << cheat;
    if (cSoundPlayer* player = GetSoundPlayer())
        player->PlayBySource(PlayerCheatSound(cheat, IsPlayerCheatOn(cheat)), 0, 0, false);
}

std::uint16_t EGlobal::GetPlayerCheatsSequence(int cheat, int step) const
{
    if (!IsCheat(cheat) || step < 0 || step >= kPlayerCheatSteps)
        return 0;
    return m_playerCheatSequences[cheat][step];
}

std::uint16_t EGlobal::GetPlayerCheatsMask(int cheat) const
{
    return IsCheat(cheat) ? m_playerCheatMasks[cheat] : 0;
}
