// The operand record of the balloon primitive: four big-endian words.
#pragma once

#include "simulation/base/tree/BehaviorTree.h"

struct SetBalloonParam
{
    short word0 = 0;
    short word1 = 0;
    short duration = 0;
    short word3 = 0;

    SetBalloonParam() = default;
    explicit SetBalloonParam(const XPrimParam& block)
        : word0(block.GetShort(0)), word1(block.GetShort(1)), duration(block.GetShort(2)), word3(block.GetShort(3))
    {
    }

    bool GetOverStackObject() const { return (word0 & 0x1) != 0; }
    // The local holding the id of the object a group-7 index-2 balloon
    // pictures. The field as stored only ever decodes to multiples of 16.
    int GetLocalNum() const { return (static_cast<unsigned short>(word0) >> 1) & 0x3F0; }
    int GetIndex() const { return static_cast<unsigned short>(word1) & 0xFF; }
    int GetGroup() const { return (static_cast<unsigned short>(word1) >> 8) & 0xFF; }
    int GetType() const { return static_cast<unsigned short>(word3) & 0xFF; }
    bool GetShowWhenInactive() const { return (word3 & 0x100) != 0; }
    bool GetShowNotSign() const { return (word3 & 0x200) != 0; }
    bool GetReverse() const { return (word3 & 0x400) != 0; }
    bool GetDurationIsInLoops() const { return (word3 & 0x800) != 0; }
    bool GetOffsetByTemp0() const { return (word3 & 0x1000) != 0; }
    bool GetBlinkOption() const { return (word3 & 0x2000) != 0; }
};
