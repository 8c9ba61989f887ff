// The classic pad reader: a logical controller fed by the pad library.
#pragma once

#include "engine/console/input/EController.h"
#include "platform/pad/PAD.h"

class ENgcController : public EController
{
public:
    explicit ENgcController(int channel = 0) : mChannel(channel) {}
    ~ENgcController() override;

    bool IsConsoleController() const override { return true; }
    bool VibrateMotorOne(float strength) override;
    bool VibrateMotorTwo(float strength) override;
    bool StopMotorOne() override;
    bool StopMotorTwo() override;
    bool IsMotorOneActive() const override { return EController::IsMotorOneActive(); }
    bool IsMotorTwoActive() const override { return EController::IsMotorTwoActive(); }
    using EController::GetStick;
    using EController::StopMotorOne;
    using EController::StopMotorTwo;
    using EController::Update;
    using EController::VibrateMotorOne;
    using EController::VibrateMotorTwo;

    // Reads one pad record, then takes the frame snapshot.
    void Update(const PADStatus& status);

    // The engine button word of a pad record.
    static std::uint32_t GetButtons(const PADStatus& status);
    // Stick 0 the main stick (byte / 40), stick 1 the C-stick (byte / 28),
    // both clamped to -1..1.
    static float GetStick(const PADStatus& status, int stick, int axis);
    static void ResetControllerCount() { _nCtrlPads = 0; }

    int GetChannel() const { return mChannel; }
    void SetChannel(int channel) { mChannel = channel; }

    // A new start of the controllers tracks the drive afresh.
    static void ForgetDiscError() { s_discError = false; }

private:
    void UpdateMotors();

    int mChannel;
    // The disc's error state as the motors last saw it.
    static bool s_discError;
};
