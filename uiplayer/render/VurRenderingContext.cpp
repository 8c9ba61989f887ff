/*
 * Keeps a current matrix and a current colour transform, each with a fixed stack of saved copies,
 * and hands them to the host as flat float arrays. A push saves the current value, an append
 * changes it in place and a pop copies the saved value back. Each stack counts its refused pushes
 * and swallows that many pops first, so pushes and pops must come in pairs.
 */
#include "uiplayer/render/VurRenderingContext.h"

#include "uiplayer/host/VurFuncs.h"

#include <algorithm>
#include <string>

const VurMatrix gIdentityMatrix;
VurRenderingContext* gpRenderingContext = nullptr;

VurRenderingContext::VurRenderingContext() : mColour(&gIdentityCXForm)
{
    for (VurCXForm& entry : mColourStack)
        entry.VurCXFormCopy(&gIdentityCXForm);
}

void VurRenderingContext::Refuse(const char* stack)
{
    // The sum over both stacks is 1 just at the first refusal outstanding, so a run of deeper
    // pushes traces once. After the matching pops bring it back to 0, the next refusal traces
    // again.
    if (mRefusedVertex + mRefusedColour == 1 && gVurFuncs.trace)
    {
        const std::string text = std::string(stack) + " stack full at " + std::to_string(kStackDepth) +
                                 " entries: deeper pushes are refused\n";
        gVurFuncs.trace("%s", text.c_str());
    }
}

void VurRenderingContext::pushVertexMatrix()
{
    if (mVertexTop >= kStackDepth)
    {
        ++mRefusedVertex;
        Refuse("vertex");
        return;
    }
    mVertexStack[mVertexTop++] = mMatrix;
}

void VurRenderingContext::popVertexMatrix()
{
    // The refused pushes were the deepest, so their pops come first: with 16 saved and 2 refused,
    // two pops leave mMatrix alone and the third restores entry 15.
    if (mRefusedVertex > 0)
        --mRefusedVertex;
    else if (mVertexTop > 0)
        mMatrix = mVertexStack[--mVertexTop];
    SendVertexMatrix();
}

void VurRenderingContext::setVertexMatrix(const VurMatrix& m)
{
    mMatrix = m;
}

void VurRenderingContext::appendVertexMatrix(const VurMatrix* m)
{
    if (m && m != &gIdentityMatrix)
        multMatrix(&mMatrix, m, &mMatrix);
    SendVertexMatrix();
}

void VurRenderingContext::multMatrix(const VurMatrix* a, const VurMatrix* b, VurMatrix* out)
{
    // Identity is told by address, not by value: an equal matrix stored elsewhere takes the full
    // product below.
    if (a == &gIdentityMatrix)
    {
        *out = *b;
        return;
    }
    if (b == &gIdentityMatrix)
    {
        *out = *a;
        return;
    }
    // Copies, because out may be one of the operands: appendVertexMatrix passes mMatrix as both a
    // and out, and the first write would spoil the later sums.
    const VurMatrix x = *a;
    const VurMatrix y = *b;
    out->a = y.a * x.a + y.b * x.c;
    out->b = y.a * x.b + y.b * x.d;
    out->c = y.c * x.a + y.d * x.c;
    out->d = y.c * x.b + y.d * x.d;
    // The inner offset is scaled by the outer matrix: x with a = 2 and tx = 10, y with tx = 5,
    // gives 10 + 5 * 2 = 20 when the cross terms are 0.
    out->tx = x.tx + y.tx * x.a + y.ty * x.c;
    out->ty = x.ty + y.tx * x.b + y.ty * x.d;
}

void VurRenderingContext::pushColourTransform()
{
    if (mColourTop >= kStackDepth)
    {
        ++mRefusedColour;
        Refuse("colour");
        return;
    }
    mColourStack[mColourTop++].VurCXFormCopy(&mColour);
}

void VurRenderingContext::popColourTransform()
{
    if (mRefusedColour > 0)
        --mRefusedColour;
    else if (mColourTop > 0)
        mColour.VurCXFormCopy(&mColourStack[--mColourTop]);
}

void VurRenderingContext::appendColourTransform(const VurCXForm* cx)
{
    if (cx && cx != &gIdentityCXForm)
    {
        for (int c = 0; c < 4; ++c)
        {
            // A multiply of 255 leaves the other unchanged: 255 * 51 / 255 = 51.
            mColour.scale.SetValuef(c, mColour.scale.GetValuef(c) * cx->scale.GetValuef(c) / 255.0f);
            mColour.translate.SetValuef(c, mColour.translate.GetValuef(c) + cx->translate.GetValuef(c));
        }
    }
    SendColourTransform();
}

void VurRenderingContext::SendColourTransform() const
{
    if (!gVurFuncs.setColourTransform)
        return;
    float values[8];
    for (int c = 0; c < 4; ++c)
    {
        values[c] = mColour.scale.GetValuef(c);
        values[4 + c] = mColour.translate.GetValuef(c);
    }
    gVurFuncs.setColourTransform(values);
}

void VurRenderingContext::SendVertexMatrix() const
{
    if (!gVurFuncs.setVertexMatrix)
        return;
    const float values[6] = {mMatrix.a, mMatrix.b, mMatrix.c, mMatrix.d, mMatrix.tx, mMatrix.ty};
    gVurFuncs.setVertexMatrix(values);
}

void VurRenderingContext::expandBoundingRect(const VurRect& rect, const VurMatrix* matrix, VurRect& out)
{
    const float xs[2] = {rect.xMin, rect.xMax};
    const float ys[2] = {rect.yMin, rect.yMax};
    // Under rotation any corner can be the extreme one, so all four are mapped. The values out
    // comes in with take part, as it is only widened.
    for (float x : xs)
    {
        for (float y : ys)
        {
            float px = x;
            float py = y;
            if (matrix == &gIdentityMatrix)
            {
                px += matrix->tx;
                py += matrix->ty;
            }
            else if (matrix)
            {
                px = matrix->a * x + matrix->c * y + matrix->tx;
                py = matrix->b * x + matrix->d * y + matrix->ty;
            }
            out.xMin = std::min(out.xMin, px);
            out.yMin = std::min(out.yMin, py);
            out.xMax = std::max(out.xMax, px);
            out.yMax = std::max(out.yMax, py);
        }
    }
}
