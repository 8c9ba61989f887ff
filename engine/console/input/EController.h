// The logical controller the game reads once a frame: a 32-bit engine
// button word with edges and auto-repeat, two analogue sticks, a screen
// pointer, a table of game commands bound to button combinations, a stack of
// input filters through which overlapping screens hide buttons from each
// other, and two rumble motors.
#pragma once

#include "foundation/math/EVector.h"

#include <cstdint>

// Engine button bits, shared by the remote and classic pad readers.
inline constexpr std::uint32_t kBtnZ1 = 0x0002; // pad Z, remote 1
inline constexpr std::uint32_t kBtnL = 0x0004;
inline constexpr std::uint32_t kBtnR = 0x0008;
inline constexpr std::uint32_t kBtnYB = 0x0010; // pad Y, remote B
inline constexpr std::uint32_t kBtnX = 0x0020;
inline constexpr std::uint32_t kBtnA = 0x0040;
inline constexpr std::uint32_t kBtnBMinus = 0x0080; // pad B, remote minus
inline constexpr std::uint32_t kBtn2 = 0x0100;
inline constexpr std::uint32_t kBtnC = 0x0200;
inline constexpr std::uint32_t kBtnZ = 0x0400; // nunchuk Z
inline constexpr std::uint32_t kBtnStartPlus = 0x0800;
inline constexpr std::uint32_t kBtnPadUp = 0x1000;
inline constexpr std::uint32_t kBtnPadRight = 0x2000;
inline constexpr std::uint32_t kBtnPadDown = 0x4000;
inline constexpr std::uint32_t kBtnPadLeft = 0x8000;
inline constexpr std::uint32_t kBtnStickUp = 0x10000;
inline constexpr std::uint32_t kBtnStickRight = 0x20000;
inline constexpr std::uint32_t kBtnStickDown = 0x40000;
inline constexpr std::uint32_t kBtnStickLeft = 0x80000;
inline constexpr std::uint32_t kBtnCStickUp = 0x100000;
inline constexpr std::uint32_t kBtnCStickRight = 0x200000;
inline constexpr std::uint32_t kBtnCStickDown = 0x400000;
inline constexpr std::uint32_t kBtnCStickLeft = 0x800000;
inline constexpr std::uint32_t kBtnStick0Bits = 0xF0000;
inline constexpr std::uint32_t kBtnStick1Bits = 0xF00000;

// Status flags: a good read sets all three; bit 1 is "data valid".
inline constexpr std::uint32_t kCtrlConnected = 0x1;
inline constexpr std::uint32_t kCtrlValid = 0x2;
inline constexpr std::uint32_t kCtrlReady = 0x4;

// Filter id that ignores every filter.
inline constexpr std::uint32_t kNoFilter = 0xFFFFFFFFu;

struct EControllerData
{
    std::uint32_t rawButtons = 0;
    std::uint32_t prevRawButtons = 0;
    std::uint32_t down = 0;
    std::uint32_t prevDown = 0;
    std::uint32_t up = 0;
    std::uint32_t prevUp = 0;
    std::uint32_t pressed = 0;
    std::uint32_t prevPressed = 0;
    std::uint32_t released = 0;
    std::uint32_t prevReleased = 0;
    float stick[2][2] = {};
    float prevStick[2][2] = {};
    float change[2][2] = {};
    float prevChange[2][2] = {};
    EVec2 pointer;
    bool oneShotLatch = false;
    // Every button held at the read, those that the button word counts only
    // in the frame they go down among them: what a player holding a
    // combination for seconds is doing.
    std::uint32_t held = 0;
};

// A game command bound to a button combination; a command may have several.
struct EBtnToCmdAssoc
{
    std::uint32_t command;
    std::uint32_t buttons;
    // Orders by command id, unsigned.
    static bool CompareControllerCommands(const EBtnToCmdAssoc& a, const EBtnToCmdAssoc& b)
    {
        return a.command < b.command;
    }
};

class EController
{
public:
    using MaskGetter = std::uint32_t (EController::*)(std::uint32_t filter) const;

    static constexpr int kMaxFilters = 32;
    static constexpr std::uint8_t kInitialRepeatDelay = 10;
    static constexpr std::uint8_t kRepeatInterval = 3;

    EController();
    virtual ~EController();
    EController(const EController&) = delete;
    EController& operator=(const EController&) = delete;

    virtual std::uint32_t GetStatusFlags() const { return mStatusFlags; }
    virtual bool IsStable() const { return (mStatusFlags & kCtrlValid) != 0; }
    // True for every console controller: it can rumble.
    virtual bool IsConsoleController() const { return false; }
    virtual bool VibrateMotorOne(float strength);
    virtual bool VibrateMotorOne(float strength, float seconds);
    virtual bool VibrateMotorTwo(float strength);
    virtual bool VibrateMotorTwo(float strength, float seconds);
    virtual bool VibrateAll(float s1, float s2);
    virtual bool VibrateAll(float s1, float s2, float t1, float t2);
    virtual bool StopMotorOne();
    virtual bool StopMotorOne(float seconds);
    virtual bool StopMotorTwo();
    virtual bool StopMotorTwo(float seconds);
    virtual bool StopVibration();
    virtual bool UpdateVibration();
    virtual bool IsMotorOneActive() const { return mMotorOneStrength > 0.0f; }
    virtual bool IsMotorTwoActive() const { return mMotorTwoStrength > 0.0f; }
    virtual void PauseMotors();
    virtual void ResumeMotors();
    virtual void Flush();
    // The frame snapshot: the application data becomes the system data, and
    // auto-repeat advances.
    virtual void Update();

    int GetId() const { return mId; }

    // Queries on the frame snapshot, seen through a filter: kNoFilter sees
    // everything; a registered id hides what the filters above it hold; 0 or
    // an unknown id hides what every filter holds.
    std::uint32_t GetBtnDownMask(std::uint32_t filter) const;
    std::uint32_t GetBtnUpMask(std::uint32_t filter) const;
    std::uint32_t GetBtnPressedMask(std::uint32_t filter) const;
    std::uint32_t GetBtnReleasedMask(std::uint32_t filter) const;
    std::uint32_t GetBtnRepeatMask(std::uint32_t filter) const;
    // The buttons held, whether or not the button word still shows them.
    std::uint32_t GetBtnHeldMask(std::uint32_t filter) const;
    bool GetBtnDownAny(std::uint32_t buttons, std::uint32_t filter);
    bool GetBtnPressedAny(std::uint32_t buttons, std::uint32_t filter);
    bool GetBtnReleasedAny(std::uint32_t buttons, std::uint32_t filter);
    // One-shot answers need the frame's one-shot latch clear, and set it.
    bool GetBtnResult(std::uint32_t mask, bool oneShot, std::uint32_t required);
    bool GetBtnResultAny(std::uint32_t mask, bool oneShot, std::uint32_t required);
    // True when a combination of the command shares a bit with anyMask and
    // lies wholly inside allMask (pass the pressed and the down masks: the
    // last button of a combination goes down while the others are held).
    bool GetCmdResult(std::uint32_t command, std::uint32_t anyMask, std::uint32_t allMask, bool oneShot);
    std::uint32_t GetCmdButtonMask(std::uint32_t command) const;
    std::uint32_t GetRawButtons() const { return mApp.rawButtons; }

    float GetStick(int stick, int axis, std::uint32_t filter) const;
    float GetLastStick(int stick, int axis, std::uint32_t filter) const;
    bool StickMoved(int stick, float threshold, std::uint32_t filter) const;
    int GetDirectionModifier(int stick, int axis) const;
    void SetDirectionModifier(int stick, int axis, int modifier);
    bool AreAxesSwapped(int stick) const;
    void SetAxesSwapped(int stick, bool swapped);
    void GetControllerCursorPosition(EVec2* position) const;
    bool IsInUse() const;

    // Sorts the caller's table in place by command id and keeps it.
    void SetCommandMap(EBtnToCmdAssoc* table, int count);

    // Filters. AddFilter answers the new id, or 0 when 32 filters exist;
    // the name is only for the caller's reading.
    std::uint32_t AddFilter(std::uint32_t buttons, const char* name, std::uint32_t priority);
    void RemoveFilter(std::uint32_t id);
    void ClearAllFilters();
    void AddBtnToFilter(std::uint32_t id, std::uint32_t buttons);
    void RemoveBtnFromFilter(std::uint32_t id, std::uint32_t buttons);
    void AddCmdToFilter(std::uint32_t id, std::uint32_t command);
    void RemoveCmdFromFilter(std::uint32_t id, std::uint32_t command);
    int GetFilterIndex(std::uint32_t id) const;
    std::uint32_t GetFilterMask(std::uint32_t id) const;
    int GetFilterCount() const { return mTopFilter + 1; }

    // Written by the hardware readers.
    void ClearAllData();
    void ClearAppData(bool valid);
    void ResetControllerData(bool valid);
    void UpdateButtonData(std::uint32_t raw);
    // Buttons held beyond the button word (the remote's press-only ones).
    void UpdateHeldData(std::uint32_t held);
    void UpdateStickData(int stick, int axis, float value);
    void UpdateCursorData(float x, float y);

    const EControllerData& GetAppData() const { return mApp; }
    const EControllerData& GetSystemData() const { return mSystem; }
    std::uint32_t GetRepeatMask() const { return mRepeatMask; }
    float GetMotorOneStrength() const { return mMotorOneStrength; }
    float GetMotorTwoStrength() const { return mMotorTwoStrength; }
    float GetMotorOneTime() const { return mMotorOneTime; }
    float GetMotorTwoTime() const { return mMotorTwoTime; }
    void SetRumbleEnabled(bool enabled) { mRumbleEnabled = enabled; }

    static int _nCtrlPads;

protected:
    std::uint32_t HiddenMask(std::uint32_t filter) const;
    int FindFirstCommand(std::uint32_t command) const;
    bool TakeOneShot(bool oneShot);
    void SetStatusFlags(std::uint32_t flags) { mStatusFlags = flags; }

    struct FilterRecord
    {
        std::uint32_t id = 0;
        std::uint32_t priority = 0;
        std::uint32_t mask = 0;
    };

    int mId;
    std::uint32_t mStatusFlags = 0;
    int mTopFilter = -1;
    FilterRecord mFilters[kMaxFilters];
    bool mAxesSwapped[2] = {false, false};
    int mDirectionModifier[2][2] = {{1, 1}, {1, 1}};
    EBtnToCmdAssoc* mCommands = nullptr;
    int mCommandCount = 0;
    std::uint32_t mRepeatMask = 0;
    std::uint8_t mRepeatCountdown[32];
    std::uint8_t mInitialRepeatDelay = kInitialRepeatDelay;
    std::uint8_t mRepeatInterval = kRepeatInterval;
    float mMotorOneStrength = 0.0f;
    float mMotorTwoStrength = 0.0f;
    float mMotorOneTime = 0.0f;
    float mMotorTwoTime = 0.0f;
    float mSavedMotors[4] = {};
    bool mRumbleEnabled = true;
    EControllerData mSystem;
    EControllerData mApp;

    static std::uint32_t s_nextFilterId;
};
