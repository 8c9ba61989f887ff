// A render context that keeps what the UI host's drawing sends it: the
// stencil, depth and clear states and each triangle, a line each, with the
// triangles' vertices, the last model matrix and the rectangles.
#pragma once

#include "engine/formats/graphics/EShader.h"
#include "render/context/EGEVert.h"
#include "render/context/ERC.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

namespace uitest
{

// The states and triangles a draw sends, a line each.
class RecordingRC : public ERC
{
public:
    void ZTest(bool enable, int compare, int noWrite, int fourth) override
    {
        Note("ztest " + Join({enable ? 1 : 0, compare, noWrite, fourth}));
    }
    void Stencil(int a, int b, int c) override { Note("stencil " + Join({a, b, c})); }
    void ZClear(float, float, float, float, float) override { Note("zclear"); }
    void ModelMatrices(const EMat4* m, int n) override
    {
        matrix = *m;
        (void)n;
    }
    void TriStrip(const EGEVert* verts, int n) override
    {
        ASSERT_EQ(n, 3);
        for (int v = 0; v < n; ++v)
            vertices.push_back(verts[v]);
        Note("tri");
    }
    void Note(const std::string& line) { calls.push_back(line); }
    static std::string Join(std::initializer_list<int> values)
    {
        std::string text;
        for (int v : values)
            text += (text.empty() ? "" : " ") + std::to_string(v);
        return text;
    }

    void Texture(ETexture* texture, int stage) override
    {
        if (stage == 0)
            boundTexture = texture;
    }
    void SetBlendMode(int a, int b, int c, int d, float, int) override { blend = {a, b, c, d}; }
    void RectListRot(int n, float* r, const EVec4& colour, float z) override
    {
        ASSERT_EQ(n, 1);
        std::array<float, 16> rect;
        std::copy(r, r + 16, rect.begin());
        rects.push_back(rect);
        rectColours.push_back(colour);
        Note("rect " + std::to_string(z));
    }

    std::vector<std::string> calls;
    std::vector<EGEVert> vertices;
    std::vector<std::array<float, 16>> rects;
    std::vector<EVec4> rectColours;
    EMat4 matrix;
    // What a draw left selected; the texture starts as something, so that
    // unbinding it shows.
    ETexture* boundTexture = reinterpret_cast<ETexture*>(1);
    std::array<int, 4> blend = {-1, -1, -1, -1};
};

class NoteShader : public EShader
{
public:
    explicit NoteShader(RecordingRC& rc) : mRc(rc) {}
    void Select(ERC*, unsigned int) override { mRc.Note("shader"); }

private:
    RecordingRC& mRc;
};

} // namespace uitest
