#include "game/standins/GameFrontEnd.h"

#include "engine/console/input/EControllerManager.h"
#include "engine/console/input/EVibrate.h"
#include "engine/console/storage/HDDThread.h"
#include "engine/core/EAudio.h"
#include "engine/core/EGraphics.h"
#include "engine/formats/data/ERDataset.h"
#include "engine/formats/graphics/ERFont.h"
#include "engine/formats/graphics/ERShader.h"
#include "engine/resource/EResourceLoader.h"
#include "engine/resource/EResourceTypes.h"
#include "game/GameStartup.h"
#include "game/flow/BG.h"
#include "game/globals/EGlobal.h"
#include "game/save/TavsMemCardWrap.h"
#include "platform/sc/SC.h"
#include "render/console/exec/ENgcRenderer.h"
#include "render/context/ERC.h"
#include "simulation/base/save/MemoryCardCache.h"
#include "simulation/objects/services/SoundPlayer.h"

namespace GameStandIns
{

namespace
{
constexpr DelRefMode kRelease = static_cast<DelRefMode>(1);
} // namespace

GameFrontEnd::GameFrontEnd(Hooks hooks) : mHooks(std::move(hooks)) {}

GameFrontEnd::~GameFrontEnd()
{
    for (auto& [id, shader] : mSyncPictures)
        _shaderman.DelRef(shader, kDelRefDefault);
}

int GameFrontEnd::GetSystemLanguage()
{
    return SCGetLanguage();
}

bool GameFrontEnd::IsWideScreen()
{
    return _pGfx && _pGfx->GetWiiWideScreen();
}

float GameFrontEnd::GetWideScreenXOffset()
{
    return _pGfx ? _pGfx->GetWiiWideScreenXOffsetScaled() : 0.0f;
}

bool GameFrontEnd::IsButtonDown(int player, std::uint32_t mask)
{
    if (!_pCtrlMan)
        return false;
    // Before the player is mapped the first remote stands for it.
    EController* controller = _pCtrlMan->GetPlayerController(player);
    if (!controller && player == 0)
        controller = _pCtrlMan->GetController(0);
    return controller && (controller->GetBtnDownMask(kNoFilter) & mask) != 0;
}

bool GameFrontEnd::IsCommandPressedOnAny(unsigned int command)
{
    if (!_pCtrlMan)
        return false;
    for (int index = 0; index < EControllerManager::kMaxControllers; ++index)
    {
        EController* controller = _pCtrlMan->GetController(index);
        if (controller && controller->GetCmdResult(command, controller->GetBtnPressedMask(kNoFilter),
                                                   controller->GetBtnDownMask(kNoFilter), false))
            return true;
    }
    return false;
}

void GameFrontEnd::MapPlayerToController(int player, int controller)
{
    if (_pCtrlMan)
        _pCtrlMan->MapPlayerToController(static_cast<unsigned int>(player), controller);
}

void GameFrontEnd::UnmapPlayer(int player)
{
    if (_pCtrlMan)
        _pCtrlMan->UnmapPlayer(player);
}

void GameFrontEnd::StopAllVibration()
{
    if (EVibrate* vibrate = _globals.GetVibrate())
        vibrate->StopAllVibration();
}

unsigned int GameFrontEnd::AddPictureRef(const char* name, bool sync)
{
    const unsigned int id = EResourceManager::CalcId(name, true);
    if (id == 0)
        return 0;
    if (sync)
    {
        if (mSyncPictures.count(id))
            return id;
        auto* shader = static_cast<ERShader*>(_shaderman.AddRef(name));
        if (!shader)
            return 0;
        mSyncPictures[id] = shader;
        return id;
    }
    _shaderman.AddRefAsync(id);
    mAsyncAsked = true;
    return id;
}

bool GameFrontEnd::IsPictureLoaded(unsigned int id)
{
    return mSyncPictures.count(id) != 0 || _shaderman.GetRef(id) != nullptr;
}

void GameFrontEnd::ReleasePicture(unsigned int id)
{
    if (id == 0)
        return;
    if (const auto found = mSyncPictures.find(id); found != mSyncPictures.end())
    {
        mSyncPictures.erase(found);
        _shaderman.DelRefAsync(id, kRelease);
        return;
    }
    _shaderman.DelRefAsync(id, kRelease);
}

void GameFrontEnd::DrawQuad(ERC* rc, unsigned int picture, const EVec2& from, const EVec2& to, const EVec4& colour)
{
    if (!rc)
        return;
    ERShader* shader = nullptr;
    if (picture != 0)
    {
        const auto found = mSyncPictures.find(picture);
        shader = found != mSyncPictures.end() ? found->second : static_cast<ERShader*>(_shaderman.GetRef(picture));
        if (!shader)
            return;
    }
    else
        shader = _globals.GetWhiteLineShader();
    if (!shader)
        return;
    // Screen units run down the screen from the top left, as the 2-D
    // projection has them.
    const bool ortho = mOrtho;
    if (!ortho)
        SetOrthoProjection(rc, true);
    shader->Select(rc, 0);
    // A picture of the flat screens lies at the nearest depth: writing it
    // would hide the text drawn over it at the fonts' depth.
    rc->ZTest(false, 0, 0, 0);
    // The picture's first row at the top.
    rc->Rect(from, to, EVec2(0.0f, 0.0f), EVec2(1.0f, 1.0f), colour, 0.0f);
    if (!ortho)
        SetOrthoProjection(rc, false);
}

void GameFrontEnd::DrawText(ERC* rc, const char* key, const EVec2& at, float size, const EVec4& colour)
{
    ERFont* font = _globals.GetUIFont();
    if (!rc || !font)
        return;
    font->SetSize(size, 1.0f, true);
    font->SetColor(colour);
    // Whatever was drawn since the last text left its own shader selected:
    // the font must select its page again.
    font->Select(rc);
    // The point is in screen units, as the quads are.
    font->DrawDs(rc, _globals.GetNewUIString(key).c_str(), at, kFontAlignCentreX, kFontAlignCentreY, nullptr, 2.0f,
                 1.0f, true);
}

void GameFrontEnd::SetOrthoProjection(ERC*, bool on)
{
    mOrtho = on;
    if (_pGfx)
        SetOrthoProjectionMode(on);
}

ERFont* GameFrontEnd::AddGameFontRef()
{
    return static_cast<ERFont*>(_fontman.AddRef(GetGameFontID()));
}

bool GameFrontEnd::IsDataSetKnown(const char* name)
{
    return _datasetman.IsValid(EResourceManager::CalcId(name, true));
}

void GameFrontEnd::RequestDataSet(const char* name)
{
    FrontEndStandIn::RequestDataSet(name);
    _datasetman.AddRefAsync(name);
    mAsyncAsked = true;
}

bool GameFrontEnd::IsDataSetLoaded(const char* name)
{
    // A set the disc does not hold never loads: nothing waits for it.
    return !IsDataSetKnown(name) || _datasetman.GetRef(name) != nullptr;
}

void GameFrontEnd::ReleaseDataSet(const char* name)
{
    _datasetman.DelRefAsync(EResourceManager::CalcId(name, true), kRelease);
}

void GameFrontEnd::PreloadDataSet(const char* name)
{
    _datasetman.PreloadResource(name);
}

void GameFrontEnd::FreeUnreferencedResources()
{
    if (_pResLoader)
        _pResLoader->FreeUnreferencedResources();
}

void GameFrontEnd::StartBackground(BackgroundStep step)
{
    switch (step)
    {
    case BackgroundStep::kInitSystemLoad:
        BGCall_InitSystemLoad();
        break;
    case BackgroundStep::kSetDefaults:
        // The defaults start the services layer once (the object catalogue,
        // the sound front end, the tuning): the hooks it makes them through
        // must be there first, or the game keeps what it made without them.
        GameStartup::InstallSubsystems();
        BGCall_SetDefaults();
        break;
    case BackgroundStep::kLoadDefaultNeighborhood:
        mStartFromDefault = true;
        BGCall_LoadDefaultNeighborhood();
        break;
    case BackgroundStep::kCurHouseInit:
        BGCall_CurHouseInit();
        break;
    default:
        // The menu's animation and the screen objects are the stand-in's.
        FrontEndStandIn::StartBackground(step);
        break;
    }
    backgroundSteps.push_back(step);
}

bool GameFrontEnd::IsBackgroundComplete()
{
    return BGCall_IsComplete();
}

void GameFrontEnd::PlayMusic(const char* name)
{
    FrontEndStandIn::PlayMusic(name);
    if (_pActualAudio)
        _pActualAudio->PlayMusic(EPMDesc(name, true));
}

void GameFrontEnd::StopMusic()
{
    FrontEndStandIn::StopMusic();
    if (_pActualAudio)
        _pActualAudio->StopMusic();
}

void GameFrontEnd::SetMusicVolume(float volume)
{
    FrontEndStandIn::SetMusicVolume(volume);
    if (_pActualAudio)
        _pActualAudio->SetMusicVolume(volume);
}

void GameFrontEnd::SetSoundGameMode(int mode)
{
    FrontEndStandIn::SetSoundGameMode(mode);
    GetObjectSoundPlayer().SetGameMode(mode);
}

void GameFrontEnd::SetDisplayTiming(bool on, const EVec2& at)
{
    FrontEndStandIn::SetDisplayTiming(on, at);
    if (_pGfx)
        _pGfx->DisplayTiming(on, at);
}

void GameFrontEnd::SetHDDPriorityHigh()
{
    FrontEndStandIn::SetHDDPriorityHigh();
    g_hddThread.SetPriorityHigh();
}

void GameFrontEnd::GamePlayReset()
{
    FrontEndStandIn::GamePlayReset();
    mStartFromDefault = false;
}

bool GameFrontEnd::CreateScreen(Screen screen)
{
    if (screen == Screen::kLogo && !(mHooks.startLogoMovie && mHooks.startLogoMovie()))
        return false;
    // The menu's continue line is there for a save that would load: one
    // the checks refuse is not offered.
    if (screen == Screen::kMainMenu)
    {
        std::string why;
        saveExists = TavsMemCardWrap::CheckSavedGame(MemoryDevicePort_t(), why) == MemoryCardCache::kSaveGood;
    }
    return FrontEndStandIn::CreateScreen(screen);
}

bool GameFrontEnd::IsScreenDone(Screen screen)
{
    if (screen != Screen::kLogo)
        return true;
    return !(mHooks.logoMoviePlaying && mHooks.logoMoviePlaying());
}

void GameFrontEnd::UpdateScreens()
{
    // The loader's answers reach the flow once a frame, at this one point,
    // so that a scripted run sees them on the same frames each time.
    if (mAsyncAsked && _pResLoader)
        _pResLoader->FlushCommandQueue();
    mAsyncAsked = false;
    EController* controller = _pCtrlMan ? _pCtrlMan->GetPlayerController(0) : nullptr;
    if (!controller && _pCtrlMan)
        controller = _pCtrlMan->GetController(0);
    buttonsPressed = controller ? controller->GetBtnPressedMask(kNoFilter) : 0;
    FrontEndStandIn::UpdateScreens();
}

} // namespace GameStandIns
