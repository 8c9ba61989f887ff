#include "game/flow/CLoadingScreen.h"

#include "engine/core/EApp.h"
#include "engine/core/EGraphics.h"
#include "engine/formats/data/ERDataset.h"
#include "engine/formats/graphics/ERFont.h"
#include "engine/formats/graphics/ERShader.h"
#include "engine/resource/EResourceTypes.h"
#include "game/globals/EGlobal.h"
#include "presentation/camera/CameraDirector.h"
#include "render/console/exec/ENgcRenderer.h"
#include "render/context/ERC.h"
#include "render/effects/FrameEffects.h"
#include "simulation/objects/services/SoundPlayer.h"

namespace
{

const char* const kResourceSet = "LoadingScreen";
const char* const kBackgroundShader = "BACKGROUND_LOAD_SCREEN";
const char* const kLoadStringKey = "loading_please_wait";

// The blur the depth of field gets behind the loading screen.
constexpr float kLoadingBlur = 0.3f;

// The screen the loading screen is laid out on; the console's frame until
// the device says otherwise.
constexpr float kDefaultWidth = 640.0f;
constexpr float kDefaultHeight = 480.0f;

float ScreenWidth()
{
    return _pGfx && _pGfx->GetScreenWidth() > 0 ? static_cast<float>(_pGfx->GetScreenWidth()) : kDefaultWidth;
}

float ScreenHeight()
{
    return _pGfx && _pGfx->GetScreenHeight() > 0 ? static_cast<float>(_pGfx->GetScreenHeight()) : kDefaultHeight;
}

DepthOfField* GetDepthOfField()
{
    CameraDirector* director = _globals.GetCameraDirector();
    FrameEffectsManager* effects = director ? director->GetFrameEffectsManager() : nullptr;
    return effects ? effects->GetDepthOfField() : nullptr;
}

// A textured rectangle in screen units, the picture upright, in white at the
// fade's alpha; the next one lies over it whatever its depth.
void DrawLayer(ERC* rc, const EVec2& from, const EVec2& to, float alpha)
{
    rc->Rect(from, to, EVec2(0.0f, 1.0f), EVec2(1.0f, 0.0f), EVec4(1.0f, 1.0f, 1.0f, alpha), 0.0f);
    rc->ZClear(0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
    rc->ZTest(true, 2, 0, 0);
}

} // namespace

const std::array<unsigned int, kLoadingShaderCount>& CLoadingScreen::kLoadingShaderID = g_loadingShaderIds;

const EVec3 CLoadingScreen::s_camEye(0.0f, -2.75f, 0.0f);
const EVec3 CLoadingScreen::s_camTarget(0.0f, 0.0f, 0.0f);
const EVec3 CLoadingScreen::s_camUp(0.0f, 0.0f, 1.0f);

bool CLoadingScreen::PlaysLoadingSounds(eLoadingScreenMode mode)
{
    const int m = static_cast<int>(mode);
    return m >= 2 && m <= 9;
}

CLoadingScreen::CLoadingScreen(eLoadingScreenMode mode, const char*) : mMode(mode), mCreatedAt(OSGetTime())
{
    // Looked up, not loaded: the resource set holds them while it is taken.
    mpBackground = static_cast<ERShader*>(_shaderman.GetRef(kBackgroundShader));
    for (int n = 0; n < kFrameCount; ++n)
        mpFrames[static_cast<std::size_t>(n)] =
            static_cast<ERShader*>(_shaderman.GetRef(kLoadingShaderID[static_cast<std::size_t>(n)]));
    // The objects' player is the game's sound front end once there is one.
    if (PlaysLoadingSounds(mode))
        GetObjectSoundPlayer().SetGameMode(kLoadingSoundMode);
}

CLoadingScreen::~CLoadingScreen()
{
    if (DepthOfField* dof = GetDepthOfField(); dof && dof->GetEffectState() != kEffectOff)
        dof->Enable(false);
}

void CLoadingScreen::LoadResources()
{
    _datasetman.AddRef(kResourceSet);
}

void CLoadingScreen::UnloadResources()
{
    _datasetman.DelRefAsync(EResourceManager::CalcId(kResourceSet), kDelRefDefault);
}

void CLoadingScreen::InitAsync()
{
    mInitialized = true;
    if (DepthOfField* dof = GetDepthOfField(); dof && dof->GetEffectState() == kEffectOff)
    {
        DepthOfFieldSettings settings;
        settings.blurFactor = kLoadingBlur;
        dof->SetTargetSettings(settings);
        dof->Enable(true);
    }
}

void CLoadingScreen::Update(float dt)
{
    mFrameTimer += dt;
    if (mFrameTimer > kFrameSeconds)
    {
        mFrameIndex = mFrameIndex >= kFrameCount - 1 ? 0 : mFrameIndex + 1;
        mFrameTimer = 0.0f;
    }
    if (mState == 0)
    {
        InitAsync();
        mState = kStateRunning;
    }
}

void CLoadingScreen::DrawTopmost(ERC* rc, float alpha)
{
    if (!mInitialized || !rc || (_pApp && _pApp->IsMoviePlaying()))
        return;
    DrawLoadingAnimation(rc, alpha);
    if (mShowText)
        DrawLoadingText(rc, alpha);
}

void CLoadingScreen::DrawLoadingAnimation(ERC* rc, float alpha)
{
    const float width = ScreenWidth();
    const float height = ScreenHeight();
    mWindow.SetProjection(45.0f * height / width, _pGfx ? _pGfx->GetScreenAspect() : width / height, 1.0f, 200.0f);
    mWindow.SetLookAt(s_camEye, s_camTarget, s_camUp);
    mWindow.SetViewport(TRect<float>{0.0f, 0.0f, 1.0f, 1.0f});
    mWindow.Select(rc);

    if (_pGfx)
        SetOrthoProjectionMode(true);
    if (ERShader* line = _globals.GetWhiteLineShader())
        line->Select(rc, 0);
    rc->AlphaTest(false, 5, 0.5f, 0);
    rc->SetBlendMode(0, 1, 0, 1, 0.0f, 0);
    rc->EnableRasterModes(0x40, 0);

    if (mpBackground)
    {
        // Past the plain screen's edges on a wide one.
        const float wide = _pGfx ? _pGfx->GetWiiWideScreenXOffsetScaled() : 0.0f;
        mpBackground->Select(rc, 0);
        DrawLayer(rc, EVec2(0.0f - wide, 0.0f), EVec2(1.0f + wide, 1.0f), alpha);
    }
    if (ERShader* frame = mpFrames[static_cast<std::size_t>(mFrameIndex)])
    {
        const float x = 0.5f - kSpinnerPixels / 2.0f / width;
        const float y = 0.5f - kSpinnerPixels / 2.0f / height;
        frame->Select(rc, 0);
        DrawLayer(rc, EVec2(x, y), EVec2(x + kSpinnerPixels / width, y + kSpinnerPixels / height), alpha);
    }

    rc->SetAlpha(1.0f);
    mWindow.SetOrthoProjection(0.0f, 640.0f, 480.0f, 0.0f, 1.0f, 1000.0f);
    if (_pGfx)
        SetOrthoProjectionMode(false);
}

void CLoadingScreen::DrawLoadingText(ERC* rc, float alpha)
{
    if (ERFont* font = _globals.GetUIFont())
    {
        rc->SetAlpha(alpha);
        font->SetSize(16.0f, 1.0f, true);
        // At a fraction of the screen, as the spinner is.
        font->DrawDs(rc, GetLoadString(), EVec2(0.5f, 0.85f), kFontAlignCentreX, kFontAlignCentreY, nullptr, 2.0f,
                     alpha, true);
    }
    rc->SetAlpha(1.0f);
}

const unsigned short* CLoadingScreen::GetLoadString()
{
    // The text lives in the UI database, so it outlasts the string made to
    // find it.
    return _globals.GetNewUIString(kLoadStringKey).c_str();
}
