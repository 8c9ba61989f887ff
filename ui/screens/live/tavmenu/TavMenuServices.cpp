#include "ui/screens/live/tavmenu/TavMenuServices.h"

#include "engine/formats/data/ERQuickdata.h"
#include "game/ETavsApp.h"
#include "game/globals/EGlobal.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/town/record/Neighbor.h"

namespace UI
{

namespace
{

TavMenuServices sTavMenuGameServices;
TavMenuServices* sTavMenuServices = &sTavMenuGameServices;

} // namespace

TavMenuServices::~TavMenuServices() = default;

cXPerson* TavMenuServices::SelectedPerson()
{
    return _globals.GetSelectedPerson();
}

Neighbor* TavMenuServices::GetSelectedRecord()
{
    cXPerson* person = SelectedPerson();
    return person ? person->GetNeighbor() : nullptr;
}

bool TavMenuServices::IsSelectedBaby()
{
    cXPerson* person = SelectedPerson();
    return person && person->IsBaby();
}

std::u16string TavMenuServices::GetUIString(const char* key)
{
    const ELocString text = _globals.GetNewUIString(key, true);
    std::u16string out;
    for (const unsigned short* c = text.c_str(); *c; ++c)
        out.push_back(*c);
    return out;
}

int TavMenuServices::GetCurrentLanguage()
{
    return _quickdataman.GetCurrentLanguage();
}

void TavMenuServices::HoldStreamingRadius(bool open)
{
    ETavsApp* app = ETavsApp::Get();
    if (!app)
        return;
    ViewableRegionMgr& region = app->GetViewableRegionMgr();
    if (open)
        region.ShrinkStreamingRadius();
    region.SetGrowthHeld(open);
}

void SetTavMenuServices(TavMenuServices* services)
{
    sTavMenuServices = services ? services : &sTavMenuGameServices;
}

TavMenuServices& GetTavMenuServices()
{
    return *sTavMenuServices;
}

} // namespace UI
