/*
 * Keeps the current shell services behind a pointer that is never null: clearing it falls back to
 * the headless instance.
 */
#include "presentation/objects/ShellServices.h"

namespace
{
ShellServices gHeadless;
ShellServices* gServices = &gHeadless;
} // namespace

ShellServices::~ShellServices() = default;

ShellPlacement ShellServices::GetPlacement(const IShellModel&)
{
    return {};
}

ShellServices& GetShellServices()
{
    return *gServices;
}

void SetShellServices(ShellServices* services)
{
    gServices = services ? services : &gHeadless;
}
