// The one set of matrix and colour-transform stacks the render walk pushes
// and pops. Every append and every matrix pop is handed to the host (slot
// 28 with the six floats a, b, c, d, tx, ty; slot 29 with eight floats: the
// multiply's alpha, red, green, blue, then the add's, each 0 to 255): the
// host draws with what it was last sent.
#pragma once

#include "uiplayer/object/builtin/VurMath.h"
#include "uiplayer/timeline/VurGeometry.h"

extern const VurMatrix gIdentityMatrix;

class VurRenderingContext
{
public:
    // Clips, masks and glyphs nest at most this deep.
    static constexpr int kStackDepth = 16;

    VurRenderingContext();

    void pushVertexMatrix();
    // Also sends the restored matrix.
    void popVertexMatrix();
    // Overwrites the current matrix without telling the host.
    void setVertexMatrix(const VurMatrix& m);
    // Current = current after m (m applied first), then sends it; the shared
    // identity itself skips the arithmetic but is still sent.
    void appendVertexMatrix(const VurMatrix* m);
    // out = a after b; when either operand is the shared identity the other
    // is copied. out may be a or b.
    static void multMatrix(const VurMatrix* a, const VurMatrix* b, VurMatrix* out);

    void pushColourTransform();
    // Nothing is sent: the next append or morph step sends.
    void popColourTransform();
    // Multiply by cx's multiply / 255, add its add unscaled, then send.
    void appendColourTransform(const VurCXForm* cx);
    void SendColourTransform() const;
    void SendVertexMatrix() const;

    // Grows out by the corners of rect under matrix (none: untransformed).
    static void expandBoundingRect(const VurRect& rect, const VurMatrix* matrix, VurRect& out);

    const VurMatrix& CurrentMatrix() const { return mMatrix; }
    VurCXForm& CurrentColour() { return mColour; }
    int VertexDepth() const { return mVertexTop; }
    int ColourDepth() const { return mColourTop; }
    // Pushes refused for want of room; the pop of each is skipped, so the
    // walk stays in step (what it draws that deep keeps the deeper place).
    int RefusedPushes() const { return mRefusedVertex + mRefusedColour; }

private:
    void Refuse(const char* stack);

    VurMatrix mMatrix;
    int mVertexTop = 0;
    VurMatrix mVertexStack[kStackDepth];
    VurCXForm mColour;
    int mColourTop = 0;
    VurCXForm mColourStack[kStackDepth];
    int mRefusedVertex = 0;
    int mRefusedColour = 0;
};

// Made by the render side's start-up, gone at its shutdown.
extern VurRenderingContext* gpRenderingContext;
