/*
 * Calls the UI host through the gVurFuncs table and checks what arrives in a RecordingRC or in the
 * host's own counters. HostDrawing starts the host before a test and shuts it down after, and
 * CustomControls adds a picture table with one picture named PORTRAIT. A test sets the matrix,
 * colour transform or mask counts first and then draws, because a draw uses whatever was set last.
 * The function table, the font, the font renderer and the picture table are globals, so the test
 * or its TearDown replaces them before the objects they point to are gone.
 */
#include "ui/core/host/VurAuxPCEorGL.h"

#include "engine/formats/graphics/ERFont.h"
#include "engine/formats/graphics/ERShader.h"
#include "foundation/callbacks/CBFunctor.h"
#include "game/globals/UnlockDisplay.h"
#include "tests/ui/core/base/FakePictures.h"
#include "tests/ui/core/host/RecordingRC.h"
#include "ui/core/base/UI2D.h"
#include "ui/core/base/UI3D.h"
#include "ui/core/base/UIFrameTables.h"
#include "ui/core/host/VurAuxDraw.h"
#include "ui/core/host/VurAuxLayers.h"
#include "uiplayer/host/VurFuncs.h"
#include "uiplayer/render/VurRenderItem.h"
#include "uiplayer/timeline/VurCharacterInst.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using uitest::RecordingRC;

// The host started as the game starts it, drawing into a recording context.
class HostDrawing : public testing::Test
{
protected:
    // The function table is copied before the host is initialised, so that TearDown can put back
    // what stood there. draw is the host's own object, so a test that changes its fields changes
    // what the gVurFuncs calls do.
    void SetUp() override
    {
        mSaved = gVurFuncs;
        ASSERT_TRUE(VurAuxPCEorGL_Initialize(640, 480, nullptr));
        VurAuxPCEorGL_SetRC(&rc);
        draw = VurAuxPCEorGL_GetDrawing();
        ASSERT_NE(draw, nullptr);
    }
    void TearDown() override
    {
        // A starter left registered could carry over to the next test, and the slot test counts on
        // its first load finding none.
        VurAuxPCEorGL_SetLoadStarter(nullptr);
        VurAuxPCEorGL_Shutdown();
        // Copied back last, so that nothing the shutdown does to the table outlasts the test.
        gVurFuncs = mSaved;
    }

    // A shape of one unit of two triangles over the rectangle.
    static VurAuxCharacter Quad(float x0, float y0, float x1, float y1)
    {
        VurAuxUnit unit;
        unit.type = vurgeo::kUnitSolid;
        unit.colour = 0xffffffff;
        // The corners run left bottom, left top, right top, then right top, right bottom, left
        // bottom, the same order in which a textured unit deals out its uv corners.
        unit.vertices = {x0, y1, x0, y0, x1, y0, x1, y0, x1, y1, x0, y1};
        return {1, {unit}};
    }

    // The host is given this object's address. As a member it lives until TearDown has shut the
    // host down.
    RecordingRC rc;
    VurAuxDraw* draw = nullptr;
    vurhost::VurFuncs mSaved;
};

// Counts the calls that reach either starter below; the test sets it back to 0 before each count.
int gStarts = 0;
bool Refuse(const char*, VurAuxLayerInfo*)
{
    ++gStarts;
    return false;
}
bool Accept(const char*, VurAuxLayerInfo*)
{
    ++gStarts;
    return true;
}

// A load that finds no free slot returns null without calling the starter, and so does not add to
// gStarts. Comparing gStarts with the number of loads therefore tells a lost slot from a refused
// load, though both return null.
TEST_F(HostDrawing, ALoadTakesALayerSlotAndAFailedOneGivesItBack)
{
    gStarts = 0;
    EXPECT_EQ(gVurFuncs.loadAnimation("menu"), nullptr) << "no viewer to queue the load";
    VurAuxPCEorGL_SetLoadStarter(Refuse);
    // One load more than there are slots. If a refused load kept its slot, the last one would find
    // none free and gStarts would stop at kSlots.
    for (int i = 0; i < VurAuxLayers::kSlots + 1; ++i)
        EXPECT_EQ(gVurFuncs.loadAnimation("menu"), nullptr);
    EXPECT_EQ(gStarts, VurAuxLayers::kSlots + 1) << "every refused load gave its slot back";

    gStarts = 0;
    VurAuxPCEorGL_SetLoadStarter(Accept);
    std::vector<void*> loads;
    for (int i = 0; i < VurAuxLayers::kSlots; ++i)
        loads.push_back(gVurFuncs.loadAnimation("menu"));
    EXPECT_EQ(std::count(loads.begin(), loads.end(), nullptr), 0);
    EXPECT_EQ(gVurFuncs.loadAnimation("one too many"), nullptr);
    EXPECT_EQ(gStarts, VurAuxLayers::kSlots) << "with no slot free the load never starts";
    // With the table full, the freed slot is the only one the next load can get, so the same
    // pointer must come back. The index needs kSlots to be above 7.
    gVurFuncs.freeAnimation(loads[7]);
    EXPECT_EQ(gVurFuncs.loadAnimation("again"), loads[7]);
}

TEST_F(HostDrawing, ThePlayersColourBytesAndMatrixReachTheTriangles)
{
    struct Row
    {
        const char* what;
        float transform[8];
        bool clamp;
        std::vector<int> rgba;
    };
    // The transform is four factors and then four amounts to add, on a scale of 255, in the order
    // alpha, red, green, blue; the vertex holds red, green, blue, alpha. Half alpha gives 127.5,
    // cut to 127. In the last row the factors are 0, so the colour is only what is added: red 51
    // and alpha 255.
    const Row rows[] = {
        {"identity", {255, 255, 255, 255, 0, 0, 0, 0}, false, {255, 255, 255, 255}},
        {"clamped white", {255, 255, 255, 255, 0, 0, 0, 0}, true, {128, 128, 128, 128}},
        {"half alpha, no red", {127.5f, 0, 255, 255, 0, 0, 0, 0}, false, {0, 255, 255, 127}},
        {"translated", {0, 0, 0, 0, 255, 51, 0, 0}, false, {51, 0, 0, 255}},
    };
    const VurAuxCharacter white = Quad(0, 0, 10, 10);
    for (const Row& row : rows)
    {
        // The recorder only appends, so without this the second row would find 12 vertices.
        rc.vertices.clear();
        draw->clampVurColorsAt128 = row.clamp;
        gVurFuncs.setColourTransform(row.transform);
        // The cast is needed because the entry's parameter is not const. white itself is const, so
        // the draw must not write to it.
        gVurFuncs.drawRenderingUnit(const_cast<VurAuxCharacter*>(&white), 0, 0);
        ASSERT_EQ(rc.vertices.size(), 6u) << row.what;
        EXPECT_EQ(std::vector<int>(rc.vertices[0].colour, rc.vertices[0].colour + 4), row.rgba) << row.what;
    }
    // Two axes and then the offset: the 2 lands in m[0][0], and the 50, the y offset, in the
    // fourth row at m[3][1].
    const float matrix[6] = {2, 0, 0, 3, 100, 50};
    gVurFuncs.setVertexMatrix(matrix);
    gVurFuncs.drawRenderingUnit(const_cast<VurAuxCharacter*>(&white), 0, 0);
    EXPECT_EQ(rc.matrix.m[0][0], 2.0f);
    EXPECT_EQ(rc.matrix.m[3][1], 50.0f);
    // The reset is checked on the host's own matrix, since nothing is drawn after it and rc.matrix
    // still holds the old one.
    VurAuxPCEorGL_VertexMatrixId();
    EXPECT_EQ(draw->vertexMatrix.m[3][1], 0.0f);
}

// loadTexture returns a handle dressed as a pointer. Bind and free take that word back unchanged,
// and the layer keeps the handle under the character id, here 5.
TEST_F(HostDrawing, ATextureIsOneWordFromLoadThroughBindToFree)
{
    VurAuxLayers* layers = VurAuxPCEorGL_GetLayers();
    VurAuxLayerInfo* layer = layers->Reserve();
    void* word = gVurFuncs.loadTexture(layer, 5);
    ASSERT_NE(word, nullptr) << "the first handle, 0, is not the null word";
    gVurFuncs.bindTexture(layer, 5, word);
    ASSERT_GT(layer->ids.size(), 5u);
    EXPECT_EQ(layer->ids[5].kind, VurAuxIDToChar::kTexture);
    EXPECT_TRUE(layers->GetTextures().IsUsed(layer->ids[5].texture));
    gVurFuncs.freeTexture(word, 5);
    // The id entry still holds its handle after the free, which lets the test ask the texture
    // table about it.
    EXPECT_FALSE(layers->GetTextures().IsUsed(layer->ids[5].texture));
    EXPECT_EQ(gVurFuncs.loadRenderingUnit(layer, 5), nullptr) << "a texture is no shape";
}

// Each small letter has a glyph of the font's one page.
class LetterFont
{
public:
    // Builds a font by hand: one size of 10 with a single 64 by 16 page, and glyphs from x 0 to 5
    // for a to z. SetSize comes last, once the size and the metrics are in the font data.
    LetterFont()
    {
        EFontData& data = font.GetFontData();
        auto* size = new EFontSize;
        size->mNominalSize = 10;
        size->mCellHeight = 10;
        size->mMode = 0;
        auto* page = new EFontPage;
        page->width = 64;
        page->height = 16;
        size->AddPage(page);
        for (unsigned int c = 'a'; c <= 'z'; ++c)
        {
            auto* glyph = new EFontCharacter;
            glyph->x0 = 0;
            glyph->x1 = 5;
            size->AddGlyph(c, glyph);
        }
        data.AddSize(size);
        data.mMetrics[EFontData::kHeightTop] = 10;
        data.mMetrics[EFontData::kMetricC] = 10;
        data.mMetrics[EFontData::kMetricD] = 5;
        font.SetSize(10.0f, 1.0f, true);
    }
    ERFont font;
};

// The colour of every list of glyphs drawn.
class GlyphColours : public EFontRenderer
{
public:
    // Empty lists are left out, so the length of sent is the number of draws that had glyphs in
    // them.
    void RectListRot(ERC*, int n, const EFontRectEntry*, const EVec4& colour, float) override
    {
        if (n > 0)
            sent.push_back(colour);
    }
    std::vector<EVec4> sent;
};

TEST_F(HostDrawing, ATextDrawsInsideOrOutsideTheMasksInTheTransformsColour)
{
    LetterFont font;
    GlyphColours glyphs;
    // Both globals now point at locals of this test, so both must be null again before it returns.
    gpFont = &font.font;
    SetFontRenderer(&glyphs);
    VurAllocString record;
    // 0x33, 0x66 and 0x99 are 0.2, 0.4 and 0.6 of 255, the colour the paragraph is built with too.
    // The transform adds 51 / 255 = 0.2 to the red, giving 0.4, leaves the green at 0.4 and halves
    // the alpha to 0.5.
    record.colour = 0x336699;
    record.right = 300.0f;
    record.bottom = 100.0f;
    record.paragraph = new VurParagraph;
    const unsigned short text[] = {'a', 'b', 'c', 0};
    record.paragraph->Build(EVec2(0, 0), EVec2(300, 100), 10.0f, EVec4(0.2f, 0.4f, 0.6f, 1.0f), kVurAlignLeft, text);
    // Half alpha, a fifth of red added.
    const float transform[8] = {127.5f, 255, 255, 255, 0, 51, 0, 0};
    gVurFuncs.setColourTransform(transform);
    struct Row
    {
        int masks;
        std::vector<std::string> calls;
    };
    // Only the mask count differs between the rows: with none open the depth test is switched off,
    // with two it is on.
    for (const Row& row : {Row{0, {"stencil 1 0 0", "ztest 0 2 0 0"}}, Row{2, {"stencil 1 2 0", "ztest 1 5 1 0"}}})
    {
        rc.calls.clear();
        glyphs.sent.clear();
        draw->iUseStencil = row.masks;
        gVurFuncs.drawStringEor(&record, 0);
        EXPECT_EQ(rc.calls, row.calls) << row.masks;
        ASSERT_EQ(glyphs.sent.size(), 1u);
        EXPECT_FLOAT_EQ(glyphs.sent[0].x, 0.4f);
        EXPECT_FLOAT_EQ(glyphs.sent[0].y, 0.4f);
        EXPECT_FLOAT_EQ(glyphs.sent[0].w, 0.5f);
    }
    glyphs.sent.clear();
    gVurFuncs.drawStringEor(sEmptyAssetString, 0);
    // The record is the one that drew before, so the missing font is the only reason left for
    // nothing to be drawn.
    gpFont = nullptr;
    gVurFuncs.drawStringEor(&record, 0);
    EXPECT_TRUE(glyphs.sent.empty()) << "the empty text and a host without its font draw nothing";
    SetFontRenderer(nullptr);
    delete record.paragraph;
}

// Pictures that are there at once and take no references.
class ReadyPictures : public UIPictureSource
{
public:
    // Adding and dropping references does nothing here, so the fixture can offer a picture that is
    // a plain member and not on the heap.
    ERShader* AddRef(unsigned int) override { return nullptr; }
    ERShader* AddRefAsync(unsigned int) override { return nullptr; }
    ERShader* GetIfArrived(unsigned int) override { return nullptr; }
    void AddRef(ERShader*) override {}
    void DelRef(ERShader*) override {}
    void DelRefAsync(unsigned int) override {}
    void AddRefId(unsigned int) override {}
    void DelRefId(unsigned int) override {}
    bool SupportsMultiShaderStates(ERShader*) override { return false; }
    bool SetShaderASyncForState(ERShader*, int) override { return false; }
    bool IsStateChangePending(ERShader*) override { return false; }
    void Advance(ERShader*) override {}
    int GetCurrentState(ERShader*) override { return 0; }
    unsigned int GetMultiShaderStateID(ERShader*, int) override { return 0; }
    ERShader* MakeThumbnailPicture(const SelectorThumbnail&) override { return nullptr; }
};

class CustomControls : public HostDrawing
{
protected:
    // The host comes up first. The table must be installed before the entry, because the entry
    // goes into whatever Instance() returns.
    void SetUp() override
    {
        HostDrawing::SetUp();
        UI2D::Install(new UI2D(mPictures));
        ASSERT_TRUE(UI2D::Instance()->InstallEntry("PORTRAIT", &mPicture, "test", 0));
    }
    void TearDown() override
    {
        // The program's other tests find the picture table over their own
        // pictures, as its environment made it.
        UI2D::Install(new UI2D(uitest::DefaultPictures()));
        UIUserDrawCBTable::Shutdown();
        UI3D::Shutdown();
        HostDrawing::TearDown();
    }
    // Fills in the parameters of a custom control and sends them through the table. kind picks the
    // way of drawing, the last part of path is the name looked up, and shape gives the box; a null
    // shape is passed on as it is.
    void Render(const char* kind, const char* path, const VurAuxCharacter* shape, int operation = 0)
    {
        VurCustomControlRenderParams params;
        params.first = kind;
        params.second = path;
        params.childUnit = const_cast<VurAuxCharacter*>(shape);
        params.third = "";
        params.operation = operation;
        gVurFuncs.customControlRender(&params);
    }

    ReadyPictures mPictures;
    ERShader mPicture;
};

TEST_F(CustomControls, EachPictureClassTakesItsStatesDepthAndMaskCount)
{
    struct Row
    {
        const char* kind;
        int shapeMasks;
        int controlMasks;
        std::vector<std::string> calls;
        int controlMasksAfter;
    };
    // CCRMA opens a control mask, taking the count from 0 to 1, and CCRMS closes one. A CCR2D
    // picture lies at 0.5 with no mask open and at 0.25 inside one, whichever of the two counts is
    // above 0. Depths read as six decimals because the recorder writes them with std::to_string.
    const Row rows[] = {
        {"CCR2D", 0, 0, {"stencil 1 0 0", "ztest 0 2 0 0", "rect 0.500000"}, 0},
        {"CCR2D", 1, 0, {"stencil 1 0 1", "ztest 1 5 1 0", "rect 0.250000"}, 0},
        {"CCR2D", 0, 1, {"ztest 1 4 1 0", "rect 0.250000"}, 1},
        {"CCRMA", 0, 0, {"stencil 2 0 1", "ztest 1 1 0 0", "rect 0.250000"}, 1},
        {"CCRMS", 0, 1, {"stencil 2 0 1", "ztest 1 1 0 0", "rect 0.500000"}, 0},
    };
    const VurAuxCharacter box = Quad(0, 0, 64, 48);
    for (const Row& row : rows)
    {
        rc.calls.clear();
        // Both counts are set anew, so that a row does not depend on what the one before it left.
        draw->iUseStencil = row.shapeMasks;
        draw->iUseStencilCCR = row.controlMasks;
        Render(row.kind, "_level0/screen/PORTRAIT", &box);
        EXPECT_EQ(rc.calls, row.calls) << row.kind << " " << row.shapeMasks << " " << row.controlMasks;
        EXPECT_EQ(draw->iUseStencilCCR, row.controlMasksAfter) << row.kind;
        EXPECT_EQ(draw->iUseStencil, row.shapeMasks) << row.kind;
    }
}

TEST_F(CustomControls, APictureFillsTheShapesBoxOnTheScreenInTheTransformsColour)
{
    // A control of 64 x 48 movie units moved to the screen's middle, drawn
    // at half alpha and with a little red added.
    const VurAuxCharacter box = Quad(0, 0, 64, 48);
    const float matrix[6] = {1, 0, 0, 1, 320, 240};
    const float transform[8] = {127.5f, 255, 255, 255, 0, 51, 0, 0};
    gVurFuncs.setVertexMatrix(matrix);
    gVurFuncs.setColourTransform(transform);
    Render("CCR2D", "PORTRAIT", &box);
    ASSERT_EQ(rc.rects.size(), 1u);
    const std::array<float, 16>& r = rc.rects[0];
    // The box is a fraction of the 640 by 480 screen: 320 / 640 = 0.5 and 240 / 480 = 0.5 for the
    // upper left, (320 + 64) / 640 = 0.6 and (240 + 48) / 480 = 0.6 for the lower right.
    EXPECT_FLOAT_EQ(r[0], 0.5f);
    EXPECT_FLOAT_EQ(r[1], 0.5f);
    EXPECT_FLOAT_EQ(r[2], 0.6f);
    EXPECT_FLOAT_EQ(r[3], 0.6f);
    EXPECT_FLOAT_EQ(r[8], 1.0f) << "not turned";
    EXPECT_FLOAT_EQ(r[13], 1.0f);
    const EVec4 c = rc.rectColours[0];
    // The red factor is 1 and 51 / 255 = 0.2 is added, so 1.2 goes out. Vertex colours differ:
    // their sum is cut off at 255.
    EXPECT_FLOAT_EQ(c.x, 1.2f) << "the scale and the translate are clamped, not their sum";
    EXPECT_FLOAT_EQ(c.y, 1.0f);
    EXPECT_FLOAT_EQ(c.w, 0.5f);

    // A quarter turn keeps the rectangle's size and turns it.
    rc.rects.clear();
    const float turned[6] = {0, 1, -1, 0, 320, 240};
    gVurFuncs.setVertexMatrix(turned);
    Render("CCR2D", "PORTRAIT", &box);
    ASSERT_EQ(rc.rects.size(), 1u);
    // The width stays 64 / 640 = 0.1, though the turned box covers 48 units across the screen. The
    // turn is carried apart from the corners: 8 and 9 hold the x axis, now (0, 1), and 12 and 13
    // the y axis, now (-1, 0).
    EXPECT_FLOAT_EQ(rc.rects[0][2] - rc.rects[0][0], 0.1f);
    EXPECT_FLOAT_EQ(rc.rects[0][9], 1.0f);
    EXPECT_FLOAT_EQ(rc.rects[0][12], -1.0f);
}

TEST_F(CustomControls, WithoutAShapeOrAPictureNothingIsDrawn)
{
    const VurAuxCharacter box = Quad(0, 0, 10, 10);
    Render("CCRMA", "PORTRAIT", nullptr);
    EXPECT_EQ(draw->iUseStencilCCR, 0) << "no shape, no control";
    Render("CCR2D", "a/b/NOBODY", &box);
    // CCRMA finds a shape but no picture. It sends no rectangle and still adds 1 to the control
    // masks, unlike the call with a null shape above.
    Render("CCRMA", "NOBODY", &box);
    EXPECT_TRUE(rc.rects.empty());
    EXPECT_EQ(draw->iUseStencilCCR, 1) << "an unknown picture's mask still opens, so that its close balances it";
}

int gUserDraws = 0;
EVec2 gDrawnFrom;
EVec2 gDrawnTo;
struct Counter
{
    // Counts each call, but notes the corners only when both are given. They are copied by value,
    // so the test can read them after the draw has returned.
    void OnDraw(ERC*, structDrawCBparams* params)
    {
        ++gUserDraws;
        if (params && params->upperLeft && params->lowerRight)
        {
            gDrawnFrom = *params->upperLeft;
            gDrawnTo = *params->lowerRight;
        }
    }
};

TEST_F(CustomControls, ADisplayGetsTheBoxAndACallbackRunsByTheObjectsName)
{
    auto* display = new CUnlockDisplay;
    ASSERT_TRUE(UI3D::Instance()->InstallEntry("PREVIEW", display, "test"));
    const float matrix[6] = {1, 0, 0, 1, 64, 48};
    gVurFuncs.setVertexMatrix(matrix);
    const VurAuxCharacter box = Quad(0, 0, 320, 240);
    Render("CCR3D", "_level0/PREVIEW", &box);
    // In fractions of the screen, 64 / 640 and 48 / 480 are both 0.1, and (64 + 320) / 640 and (48
    // + 240) / 480 are both 0.6. The callback below gets the same box unscaled, 64, 48 to 384,
    // 288.
    EXPECT_FLOAT_EQ(display->GetBox()[0], 0.1f);
    EXPECT_FLOAT_EQ(display->GetBox()[1], 0.1f);
    EXPECT_FLOAT_EQ(display->GetBox()[2], 0.6f);
    EXPECT_FLOAT_EQ(display->GetBox()[3], 0.6f);

    gUserDraws = 0;
    Counter counter;
    // f is not yet constructed when its own address is passed, so makeFunctor must not read
    // through that pointer. The functor calls into the local counter, which has to outlive the
    // last Render.
    UIUserDrawFunctor f = makeFunctor(&f, counter, &Counter::OnDraw);
    ASSERT_TRUE(UIUserDrawCBTable::Instance()->InstallEntry("MAP", new UIUserDrawFunctor(f), "test"));
    Render("CCRCB", "_level0/MAP", &box);
    // The callback is told the control's corners in 640 by 480 units.
    EXPECT_FLOAT_EQ(gDrawnFrom.x, 64.0f);
    EXPECT_FLOAT_EQ(gDrawnFrom.y, 48.0f);
    EXPECT_FLOAT_EQ(gDrawnTo.x, 384.0f);
    EXPECT_FLOAT_EQ(gDrawnTo.y, 288.0f);
    // The count stays at the 1 from the draw above, so this checks that drawUI is asked before the
    // callback is run.
    draw->drawUI = false;
    Render("CCRCB", "_level0/MAP", &box);
    EXPECT_EQ(gUserDraws, 1) << "a hidden UI runs no callback";
}

} // namespace
