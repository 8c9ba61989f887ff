// The models and shaders one interactor's cursor and preview draw with, and
// the order-table entry through which it is drawn. The id lists own the
// references, one per element; the maps only cache what was resolved.
#pragma once

#include "level/draw/ELevelDrawData.h"

#include <utility>
#include <vector>

class EResource;
class ERModel;
class ERShader;
class ERTexture;

namespace InteractorModule
{

// The resource manager as a set sees it: the game's model and shader
// managers, or a test's ledger.
class InteractorResourceSource
{
public:
    virtual ~InteractorResourceSource() = default;
    // A reference taken now, or with the load it starts; null while pending.
    virtual EResource* AddRefAsync(unsigned int id) = 0;
    // The loaded resource, no reference taken; null while not loaded.
    virtual EResource* GetRef(unsigned int id) = 0;
    virtual void DelRefAsync(unsigned int id) = 0;

    // The engine's managers; null restores them.
    static InteractorResourceSource& Models();
    static InteractorResourceSource& Shaders();
    static InteractorResourceSource& Textures();
    static void SetSources(InteractorResourceSource* models, InteractorResourceSource* shaders,
                           InteractorResourceSource* textures = nullptr);
};

class InteractorResourceSet
{
public:
    InteractorResourceSet() = default;
    // A set holds references: it moves, and what it still holds when it
    // goes is dropped then.
    InteractorResourceSet(const InteractorResourceSet&) = delete;
    InteractorResourceSet& operator=(const InteractorResourceSet&) = delete;
    InteractorResourceSet(InteractorResourceSet&& other) noexcept;
    InteractorResourceSet& operator=(InteractorResourceSet&& other) noexcept;
    ~InteractorResourceSet();

    bool AddModel(unsigned int id);
    bool AddShader(unsigned int id);
    ERModel* GetModel(unsigned int id);
    ERShader* GetShader(unsigned int id);
    bool RemoveShader(unsigned int id);
    void ClearSet();

    void AddOrderTableData(EOrderTableData& entry);
    EOrderTableData* GetOrderTableData(unsigned int index);

    const std::vector<unsigned int>& GetModelIds() const { return mModelIds; }
    const std::vector<unsigned int>& GetShaderIds() const { return mShaderIds; }
    std::size_t GetOrderTableCount() const { return mOrderTableData.size(); }

private:
    template <class T>
    using IdMap = std::vector<std::pair<unsigned int, T*>>;

    IdMap<ERModel> mModels;
    IdMap<ERShader> mShaders;
    IdMap<ERTexture> mTextures;
    std::vector<unsigned int> mModelIds;
    std::vector<unsigned int> mShaderIds;
    std::vector<unsigned int> mTextureIds;
    std::vector<EOrderTableData> mOrderTableData;
};

} // namespace InteractorModule
