// A person's trees reach its own handlers first: opcodes 3 to 81 look up a
// dense table, and an opcode without a person handler is an object
// primitive like any other object's.
#include "simulation/objects/primitives/ObjectHandlers.h"
#include "simulation/person/person/cXPerson.h"

#include <array>
#include <utility>

namespace
{

using PersonHandler = int (cXPerson::*)(StackElem*, XPrimParam*);

constexpr short kFirstPersonOpcode = 3;
constexpr short kLastPersonOpcode = 81;
// A person never answers the object's opcode 38: it is an error without a code.
constexpr short kNoPersonPrimitive = 38;

constexpr PersonHandler kPersonHandlers[kLastPersonOpcode - kFirstPersonOpcode + 1] = {
    &cXPerson::TryFindBestAction,      // 3 find best action
    nullptr,                           // 4
    nullptr,                           // 5
    &cXPerson::TryChangeSuit,          // 6 change suit
    nullptr,                           // 7
    nullptr,                           // 8
    nullptr,                           // 9
    nullptr,                           // 10
    nullptr,                           // 11
    nullptr,                           // 12
    nullptr,                           // 13
    nullptr,                           // 14
    nullptr,                           // 15
    nullptr,                           // 16
    &cXPerson::TryIdleForInput,        // 17 idle for input
    nullptr,                           // 18
    nullptr,                           // 19
    nullptr,                           // 20
    nullptr,                           // 21
    &cXPerson::TryLookTowards,         // 22 look towards
    nullptr,                           // 23
    nullptr,                           // 24
    nullptr,                           // 25
    nullptr,                           // 26
    &cXPerson::TryGotoRelative,        // 27 go to relative position
    nullptr,                           // 28
    &cXPerson::TrySetCommodityDelta,   // 29 set commodity delta
    &cXPerson::TryGosubFoundAction,    // 30 gosub found action
    nullptr,                           // 31
    nullptr,                           // 32
    nullptr,                           // 33
    nullptr,                           // 34
    nullptr,                           // 35
    nullptr,                           // 36
    &cXPerson::TryTestInteractingWith, // 37 test interacting with
    nullptr,                           // 38 (answered below)
    nullptr,                           // 39
    nullptr,                           // 40
    nullptr,                           // 41
    nullptr,                           // 42
    nullptr,                           // 43
    &cXPerson::TryAnimate,             // 44 animate
    &cXPerson::TryGotoRoutingSlot,     // 45 go to routing slot
    nullptr,                           // 46
    nullptr,                           // 47
    nullptr,                           // 48
    nullptr,                           // 49
    nullptr,                           // 50
    nullptr,                           // 51
    nullptr,                           // 52
    nullptr,                           // 53
    nullptr,                           // 54
    nullptr,                           // 55
    nullptr,                           // 56
    nullptr,                           // 57
    nullptr,                           // 58
    nullptr,                           // 59
    nullptr,                           // 60
    nullptr,                           // 61
    &cXPerson::TrySocialMode,          // 62 social mode
    nullptr,                           // 63
    &cXPerson::TryIdleAnimate,         // 64 idle animate
    nullptr,                           // 65
    nullptr,                           // 66
    nullptr,                           // 67
    nullptr,                           // 68
    nullptr,                           // 69
    nullptr,                           // 70
    &cXPerson::TryFollowTavs,          // 71 follow
    nullptr,                           // 72
    &cXPerson::TryCommodityLookup,     // 73 commodity lookup
    &cXObject::TrySpawnMoodlet,        // 74 spawn moodlet (the object's)
    nullptr,                           // 75
    nullptr,                           // 76
    nullptr,                           // 77
    nullptr,                           // 78
    nullptr,                           // 79
    &cXPerson::TryGotoPosition,        // 80 go to position
    &cXObject::TryHasLifetimeReward,   // 81 has lifetime reward (the object's)
};

// Every opcode of the object's table in one: the person's handler where it
// has one, else the object's.
constexpr bool HasPersonHandler(int opcode)
{
    return opcode >= kFirstPersonOpcode && opcode <= kLastPersonOpcode &&
           kPersonHandlers[opcode - kFirstPersonOpcode] != nullptr;
}
constexpr bool HasHandler(int opcode)
{
    return HasPersonHandler(opcode) || kObjectHandlers[opcode] != nullptr;
}
static_assert(kLastPersonOpcode < cXObject::kOpcodeCount, "the merged table covers every person opcode");

// A primitive is one look-up and one plain call: each opcode's handler is
// called from a function of its own, which knows it at compile time, so the
// dispatch pays no member-pointer adjustment or virtual test.
using PersonCall = int (*)(cXPerson&, StackElem*, XPrimParam*);

template <int Opcode>
int CallHandler(cXPerson& person, StackElem* frame, XPrimParam* operands)
{
    if constexpr (HasPersonHandler(Opcode))
    {
        constexpr PersonHandler handler = kPersonHandlers[Opcode - kFirstPersonOpcode];
        return (person.*handler)(frame, operands);
    }
    else
    {
        constexpr ObjectPrimitiveHandler handler = kObjectHandlers[Opcode];
        return (static_cast<cXObject&>(person).*handler)(frame, operands);
    }
}

template <int... Opcodes>
constexpr std::array<PersonCall, sizeof...(Opcodes)> MakeCalls(std::integer_sequence<int, Opcodes...>)
{
    std::array<PersonCall, sizeof...(Opcodes)> calls{};
    ((calls[Opcodes] =
          [] {
              if constexpr (HasHandler(Opcodes))
                  return &CallHandler<Opcodes>;
              else
                  return static_cast<PersonCall>(nullptr);
          }()),
     ...);
    return calls;
}
constexpr auto kCalls = MakeCalls(std::make_integer_sequence<int, cXObject::kOpcodeCount>());

} // namespace

int cXPerson::TryElement(StackElem* frame, short opcode, XPrimParam* operands)
{
    // Opcode 38 has no handler in either table, so it is told apart only
    // where the look-up found none.
    if (static_cast<unsigned short>(opcode) < cXObject::kOpcodeCount)
    {
        if (const PersonCall call = kCalls[static_cast<unsigned short>(opcode)])
            return call(*this, frame, operands);
    }
    if (opcode == kNoPersonPrimitive)
        return kPrimError;
    // No handler: the object's dispatch raises the error.
    return cXObject::TryElement(frame, opcode, operands);
}
