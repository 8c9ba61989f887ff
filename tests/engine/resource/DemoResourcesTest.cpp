// The demo content's model, font and skeleton, compiled by the disc writer
// and loaded by id through their managers and the loader thread.
#include "tests/support/ResourceDisc.h"

#include "engine/formats/graphics/EModelList.h"

#include <algorithm>

namespace
{

class DemoResources : public ResourceDisc
{
protected:
    void SetUp() override
    {
        ResourceDisc::SetUp();
        // A fatal assertion inside a helper only leaves the helper; this macro makes SetUp return
        // as well, so no manager is started on content that failed to mount.
        ASSERT_NO_FATAL_FAILURE(StartOnContent(std::string(TAVS_SOURCE_DIR) + "/content"));
        Start(_textureman, "textures");
        Start(_shaderman, "shaders");
        Start(_modelman, "models");
        Start(_fontman, "fonts");
        Start(_characterman, "characters");
    }
};

TEST_F(DemoResources, LoadThroughTheirManagers)
{
    auto* model = static_cast<ERModel*>(EStorable::DynamicCast(_modelman.AddRef("demobox"), gpTypeInfo_ERModel));
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->GetSubModelCount(), 1);
    const ESubModelShader& part = model->GetSubModel(0).GetPart(0);
    EXPECT_EQ(part.GetStripCount(), 6);
    EXPECT_EQ(part.GetShader(), _shaderman.GetRef("demo_grass"));
    // The comparison above would also pass with null on both sides, so this check is what proves
    // the shader was loaded along with the model.
    EXPECT_NE(part.GetShader(), nullptr);
    EXPECT_TRUE(model->IsWeldable());
    EXPECT_EQ(model->GetLightCount(), 1);
    EXPECT_STREQ(model->GetDummy(0).GetName(), "attach");
    EXPECT_FLOAT_EQ(model->GetBound().max.x, 1.0f);
    // Every strip carries its precompiled list: one strip of its vertices,
    // each the indices of its position, normal and coordinates.
    for (int i = 0; i < part.GetStripCount(); ++i)
    {
        const ESMSStrip& strip = part.GetStrip(i);
        ASSERT_TRUE(strip.hasIndexData);
        EXPECT_EQ(strip.listVertexCount, 4u);
        EXPECT_EQ(strip.indexStride, 3u);
        // Four positions, four normals, none of the third component and four coordinates: three
        // components present, which gives the index stride of 3 checked above.
        EModelListCounts counts{4, 4, 0, 4};
        std::vector<GXListDraw> draws;
        std::string error;
        ASSERT_TRUE(GXParseList(strip.commandList.GetData(), static_cast<std::uint32_t>(strip.commandList.GetSize()),
                                EModelListLayout(part.GetFlags(), counts), draws, error))
            << error;
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].primitive, GX_TRIANGLESTRIP);
        EXPECT_EQ(draws[0].vertices, 4u);
        // indexOffset points past the draw's header, at the first vertex's indices, not at the
        // draw command itself.
        EXPECT_EQ(strip.indexOffset, draws[0].offset + kGXListDrawHeader);
    }

    // The part's shader goes back with the model's sub-resources; the
    // test's own reference keeps it loaded meanwhile.
    EResource* shader = _shaderman.AddRef("demo_grass");
    int shaderRefs = shader->GetNumRefs();
    model->DelRefSubResources();
    EXPECT_EQ(shader->GetNumRefs(), shaderRefs - 1);
    // Takes back the references that DelRefSubResources gave up. Without it the model's last drop
    // below would not find the sub-resource counts it expects.
    EXPECT_TRUE(model->TryIncrementSubResources());
    EXPECT_EQ(shader->GetNumRefs(), shaderRefs);
    // The last reference on the model: it must not be used from here on. The shader pointer stays
    // good because the test still holds its own reference until the end of this block.
    _modelman.DelRef(model, kDelRefDefault);
    EXPECT_EQ(shader->GetNumRefs(), shaderRefs - 1);
    _shaderman.DelRef(shader, kDelRefDefault);

    auto* font = static_cast<ERFont*>(EStorable::DynamicCast(_fontman.AddRef("demofont"), gpTypeInfo_ERFont));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetFontData().GetSizeCount(), 3);
    font->SetSize(16.0f, 1.0f, true);
    // The text has 11 characters, so a width over 40 at size 16 means more than about 3.6 units a
    // character on average; a font whose glyphs were not found would fall short.
    EXPECT_GT(font->DoGetStringSize("Hello, tavs", false, false, nullptr).x, 40.0f);
    _fontman.DelRef(font, kDelRefDefault);

    auto* skeleton =
        static_cast<ERCharacter*>(EStorable::DynamicCast(_characterman.AddRef("demoskeleton"), gpTypeInfo_ERCharacter));
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(skeleton->GetNodeCount(), 7);
    unsigned int twin = 0;
    // Nodes 2 and 3 mirror each other's side, as do 4 and 5. The expected answers differ, so a
    // second lookup that left twin untouched would still hold 3 and fail.
    EXPECT_TRUE(skeleton->GetMirrorMap().Find(2, &twin));
    EXPECT_EQ(twin, 3u);
    EXPECT_TRUE(skeleton->GetMirrorMap().Find(4, &twin));
    EXPECT_EQ(twin, 5u);
    _characterman.DelRef(skeleton, kDelRefDefault);
}

TEST_F(DemoResources, ACorruptModelIsRefusedByItsManager)
{
    tavsdisc::Disc disc;
    tavsdisc::Bytes bytes = tavsdisc::WriteModel(tavsdisc::ModelDesc{});
    // Even a model with no submodels is refused once its last 8 bytes are gone; the index records
    // the shortened length, so the index itself is sound and the refusal comes from the model's
    // own loading.
    bytes.resize(bytes.size() - 8);
    disc.folders.push_back(tavsdisc::Folder{"models", {{tavsdisc::ResourceId("broken"), bytes}}});
    // SetUp has already mounted the demo content. The managers go down before the loader, in the
    // reverse of their start, and then the disc with the broken model is mounted with the model
    // manager alone.
    for (EResourceManager* manager : mManagers)
        manager->Shutdown();
    mManagers.clear();
    _resLoader.Shutdown();
    StartOn(disc);
    Start(_modelman, "models");
    EXPECT_EQ(_modelman.AddRef("broken"), nullptr);
}

} // namespace
