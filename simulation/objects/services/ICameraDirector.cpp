/*
 * Routes camera calls to the installed director, or to a static idle one while none is set.
 */
#include "simulation/objects/services/ICameraDirector.h"

namespace
{
ICameraDirector s_idle;
ICameraDirector* s_director = nullptr;
} // namespace

ICameraDirector::~ICameraDirector() = default;

ICameraDirector& GetCameraDirector()
{
    return s_director ? *s_director : s_idle;
}

void SetCameraDirector(ICameraDirector* director)
{
    s_director = director;
}

ICameraDirector* GetInstalledCameraDirector()
{
    // Null here lets callers tell an idle fallback from an installed director.
    return s_director;
}
