#include "simulation/person/presentation/PresentationRules.h"

unsigned int GetNeedsCommodityKind(unsigned int slot)
{
    // Hunger, Energy, Social, Bladder, Hygiene, Fun.
    static constexpr unsigned int kKinds[] = {0x01000001, 0x01000002, 0x0100000B, 0x01000000, 0x01000003, 0x01000004};
    return slot < 6 ? kKinds[slot] : 0;
}
