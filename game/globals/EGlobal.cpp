#include "game/globals/EGlobal.h"

#include "engine/formats/data/ERQuickdata.h"
#include "game/ETavsApp.h"
#include "game/globals/ECheats.h"

#include "presentation/camera/ETavsCam.h"
#include "render/window/E3DWindow.h"
#include "simulation/base/tree/IsoHelpers.h"
#include "simulation/objects/services/SoundPlayer.h"
#include "simulation/town/neighborhood/Globs.h"

#include <new>

EGlobal _globals;

namespace
{
bool IsCheat(int cheat)
{
    return cheat >= 0 && cheat < EGlobal::kPlayerCheatCount;
}

// Truncated toward zero, one more when the dropped fraction is a half or
// more.
int RoundTile(float distance)
{
    const int whole = static_cast<int>(distance);
    return distance - static_cast<float>(whole) >= 0.5f ? whole + 1 : whole;
}
} // namespace

void EGlobal::LoadPreGlobalRequirements()
{
    if (m_pCheats)
        return;
    m_pCheats = new (std::nothrow) ECheats;
    if (m_pCheats)
        m_pCheats->Init(*this);
}

void EGlobal::Reset()
{
    if (m_pCheats)
    {
        m_pCheats->Reset();
        delete m_pCheats;
        m_pCheats = nullptr;
    }
}

void EGlobal::InitPlayerCheats()
{
    const ETavsApp* app = ETavsApp::Get();
    InitPlayerCheats(app ? app->GetTuning() : nullptr);
}

void EGlobal::InitPlayerCheats(const ERQuickdata* tables)
{
    // A row: the cheat's number, then its six codes of 16 bits.
    constexpr unsigned int kCodesAt = 4;
    const ERQTable<> table = tables ? tables->getTable(kPlayerCheatsTable) : ERQTable<>();
    for (unsigned int i = 0; i < table.rowCount(); ++i)
    {
        const ERQRow row = table[i];
        const int cheat = row.I32(0);
        if (cheat < 0 || cheat >= kFixedPlayerCheats)
            continue;
        for (int step = 0; step < kPlayerCheatSteps; ++step)
            m_playerCheatSequences[cheat][step] = row.U16(kCodesAt + 2 * static_cast<unsigned int>(step));
    }
    MakePlayerCheatMasks();
}

void EGlobal::SetPlayerCheatsSequence(int cheat, const std::uint16_t (&codes)[kPlayerCheatSteps])
{
    if (!IsCheat(cheat))
        return;
    for (int step = 0; step < kPlayerCheatSteps; ++step)
        m_playerCheatSequences[cheat][step] = codes[step];
    MakePlayerCheatMasks();
}

void EGlobal::MakePlayerCheatMasks()
{
    m_allCheatsMask = 0;
    for (int cheat = 0; cheat < kPlayerCheatCount; ++cheat)
    {
        std::uint16_t mask = 0;
        for (std::uint16_t code : m_playerCheatSequences[cheat])
            mask = static_cast<std::uint16_t>(mask | code);
        m_playerCheatMasks[cheat] = mask;
        m_allCheatsMask = static_cast<std::uint16_t>(m_allCheatsMask | mask);
    }
}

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

FTilePt EGlobal::CursorTile(const EVec2& cursor, const EVec2& origin)
{
    FInt x;
    FInt y;
    x.SetInteger(RoundTile(cursor.y - origin.y));
    y.SetInteger(RoundTile(cursor.x - origin.x));
    FTilePt tile;
    tile.Set(x, y);
    return tile;
}

E3DWindow* EGlobal::GetWin() const
{
    return m_pCam ? &m_pCam->GetWin() : nullptr;
}

bool EGlobal::TransformToScreen(const EVec3& world, EVec2& screen) const
{
    const E3DWindow* win = GetWin();
    if (!win)
    {
        screen = EVec2{0.5f, 0.5f};
        return false;
    }
    if (!win->TransformToScreen(world, screen))
    {
        screen = EVec2{0.5f, 4.0f};
        return false;
    }
    return true;
}

void EGlobal::TransformToWorld(const EVec2& screen, EVec3& world) const
{
    if (const E3DWindow* win = GetWin())
        win->TransformToWorld(screen, world);
}
