/*
 * Runs the controllers in three layers, each building on the one below: logical controllers with
 * the player mapping, then classic pads, then remotes. Init, Update and Stop of the remote manager
 * do their own work and then call down the layers. Init puts the remote objects into _ctrlPads, so
 * commands and player lookups reach the remotes, while the classic pads stay in a table of their
 * own. Update reads the hardware first and lets the logical controllers and the host observer run
 * last. The pad tables are static and so shared by all manager objects.
 */
#include "engine/console/input/EControllerManager.h"

#include "foundation/memory/QZHeap.h"

EController* EControllerManager::_ctrlPads[kMaxControllers] = {};
QTimer EControllerManager::_ctrlLastActivetime[kMaxControllers];
ENgcController* ENgcControllerManager::_ngcCtrlPads[kMaxControllers] = {};
EWiiController* EWiiControllerManager::_wiiCtrlPads[kMaxControllers] = {};
// Null by constant initialisation, which comes before constructors run, so the pointer that
// _wiiCtrlMan's constructor stores here is not overwritten.
EControllerManager* _pCtrlMan = nullptr;
EWiiControllerManager _wiiCtrlMan;

namespace
{

bool ValidIndex(int index)
{
    return index >= 0 && index < EControllerManager::kMaxControllers;
}

// The remote library's memory comes from the resource heap.
void* WPADalloc32(std::uint32_t size)
{
    return ResourceHeap()->MallocAlignedWrapper(size, 32, 0, 0);
}

// The blocks come from WPADalloc32, so both functions must stay on the same heap. The 1 reports
// success to the library.
std::uint8_t WPADfree32(void* block)
{
    ResourceHeap()->Free(block);
    return 1;
}

} // namespace

// ---------------------------------------------------------------------------
// Base manager

EControllerManager::EControllerManager() = default;

EControllerManager::~EControllerManager() = default;

void EControllerManager::Update()
{
    for (EController* controller : _ctrlPads)
    {
        if (controller)
            controller->Update();
    }
    if (mHostObserver)
        mHostObserver(*this);
}

bool EControllerManager::Init()
{
    for (int i = 0; i < kMaxControllers; ++i)
        MapPlayerToController(i, i);
    return true;
}

void EControllerManager::Stop()
{
    for (int i = 0; i < kMaxControllers; ++i)
    {
        mPlayerController[i] = i;
        mPlayerMapped[i] = false;
    }
}

void EControllerManager::Flush()
{
    for (EController* controller : _ctrlPads)
    {
        if (controller)
            controller->Flush();
    }
}

// The player is checked, but the controller index is stored as given. With controller 7 the player
// counts as mapped, yet GetPlayerController returns null because GetController rejects the 7.
void EControllerManager::MapPlayerToController(int controller, int player)
{
    if (!ValidIndex(player))
        return;
    mPlayerController[player] = controller;
    mPlayerMapped[player] = true;
}

// Drops only the flag. The stored index stays, so GetPlayerController still finds the old
// controller; a caller that cares has to ask GetPlayerMapped.
void EControllerManager::UnmapPlayer(int player)
{
    if (ValidIndex(player))
        mPlayerMapped[player] = false;
}

bool EControllerManager::GetPlayerMapped(int player) const
{
    return ValidIndex(player) && mPlayerMapped[player];
}

int EControllerManager::GetPlayerControllerIndex(int player) const
{
    return ValidIndex(player) ? mPlayerController[player] : -1;
}

EController* EControllerManager::GetPlayerController(int player) const
{
    // An invalid player gives -1, which GetController turns into null.
    return GetController(GetPlayerControllerIndex(player));
}

EController* EControllerManager::GetController(int index) const
{
    return ValidIndex(index) ? _ctrlPads[index] : nullptr;
}

int EControllerManager::FindActiveController() const
{
    for (int i = 0; i < kMaxControllers; ++i)
    {
        if (_ctrlPads[i] && _ctrlPads[i]->IsInUse())
            return i;
    }
    return -1;
}

void EControllerManager::MapControllerCommands(EBtnToCmdAssoc* table, int count)
{
    for (EController* controller : _ctrlPads)
    {
        if (controller)
            controller->SetCommandMap(table, count);
    }
    // The players lose their mapping along with the table change and count as unmapped until
    // MapPlayerToController is called for them.
    for (int player = 0; player < kMaxControllers; ++player)
        UnmapPlayer(player);
}

// The getters are member pointers, so the caller chooses which pair of button masks the command is
// tested against. When the result is false, *index is left untouched.
bool EControllerManager::GetCmdResultAllCtrl(std::uint32_t command, EController::MaskGetter anyMask,
                                             EController::MaskGetter allMask, bool oneShot, int* index,
                                             std::uint32_t filter)
{
    if (!anyMask || !allMask)
        return false;
    for (int i = 0; i < kMaxControllers; ++i)
    {
        EController* controller = _ctrlPads[i];
        if (!controller)
            continue;
        std::uint32_t any = (controller->*anyMask)(filter);
        std::uint32_t all = (controller->*allMask)(filter);
        if (controller->GetCmdResult(command, any, all, oneShot))
        {
            if (index)
                *index = i;
            return true;
        }
    }
    return false;
}

void EControllerManager::ClearAllControllersFilters()
{
    for (EController* controller : _ctrlPads)
    {
        if (controller)
            controller->ClearAllFilters();
    }
}

// ---------------------------------------------------------------------------
// Classic pads

ENgcControllerManager::~ENgcControllerManager() = default;

bool ENgcControllerManager::Init()
{
    PADInit();
    for (int i = 0; i < kMaxControllers; ++i)
        PADRecalibrate(PADChannelMask(i));
    ENgcController::ResetControllerCount();
    for (int i = 0; i < kMaxControllers; ++i)
    {
        // A pad left from an earlier Init is reused, not replaced.
        if (!_ngcCtrlPads[i])
            _ngcCtrlPads[i] = new ENgcController(i);
        _ngcCtrlPads[i]->SetChannel(i);
    }
    return EControllerManager::Init();
}

// Does not call the base Update. The remote manager does that after this returns, so the logical
// controllers and the observer run once per frame, with both kinds of device already read.
void ENgcControllerManager::Update()
{
    PADRead(mPads);
    PADClampCircle(mPads);
    std::uint32_t resetMask = 0;
    for (int i = 0; i < kMaxControllers; ++i)
    {
        // Empty channels are gathered and reset in one call, so that a pad plugged in later can be
        // found. With channels 1 and 3 empty, the mask holds just their two bits.
        if (mPads[i].err == PAD_ERR_NO_CONTROLLER)
            resetMask |= PADChannelMask(i);
    }
    if (resetMask)
        PADReset(resetMask);
    for (int i = 0; i < kMaxControllers; ++i)
    {
        if (_ngcCtrlPads[i])
            _ngcCtrlPads[i]->Update(mPads[i]);
    }
}

void ENgcControllerManager::Stop()
{
    for (ENgcController*& pad : _ngcCtrlPads)
    {
        if (pad)
            pad->StopVibration();
        delete pad;
        pad = nullptr;
    }
    for (PADStatus& pad : mPads)
        pad = PADStatus{};
    EControllerManager::Stop();
}

ENgcController* ENgcControllerManager::GetPadController(int index) const
{
    return ValidIndex(index) ? _ngcCtrlPads[index] : nullptr;
}

// ---------------------------------------------------------------------------
// Remotes

EWiiControllerManager::EWiiControllerManager()
{
    _pCtrlMan = this;
}

EWiiControllerManager::~EWiiControllerManager()
{
    if (_pCtrlMan == this)
        _pCtrlMan = nullptr;
}

bool EWiiControllerManager::Init()
{
    // What the motors last saw of the disc belongs to the run that saw it;
    // a new start tracks the drive afresh.
    EWiiController::ForgetDiscError();
    ENgcController::ForgetDiscError();
    // The disc flags above are cleared even when the rest is skipped. Stop lowers mInitialised
    // again; otherwise the next Init would return here with the pad tables still empty.
    if (mInitialised)
        return true;
    mInitialised = true;
    // The allocator must be registered before KPADInit, which starts the remote library that
    // allocates through it.
    WPADRegisterAllocator(WPADalloc32, WPADfree32);
    KPADInit();
    for (int i = 0; i < kMaxControllers; ++i)
    {
        if (!_wiiCtrlPads[i])
            _wiiCtrlPads[i] = new EWiiController(i);
        _wiiCtrlPads[i]->SetChannel(i);
        // _ctrlPads only borrows the object. _wiiCtrlPads owns it, and Stop deletes it once,
        // through that table.
        _ctrlPads[i] = _wiiCtrlPads[i];
        KPADSetPosParam(i, 0.2f, 0.1f);
        KPADSetAccParam(i, 0.1f, 1.0f);
    }
    return ENgcControllerManager::Init();
}

void EWiiControllerManager::Stop()
{
    for (int i = 0; i < kMaxControllers; ++i)
    {
        // The motor is stopped while the object still exists. Both tables are then cleared so that
        // no lookup reaches the deleted controller.
        if (_wiiCtrlPads[i])
            _wiiCtrlPads[i]->StopVibration();
        delete _wiiCtrlPads[i];
        _wiiCtrlPads[i] = nullptr;
        _ctrlPads[i] = nullptr;
        mReadCount[i] = 0;
        for (KPADStatus& record : mRecords[i])
            record = KPADStatus{};
    }
    mPointerEnabled = false;
    mInitialised = false;
    ENgcControllerManager::Stop();
}

void EWiiControllerManager::Update()
{
    for (int i = 0; i < mChannelCount; ++i)
    {
        // A read without a new sample leaves the old record in place. If HOME were not taken out
        // first, one press would be reported again on each such frame.
        mRecords[i][0].trig &= ~WPAD_BUTTON_HOME;
        mReadCount[i] = KPADRead(i, mRecords[i], kRecordsPerChannel);
        if (mReadCount[i] > 0)
        {
            // Samples arrive newest first, so record 0 is the current state.
            if (_wiiCtrlPads[i])
                _wiiCtrlPads[i]->Update(mRecords[i][0]);
            // Only the remote on channel 0 is played with.
            if (i > 0)
                WPADDisconnect(i);
        }
    }
    ENgcControllerManager::Update();
    EControllerManager::Update();
}

void EWiiControllerManager::ToggleDPD(bool on)
{
    mPointerEnabled = on;
    for (int i = 0; i < mChannelCount; ++i)
    {
        if (on)
            KPADEnableDPD(i);
        else
            KPADDisableDPD(i);
    }
}

bool EWiiControllerManager::WasHomeButtonPressed(bool clear, unsigned channel)
{
    bool pressed = false;
    for (int i = 0; i < kMaxControllers; ++i)
    {
        // For channel 2 the loop skips 0, 1 and 3; for channel 4 the first test fails and nothing
        // is skipped.
        if (channel < static_cast<unsigned>(kMaxControllers) && static_cast<unsigned>(i) != channel)
            continue;
        if (mRecords[i][0].trig & WPAD_BUTTON_HOME)
        {
            pressed = true;
            if (clear)
                mRecords[i][0].trig &= ~WPAD_BUTTON_HOME;
        }
    }
    return pressed;
}

const EWPADInfo* EWiiControllerManager::GetWPADInfo(unsigned controller) const
{
    // A -1 passed as unsigned becomes a huge number, so this one comparison also catches negative
    // indices.
    if (controller >= static_cast<unsigned>(kMaxControllers) || !_wiiCtrlPads[controller])
        return nullptr;
    return &_wiiCtrlPads[controller]->GetWPADInfo();
}
