/*
 * Tests VurAuxDraw on its own, without the host: units are built by hand, drawn into a
 * RecordingRC, and the recorded lines are compared in order. A textured unit reaches its shader
 * through a handle in the VurAuxTextureTable that the draw object was built with, so a test takes
 * a handle and sets a shader on it before drawing. iUseStencil, the number of open masks, carries
 * over from one draw to the next and decides the states and depth of what follows. The last test
 * covers the texture table alone.
 */
#include "ui/core/host/VurAuxDraw.h"

#include "engine/formats/graphics/EShader.h"
#include "tests/ui/core/host/RecordingRC.h"
#include "ui/core/host/VurGeoLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using uitest::NoteShader;
using uitest::RecordingRC;

// The triangles all have the same three corners, so what differs from one vertex to the next does
// not come from its position. The four uv values differ from each other, so that a swapped corner
// shows.
VurAuxUnit Unit(std::uint32_t type, int triangles, std::uint32_t colour = 0xffffffff)
{
    VurAuxUnit unit;
    unit.type = type;
    unit.colour = colour;
    for (int t = 0; t < triangles; ++t)
        unit.vertices.insert(unit.vertices.end(), {0, 0, 1, 0, 1, 1});
    unit.uv[0] = 0.1f; // left
    unit.uv[1] = 0.2f; // top
    unit.uv[2] = 0.3f; // right
    unit.uv[3] = 0.4f; // bottom
    return unit;
}

VurAuxCharacter Character(std::vector<VurAuxUnit> units)
{
    VurAuxCharacter character;
    character.units = std::move(units);
    return character;
}

class Drawing : public testing::Test
{
protected:
    VurAuxTextureTable textures;
    // Declared after textures because it is built from it, and members are initialised in the
    // order they are declared.
    VurAuxDraw draw{textures};
    RecordingRC rc;
};

TEST_F(Drawing, EachMaskOperationSetsItsStatesAndDepth)
{
    struct Row
    {
        const char* what;
        int masksOpen;
        int maskOp;
        std::vector<std::string> calls;
        float depth;
        int masksAfter;
    };
    // With a mask open the triangle lies at depth 10, otherwise at 20; adding counts as open
    // already, and removing draws at 20 even when a mask remains. The stencil line after the
    // triangle follows the count that is left: 1 0 0 for none, 1 2 0 for one. Each row ends on
    // ztest 1 2 0 0, so the next draw starts from a known depth state.
    const Row rows[] = {
        {"add",
         0,
         VurAuxDraw::kMaskAdd,
         {"ztest 1 1 0 0", "stencil 2 0 1", "zclear", "tri", "stencil 1 2 0", "ztest 1 2 0 0"},
         10,
         1},
        {"remove the last",
         1,
         VurAuxDraw::kMaskRemove,
         {"ztest 1 1 0 0", "stencil 2 0 1", "tri", "stencil 1 0 0", "ztest 1 2 0 0"},
         20,
         0},
        {"remove one of two",
         2,
         VurAuxDraw::kMaskRemove,
         {"ztest 1 1 0 0", "stencil 2 0 1", "tri", "stencil 1 2 0", "ztest 1 2 0 0"},
         20,
         1},
        {"inside a mask", 1, VurAuxDraw::kMaskNone, {"ztest 1 4 1 0", "tri", "stencil 1 2 0", "ztest 1 2 0 0"}, 10, 1},
        {"no mask", 0, VurAuxDraw::kMaskNone, {"ztest 0 2 0 0", "tri", "stencil 1 0 0", "ztest 1 2 0 0"}, 20, 0},
    };
    for (const Row& row : rows)
    {
        rc.calls.clear();
        rc.vertices.clear();
        // Set by hand, so that a row does not rely on the masks the one before it left open.
        draw.iUseStencil = row.masksOpen;
        const VurAuxCharacter solid = Character({Unit(vurgeo::kUnitSolid, 1)});
        draw.DrawRenderingUnit(&rc, &solid, row.maskOp);
        EXPECT_EQ(rc.calls, row.calls) << row.what;
        ASSERT_EQ(rc.vertices.size(), 3u) << row.what;
        EXPECT_EQ(rc.vertices[0].position.z, row.depth) << row.what;
        EXPECT_EQ(draw.iUseStencil, row.masksAfter) << row.what;
    }
}

TEST_F(Drawing, AMaskAddedAndRemovedLeavesTheCountAndDrawsBetweenInsideIt)
{
    const int shader = textures.Take();
    NoteShader picture(rc);
    textures.SetShader(shader, &picture);
    VurAuxUnit textured = Unit(vurgeo::kUnitTextured, 1);
    textured.textureHandle = shader;
    const VurAuxCharacter mask = Character({Unit(vurgeo::kUnitSolid, 1), textured});
    const VurAuxCharacter inside = Character({textured});
    // Starting from 3 and not 0 shows that the count moves by steps. The mask has two units and
    // each adds one, so it goes to 5, and removing the same shape brings it back to 3.
    draw.iUseStencil = 3;
    draw.DrawRenderingUnit(&rc, &mask, VurAuxDraw::kMaskAdd);
    EXPECT_EQ(draw.iUseStencil, 5) << "a textured unit adds to the mask as solid";
    rc.calls.clear();
    draw.DrawRenderingUnit(&rc, &inside, VurAuxDraw::kMaskNone);
    // A textured unit selects its shader before the depth state, and inside a mask sends no
    // stencil line of its own, where a solid one ends with stencil 1 2 0.
    EXPECT_EQ(rc.calls, (std::vector<std::string>{"shader", "ztest 1 4 1 0", "tri", "ztest 1 2 0 0"}));
    draw.DrawRenderingUnit(&rc, &mask, VurAuxDraw::kMaskRemove);
    EXPECT_EQ(draw.iUseStencil, 3);
    // Hidden UI: nothing is sent, the masks are still counted.
    rc.calls.clear();
    rc.vertices.clear();
    // The count must move even while nothing is drawn, or a mask added while the UI is hidden and
    // removed after it is shown again would leave the count wrong.
    draw.drawUI = false;
    draw.DrawRenderingUnit(&rc, &mask, VurAuxDraw::kMaskAdd);
    EXPECT_EQ(draw.iUseStencil, 5);
    EXPECT_TRUE(rc.vertices.empty());
}

TEST_F(Drawing, TexturedTrianglesTakeTheUVCornersInTurn)
{
    const int shader = textures.Take();
    NoteShader picture(rc);
    textures.SetShader(shader, &picture);
    VurAuxUnit unit = Unit(vurgeo::kUnitTexturedToo, 4);
    unit.textureHandle = shader;
    const VurAuxCharacter character = Character({unit});
    draw.DrawRenderingUnit(&rc, &character, VurAuxDraw::kMaskNone);
    EXPECT_EQ(rc.calls.front(), "shader");
    EXPECT_EQ(rc.calls[1], "stencil 0 3 0");
    ASSERT_EQ(rc.vertices.size(), 12u);
    // left, bottom; left, top; right, top; right, top; right, bottom; left, bottom; and again.
    const float u[6] = {0.1f, 0.1f, 0.3f, 0.3f, 0.3f, 0.1f};
    const float v[6] = {0.4f, 0.2f, 0.2f, 0.2f, 0.4f, 0.4f};
    for (int i = 0; i < 12; ++i)
    {
        EXPECT_EQ(rc.vertices[i].uv.x, u[i % 6]) << i;
        EXPECT_EQ(rc.vertices[i].uv.y, v[i % 6]) << i;
    }
}

TEST_F(Drawing, ASolidUnitDrawsUntexturedAndBlendedByItsAlphaWhateverCameBefore)
{
    const int shader = textures.Take();
    NoteShader picture(rc);
    textures.SetShader(shader, &picture);
    VurAuxUnit textured = Unit(vurgeo::kUnitTextured, 1);
    textured.textureHandle = shader;
    // The solid unit comes second, so the texture and blend left at the end are the ones it set.
    // NoteShader binds nothing itself.
    const VurAuxCharacter both = Character({textured, Unit(vurgeo::kUnitSolid, 1, 0x80ffffff)});
    for (int maskOp : {VurAuxDraw::kMaskNone, VurAuxDraw::kMaskAdd, VurAuxDraw::kMaskRemove})
    {
        // Values the draw would not set by itself, standing for whatever was selected before.
        // Without them a solid unit that set nothing could pass on the last round's result.
        rc.boundTexture = reinterpret_cast<ETexture*>(1);
        rc.blend = {-1, -1, -1, -1};
        draw.DrawRenderingUnit(&rc, &both, maskOp);
        EXPECT_EQ(rc.boundTexture, nullptr) << maskOp;
        EXPECT_EQ(rc.blend, (std::array<int, 4>{0, 1, 0, 1})) << maskOp;
    }
}

TEST_F(Drawing, UnitsWithoutAShaderOrOfAnotherTypeDrawNothing)
{
    // Four ways to draw nothing: a textured unit that was never given a handle, one whose handle
    // was released, and types 2 and 0. Not even a state line may be sent for them.
    VurAuxUnit unbound = Unit(vurgeo::kUnitTextured, 1);
    VurAuxUnit freed = Unit(vurgeo::kUnitTextured, 1);
    freed.textureHandle = textures.Take();
    textures.Release(freed.textureHandle);
    const VurAuxCharacter character = Character({unbound, freed, Unit(2, 1), Unit(0, 1)});
    draw.DrawRenderingUnit(&rc, &character, VurAuxDraw::kMaskNone);
    // A null shape opens no mask, so the count checked below stays at 0 although the operation is
    // an add.
    draw.DrawRenderingUnit(&rc, nullptr, VurAuxDraw::kMaskAdd);
    EXPECT_TRUE(rc.calls.empty());
    EXPECT_EQ(draw.iUseStencil, 0);
}

TEST_F(Drawing, TheColourTransformScalesTranslatesAndClamps)
{
    int out[4];
    draw.GetScaledVertexColor(0xffffffff, out);
    EXPECT_EQ(std::vector<int>(out, out + 4), (std::vector<int>{255, 255, 255, 255}));
    draw.clampVurColorsAt128 = true;
    const VurAuxCharacter white = Character({Unit(vurgeo::kUnitSolid, 1)});
    // The clamp is checked through a whole draw, to show that the vertices take it too. White's
    // 255 comes out as 128, alpha included.
    draw.DrawRenderingUnit(&rc, &white, VurAuxDraw::kMaskNone);
    ASSERT_EQ(rc.vertices.size(), 3u);
    EXPECT_EQ(std::vector<int>(rc.vertices[0].colour, rc.vertices[0].colour + 4),
              (std::vector<int>{128, 128, 128, 128}));
    draw.clampVurColorsAt128 = false;
    // Alpha halved, red pushed below 0, green doubled past 255, blue moved up a quarter.
    const float scale[4] = {0.5f, 1.0f, 2.0f, 1.0f};
    const float translate[4] = {0.0f, -2.0f, 0.0f, 0.25f};
    draw.SetColourTransform(scale, translate);
    // Factors and amounts run alpha, red, green, blue; the result runs red, green, blue, alpha.
    // Red is 128 - 2 * 255, held at 0; green 192 * 2 = 384, held at 255; blue 0 + 0.25 * 255 =
    // 63.75, cut to 63; alpha 255 * 0.5 = 127.5, cut to 127.
    draw.GetScaledVertexColor(0xff80c000, out);
    EXPECT_EQ(std::vector<int>(out, out + 4), (std::vector<int>{0, 255, 63, 127}));
}

TEST_F(Drawing, ThePlayersMatrixFillsItsSixPlacesAndIsGivenToEachDraw)
{
    // A value in a place that the six numbers do not reach, put there first to show that
    // SetVertexMatrix leaves it alone and VertexMatrixId does not.
    draw.vertexMatrix.m[2][2] = 7.0f;
    draw.SetVertexMatrix(2, 3, 4, 5, 60, 70);
    const VurAuxCharacter solid = Character({Unit(vurgeo::kUnitSolid, 1)});
    draw.DrawRenderingUnit(&rc, &solid, VurAuxDraw::kMaskNone);
    // Seen as one run of 16 floats, four to a row, so m[12] is row 3, column 0, and m[10] is the 7
    // set above.
    const float* m = &rc.matrix.m[0][0];
    EXPECT_EQ(m[0], 2);
    EXPECT_EQ(m[1], 3);
    EXPECT_EQ(m[4], 4);
    EXPECT_EQ(m[5], 5);
    EXPECT_EQ(m[12], 60);
    EXPECT_EQ(m[13], 70);
    EXPECT_EQ(m[10], 7) << "the other places keep their values";
    draw.VertexMatrixId();
    EXPECT_EQ(draw.vertexMatrix.m[3][0], 0);
    EXPECT_EQ(draw.vertexMatrix.m[2][2], 1);
}

TEST(VurAuxTextureTable, TakesTheFirstFreeEntryAndRefusesWhenFull)
{
    VurAuxTextureTable table;
    for (int i = 0; i < VurAuxTextureTable::kEntries; ++i)
        ASSERT_EQ(table.Take(), i);
    EXPECT_EQ(table.Take(), -1) << "a full table is a failed load, never a write past it";
    table.Release(17);
    EXPECT_FALSE(table.IsUsed(17));
    // With the table full again but for 17, the first free entry can only be that one.
    EXPECT_EQ(table.Take(), 17);
    // Take hands out -1 when the table is full, so Release has to accept it, as it does a handle
    // one past the end, and do nothing.
    table.Release(-1);
    table.Release(VurAuxTextureTable::kEntries);
    EXPECT_EQ(table.GetShader(VurAuxTextureTable::kEntries), nullptr);
}

} // namespace
