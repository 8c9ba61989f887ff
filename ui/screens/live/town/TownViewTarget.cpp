/*
 * Runs the town map screen as a small state machine between the movie, the game's services and the
 * lot window. The movie's choices arrive through SetVariable, become a state in
 * UpdateCurrentStatus and are acted on at once, while Update carries on whatever that state needs
 * frame by frame. One list of flags feeds everything: it is gathered for the current mode and
 * filter, sorted, given movie names by flag id, and sent to the movie again whenever the view
 * moves. Construction saves the camera and fog level and overrides the world's look, and
 * destruction puts them back, so the map must be destroyed for the game to look normal again. Mode
 * changes reuse the same object and rebuild the list.
 */
#include "ui/screens/live/town/TownViewTarget.h"

#include "foundation/text/Printf.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/world/grid/LotsLayout.h"
#include "ui/core/menus/UIStaticTables.h"
#include "ui/screens/live/ingame/InGameArbiter.h"
#include "ui/screens/live/ingame/MovieAnswers.h"
#include "ui/screens/live/ingame/PieMenu.h"
#include "ui/screens/live/town/TownViewText.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace UI
{

using namespace townview;

namespace
{

constexpr const char* kMapVariables[] = {"TV1_exists", "TV1_flagType_selected", "TV1_filter_selected",
                                         "TV1_pieMenu_optionNum"};
constexpr const char* kMapSetters[] = {"qlm7_town_view_ready", "TV1_Choice", "TV1_Back", "TV1_mouseOver",
                                       "TV1_mouseOut"};
constexpr const char* kMapTexts[] = {"TV1_familyName", "TV1_funds", "TV1_tutorial"};
constexpr const char* kFlagTypePrefix = "TV1_flagType_";
constexpr const char* kFlagInfoPrefix = "TV1_flagInfo_";
constexpr const char* kFilterTypePrefix = "TV1_filterType_";
constexpr const char* kFilterNamePrefix = "TV1_filterName_";
constexpr float kBoxMarginX = 30.0f;
constexpr float kBoxMarginY = 75.0f;
constexpr float kBoxMarginPerZoom = 50.0f;
// The map's camera turned towards no heading.
constexpr float kDefaultModeRot = 0.0f;
constexpr char16_t kLineBreak = 10;

TownViewTarget* sCurrentMap = nullptr;

// One coordinate of the auto-centring: true when it moved.
bool Approach(float& eye, float& target, float goal, float step)
{
    // A false result is how UpdateAutoCenter learns that this coordinate has arrived.
    if (eye == goal)
        return false;
    const float remaining = goal - eye;
    // Setting the goal exactly is what lets the equality test above succeed later. With eye 10,
    // goal 17 and step 5 the calls give 15, then 17, then false.
    if (std::fabs(remaining) <= step)
    {
        eye = goal;
        target = goal;
    }
    else
    {
        // Eye and target move by the same amount, so the view direction does not change on the
        // way.
        const float move = remaining > 0.0f ? step : -step;
        eye += move;
        target += move;
    }
    return true;
}

} // namespace

TownViewTarget::TownViewTarget(eTownViewModes mode, unsigned int transportKind, short vehicleId) : mMode(mode)
{
    BindCallbacks();
    SetName("TownViewTarget");
    UIObjectBaseInit();
    TownViewServices& game = GetTownViewServices();
    PlayRandomMusic(::UITables::TownViewTarget::kSampleMusics, 1);
    // The Tav is taken once and kept. Every later step, from the list to the trip, works on this
    // record even if the selection changes.
    mTav = game.GetSelectedRecord();
    // The camera comes before the list: InitTownViewList tests mHasCamera and projects the flags
    // through the camera placed here.
    InitCamera();
    InitTownViewList();
    InitTranport(transportKind, vehicleId);
    // The pause menu target stays off for as long as the entry map is up. The destructor switches
    // it on again, and so does the save question when the player answers yes.
    if (IsEntryMapMode())
        game.EnableTarget(kPauseMenuTarget, false);
    InstallUpdate(kUpdatePriority);
    for (const char* name : kMapVariables)
        InstallGetVariableCommand(name);
    for (const char* name : kMapSetters)
        InstallSetVariableCommand(name);
    for (const char* name : kMapTexts)
        InstallGetLocalizableCommand(name);
    // The filter names are installed once, since the four filters stay the same. The flags' names
    // come and go with the list in InstallCommandsForFlags.
    for (int i = 0; i < 4; ++i)
    {
        InstallGetVariableCommand(mFilterTypeNames[i]);
        InstallGetLocalizableCommand(mFilterNameNames[i]);
    }
    game.LoadScreen(kScreen);
    mWindow.LoadScreen();
    game.SetNormalSpeed();
    UITakeControl(kControlAllPaused);
    // The answers have to be bound before CheckEntryMapCanBuy, which may hand mStrandedAnswer to a
    // dialog right away.
    mSaveAnswer = makeFunctor(&mSaveAnswer, *this, &TownViewTarget::SaveBeforeStartingGameCallback);
    mSaveClosed = makeFunctor(&mSaveClosed, *this, &TownViewTarget::OnSaveCompleteCallback);
    mStrandedAnswer = makeFunctor(&mStrandedAnswer, *this, &TownViewTarget::OnStrandedAnswer);
    CheckEntryMapCanBuy();
    sCurrentMap = this;
}

TownViewTarget* TownViewTarget::Existing()
{
    return sCurrentMap;
}

void TownViewTarget::LeaveTownView(const Neighbor* tav)
{
    TownViewTarget* map = sCurrentMap;
    // The entry map is left alone because it cannot be cancelled, and a map that is already
    // leaving must not report its trip result a second time.
    if (map && !map->IsEntryMapMode() && map->mTav == tav && map->mStatus.state != eTVS_Leaving)
        map->ExitTownView(true);
}

TownViewTarget::~TownViewTarget()
{
    // A newer map may have registered itself by now; clearing the pointer without this test would
    // lose it.
    if (sCurrentMap == this)
        sCurrentMap = nullptr;
    TownViewServices& game = GetTownViewServices();
    RestoreCamera();
    StopRandomMusic();
    game.UnloadScreen(kScreen);
    UIReleaseControl();
    // This has to run while the name tables still exist, since the installed commands point into
    // them.
    UnInstallCommandsForFlags();
    UIObjectBaseClean();
    if (IsEntryMapMode())
    {
        game.ClearTutorialFilter();
        game.EnableTarget(kPauseMenuTarget, true);
    }
}

void TownViewTarget::Call(const char* function, int count, const char* const* arguments)
{
    VurViewer_CallFunction(function, nullptr, kMoviePath, count, arguments);
}

// ---------------------------------------------------------------------------
// Camera and the world's look

void TownViewTarget::InitCamera()
{
    TownViewServices& game = GetTownViewServices();
    game.ForceDisableFog(true);
    // The level is read before it is set to 0, as RestoreCamera gives this saved value back.
    mSavedFogLevel = game.GetFogLevel();
    game.SetFogLevel(0);
    static const GameTime sMapTime(GameTime::GameStartYear, GameTime::GameStartMonth, GameTime::GameStartDay, 16, 0, 0);
    game.SetWeatherTimeOverride(true, sMapTime);
    game.SuspendWeather();
    game.UseLightingOverride(true);
    mHasCamera = game.HasCamera();
    // The weather, fog and light are already overridden here and are undone without a camera too.
    // The list then stays empty, because the functions that fill it test mHasCamera.
    if (!mHasCamera)
        return;
    // Limits, mode and pose are all read before the first change to the camera below; read later,
    // they would hold the map's own values.
    const TownViewServices::CameraLimits limits = game.GetCameraLimits();
    mSavedCamera.minZoom = limits.minZoom;
    mSavedCamera.maxZoom = limits.maxZoom;
    mSavedCamera.minTilt = limits.minTilt;
    mSavedCamera.maxTilt = limits.maxTilt;
    mSavedCamera.mode = game.GetCameraMode();
    const TownViewServices::CameraPose pose = game.GetCameraPose();
    mSavedCamera.eye = pose.eye;
    mSavedCamera.target = pose.target;
    mSavedCamera.zoom = pose.zoom;
    mSavedCamera.rotation = pose.rotation;
    mSavedCamera.tilt = pose.tilt;

    const EBound3 world = game.GetWorldBounds();
    // The target keeps the height of the player's camera but moves to the middle of the world:
    // bounds of 0 to 200 give 100. The eye goes straight above it, so the two share x and y.
    mCamera.target = pose.target;
    mCamera.target.x = (world.min.x + world.max.x) * 0.5f;
    mCamera.target.y = (world.min.y + world.max.y) * 0.5f;
    mCamera.eye = mCamera.target;
    mCamera.eye.z += kEyeHeight;
    // Equal minimum and maximum tilt lock the angle. The limits go in before the bounding box is
    // worked out, because its margins depend on the zoom ratio between them.
    game.SetCameraLimits({kMinZoom, kMaxZoom, kTilt, kTilt});
    AdjustCameraBoundingBox();
    game.ForceCameraPosition({mCamera.target, mCamera.eye, kMaxZoom, kDefaultModeRot, kTilt});
    game.SetCameraMode(kTownMapCameraMode);
}

void TownViewTarget::RestoreCamera()
{
    TownViewServices& game = GetTownViewServices();
    if (mHasCamera)
    {
        // The limits are read afresh, so that after a trip was started the maximum zoom and tilt
        // stay as they are now and only the minimums return to the saved ones.
        TownViewServices::CameraLimits limits = game.GetCameraLimits();
        limits.minZoom = mSavedCamera.minZoom;
        limits.minTilt = mSavedCamera.minTilt;
        if (mRestoreCameraFully)
        {
            limits.maxZoom = mSavedCamera.maxZoom;
            limits.maxTilt = mSavedCamera.maxTilt;
        }
        game.SetCameraLimits(limits);
        // The zoom goes back after the limits, since SetZoom clamps to them and the map's limits
        // could cut the saved value.
        if (mRestoreCameraFully)
        {
            game.SetZoom(mSavedCamera.zoom);
            game.SetCameraMode(mSavedCamera.mode);
        }
    }
    // From here on the camera does not matter: InitCamera made these overrides before it looked
    // for one.
    game.ForceDisableFog(false);
    game.SetFogLevel(mSavedFogLevel);
    game.SetWeatherTimeOverride(false, GameTime());
    game.ResumeWeather(GameTime::Now());
    game.UseLightingOverride(false);
}

void TownViewTarget::AdjustCameraBoundingBox()
{
    TownViewServices& game = GetTownViewServices();
    const float ratio = game.GetActualZoomRatio();
    EBound3 box = game.GetWorldBounds();
    // The margins grow with the zoom ratio. At 0.5 they are 55 in x and 100 in y, so a world of 0
    // to 1000 on both axes leaves the eye 55 to 945 in x and 100 to 900 in y.
    const float dx = kBoxMarginX + kBoxMarginPerZoom * ratio;
    const float dy = kBoxMarginY + kBoxMarginPerZoom * ratio;
    box.min.x += dx;
    box.max.x -= dx;
    box.min.y += dy;
    box.max.y -= dy;
    // A world smaller than the margins keeps the eye at its centre.
    if (box.min.x > box.max.x)
        box.min.x = box.max.x = (box.min.x + box.max.x) * 0.5f;
    if (box.min.y > box.max.y)
        box.min.y = box.max.y = (box.min.y + box.max.y) * 0.5f;
    const float x = std::clamp(mCamera.eye.x, box.min.x, box.max.x);
    const float y = std::clamp(mCamera.eye.y, box.min.y, box.max.y);
    if (x == mCamera.eye.x && y == mCamera.eye.y)
        return;
    // The target takes the same x and y as the eye, which keeps the view straight down.
    mCamera.eye.x = mCamera.target.x = x;
    mCamera.eye.y = mCamera.target.y = y;
}

void TownViewTarget::UpdateMap()
{
    if (!mHasCamera)
        return;
    TownViewServices& game = GetTownViewServices();
    const TownViewServices::Stick stick = game.ReadStick(GetButtonFilter());
    const float seconds = game.FrameSeconds();
    // While the zoom button is held the vertical axis zooms instead of panning. Held with no
    // vertical push, zoom is 0 and the horizontal axis still pans.
    const float zoom = stick.zoomHeld ? stick.vertical : 0.0f;
    bool changed = false;
    if (zoom != 0.0f)
    {
        // A positive push lowers the zoom value. Scaling by the frame time keeps the speed the
        // same at any frame rate, and SetZoom keeps the result inside the limits.
        game.SetZoom(game.GetZoom() - kZoomSpeed * zoom * seconds);
        changed = true;
    }
    else
    {
        if (stick.horizontal != 0.0f)
        {
            // The stick's horizontal axis moves the view along world y, with the sign turned, and
            // its vertical axis moves it along world x.
            const float move = -kPanSpeed * stick.horizontal * seconds;
            mCamera.eye.y += move;
            mCamera.target.y += move;
            changed = true;
        }
        if (stick.vertical != 0.0f)
        {
            const float move = kPanSpeed * stick.vertical * seconds;
            mCamera.eye.x += move;
            mCamera.target.x += move;
            changed = true;
        }
    }
    if (changed)
    {
        // A zoom needs this as much as a pan, because a new ratio changes the margins and can
        // leave the eye outside the box.
        AdjustCameraBoundingBox();
        game.UpdateCameraLookAtManually(mCamera.target);
    }
    // The flags are projected again even when the stick is at rest, since the Tav can walk while
    // the map stands still.
    UpdateTownViewList();
    RefreshFlagsPosition(false);
}

void TownViewTarget::UpdateAutoCenter()
{
    TownViewServices& game = GetTownViewServices();
    // The step is the distance allowed in this frame. The axes approach separately, so the nearer
    // one arrives first and then waits for the other.
    const float step = kCenterSpeed * game.FrameSeconds();
    const bool movedX = Approach(mCamera.eye.x, mCamera.target.x, mAutoCenter.x, step);
    const bool movedY = Approach(mCamera.eye.y, mCamera.target.y, mAutoCenter.y, step);
    if (movedX || movedY)
    {
        game.UpdateCameraLookAtManually(mCamera.target);
        UpdateTownViewList();
        RefreshFlagsPosition(false);
        return;
    }
    // The state stays eTVS_AutoCenter here, so the question is asked again on every update and the
    // pie menu opens once the Tav is free.
    if (game.IsTavTiedDown())
        return;
    ShowPieMenu(true);
}

void TownViewTarget::UpdateWindow()
{
    // The lot window is polled, not waited for: each finished state moves the map on, and any
    // other state leaves it in eTVS_LotWindow. After a sale the rebuild inside SwitchToMovingMap
    // sets eTVS_ChoosingFlag.
    switch (mWindow.GetCurrentState())
    {
    case eTVWS_Sold:
        SwitchToMovingMap();
        break;
    case eTVWS_Closed:
        mStatus.state = eTVS_ChoosingFlag;
        break;
    case eTVWS_Bought:
        ExitTownView(false);
        break;
    default:
        break;
    }
}

void TownViewTarget::Update()
{
    // In the states not listed, such as the open pie menu or leaving, the map stands still and the
    // stick is not read.
    switch (mStatus.state)
    {
    case eTVS_ChoosingFlag:
    case eTVS_FilterChosen:
        UpdateMap();
        break;
    case eTVS_AutoCenter:
        UpdateAutoCenter();
        break;
    case eTVS_LotWindow:
        UpdateWindow();
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// The flags

void TownViewTarget::InitTranport(unsigned int kind, short vehicleId)
{
    // Kinds above kNoTransport are taken as kNoTransport. Any kind below it sets mFromOrvik, which
    // makes ExitTownView report the trip's result.
    mTransport.kind = std::min(kind, kNoTransport);
    mTransport.vehicleId = vehicleId;
    mFromOrvik = mTransport.kind != kNoTransport;
}

void TownViewTarget::AddFlag(TownViewList::stNodeParams& params, eTownViewFlagTypes type)
{
    // A hidden flag keeps the screen position its caller gave it. A visible one is listed even
    // when its point does not project.
    if (params.visible)
        GetTownViewServices().TransformToScreen(params.worldPos, params.screenPos);
    mList.Add(params, type);
}

bool TownViewTarget::AddLotFlag(const LogicalLot* lot, eTownViewFlagTypes type, TownViewList::stNodeParams params)
{
    // Callers pass lookup results straight in: a null lot or one out of town simply adds no flag.
    // The parameters come by value, so the caller's copy is not changed.
    if (!lot || LotsLayout::IsLotOutOfTown(lot->GetLogicalLotID()))
        return false;
    params.lotId = lot->GetLogicalLotID();
    TownViewTable::GetSingleton().GetLotPosition(params.worldPos, lot);
    AddFlag(params, type);
    return true;
}

void TownViewTarget::InitTownViewList()
{
    if (IsInGameMapMode())
        InitInGameMap();
    else
        InitEntryOrMovingMap();
    // The Tav's flag has to be in the list before Sort, which numbers it with the others, and the
    // commands come last because they are named for the sorted ids. The entry map shows no Tav.
    if (!IsEntryMapMode())
        RetrieveTav();
    mList.Sort();
    InstallCommandsForFlags();
}

void TownViewTarget::InitEntryOrMovingMap()
{
    LotsLayout* layout = GetTownLayout();
    if (!mHasCamera || !layout)
        return;
    mList.SetFilter(TownViewList::kNoFilter);
    const TownViewTable& table = TownViewTable::GetSingleton();
    const LogicalLot* home = layout->GetPlayerLogicalLot();
    for (int i = 0; i < layout->GetNumLogicalLots(); ++i)
    {
        const LogicalLot* lot = layout->GetLogicalLotFromIndex(static_cast<unsigned int>(i));
        const AbstractLot* owner = lot ? lot->GetOwner() : nullptr;
        // Only lots that are empty or that the player may edit get a flag; lots without an owner
        // are passed over.
        if (!owner || !(owner->IsEmpty() || owner->IsEditableForPlayer()))
            continue;
        // The household's present lot is not offered as a place to move to.
        if (IsMovingMapMode() && lot == home)
            continue;
        AddLotFlag(lot, table.GetPrivateLotFlagType(lot), {});
    }
}

void TownViewTarget::InitInGameMap()
{
    if (!mHasCamera)
        return;
    // Each of these checks the filter for itself, so all are called every time. Only the home is
    // added under every filter, visible under filter 0 and hidden under the rest.
    RetrieveTavHouse();
    RetrieveTavWorkplace();
    RetrieveTavOpportunities();
    RetrieveFriends();
    RetrieveVenues();
    RetrieveAvailableJobs();
    // This records which filter the list was built for; ReInitTownViewList compares against it to
    // skip a needless rebuild.
    mList.SetFilter(mStatus.filter);
}

void TownViewTarget::RetrieveTav()
{
    EVec3 at;
    if (!mTav || !mHasCamera || !GetTownViewServices().GetTavPosition(at))
        return;
    TownViewList::stNodeParams params;
    // No lot id is set, so the flag keeps lot 0 and is told apart by its type.
    params.worldPos = at;
    AddFlag(params, eTVFT_Tav);
}

void TownViewTarget::RetrieveTavHouse()
{
    LotsLayout* layout = GetTownLayout();
    const LogicalLot* home = layout ? layout->GetPlayerLogicalLot() : nullptr;
    if (!home)
        return;
    TownViewList::stNodeParams params;
    params.lotId = home->GetLogicalLotID();
    if (mStatus.filter == 0)
        TownViewTable::GetSingleton().GetLotPosition(params.worldPos, home);
    else
    {
        // Kept hidden under the other filters: a move still finds the home
        // lot's flag.
        params.worldPos = EVec3{-1.0f, -1.0f, -1.0f};
        params.screenPos = EVec2(-1.0f, -1.0f);
        params.visible = false;
    }
    AddFlag(params, eTVFT_Home);
}

void TownViewTarget::RetrieveTavWorkplace()
{
    if (mStatus.filter != 0 || !mTav)
        return;
    std::vector<TownViewServices::Workplace> places;
    GetTownViewServices().GetWorkplaces(places);
    for (const TownViewServices::Workplace& place : places)
    {
        TownViewList::stNodeParams params;
        params.career = place.career;
        params.job = place.job;
        // A career whose workplace cannot be found gives a null lot, which AddLotFlag drops.
        AddLotFlag(TownViewTable::GetSingleton().GetLotPtrFromCareer(place.career), eTVFT_Workplace, params);
    }
}

void TownViewTarget::RetrieveTavOpportunities()
{
    if (mStatus.filter != 0 || !mTav)
        return;
    TownViewServices& game = GetTownViewServices();
    const TownViewTable& table = TownViewTable::GetSingleton();
    std::vector<TownViewServices::OpportunityTarget> targets;
    game.GetOpportunityTargets(targets);
    for (const TownViewServices::OpportunityTarget& target : targets)
    {
        // A guid of 0 means there is nothing to point at, so the opportunity gets no flag.
        if (target.guid == 0)
            continue;
        TownViewList::stNodeParams params;
        params.opportunity = target.opportunity;
        // A person is marked where they stand and the flag has no lot; someone who is not spawned
        // is left out. The other two kinds mark a lot, found through an object or directly by its
        // id.
        if (target.kind == 1)
        {
            Neighbor* record = nullptr;
            if (!game.GetPersonPosition(target.guid, params.worldPos, record))
                continue;
            params.neighbor = record;
            AddFlag(params, eTVFT_Opportunity);
        }
        else if (target.kind == 2)
            AddLotFlag(table.GetLotPtrFromRabbitholdGuid(target.guid), eTVFT_Opportunity, params);
        else if (target.kind == 3)
            AddLotFlag(table.GetLotPtrFromLotID(target.guid), eTVFT_Opportunity, params);
    }
}

void TownViewTarget::RetrieveFriends()
{
    if (mStatus.filter != 1 || !mTav)
        return;
    std::vector<std::pair<Neighbor*, int>> friends;
    GetTownViewServices().GetFriends(friends);
    for (const auto& [record, lotId] : friends)
    {
        TownViewList::stNodeParams params;
        params.neighbor = record;
        // Friends who share a home each get a flag on the same spot. The stable sort keeps them in
        // the order GetFriends listed them.
        AddLotFlag(TownViewTable::GetSingleton().GetLotPtrFromLotID(lotId), eTVFT_Friend, params);
    }
}

void TownViewTarget::RetrieveVenues()
{
    LotsLayout* layout = GetTownLayout();
    if (mStatus.filter != 2 || !layout)
        return;
    for (int i = 0; i < layout->GetNumLogicalLots(); ++i)
    {
        const LogicalLot* lot = layout->GetLogicalLotFromIndex(static_cast<unsigned int>(i));
        const AbstractLot* owner = lot ? lot->GetOwner() : nullptr;
        // A rabbit hole counts as a venue whatever its kind, while a public lot needs a kind other
        // than 0.
        if (owner && (owner->IsRabbitHole() || (owner->IsPublic() && owner->GetLotKind() != 0)))
            AddLotFlag(lot, eTVFT_Venue, {});
    }
}

void TownViewTarget::RetrieveAvailableJobs()
{
    if (mStatus.filter != 3 || !mTav)
        return;
    std::vector<const TownViewServices::Career*> careers;
    GetTownViewServices().GetAvailableCareers(careers);
    for (const TownViewServices::Career* career : careers)
    {
        TownViewList::stNodeParams params;
        params.career = career;
        // There is one flag for each career, not for each building, so two careers with the same
        // workplace give two flags there.
        AddLotFlag(TownViewTable::GetSingleton().GetLotPtrFromCareer(career), eTVFT_AvailableJob, params);
    }
}

void TownViewTarget::InstallCommandsForFlags()
{
    const int count = static_cast<int>(mList.Size());
    // Entry i in each of the three name tables belongs to the flag with id i, which is why this
    // runs only after Sort.
    mFlagTypeNames.GenerateString("TV1_flagType_%s", count, 1);
    mFlagIconNames.GenerateString("TV1_flagIcon_%s", count, 1);
    mFlagInfoNames.GenerateString("TV1_flagInfo_%s", count, 1);
    for (int i = 0; i < count; ++i)
    {
        InstallGetVariableCommand(mFlagTypeNames[i]);
        InstallGetLocalizableCommand(mFlagInfoNames[i]);
    }
    // The count is kept apart from the list, so removal covers exactly the names installed here
    // even if the list has changed since.
    mInstalledFlags = static_cast<unsigned int>(count);
}

void TownViewTarget::UnInstallCommandsForFlags()
{
    // The tables keep the names, not copies: every name goes from them
    // before the names are freed.
    for (unsigned int i = 0; i < mInstalledFlags; ++i)
    {
        UnInstallGetVariableCommand(mFlagTypeNames[static_cast<int>(i)]);
        UnInstallGetLocalizableCommand(mFlagInfoNames[static_cast<int>(i)]);
        // The pictures were installed one by one in RefreshFlagShader, not with the other two, but
        // they use the same names and have to go before those are freed.
        UnInstall2DObject(mFlagIconNames[static_cast<int>(i)]);
    }
    mInstalledFlags = 0;
    mFlagTypeNames.DeleteString();
    mFlagIconNames.DeleteString();
    mFlagInfoNames.DeleteString();
}

void TownViewTarget::RefreshFlagShader(const TownViewNode& node)
{
    const TownViewTable& table = TownViewTable::GetSingleton();
    // Venues and available jobs show the picture of the lot they stand on, while every other flag
    // has one picture for its type.
    const unsigned int shader = node.type == eTVFT_Venue || node.type == eTVFT_AvailableJob
                                    ? table.GetLotShader(node.lotId)
                                    : table.GetFlagShader(node.type);
    if (const char* name = mFlagIconNames[static_cast<int>(node.flagId)])
        Install2DObject(name, shader, 0);
}

void TownViewTarget::RefreshFlagsPosition(bool create)
{
    for (auto at = mList.Begin(); at != mList.End(); ++at)
    {
        const TownViewNode& node = **at;
        char id[16];
        char x[32];
        char y[32];
        Snprintf(id, sizeof id, "%d", static_cast<int>(node.flagId));
        Snprintf(x, sizeof x, "%f", static_cast<double>(node.screenPos.x));
        Snprintf(y, sizeof y, "%f", static_cast<double>(node.screenPos.y));
        // With create set the flag is first made in the movie and given its picture, then placed;
        // without it the flag is only moved. The Tav's flag gets no picture from here.
        if (create)
        {
            const char* const one[] = {id};
            Call("Engine_setFlag_Flash", 1, one);
            if (!node.IsTav())
                RefreshFlagShader(node);
        }
        const char* const three[] = {id, x, y};
        Call("Engine_setFlagPosition_Flash", 3, three);
    }
}

void TownViewTarget::RemoveAllFlagsInFlash()
{
    Call("Engine_removeFlags_Flash");
}

void TownViewTarget::UpdateTownViewList()
{
    TownViewServices& game = GetTownViewServices();
    for (auto at = mList.Begin(); at != mList.End(); ++at)
    {
        const TownViewNode& node = **at;
        if (!node.visible)
            continue;
        EVec3 world = node.worldPos;
        // The Tav moves, so its position is asked for each time instead of taken from the node. If
        // there is none, the flag stays where it was last drawn.
        if (node.IsTav() && !game.GetTavPosition(world))
            continue;
        EVec2 screen;
        // A point that does not project leaves the flag's last screen position in the list.
        if (game.TransformToScreen(world, screen))
            mList.Update(node.flagId, screen);
    }
}

void TownViewTarget::ReInitTownViewList()
{
    // Choosing the filter already shown rebuilds nothing. The state then remains
    // eTVS_FilterChosen, which Update treats just like eTVS_ChoosingFlag.
    if (IsInGameMapMode() && mStatus.filter == mList.GetFilter())
        return;
    // The old names are withdrawn before the list is emptied and new ones are generated. The
    // selection is reset as well, because its flag id belongs to the old numbering.
    UnInstallCommandsForFlags();
    RemoveAllFlagsInFlash();
    mStatus.state = eTVS_ChoosingFlag;
    mStatus.ResetFlag();
    mList.Clear();
    InitTownViewList();
    RefreshFlagsPosition(true);
}

void TownViewTarget::RefreshBanner()
{
    // The filter menu and the top banner take turns: the in-game map shows the filters, the other
    // two modes the banner.
    const char* const filters[] = {IsInGameMapMode() ? "1" : "0"};
    Call("Engine_showFiltersMenu_Flash", 1, filters);
    const char* const banner[] = {IsInGameMapMode() ? "0" : "1"};
    Call("Engine_showTopBanner_Flash", 1, banner);
    Call("Engine_setTutorialDescription_Flash");
}

void TownViewTarget::SwitchToMovingMap()
{
    // The mode changes first, since both the banner and the rebuilt list depend on it.
    mMode = eTVM_MovingMap;
    RefreshBanner();
    ReInitTownViewList();
}

void TownViewTarget::SwitchToInGameMap()
{
    // A list built for the moving map holds kNoFilter, which is 5, while chosen filters stay
    // within 0 to 3. The two never match, so the rebuild goes ahead.
    mMode = eTVM_InGameMap;
    RefreshBanner();
    ReInitTownViewList();
}

// ---------------------------------------------------------------------------
// Movie

void TownViewTarget::SetVariable(const char* name, const char* value)
{
    if (!name)
        return;
    // The constructor only gathers the flags. They are drawn for the first time here, once the
    // movie says it is ready to take them.
    if (varcmp(name, "qlm7_town_view_ready"))
    {
        SetFlashReady(kScreen);
        RefreshBanner();
        RefreshFlagsPosition(true);
    }
    else if (varcmp(name, "TV1_Choice"))
        OnButtonSelect(value);
    else if (varcmp(name, "TV1_Back"))
        OnButtonBack(value);
}

char* TownViewTarget::GetVariable(const char* name)
{
    if (!name)
        return NewMovieAnswer("");
    unsigned int index = 0;
    if (varcmp(name, "TV1_exists"))
        return NewMovieAnswer("loaded");
    // The names ending in "selected" begin like the numbered ones, so they are matched whole
    // before the prefixes are tried.
    if (varcmp(name, "TV1_flagType_selected"))
        return NumberAnswer(mStatus.selectedFlagType);
    if (varcmp(name, "TV1_filter_selected"))
        return NumberAnswer(mStatus.filter);
    if (varcmp(name, "TV1_pieMenu_optionNum"))
        return NewMovieAnswer("1");
    if (IndexAfter(name, kFlagTypePrefix, index))
    {
        const TownViewNodePtr node = mList.GetNodeByFlagId(index);
        // An id that is no longer in the list answers with an empty text.
        return node ? NumberAnswer(node->type) : NewMovieAnswer("");
    }
    if (IndexAfter(name, kFilterTypePrefix, index))
        return NumberAnswer(TownViewTable::GetSingleton().GetFilterFlagType(index));
    return NewMovieAnswer("");
}

unsigned short* TownViewTarget::GetLocalizable(const char* name)
{
    if (!name)
        return nullptr;
    unsigned int index = 0;
    if (IndexAfter(name, kFlagInfoPrefix, index))
        return NewLocalizedAnswer(OnGetFlagInfo(index));
    if (varcmp(name, "TV1_familyName"))
        return NewLocalizedAnswer(OnGetFamilyName());
    if (varcmp(name, "TV1_funds"))
        return NewLocalizedAnswer(OnGetFunds());
    if (varcmp(name, "TV1_tutorial"))
        return NewLocalizedAnswer(OnGetTutorialText());
    if (IndexAfter(name, kFilterNamePrefix, index))
        return NewLocalizedAnswer(Wide(TownViewTable::GetSingleton().GetFilterName(index)));
    return nullptr;
}

std::u16string TownViewTarget::OnGetFlagInfo(unsigned int flagId) const
{
    const TownViewNodePtr node = mList.GetNodeByFlagId(flagId);
    if (!node)
        return {};
    TownViewServices& game = GetTownViewServices();
    // Flags without a lot, such as the Tav or an opportunity on a person, are expected to find
    // none here and then have an empty lot name.
    const LogicalLot* lot = TownViewTable::GetSingleton().GetLotPtrFromLotID(node->lotId);
    const std::u16string lotName = lot ? Widen(lot->GetLotName()) : std::u16string();
    switch (node->type)
    {
    case eTVFT_Home:
        return game.GetUIString("TV1_tavHouse");
    case eTVFT_Opportunity:
    {
        std::u16string text = game.GetUIString("TV1_opportunity");
        if (node->opportunity)
            text += kLineBreak + game.GetOpportunityTitle(node->opportunity);
        return text;
    }
    case eTVFT_Friend:
        return node->neighbor ? lotName + kLineBreak + game.GetUserName(node->neighbor, true) : lotName;
    case eTVFT_AvailableJob:
        return node->career ? lotName + kLineBreak + game.GetCareerName(node->career) : lotName;
    case eTVFT_Venue:
    {
        const AbstractLot* owner = lot ? lot->GetOwner() : nullptr;
        if (!owner)
            return lotName;
        std::u16string text = lotName + kLineBreak;
        // The description ends at its first zero unit, so the units A, B, 0, C add only AB to the
        // text.
        for (unsigned short unit : owner->GetLotDesc())
        {
            if (unit == 0)
                break;
            text.push_back(unit);
        }
        return text;
    }
    default:
        return lotName;
    }
}

std::u16string TownViewTarget::OnGetFamilyName() const
{
    Neighbor* neighbour = nullptr;
    GetTownViewServices().GetPlayerFamily(neighbour);
    return neighbour ? GetTownViewServices().GetUserName(neighbour, false) : std::u16string();
}

std::u16string TownViewTarget::OnGetFunds() const
{
    Neighbor* neighbour = nullptr;
    const Family* family = GetTownViewServices().GetPlayerFamily(neighbour);
    // Without a household the text is empty and no amount of zero is shown.
    if (!neighbour || !family)
        return {};
    return MoneyText(family->GetFunds(), false);
}

std::u16string TownViewTarget::OnGetTutorialText() const
{
    const char* key = IsEntryMapMode()    ? "TV1_TutorialEntryMap"
                      : IsMovingMapMode() ? "TV1_TutorialMovingMap"
                                          : "TV1_TutorialInGameMap";
    return GetTownViewServices().GetUIString(key);
}

// ---------------------------------------------------------------------------
// Choices

void TownViewTarget::UpdateCurrentStatus(const char* choice)
{
    if (!choice)
        return;
    int number = 0;
    // A bare number matters only when negative, as a wish to go back. On the moving map it leads
    // to the in-game map; elsewhere "-1" gives eTVS_ChoosingFlag with lastChoice -1, which
    // OnButtonSelectFlag takes as leaving. Zero and above change nothing.
    if (ParseMovieNumber(choice, 0, number))
    {
        if (number < 0)
        {
            mStatus.state = IsMovingMapMode() ? eTVS_MovingMapLeft : eTVS_ChoosingFlag;
            mStatus.lastChoice = number;
        }
        return;
    }
    if (std::strcmp(choice, "flag") == 0)
    {
        // The bare word returns to choosing and leaves the selected flag as it was.
        mStatus.state = eTVS_ChoosingFlag;
        mStatus.lastChoice = 0;
    }
    else if (std::strncmp(choice, "flag_", 5) == 0 && ParseMovieNumber(choice, 5, number))
    {
        mStatus.state = eTVS_ChoosingFlag;
        mStatus.lastChoice = number;
        // The old selection goes first, so an unknown id leaves nothing selected. With flags 0 to
        // 2 listed, "flag_3" stores lastChoice 3 and no flag.
        mStatus.ResetFlag();
        if (const TownViewNodePtr node =
                number >= 0 ? mList.GetNodeByFlagId(static_cast<unsigned int>(number)) : nullptr)
        {
            mStatus.selectedFlagId = node->flagId;
            mStatus.selectedFlagType = node->type;
        }
    }
    else if (std::strncmp(choice, "filter_", 7) == 0 && ParseMovieNumber(choice, 7, number))
    {
        mStatus.state = eTVS_FilterChosen;
        mStatus.lastChoice = number;
        // The raw number stays in lastChoice and only the filter is limited: "filter_9" gives
        // lastChoice 9 and filter 3.
        mStatus.filter = static_cast<unsigned int>(std::clamp(number, 0, 3));
    }
    else if (std::strncmp(choice, "moving_", 7) == 0 && ParseMovieNumber(choice, 7, number))
    {
        mStatus.state = eTVS_MoveRequested;
        mStatus.lastChoice = number;
    }
    else if (std::strncmp(choice, "pieMenu_", 8) == 0 && ParseMovieNumber(choice, 8, number))
    {
        mStatus.state = eTVS_PieMenu;
        mStatus.lastChoice = number;
        // Just two options are told apart, so "pieMenu_4" counts as option 1.
        mStatus.pieOption = static_cast<unsigned int>(std::clamp(number, 0, 1));
    }
}

void TownViewTarget::OnButtonSelect(const char* choice)
{
    // The choice is turned into a state first and the switch acts on the result. Text that is not
    // recognised leaves the state alone, so the step for the current state runs.
    UpdateCurrentStatus(choice);
    switch (mStatus.state)
    {
    case eTVS_ChoosingFlag:
        OnButtonSelectFlag();
        break;
    case eTVS_FilterChosen:
        ReInitTownViewList();
        break;
    case eTVS_PieMenu:
        OnButtonSelectPieMenu();
        break;
    case eTVS_MoveRequested:
        OnButtonSelectMoving();
        break;
    case eTVS_MovingMapLeft:
        // Going back from the moving map does not close the screen. RevertFamilyFund runs first,
        // and then the in-game map is built again.
        mWindow.RevertFamilyFund();
        SwitchToInGameMap();
        break;
    default:
        break;
    }
}

void TownViewTarget::OnButtonBack(const char* choice)
{
    UpdateCurrentStatus(choice);
    // A bare negative number on the moving map gives eTVS_MovingMapLeft instead, so nothing is
    // hidden then.
    if (mStatus.state == eTVS_ChoosingFlag)
        ShowPieMenu(false);
}

void TownViewTarget::OnButtonSelectFlag()
{
    // A negative choice leaves the map as cancelled. On the entry map ExitTownView ignores that,
    // and the map stays up.
    if (mStatus.lastChoice < 0)
    {
        ExitTownView(true);
        return;
    }
    const TownViewNodePtr node = mList.GetNodeByFlagId(mStatus.selectedFlagId);
    if (IsInGameMapMode())
    {
        // On the in-game map a choice first glides to the flag; UpdateAutoCenter opens the pie
        // menu on arrival.
        mStatus.state = eTVS_AutoCenter;
        if (node && mStatus.selectedFlagType != eTVFT_None)
            mAutoCenter = node->worldPos;
        return;
    }
    if (!node || mStatus.selectedFlagType == eTVFT_None)
        return;
    // The other two modes go straight to the lot window, which is told whether this is the first
    // purchase or a move.
    mStatus.state = eTVS_LotWindow;
    mWindow.ShowHouseInfoWindow(node, IsEntryMapMode() ? eTVWS_EntryBuy : eTVWS_MovingBuy);
}

void TownViewTarget::OnButtonSelectPieMenu()
{
    // The destination is stored before it is used, because GotoSelectedLocation reads it back from
    // the services. Option 1 sets the destination without sending the Tav off from here.
    SetupGotoLocation();
    if (mStatus.pieOption != 1)
        GotoSelectedLocation();
    ExitTownView(false);
}

void TownViewTarget::OnButtonSelectMoving()
{
    LotsLayout* layout = GetTownLayout();
    if (!GetTownViewServices().HasCurrentHouse() || !layout)
        return;
    mStatus.state = eTVS_LotWindow;
    // The home's flag can be found under any filter because RetrieveTavHouse lists it even when
    // hidden.
    mWindow.ShowHouseInfoWindow(mList.GetNodeByLotID(layout->GetPlayerLogicalLotId()), eTVWS_Sell);
}

void TownViewTarget::ShowPieMenu(bool show)
{
    if (show)
    {
        // Entering eTVS_PieMenu also stops the map's updates. Hiding sets no state, as
        // UpdateCurrentStatus has already chosen one.
        mStatus.state = eTVS_PieMenu;
        Call("Engine_showPieMenu_Flash");
    }
    else
        Call("Engine_hidePieMenu_Flash");
}

// ---------------------------------------------------------------------------
// Travel and leaving

void TownViewTarget::SetupGotoLocation()
{
    const TownViewNodePtr node = mList.GetNodeByFlagId(mStatus.selectedFlagId);
    if (!node || mStatus.selectedFlagType == eTVFT_None || !mTav)
        return;
    TownViewServices& game = GetTownViewServices();
    game.PrepareVehicle(mTransport.vehicleId);
    // Flags are kept in world order and the trip takes tile order, so x and y are swapped back: a
    // flag at (40, 15, 2) gives the destination (15, 40, 2).
    const EVec3 destination{node->worldPos.y, node->worldPos.x, node->worldPos.z};
    game.SetTripResult(false, &destination);
    // Once a trip is set up, RestoreCamera no longer returns the saved zoom, camera mode or upper
    // limits.
    mRestoreCameraFully = false;
}

void TownViewTarget::GotoSelectedLocation()
{
    if (!mTav)
        return;
    TownViewServices& game = GetTownViewServices();
    // The stored destination is read only when there is an arbiter; otherwise a default vector is
    // passed.
    game.PickUpAndGoto(game.HasArbiter() ? game.GetTripDestination() : EVec3{});
}

void TownViewTarget::ExitTownView(bool cancelled)
{
    // The entry map can be left only with a result, so a cancel is dropped before anything is
    // changed.
    if (cancelled && IsEntryMapMode())
        return;
    TownViewServices& game = GetTownViewServices();
    // This state ends the per-frame work and keeps LeaveTownView from starting a second exit.
    mStatus.state = eTVS_Leaving;
    RemoveAllFlagsInFlash();
    // A map opened without a transport kind has nobody waiting for a trip result, so none is
    // reported.
    if (mFromOrvik)
    {
        game.SetTripResult(cancelled, nullptr);
        game.SetOverrideDialogReturnCode(cancelled ? 0 : 1);
    }
    // Only the entry map asks about saving, and quitting then waits for the answer. In every other
    // case the screen is told to quit at once.
    if (IsEntryMapMode() && game.CanSave())
        SaveBeforeStartingGame();
    else
        SetFlagToQuitTownView();
}

void TownViewTarget::SaveBeforeStartingGame()
{
    TownViewServices& game = GetTownViewServices();
    game.SpawnDialog(2, game.GetUIString("ngc_yesno_savebeforemakexit_body"), game.GetUIString("yes"),
                     game.GetUIString("no"), mSaveAnswer, kScreen);
}

void TownViewTarget::SaveBeforeStartingGameCallback(int index)
{
    TownViewServices& game = GetTownViewServices();
    // Index 0 is the first button, "yes". The pause menu target was switched off in the
    // constructor and is switched on before the save menu opens. The map then stays until
    // OnSaveCompleteCallback; any other answer quits without saving.
    if (index == 0 && game.HasArbiter())
    {
        game.EnableTarget(kPauseMenuTarget, true);
        game.OpenSaveMenu(mSaveClosed);
        return;
    }
    SetFlagToQuitTownView();
}

void TownViewTarget::OnSaveCompleteCallback()
{
    GetTownViewServices().CloseSaveMenu();
    SetFlagToQuitTownView();
}

void TownViewTarget::CheckEntryMapCanBuy()
{
    if (!IsEntryMapMode())
        return;
    // The entry map can only be left by buying a lot: with nothing on it
    // to buy, or nothing the household can pay for, the player would be
    // held there for ever.
    const Neighbor* tav = mTav;
    const Family* family = tav ? tav->GetFamily() : nullptr;
    const bool freeItems = GetTownViewServices().IsFreeItems();
    bool affordable = false;
    for (auto at = mList.Begin(); at != mList.End() && !affordable; ++at)
    {
        const LogicalLot* lot = TownViewTable::GetSingleton().GetLotPtrFromLotID((*at)->lotId);
        // One lot within reach is enough and ends the search. With free items any lot that can be
        // found will do; otherwise the funds must cover its cheapest price, and equal amounts
        // count: 15000 pays for 15000.
        affordable = lot && (freeItems || (family && family->GetFunds() >= TVWindowTarget::GetCheapestBuyPrice(lot)));
    }
    if (affordable)
        return;
    mStranded = true;
    TownViewServices& game = GetTownViewServices();
    // The text says whether there were no lots at all or just none within the household's means.
    // The dialog has a single button, so the second label is empty.
    game.SpawnDialog(1, game.GetUIString(mList.Size() == 0 ? "TV1_noLotToBuy" : "TV1_noLotAffordable"),
                     game.GetUIString("TV1_backToMainMenu"), std::u16string(), mStrandedAnswer, kScreen);
}

void TownViewTarget::OnStrandedAnswer(int)
{
    // The button's index is not looked at, since there is only one way out of this dialog.
    // ExitTownView is bypassed, so no save is offered and no trip result is reported.
    GetTownViewServices().QuitToFrontEnd();
    mStatus.state = eTVS_Leaving;
    SetFlagToQuitTownView();
}

// ---------------------------------------------------------------------------

void InstallTownView()
{
    // The arbiter gets a way to build the map without this type being named in the factory's
    // signature. The mode arrives as a plain number and is limited before the cast, so -1 becomes
    // 0 and 5 becomes 2.
    InGameArbiter::GetFactories().townView = [](int mode, unsigned int kind,
                                                short vehicle) -> std::shared_ptr<UIObjectBase> {
        return std::make_shared<TownViewTarget>(static_cast<eTownViewModes>(std::clamp(mode, 0, 2)), kind, vehicle);
    };
}

} // namespace UI
