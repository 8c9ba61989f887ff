/*
 * Draws a pool model in two passes that divide its shader entries by one mask shader id. DrawPass
 * has Describe flatten the model into plain lists, lets SelectPass choose entries from them, and
 * then draws the chosen digests under one transform and one set of lights. The running entry count
 * across sub-models is the shared key: it indexes the hidden list, the digest array and the log
 * alike, so Describe and SelectPass must count in the same order.
 */
#include "presentation/objects/ISwimmingPoolModel.h"

#include "engine/formats/graphics/ERModel.h"
#include "engine/formats/graphics/ESubModel.h"
#include "engine/resource/EResourceManager.h"
#include "render/context/ERC.h"

unsigned int ISwimmingPoolModel::GetPoolMaskId()
{
    static const unsigned int id = EResourceManager::CalcId("GL_POOLMASK", true);
    return id;
}

void ISwimmingPoolModel::Draw(ELevelDrawData& data)
{
    // Nothing switches the pool pass off; the mask is drawn by the lot.
    static const bool drawPool = true;
    // DrawPass only reads the object's lights and works out none itself, so this has to come
    // first.
    DoLightingCalculation();
    if (drawPool)
        DrawSwimmingPool(data);
    else
        DrawMask(data);
}

void ISwimmingPoolModel::SelectPass(const std::vector<SubModel>& subModels, const std::vector<int>& instanceShaders,
                                    bool animated, bool mask, DrawLog& log)
{
    const unsigned int maskId = GetPoolMaskId();
    int count = 0;
    bool transformSet = false;
    for (const SubModel& sub : subModels)
        for (const ShaderEntry& entry : sub.shaders)
        {
            // The count goes up before the tests below, so a skipped entry still uses its number.
            // With an invisible sub-model of two entries first, the next sub-model starts at 2.
            const int index = count++;
            if (!sub.visible)
                continue;
            // Entries past the end of a shorter list are not hidden.
            const bool hidden = index < static_cast<int>(instanceShaders.size()) && instanceShaders[index] == -1;
            if (hidden || (entry.shaderNameId == maskId) != mask)
                continue;
            if (!transformSet)
            {
                log.transform = animated ? 1 : 2;
                transformSet = true;
            }
            log.drawn.push_back(index);
            log.geometry.push_back(entry.geometry);
        }
}

void ISwimmingPoolModel::Describe(std::vector<SubModel>& subModels, std::vector<int>& instanceShaders) const
{
    subModels.clear();
    instanceShaders.clear();
    ERModel* model = GetModel();
    InstanceData* data = const_cast<ISwimmingPoolModel*>(this)->GetInstanceData();
    // Both lists are empty by now, so SelectPass finds nothing and the pass ends without drawing.
    if (!model || !data)
        return;
    int d = 0;
    for (int s = 0; s < model->GetSubModelCount(); ++s)
    {
        ESubModel& sub = model->GetSubModel(s);
        SubModel described;
        described.visible = sub.m_visible;
        for (int p = 0; p < sub.GetShaderCount(); ++p)
        {
            const int index = d++;
            described.shaders.push_back({sub.GetPart(p).GetShaderId(), index});
            // An entry without a digest to draw is hidden.
            const bool drawable = index < data->digestCount && data->digests[index].displayList;
            instanceShaders.push_back(drawable ? 0 : -1);
        }
        subModels.push_back(described);
    }
}

void ISwimmingPoolModel::DrawPass(ELevelDrawData& data, bool mask)
{
    // Cleared before the early return below, so GetLastPass never reports an older pass.
    m_lastPass = DrawLog();
    std::vector<SubModel> subModels;
    std::vector<int> instanceShaders;
    Describe(subModels, instanceShaders);
    EAnimController* controller = GetController();
    const bool animated = controller != nullptr && GetTrackState() != kNoTrack;
    SelectPass(subModels, instanceShaders, animated, mask, m_lastPass);
    InstanceData* instance = GetInstanceData();
    if (m_lastPass.drawn.empty() || !instance)
        return;
    if (animated)
        data.AnimController(controller, 0);
    else
        data.ModelMatrix(&GetDrawMatrix());
    data.Lights(const_cast<ELights*>(&GetObjectLights()));
    for (int index : m_lastPass.drawn)
    {
        // The index is within the array, because Describe hides entries at or beyond digestCount.
        DigestGeomShaderPtr& digest = instance->digests[index];
        data.ChangeShader(digest.shader, 0);
        if (data.GetRC() && digest.displayList)
            data.GetRC()->DisplayList(digest.displayList);
    }
}
