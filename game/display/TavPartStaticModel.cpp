#include "game/display/TavPartStaticModel.h"

#include "engine/formats/graphics/ERModel.h"

#include <new>

void TavPartStaticModel::SetModel(unsigned int id)
{
    mInstance.SetModel(id, false, nullptr, nullptr);
    ERModel* model = mInstance.GetModel();
    EResource* mapped = nullptr;
    // Welding and morphing change the part's own copy: a model still
    // mapped by its manager is taken out of it.
    if (model && _modelman.GetMap().Find(id, &mapped) && mapped == model)
        model->Detach();
}

void TavPartStaticModel::ReplaceBaseTexture(ERTexture* base, ERTexture* overlay, unsigned int altShaderId,
                                            ERTexture* alt)
{
    mInstance.ReplaceBaseTexture(base, overlay, altShaderId, alt, EIStaticModel::kReplacePass0);
}

namespace
{

TavPartInstance* MakeStaticModel()
{
    return new (std::nothrow) TavPartStaticModel;
}

} // namespace

void InstallTavPartStaticModels()
{
    SetTavPartInstanceFactory(MakeStaticModel);
}
