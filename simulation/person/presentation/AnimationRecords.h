// What the person's primitives and animation lookups hand the animation
// subsystem: the operand blocks of the animate and idle-animate primitives,
// suits (props) and their tables, and the social animation sets. Until the
// animation subsystem arrives the tables are headless: a prop table and a
// social animation set hold what was registered with them.
#pragma once

#include "simulation/base/common/SimCoreStatics.h"
#include "simulation/base/tree/BehaviorTree.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

// The animate primitive's operand block.
class AnimateNewParam
{
public:
    // Behaviours that animate an object rather than the person: this object
    // and the stack object.
    static constexpr int kBehaviorThisObject = 7;
    static constexpr int kBehaviorStackObject = 8;

    explicit AnimateNewParam(const XPrimParam& operands) : mOperands(operands) {}

    static constexpr int kBehaviorNormal = 0;
    static constexpr int kBehaviorBackgroundIdle = 1;
    static constexpr int kBehaviorCarry = 2;
    static constexpr int kBehaviorOverrideCarry = 3;
    static constexpr int kBehaviorFX = 4;
    static constexpr int kBehaviorCarryBlended = 5;
    static constexpr int kBehaviorAlgorithmicIdle = 6;
    // Sources of the animation.
    static constexpr int kSourceObject = 0;
    static constexpr int kSourceGlobal = 1;
    static constexpr int kSourcePersonStock = 2;
    static constexpr int kSourceMisc = 3;
    // The object table index that names the social animation table.
    static constexpr int kSocialTableIndex = 5;
    // The overlay and socialisation bytes hold 255 when unused.
    static constexpr int kUnused = 255;

    short GetAnimIndex() const { return mOperands.GetShort(0); }
    int GetEventLocal() const { return mOperands.bytes[2]; }
    bool GetMirrored() const { return (mOperands.bytes[3] & 0x80) != 0; }
    bool GetBackwards() const { return (mOperands.bytes[5] & 0x2) != 0; }
    bool GetUseLocalForEvents() const { return (mOperands.bytes[5] & 0x20) != 0; }
    bool GetPreloadOnly() const { return (mOperands.bytes[5] & 0x80) != 0; }
    signed char GetSyncObject() const { return mOperands.GetSByte(7); }
    bool GetPlayOverlay() const { return mOperands.bytes[8] != kUnused && (mOperands.bytes[8] & 0x1) != 0; }
    bool GetStopOverlay() const { return mOperands.bytes[8] != kUnused && (mOperands.bytes[8] & 0x2) != 0; }
    bool GetSocialization() const { return mOperands.bytes[9] != kUnused && (mOperands.bytes[9] & 0x1) != 0; }
    unsigned char GetOwnerCombo() const { return mOperands.bytes[10]; }
    // An extended behaviour in byte 3 counts from 3; otherwise bits 0 and 4
    // of byte 5 make the behaviour.
    int GetBehavior() const
    {
        const int extended = mOperands.bytes[3] & 0x7F;
        if (extended != 0)
            return extended + 3;
        const int flags = mOperands.bytes[5];
        return (flags & 0x1) + 2 * ((flags >> 4) & 0x1);
    }
    signed char GetSource() const { return mOperands.GetSByte(4); }
    bool GetUsesStackVar() const { return (mOperands.bytes[5] & 0x4) != 0; }
    signed char GetTableIndex() const { return mOperands.GetSByte(6); }

private:
    const XPrimParam& mOperands;
};

// The idle-animate primitive's operand block.
class IdleAnimateParam
{
public:
    static constexpr int kFlagAnimFromStackVar = 0x2;
    static constexpr int kFlagLiteralLoopCount = 0x10;
    enum Behaviour
    {
        kPlayOnce = 0,
        kCountCalls = 1,
        kCountRuns = 2,
    };

    explicit IdleAnimateParam(const XPrimParam& operands) : mOperands(operands) {}

    short GetAnimIndex() const { return mOperands.GetShort(0); }
    signed char GetSyncObject() const { return mOperands.GetSByte(2); }
    signed char GetLoopParam() const { return mOperands.GetSByte(3); }
    signed char GetSource() const { return mOperands.GetSByte(4); }
    int GetFlags() const { return mOperands.bytes[5]; }
    bool GetBackwards() const { return (mOperands.bytes[5] & 0x1) != 0; }
    bool GetUsesStackVarForAnimID() const { return (mOperands.bytes[5] & kFlagAnimFromStackVar) != 0; }
    // The algorithmic idle shares its bit with the animate record's
    // stack-variable bit.
    bool GetUsesStackVar() const { return (mOperands.bytes[5] & 0x4) != 0; }
    bool GetUseIdleOverlays() const { return (mOperands.bytes[5] & 0x8) != 0; }
    int GetAnimTableIndex() const { return (mOperands.bytes[5] >> 5) & 0x7; }
    signed char GetBehaviour() const { return mOperands.GetSByte(6); }
    signed char GetBehavior() const { return GetBehaviour(); }
    int GetLiteralLoopCount() const { return mOperands.bytes[7]; }

private:
    const XPrimParam& mOperands;
};

// A social animation set: the animation for each pair of person types, by
// key byte, in stored order.
struct SocialAnimationSet
{
    std::vector<std::pair<unsigned char, AnimRef>> entries;
};

// The loaded social animation sets by resource id; the headless manager
// holds the sets added to it.
class SocialAnimationSetManager
{
public:
    virtual ~SocialAnimationSetManager() = default;
    // Null when the set is not loaded.
    virtual const SocialAnimationSet* GetRef(unsigned int id) const;
    void Add(unsigned int id, SocialAnimationSet set) { mSets[id] = std::move(set); }
    void Clear() { mSets.clear(); }

    static SocialAnimationSetManager& Get();
    // Null restores the headless manager.
    static void Set(SocialAnimationSetManager* manager);

private:
    std::map<unsigned int, SocialAnimationSet> mSets;
};
