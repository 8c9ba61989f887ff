/*
 * Turns one remote sample into the base controller's button, stick and pointer data, and handles
 * rumble and status polling for the same remote. Update is the entry point: it advances the status
 * poll and the vibration first, then branches on the sample's error code. The poll is
 * asynchronous: a request goes out, the library's callback raises a flag for the channel, and a
 * later poll copies the answer into mInfo. The two logical motors share one physical motor, so
 * their start and stop calls all go through UpdateMotors.
 */
#include "engine/console/input/EWiiController.h"

#include "engine/console/ENgcEngine.h"

#include <atomic>

bool EWiiController::s_discError = false;

std::uint32_t StickDirectionBits(float x, float y, float positive, float negative);
void TrackDiscForMotors(bool& discError);

namespace
{

// One status request at a time for all remotes; the answers arrive on the
// remote library's callback.
std::atomic<bool> sInfoRequestPending{false};
// Raised by the callback and lowered by ProcessWPADInfo. While it is up no new request is made for
// that channel, so an answer is not overwritten before it is copied.
std::atomic<bool> sInfoAnswered[WPAD_MAX_CONTROLLERS];
WPADInfo sInfoAnswer[WPAD_MAX_CONTROLLERS];

} // namespace

EWiiController::~EWiiController() = default;

std::uint32_t EWiiController::GetButtons(const KPADStatus& status)
{
    std::uint32_t bits = 0;
    std::uint32_t hold = status.hold;
    std::uint32_t trig = status.trig;
    // The face buttons count only in the frame they go down.
    if (trig & WPAD_BUTTON_1)
        bits |= kBtnZ1;
    if (hold & WPAD_BUTTON_B)
        bits |= kBtnYB;
    if (trig & WPAD_BUTTON_A)
        bits |= kBtnA;
    if (trig & WPAD_BUTTON_MINUS)
        bits |= kBtnBMinus;
    if (trig & WPAD_BUTTON_2)
        bits |= kBtn2;
    if (hold & WPAD_BUTTON_C)
        bits |= kBtnC;
    if (hold & WPAD_BUTTON_Z)
        bits |= kBtnZ;
    if (trig & WPAD_BUTTON_PLUS)
        bits |= kBtnStartPlus;
    if (hold & WPAD_BUTTON_UP)
        bits |= kBtnPadUp;
    if (hold & WPAD_BUTTON_RIGHT)
        bits |= kBtnPadRight;
    if (hold & WPAD_BUTTON_DOWN)
        bits |= kBtnPadDown;
    if (hold & WPAD_BUTTON_LEFT)
        bits |= kBtnPadLeft;
    if (status.devType == WPAD_DEV_NUNCHUK)
        bits |= StickDirectionBits(status.stickX, status.stickY, 0.25f, -0.25f);
    return bits;
}

std::uint32_t EWiiController::GetHeldButtons(const KPADStatus& status)
{
    // Putting hold into trig of a local copy makes the trig tests in GetButtons pass on held
    // buttons, so both words share one mapping.
    KPADStatus held = status;
    held.trig = status.hold;
    return GetButtons(held);
}

float EWiiController::GetStick(const KPADStatus& status, int stick, int axis)
{
    if (stick != 0 || status.devType != WPAD_DEV_NUNCHUK)
        return 0.0f;
    return axis == 0 ? status.stickX : axis == 1 ? status.stickY : 0.0f;
}

void EWiiController::Update(const KPADStatus& status)
{
    UpdateWPADInfo();
    UpdateVibration();
    if (status.wpadErr == WPAD_ERR_NONE)
    {
        mStatusFlags |= kCtrlConnected | kCtrlValid | kCtrlReady;
        ResetControllerData(true);
        UpdateButtonData(GetButtons(status));
        UpdateHeldData(GetHeldButtons(status));
        UpdateStickData(0, 0, GetStick(status, 0, 0));
        UpdateStickData(0, 1, GetStick(status, 0, 1));
        UpdateStickData(1, 0, 0.0f);
        UpdateStickData(1, 1, 0.0f);
        if (status.dpdValid > 0)
            UpdateCursorData(status.posX, status.posY);
        else
            UpdateCursorData(-1000.0f, -1000.0f);
    }
    else if (status.wpadErr == WPAD_ERR_BUSY || status.wpadErr == WPAD_ERR_TRANSFER)
    {
        // These errors count as a skipped sample: the button, stick and pointer data are not
        // touched here, and the controller still counts as connected.
        mStatusFlags &= ~kCtrlValid;
    }
    else
    {
        mStatusFlags &= ~(kCtrlConnected | kCtrlValid | kCtrlReady);
        ClearAllData();
    }
}

void EWiiController::UpdateWPADInfo()
{
    if ((mStatusFlags & (kCtrlConnected | kCtrlReady)) != (kCtrlConnected | kCtrlReady))
        return;
    // The counter returns to 0 only when a request is accepted. The 401st call sends one; 401
    // calls later the poll finds the answer, copies it and gets -2, so the counter stays above 400
    // and the next call sends a new request.
    if (++mInfoPollCounter > _wpadInfoPollTime)
    {
        if (RequestWPADInfo() == 0)
            mInfoPollCounter = 0;
    }
}

std::int32_t EWiiController::RequestWPADInfo()
{
    if (sInfoRequestPending.load())
        return -2;
    if (mChannel < 0 || mChannel >= WPAD_MAX_CONTROLLERS)
        return -1;
    if (sInfoAnswered[mChannel].load())
    {
        ProcessWPADInfo();
        return -2;
    }
    std::int32_t result = WPADGetInfoAsync(mChannel, &sInfoAnswer[mChannel], WPADGetInfoCallback);
    if (result == 0)
        sInfoRequestPending.store(true);
    return result;
}

void EWiiController::ProcessWPADInfo()
{
    const WPADInfo& answer = sInfoAnswer[mChannel];
    mInfo.dpd = answer.dpd;
    mInfo.speaker = answer.speaker;
    mInfo.attach = answer.attach;
    mInfo.lowBat = answer.lowBat;
    mInfo.nearEmpty = answer.nearempty;
    mInfo.battery = answer.battery;
    mInfo.light = answer.led;
    sInfoAnswered[mChannel].store(false);
}

void EWiiController::WPADGetInfoCallback(std::int32_t channel, std::int32_t result)
{
    // The answer flag goes up before the pending flag comes down, so a poll that sees no pending
    // request also sees the answer. A failed request clears only the pending flag, which lets a
    // later poll try again.
    if (result == 0 && channel >= 0 && channel < WPAD_MAX_CONTROLLERS)
        sInfoAnswered[channel].store(true);
    sInfoRequestPending.store(false);
}

void EWiiController::ResetWPADInfoRequests()
{
    sInfoRequestPending.store(false);
    for (auto& answered : sInfoAnswered)
        answered.store(false);
}

bool EWiiController::VibrateMotorOne(float strength)
{
    if (!EController::VibrateMotorOne(strength))
        return false;
    // This runs before the active flag is set, because UpdateMotors returns early once either flag
    // is up; in the reverse order the motor would not start.
    UpdateMotors();
    mMotorOneActive = true;
    return true;
}

bool EWiiController::VibrateMotorTwo(float strength)
{
    if (!EController::VibrateMotorTwo(strength))
        return false;
    UpdateMotors();
    mMotorTwoActive = true;
    return true;
}

bool EWiiController::StopMotorOne()
{
    if (!EController::StopMotorOne())
        return false;
    // Here the flag drops first, so that the call below can reach the motor command, unless the
    // other motor is still active.
    mMotorOneActive = false;
    UpdateMotors();
    return true;
}

bool EWiiController::StopMotorTwo()
{
    if (!EController::StopMotorTwo())
        return false;
    mMotorTwoActive = false;
    UpdateMotors();
    return true;
}

void EWiiController::UpdateMotors()
{
    TrackDiscForMotors(s_discError);
    // Already rumbling for the other motor: its stop will come through here.
    if (mMotorOneActive || mMotorTwoActive)
        return;
    bool rumble = !ENgcEngine::IsResetting() && !s_discError && (mMotorOneStrength > 0.0f || mMotorTwoStrength > 0.0f);
    WPADControlMotor(mChannel, rumble ? WPAD_MOTOR_RUMBLE : WPAD_MOTOR_STOP);
}
