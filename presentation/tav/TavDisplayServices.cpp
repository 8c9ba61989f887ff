/*
 * Answers a person's display from the application and the overhead when no other services are
 * installed. Callers go through one shared pointer, which starts at a built-in default object, so
 * they need no null test. SetTavDisplayServices swaps the object behind it.
 */
#include "presentation/tav/TavDisplayServices.h"

#include "engine/core/EApp.h"
#include "engine/core/EEngine.h"
#include "engine/core/EGraphics.h"
#include "presentation/overhead/ESpriteRender.h"
#include "presentation/overhead/Glimmet.h"
#include "presentation/tav/ETav.h"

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

// Must choose between application and own counter just as GetSkinChangeStarts does, or starts
// would go uncounted.
void TavDisplayServices::CountSkinChangeStart()
{
    if (_pApp)
        _pApp->IncrementFrameActivityCount(kSkinChangeActivity);
    else
        ++mStarts;
}

EVec3 TavDisplayServices::GetGlimmetColor()
{
    return Glimmet::s_glimmetParms.m_color;
}

bool TavDisplayServices::HoldsGlimmet(const ETav* tav)
{
    const Glimmet* marker = Glimmet::GetGlimmet();
    // The cast moves the pointer to the owner base, so both sides compare the same subobject.
    return tav && marker && marker->GetOwner() == static_cast<const GlimmetOwner*>(tav);
}

void TavDisplayServices::DrawSkillMeter(ESpriteRender* sprite, ERC* rc)
{
    if (sprite)
        sprite->DrawSkillMeter(rc);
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

// The object is not owned: it must live until it is replaced.
void SetTavDisplayServices(TavDisplayServices* services)
{
    gpServices = services ? services : &gDefault;
}
