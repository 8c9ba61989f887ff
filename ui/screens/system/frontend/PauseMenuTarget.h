// The pause menu on the shell's sub-screen 26 ("PA1"): quit, controls,
// save (three slots on the console's storage), camera, volume and life
// span. It opens over live mode, over the town map to save before a game
// starts and over create-a-person; while it is open the world's sounds are
// paused and the streaming radius is small. Saving asks through the message
// window and runs while the saving window shows.
#pragma once

#include "foundation/callbacks/CBFunctor.h"
#include "game/save/OptionsRecon.h"
#include "simulation/base/common/BString.h"
#include "ui/core/menus/LevelMenus.h"
#include "ui/screens/system/frontend/FrontEndSaves.h"
#include "ui/screens/system/support/UIStringGenerator.h"

#include <memory>

namespace UI
{

// Who opened the pause menu.
enum ePauseMenuFlags : int
{
    // The live-mode HUD's pause button: the full menu; leaving sets the
    // exit flag.
    kPauseMenuFromHUD = 0,
    // Create-a-person: quit, save and life span disabled; leaving calls the
    // callback.
    kPauseMenuFromCreateATav = 1,
    // The town map before a game starts: opens on the save entry; leaving,
    // and a save's result, call the callback.
    kPauseMenuFromTownMap = 2,
};

class PauseMenuTarget : public MouseEventBase
{
public:
    static constexpr const char* kName = "PauseMenuTarget";
    static constexpr const char* kMoviePath = "_root.PA1";
    static constexpr int kScreen = 26;
    static constexpr int kEntries = 6;
    static constexpr int kNumberAnswerSize = 32;
    static constexpr int kTextAnswerSize = 8192;
    static constexpr int kFlowRequestMainMenu = 1;
    // The quit entry shows the household played now, its name cut here.
    static constexpr int kFamilyNameUnits = 32;

    enum Entry : int
    {
        kQuit = 0,
        kControls = 1,
        kSave = 2,
        kCamera = 3,
        kAudio = 4,
        kLifespan = 5,
    };
    // One level-0 row: its icon, its title key, the menu type it shows and
    // what loading and entering it do.
    struct stLayout
    {
        unsigned int iconId;
        const char* iconName;
        char nameKey[64];
        unsigned int menuType;
        void (PauseMenuTarget::*load)();
        void (PauseMenuTarget::*enter)();
    };
    static stLayout kPauseMenuLayout[kEntries];

    // What the menu does to the running game that a test sees instead.
    class Services
    {
    public:
        virtual ~Services() = default;
        // Opening: the streaming radius shrinks and the sounds pause;
        // closing undoes both.
        virtual void WorldPaused(bool paused);
        virtual int GetVoiceVolume();
        virtual void SetVolumes(int volume);
        // The current house into the town's save file before it is
        // written; false when it could not be.
        virtual bool StoreHouse();
        // The household played now, for the quit entry's slot texts.
        virtual void GetCurrentFamily(BString2& name, int& funds);
    };
    // Null restores the game's.
    static void SetServices(Services* services);
    // The menu open now, or null.
    static PauseMenuTarget* Active();

    PauseMenuTarget(ePauseMenuFlags mode, const CBFunctor0& onClose);
    ~PauseMenuTarget() override;

    void SetVariable(const char* name, const char* value) override;
    char* GetVariable(const char* name) override;
    unsigned short* GetLocalizable(const char* name) override;
    void Update() override {}
    void Draw(ERC*) override {}
    void UpdateFromFlash(const char* value) override;
    void OnHighlight(const char* value) override;
    void OnButtonSelect(const char* value) override;
    void OnButtonBack(const char*) override {}

    // The console-requirement machine's saving state shows the saving
    // window through this.
    void SpawnSavingGameDialog();
    bool CanSaveGame() const;
    void EnableFocus(bool on);
    void EnableInput(bool on);

    ePauseMenuFlags GetMode() const { return mMode; }
    int GetSelectedEntry() const { return mSelected; }
    int GetMenuType() const { return mMenuType; }
    bool IsEntryEnabled(int entry) const { return entry >= 0 && entry < kEntries && mEnabled[entry]; }
    bool IsSaving() const { return mSaving; }
    bool IsQuitConfirmed() const { return mQuitConfirmed; }
    int GetVolume() const { return mVolume; }
    int GetCameraChoice() const { return mCamera; }
    int GetLifespanChoice() const { return mLifespan; }
    int GetPreselectedSlot() const { return mSaveSelected; }
    const MemoryDevicePort_t& GetPort() const { return mPort; }
    const OptionsRecon* GetSlotRecord(int slot) const { return mSaves[slot].get(); }

    void LoadSubMenuQuit();
    void EnterSubMenuQuit();
    void LoadSubMenuSave();
    void EnterSubMenuSave();
    void LoadSubMenuCamera();
    void EnterSubMenuCamera();
    void LoadSubMenuAudio();
    void EnterSubMenuAudio(int value);
    void LoadSubMenuLifespan();
    void EnterSubMenuLifespan();
    void RefreshMenuType();

private:
    void FirstUpdate();
    void CallMovie(const char* function);
    void SetEntryEnabled(int entry, bool on);
    void CheckSavedGames();
    void OnQuitAnswer(int answer);
    void OnOverwriteAnswer(int answer);
    void PrepareSave();
    void StartSaving();
    void OnResultAnswer(int answer);
    void CallQuitPauseMenuCB();
    void Ask(const char* key, int buttons, int selected, unsigned int mode, void (PauseMenuTarget::*answer)(int));

    UIStringGenerator mTitles{"PA1_lvl0_title_%s", 7, 1};
    UIStringGenerator mIcons{"PA1_lvl0Icon_%s", 7, 1};
    UIStringGenerator mSaveEnable{"PA1_save_isEnable_%s", 3, 1};
    UIStringGenerator mSaveLabel{"PA1_saveLabel_%s", 3, 1};
    UIStringGenerator mFamilyName{"PA1_familyName_%s", 3, 1};
    UIStringGenerator mFunds{"PA1_funds_%s", 3, 1};
    int mMenuType = 0;
    int mSelected = kSave;
    int mLifespan = 0;
    int mVolume = 100;
    int mCamera = 0;
    int mSaveEnabled[kSaveSlots] = {0, 0, 0};
    int mSaveSelected = 0;
    bool mRefreshSaves = true;
    bool mSaving = false;
    bool mQuitConfirmed = false;
    bool mEnabled[kEntries] = {true, true, true, true, true, true};
    MemoryDevicePort_t mPort{};
    std::unique_ptr<OptionsRecon> mSaves[kSaveSlots];
    ePauseMenuFlags mMode;
    CBFunctor0 mOnClose;
    bool mSucceeded = false;
};

} // namespace UI
