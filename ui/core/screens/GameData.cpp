#include "ui/core/screens/GameData.h"

#include "engine/console/input/EController.h"
#include "engine/console/input/EControllerManager.h"
#include "engine/console/input/EVibrate.h"
#include "game/ETavsApp.h"
#include "game/GameDataServices.h"
#include "game/GamePlayer.h"
#include "game/flow/LoadingScreenStateMachine.h"
#include "game/flow/StateMachineFlow.h"
#include "game/globals/EGlobal.h"
#include "game/save/EFamilyConstructData.h"
#include "game/standins/LevelStandIns.h"
#include "game/states/FrontEndServices.h"
#include "game/states/level/EGameStateMan.h"
#include "level/weather/WeatherManager.h"
#include "platform/dvd/DVD.h"
#include "presentation/camera/Player.h"
#include "simulation/base/save/NghResFile.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/services/ObjectShellServices.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"
#include "ui/core/base/UIObjectBase.h"
#include "ui/core/menus/FlashPiMenu.h"
#include "ui/core/text/UIDB.h"

namespace
{

// Drive states in which the disc cannot be read: no disc, cover open, wrong
// disc, retry. The console's own message covers the screen then.
bool DriveStopsUI()
{
    const std::int32_t status = DVDGetDriveStatus();
    return status == 4 || status == 5 || status == 6 || status == 11;
}

// The flow requests the custom UI modes post.
constexpr int kNamingUiKind = 3;
constexpr int kFlowRequestMode2 = 11;
constexpr int kFlowRequestMode5 = 12;
constexpr int kFlowRequestNaming = 22;
// The neighbourhood's variables the flow clears and sets.
constexpr int kNghVarFirst = 1;
constexpr int kNghVarSecond = 2;
constexpr int kNghVarHouseEntered = 7;
constexpr int kTransitionTravel = 4;

constexpr float kSafeLeft = 0.035f;
constexpr float kSafeRight = 0.965f;
constexpr float kSafeTop = 0.04f;
constexpr float kSafeBottom = 0.95f;

} // namespace

GameData _gd;

QTimer GameData::s_stageTimer;
QTimer GameData::s_frameTimer;
int GameData::s_iStage = 0;
int GameData::s_iStageCntMax = 0;
const float* GameData::s_pStageDelta = nullptr;
float GameData::s_fScaleFactor = 1.0f;
float GameData::s_fStageTotal = 0.0f;
float GameData::s_fWorstIterationTime = 0.0f;
int GameData::s_iWorstIterationStageStart = -1;
int GameData::s_iWorstIterationStageEnd = -1;
float GameData::s_fStageDelta[GameData::kMaxStages] = {};
float GameData::s_fStageDeltaRecip[GameData::kMaxStages] = {};
float GameData::s_fStageDeltaActual[GameData::kMaxStages] = {};

FlashPiMenu* GameData::GetPlayerPiMenu()
{
    return &FlashPiMenu::Instance();
}

GameData::GameData() = default;

Player& GameData::GetPlayer() const
{
    return GamePlayer::Get();
}

int GameData::SetBuildBuyPlayer(int player)
{
    const int previous = mBuildBuyPlayer;
    mBuildBuyPlayer = player == 0 || player == 1 ? player : -1;
    return previous;
}

// ---------------------------------------------------------------------------
// Neighbourhood around play

void GameData::LoadDefaultNeighborhood()
{
    NghResFile* file = GetNghResFile();
    Neighborhood* town = GetNeighborhood();
    if (!file || !town)
        return;
    file->FlushAllData();
    if (file->CopyDefaultNghToCache(ETavsApp::GetNghName()) != 1 || file->LoadFromMemoryCardCache() != 1)
        return;
    if (town->Load(file) != 0)
        return;
    town->SetNeighborhoodVar(kNghVarFirst, 0);
    town->SetNeighborhoodVar(kNghVarSecond, 0);
    if (WeatherManager* weather = WeatherManager::Get())
        weather->Reset();
    town->Save(file, GetSaveFileVersion());
}

void GameData::LoadSavedNeighborhood()
{
    NghResFile* file = GetNghResFile();
    Neighborhood* town = GetNeighborhood();
    if (!file || !town || file->LoadFromMemoryCardCache() != 1 || town->Load(file) != 0)
        return;
    town->SetNeighborhoodVar(kNghVarFirst, 0);
}

void GameData::GamePlayShutdown()
{
    _globals.ClearCurHouse();
    if (Neighborhood* town = GetNeighborhood())
        town->Unload();
}

void GameData::GamePlayReset()
{
    mInteractorBlocked = false;
    mStartFromDefault = false;
    mFlowFlagLast = false;
    mAuthorMode = false;
    mBuildBuyMode = false;
    GetPlayer().Reset(0);
}

void GameData::PlayerEnterHouse()
{
    _globals.ClearCurHouse();
    if (Neighborhood* town = GetNeighborhood())
        town->SetNeighborhoodVar(kNghVarHouseEntered, 1);
    ObjectShellServices& shell = GetObjectShellServices();
    if (shell.GetTransitionType() == kTransitionTravel)
    {
        mSelectedNeighborID = shell.GetTransitioningNeighborID();
        return;
    }
    const Neighbor* primary = GetPlayer().GetPrimaryNeighbor();
    mSelectedNeighborID = primary ? primary->GetID() : 0;
}

void GameData::SetInitialTavSelectionFromSimulator()
{
    const cSimulator* simulator = GetSimulator();
    Neighborhood* town = GetNeighborhood();
    if (!simulator || !town)
        return;
    const short selected = simulator->GetGlobal(cSimulator::kGlobalSelectedPerson);
    for (short id = town->GetNextNeighborID(0); id != 0; id = town->GetNextNeighborID(id))
    {
        const Neighbor* record = town->FindNeighborByID(id);
        if (record && record->GetPerson() && record->GetPerson()->GetID() == selected)
        {
            mSelectedNeighborID = record->GetID();
            return;
        }
    }
}

void GameData::ComputeAndStoreLotData()
{
    GameStandIns::ComputeLoadedHouseLotData();
}

// ---------------------------------------------------------------------------
// Create-a-family

void GameData::PrepCreateAFamilyData(int family)
{
    mEditedFamily = family;
    Neighborhood* town = GetNeighborhood();
    Family* edited = family >= 1 && town ? town->GetFamily(family) : nullptr;
    if (!edited || !mpConstructData)
        return;
    for (int i = 0; i < EFamilyConstructData::kSlotCount; ++i)
        mpConstructData->GetSlot(i) = EFamilyConstructData::Slot();
    const int members = edited->CountMembers();
    for (int i = 0; i < members && i < EFamilyConstructData::kSlotCount; ++i)
    {
        const FamilyMember* member = edited->GetIndexedMember(i);
        if (!member)
            continue;
        EFamilyConstructData::Slot& slot = mpConstructData->GetSlot(i);
        slot.hasPerson = true;
        slot.guid = member->guid;
    }
}

int GameData::CreateAFamilyAddFamilyMember(Family* family, bool baby)
{
    Neighborhood* town = GetNeighborhood();
    Neighbor* record = nullptr;
    if (!town || !family || town->AddNewCharacter(&record, baby) != 0 || !record)
        return 0;
    town->AddToFamily(record, family);
    return record->GetGUID();
}

bool GameData::SaveCreateAFamily(bool, int)
{
    if (!mpConstructData)
        return true;
    for (int i = 0; i < EFamilyConstructData::kSlotCount; ++i)
        if (mpConstructData->GetSlot(i).hasPerson)
            return false;
    return true;
}

// ---------------------------------------------------------------------------
// Modes and flow

void GameData::GotoLiveMode()
{
    mLiveModeRunning = false;
    if (mpModes)
        mpModes->SetState(kGameStateLive);
}

bool GameData::CustomUiMode(int kind)
{
    int request = 0;
    if (kind == 2)
        request = kFlowRequestMode2;
    else if (kind == 5)
        request = kFlowRequestMode5;
    else if (kind == kNamingUiKind)
        request = kFlowRequestNaming;
    if (request != 0)
        StateMachineFlow::SetFlowRequest(static_cast<StateMachineFlow::eGameState>(request));
    return true;
}

bool GameData::GotoXamMode(int mode, int lot, int)
{
    if (mode < 0 || mode > kHighestXamMode)
        return false;
    if (mode == kInventoryXamMode)
    {
        UIDB::UIDBSetInt("INV_Mode", 1);
        UIDB::UIDBSetInt("INV_LotNumber", lot);
    }
    else
    {
        UIDB::UIDBSetInt("INV_Mode", 0);
    }
    return true;
}

void GameData::UseConfigOptions()
{
    _globals.UseOptionsScreenAdjustXY();
}

void GameData::SetBlackGraphicsBackgroundColor()
{
    _globals.SetBackgroundColor(0.0f, 0.0f, 0.0f);
}

// ---------------------------------------------------------------------------
// Per-frame hooks

bool GameData::SystemPreUpdate()
{
    if (EVibrate* vibrate = _globals.GetVibrate())
    {
        vibrate->IsControllerReady(0);
        vibrate->IsControllerReady(1);
    }
    mPreUpdateFlag = false;
    if (_pCtrlMan)
    {
        if (!_pCtrlMan->GetPlayerMapped(0))
            mControllerLost = false;
        else if (const EController* pad = _pCtrlMan->GetPlayerController(0))
        {
            const std::uint32_t wanted = kCtrlConnected | kCtrlReady;
            if ((pad->GetStatusFlags() & wanted) != wanted)
                mControllerLost = true;
        }
        for (int i = 0; mControllerLost && i < EControllerManager::kMaxControllers; ++i)
            if (const EController* pad = _pCtrlMan->GetController(i); pad && pad->IsInUse())
                mControllerLost = false;
    }
    mPreUpdateFlag2 = false;
    return !DriveStopsUI();
}

bool GameData::SystemPreDraw(ERC*)
{
    return !DriveStopsUI();
}

void GameData::SystemPostDraw(ERC* rc)
{
    if (!_globals.display_text_boundaries || !rc)
        return;
    // Text that strays out of the safe area shows over red.
    FrontEndServices& draw = GetFrontEndServices();
    const EVec4 red{1.0f, 0.0f, 0.0f, 0.33f};
    draw.DrawQuad(rc, 0, EVec2{0.0f, 0.0f}, EVec2{kSafeLeft, 1.0f}, red);
    draw.DrawQuad(rc, 0, EVec2{kSafeRight, 0.0f}, EVec2{1.0f, 1.0f}, red);
    draw.DrawQuad(rc, 0, EVec2{kSafeLeft, 0.0f}, EVec2{kSafeRight, kSafeTop}, red);
    draw.DrawQuad(rc, 0, EVec2{kSafeLeft, kSafeBottom}, EVec2{kSafeRight, 1.0f}, red);
}

// ---------------------------------------------------------------------------
// The legal notice

void GameData::CopyrightFadeIn()
{
    mCopyrightFlags = kCopyrightFadingIn;
}

void GameData::CopyrightFadeOut()
{
    mCopyrightFlags =
        (mCopyrightFlags & ~(kCopyrightFadingIn | kCopyrightFadedIn | kCopyrightFadedOut)) | kCopyrightFadingOut;
}

void GameData::CopyrightKill()
{
    mCopyrightAlpha = 0.0f;
    mCopyrightFlags = 0;
}

bool GameData::CopyrightUpLongEnough() const
{
    return CopyrightIsFadedIn() && mCopyrightShown.Time() > kCopyrightShownLongEnough;
}

bool GameData::CopyrightUpdate(float seconds)
{
    if ((mCopyrightFlags & (kCopyrightFadingIn | kCopyrightFadingOut)) == 0)
        return false;
    const float step = seconds < kCopyrightMaxStep ? seconds : kCopyrightMaxStep;
    if (mCopyrightFlags & kCopyrightFadingIn)
    {
        mCopyrightAlpha += 2.0f * step;
        if (mCopyrightAlpha >= 1.0f)
        {
            mCopyrightFlags = (mCopyrightFlags & ~kCopyrightFadingIn) | kCopyrightFadedIn;
            mCopyrightShown.Reset();
            mCopyrightAlpha = 1.0f;
            return true;
        }
        return false;
    }
    mCopyrightAlpha -= step;
    if (mCopyrightAlpha < 0.0f)
    {
        mCopyrightFlags = (mCopyrightFlags & ~kCopyrightFadingOut) | kCopyrightFadedOut;
        mCopyrightAlpha = 0.0f;
        return true;
    }
    return false;
}

const char* GameData::GetLocalizedTavs3Logo(int language)
{
    return FrontEndServices::TitleLogoName(language);
}

// ---------------------------------------------------------------------------
// Loading-stage timing

void GameData::StageInitTiming(const float* expected, int count)
{
    if (count < 0 || !expected)
        count = 0;
    if (count > kMaxStages)
        count = kMaxStages;
    s_iStageCntMax = count;
    s_pStageDelta = expected;
    s_iStage = 0;
    s_fStageTotal = 0.0f;
    for (int i = 0; i < count; ++i)
        s_fStageTotal += expected[i] * s_fScaleFactor;
    for (int i = 0; i < kMaxStages; ++i)
    {
        s_fStageDelta[i] = 0.0f;
        s_fStageDeltaRecip[i] = 1.0f;
        s_fStageDeltaActual[i] = 0.0f;
        if (i >= count)
            continue;
        const float time = expected[i] * s_fScaleFactor;
        // Without any expected time there is nothing to weigh the stages by.
        s_fStageDelta[i] = s_fStageTotal > 0.0f ? time / s_fStageTotal : 1.0f / static_cast<float>(count);
        s_fStageDeltaRecip[i] = time != 0.0f ? 1.0f / time : 1.0f;
    }
    s_stageTimer.Reset();
}

void GameData::StageStartFrame()
{
    s_frameTimer.Reset();
}

void GameData::StageEndFrame(const char*, int stage, int next)
{
    if (stage < 0 || next < 0 || stage > s_iStageCntMax || next > s_iStageCntMax)
        return;
    const float frame = s_frameTimer.Time();
    if (frame > 1.0f / 30.0f && frame > s_fWorstIterationTime)
    {
        s_fWorstIterationTime = frame;
        s_iWorstIterationStageStart = stage;
        s_iWorstIterationStageEnd = next;
    }
    if (stage == next)
        return;
    if (stage < kMaxStages)
        s_fStageDeltaActual[stage] = s_stageTimer.Time();
    s_stageTimer.Reset();
    s_iStage = next;
}

void GameData::StageEnd(const char*, const char*, bool finished)
{
    if (!finished)
        return;
    EGlobal::SetUIUpdateEnable(true);
    EGlobal::SetUIDrawEnable(true);
    LoadingScreenStateMachine::LoadFinishing();
}

// ---------------------------------------------------------------------------
// The game's hooks into the game data

namespace
{

class UIGameDataServices : public GameDataServices
{
public:
    void SetSelectedNeighborID(int id) override { _gd.SetSelectedNeighborID(id); }
    bool CustomUiMode(int kind) override { return _gd.CustomUiMode(kind); }
    bool GotoXamMode(int mode, int lot, int unused) override { return _gd.GotoXamMode(mode, lot, unused); }
};

UIGameDataServices sGameDataServices;

} // namespace

void GameData::InstallGameServices()
{
    SetGameDataServices(&sGameDataServices);
}
