// The display model of a swimming pool: the pool itself, and in a separate
// pass before the lot's ground, its mask. Both walk every shader entry of
// every sub-model of the instance's static model; the mask pass draws only
// the entries of the pool-mask shader, the pool pass all the others. Until
// the renderer exists a pass writes what it would draw into a draw log.
#pragma once

#include <vector>

class ISwimmingPoolModel
{
public:
    // One shader entry of a sub-model: its shader name id (a resource id)
    // and the geometry it draws.
    struct ShaderEntry
    {
        unsigned int shaderNameId = 0;
        int geometry = 0;
    };
    struct SubModel
    {
        bool visible = true;
        std::vector<ShaderEntry> shaders;
    };
    // What a pass asked of the renderer: the transform it set once (1 the
    // animation controller, 2 the model matrix, 0 none) and the entries it
    // drew, as counts across sub-models.
    struct DrawLog
    {
        int transform = 0;
        std::vector<int> drawn;
        std::vector<int> geometry;
    };

    ISwimmingPoolModel() = default;
    virtual ~ISwimmingPoolModel() = default;

    static unsigned int GetPoolMaskId();

    void Draw(DrawLog& log) const;
    void DrawSwimmingPool(DrawLog& log) const { DrawPass(log, false); }
    void DrawMask(DrawLog& log) const { DrawPass(log, true); }

    // The instance's static model, its shader entries (-1 hides an entry,
    // by count across sub-models) and whether its animated object has an
    // animation controller.
    std::vector<SubModel> subModels;
    std::vector<int> instanceShaders;
    bool hasAnimController = false;

private:
    void DrawPass(DrawLog& log, bool mask) const;
};
