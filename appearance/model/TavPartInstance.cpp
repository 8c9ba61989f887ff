/*
 * Each part instance owns one counted reference to its model and gives it back on replacement or
 * destruction, while textures are merely pointed to; new instances come from a replaceable factory
 * function.
 */
#include "appearance/model/TavPartInstance.h"

#include "engine/formats/graphics/ERModel.h"

#include <new>

namespace
{

TavPartInstance* MakePlain()
{
    // Gives null when memory runs out, which CreateTavPartInstance passes on to its caller.
    return new (std::nothrow) PlainTavPartInstance;
}

TavPartInstanceFactory gFactory = MakePlain;

} // namespace

void TavPartInstance::WeldWith(TavPartInstance& other, float tolerance)
{
    ERModel* mine = GetModel();
    ERModel* theirs = other.GetModel();
    if (mine && theirs && mine != theirs)
        mine->WeldSharedVerts(theirs, tolerance);
}

PlainTavPartInstance::~PlainTavPartInstance()
{
    Release();
}

void PlainTavPartInstance::Release()
{
    if (mModel)
        mModel->DelRef();
    mModel = nullptr;
}

void PlainTavPartInstance::SetModel(unsigned int id)
{
    // The old model goes first, so id 0 or a failed load leaves the part empty.
    Release();
    if (id == 0)
        return;
    EResource* resource = _modelman.AddRef(id);
    mModel = dynamic_cast<ERModel*>(resource);
    if (!mModel)
    {
        // A resource of another type still carries the reference just taken, so it is given back
        // here.
        if (resource)
            resource->DelRef();
        return;
    }
    // Detach only if the manager's map still lists this very object under the id.
    EResource* mapped = nullptr;
    if (_modelman.GetMap().Find(id, &mapped) && mapped == mModel)
        mModel->Detach();
}

void PlainTavPartInstance::ReplaceBaseTexture(ERTexture* base, ERTexture* overlay, unsigned int altShaderId,
                                              ERTexture* alt)
{
    mBase = base;
    mOverlay = overlay;
    mAltShaderId = altShaderId;
    mAlt = alt;
}

void SetTavPartInstanceFactory(TavPartInstanceFactory factory)
{
    gFactory = factory ? factory : MakePlain;
}

TavPartInstance* CreateTavPartInstance()
{
    return gFactory();
}
