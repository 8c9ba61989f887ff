// The game-facing rumble manager: whether rumble is switched on for each of
// two ports, requests forwarded to the port's controller, and one call that
// stops all rumble when the game changes state.
#pragma once

#include <cstdint>

class EVibrate
{
public:
    static constexpr int kPortCount = 2;

    EVibrate();

    void Enable();
    void Disable() { mEnabled = false; }
    bool IsEnabled() const { return mEnabled; }
    // A port is on when its controller exists and can rumble; answers the
    // new state.
    bool TurnOn(unsigned port);
    void TurnOff(unsigned port);
    bool IsControllerOn(unsigned port) const;
    bool IsControllerReady(unsigned port) const;
    // Neither looks at the enabled flag or the port's state.
    bool VibrateMotorOne(unsigned port, float strength, float seconds);
    bool VibrateAll(unsigned port, float s1, float s2, float t1, float t2);
    void StopAllVibration();

    static bool IsPortInvalid(unsigned port) { return port >= kPortCount; }

    static std::uint8_t s_u8SysAlign[6];

private:
    struct Port
    {
        std::uint8_t on = 0;
        std::uint8_t reserved[15] = {};
    };

    bool mEnabled = false;
    bool mSecond = false;
    Port mPorts[kPortCount];
};
