// The game-wide globals: one object that every subsystem of a running game
// reaches. It owns the presentation singletons of a running game (the
// displayed lot, the camera director, the sprite manager, the
// picture-in-picture view, the rumble manager, the wishes database), holds
// the databases, shaders and fonts the whole game reads, the flags that carry
// the game flow from state to state and the player cheat table. Its
// resources come in four stages (intro requirements, system load with the
// pre-global requirements, defaults), each of which keeps what an earlier run
// made, and Reset gives them back.
#pragma once

#include "engine/formats/data/ERQuickdata.h"
#include "foundation/math/EVector.h"

#include <cstdint>

class CameraDirector;
class CTilePt;
class E3DWindow;
class EHouse;
class EPictureInPicture;
class ERFont;
class ERShader;
class ESpriteRenderMan;
class ETavsCam;
class EVibrate;
class ObjSelector;
class SpriteSlot;
class WishesDatabase;
class cXObject;
class cXPerson;
struct FTilePt;

// The shell's objects that come with the user interface, the debug option
// table and the options record; their fields stay null until those exist.
class ECheats;
class G2DTarget;
class OptionsRecon;
class OrvikDialogPrimitive;
class TRCTarget;
class UIAUDIOTarget;
class UIAnalog;
class UIDBTarget;
class UIQDTarget;
class UIRouter;
class UIScreenManager;
class VurViewer;

enum class Languages : int
{
    kEnglish = 0,
};

class EGlobal
{
public:
    static constexpr int kPlayerCheatCount = 24;
    static constexpr int kPlayerCheatSteps = 6;
    // Only plays its sound: no flag of its own.
    static constexpr int kSoundOnlyCheat = 23;
    static constexpr std::uint32_t kDefaultPlayerCheats = 0x00400000;
    // The options screen moves the picture at most this far either way.
    static constexpr int kMaxScreenOffset = 25;
    // The lot change that a transition type outside the house entries
    // becomes.
    static constexpr int kTransitionLoad = 3;

    EGlobal() = default;
    EGlobal(const EGlobal&) = delete;
    EGlobal& operator=(const EGlobal&) = delete;

    // The load stages, in the order the application and the flow run them.
    // Each creates only what is still missing, so a stage run again keeps
    // what exists.
    void LoadIntroRequirements(Languages language);
    // On the background thread, behind the loading screen.
    void InitSystemLoad();
    void LoadPreGlobalRequirements();
    // On the background thread, before a game is set up.
    void SetDefaults();
    // Gives back everything but the options record and the screen manager.
    void Reset();

    // The displayed lot: a new one for the house at the house origin,
    // replacing the one before. ClearCurHouse also ends the game layer.
    void SetCurHouse(int house);
    void ClearCurHouse();
    // After the lot's objects changed: the lot recalculates and its object
    // displays settle.
    void RecalcHouse();
    EHouse* GetCurHouse() const { return m_pCurHouse; }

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

    // The director live mode sets each frame; not owned.
    void SetCameraDirector(CameraDirector* director) { m_pActiveCameraDirector = director; }
    CameraDirector* GetActiveCameraDirector() const { return m_pActiveCameraDirector; }
    // The game's own director, made by SetDefaults.
    CameraDirector* GetCameraDirector() const { return m_pCameraDirector; }

    // The world position of the lot grid's origin.
    const EVec2& GetHouseOrigin() const { return m_houseOrigin; }
    void SetHouseOrigin(const EVec2& origin) { m_houseOrigin = origin; }
    // The whole tile under player 0's cursor (the origin without one).
    void GetCursorPosAsFtile(FTilePt& tile) const;
    // The whole tile under a world cursor position: its distance from the
    // origin truncated toward zero, one more when the fraction dropped is a
    // half or more; the axes crossed as on the lot grid.
    static FTilePt CursorTile(const EVec2& cursor, const EVec2& origin);

    // The sprite manager's sprites of objects.
    void AllocSpriteRenderer(cXObject* object);
    // Marks the object's sprite to go; nothing without a sprite manager.
    void FreeSpriteRenderer(cXObject* object);
    void UpdateSpriteRenderer(SpriteSlot* slot);
    ESpriteRenderMan* GetSpriteManager() const { return m_pSpriteMan; }
    EPictureInPicture* GetPictureInPicture() const { return m_pPictureInPicture; }
    EVibrate* GetVibrate() const { return m_pVibrate; }
    WishesDatabase* GetWishesDatabase() const { return m_pWishesDatabase; }

    // The data manager's selector data.
    void LoadSelectorData(ObjSelector* selector, bool sync) const;
    void UnloadSelectorData(ObjSelector* selector) const;

    // The resource id of the game's font.
    std::uint32_t GetGameFontID() const;

    // The object's own placement lets it stand on a tile that holds others.
    bool CheckForZeroExtentOverride(cXObject* object) const;
    // Some object on the tile other than `except` does.
    bool CheckForZeroExtentOverride(const CTilePt& tile, const cXObject* except) const;

    void SetBackgroundColor(float r, float g, float b) const;
    // The options screen's picture offsets go to the graphics device.
    void UseOptionsScreenAdjustXY() const;
    // Clamps both offsets to the screen's reach; true when either moved, so
    // that both are written back.
    static bool ClampScreenOffsets(std::int8_t& x, std::int8_t& y);
    // Not while a scripted shot holds the camera behind its letterbox (the
    // heads-up screen's own mode comes with the live-mode screens).
    bool IsSaveGameEnabled() const;
    // Player 0's controller: the one it has, else the first on which the
    // start command is pressed, now mapped to it; -1 when none is.
    int TryAutoMapPlayer() const;

    // Fills the cheats' button sequences and their masks.
    void InitPlayerCheats();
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

    // The flow's flags.
    int GetTransitionType() const;
    void SetTransitionType(int type);
    bool IsTransitionLoad() const { return IsTransitionLoad(GetTransitionType()); }
    static bool IsTransitionLoad(int type) { return type == kTransitionLoad; }
    void SetPreviousLot(int lot);
    int GetPreviousLot() const;
    void SetTransitionID(int id) { m_transitionId = id; }
    int GetTransitionID() const { return m_transitionId; }
    void SetFastForwardEnable(bool on) { m_fastForwardEnabled = on; }
    bool IsFastForwardEnabled() const { return m_fastForwardEnabled != 0; }
    void SetListenFlag(bool on) { m_listenFlag = on; }
    std::int16_t GetTransitioningNeighborID() const;
    void SetTransitioningNeighborID(std::int16_t id);
    // The tiles database's sets; invalid without it.
    const ERQTable<>& GetWallSet() const { return m_wallSet; }
    const ERQTable<>& GetFloorSet() const { return m_floorSet; }
    const ERQTable<>& GetFenceSet() const { return m_fenceSet; }
    int GetHouseToEnter() const { return m_houseToEnter; }
    void SetHouseToEnter(int house) { m_houseToEnter = house; }
    std::uint32_t GetPreGameMode() const { return m_preGameMode; }
    void SetPreGameMode(std::uint32_t mode) { m_preGameMode = mode; }
    cXPerson* GetSelectedPerson() const { return m_pSelectedPerson; }
    bool GetLiveModeFlag(int which) const { return m_liveModeFlags[which] != 0; }
    void SetLiveModeFlag(int which, bool on) { m_liveModeFlags[which] = on; }

    static void SetUIDrawEnable(bool on);
    static void SetUIUpdateEnable(bool on);
    static bool IsUIUpdateEnabled();
    static bool IsUIDrawEnabled();

    ERQuickdata* GetUIDatabase() const { return m_pTavsUI; }
    ERQuickdata* GetQuovUIDatabase() const { return m_pQuovUI; }
    ERQuickdata* GetObjectsDatabase() const { return m_pTavsObjects; }
    ERQuickdata* GetTilesDatabase() const { return m_pTavsTiles; }
    ERQuickdata* GetCreateATavDatabase() const { return m_pCreateATav; }
    ERQuickdata* GetWorldDatabase() const { return m_pWorld; }
    ERShader* GetWhiteLineShader() const { return m_pWhiteLine; }
    ERShader* GetBlackLineShader() const { return m_pBlackLine; }
    ERFont* GetUIFont() const { return m_pUIFont; }

private:
    // Fields in the order of the game's globals record; each starts as the
    // constructed game has it.
    std::uint16_t m_allCheatsMask = 0;
    std::uint16_t m_playerCheatSequences[kPlayerCheatCount][kPlayerCheatSteps] = {};
    std::uint16_t m_playerCheatMasks[kPlayerCheatCount] = {};
    std::uint32_t m_playerCheats = kDefaultPlayerCheats;
    // The older game mode the game-state manager entered last; 0 is none.
    std::uint32_t m_curGameStateId = 0;
    EVec2 m_houseOrigin{0.5f, 0.5f};
    std::int32_t m_neighborhoodVariant = 0;
    void* m_pIntroCamera = nullptr;
    VurViewer* m_pVurViewer = nullptr;
    std::uint8_t m_preGameFlags[2] = {};
    cXPerson* m_pSelectedPerson = nullptr;
    EHouse* m_pCurHouse = nullptr;
    std::uint32_t m_drawPassWord = 0;
    ETavsCam* m_pCam = nullptr;
    ERQTable<> m_floorSet;
    ERQTable<> m_wallSet;
    ERQTable<> m_fenceSet;
    CameraDirector* m_pActiveCameraDirector = nullptr;
    ERQuickdata* m_pTavsUI = nullptr;
    ERQuickdata* m_pQuovUI = nullptr;
    ERQuickdata* m_pTavsObjects = nullptr;
    ERQuickdata* m_pTavsTiles = nullptr;
    ERQuickdata* m_pCreateATav = nullptr;
    ERQuickdata* m_pWorld = nullptr;
    ERShader* m_pWhiteLine = nullptr;
    ERShader* m_pBlackLine = nullptr;
    ERFont* m_pUIFont = nullptr;
    ERFont* m_pGameFont = nullptr;
    ESpriteRenderMan* m_pSpriteMan = nullptr;
    EPictureInPicture* m_pPictureInPicture = nullptr;
    EVibrate* m_pVibrate = nullptr;
    ECheats* m_pCheats = nullptr;
    CameraDirector* m_pCameraDirector = nullptr;
    WishesDatabase* m_pWishesDatabase = nullptr;
    UIQDTarget* m_pQDTarget = nullptr;
    UIDBTarget* m_pDBTarget = nullptr;
    UIRouter* m_pRouter = nullptr;
    UIAUDIOTarget* m_pAudioTarget = nullptr;
    UIAnalog* m_pAnalog = nullptr;
    G2DTarget* m_pGenericDialog = nullptr;
    UIScreenManager* m_pScreenManager = nullptr;
    TRCTarget* m_pTRCTarget = nullptr;
    OrvikDialogPrimitive* m_pDialogPrimitive = nullptr;
    OptionsRecon* m_pOptions = nullptr;
    std::uint8_t m_mainMenuEntry = 0;
    std::uint32_t m_failureDestination = 0;
    // The transition type, the previous lot and the transitioning
    // neighbour live with the object layer's shell services, which the
    // lot-transition primitives read and write.
    std::int32_t m_transitionId = 0;
    std::uint8_t m_fastForwardEnabled = 1;
    std::uint8_t m_loadedGame = 0;
    std::uint32_t m_levelDrawValue = 0;
    float m_cameraManagerValue = 0.0f;
    // The debug option variables lie here, in the option table's order.
    std::uint32_t m_preGameMode = 0;
    std::uint8_t m_liveModeFlags[3] = {};
    std::uint8_t m_liveModeStart = 0;
    std::int32_t m_houseToEnter = 0;
    std::uint8_t m_enteringHouse = 0;
    std::uint32_t m_uiUpdateValue = 0;
    std::uint8_t m_createATavDraw = 0;
    std::uint8_t m_listenFlag = 1;
    std::uint8_t m_returnToMainMenu = 0;
    std::uint8_t m_introCameraFlag = 0;
    std::uint8_t m_pauseMenuLockout = 0;
};

extern EGlobal _globals;

// The free form of EGlobal::GetGameFontID.
std::uint32_t GetGameFontID();
// The object's model follows the object's facing.
void OrientObjectInstance(cXObject* object);
