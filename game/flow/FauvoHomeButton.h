// The game's home-button object: HOME opens the console's home menu over the
// frozen game (the last frame shown behind it, every sound paused) and the
// player's choice is carried out: back to the game, the console's menu, or a
// restart. While the game blocks the menu, HOME shows the ban icon instead.
#pragma once

#include "game/flow/TRCHomeButton.h"

#include <cstdint>
#include <functional>

class FauvoHomeButton
{
public:
    static constexpr const char* kDataDirectory = "data/HomeButton2";

    FauvoHomeButton() = default;
    ~FauvoHomeButton();
    FauvoHomeButton(const FauvoHomeButton&) = delete;
    FauvoHomeButton& operator=(const FauvoHomeButton&) = delete;

    // 0 when the menu and its data are ready; 1, with no menu, otherwise.
    int Init();
    void Enable();
    void Disable(int x, int y);
    // At the end of every frame's drawing: the ban icon while the menu is
    // blocked.
    void UpdateDraw(bool pressed);
    // After every frame: HOME opens the menu and runs it to its end.
    void PostFrameUpdate(bool pressed);
    void PauseAllSounds(bool pause);
    // The swap tables the game's renderer expects.
    void PostRenderRestoreStates();
    // Destroys the menu (the end of a run).
    void Shutdown();

    bool IsInitialised() const { return mInitialised; }
    TRCHomeButton* GetMenu() const { return mpMenu; }
    bool GetMusicMark() const { return mMusicPaused; }
    bool GetSoundPlayerMark() const { return mSoundPlayerPaused; }

    // What the menu's frames ask of the graphics device and the renderer.
    // Empty: the engine's render services begin and end the frames, one
    // full-scene pass, the display 4:3.
    struct FrameHooks
    {
        std::function<bool()> wideScreen;
        std::function<void()> beginFrame;
        std::function<void()> drawPrevFrame;
        std::function<int()> fullScenePasses;
        std::function<void(int)> beginPass;
        std::function<void(int)> endPass;
        // Forgets the renderer's cached state; with true it also sends it
        // again.
        std::function<void(bool)> invalidateStates;
        std::function<void()> endFrame;
    };
    static void SetFrameHooks(FrameHooks hooks);
    static FrameHooks& GetFrameHooks();
    // The game's graphics device and renderer behind every hook.
    static FrameHooks RendererFrameHooks();
    // Whether the next game frame is kept for the menu's background: the
    // application asks it before drawing a frame in which HOME was pressed.
    static void KeepFrameForMenu(bool keep);

private:
    TRCHomeButton* mpMenu = nullptr;
    std::uint8_t mSavedDPD = 0;
    bool mInitialised = false;
    bool mMusicPaused = false;
    bool mSoundPlayerPaused = false;
};

// The one home-button object of the game.
extern FauvoHomeButton _wiiHomeButton;

// The allocation callbacks the game hands the menu: the resource heap.
void* HBAllocFuncAlign(const char* tag, std::uint32_t size, std::uint32_t alignment);
void* HBAllocFunc(const char* tag, std::uint32_t size);
void HBFreeFunc(void* block);
