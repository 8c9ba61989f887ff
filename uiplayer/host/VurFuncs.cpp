/*
 * Holds the player's one callback record and wraps the calls of its optional slots in a test. The
 * slot queries view the record as an array of pointers counted from 1, in the header's numbering.
 * FirstMissingSlot tells whether a filled record is complete, and InstallDefaults closes the one
 * gap it passes over without calling it optional, slot 3.
 */
#include "uiplayer/host/VurFuncs.h"

#include <cstring>

vurhost::VurFuncs gVurFuncs;

namespace vurhost
{

namespace
{

using Slot = void (*)();

Slot SlotOf(const VurFuncs& funcs, int slot)
{
    // Copying the bytes out gives numbered access to members of different pointer types. The slot
    // must be 1 to 43, which IsSlotFilled tests before it comes here.
    Slot slots[kVurFuncsSlots];
    std::memcpy(slots, &funcs, sizeof(slots));
    return slots[slot - 1];
}

} // namespace

VurFuncs::VurFuncs()
{
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
}

bool IsOptionalSlot(int slot)
{
    return slot == 13 || slot == 32 || slot == 33 || slot == 38 || slot == 43;
}

bool IsReservedSlot(int slot)
{
    return slot == 4 || slot == 19 || slot == 35 || slot == 41 || slot == 42;
}

bool IsSlotFilled(const VurFuncs& funcs, int slot)
{
    return slot >= 1 && slot <= kVurFuncsSlots && SlotOf(funcs, slot) != nullptr;
}

// Reserved slots are not exempt: with everything else filled, an empty slot 4 makes this return 4.
int FirstMissingSlot(const VurFuncs& funcs)
{
    for (int slot = 1; slot <= kVurFuncsSlots; ++slot)
    {
        // The sized free is the player's own when the host leaves it.
        if (slot != 3 && !IsOptionalSlot(slot) && !IsSlotFilled(funcs, slot))
            return slot;
    }
    return 0;
}

// The size is dropped, as slot 2 takes none; with slot 2 empty the block is not released.
void _passthruToMemFree(void* memory, unsigned int)
{
    if (gVurFuncs.free)
        gVurFuncs.free(memory);
}

void InstallDefaults(VurFuncs& funcs)
{
    if (!funcs.sizedFree)
        funcs.sizedFree = _passthruToMemFree;
}

void NotifyMovieInstantiated(const char* file, const char* holder)
{
    if (gVurFuncs.movieInstantiated)
        gVurFuncs.movieInstantiated(file, holder, 1);
}

void OfferCustomControl(void* holder, void* control)
{
    if (gVurFuncs.customControlProcess)
        gVurFuncs.customControlProcess(holder, control);
}

void NotifyPreDestruction(void* holder)
{
    if (gVurFuncs.preDestruction)
        gVurFuncs.preDestruction(holder);
}

void NotifyUndefinedVariable(const char* name)
{
    if (gVurFuncs.undefinedVariable)
        gVurFuncs.undefinedVariable(name);
}

void NotifyInstanceCleared(void* holder)
{
    if (gVurFuncs.instanceCleared)
        gVurFuncs.instanceCleared(holder);
}

void SizedFree(void* memory, unsigned int size)
{
    if (gVurFuncs.sizedFree)
        gVurFuncs.sizedFree(memory, size);
    else
        _passthruToMemFree(memory, size);
}

} // namespace vurhost
