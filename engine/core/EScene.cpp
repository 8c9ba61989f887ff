/*
 * Holds the one global scene and copies light sets into it, with both light counts clamped to the
 * arrays' sizes.
 */
#include "engine/core/EScene.h"

#include <algorithm>

// Null comes from constant initialisation, so it cannot overwrite the address that the constructor
// of _scene stores here.
EScene* _pScene = nullptr;
EScene _scene;

EScene::EScene()
{
    _pScene = this;
    ELights defaults;
    defaults.ambient.colour = EVec3(0.0f, 0.0f, 0.0f);
    defaults.dirLights[0].colour = EVec3(0.0f, 0.0f, 0.0f);
    defaults.dirLights[0].direction = EVec3(0.0f, 1.0f, 0.0f);
    defaults.numDirLights = 1;
    defaults.numPointLights = 0;
    SetLights(&defaults);
    mLookAt.Id();
    mPosition = EVec3(0.0f, 0.0f, 0.0f);
}

EScene::~EScene()
{
    // A scene constructed later takes the pointer over, so only the scene it still names may clear
    // it.
    if (_pScene == this)
        _pScene = nullptr;
}

void EScene::SetLights(const ELights* lights)
{
    if (!lights)
    {
        mLights.numDirLights = 0;
        mLights.numPointLights = 0;
        mLights.ambient.colour = EVec3(0.0f, 0.0f, 0.0f);
        return;
    }
    // The counts come from whoever filled the set; never copy past the arrays.
    int dirCount = std::clamp(lights->numDirLights, 0, ELights::kMaxDirLights);
    // A count of 6 becomes 4 and one of -1 becomes 0; the copies below rely on these clamped
    // values.
    int pointCount = std::clamp(lights->numPointLights, 0, ELights::kMaxPointLights);
    mLights.numDirLights = dirCount;
    mLights.numPointLights = pointCount;
    mLights.ambient = lights->ambient;
    std::copy(lights->dirLights, lights->dirLights + dirCount, mLights.dirLights);
    std::copy(lights->pointLights, lights->pointLights + pointCount, mLights.pointLights);
}
