// Host stand-in for the console's home-button menu library: a small menu of
// the buttons its layout file lists (back to the game, the console's menu,
// reset), drawn as quads over whatever the game left on the screen, chosen
// with the remote's pointer and A, or closed with HOME (back to the game).
// Its files are the program's own (HBMFiles.h).
#pragma once

#include "platform/wpad/WPAD.h"

#include <cstdint>
#include <string>

// What the menu answers: -1 while it is open, else the chosen button's
// number (0 is back to the game).
using HBMSelectBtnNum = std::int32_t;
inline constexpr HBMSelectBtnNum HBM_SELECT_NULL = -1;
inline constexpr HBMSelectBtnNum HBM_SELECT_HOMEBTN = 0;
inline constexpr HBMSelectBtnNum HBM_SELECT_BTN1 = 1;
inline constexpr HBMSelectBtnNum HBM_SELECT_BTN2 = 2;

using HBMSoundCallback = std::int32_t (*)(std::int32_t event, std::int32_t number);

struct HBMDataInfo
{
    void* layoutBuf = nullptr;
    void* spkSeBuf = nullptr;
    void* msgBuf = nullptr;
    void* configBuf = nullptr;
    void* mem = nullptr;
    HBMSoundCallback sound_callback = nullptr;
    std::int32_t backFlag = 0;
    std::int32_t region = 0;
    std::int32_t cursor = 0;
    std::int32_t messageFlag = 0;
    std::uint32_t configBufSize = 0;
    std::uint32_t memSize = 0;
    float frameDelta = 1.0f;
    float adjustX = 1.0f;
    float adjustY = 1.0f;
    void* pAllocator = nullptr;
    // Host: the layout's length, which the library checks its reading
    // against.
    std::uint32_t layoutSize = 0;
};

struct HBMKPadData
{
    KPADStatus* kpad = nullptr; // the newest read-out, or none
    float posX = 0.0f;
    float posY = 0.0f;
    std::uint32_t use_devtype = 0;
};

struct HBMControllerData
{
    HBMKPadData wiiCon[WPAD_MAX_CONTROLLERS];
};

// Takes the data (kept, not copied). A layout the menu cannot show is
// reported once; such a menu closes as soon as it is asked, back to the game.
void HBMCreate(const HBMDataInfo* info);
void HBMDelete();
// Opens the menu afresh: nothing chosen, nothing pointed at.
void HBMInit();
// One frame of the menu with the remotes' read-outs; the answer as above.
HBMSelectBtnNum HBMCalc(const HBMControllerData* controllers);
// Draws the menu with the projection and matrices the caller set.
void HBMDraw();
HBMSelectBtnNum HBMGetSelectBtnNum();
void HBMSetAdjustFlag(bool wide);
void HBMCreateSound(void* soundData, void* memBuf, std::uint32_t memSize);
void HBMDeleteSound();
void HBMUpdateSound();

// ---------------------------------------------------------------------------
// Host controls

bool HBMHostIsCreated();
bool HBMHostIsSoundCreated();
bool HBMHostGetAdjustFlag();
std::int32_t HBMHostGetRegion();
// The button the pointer is over (its index in the layout), -1 when none.
std::int32_t HBMHostGetHover();
// Why the layout was refused; empty when it was not.
std::string HBMHostGetError();
void HBMHostReset();
