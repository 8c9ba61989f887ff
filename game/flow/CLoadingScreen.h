// The loading screen: a full-screen picture with a 16-frame spinner in the
// middle, drawn over everything while the background thread loads. The
// loading-screen machine makes it, updates it and draws it; it only reads
// shaders already resident (the "LoadingScreen" resource set brings them).
#pragma once

#include "game/globals/ShellTables.h"
#include "platform/os/OS.h"
#include "render/window/E3DWindow.h"

#include <array>

class ERC;
class ERShader;

class CLoadingScreen
{
public:
    // The callers' modes; the screen only tells whether a mode plays the
    // loading sounds.
    enum eLoadingScreenMode : int
    {
    };

    static constexpr int kFrameCount = kLoadingShaderCount;
    // A spinner frame shows this long.
    static constexpr float kFrameSeconds = 0.05f;
    // The game sound mode of a loading screen.
    static constexpr int kLoadingSoundMode = 3;
    // The spinner's side in pixels.
    static constexpr float kSpinnerPixels = 128.0f;

    // The frames' shaders: "Load_Screen00011" to "Load_Screen001616".
    static const std::array<unsigned int, kLoadingShaderCount>& kLoadingShaderID;

    // The camera of the animation, set once.
    static const EVec3 s_camEye;
    static const EVec3 s_camTarget;
    static const EVec3 s_camUp;

    // The text is not used.
    CLoadingScreen(eLoadingScreenMode mode, const char* text);
    virtual ~CLoadingScreen();
    CLoadingScreen(const CLoadingScreen&) = delete;
    CLoadingScreen& operator=(const CLoadingScreen&) = delete;

    // The resource set "LoadingScreen": taken, and given back asynchronously.
    static void LoadResources();
    static void UnloadResources();

    virtual void InitAsync();
    virtual void Update(float dt);
    virtual void DrawTopmost(ERC* rc, float alpha);
    virtual void DrawLoadingAnimation(ERC* rc, float alpha);
    virtual void DrawLoadingText(ERC* rc, float alpha);

    // The localised "loading_please_wait".
    static const unsigned short* GetLoadString();

    // Whether a mode puts the sound into the loading screen's mode.
    static bool PlaysLoadingSounds(eLoadingScreenMode mode);

    bool IsInitialized() const { return mInitialized; }
    eLoadingScreenMode GetMode() const { return mMode; }
    int GetFrameIndex() const { return mFrameIndex; }
    float GetFrameTimer() const { return mFrameTimer; }
    bool IsShowingText() const { return mShowText; }
    void ShowText(bool on) { mShowText = on; }
    int GetState() const { return mState; }
    const ERShader* GetBackgroundShader() const { return mpBackground; }
    const ERShader* GetFrameShader(int frame) const { return mpFrames[static_cast<std::size_t>(frame)]; }
    OSTime GetCreationTime() const { return mCreatedAt; }

private:
    // The state once the screen has been updated.
    static constexpr int kStateRunning = 3;

    E3DWindow mWindow;
    bool mInitialized = false;
    eLoadingScreenMode mMode;
    ERShader* mpBackground = nullptr;
    std::array<ERShader*, kFrameCount> mpFrames{};
    int mFrameIndex = 0;
    float mFrameTimer = 0.0f;
    bool mShowText = false;
    int mState = 0;
    OSTime mCreatedAt = 0;
};
