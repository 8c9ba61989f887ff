// The level's model instance drawing one body part of a person model: the
// form the game installs for the person model's parts, which the appearance
// library cannot reach itself.
#pragma once

#include "appearance/model/TavPartInstance.h"
#include "level/instances/EIStaticModel.h"

class TavPartStaticModel : public TavPartInstance
{
public:
    void SetModel(unsigned int id) override;
    ERModel* GetModel() const override { return mInstance.GetModel(); }
    void ReplaceBaseTexture(ERTexture* base, ERTexture* overlay, unsigned int altShaderId, ERTexture* alt) override;
    void DrawImmediate(ERC* rc) override { mInstance.DrawImmediate(rc, nullptr); }
    void DrawImmediateNoShader(ERC* rc) override { mInstance.DrawImmediateNoShader(rc, nullptr); }

    EIStaticModel& GetStaticModel() { return mInstance; }

private:
    EIStaticModel mInstance;
};

// Person models built from now on draw their parts through the level.
void InstallTavPartStaticModels();
