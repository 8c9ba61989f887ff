// What the Key and Mouse objects read of the input side: the event the
// interpreter is dispatching and the animation target's listener sets and
// stick tables. The interpreter and the animation target own these; they
// fill the two records below when they are the ones being served, and until
// then Key answers from the null event and the listener methods find no set.
#pragma once

#include "uiplayer/object/builtin/VurValueSet.h"

#include <cstdint>

class VurValue;

// One queued input, two words. The first packs the kind in bits 0-1: 0 a
// pointer position (y unsigned in bits 2-16, x signed in bits 17-31), 1 an
// event (device in bits 2-9, 1 being the pointer, state in bits 10-16, the
// input type as a signed 15-bit number in bits 17-31). The second is the
// controller the input came from, 0 to 3.
struct VurInput
{
    std::uint32_t word = 0;
    std::uint32_t controller = 0;

    static constexpr std::uint32_t kKindPosition = 0;
    static constexpr std::uint32_t kKindEvent = 1;

    static VurInput Make(int device, int state, int type, std::uint32_t controller = 0)
    {
        VurInput input;
        input.word = kKindEvent | ((static_cast<std::uint32_t>(device) & 0xffu) << 2) |
                     ((static_cast<std::uint32_t>(state) & 0x7fu) << 10) | (static_cast<std::uint32_t>(type) << 17);
        input.controller = controller;
        return input;
    }
    static VurInput MakePosition(int x, int y, std::uint32_t controller = 0)
    {
        VurInput input;
        input.word =
            kKindPosition | ((static_cast<std::uint32_t>(y) & 0x7fffu) << 2) | (static_cast<std::uint32_t>(x) << 17);
        input.controller = controller;
        return input;
    }

    int Presence() const { return static_cast<int>(word & 3u); }
    bool IsPosition() const { return Presence() == static_cast<int>(kKindPosition); }
    int Source() const { return static_cast<int>((word >> 2) & 0xffu); }
    int State() const { return static_cast<int>((word >> 10) & 0x7fu); }
    int Code() const { return static_cast<std::int32_t>(word) >> 17; }
    int X() const { return static_cast<std::int32_t>(word) >> 17; }
    int Y() const { return static_cast<int>((word >> 2) & 0x7fffu); }

    bool operator==(const VurInput& other) const { return word == other.word && controller == other.controller; }
};

// No input.
inline constexpr VurInput gNullInput{};

// Input codes of the two sticks.
constexpr int kVurInputLeftStick = 501;
constexpr int kVurInputRightStick = 502;

// A stick's reading for one source: its first two floats are x and y.
struct VurStickRecord
{
    float x = 0.0f;
    float y = 0.0f;
};

// The event being dispatched; the interpreter sets it around each handler it
// runs for an input and puts the null event back after.
extern VurInput gVurCurrentInput;

// The animation target's side, filled by the target being served.
struct VurInputSide
{
    VurValueSet<VurValue*>* keyListeners = nullptr;
    VurValueSet<VurValue*>* mouseListeners = nullptr;
    // The left (501) or right (502) stick record of a controller; null for
    // none.
    const VurStickRecord* (*stickRecord)(int controller, int code) = nullptr;
};
extern VurInputSide gVurInputSide;
