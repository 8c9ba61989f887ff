/*
 * Holds the one pointer through which callers reach the installed services, falling back to an
 * inert base object when it is null.
 */
#include "game/states/FrontEndServices.h"

namespace
{
FrontEndServices gNone;
FrontEndServices* gServices = nullptr;
} // namespace

void SetFrontEndServices(FrontEndServices* services)
{
    // The object is borrowed and not deleted here, so it must outlive its installation.
    gServices = services;
}

const char* FrontEndServices::TitleLogoName(int language)
{
    switch (language)
    {
    case 2:
        return "wii_start_screen_logo_fre_s";
    case 3:
        return "wii_start_screen_logo_ger_s";
    case 4:
        return "wii_start_screen_logo_ita_s";
    case 5:
        return "wii_start_screen_logo_spa_s";
    case 6:
        return "wii_start_screen_logo_dut_s";
    default:
        return "wii_start_screen_logo_eng_s";
    }
}

FrontEndServices& GetFrontEndServices()
{
    return gServices ? *gServices : gNone;
}
