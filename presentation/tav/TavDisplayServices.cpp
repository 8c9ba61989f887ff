#include "presentation/tav/TavDisplayServices.h"

#include "engine/core/EApp.h"
#include "engine/core/EEngine.h"
#include "engine/core/EGraphics.h"

namespace
{

// The frame activity the skin changes count under.
constexpr int kSkinChangeActivity = 3;

TavDisplayServices gDefault;
TavDisplayServices* gpServices = &gDefault;

} // namespace

TavDisplayServices::~TavDisplayServices() = default;

unsigned int TavDisplayServices::GetSkinChangeStarts()
{
    return _pApp ? _pApp->GetFrameActivityCount(kSkinChangeActivity) : mStarts;
}

void TavDisplayServices::CountSkinChangeStart()
{
    if (_pApp)
        _pApp->IncrementFrameActivityCount(kSkinChangeActivity);
    else
        ++mStarts;
}

// Without a catalogue to keep it, the picture is let go at once.
void TavDisplayServices::SetThumbnail(ObjSelector*, ETexture* image)
{
    if (image && _pGfx)
        _pGfx->Destroy(image);
}

float TavDisplayServices::GetFrameTime()
{
    return _dt;
}

TavDisplayServices& GetTavDisplayServices()
{
    return *gpServices;
}

void SetTavDisplayServices(TavDisplayServices* services)
{
    gpServices = services ? services : &gDefault;
}
