// A small world of models, shaders and textures in the engine's managers
// for the model-instance tests, a context that notes the calls the
// instances make, and renderer services that note the fog switches.
#pragma once

#include "engine/core/ERenderServices.h"
#include "engine/formats/graphics/ERModel.h"
#include "engine/formats/graphics/ERShader.h"
#include "engine/formats/graphics/ERTexture.h"
#include "engine/resource/EResourceTypes.h"
#include "foundation/io/EMemoryFile.h"
#include "level/instances/EInstance.h"
#include "level/instances/ELightQueries.h"
#include "render/context/EGEVert.h"
#include "render/context/ERC.h"
#include "tests/engine/formats/graphics/ModelFixtures.h"
#include "tests/engine/formats/graphics/TestGraphics.h"
#include "tools/disc/DiscWriter.h"
#include "tools/disc/graphics/ShaderWriter.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace modelworld
{

// Display lists the tests hand out: the context only notes them.
inline EDL* FakeList(int n)
{
    return reinterpret_cast<EDL*>(static_cast<std::uintptr_t>(0x1000 + 0x10 * n));
}

inline int ListNumber(const EDL* list)
{
    return static_cast<int>((reinterpret_cast<std::uintptr_t>(list) - 0x1000) / 0x10);
}

class CallLog : public ERC
{
public:
    void DisplayList(EDL* list) override { calls.push_back("List " + std::to_string(ListNumber(list))); }
    void Lights(ELights* lights) override
    {
        calls.push_back("Lights");
        lightsSent.push_back(lights);
    }
    void ModelMatrices(const EMat4* m, int n) override
    {
        calls.push_back("Matrix " + std::to_string(n));
        matrices.push_back(*m);
    }
    void ModelMatrixList(const EMat4*, int n) override { calls.push_back("MatrixList " + std::to_string(n)); }
    void ModelMatrixId() override { calls.push_back("MatrixId"); }
    void ViewMatrix(const EMat4*, int, float) override { calls.push_back("View"); }
    void TriStrip(const EGEVert* verts, int n) override
    {
        calls.push_back("TriStrip " + std::to_string(n));
        strip.assign(verts, verts + n);
    }
    void ZTest(bool, int compare, int, int) override { calls.push_back("ZTest " + std::to_string(compare)); }
    void Texture(ETexture* texture, int stage) override
    {
        calls.push_back("Texture " + std::to_string(stage));
        textures.push_back(texture);
    }
    void TextureMatrix(const EMat4*, ETCTransformSource, bool, bool, int) override { calls.push_back("TexMatrix"); }

    std::vector<std::string> calls;
    std::vector<ETexture*> textures;
    std::vector<ELights*> lightsSent;
    std::vector<EMat4> matrices;
    std::vector<EGEVert> strip;
};

// The world lighting's light sets, and no grid.
class WorldLights : public ELightQueries
{
public:
    const ELightRoomData* GetRoomData(int) override { return nullptr; }
    int GetLightsAtLocation(const EVec3&, int, int*, int) override { return 0; }
    void GetLightWeightsAtLocation(const EVec3&, int, ELightWeight (&)[kMaxWeights]) override {}
    bool GetLightSlot(int, ELightSlot&) override { return false; }
    void GetPointLightsAtLocation(const EVec3&, float, int, ELights&) override {}
    ELights* GetOuterLotLights() override { return &outer; }
    ELights* GetSkyLights() override { return &sky; }
    ELights* GetCloudLights() override { return &cloud; }
    ELights outer, sky, cloud;
};

// A sun from `direction` over the outside of the lots; the sky lit by its
// own colour.
inline WorldLights SunLights(const EVec3& direction)
{
    WorldLights lights;
    lights.outer.ambient.colour = EVec3(0.35f, 0.35f, 0.4f);
    lights.outer.dirLights[0].colour = EVec3(0.7f, 0.65f, 0.55f);
    lights.outer.dirLights[0].direction = direction;
    lights.outer.numDirLights = 1;
    lights.sky.ambient.colour = EVec3(1.0f, 1.0f, 1.0f);
    return lights;
}

// Notes the fog switches into a call log.
class FogLog : public ERenderServices
{
public:
    explicit FogLog(std::vector<std::string>& calls) : mCalls(calls), mSaved(_pRenderServices)
    {
        _pRenderServices = this;
    }
    ~FogLog() override { _pRenderServices = mSaved; }
    FogLog(const FogLog&) = delete;
    FogLog& operator=(const FogLog&) = delete;

    void ForceDisableFog(bool disable) override { mCalls.push_back(disable ? "FogOff" : "FogOn"); }
    bool InitGraphics() override { return true; }
    void BeginFrame() override {}
    void DrawTiming() override {}
    void EndFrame() override {}
    void Flush() override {}
    void LoadSystemFont() override {}
    void DeleteSystemFont() override {}
    void QueueCompletionEvent(EEvent&) override {}
    void CheckRenderFIFOError() override {}
    void EffectsSetSeed2(int) override {}
    void EffectsPreComputeRand32Table() override {}
    void EffectsInitialize() override {}
    void EffectsShutdown() override {}

private:
    std::vector<std::string>& mCalls;
    ERenderServices* mSaved;
};

inline unsigned int Id(const std::string& name)
{
    return tavsdisc::ResourceId(name);
}

// Models, shaders and textures entered in the managers for one test and
// taken out of them at its end.
class ModelWorld : public testing::Test
{
protected:
    ModelWorld() : mScope(mGraphics) {}

    void SetUp() override
    {
        _modelman.Init("models");
        _shaderman.Init("shaders");
        _textureman.Init("textures");
    }

    void TearDown() override
    {
        // The skin kept for detailed replacements is one of the shaders
        // dropped below.
        ReleaseSkinMultipassShader();
        for (ERModel* model : mModels)
        {
            for (int s = 0; s < model->GetSubModelCount(); ++s)
                for (int p = 0; p < model->GetSubModel(s).GetShaderCount(); ++p)
                    model->GetSubModel(s).GetPart(p).m_displayList = nullptr;
            Drop(_modelman, model);
        }
        for (ERShader* shader : mShaders)
            Drop(_shaderman, shader);
        for (ERTexture* texture : mTextures)
            Drop(_textureman, texture);
        _modelman.Shutdown();
        _shaderman.Shutdown();
        _textureman.Shutdown();
    }

    ERTexture* AddTexture(const std::string& name)
    {
        auto* texture = new ERTexture;
        EXPECT_EQ(_textureman.AddResource(texture, Id(name), true), texture);
        mTextures.push_back(texture);
        return texture;
    }

    // A one-pass shader with the flag word and, optionally, a texture.
    ERShader* AddShader(const std::string& name, unsigned int flags, const std::string& texture = "none", int sort = 0)
    {
        const std::string text = "shader\nsort " + std::to_string(sort) + "\nflags " + std::to_string(flags) +
                                 "\npass\ntexture " + texture + "\n";
        tavsdisc::Bytes bytes;
        std::string error;
        EXPECT_TRUE(tavsdisc::CompileShaderText(text, bytes, error)) << error;
        EMemoryFile file(bytes.data(), static_cast<unsigned int>(bytes.size()));
        auto* shader = new ERShader;
        EXPECT_TRUE(shader->LoadSized(file, static_cast<unsigned int>(bytes.size())));
        EXPECT_EQ(_shaderman.AddResource(shader, Id(name), true), shader);
        mShaders.push_back(shader);
        return shader;
    }

    // A shader id entered without anything to draw (a name taken).
    void TakeShaderId(unsigned int id)
    {
        auto* shader = new ERShader;
        _shaderman.AddResource(shader, id, true);
        mShaders.push_back(shader);
    }

    // Each part draws with the named shader; part i of the whole model gets
    // the fake list i.
    ERModel* AddModel(const std::string& name, tavsdisc::ModelDesc desc)
    {
        ResourcePtr<ERModel> loaded = LoadModelBytes(tavsdisc::WriteModel(desc));
        EXPECT_TRUE(loaded);
        ERModel* model = loaded.release();
        int n = 0;
        for (int s = 0; s < model->GetSubModelCount(); ++s)
            for (int p = 0; p < model->GetSubModel(s).GetShaderCount(); ++p)
                model->GetSubModel(s).GetPart(p).m_displayList = FakeList(n++);
        EXPECT_EQ(_modelman.AddResource(model, Id(name), true), model);
        mModels.push_back(model);
        return model;
    }

    // One sub-model of a part for each shader, a small box each.
    static tavsdisc::ModelDesc Parts(const std::vector<std::string>& shaders, float scale = 1.0f)
    {
        tavsdisc::ModelDesc desc;
        tavsdisc::ModelSubModel sub;
        for (const std::string& shader : shaders)
        {
            tavsdisc::ModelPart part;
            part.flags = 0x200;
            part.shaderId = Id(shader);
            part.strips = {FloatStrip({0, 0, 0, 2, 0, 0, 0, 1, 3})};
            sub.parts.push_back(part);
        }
        desc.subModels.push_back(sub);
        desc.scale = scale;
        tavsdisc::ComputeModelBounds(desc);
        return desc;
    }

    TestGraphics mGraphics;
    GraphicsScope mScope;
    std::vector<ERModel*> mModels;
    std::vector<ERShader*> mShaders;
    std::vector<ERTexture*> mTextures;

private:
    template <typename R>
    static void Drop(EResourceManager& manager, R* resource)
    {
        manager.Detach(resource);
        resource->SafeDelete();
    }
};

} // namespace modelworld
