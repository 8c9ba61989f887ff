// The renderer's side of models: each material part records its strips once
// into a display list replayed at every draw, sub-models build their quad
// trees, and rays are cast against their triangles. Installed as the
// engine's sub-model renderer by the graphics device.
#pragma once

#include "engine/formats/graphics/ESubModel.h"

#include <vector>

class ERC;
class ERShader;

class ESubModelDraw : public ESubModelRenderer
{
public:
    void CreateQuadTrees(ESubModel& sub) override;
    void BuildDisplayList(ESubModelShader& part, ESMBuildDisplayListData* data) override;
    void BuildDisplayListStripsMorph(ESubModelShader& part) override;
    void Draw(ESubModel& sub, ERC* rc) override;
    void DrawGeometry(ESubModel& sub, ERC* rc) override;
    void DrawAsShadow(ESubModel& sub, ERC* rc) override;
    bool RaycastIntersection(ESubModel& sub, const EVec3& treeOrigin, const EVec3& origin, const EVec3& direction,
                             EVec3& hitPoint, float& distance, bool firstHit, bool full,
                             RaycastLastHit* lastHit) override;
    void ReleasePart(ESubModelShader& part) override;
    void ReleaseSubModel(ESubModel& sub) override;
    void ForgetCorners(ESubModel& sub) override;
    void ModelMatrices(ERC* rc, const EMat4* m, int n) override;
    void ModelMatrixList(ERC* rc, const EMat4* m, int n) override;
    // The eye and look direction of the last selected camera.
    bool GetCurrent3DView(EVec3& lookPos, EVec3& lookDir) override;

    // One part's operations.
    static void Draw(ESubModelShader& part, ERC* rc);
    static void DrawGeometry(ESubModelShader& part, ERC* rc);
    static void DrawAsShadow(ESubModelShader& part, ERC* rc);
    static void DeallocateDisplayList(ESubModelShader& part, bool wait);
    // Records one strip (or its morph copy's positions); the triangles
    // recorded, 0 below three vertices.
    static unsigned int CreateRCPrimitive(ESubModelShader& part, unsigned int count, ERC* rc, ESMSStrip* strip,
                                          const ESMSStrip* morph = nullptr);
    static void CreateVertexMorphRCPrimitive(ESubModelShader& part, unsigned int count, ERC* rc, ESMSStrip* strip);

    // The part's shader and what its definition says.
    static ERShader* Shader(const ESubModelShader& part);
    static unsigned int RenderFlags(const ESubModelShader& part);
    static bool NoRayCast(const ESubModelShader& part);
    static bool VertexBlend(const ESubModelShader& part);
    static bool IsAlphaShader(const ESubModelShader& part);
    // The sub-model's trees, one a key (the last of a repeated key), in key
    // order.
    static std::vector<EQuadTree*> TreesInKeyOrder(const ESubModel& sub);

private:
    static void Record(ESubModelShader& part, const char* name, bool morphs, bool fromMorphStrips);
};

// Makes the renderer's sub-model side the engine's; the device calls it.
void InstallSubModelDraw();
