// The game's side of the console's home-button menu: the menu library fed
// with the remotes' read-outs and drawn, its data loaded from the disc, the
// player's choice kept, and the small ban icon shown when HOME is pressed
// while the game cannot allow the menu.
#pragma once

#include "platform/gx/GX.h"
#include "platform/hbm/HBM.h"
#include "platform/wpad/WPAD.h"

#include <cstdint>

// The allocation callbacks the menu's data and the menu object itself come
// from.
struct TRCWiiInit
{
    void* (*allocAligned)(const char* tag, std::uint32_t size, std::uint32_t alignment) = nullptr;
    void* (*alloc)(const char* tag, std::uint32_t size) = nullptr;
    void (*free)(void* block) = nullptr;
};

class TRCHomeButton
{
public:
    enum HomeInputType : int
    {
        kInputKPAD = 0,
    };

    static constexpr std::uint32_t kWorkingMemorySize = 0x80000;
    static constexpr std::uint32_t kSoundBufferSize = 0x18700;
    static constexpr int kSamplesPerRemote = 16;
    static constexpr std::uint32_t kBitmapPixelOffset = 54;

    // The one menu: null when one exists already.
    static TRCHomeButton* Create(const TRCWiiInit* init);
    static void Destroy(TRCHomeButton* menu);
    static TRCHomeButton* GetInstance() { return m_pInstance; }

    // Loads the data of `dir` and creates the library; the menu is enabled
    // when every step succeeded. Answers whether it did.
    bool Init(const char* dir, HomeInputType type);
    // The whole file, in a block of the aligned callback; null when the file
    // cannot be opened or read.
    void* LoadData(const char* path, const char* tag, std::uint32_t alignment, std::uint32_t* size);
    bool InitInfo();
    void LoadBanIcon(const char* dir);
    bool InitHBMLibrary();
    bool InitSound();

    // HOME pressed: the menu opens, or the ban icon shows while it may not.
    void StartUpHomeMenu(bool wide);
    void InitHomeMenu();
    void ShutDownHomeMenu();
    void RestoreHomeMenu();
    // One frame of the open menu, or of the ban icon.
    void Update();
    void ProcessController();
    void UpdateControllersKPAD();
    bool WasHomeButtonPressedThisFrame();

    void TriggerHomeMenuBanIcon();
    void EnableHomeMenu();
    void DisableHomeMenu(int x, int y);
    bool IsEnabled() const { return mEnabled; }
    bool IsBanIconActive() const { return mBanIconState == 1; }
    // Advances the icon's fade by the console's clock; answers alpha / 255.
    float UpdateBanIconAlpha();
    std::uint8_t GetBanIconAlpha() const { return mBanIconAlpha; }
    int GetBanIconPhase() const { return mBanIconPhase; }
    // The bitmap's pixels, 56 x 56 bottom-up blue-green-red rows; null
    // without a bitmap or when the file is too short to hold them.
    const std::uint8_t* GetBanIconData();

    void Restore();

    bool IsInitialised() const { return mInitialised; }
    int GetMenuState() const { return mMenuState; }
    bool IsRunning() const { return mRunning != 0; }
    int GetSelectedButton() const { return mSelectedButton; }
    const HBMDataInfo& GetDataInfo() const { return mDataInfo; }
    const char* GetLayoutName() const { return mpLayoutName; }
    const HBMControllerData& GetControllerData() const { return mControllerData; }

    void PreRender();
    void PostRender();
    void RenderBanIcon();

    static TRCWiiInit msInitParams;

private:
    TRCHomeButton();
    ~TRCHomeButton();
    TRCHomeButton(const TRCHomeButton&) = delete;
    TRCHomeButton& operator=(const TRCHomeButton&) = delete;

    void* Load(const char* name, const char* tag, std::uint32_t* size = nullptr);
    void FreeBlock(void*& block);

    char mDataDirectory[33] = {};
    HomeInputType mInputType = kInputKPAD;
    int mMenuState = 0;
    int mRunning = 0;
    HBMDataInfo mDataInfo;
    std::uint32_t mLayoutSize = 0;
    const char* mpLayoutName = nullptr;
    HBMControllerData mControllerData;
    void* mpSoundArchive = nullptr;
    void* mpSoundBuffer = nullptr;
    bool mWide = false;
    std::int32_t mAdjustFlag = 0;
    // The ban icon.
    void* mpBanIconTexture = nullptr;
    std::uint32_t mBanIconTextureSize = 0;
    GXTexObj mBanIconTexObj;
    bool mBanIconTextureBound = false;
    void* mpBanIconBitmap = nullptr;
    std::uint32_t mBanIconBitmapSize = 0;
    bool mShortBitmapSaid = false;
    int mBanIconState = 0;
    int mBanIconPhase = 0;
    std::uint64_t mBanIconStart = 0;
    std::uint8_t mBanIconAlpha = 0;
    std::int32_t mBanIconX = 0;
    std::int32_t mBanIconY = 0;
    bool mEnabled = false;
    bool mInitialised = false;
    int mSelectedButton = -1;
    // The read-outs of each remote.
    std::int32_t mProbe[WPAD_MAX_CONTROLLERS] = {};
    std::uint32_t mDeviceType[WPAD_MAX_CONTROLLERS] = {};
    std::int32_t mReadCount[WPAD_MAX_CONTROLLERS] = {};
    KPADStatus mSamples[WPAD_MAX_CONTROLLERS][kSamplesPerRemote];
    int mBusyCount = 0;

    static TRCHomeButton* m_pInstance;
};

// The disc check's hook while the disc is out: HOME shows the ban icon,
// drawn straight into the frame buffer; true when it drew.
bool HomeButton_DiskEjectUpdate();
// Blends the 3-byte bottom-up bitmap against black at `alpha` (0 to 1) into
// the frame buffer the console font layer writes, its top left at (x, y).
void DrawBanIconToFB(const std::uint8_t* pixels, int x, int y, int width, int height, float alpha);
