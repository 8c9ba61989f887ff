// Host stand-in for the console's classic pads: four channels of buttons,
// two sticks, two analogue triggers and a rumble motor. The pads read the
// input source installed (platform/host/InputSource.h); without one none is
// connected.
#pragma once

#include <cstdint>

inline constexpr std::uint16_t PAD_BUTTON_LEFT = 0x0001;
inline constexpr std::uint16_t PAD_BUTTON_RIGHT = 0x0002;
inline constexpr std::uint16_t PAD_BUTTON_DOWN = 0x0004;
inline constexpr std::uint16_t PAD_BUTTON_UP = 0x0008;
inline constexpr std::uint16_t PAD_TRIGGER_Z = 0x0010;
inline constexpr std::uint16_t PAD_TRIGGER_R = 0x0020;
inline constexpr std::uint16_t PAD_TRIGGER_L = 0x0040;
inline constexpr std::uint16_t PAD_BUTTON_A = 0x0100;
inline constexpr std::uint16_t PAD_BUTTON_B = 0x0200;
inline constexpr std::uint16_t PAD_BUTTON_X = 0x0400;
inline constexpr std::uint16_t PAD_BUTTON_Y = 0x0800;
inline constexpr std::uint16_t PAD_BUTTON_START = 0x1000;

inline constexpr std::int8_t PAD_ERR_NONE = 0;
inline constexpr std::int8_t PAD_ERR_NO_CONTROLLER = -1;
inline constexpr std::int8_t PAD_ERR_NOT_READY = -2;
inline constexpr std::int8_t PAD_ERR_TRANSFER = -3;

inline constexpr std::uint32_t PAD_MOTOR_STOP = 0;
inline constexpr std::uint32_t PAD_MOTOR_RUMBLE = 1;

inline constexpr std::int32_t PAD_MAX_CONTROLLERS = 4;
// Channel masks of PADReset and PADRecalibrate.
constexpr std::uint32_t PADChannelMask(std::int32_t channel)
{
    return 0x80000000u >> channel;
}

struct PADStatus
{
    std::uint16_t button = 0;
    std::int8_t stickX = 0;
    std::int8_t stickY = 0;
    std::int8_t substickX = 0;
    std::int8_t substickY = 0;
    std::uint8_t triggerLeft = 0;
    std::uint8_t triggerRight = 0;
    std::uint8_t analogA = 0;
    std::uint8_t analogB = 0;
    std::int8_t err = PAD_ERR_NO_CONTROLLER;
};

bool PADInit();
// Fills the four records (channels 0 to 3).
void PADRead(PADStatus* status);
bool PADReset(std::uint32_t mask);
bool PADRecalibrate(std::uint32_t mask);
// Dead zones: sticks inside a circle of radius 15 read 0, the rest is pulled
// in by 15; triggers up to 30 read 0, above 180 read 180, then 30 is taken
// off. Records with an error are left alone.
void PADClampCircle(PADStatus* status);
void PADControlMotor(std::int32_t channel, std::uint32_t command);

// Host controls.
bool PADHostIsMotorOn(std::int32_t channel);
// The state the channel's next reads return (err PAD_ERR_NONE connects it);
// the input source is not asked for the channel until the reset.
void PADHostSetState(std::int32_t channel, const PADStatus& state);
void PADHostReset();
