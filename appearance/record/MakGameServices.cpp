/*
 * Keeps a pointer to the installed services, which it never deletes, and falls back to one shared
 * headless instance when none is set.
 */
#include "appearance/record/MakGameServices.h"

namespace
{
MakGameServices* gInstalled = nullptr;
} // namespace

MakGameServices& GetMakGameServices()
{
    static MakGameServices headless;
    return gInstalled ? *gInstalled : headless;
}

void SetMakGameServices(MakGameServices* services)
{
    gInstalled = services;
}
