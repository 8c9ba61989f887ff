/*
 * Keeps one process-wide hook pointer, never null and not owned; an installed hook must outlive
 * its use.
 */
#include "simulation/objects/services/BirthHook.h"

BirthHook::~BirthHook() = default;

namespace
{
BirthHook s_defaultHook;
BirthHook* s_hook = &s_defaultHook;
} // namespace

BirthHook& GetBirthHook()
{
    return *s_hook;
}

void SetBirthHook(BirthHook* hook)
{
    s_hook = hook ? hook : &s_defaultHook;
}
