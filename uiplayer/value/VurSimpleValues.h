// The small values that live outside the collector: the undefined value, the
// two booleans, numbers recycled through free lists, and the preallocated
// register and constant-table references of the interpreter. The shared ones
// are never counted: their count stands at 4095 and their AddRef and Release
// do nothing.
#pragma once

#include "uiplayer/value/VurValue.h"

#include <cstdint>

class VurNone : public VurValueNoGC
{
public:
    // Made through Create or Initialize; public for the pools' placement.
    VurNone();
    static bool Initialize();
    static void Shutdown();

    friend struct VurSimpleValueOps;
};

// The one undefined value, null before start-up.
extern VurNone* gpUndefinedValue;

class VurBoolean : public VurValueNoGC
{
public:
    // Made through Create or Initialize; public for the pools' placement.
    explicit VurBoolean(bool value);
    // The false value, then the true one, unless both exist already.
    static bool Initialize();
    static void Shutdown();
    // The true value for 1, the false value for anything else.
    static VurBoolean* Create(int value);
    bool Value() const { return mValue != 0; }

private:
    std::uint8_t mValue;
    friend struct VurSimpleValueOps;
};

// Numbers: a destroyed one goes on its class's free list, whose link shares
// the number's own field, and Create takes from there first.
class VurFloat : public VurValueNoGC
{
public:
    // Made through Create or Initialize; public for the pools' placement.
    explicit VurFloat(float value);
    static VurFloat* Create(float value);
    static void ClearPool();
    static int FreeCount();
    float Value() const { return mValue; }

private:
    static void Destroy(VurValue* self);
    union
    {
        float mValue;
        VurFloat* mNextFree;
    };
    static VurFloat* spFirstFree;
    friend struct VurSimpleValueOps;
};

class VurInteger : public VurValueNoGC
{
public:
    // Made through Create or Initialize; public for the pools' placement.
    explicit VurInteger(std::int32_t value);
    static VurInteger* Create(std::int32_t value);
    static void ClearPool();
    static int FreeCount();
    std::int32_t Value() const { return mValue; }

private:
    static void Destroy(VurValue* self);
    union
    {
        std::int32_t mValue;
        VurInteger* mNextFree;
    };
    static VurInteger* spFirstFree;
    friend struct VurSimpleValueOps;
};

// A reference to entry i of the movie's constant table, one shared value per
// index.
class VurLookup : public VurValueNoGC
{
public:
    // Made through Create or Initialize; public for the pools' placement.
    explicit VurLookup(std::uint32_t index);
    static std::int32_t s_nMaxLookups;
    static bool Initialize();
    static void Shutdown();
    // Null without a table or for an index not below its size.
    static VurLookup* Create(std::uint32_t index);
    std::uint32_t Index() const { return mIndex; }

private:
    std::uint32_t mIndex;
    friend struct VurSimpleValueOps;
};

// A register number of the interpreter, one shared value per register.
class VurRegister : public VurValueNoGC
{
public:
    // Made through Create or Initialize; public for the pools' placement.
    explicit VurRegister(std::uint32_t index);
    static std::int32_t s_nMaxRegisters;
    static bool Initialize();
    static void Shutdown();
    static VurRegister* Create(std::uint32_t index);
    std::uint32_t Index() const { return mIndex; }

private:
    std::uint32_t mIndex;
    friend struct VurSimpleValueOps;
};

// Installs the operations of the simple value types.
void VurRegisterSimpleValueOps();
