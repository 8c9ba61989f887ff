/*
 * Checks the wall tool's preview drawing by recording what it hands to the render context instead
 * of drawing it. A DrawContext points the visualizer at a StripRecorder; a test then calls a draw
 * function and reads back the strips, quads, depth settings and model places. The strip tests pass
 * bare end points, while the WallHighlight tests first drive the real tool over the house lot. A
 * recorder starts empty with its DrawContext, so the counts cover one context's life.
 */
#include "interactors/visual/WallPreviews.h"

#include "engine/core/EGraphics.h"
#include "engine/formats/graphics/ERModel.h"
#include "engine/formats/graphics/ERShader.h"
#include "interactors/core/InteractorManager.h"
#include "interactors/visual/InteractorVisualizer.h"
#include "render/context/EDL.h"
#include "render/context/EGEVert.h"
#include "render/context/ERC.h"
#include "tests/interactors/tools/WallLot.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace InteractorModule;

namespace
{

// A device whose contexts record into plain lists.
class ListDevice : public EGraphics
{
public:
    // The constructor takes over the global device pointer and the destructor puts the former one
    // back, so devices must end in the reverse order of their creation.
    ListDevice() : previous_(_pGfx) { _pGfx = this; }
    ~ListDevice() override { _pGfx = previous_; }
    EDL* AllocDisplayList(RCMode) override { return new EDL; }

private:
    EGraphics* previous_;
};

// A context that notes the strips it is handed, a vertex a row.
class StripRecorder : public ERC
{
public:
    struct Vertex
    {
        float x, y, z, u, v;
        int nx, ny, nz;
    };
    StripRecorder() { Init(RC_RETAINED); }
    // The list is detached before it is deleted, so the base class is not left holding a freed
    // pointer.
    ~StripRecorder() override { delete DetachDisplayList(); }
    void TriStrip(int n, const float* pos, const float* uv, const unsigned char*, const signed char* normals,
                  const unsigned char*, short**, bool) override
    {
        // Positions and normals are read with a stride of four and texture coordinates with a
        // stride of two: vertex 2 takes pos[8..10], uv[4..5] and normals[8..10]. The fourth
        // component is dropped.
        std::vector<Vertex> strip;
        for (int i = 0; i < n; ++i)
            strip.push_back({pos[4 * i], pos[4 * i + 1], pos[4 * i + 2], uv[2 * i], uv[2 * i + 1], normals[4 * i],
                             normals[4 * i + 1], normals[4 * i + 2]});
        strips.push_back(strip);
    }
    void TriStrip(const EGEVert* verts, int n) override { quads.emplace_back(verts, verts + n); }
    // The cursor models' places, one a model drawn.
    void ModelMatrices(const EMat4* m, int) override { models.push_back(m->GetRow(3)); }
    // Each call becomes three digits: enable, compare and noWrite. "121" is enabled, compare 2, no
    // depth write; "120" differs only in writing depth.
    void ZTest(bool enable, int compare, int noWrite, int) override
    {
        ztests.push_back(std::to_string(enable) + std::to_string(compare) + std::to_string(noWrite));
    }

    std::vector<std::vector<Vertex>> strips;
    std::vector<std::vector<EGEVert>> quads;
    std::vector<std::string> ztests;
    std::vector<EVec3> models;
};

// The static context pointer is cleared, not restored, on destruction, so two of these must not
// overlap in life. The device is declared before the recorder and therefore outlives it.
class DrawContext
{
public:
    DrawContext() { InteractorVisualizer::s_pERC = &rc; }
    ~DrawContext() { InteractorVisualizer::s_pERC = nullptr; }
    ListDevice device;
    StripRecorder rc;
    ERShader shader;
};

// The longer axis is rounded to whole steps, and n steps need n + 1 pairs of vertices. A length of
// 3.4 gives 3 steps and 8 vertices, 3.6 gives 4 steps and 10, and 0.49 gives none.
TEST(WallStrip, OneStepATileAlongTheLongerAxisAndNoneUnderHalfATile)
{
    const struct
    {
        EVec3 b;
        int vertices;
    } cases[] = {
        {EVec3(3.4f, 1.2f, 0.0f), 8},
        {EVec3(-1.2f, 3.6f, 0.0f), 10},
        {EVec3(0.4f, 0.49f, 0.0f), 0},
    };
    for (const auto& c : cases)
    {
        DrawContext draw;
        DrawVerticalRect(&draw.shader, EVec3(0.0f, 0.0f, 1.0f), c.b, 2.7f, 2, 1.0f);
        if (c.vertices == 0)
        {
            EXPECT_TRUE(draw.rc.strips.empty());
            continue;
        }
        ASSERT_EQ(draw.rc.strips.size(), 1u);
        const auto& strip = draw.rc.strips[0];
        ASSERT_EQ(static_cast<int>(strip.size()), c.vertices);
        // Bottom, top, bottom, top, from a to b.
        EXPECT_FLOAT_EQ(strip[0].z, 1.0f);
        // The base height of 1.0 plus the wall height of 2.7.
        EXPECT_FLOAT_EQ(strip[1].z, 3.7f);
        EXPECT_FLOAT_EQ(strip.back().x, c.b.x);
        EXPECT_FLOAT_EQ(strip.back().y, c.b.y);
        EXPECT_EQ(strip[0].ny, 127);
        EXPECT_EQ(draw.rc.ztests, (std::vector<std::string>{"121"})) << "depth tested, not written";
    }
}

// From x 2 to x 7 is five steps, so six pairs or 12 vertices. Even indices are bottom vertices,
// which makes 10 the last bottom one; there the coordinate along the wall has grown by five, from
// -2 to 3.
TEST(WallStrip, TextureModesOfAFiveStepLine)
{
    const struct
    {
        int mode;
        float u0, v0, uTop, vTop, uLast, vLast;
    } cases[] = {
        // v runs along the wall from -2, u up it.
        {2, 0.0f, -2.0f, 1.0f, -2.0f, 0.0f, 3.0f},
        {1, -2.0f, 0.0f, -2.0f, 1.0f, 3.0f, 0.0f},
        {0, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f},
    };
    for (const auto& c : cases)
    {
        DrawContext draw;
        DrawVerticalRect(&draw.shader, EVec3(2.0f, 3.0f, 0.0f), EVec3(7.0f, 3.0f, 0.0f), 2.7f, c.mode, 1.0f);
        ASSERT_EQ(draw.rc.strips.size(), 1u);
        const auto& strip = draw.rc.strips[0];
        ASSERT_EQ(strip.size(), 12u);
        EXPECT_FLOAT_EQ(strip[0].u, c.u0) << c.mode;
        EXPECT_FLOAT_EQ(strip[0].v, c.v0) << c.mode;
        EXPECT_FLOAT_EQ(strip[1].u, c.uTop) << c.mode;
        EXPECT_FLOAT_EQ(strip[1].v, c.vTop) << c.mode;
        EXPECT_FLOAT_EQ(strip[10].u, c.uLast) << c.mode;
        EXPECT_FLOAT_EQ(strip[10].v, c.vLast) << c.mode;
    }
}

// The offset is added for the first two vertices and subtracted for the last two, so y 2 becomes
// 2.05 and then 1.95. The height is 0.5 + 2.7 = 3.2.
TEST(WallStrip, TheCapLiesOnTheWallsTopAcrossItsLine)
{
    DrawContext draw;
    DrawWallCapQuad(&draw.shader, EVec3(1.0f, 2.0f, 0.5f), EVec3(4.0f, 2.0f, 0.5f), EVec2(0.0f, 0.05f), 2.7f);
    ASSERT_EQ(draw.rc.strips.size(), 1u);
    const auto& q = draw.rc.strips[0];
    ASSERT_EQ(q.size(), 4u);
    const float expected[4][4] = {
        {1.0f, 2.05f, 0.0f, 1.0f}, {4.0f, 2.05f, 1.0f, 1.0f}, {1.0f, 1.95f, 0.0f, 0.0f}, {4.0f, 1.95f, 1.0f, 0.0f}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(q[i].x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(q[i].y, expected[i][1]) << i;
        EXPECT_FLOAT_EQ(q[i].z, 3.2f) << i;
        EXPECT_FLOAT_EQ(q[i].u, expected[i][2]) << i;
        EXPECT_FLOAT_EQ(q[i].v, expected[i][3]) << i;
        EXPECT_EQ(q[i].nz, 127) << i;
    }
    // Without a shader nothing is drawn.
    DrawWallCapQuad(nullptr, EVec3(), EVec3(1.0f, 0.0f, 0.0f), EVec2(), 1.0f);
    DrawVerticalRect(nullptr, EVec3(), EVec3(1.0f, 0.0f, 0.0f), 1.0f, 2, 1.0f);
    // Still the one strip of the first call, so neither call with a null shader added anything.
    EXPECT_EQ(draw.rc.strips.size(), 1u);
}

// The shaders and models of every set, loaded at once.
class Loaded : public InteractorResourceSource
{
public:
    EResource* AddRefAsync(unsigned int id) override { return GetRef(id); }
    // Indexing the map creates a resource on its first request. Map nodes do not move, so pointers
    // handed out earlier stay valid as more ids are added.
    EResource* GetRef(unsigned int id) override { return &stock[id]; }
    void DelRefAsync(unsigned int) override {}
    std::map<unsigned int, ERShader> stock;
};

class Models : public InteractorResourceSource
{
public:
    EResource* AddRefAsync(unsigned int id) override { return GetRef(id); }
    EResource* GetRef(unsigned int id) override { return &stock[id]; }
    void DelRefAsync(unsigned int) override {}
    std::map<unsigned int, ERModel> stock;
};

// The house lot with the tool's resources made by a visualizer.
class WallHighlight : public walllot::WallLot
{
protected:
    // The base class has already built the tool. The sources must be set before the visualizer
    // creates resources, since those come from the two stocks.
    WallHighlight()
    {
        InteractorResourceSource::SetSources(&models, &shaders, nullptr);
        visualizer.CreateResources(tool);
    }
    // Resources are released while the sources are still set, and before the base destructor stops
    // the tool.
    ~WallHighlight() override
    {
        visualizer.DestroyResources(tool);
        InteractorResourceSource::SetSources(nullptr, nullptr, nullptr);
    }

    Models models;
    Loaded shaders;
    InteractorVisualizer visualizer;
};

TEST_F(WallHighlight, TheHighlightCountsOnlyThePiecesOfTheToolsKind)
{
    // A fence of three and a wall of three on one line: x from 4 to 10 at
    // tile y 6.
    Start(true);
    // Four to seven is three segments, and the next line continues from the same corner, so the
    // span from 4 to 10 holds three fence and three wall pieces. The destroy tool counts all six.
    Line(Corner(4, 6), Corner(7, 6));
    Start();
    Line(Corner(7, 6), Corner(10, 6));
    const struct
    {
        bool fence;
        bool destroy;
        int pieces;
    } cases[] = {
        {false, false, 3},
        {true, false, 3},
        {false, true, 6},
    };
    for (const auto& c : cases)
    {
        Start(c.fence, c.destroy);
        DrawContext draw;
        EXPECT_EQ(DrawPreviewOnAffectedWalls(visualizer, tool, Corner(4, 6), Corner(10, 6)), c.pieces)
            << c.fence << c.destroy;
        ASSERT_EQ(static_cast<int>(draw.rc.quads.size()), c.pieces);
        const EGEVert& top = draw.rc.quads[0][0];
        EXPECT_FLOAT_EQ(top.position.z, 2.7f);
        EXPECT_EQ(top.colour[0], 128);
        EXPECT_EQ(draw.rc.ztests.front(), "120") << "depth tested and written";
    }
    // Two ends on one tile corner have no direction.
    DrawContext draw;
    // Equal ends give a count of zero.
    EXPECT_EQ(DrawPreviewOnAffectedWalls(visualizer, tool, Corner(4, 6), Corner(4, 6)), 0);
}

TEST_F(WallHighlight, AnUnanchoredToolDrawsOnlyItsTwoCursors)
{
    Start();
    CursorAt(Corner(4, 6));
    DrawContext draw;
    DrawWallTool(visualizer, tool);
    EXPECT_TRUE(draw.rc.strips.empty());
    ASSERT_EQ(draw.rc.models.size(), 2u);
    for (const EVec3& at : draw.rc.models)
    {
        // Corner swaps the axes: tile (4, 6) is world x 6, y 4.
        EXPECT_FLOAT_EQ(at.x, 6.0f);
        EXPECT_FLOAT_EQ(at.y, 4.0f);
    }
}

TEST_F(WallHighlight, AValidLineDrawsTheWallAndItsCapAnInvalidOneOnlyInRed)
{
    Start();
    CursorAt(Corner(4, 6));
    // One press anchors the line. Neither case presses again, so both are measured from this
    // anchor.
    tool.OnCommandPressed(0, 1.0f);
    Frame();
    const struct
    {
        EVec3 end;
        bool valid;
        size_t strips;
    } cases[] = {
        {Corner(8, 6), true, 2},
        // Through the shell's outer wall into the garden.
        {Corner(4, 12), false, 2},
    };
    for (const auto& c : cases)
    {
        // Moving the cursor also runs a tool update, so validity is read after the new end is in
        // place. The shell's far wall lies at tile y 9 + 2 = 11, so the line to y 12 crosses it.
        CursorAt(c.end);
        ASSERT_EQ(tool.IsValidWallSegment(), c.valid);
        DrawContext draw;
        DrawWallTool(visualizer, tool);
        // Both cases record two strips, so the count cannot tell them apart; the first texture
        // coordinate does.
        ASSERT_EQ(draw.rc.strips.size(), c.strips);
        // Texture mode 2 of a valid line, 0 of an invalid one.
        EXPECT_FLOAT_EQ(draw.rc.strips[0][0].u, c.valid ? 0.0f : 0.5f);
    }
}

} // namespace
