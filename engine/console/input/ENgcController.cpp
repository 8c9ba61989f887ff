/*
 * Turns pad library records into engine button bits and stick values, and drives the pad motor.
 * The manager hands each record to Update, which passes the results of GetButtons and GetStick to
 * the base class and ends with the base Update. Motor calls go to the base class first and then to
 * UpdateMotors, which reduces the strengths to run or stop. The disc error flag is shared by all
 * classic pads.
 */
#include "engine/console/input/ENgcController.h"

#include "engine/console/ENgcEngine.h"
#include "platform/dvd/DVD.h"

#include <algorithm>

bool ENgcController::s_discError = false;

namespace
{

// Direction bits of a stick; a direction more than twice as strong as a
// neighbouring one takes that neighbour's bit away.
std::uint32_t DirectionBits(float x, float y, float positive, float negative, std::uint32_t upBit,
                            std::uint32_t rightBit, std::uint32_t downBit, std::uint32_t leftBit)
{
    float right = x > positive ? x : 0.0f;
    float left = x < negative ? -x : 0.0f;
    float up = y > positive ? y : 0.0f;
    float down = y < negative ? -y : 0.0f;
    // With x 0.3 and y 0.8, up is more than twice right (0.8 > 0.6), so only the up bit remains.
    // With x 0.5 and y 0.8 neither is more than double the other, so both bits are set and the
    // stick reads as a diagonal. The comparison is strict: an exact double keeps both.
    if (up > 2.0f * right)
        right = 0.0f;
    if (up > 2.0f * left)
        left = 0.0f;
    if (down > 2.0f * right)
        right = 0.0f;
    if (down > 2.0f * left)
        left = 0.0f;
    if (right > 2.0f * up)
        up = 0.0f;
    if (right > 2.0f * down)
        down = 0.0f;
    if (left > 2.0f * up)
        up = 0.0f;
    if (left > 2.0f * down)
        down = 0.0f;
    std::uint32_t bits = 0;
    if (up != 0.0f)
        bits |= upBit;
    if (right != 0.0f)
        bits |= rightBit;
    if (down != 0.0f)
        bits |= downBit;
    if (left != 0.0f)
        bits |= leftBit;
    return bits;
}

} // namespace

std::uint32_t StickDirectionBits(float x, float y, float positive, float negative)
{
    return DirectionBits(x, y, positive, negative, kBtnStickUp, kBtnStickRight, kBtnStickDown, kBtnStickLeft);
}

// Tracks the disc for the motors: an error is sticky until the drive reports
// something other than idle, waiting or pausing.
void TrackDiscForMotors(bool& discError)
{
    switch (ENgcEngine::NgcDvdGetDriveStatus())
    {
    case DVD_STATE_NO_DISK:
    case DVD_STATE_COVER_OPEN:
    case DVD_STATE_WRONG_DISK:
    case DVD_STATE_RETRY:
        discError = true;
        break;
    // These states leave the flag as it was. After an open cover, a drive that is merely waiting
    // still counts as failed.
    case DVD_STATE_END:
    case DVD_STATE_WAITING:
    case DVD_STATE_PAUSING:
        break;
    default:
        discError = false;
        break;
    }
}

ENgcController::~ENgcController() = default;

std::uint32_t ENgcController::GetButtons(const PADStatus& status)
{
    std::uint32_t bits = 0;
    std::uint16_t b = status.button;
    if (b & PAD_TRIGGER_Z)
        bits |= kBtnZ1;
    // An analog pull of 11 or more counts as a press even without the digital bit; 10 does not.
    if ((b & PAD_TRIGGER_L) || status.triggerLeft > 10)
        bits |= kBtnL;
    if ((b & PAD_TRIGGER_R) || status.triggerRight > 10)
        bits |= kBtnR;
    if (b & PAD_BUTTON_Y)
        bits |= kBtnYB;
    if (b & PAD_BUTTON_X)
        bits |= kBtnX;
    if (b & PAD_BUTTON_A)
        bits |= kBtnA;
    if (b & PAD_BUTTON_B)
        bits |= kBtnBMinus;
    if (b & PAD_BUTTON_START)
        bits |= kBtnStartPlus;
    if (b & PAD_BUTTON_UP)
        bits |= kBtnPadUp;
    if (b & PAD_BUTTON_RIGHT)
        bits |= kBtnPadRight;
    if (b & PAD_BUTTON_DOWN)
        bits |= kBtnPadDown;
    if (b & PAD_BUTTON_LEFT)
        bits |= kBtnPadLeft;
    // Raw values from 4 upwards or -4 downwards pass these thresholds: 4 / 40 is 0.1, while 3 / 40
    // is 0.075 and gives no bit.
    bits |= StickDirectionBits(GetStick(status, 0, 0), GetStick(status, 0, 1), 0.09375f, -0.0944882f);
    float cx = GetStick(status, 1, 0);
    float cy = GetStick(status, 1, 1);
    // 0.5 is a raw 14 of 28 and the test is strict, so 15 is the first value that sets a bit.
    // Unlike on the main stick, a strong direction does not suppress its neighbour.
    if (cy > 0.5f)
        bits |= kBtnCStickUp;
    if (cx > 0.5f)
        bits |= kBtnCStickRight;
    if (cy < -0.5f)
        bits |= kBtnCStickDown;
    if (cx < -0.5f)
        bits |= kBtnCStickLeft;
    return bits;
}

float ENgcController::GetStick(const PADStatus& status, int stick, int axis)
{
    float value;
    if (stick == 0)
        value = static_cast<float>(axis == 0 ? status.stickX : status.stickY) / 40.0f;
    else if (stick == 1)
        value = static_cast<float>(axis == 0 ? status.substickX : status.substickY) / 28.0f;
    else
        return 0.0f;
    // A raw main stick value of 60 gives 1.5 and is cut to 1.0.
    return std::clamp(value, -1.0f, 1.0f);
}

void ENgcController::Update(const PADStatus& status)
{
    UpdateVibration();
    if (status.err == PAD_ERR_NONE)
    {
        mStatusFlags |= kCtrlConnected | kCtrlValid | kCtrlReady;
        ResetControllerData(true);
        UpdateButtonData(GetButtons(status));
        for (int stick = 0; stick < 2; ++stick)
            for (int axis = 0; axis < 2; ++axis)
                UpdateStickData(stick, axis, GetStick(status, stick, axis));
    }
    else if (status.err == PAD_ERR_NOT_READY || status.err == PAD_ERR_TRANSFER)
    {
        // A late or failed transfer does not mean the pad is gone, so the connected and ready bits
        // stay and no input data is cleared here.
        mStatusFlags &= ~kCtrlValid;
    }
    else
    {
        mStatusFlags &= ~(kCtrlConnected | kCtrlValid | kCtrlReady);
        ClearAllData();
    }
    EController::Update();
}

bool ENgcController::VibrateMotorOne(float strength)
{
    // The base call comes first because UpdateMotors decides from the strengths held in the base
    // class.
    bool ok = EController::VibrateMotorOne(strength);
    UpdateMotors();
    return ok;
}

bool ENgcController::VibrateMotorTwo(float strength)
{
    bool ok = EController::VibrateMotorTwo(strength);
    UpdateMotors();
    return ok;
}

bool ENgcController::StopMotorOne()
{
    bool ok = EController::StopMotorOne();
    UpdateMotors();
    return ok;
}

bool ENgcController::StopMotorTwo()
{
    bool ok = EController::StopMotorTwo();
    UpdateMotors();
    return ok;
}

void ENgcController::UpdateMotors()
{
    TrackDiscForMotors(s_discError);
    // The motor is only told to run or stop, so strengths of 0.2 and 1.0 act alike. Both must be
    // above zero: 0.8 with 0.0 stops it.
    bool rumble = !ENgcEngine::IsResetting() && !s_discError && mMotorOneStrength > 0.0f && mMotorTwoStrength > 0.0f;
    PADControlMotor(mChannel, rumble ? PAD_MOTOR_RUMBLE : PAD_MOTOR_STOP);
}
