// The demo disc's box, loaded through the resource managers with its grass
// shader and texture, drawn from its strips' precompiled lists with the
// graphics calls, copied out, presented through the video's PNG writer and
// compared with a golden picture; the recording back end gives the frame's
// calls as text.
#include "engine/formats/graphics/EModelList.h"
#include "engine/formats/graphics/ERModel.h"
#include "engine/formats/graphics/ERShader.h"
#include "engine/formats/graphics/ERTexture.h"
#include "engine/formats/graphics/ESubModel.h"
#include "engine/formats/graphics/ETexture.h"
#include "platform/gx/GXBackend.h"
#include "platform/gx/gl/GXGLBackend.h"
#include "platform/vi/VI.h"
#include "tests/support/GXBoxScene.h"
#include "tests/support/PictureMatch.h"
#include "tests/support/ResourceDisc.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{

std::string Golden(const char* name)
{
    return std::string(TAVS_GOLDEN_DIR) + "/" + name;
}

class DemoModelFrame : public ResourceDisc
{
protected:
    void SetUp() override
    {
        ResourceDisc::SetUp();
        // A fatal failure inside the helper returns only from the helper; this macro makes it end
        // SetUp as well.
        ASSERT_NO_FATAL_FAILURE(StartOnContent(std::string(TAVS_SOURCE_DIR) + "/content"));
        Start(_textureman, "textures");
        Start(_shaderman, "shaders");
        Start(_modelman, "models");
        // All three managers must be running by now, since the model's part leads to a shader and
        // that to a texture. The reference taken here is held until TearDown. A model of another
        // type fails the check below.
        mModel = static_cast<ERModel*>(EStorable::DynamicCast(_modelman.AddRef("demobox"), gpTypeInfo_ERModel));
        ASSERT_NE(mModel, nullptr);
    }
    void TearDown() override
    {
        GXHostSetBackend(nullptr);
        // TearDown runs even after a failed SetUp, so there may be no model. The reference goes
        // back while the managers are still there, before the base class tears down.
        if (mModel != nullptr)
            _modelman.DelRef(mModel, kDelRefDefault);
        ResourceDisc::TearDown();
    }

    // The box as the renderer's precompiled-list path draws it: float
    // positions, normals and coordinates, 16-bit indexed, in the list's
    // vertex format; the texture of the part's shader's first pass.
    gxscene::Mesh BoxMesh()
    {
        gxscene::Mesh mesh;
        const ESubModelShader& part = mModel->GetSubModel(0).GetPart(0);
        // Taken from the part's flags, because the precompiled list carries its vertex format in
        // its own draw commands and the mesh has to set up that same one.
        mesh.format = static_cast<GXVtxFmt>(EModelListFormat(part.GetFlags()));
        mesh.indexType = GX_INDEX16;
        mesh.normalFrac = 7;
        // Strides are in bytes: a float per position component but a single byte per normal
        // component, so 12 and 3 for three components.
        mesh.positionStride = static_cast<std::uint8_t>(4 * part.GetComponents());
        mesh.normalStride = static_cast<std::uint8_t>(part.GetComponents());
        auto* shader = static_cast<ERShader*>(part.GetShader());
        // EXPECT is used because ASSERT can't return from a function with a value. The code
        // therefore has to go on with a null, and the mesh is then left without a texture.
        EXPECT_NE(shader, nullptr);
        ETexture* texture = shader && shader->GetTexture(0) ? shader->GetTexture(0)->GetTexture() : nullptr;
        EXPECT_NE(texture, nullptr);
        if (texture != nullptr)
        {
            // The tiled bytes are handed over unconverted and labelled GX_TF_RGBA8 below, which
            // fits only this format.
            EXPECT_EQ(texture->GetDef().format, kTexFormatRGBA32b);
            mesh.texture = texture->GetTiledLevel(0).data();
            mesh.textureWidth = texture->GetDef().width;
            mesh.textureHeight = texture->GetDef().height;
            mesh.textureFormat = GX_TF_RGBA8;
        }
        for (int i = 0; i < part.GetStripCount(); ++i)
        {
            const ESMSStrip& strip = part.GetStrip(i);
            EXPECT_TRUE(strip.hasIndexData);
            // Each strip has its own arrays and list, so it becomes a draw of its own. The mesh
            // only borrows these pointers, which is why the model's reference must outlive it.
            mesh.draws.push_back({strip.positionsF.GetData(), strip.normals.GetData(), strip.texCoordsF.GetData(),
                                  strip.commandList.GetData(),
                                  static_cast<std::uint32_t>(strip.commandList.GetSize())});
        }
        return mesh;
    }

    ERModel* mModel = nullptr;
};

TEST_F(DemoModelFrame, MatchesItsGoldenThroughTheDisplayCopyAndThePngSink)
{
    // Comes before the back end is created, so a skipped run needs no GL.
    if (picture::Skipped())
        GTEST_SKIP() << "TAVS_NO_GL=1";
    std::string error;
    std::unique_ptr<GXGLBackend> backend = GXGLBackend::Create(gxscene::kWidth, gxscene::kHeight, error);
    ASSERT_NE(backend, nullptr) << error << " (TAVS_NO_GL=1 skips picture tests)";
    GXHostSetBackend(backend.get());
    // One 16-bit value per pixel, with rows padded to the width the video side expects. It starts
    // black, so whatever the copy leaves out shows as black.
    std::vector<std::uint16_t> xfb(VIPadFrameBufferWidth(gxscene::kWidth) * gxscene::kHeight, VI_XFB_BLACK);
    gxscene::DrawFrame(BoxMesh(), xfb.data());
    // Takes the back end out of use before its owner destroys it at the end of the test.
    GXHostSetBackend(nullptr);
    // The process number keeps test processes running side by side from writing the same file.
    std::filesystem::path png =
        std::filesystem::temp_directory_path() / ("tavs-gx-demobox-" + std::to_string(getpid()) + ".png");
    ASSERT_TRUE(VIHostWriteFramePNG(xfb.data(), gxscene::kWidth, gxscene::kHeight, png.c_str()));
    picture::Image image;
    ASSERT_TRUE(picture::ReadPng(png.string(), image, error)) << error;
    // Removed before the comparison, so a mismatch leaves nothing behind; a picture that can't be
    // read ends the test earlier and stays.
    std::filesystem::remove(png);
    std::string report;
    EXPECT_TRUE(picture::MatchesGolden(image, Golden("demobox.png"), report)) << report;
}

TEST_F(DemoModelFrame, RecordsAsExpected)
{
    // This back end only writes text, so the test runs without GL and is never skipped.
    GXRecordingBackend recording;
    GXHostSetBackend(&recording);
    std::vector<std::uint16_t> xfb(VIPadFrameBufferWidth(gxscene::kWidth) * gxscene::kHeight, VI_XFB_BLACK);
    gxscene::DrawFrame(BoxMesh(), xfb.data());
    GXHostSetBackend(nullptr);
    std::ostringstream text;
    for (const std::string& line : recording.TakeLines())
        text << line << '\n';
    std::string path = Golden("demobox.txt");
    // Only the exact value 1 rewrites the golden text, and such a run passes without comparing
    // anything.
    if (const char* update = std::getenv("TAVS_UPDATE_GOLDEN"); update != nullptr && std::string(update) == "1")
    {
        std::ofstream(path) << text.str();
        return;
    }
    // A missing golden file isn't reported by itself: the expected text stays empty and the
    // comparison fails against the recorded lines.
    std::ifstream file(path);
    std::stringstream expected;
    expected << file.rdbuf();
    EXPECT_EQ(text.str(), expected.str());
}

} // namespace
