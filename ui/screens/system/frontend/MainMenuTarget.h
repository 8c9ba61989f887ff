// The animated main menu on the shell's sub-screen 27 ("AMM"): new game,
// load game (the three saves of the console's storage) and multiplayer,
// with the credits as an overlay, a six-button sequence that unlocks a
// feature, and the development lists' names. A new game or a load posts a
// flow request; the flow takes the screen down.
#pragma once

#include "game/save/OptionsRecon.h"
#include "ui/core/menus/LevelMenus.h"
#include "ui/screens/system/frontend/FrontEndSaves.h"
#include "ui/screens/system/support/UIStringGenerator.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace UI
{

// The neighbourhood files of the development list.
inline constexpr int kNghFileCount = 16;
extern const char NghFileNames[kNghFileCount][16];

// Player one's buttons against an expected run of button masks: a wrong
// button starts the match again.
class KeySequenceManager
{
public:
    void AddKey(std::uint32_t mask);
    bool IsInitialised() const { return !mKeys.empty(); }
    bool Completed() const { return mMatched >= mKeys.size(); }
    int GetMatched() const { return static_cast<int>(mMatched); }
    // Reads player one's controller.
    void Update();
    // A frame in which a button was newly pressed (or not), with the
    // controller's raw buttons.
    void Update(bool newlyPressed, std::uint32_t rawButtons);

private:
    std::vector<std::uint32_t> mKeys;
    std::size_t mMatched = 0;
};

// The credits as the movie shows them: texts of at most kCreditsBlockUnits
// units (the terminator included) and kCreditsBlockLines lines each.
inline constexpr int kCreditsBlockUnits = 4096;
inline constexpr int kCreditsBlockLines = 50;
inline constexpr int kCreditsNamedBlocks = 40;
using CreditsBlock = std::vector<unsigned short>;
// The text of a key; null when there is none.
using CreditsLookup = const unsigned short* (*)(const char* key);
std::vector<CreditsBlock> BuildCreditsBlocks(CreditsLookup lookup);

class MainMenuTarget : public MouseEventBase
{
public:
    static constexpr const char* kName = "MainMenuTarget";
    static constexpr const char* kMoviePath = "_root.AMM";
    static constexpr int kScreen = 27;
    static constexpr int kUpdatePriority = 75;
    static constexpr int kDrawPriority = 25;
    static constexpr int kMaxItems = 3;
    static constexpr int kNumberAnswerSize = 32;
    static constexpr int kTextAnswerSize = 8192;
    static constexpr const char* kUnlockFeature = "VovedOravi";
    // Player one's buttons that unlock the feature: up, up, down, down,
    // left, right on the pad.
    static constexpr std::uint32_t kUnlockSequence[6] = {0x1000, 0x1000, 0x4000, 0x4000, 0x8000, 0x2000};

    enum Entry : int
    {
        kNewGame = 0,
        kLoadGame = 1,
        kMultiplayer = 2,
    };
    // Flow requests the menu posts.
    static constexpr int kRequestNewGame = 30;
    static constexpr int kRequestLoaded = 25;
    static constexpr int kRequestLot = 10;

    // What the menu needs of the running game that a test answers instead.
    class Services
    {
    public:
        virtual ~Services() = default;
        virtual void PlaySting(const char* name);
        // The key-sequence matcher's frame.
        virtual void ReadKeys(KeySequenceManager& keys) { keys.Update(); }
        virtual const unsigned short* LookUp(const char* key);
        // The console's storage at the first start: whether the game's
        // banner file is there and whole, and making it and the saves'
        // files. Each answers the storage's status, 1 done.
        virtual bool HasBannerFile();
        virtual bool IsBannerValid();
        virtual int CreateBanner();
        virtual int HasSpaceForSave(bool& ok, unsigned& reasons);
        virtual int CreateSaveFile(int slot);
        virtual int SaveOptions();
        // The console-requirement machine's reserve-memory state; without
        // one the saving window comes up at once.
        virtual void ReserveMemory(MainMenuTarget& menu);
    };
    // Null restores the game's.
    static void SetServices(Services* services);

    MainMenuTarget();
    ~MainMenuTarget() override;

    void SetVariable(const char* name, const char* value) override;
    char* GetVariable(const char* name) override;
    unsigned short* GetLocalizable(const char* name) override;
    void Update() override;
    void Draw(ERC*) override {}
    void UpdateFromFlash(const char* value) override;
    void OnHighlight(const char* value) override;
    void OnButtonSelect(const char* value) override;
    void OnButtonBack(const char* value) override;
    void OnMouseOver(const char* value) override;
    void OnMouseOut() override;

    void CheckSaveGames(bool force);
    // The reserve-memory state's window; its appearing makes the files.
    void SpawnSavingGameDialog();
    void CreateInitialSaveGame();
    void Refresh();
    // The flow's hook once a started game is under way.
    void OnStartGameComplete();

    int GetCurrentEntry() const;
    bool IsInLoadList() const { return mInLoadList; }
    bool IsShowingCredits() const { return mShowingCredits; }
    bool IsNewGameStarted() const { return mNewGameStarted; }
    int GetSelectedSave() const { return mPort.slot; }
    int GetValidSaves() const { return mValidSaves; }
    int GetDamagedSaves() const { return mDamagedSaves; }
    SaveSlotKind GetSlotKind(int slot) const { return mKinds[slot]; }
    const std::vector<CreditsBlock>& GetCreditsBlocks() const { return mCredits; }
    int GetDevListMode() const { return mDevListMode; }
    int GetChosenNeighborhood() const { return mChosenNgh; }
    const KeySequenceManager& GetKeys() const { return mKeys; }

private:
    void FirstUpdate();
    void CheckStorage();
    void ShowNotEnoughSpaceWindow(unsigned reasons);
    void OnNotEnoughSpaceAnswer(int answer);
    void HandleInput(bool on);
    void CallMovie(const char* function);
    void InstallMenuIcons();
    void RefreshMenuInfo(int entry, bool force);
    void ChooseNewGame();
    void LaunchNewGame();
    void ChooseLoadGame();
    void LoadSelectedSave();
    bool PerformLoad();
    void ShowDamagedSaveWindow();
    void OnDamagedSaveAnswer(int answer);
    void OnNewGameAnswer(int answer);
    void ShowNoMultiplayerWindow();
    void ShowCredits(bool on);
    void ChooseNeighborhood(int index);
    void ChooseLot(int index);
    const OptionsRecon* CurrentSave() const;
    bool HasAnySave() const { return mValidSaves + mDamagedSaves > 0; }
    void ClearSaves();

    UIStringGenerator mButtonTitle{"AMM_buttonTitle_%s", 3, 1};
    UIStringGenerator mTavName{"AMM_tavName_%s", 6, 1};
    UIStringGenerator mGrid1Enable{"AMM_grid1Enable_%s", 3, 1};
    UIStringGenerator mMenuIcon{"AMM_mainMenuIcon_%s", 6, 1};
    UIStringGenerator mTavIcon{"tavIcon_%s", 6, 1};
    UIStringGenerator mDevList{"MMU_List_%s", 16, 1};
    UIStringGenerator mCreditsNames{"AMM_credits_%s", kCreditsNamedBlocks, 1};

    MemoryDevicePort_t mPort{};
    std::unique_ptr<OptionsRecon> mSaves[kSaveSlots];
    SaveSlotKind mKinds[kSaveSlots] = {SaveSlotKind::kFree, SaveSlotKind::kFree, SaveSlotKind::kFree};
    bool mSavesChecked = false;
    bool mInLoadList = false;
    bool mShowingCredits = false;
    bool mLoading = false;
    bool mNewGameStarted = false;
    std::uint8_t mValidSaves = 0;
    std::uint8_t mDamagedSaves = 0;
    std::vector<CreditsBlock> mCredits;
    int mPointerEntry = 0;
    int mButtonsEntry = 0;
    int mDevListMode = 0;
    int mChosenNgh = 0;
    KeySequenceManager mKeys;
};

} // namespace UI
