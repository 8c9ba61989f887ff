// The display model of a swimming pool: a multi-tile object model whose
// pool pass draws every shader entry of its model but the pool mask's, and
// whose mask pass, drawn before the lot's ground, draws only those. Both
// walk every shader entry of every sub-model; which entries a pass draws is
// worked out on a plain description of the model, so it can be stated
// without one.
#pragma once

#include "presentation/objects/ITavsObjectModel.h"

#include <vector>

class ISwimmingPoolModel : public ITavsMultiTileObjectModel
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
    // What a pass chose: the transform it set once (1 the animation
    // controller, 2 the model matrix, 0 none) and the entries it drew, as
    // counts across sub-models, with their geometry.
    struct DrawLog
    {
        int transform = 0;
        std::vector<int> drawn;
        std::vector<int> geometry;
    };

    ISwimmingPoolModel() = default;
    ~ISwimmingPoolModel() override = default;

    const char* GetModelClassName() const override { return "ISwimmingPoolModel"; }
    static unsigned int GetPoolMaskId();

    // The pool pass through the level's draw data.
    void Draw(ELevelDrawData& data) override;
    void DrawSwimmingPool(ELevelDrawData& data) { DrawPass(data, false); }
    void DrawMask(ELevelDrawData& data) { DrawPass(data, true); }

    // The entries a pass draws of a model so described (-1 in
    // `instanceShaders` hides an entry, by count across sub-models).
    static void SelectPass(const std::vector<SubModel>& subModels, const std::vector<int>& instanceShaders,
                           bool animated, bool mask, DrawLog& log);
    // The description of the instance's model and what its last pass drew.
    void Describe(std::vector<SubModel>& subModels, std::vector<int>& instanceShaders) const;
    const DrawLog& GetLastPass() const { return m_lastPass; }

private:
    void DrawPass(ELevelDrawData& data, bool mask);

    DrawLog m_lastPass;
};
