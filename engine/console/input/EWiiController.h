// The remote reader: a logical controller fed by the remote library, with
// the nunchuk's stick and buttons and the remote's pointer.
#pragma once

#include "engine/console/input/EController.h"
#include "platform/wpad/WPAD.h"

// The remote's status as last polled.
struct EWPADInfo
{
    std::uint8_t dpd = 0;
    std::uint8_t speaker = 0;
    std::uint8_t attach = 0;
    std::uint8_t lowBat = 0;
    std::uint8_t nearEmpty = 0;
    std::uint32_t battery = 4;
    std::uint8_t light = 0;
    std::uint16_t reserved = 0;
};

class EWiiController : public EController
{
public:
    // Frames between status polls.
    static constexpr int _wpadInfoPollTime = 400;

    explicit EWiiController(int channel = 0) : mChannel(channel) {}
    ~EWiiController() override;

    bool IsConsoleController() const override { return true; }
    bool VibrateMotorOne(float strength) override;
    bool VibrateMotorTwo(float strength) override;
    bool StopMotorOne() override;
    bool StopMotorTwo() override;
    bool IsMotorOneActive() const override { return mMotorOneActive; }
    bool IsMotorTwoActive() const override { return mMotorTwoActive; }
    using EController::GetStick;
    using EController::StopMotorOne;
    using EController::StopMotorTwo;
    using EController::Update;
    using EController::VibrateMotorOne;
    using EController::VibrateMotorTwo;

    // Reads one remote sample into the system data (the snapshot follows in
    // the manager's update).
    void Update(const KPADStatus& status);

    static std::uint32_t GetButtons(const KPADStatus& status);
    // The button word as if every button were read from the held word: 1,
    // A, minus, 2 and plus stay set for as long as they are held.
    static std::uint32_t GetHeldButtons(const KPADStatus& status);
    static float GetStick(const KPADStatus& status, int stick, int axis);

    const EWPADInfo& GetWPADInfo() const { return mInfo; }
    int GetChannel() const { return mChannel; }
    void SetChannel(int channel) { mChannel = channel; }

    // Polls the remote's status every _wpadInfoPollTime frames.
    void UpdateWPADInfo();
    // -2 while a request is pending or an answer was just taken, else the
    // library's answer to a new request.
    std::int32_t RequestWPADInfo();

    // Forgets every pending status request (tests).
    static void ResetWPADInfoRequests();
    // A new start of the controllers tracks the drive afresh.
    static void ForgetDiscError() { s_discError = false; }

private:
    void UpdateMotors();
    void ProcessWPADInfo();
    static void WPADGetInfoCallback(std::int32_t channel, std::int32_t result);

    int mChannel;
    bool mMotorOneActive = false;
    bool mMotorTwoActive = false;
    int mInfoPollCounter = 0;
    EWPADInfo mInfo;

    static bool s_discError;
};
