// The one service object the game flow and the screens share (`_gd`): the
// main screens it holds, the flags that say which mode the game is in, the
// build/buy player, the neighbourhood's load, reset and store around play,
// the store of create-a-family, the switches of the game flow into live mode
// and the special UI modes, the hooks that watch the controllers and the
// disc drive each frame, the legal notice's fade and the loading stages'
// timing. Its operations are small orchestrations of the other subsystems.
#pragma once

#include "engine/core/EClock.h"
#include "game/GameDataServices.h"
#include "game/flow/EMemoryMeterWin.h"

#include <cstdint>

class EFamilyConstructData;
class ENeighborhoodCustomChar;
class EQTableSet;
class ERC;
class Family;
class FlashPiMenu;
class G2DTarget;
class H2DTarget;
class HUDTarget;
class ITavDescription;
class InGameTarget;
class M2MTarget;
class Neighbor;
class Player;
class QZLTarget;

namespace UI
{
class CreateAFamilyTarget;
class CreateATavTarget;
class MainMenuTarget;
} // namespace UI

// The flow's part of the game data (its modes, live mode, the selected
// neighbour, the level's screens) is the game's view of this object.
class GameData : public GameDataServices
{
public:
    static constexpr int kMaxStages = 64;
    // The highest mode GotoXamMode opens.
    static constexpr int kHighestXamMode = 13;
    static constexpr int kInventoryXamMode = 11;
    // The field of a person-table row that names the person's thumbnail.
    static constexpr unsigned int kRelationshipThumbnailField = 4;

    GameData();
    GameData(const GameData&) = delete;
    GameData& operator=(const GameData&) = delete;

    // The game's flow and its hooks into the game data (the selected
    // neighbour, the UI modes) reach this object from now on.
    static void InstallGameServices();

    // Screens and modes.
    UI::CreateAFamilyTarget* GetCreateAFamilyTarget() const { return mpCreateAFamily; }
    void SetCreateAFamilyTarget(UI::CreateAFamilyTarget* target) { mpCreateAFamily = target; }
    UI::CreateATavTarget* GetCreateATavTarget() const { return mpCreateATav; }
    void SetCreateATavTarget(UI::CreateATavTarget* target) { mpCreateATav = target; }
    UI::MainMenuTarget* GetMainMenu() const { return mpMainMenu; }
    void SetMainMenu(UI::MainMenuTarget* menu) { mpMainMenu = menu; }
    HUDTarget* GetHUDTarget() const { return mpHUD; }
    void SetHUDTarget(HUDTarget* target) { mpHUD = target; }
    H2DTarget* GetH2DTarget() const { return mpH2D; }
    void SetH2DTarget(H2DTarget* layer) { mpH2D = layer; }
    InGameTarget* GetInGameTarget() const { return mpInGame; }
    void SetInGameTarget(InGameTarget* target) { mpInGame = target; }
    M2MTarget* GetM2MTarget() const { return mpM2M; }
    void SetM2MTarget(M2MTarget* target) { mpM2M = target; }
    // The pie-menu builder of the player's pointed objects: there is one.
    static FlashPiMenu* GetPlayerPiMenu();
    QZLTarget* GetLogoTarget() const { return mpLogo; }
    void SetLogoTarget(QZLTarget* target) { mpLogo = target; }
    EMemoryMeterWin& GetMemoryMeter() { return mMemoryMeter; }

    // Why the console's storage cannot take the game's saves, found at the
    // first start (bit 0 too few files, bit 1 too little space); saving is
    // refused everywhere while any bit is set.
    unsigned GetStorageShortage() const { return mStorageShortage; }
    void SetStorageShortage(unsigned reasons) { mStorageShortage = reasons; }

    bool IsStartFromDefault() const { return mStartFromDefault; }
    void SetStartFromDefault(bool on) { mStartFromDefault = on; }
    bool IsBuildBuyMode() const { return mBuildBuyMode; }
    void SetBuildBuyMode(bool on) { mBuildBuyMode = on; }
    bool IsControllerLost() const { return mControllerLost; }
    int GetEditedFamily() const { return mEditedFamily; }
    // The game keeps the player record; this is it.
    Player& GetPlayer() const;
    int GetBuildBuyPlayer() const { return mBuildBuyPlayer; }
    // Only players 0 and 1 build; any other becomes -1. Answers the previous.
    int SetBuildBuyPlayer(int player);

    // Neighbourhood around play.
    // The application's default neighbourhood; false when it is not read.
    using GameDataServices::LoadDefaultNeighborhood;
    bool LoadDefaultNeighborhood();
    void LoadSavedNeighborhood();
    void GamePlayShutdown();
    void GamePlayReset() override;
    void SetInitialTavSelectionFromSimulator();
    // The persons of the playable households (1 to 6) take the thumbnails
    // the person table names (`ui`: the UI database's tables; the game's
    // without). Nothing is loaded when `load` is false.
    void LoadPlayerFamilyThumbnails(bool load) override;
    void LoadPlayerFamilyThumbnails(bool load, const EQTableSet* ui);
    void UnloadPlayerFamilyThumbnails();
    // The current lot's data, stored before a save.
    void ComputeAndStoreLotData();

    // Create-a-family. The household's members go into the construction
    // data's slots, the first six of them, and its name into the data's
    // household part; a family below 1 or one the town lacks only becomes
    // the edited family.
    void PrepCreateAFamilyData(int family) override;
    // One slot becomes a copy of the person; false when there is none.
    bool PrepareTavData(int neighborID, int slot) override;
    // The person's selector takes the description: false when it had none
    // (it holds a new copy then, and the person's data stays as it was).
    bool SaveTavDescriptionToNeighbor(Neighbor* record, const ITavDescription* description);
    // A new playable person in the family: its GUID, 0 when none was made.
    int CreateAFamilyAddFamilyMember(Family* family, bool baby);
    // The slots into the town: as the households of a new game, the chosen
    // slot's first, or into the edited household. True without storing
    // when no slot holds a person, or when a new game's chosen slot is
    // empty.
    bool SaveCreateAFamily(bool forNewGame, int chosenSlot) override;
    bool StoreCreateAFamilyDataNewGame(int chosenSlot);
    bool StoreCreateAFamilyDataExistingGame();

    // Modes and flow.
    // Kinds 2, 5 and 3 post the flow requests of their modes; always true.
    bool CustomUiMode(int kind) override;
    // False for a mode below 0 or above 13.
    bool GotoXamMode(int mode, int lot, int unused) override;
    // The options' picture offsets go to the screen.
    void UseConfigOptions();
    void SetBlackGraphicsBackgroundColor();

    // Per-frame hooks: false while the drive's state stops the UI's update
    // and draw (no disc, cover open, wrong disc, retry).
    bool SystemPreUpdate();
    bool SystemPreDraw(ERC* rc);
    void SystemPostDraw(ERC* rc);

    // The start screen's logo for the language.
    static const char* GetLocalizedTavs3Logo(int language);

    // Loading-stage timing. A table of expected seconds a stage; at most 64
    // stages are kept. With every expected time 0 the stages share alike.
    static void StageInitTiming(const float* expected, int count);
    static void StageStartFrame();
    static void StageEndFrame(const char* label, int stage, int next);
    static void StageEnd(const char* first, const char* second, bool finished);

    static QTimer s_stageTimer;
    static QTimer s_frameTimer;
    static int s_iStage;
    static int s_iStageCntMax;
    static const float* s_pStageDelta;
    static float s_fScaleFactor;
    static float s_fStageTotal;
    static float s_fWorstIterationTime;
    static int s_iWorstIterationStageStart;
    static int s_iWorstIterationStageEnd;
    static float s_fStageDelta[kMaxStages];
    static float s_fStageDeltaRecip[kMaxStages];
    static float s_fStageDeltaActual[kMaxStages];

private:
    // The slot's person, made anew in the family first when `makeNew`
    // (whoever held its GUID goes); null when the town has none.
    Neighbor* StoreSlotPerson(ENeighborhoodCustomChar& slot, Family* family, bool makeNew);
    // The slot's description, data and names into the person.
    void CopySlotIntoPerson(ENeighborhoodCustomChar& slot, int position, Neighbor* record);

    EMemoryMeterWin mMemoryMeter;
    bool mPreUpdateFlag = false;
    bool mControllerLost = false;
    bool mPreUpdateFlag2 = false;
    int mEditedFamily = 0;
    UI::CreateAFamilyTarget* mpCreateAFamily = nullptr;
    UI::CreateATavTarget* mpCreateATav = nullptr;
    UI::MainMenuTarget* mpMainMenu = nullptr;
    HUDTarget* mpHUD = nullptr;
    H2DTarget* mpH2D = nullptr;
    InGameTarget* mpInGame = nullptr;
    M2MTarget* mpM2M = nullptr;
    QZLTarget* mpLogo = nullptr;
    bool mFirstFlag = true;
    bool mStartFromDefault = true;
    unsigned mStorageShortage = 0;
    bool mDrawnByStateMachine = false;
    bool mFlowFlagLast = false;
    QTimer mTimer;
    bool mBuildBuyMode = false;
    int mBuildBuyPlayer = -1;
};

extern GameData _gd;
