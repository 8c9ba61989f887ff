// The game-wide globals: one object that every subsystem of a running game
// reaches. So far it holds the player cheat table and the lot grid's origin;
// the presentation singletons, databases and load stages join it as they
// move out of the game's start-up code.
#pragma once

#include "foundation/math/EVector.h"

#include <cstdint>

class E3DWindow;
class ETavsCam;
struct FTilePt;

class EGlobal
{
public:
    static constexpr int kPlayerCheatCount = 24;
    static constexpr int kPlayerCheatSteps = 6;
    // Only plays its sound: no flag of its own.
    static constexpr int kSoundOnlyCheat = 23;
    static constexpr std::uint32_t kDefaultPlayerCheats = 0x00400000;

    bool IsPlayerCheatOn(int cheat) const;
    // Flips the cheat and plays its sound when there is a sound player.
    void TogglePlayerCheat(int cheat);
    void ClearPlayerCheats() { m_playerCheats = kDefaultPlayerCheats; }
    std::uint32_t GetPlayerCheats() const { return m_playerCheats; }
    // The code at `step` of the cheat's button sequence; 0 ends it.
    std::uint16_t GetPlayerCheatsSequence(int cheat, int step) const;
    std::uint16_t GetPlayerCheatsMask(int cheat) const;
    std::uint16_t GetAllPlayerCheatsMask() const { return m_allCheatsMask; }

    // The sound a toggle of `cheat` plays, now that it is `on`.
    static const char* PlayerCheatSound(int cheat, bool on);

    // The gameplay camera; not owned.
    void SetCam(ETavsCam* cam) { m_pCam = cam; }
    ETavsCam* GetCam() const { return m_pCam; }
    // The camera's window; null without a camera.
    E3DWindow* GetWin() const;
    // Screen fractions of a world point through the camera. Without a
    // camera the centre (0.5, 0.5); for a point not in front of it (0.5,
    // 4.0), below the screen. False in both cases.
    bool TransformToScreen(const EVec3& world, EVec2& screen) const;
    // Unchanged without a camera.
    void TransformToWorld(const EVec2& screen, EVec3& world) const;

    // The world position of the lot grid's origin.
    const EVec2& GetHouseOrigin() const { return m_houseOrigin; }
    void SetHouseOrigin(const EVec2& origin) { m_houseOrigin = origin; }
    // The whole tile under a world cursor position: its distance from the
    // origin truncated toward zero, one more when the fraction dropped is a
    // half or more; the axes crossed as on the lot grid.
    static FTilePt CursorTile(const EVec2& cursor, const EVec2& origin);

private:
    std::uint16_t m_allCheatsMask = 0;
    std::uint16_t m_playerCheatSequences[kPlayerCheatCount][kPlayerCheatSteps] = {};
    std::uint16_t m_playerCheatMasks[kPlayerCheatCount] = {};
    std::uint32_t m_playerCheats = kDefaultPlayerCheats;
    EVec2 m_houseOrigin{0.5f, 0.5f};
    ETavsCam* m_pCam = nullptr;
};

extern EGlobal _globals;
