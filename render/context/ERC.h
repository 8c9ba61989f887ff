// The render context: every draw call and state change of the game records
// through it into a display list, which runs as soon as it is closed or sent
// (immediate) or is handed back to be replayed (retained).
#pragma once

#include "engine/core/EGraphics.h"
#include "foundation/math/EMat4.h"
#include "foundation/math/EVector.h"
#include "foundation/text/EString.h"
#include "render/context/EDL.h"
#include "render/context/EDLEntry.h"
#include "render/context/ERenderTypes.h"

class ETexture;
class ERenderSurface;
class EMovie;
struct EGEVert;
struct ELights;
struct EMaterial;

// Recording follows a cycle: Init takes a list and its first block, BeginCommand does what a
// change of command kind requires, Record or NewEntry supplies entries, EndCommand closes the
// command, and Terminate writes the End. Matrix calls differ: they are queued, and reach the list
// when a command of another kind begins. A context that cannot record returns null entries, so
// callers test the pointer before filling in fields.
class ERC
{
public:
    // Command kinds of BeginCommand.
    static constexpr int kStateCommand = 0;
    // Held back and left open until another kind begins, so several matrix calls merge into one
    // flush.
    static constexpr int kMatrixCommand = 1;
    // The first of a run records a DL_GeometrySetup; the geometry commands right after it go
    // without one.
    static constexpr int kGeometryCommand = 2;
    // Palette values: an empty slot, and the identity.
    static constexpr int kPaletteEmpty = 255;
    // Lies above kHighestMatrixIndex, as kPaletteEmpty does, so neither adds to the matrices a
    // list needs.
    static constexpr int kPaletteIdentity = 254;
    // The highest palette index that counts as a model matrix.
    static constexpr unsigned int kHighestMatrixIndex = 247;

    ERC();
    // A copy would hold the same mpDL, and both destructors would destroy it.
    ERC(const ERC&) = delete;
    ERC& operator=(const ERC&) = delete;

    // The operations in the order the device and derived contexts know them.
    virtual ~ERC();
    // Does nothing when no command has ended or the list is already terminated; otherwise it ends
    // the list, executes it and starts a fresh one.
    virtual void Send();
    // EPrimitive::Cube passes a local array and rewrites it right after the call, so an override
    // has to be done with verts when it returns.
    virtual void TriStrip(const EGEVert* verts, int n);
    virtual void TriStrip(int n, const float* pos, const float* uv, const unsigned char* colours,
                          const signed char* normals, const unsigned char* blend, short** commandList, bool twoSets);
    virtual void TriStripRef(int n, const float* pos, const float* uv, const unsigned char* colours,
                             const signed char* normals, const unsigned char* blend, short** commandList, bool twoSets);
    virtual void TriStrip(int n, const short* pos, const short* uv, const unsigned char* colours,
                          const signed char* normals, const unsigned char* blend, short** commandList, bool twoSets);
    virtual void TriStripRef(int n, const short* pos, const short* uv, const unsigned char* colours,
                             const signed char* normals, const unsigned char* blend, short** commandList, bool twoSets);
    virtual void TriIndexed(int n, const unsigned char* indices);
    virtual void DrawBox(const EVec3& a, const EVec3& b, float alpha);
    virtual void Vertex(int n, int k, const float* pos, const float* uv, const unsigned char* colours,
                        const signed char* normals, const unsigned char* blend);
    // The empty Reserved functions hold places in the virtual order; removing one would shift
    // those declared after it.
    virtual void Reserved10() {}
    virtual void Reserved11() {}
    virtual void Reserved12() {}
    virtual void QuadList(int n, const float* pos, const float* uv, const unsigned char* colours,
                          const signed char* normals, const short* const* commandList, bool twoSets);
    virtual void LineList(const EGEVert* verts, int n);
    virtual void LineStrip(const EGEVert* verts, int n);
    virtual void Reserved16() {}
    virtual void PointList(int n, const float* pos, const float* uv, const unsigned char* colours,
                           const signed char* normals, const unsigned char* blend);
    virtual void SpriteList(const EGEVert* verts, int n);
    virtual void ParticleList(int n, const EGEPackedParticle* particles);
    virtual void ParticleListRot(int n, const EGEPackedParticle* particles);
    virtual void LineStreakList(int n, const EVec4& a, const EVec4& b, EGELineStreak* streaks);
    virtual void SpriteList(int n, const float* pos, const float* uv, const unsigned char* colours,
                            const signed char* normals, const unsigned char* blend);
    virtual void DisplayList(EDL* list);
    virtual void Viewport(EViewport* viewport);
    virtual void ClipRect(const TRect<float>& rect);
    virtual void Scissor(TRect<float>* rect);
    // Replaces the queued matrices and empties all four palette slots, so indices are set after
    // this call, not before.
    virtual void ModelMatrixList(const EMat4* m, int n);
    virtual void ModelMatrixIndex(int slot, int index);
    // Like ModelMatrixList, but the leading palette slots, four at most, then select the matrices
    // of the same number.
    virtual void ModelMatrices(const EMat4* m, int n);
    virtual void ModelMatrixId();
    virtual void ViewMatrix(const EMat4* m, int unused, float unusedF);
    virtual void ProjectionMatrix(const EMat4* m);
    virtual void WindowMatrix(const EMat4* m);
    virtual void EnvironmentMap(bool on, bool sphere, int stage);
    virtual void TextureMatrix(const EMat4* m, ETCTransformSource src, bool a, bool b, int stage);
    virtual void Texture(ETexture* texture, int stage);
    virtual void EnableGeometryModes(unsigned int bits);
    virtual void DisableGeometryModes(unsigned int bits);
    virtual void SetGeometryModes(unsigned int bits);
    virtual void EnableRasterModes(unsigned int bits, int param);
    virtual void DisableRasterModes(unsigned int bits, int param);
    virtual void SetRasterModes(unsigned int bits, int param);
    virtual void SaveState();
    virtual void RestoreState();
    virtual void Lights(ELights* lights);
    virtual void Reserved46() {}
    virtual void Material(EMaterial* material);
    virtual void VertexMorphWeightsList(float* weights) { (void)weights; }
    virtual void Callback(void (*fn)(unsigned int, unsigned short, unsigned char), unsigned int a, unsigned short b,
                          unsigned char c);
    virtual void Rect(const EVec2& p0, const EVec2& p1, const EVec2& p2, const EVec2& p3, const EVec4& colour, float z);
    virtual void Rect(const EVec2& p0, const EVec2& p1, const EVec4* colour, const EVec2& p3, const EVec2& p4, float z);
    virtual void RectList(int n, float* rects, const EVec4& colour, float z);
    virtual void RectListRot(int n, float* rects, const EVec4& colour, float z);
    virtual void DirectRect(const EVec2& p0, const EVec2& p1, const EVec4& colour, float z);
    virtual void Reserved55() {}
    virtual void SetMipMap(float bias, int param);
    virtual void RecalcMatrices(int a, int b);
    virtual void ZTest(bool enable, int compare, int noWrite, int fourth);
    virtual void AlphaTest(bool enable, int compare, float ref, int fourth);
    virtual void Stencil(int a, int b, int c);
    virtual void RenderSurface(ERenderSurface* surface, int param);
    virtual void Reserved62() {}
    virtual void Debug(unsigned int first, unsigned int second);
    virtual void SaveImageData(ERenderSurface* surface);
    virtual void SetCombineMode(int mode, int pass);
    virtual void Reserved66() {}
    virtual void Reserved67() {}
    virtual void SetBlendMode(int a, int b, int c, int d, float alpha, int e);
    virtual void Reserved69() {}
    virtual void Reserved70() {}
    virtual void Noop();
    virtual void ZClear(float x0, float y0, float x1, float y1, float z);
    virtual void StencilClear(float x0, float y0, float x1, float y1, int value);
    virtual void Reserved74() {}
    virtual void MovieFrame(EMovie* movie);
    virtual void SetAlpha(float alpha);
    // The engine's fog type (1 linear, see the renderer's fog) with its
    // start and end, and the fog's strength and colour.
    virtual void SetFogType(int type, float start, float end)
    {
        (void)type;
        (void)start;
        (void)end;
    }
    virtual void SetFogValues(float value, const EVec4& colour)
    {
        (void)value;
        (void)colour;
    }
    virtual void CopyScreenToTexture(ETexture* texture, const EVec4& rect, const EVec2& pos);
    virtual void Reserved80() {}
    virtual bool Reserved81() { return false; }
    virtual void Reserved82() {}
    virtual bool ParticleListBegin(unsigned int n, unsigned int value)
    {
        (void)n;
        (void)value;
        return false;
    }
    virtual void ParticleListEnd(unsigned int n) { (void)n; }
    // Init calls this with true before it takes the new list, so an override must not record from
    // here.
    virtual void SetVertexMorphingOnOrOff(bool on) { (void)on; }
    // On failure mpCurrent stays null, and later records are dropped without a further message.
    virtual void Init(RCMode mode);
    virtual void Terminate();
    // Null for n below 1, for n of a whole block or more, and once the list has ended early.
    virtual EDLEntry* NewEntry(int n);
    // Pairs with EndCommand, except for matrix commands, which FlushQueuedMatrices closes. The
    // base version ignores primitive.
    virtual void BeginCommand(int kind, int primitive);
    virtual void EndCommand();
    virtual void GeometrySetup();
    virtual void FlushQueuedMatrices();

    void Validate();
    // Stays true after a matrix call until a command of another kind, or Terminate, flushes the
    // queue.
    bool IsOpen() const { return mOpenCount != 0; }
    void SetName(const char* name) { mName = EString(name); }
    const EString& GetName() const { return mName; }

    // Payload memory of the list being recorded; null without a list.
    void* Alloc(int size, int align);
    // Null for a null source, else a 32-byte aligned copy.
    void* AllocAndCopy(const void* src, int size);
    // Entry blocks come from this kind of memory; the primitives' vertices and the matrix copies
    // come from Alloc.
    void* AllocFlushable(int size, int align);
    void AllocFlushableExternal(void* block, int size);

    // Ownership stays with the context, which destroys the list unless it is detached or sent.
    EDL* GetDisplayList() const { return mpDL; }
    // Hands the list over (the device, once it has closed the context).
    EDL* DetachDisplayList()
    {
        // mpCurrent may still point into the list, so Init has to run before anything more is
        // recorded.
        EDL* list = mpDL;
        mpDL = nullptr;
        return list;
    }
    RCMode GetMode() const { return mMode; }
    bool IsTerminated() const { return mTerminated; }
    // Turns true at the first EndCommand; matrices merely queued do not count until they are
    // flushed.
    bool HasCommands() const { return mHasCommands; }
    int GetOpenCount() const { return mOpenCount; }
    int GetEntriesLeft() const { return mEntriesLeft; }
    int GetBlockCount() const { return mBlockCount; }
    int GetHighestIndex() const { return mHighestIndex; }
    int GetQueuedMatrixCount() const { return mQueuedMatrixCount; }
    // The slot is not checked and has to be in 0..3.
    int GetQueuedPalette(int slot) const { return mQueuedPalette[slot]; }
    // Set once a block could not be had: the list ends there.
    bool HasFailed() const { return mFailed; }

protected:
    void ShrinkSmallDisplayList();
    // Writes n entries for opcode op with the header bytes cleared; null when
    // the list has ended early.
    EDLEntry* Record(EDLOp op, int n);
    // The vertex-record forms (opcodes 0, 5, 26, 27).
    void RecordVerts(EDLOp op, const EGEVert* verts, int n);
    void RecordPacked(EDLOp op, int n, const float* pos, const float* uv, const unsigned char* colours,
                      const signed char* normals, const unsigned char* blend, bool twoSets, bool copy);
    void RecordShortStrip(int n, const short* pos, const short* uv, const unsigned char* colours,
                          const signed char* normals, const unsigned char* blend, bool twoSets, bool copy);
    void RecordPointsOrSprites(EDLOp op, int n, const float* pos, const float* uv, const unsigned char* colours,
                               const signed char* normals, const unsigned char* blend);
    // The one-entry state records whose only field is the word.
    void RecordWord(EDLOp op, std::uint64_t word, int b1 = 0);
    void RecordRectList(EDLOp op, int n, const float* rects, int floatsEach, const EVec4& colour, float z);

    // Owned while set; null before Init, after a hand-over, or when no list could be had.
    EDL* mpDL = nullptr;
    // Includes the slot reserved for a Goto or End, so it stays at least 1 while mpCurrent is set.
    int mEntriesLeft = 0;
    // The next free entry. Null means that nothing can be recorded, which is what NewEntry tests.
    EDLEntry* mpCurrent = nullptr;
    RCMode mMode = RC_IMMEDIATE;
    bool mTerminated = false;
    bool mHasCommands = false;
    int mOpenCount = 0;
    // The kind last begun; BeginCommand compares it with the new one to find where a run starts or
    // ends.
    int mCommandKind = kStateCommand;
    int mBlockCount = 0;
    // Kept after a flush, so a later ModelMatrixIndex changes its own slot and sends the other
    // three again.
    int mQueuedPalette[4] = {kPaletteEmpty, kPaletteEmpty, kPaletteEmpty, kPaletteEmpty};
    bool mPaletteQueued = false;
    // Points into the list's payload memory, not at the caller's array.
    const EMat4* mpQueuedMatrices = nullptr;
    int mQueuedMatrixCount = 0;
    // Separate from mPaletteQueued, since ModelMatrixIndex alone queues indices without matrices.
    bool mMatricesQueued = false;
    // Does not fall while a list is recorded; Init puts it back to -1, which stands for no
    // matrices.
    int mHighestIndex = -1;
    EString mName;
    bool mFailed = false;
};
