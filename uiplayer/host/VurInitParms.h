// The player's start-up record: fifteen capacities and four flag bytes that
// size the player's tables and stacks. The host builds one with the defaults,
// changes the few it needs, and the player keeps its own copy for the lower
// families to read.
#pragma once

#include <cstdint>

namespace vurhost
{

struct VurInitParmsT
{
    // The defaults; every byte flag clear.
    VurInitParmsT();

    static constexpr int kWords = 15;
    static constexpr int kBytes = 4;

    // Word n by its place, as the families that read it name it.
    enum Word
    {
        kTargetParameter = 0,   // handed to the target, read by nobody below it
        kHolderSetCapacity = 1, // the animation target's instance holders
        kValueSetCapacity = 2,  // the animation target's two value sets
        kActionQueueLength = 3, //
        kIntervalTimers = 4,    //
        kUnread5 = 5,           //
        kNewClipsPerPass = 6,   // also the length of the delayed-release list
        kInputQueueLength = 7,  //
        kOperandStack = 8,      // the interpreter's operand stack
        kOtherStacks = 9,       // each of the interpreter's other value stacks
        kReleaseListCapacity = 10,
        kStringPoolSize = 11,
        kRegisters = 12,
        kLookups = 13,
        kZombieCapacity = 14, // 0: no zombie vector
    };
    enum Byte
    {
        kDefaultMouseWheel = 0,
        kPrintZombieReferences = 1,
        kUnreadByte = 2,
        kHolderSwitch = 3, // read by instance holders as they tick and bind to a class
    };

    std::uint32_t words[kWords];
    std::uint8_t bytes[kBytes];

    std::uint32_t Get(Word word) const { return words[word]; }
    bool Flag(Byte byte) const { return bytes[byte] != 0; }

    // The record the game's host hands over: the defaults with its five changes.
    static VurInitParmsT HostParms();
};

static_assert(sizeof(VurInitParmsT) == 64, "fifteen words and four bytes");

// Copies the given record, or a default one when given none, into the
// player's copy.
void VurCopyInitParms(const VurInitParmsT* parms);

} // namespace vurhost

// The player's copy of the start-up record.
extern vurhost::VurInitParmsT gVurInitParms;
