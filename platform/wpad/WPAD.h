// Host stand-in for the console's remote controllers: the low-level remote
// library (connection, motor, status) and the processed reader (buttons,
// pointer, stick attachment) on top of it.
//
// The remotes read the input source installed (platform/host/InputSource.h):
// every KPADRead of a channel is one read of that channel. Without a source
// no remote is connected.
#pragma once

#include <cstdint>

inline constexpr std::int32_t WPAD_MAX_CONTROLLERS = 4;

// Remote buttons (held, triggered and released words).
inline constexpr std::uint32_t WPAD_BUTTON_LEFT = 0x0001;
inline constexpr std::uint32_t WPAD_BUTTON_RIGHT = 0x0002;
inline constexpr std::uint32_t WPAD_BUTTON_DOWN = 0x0004;
inline constexpr std::uint32_t WPAD_BUTTON_UP = 0x0008;
inline constexpr std::uint32_t WPAD_BUTTON_PLUS = 0x0010;
inline constexpr std::uint32_t WPAD_BUTTON_2 = 0x0100;
inline constexpr std::uint32_t WPAD_BUTTON_1 = 0x0200;
inline constexpr std::uint32_t WPAD_BUTTON_B = 0x0400;
inline constexpr std::uint32_t WPAD_BUTTON_A = 0x0800;
inline constexpr std::uint32_t WPAD_BUTTON_MINUS = 0x1000;
inline constexpr std::uint32_t WPAD_BUTTON_Z = 0x2000; // on the nunchuk
inline constexpr std::uint32_t WPAD_BUTTON_C = 0x4000; // on the nunchuk
inline constexpr std::uint32_t WPAD_BUTTON_HOME = 0x8000;

// Results and error bytes.
inline constexpr std::int32_t WPAD_ERR_NONE = 0;
inline constexpr std::int32_t WPAD_ERR_NO_CONTROLLER = -1;
inline constexpr std::int32_t WPAD_ERR_BUSY = -2;
inline constexpr std::int32_t WPAD_ERR_TRANSFER = -3;

// Extension types.
inline constexpr std::uint8_t WPAD_DEV_CORE = 0;
inline constexpr std::uint8_t WPAD_DEV_NUNCHUK = 1;
inline constexpr std::uint8_t WPAD_DEV_CLASSIC = 2;
// What a probe reports for a channel with no remote.
inline constexpr std::uint8_t WPAD_DEV_NOT_FOUND = 253;
inline constexpr std::uint8_t WPAD_DEV_NONE = 0xFF;

inline constexpr std::uint32_t WPAD_MOTOR_STOP = 0;
inline constexpr std::uint32_t WPAD_MOTOR_RUMBLE = 1;

struct WPADInfo
{
    std::uint8_t dpd = 0;       // pointer camera on
    std::uint8_t speaker = 0;   // speaker on
    std::uint8_t attach = 0;    // an extension is attached
    std::uint8_t lowBat = 0;    // battery low
    std::uint8_t nearempty = 0; // battery nearly empty
    std::uint8_t battery = 4;   // 0 to 4
    std::uint8_t led = 0;       // light pattern
};

using WPADAlloc = void* (*)(std::uint32_t size);
using WPADFree = std::uint8_t (*)(void* block);
using WPADCallback = void (*)(std::int32_t channel, std::int32_t result);

void WPADRegisterAllocator(WPADAlloc alloc, WPADFree free);
void WPADDisconnect(std::int32_t channel);
void WPADControlMotor(std::int32_t channel, std::uint32_t command);
// Asks for the remote's status; the callback runs later (on the host, at the
// channel's next read) with the result, the record filled when it is 0.
// Answers WPAD_ERR_NONE when the request was taken.
std::int32_t WPADGetInfoAsync(std::int32_t channel, WPADInfo* info, WPADCallback callback);

// Whether a remote answers on the channel, as of its latest read:
// WPAD_ERR_NONE with what is attached to it (WPAD_DEV_CORE, _NUNCHUK,
// _CLASSIC or another number for a device the game does not know) in
// `type`, or WPAD_ERR_NO_CONTROLLER with WPAD_DEV_NOT_FOUND. Reads nothing
// of the input source, so a probe costs no scripted frame.
std::int32_t WPADProbe(std::int32_t channel, std::uint32_t* type);

// One processed sample of a remote.
struct KPADStatus
{
    std::uint32_t hold = 0;    // buttons down
    std::uint32_t trig = 0;    // went down since the previous sample
    std::uint32_t release = 0; // went up since the previous sample
    float posX = 0.0f;         // pointer, -1..1 across the screen
    float posY = 0.0f;
    std::int8_t dpdValid = 0; // above 0 when the pointer sees the screen
    std::uint8_t devType = WPAD_DEV_CORE;
    std::int8_t wpadErr = WPAD_ERR_NONE;
    float stickX = 0.0f; // nunchuk stick, -1..1
    float stickY = 0.0f;
};

void KPADInit();
// The samples since the last read, newest first, at most `length`; answers
// how many (0 when the remote has nothing new or is not connected).
std::int32_t KPADRead(std::int32_t channel, KPADStatus* samples, std::uint32_t length);
void KPADSetPosParam(std::int32_t channel, float playRadius, float sensitivity);
void KPADSetAccParam(std::int32_t channel, float playRadius, float sensitivity);
void KPADEnableDPD(std::int32_t channel);
void KPADDisableDPD(std::int32_t channel);

// ---------------------------------------------------------------------------
// Host controls

// Whether the motor of the channel rumbles now.
bool WPADHostIsMotorOn(std::int32_t channel);
// How many motor commands the channel has received.
std::uint32_t WPADHostGetMotorCommands(std::int32_t channel);
// Whether a remote is connected on the channel (a disconnected remote comes
// back only when its input source says so).
bool WPADHostIsConnected(std::int32_t channel);
bool WPADHostIsDPDEnabled(std::int32_t channel);
// Connects a remote whose state is set directly; the input source is not
// asked for the channel until the reset. The state is returned by the channel's next read
// (the edges are computed against the previous state).
void WPADHostSetState(std::int32_t channel, const KPADStatus& state);
void WPADHostDisconnect(std::int32_t channel);
void WPADHostSetInfo(std::int32_t channel, const WPADInfo& info);
// Forgets every remote and motor state (the input source stays installed).
void WPADHostReset();
