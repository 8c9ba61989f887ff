#include "game/states/FrontEndServices.h"

namespace
{
FrontEndServices gNone;
FrontEndServices* gServices = nullptr;
} // namespace

void SetFrontEndServices(FrontEndServices* services)
{
    gServices = services;
}

FrontEndServices& GetFrontEndServices()
{
    return gServices ? *gServices : gNone;
}
