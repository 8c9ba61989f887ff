/*
 * Sorts a model's shader entries into pool and mask and appends the chosen ones to the caller's
 * DrawLog, which is not emptied first. Draw and the two inline wrappers all end in DrawPass, told
 * apart by its mask flag alone.
 */
#include "simulation/world/shells/ISwimmingPoolModel.h"

#include "engine/resource/EResourceManager.h"

unsigned int ISwimmingPoolModel::GetPoolMaskId()
{
    static const unsigned int id = EResourceManager::CalcId("GL_POOLMASK", true);
    return id;
}

void ISwimmingPoolModel::Draw(DrawLog& log) const
{
    // Nothing switches the pool pass off; the mask is drawn by the lot.
    static const bool drawPool = true;
    if (drawPool)
        DrawSwimmingPool(log);
    else
        DrawMask(log);
}

void ISwimmingPoolModel::DrawPass(DrawLog& log, bool mask) const
{
    const unsigned int maskId = GetPoolMaskId();
    int count = 0;
    bool transformSet = false;
    for (const SubModel& sub : subModels)
        for (const ShaderEntry& entry : sub.shaders)
        {
            // Counted before any skip, so the index stays in step with instanceShaders: if an
            // invisible first sub-model has 2 entries, the next one still starts at 2. An index
            // past the end of instanceShaders counts as not hidden.
            const int index = count++;
            if (!sub.visible)
                continue;
            const bool hidden = index < static_cast<int>(instanceShaders.size()) && instanceShaders[index] == -1;
            if (hidden || (entry.shaderNameId == maskId) != mask)
                continue;
            if (!transformSet)
            {
                log.transform = hasAnimController ? 1 : 2;
                transformSet = true;
            }
            log.drawn.push_back(index);
            log.geometry.push_back(entry.geometry);
        }
}
