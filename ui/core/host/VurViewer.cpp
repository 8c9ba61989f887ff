/*
 * Drives the UI player's life and its per-frame work. Init starts the player on its first call and
 * Load puts a movie in; until mLoaded is set, UpdateAll does only its loading work and Draw does
 * nothing. Both hold mMutex while they work, so the update tables, the player's step and the
 * rendering do not overlap. Controller state passes through the top button filter into the
 * player's input queue, with repeat timing kept in statics that UpdateAll feeds. Calls into the
 * movie are logged with their answers.
 */
#include "ui/core/host/VurViewer.h"

#include "engine/console/input/EControllerManager.h"
#include "engine/core/EClock.h"
#include "engine/core/EEngine.h"
#include "engine/core/EGraphics.h"
#include "engine/resource/EResourceLoader.h"
#include "game/flow/BG.h"
#include "game/flow/LoadingScreenStateMachine.h"
#include "game/globals/EGlobal.h"
#include "game/globals/UIFrameTimer.h"
#include "render/context/ERC.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/services/UIDialog.h"
#include "ui/core/base/UIFrameTables.h"
#include "ui/core/host/VurAuxDraw.h"
#include "ui/core/host/VurAuxLoads.h"
#include "ui/core/host/VurAuxPCEorGL.h"
#include "ui/core/util/CDirtyXml.h"
#include "uiplayer/host/VurInitParms.h"
#include "uiplayer/memory/VurAllocator.h"
#include "uiplayer/object/builtin/IVurXml.h"
#include "uiplayer/player/VurPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <new>
#include <string>

// Set by CreateVurViewer and cleared by the destructor of the viewer it points to, so users must
// expect null.
VurViewer* _gpVurViewer = nullptr;

// Both tables are indexed by Direction. repeatRate is the number of counts a held direction needs
// before its next repeat, repeatCount how many it has gathered. They are static, so the
// controllers share one set.
int VurViewer::repeatRate[4] = {22, 22, 22, 22};
int VurViewer::repeatCount[4] = {};
float VurViewer::repeatSeconds = 0.0f;

namespace
{

// Every bit is set, so updating and rendering leave no level out.
constexpr VurAnimLevelE kAllLevels = ~0u;
// The render context's geometry-mode bit that lights what is drawn.
constexpr unsigned int kGeometryLighting = 0x8;
// The wait between repeats shrinks by kRepeatStep down to kFastestRepeatRate: 22, 19, 16, 13, then
// 12, because 13 - 3 = 10 lies below the floor.
constexpr int kFirstRepeatRate = 22;
constexpr int kRepeatStep = 3;
constexpr int kFastestRepeatRate = 12;
// The most counts one check can add, so one long frame cannot carry a direction from zero to its
// repeat: even at the fastest rate of 12 it takes three checks.
constexpr int kMostRepeatCounts = 4;
constexpr float kRepeatCountSeconds = 1.0f / 30.0f;
constexpr float kRepeatWrapSeconds = 0.125f;
constexpr int kControllerCommands = 82;
constexpr std::uint32_t kPointerButton = 0x40;
// While this command is held, directions are neither queued nor counted for repeating.
constexpr std::uint32_t kCmdNoDirections = 0x14;
constexpr std::uint32_t kCmdUp = 0x41;
constexpr std::uint32_t kCmdDown = 0x42;
constexpr std::uint32_t kCmdLeft = 0x43;
constexpr std::uint32_t kCmdRight = 0x44;
constexpr std::uint32_t kCmdSelect = 10;
constexpr std::uint16_t kInputSelectHeld = 117;

QTimer s_qtimerInside;
QTimer s_qtimerOutside;
// One accumulator serves all four directions. RepeatClear leaves it alone, so a new hold starts
// with whatever time is still in it.
float sRepeatAccumulator = 0.0f;
EClock vurClock;

std::int64_t TimerTicks()
{
    // Reading the ticks also starts a timer frame, so it has a side effect. updateFunc reads them
    // once and uses that value twice.
    Timer_StartFrame();
    // A clock that went backwards reads as a huge count; as a signed one it
    // is below zero and advances nothing.
    return static_cast<std::int32_t>(Timer_GetTicks());
}

// Not null at any time: SetTickSource puts TimerTicks back when it is given null.
VurViewer::TickSource sTickSource = TimerTicks;
bool sHostHidesUI = false;

void VurAuxPCEorGL_TimerInit()
{
    Timer_Init(&vurClock);
}

// A command's buttons as the filter lets them through.
bool Pressed(EController& c, std::uint32_t command, std::uint32_t filter)
{
    // The first mask passed on holds what was newly pressed, the second everything that is down.
    // The pressed bits are added to the second so that it contains the first even if the down and
    // held masks lack them.
    const std::uint32_t down = c.GetBtnDownMask(filter) | c.GetBtnHeldMask(filter);
    return c.GetCmdResult(command, c.GetBtnPressedMask(filter), down | c.GetBtnPressedMask(filter), false);
}

bool Held(EController& c, std::uint32_t command, std::uint32_t filter)
{
    // The same mask goes in twice, as a hold is judged by what is down and not by what changed
    // this frame.
    const std::uint32_t down = c.GetBtnDownMask(filter) | c.GetBtnHeldMask(filter);
    return c.GetCmdResult(command, down, down, false);
}

bool Released(EController& c, std::uint32_t command, std::uint32_t filter)
{
    // Released buttons are no longer down, so their bits are added to the second mask; otherwise
    // it could lack bits that the first one has.
    const std::uint32_t released = c.GetBtnReleasedMask(filter);
    return c.GetCmdResult(command, released, released | c.GetBtnDownMask(filter) | c.GetBtnHeldMask(filter), false);
}

// One row ties a controller command to the input types queued for it: command 26 sends 315 when
// pressed and 316 when released, while command 8 sends 300 and nothing on release.
struct ButtonInput
{
    std::uint32_t command;
    std::uint16_t pressed;
    // 0: nothing when not pressed.
    std::uint16_t released;
};

// Directions are not in this table because OnePlayerReadController first puts them through a
// choice between opposites and a repeat count.
constexpr ButtonInput kButtons[] = {
    {8, 300, 0},  {79, 400, 0}, {20, 401, 0}, {7, 301, 0},  {5, 120, 0},    {6, 116, 0},    {11, 306, 0},
    {12, 307, 0}, {13, 308, 0}, {14, 309, 0}, {9, 99, 0},   {10, 111, 0},   {16, 115, 0},   {21, 310, 0},
    {22, 311, 0}, {23, 312, 0}, {24, 313, 0}, {25, 314, 0}, {26, 315, 316}, {27, 317, 318}, {28, 319, 0},
};

// Which of the four are taken when several are down: a diagonal pair, else
// one alone by the order of preference up, down, right, left.
void ChooseDirections(bool& up, bool& down, bool& left, bool& right)
{
    // The inputs are copied because the references are cleared before the choice is made. Up, down
    // and left together give up and left, since the pairs with up are tried first; up and down
    // alone give up.
    const bool u = up;
    const bool d = down;
    const bool l = left;
    const bool r = right;
    up = down = left = right = false;
    if (u && r)
        up = right = true;
    else if (u && l)
        up = left = true;
    else if (d && r)
        down = right = true;
    else if (d && l)
        down = left = true;
    else if (u)
        up = true;
    else if (d)
        down = true;
    else if (r)
        right = true;
    else if (l)
        left = true;
}

} // namespace

VurViewer::VurViewer()
{
    // The player is not started here; that waits for the first Init. The viewer owns this clock
    // and deletes it, whether or not a clock manager was there to start it.
    mpClock = new EClock;
    if (_pClockMan)
        _pClockMan->Start(mpClock);
}

VurViewer::~VurViewer()
{
    // UnLoad still runs the player, so it must come before closeFunc shuts the player down. mpXml
    // is deleted after closeFunc has taken it out of gpVurXmlImpl.
    UnLoad();
    closeFunc();
    delete mpClock;
    delete mpXml;
    // The host and the global pointer are cleared only while they still name this viewer, so
    // destroying an old viewer does not unhook its successor.
    if (GetUIMovieHost() == this)
        SetUIMovieHost(nullptr);
    if (_gpVurViewer == this)
        _gpVurViewer = nullptr;
}

VurViewer* CreateVurViewer()
{
    // With std::nothrow a failed allocation of the viewer stores and returns null, so the caller
    // has to test the result.
    _gpVurViewer = new (std::nothrow) VurViewer;
    return _gpVurViewer;
}

void VurViewer::StartItAll()
{
    // Without a graphics object the size falls back to 640 by 480, as it does in
    // SetProjectionForMovie.
    const int width = _pGfx ? _pGfx->GetScreenWidth() : 640;
    const int height = _pGfx ? _pGfx->GetScreenHeight() : 480;
    VurAuxPCEorGL_Initialize(width, height, nullptr);
    // The drawing layer reserves each movie's layer slot; the viewer's
    // queue brings the archive into it.
    VurAuxPCEorGL_SetLoadStarter(VurAuxQueueLoad);
    VurAllocatorInitialize(65536, 16384, 65536, 16384);
    const vurhost::VurInitParmsT parms = vurhost::VurInitParmsT::HostParms();
    VurInitialize(&parms, true);
    mpXml = new CDirtyXmlImpl;
    VurSetXMLImplementor(mpXml);
    VurAuxPCEorGL_TimerInit();
    // The screens call the movie, push their filters and register their
    // variable handlers through this host from now on.
    SetUIMovieHost(this);
}

void VurViewer::closeFunc()
{
    // Init sets the flag after StartItAll, so a viewer that was never started has nothing to shut
    // down here.
    if (!mInitialised)
        return;
    // The player lets its movies and values go into the pools and through
    // the host's slots, so it goes first, and the host's pools after it.
    VurAuxClearLoads();
    VurShutdown(0);
    VurAuxPCEorGL_SetLoadStarter(nullptr);
    VurAuxPCEorGL_Shutdown();
    // The player keeps the implementation it was given until another
    // comes; this one goes with the viewer.
    if (gpVurXmlImpl == mpXml)
        gpVurXmlImpl = nullptr;
    mInitialised = false;
}

void VurViewer::Init(UIObjectBase* answerer)
{
    if (!mInitialised)
        StartItAll();
    mInitialised = true;
    VurAuxPCEorGL_SetUiObject(answerer);
    mFilterTop = 0;
}

bool VurViewer::Load(const char* name, bool wait)
{
    if (!name || !*name)
        return true;
    // One movie is held at a time, so the old one is unloaded before the new one is asked for.
    if (mLoaded)
        UnLoad();
    VurAuxPCEorGL_LoadFile(name);
    // Without wait the answer stays true although the movie may still be on its way; UpdateAll
    // goes on checking for its arrival.
    bool ready = true;
    if (wait)
        ready = VurAuxPCEorGL_WaitOn(name);
    // mMovieName has 32 bytes, so a longer name is cut to 31 characters; the load above used the
    // full name. strncpy writes no terminator when it fills its space, hence the one set by hand.
    std::strncpy(mMovieName, name, sizeof(mMovieName) - 1);
    mMovieName[sizeof(mMovieName) - 1] = 0;
    mLoaded = true;
    return ready;
}

void VurViewer::UnLoad()
{
    if (!mLoaded)
        return;
    // The player is then run through five updates of 500 ms, 2.5 seconds of movie time, before
    // mLoaded drops. They go straight to VurUpdate, so neither the 66 ms limit nor the global UI
    // time applies to them.
    VurLoadAnimation("", "_level0");
    for (int i = 0; i < 5; ++i)
        VurUpdate(500, kAllLevels);
    mLoaded = false;
}

std::uint32_t VurViewer::ClampFrameTicks(std::int64_t ticks)
{
    // A count of -5 becomes 0, 16 stays 16 and 500 becomes 66. After a long stall the movie
    // therefore moves on by one short step instead of leaping ahead. The clamp also makes the cast
    // to unsigned harmless for negative counts.
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(ticks, 0, kMaxFrameMs));
}

void VurViewer::SetHostHidesUI(bool hides)
{
    sHostHidesUI = hides;
}

void VurViewer::SetTickSource(TickSource source)
{
    sTickSource = source ? source : TimerTicks;
}

void VurViewer::updateFunc()
{
    // The same clamped value advances the movie and the global UI time, which keeps the two in
    // step.
    const std::uint32_t ticks = ClampFrameTicks(sTickSource());
    VurUpdate(ticks, kAllLevels);
    _globals.AddUIMilliseconds(ticks);
}

void VurViewer::UpdateAll()
{
    // The loader shows its answers only to a caller that has flushed it since
    // asking, and outside a lot nothing may flush it for many frames: a movie
    // the screens wait for would never come. While one is on its way, the
    // frame flushes once, so it arrives on the same frame of every run.
    if (VurAuxLoadQueueCount() != 0 && _pResLoader)
        _pResLoader->FlushCommandQueue();
    // This runs ahead of the mLoaded test, as the flush does, so queued loads are followed up even
    // while no movie is marked as loaded.
    VurAuxCheckFlashLoadingForBeingDone();
    if (!mLoaded)
        return;
    // Repeat timing takes its seconds from this timer and not from the clamped ticks the movie
    // gets. The read comes first because the end of this function marks the timer anew.
    repeatSeconds = s_qtimerOutside.LastTime();
    s_qtimerInside.SetLastTime();
    {
        // Draw takes the same mutex. The lock covers both update tables as well as the player, so
        // a draw cannot see the screens updated and the movie not yet.
        EAutoMutex hold(mMutex);
        UIUpdateTable::Instance()->ExecuteUpdatesPreFlash();
        updateFunc();
        UIUpdateTable::Instance()->ExecuteUpdatesPostFlash();
    }
    s_qtimerOutside.SetLastTime();
}

void VurViewer::SetProjectionForMovie(int width, int height)
{
    const int screenWidth = _pGfx ? _pGfx->GetScreenWidth() : 640;
    const int screenHeight = _pGfx ? _pGfx->GetScreenHeight() : 480;
    float left = 0.0f;
    float top = 0.0f;
    float right = static_cast<float>(width);
    float bottom = static_cast<float>(height);
    // Above 640 the projection spans the real screen instead of the movie's own size.
    if (screenWidth > 640)
    {
        right = static_cast<float>(screenWidth);
        bottom = static_cast<float>(screenHeight);
    }
    // The movie's size is the divisor here, which is why Draw calls this only when both sides are
    // non-zero. A 640 by 480 movie on a 1280 by 720 screen gets the scales 2.0 and 1.5.
    if (screenWidth > width)
        SetOrthoProjectionForUIHD(left, right, bottom, top, 1.0f, 1000.0f,
                                  static_cast<float>(screenWidth) / static_cast<float>(width),
                                  static_cast<float>(screenHeight) / static_cast<float>(height), 1.0f, 1.0f, 1.0f);
    else if (_pGfx && _pGfx->GetWiiWideScreen())
    {
        // The view is widened equally on both sides by whole units: an offset of 106.67 is cut to
        // 106, so a 640 wide movie is seen from -106 to 746 and keeps its centre.
        const float offset = std::trunc(_pGfx->GetWiiWideScreenXOffset());
        SetOrthoProjection(left - offset, right + offset, bottom, top, 1.0f, 1000.0f);
    }
    else
        SetOrthoProjection(left, right, bottom, top, 1.0f, 1000.0f);
    // The eye stands 35 units in front of the plane z = 0, which lies inside the near and far
    // limits of 1 and 1000.
    SetLookAt(EVec3(0.0f, 0.0f, 35.0f), EVec3(0.0f, 0.0f, 0.0f), EVec3(0.0f, 1.0f, 0.0f));
    mProjectionSet = true;
}

void VurViewer::Draw(ERC* rc)
{
    if (!mLoaded || !rc)
        return;
    EAutoMutex hold(mMutex);
    // The screens' own drawing is split around the movie: this table goes beneath it, and the one
    // run after VurRender goes on top.
    UIDrawTable::Instance()->ExecuteDrawsPreFlash(rc);
    VurAuxPCEorGL_SetRC(rc);
    // The movie moves on while the game hides the UI; only its drawing
    // waits for the flow to turn it on.
    if (VurAuxDraw* drawing = VurAuxPCEorGL_GetDrawing())
        drawing->drawUI = EGlobal::IsUIDrawEnabled() && !sHostHidesUI;
    int width = 0;
    int height = 0;
    VurGetAnimationSize(&width, &height);
    // The size can still be zero while the movie is arriving, so the projection is tried again on
    // each draw until both sides are known. After that it is set once and kept.
    if (width != 0 && height != 0 && !mProjectionSet)
        SetProjectionForMovie(width, height);
    Select(rc);
    VurAuxPCEorGL_ClearStencil();
    rc->StencilClear(0.0f, 0.0f, 1.0f, 1.0f, 0);
    VurAuxPCEorGL_VertexMatrixId();
    // No culling, and no lighting: the movie's shapes carry their colours in
    // their vertices, and a lot drawn before them in the frame leaves the
    // lighting on, which would draw them in the lot's ambient light, black.
    rc->DisableGeometryModes(6 | kGeometryLighting);
    // Called even when drawUI is off, because hiding is left to the drawing layer's flag set
    // above.
    VurRender(kAllLevels);
    UIDrawTable::Instance()->ExecuteDrawsPostFlash(rc);
}

void VurViewer::NewCallFunction(const char* function, char* result, const char* path, int count, ...)
{
    if (!mLoaded)
        return;
    // Unused places stay null. With seven arguments given, the first five are passed on and the
    // rest are left unread.
    const char* arguments[kMaxCallArguments] = {};
    int collected = 0;
    std::va_list list;
    va_start(list, count);
    // va_arg reads each argument as a const char*, so passing a number or a string object here is
    // undefined behaviour.
    for (; collected < count && collected < kMaxCallArguments; ++collected)
        arguments[collected] = va_arg(list, const char*);
    va_end(list);
    NewCallFunction2(function, result, path, collected, arguments);
}

void VurViewer::NewCallFunction(const char* function)
{
    NewCallFunction(function, nullptr, nullptr, 0);
}

void VurViewer::NewCallFunction2(const char* function, char* result, const char* path, int count, const char* const* a)
{
    // VurCallFunction takes its arguments as a variable list, which cannot be filled from an array
    // at run time, so each count has its own call. A count outside 0 to 5 calls nothing and logs
    // nothing.
    switch (count)
    {
    case 0:
        VurCallFunction(function, result, path, 0);
        break;
    case 1:
        VurCallFunction(function, result, path, 1, a[0]);
        break;
    case 2:
        VurCallFunction(function, result, path, 2, a[0], a[1]);
        break;
    case 3:
        VurCallFunction(function, result, path, 3, a[0], a[1], a[2]);
        break;
    case 4:
        VurCallFunction(function, result, path, 4, a[0], a[1], a[2], a[3]);
        break;
    case 5:
        VurCallFunction(function, result, path, 5, a[0], a[1], a[2], a[3], a[4]);
        break;
    default:
        return;
    }
    // Builds a line such as: call Show("a", "b") answered "1". Null arguments are logged as empty
    // strings. A result buffer is read as a C string here, so it must be terminated once the call
    // returns.
    std::string line = std::string("call ") + (function ? function : "") + "(";
    for (int i = 0; i < count; ++i)
        line += std::string(i ? ", \"" : "\"") + (a[i] ? a[i] : "") + "\"";
    line += ")";
    if (result)
        line += std::string(" answered \"") + result + "\"";
    // The line goes in as an argument and not as the format, so a percent sign in a movie's text
    // is not taken for a conversion.
    VurAuxTell("%s", line.c_str());
}

void VurViewer::NewSetMessageHandler(UIObjectBase* handler)
{
    VurAuxPCEorGL_SetUiObject(handler);
}

void VurViewer::NewRemoveMessageHandler(UIObjectBase* handler)
{
    VurAuxPCEorGL_RemoveUiObject(handler);
}

bool VurViewer::AllowControllerReading(bool allow)
{
    // Read before the change, so a caller can switch reading off for a while and then put back
    // what it found.
    const bool previous = VurAuxPCEorGL_ControllerReadingAllowed();
    VurAuxPCEorGL_AllowControllerReading(allow);
    return previous;
}

int VurViewer::GetPlayersControllerNumber() const
{
    if (!_pCtrlMan)
        return -1;
    // The controller mapped to player 0 comes first; with no mapping, whichever one is active
    // stands in.
    if (_pCtrlMan->GetPlayerMapped(0))
        return _pCtrlMan->GetPlayerControllerIndex(0);
    return _pCtrlMan->FindActiveController();
}

EController* VurViewer::GetPlayersController() const
{
    const int index = GetPlayersControllerNumber();
    return index == -1 || !_pCtrlMan ? nullptr : _pCtrlMan->GetController(index);
}

void VurViewer::AddUpToQue(int player)
{
    // There is one record per direction, not a list: a second call before the next read replaces
    // the first, along with its player. OnePlayerReadController consumes it when it reads that
    // player.
    mDirections[kUp] = {true, player};
}

void VurViewer::AddDownToQue(int player)
{
    mDirections[kDown] = {true, player};
}

void VurViewer::NewReadController(int, bool, int, bool)
{
    if (!_pCtrlMan)
        return;
    // The arguments are ignored: each controller that is both connected and ready is read,
    // whichever player the caller named.
    for (int i = 0; i < EControllerManager::kMaxControllers; ++i)
    {
        EController* controller = _pCtrlMan->GetController(i);
        if (controller &&
            (controller->GetStatusFlags() & (kCtrlConnected | kCtrlReady)) == (kCtrlConnected | kCtrlReady))
            OnePlayerReadController(i);
    }
}

bool VurViewer::ReadsDirections() const
{
    // The movie gets directions while a create target is set, while a dialog is active, or outside
    // live mode. In live mode without these, buttons still reach the movie but directions do not.
    BGGameData& data = GetBGGameData();
    if (data.GetCreateAFamilyTarget() || data.GetCreateATavTarget())
        return true;
    if (const UIDialogScreen* dialogs = GetUIDialogScreen(); dialogs && dialogs->IsG2DActive())
        return true;
    cSimulator* simulator = GetSimulator();
    return !simulator || simulator->GetMode() != cSimulator::kModeLive;
}

void VurViewer::QueueDirections(bool up, bool down, bool left, bool right, int player)
{
    const bool chosen[4] = {up, down, left, right};
    // A diagonal becomes two events, sent in the order up, down, left, right. The pad value is
    // offset by two, so player 0 sends 2 and player 3 sends 5.
    for (int d : {kUp, kDown, kLeft, kRight})
    {
        if (chosen[d])
            VurAddToInputQueue(kDirectionInput[d], 0, static_cast<std::uint8_t>(player + 2), player);
    }
}

int VurViewer::OnePlayerReadController(int player)
{
    if (!mLoaded || !VurAuxPCEorGL_ControllerReadingAllowed() || LoadingScreenStateMachine::LoadInProgress())
        return 0;
    EController* c = _pCtrlMan ? _pCtrlMan->GetController(player) : nullptr;
    if (!c)
        return 0;
    const std::uint32_t filter = GetCurrentVurButtonFilter(player);
    // Every event but the pointer's carries the pad value player + 2.
    const auto padByte = static_cast<std::uint8_t>(player + 2);

    EVec2 pointer;
    c->GetControllerCursorPosition(&pointer);
    // Maps -1 to 1 onto the 640 by 480 pointer area: -1 gives 0, 0 gives 320 or 240, and 1 gives
    // 640 or 480.
    const float x = 320.0f * pointer.x + 320.0f;
    const float y = 240.0f * pointer.y + 240.0f;
    // Only player 0 moves the pointer, but the pointer button below is queued for whichever player
    // is read. It is read with kNoFilter, so a screen's filter cannot block it.
    if (player == 0)
        VurSetMousePosition(static_cast<int>(x), static_cast<int>(y), 0);
    if (c->GetBtnPressedMask(kNoFilter) & kPointerButton)
        VurAddToInputQueue(0, 0, 1, player);
    else if (c->GetBtnReleasedMask(kNoFilter) & kPointerButton)
        VurAddToInputQueue(0, 1, 1, player);

    const bool heldSelect = GetBGGameData().GetCreateAFamilyTarget() || GetBGGameData().GetCreateATavTarget();
    if (!ReadsDirections())
    {
        // Drops the repeat state, so a direction held while the movie is not listening does not
        // repeat at once when it listens again.
        for (int d = 0; d < 4; ++d)
            RepeatClear(d);
    }
    else if (!Held(*c, kCmdNoDirections, filter))
    {
        bool up = Pressed(*c, kCmdUp, filter);
        bool down = Pressed(*c, kCmdDown, filter);
        bool left = Pressed(*c, kCmdLeft, filter);
        bool right = Pressed(*c, kCmdRight, filter);
        const bool diagonal = (up && right) || (up && left) || (down && right) || (down && left);
        bool queued = false;
        // Directions queued by AddUpToQue and AddDownToQue wait while a real diagonal is pressed.
        if (!diagonal)
        {
            for (int d : {kUp, kDown, kLeft, kRight})
            {
                // One queued direction is taken per read and replaces what was pressed. With up
                // and down both waiting, up goes out now and down on a later read.
                if (mDirections[d].pending && mDirections[d].player == player)
                {
                    mDirections[d].pending = false;
                    up = d == kUp;
                    down = d == kDown;
                    left = d == kLeft;
                    right = d == kRight;
                    queued = true;
                    break;
                }
            }
        }
        if (!queued)
            ChooseDirections(up, down, left, right);
        QueueDirections(up, down, left, right, player);

        // The initialiser order must match the Direction enum, as the array is indexed by it
        // below.
        bool held[4] = {Held(*c, kCmdUp, filter), Held(*c, kCmdDown, filter), Held(*c, kCmdLeft, filter),
                        Held(*c, kCmdRight, filter)};
        ChooseDirections(held[kUp], held[kDown], held[kLeft], held[kRight]);
        for (int d = 0; d < 4; ++d)
        {
            // A direction that ChooseDirections dropped counts as not held, so it loses its
            // progress towards a repeat.
            if (!held[d])
                RepeatClear(d);
            else if (RepeatCheck(d))
                VurAddToInputQueue(kDirectionInput[d], 0, padByte, player);
        }
    }

    // At most one input goes out per row and read, a press taking precedence over a release.
    // Select sends 111 when pressed and then, while a create target is set, 117 on each read that
    // finds it held.
    for (const ButtonInput& button : kButtons)
    {
        if (Pressed(*c, button.command, filter))
            VurAddToInputQueue(button.pressed, 0, padByte, player);
        else if (button.released != 0 && Released(*c, button.command, filter))
            VurAddToInputQueue(button.released, 0, padByte, player);
        else if (button.command == kCmdSelect && heldSelect && Held(*c, button.command, filter))
            VurAddToInputQueue(kInputSelectHeld, 0, padByte, player);
    }
    return 0;
}

void VurViewer::RepeatClear(int direction)
{
    repeatCount[direction] = 0;
    repeatRate[direction] = kFirstRepeatRate;
}

bool VurViewer::RepeatCheck(int direction)
{
    // Adds this frame's seconds and turns the total into counts of 1/30 second. With 0.04 s frames
    // from zero, the totals 0.04, 0.08 and 0.12 give 1, 2 and 3 counts.
    sRepeatAccumulator += repeatSeconds;
    int counts = static_cast<int>(sRepeatAccumulator / kRepeatCountSeconds);
    // The total wraps at 0.125 s, not at each count, so time below that stays in and is counted
    // again by the next check: 0.08 is kept whole, while 0.16 leaves 0.035.
    sRepeatAccumulator = std::fmod(sRepeatAccumulator, kRepeatWrapSeconds);
    counts = std::min(counts, kMostRepeatCounts);
    repeatCount[direction] += counts;
    if (repeatCount[direction] < repeatRate[direction])
        return false;
    repeatCount[direction] = 0;
    // Each repeat shortens the wait for the next one until RepeatClear puts the first rate back.
    repeatRate[direction] = std::max(repeatRate[direction] - kRepeatStep, kFastestRepeatRate);
    return true;
}

unsigned int VurViewer::PushVurButtonFilter(const char* name)
{
    // The 0 returned while filters are off is ignored by PopVurButtonFilter, so callers can pair
    // push and pop without checking the switch.
    if (!mUseButtonFilters)
        return 0;
    if (mFilterTop >= kFilterEntries)
        return mFilterStack[kFilterEntries - 1].handles[0];
    for (int i = 0; i < kControllers && _pCtrlMan; ++i)
    {
        EController* controller = _pCtrlMan->GetController(i);
        if (!controller)
            continue;
        // mFilterTop is the index of the top entry, not a count. A zero handle for controller 0
        // marks an empty slot, so the first push fills entry 0 and the second moves on to entry 1.
        if (i == 0 && mFilterStack[mFilterTop].handles[0] != 0)
        {
            // The stack holds ten: an eleventh push is refused with the
            // top's handle rather than written past the end.
            if (mFilterTop + 1 >= kFilterEntries)
                return mFilterStack[mFilterTop].handles[0];
            ++mFilterTop;
        }
        mFilterStack[mFilterTop].handles[i] = controller->AddFilter(0, name, 100);
        // The pointer is kept and the text is not copied, so the name must live as long as the
        // entry.
        mFilterStack[mFilterTop].name = name;
    }
    // Controller 0's handle stands for the whole entry; the other functions find the entry by it
    // and then use each controller's own handle.
    return mFilterStack[mFilterTop].handles[0];
}

void VurViewer::PopVurButtonFilter(unsigned int handle)
{
    if (!mUseButtonFilters || handle == 0)
        return;
    int found = -1;
    // The search runs down from the top, so screens may pop out of order. An empty top entry
    // matches whatever handle was given.
    for (int i = std::min(mFilterTop, kFilterEntries - 1); i >= 0; --i)
    {
        if (mFilterStack[i].handles[0] == handle || (i == mFilterTop && mFilterStack[i].handles[0] == 0))
        {
            found = i;
            break;
        }
    }
    if (found < 0)
        return;
    for (int c = 0; c < kControllers && _pCtrlMan; ++c)
    {
        if (EController* controller = _pCtrlMan->GetController(c))
            controller->RemoveFilter(mFilterStack[found].handles[c]);
    }
    // Closes the gap: popping the middle one of three entries moves the third into its place,
    // clears the old top and leaves mFilterTop at 1. Popping the last entry leaves an empty slot 0
    // for the next push.
    for (int i = found; i < mFilterTop; ++i)
        mFilterStack[i] = mFilterStack[i + 1];
    mFilterStack[mFilterTop] = vurFilterStackEntry();
    if (mFilterTop > 0)
        --mFilterTop;
}

void VurViewer::AddCmdToVurButtonFilter(unsigned int handle, int command)
{
    if (!mUseButtonFilters || command < 0 || command >= kControllerCommands || !_pCtrlMan)
        return;
    for (int i = 0; i <= mFilterTop && i < kFilterEntries; ++i)
    {
        if (mFilterStack[i].handles[0] != handle)
            continue;
        // The handle found belongs to controller 0, while the command has to be added under each
        // controller's own handle.
        for (int c = 0; c < kControllers; ++c)
        {
            if (EController* controller = _pCtrlMan->GetController(c))
                controller->AddCmdToFilter(mFilterStack[i].handles[c], static_cast<std::uint32_t>(command));
        }
        return;
    }
}

void VurViewer::RemoveCmdFromVurButtonFilter(unsigned int handle, int command)
{
    if (!mUseButtonFilters || command < 0 || command >= kControllerCommands || !_pCtrlMan)
        return;
    for (int i = 0; i <= mFilterTop && i < kFilterEntries; ++i)
    {
        if (mFilterStack[i].handles[0] != handle)
            continue;
        for (int c = 0; c < kControllers; ++c)
        {
            if (EController* controller = _pCtrlMan->GetController(c))
                controller->RemoveCmdFromFilter(mFilterStack[i].handles[c], static_cast<std::uint32_t>(command));
        }
        return;
    }
}

std::uint32_t VurViewer::GetCurrentVurButtonFilter(int player) const
{
    if (!mUseButtonFilters)
        return kNoFilter;
    int index = player;
    // A negative player means player 0, looked up through its mapping. An index still outside 0 to
    // 3 gets kNoFilter, which also keeps it from reading past the handles.
    if (index < 0)
        index = _pCtrlMan ? _pCtrlMan->GetPlayerControllerIndex(0) : 0;
    if (index < 0 || index >= kControllers)
        return kNoFilter;
    return mFilterStack[mFilterTop].handles[index];
}
