// The console's render context. State calls are not recorded: each builds
// its record on the stack and hands it to the executor at once. In the
// immediate mode the main geometry draws at once and every recorded command
// runs as soon as it ends; geometry recorded into a list has its arrays
// copied or referenced, flushed from the data cache, and compiled where it
// can be into a console command list that replays with one call.
#pragma once

#include "render/context/ERC.h"

#include <cstdint>

class ENgcRenderer;
class EShader;

// Whether recorded geometry gets a compiled console command list.
extern std::uint8_t _ngcUseGXDisplayList;

class ENgcRC : public ERC
{
public:
    explicit ENgcRC(ENgcRenderer& renderer);
    ~ENgcRC() override;

    void TriStrip(const EGEVert* verts, int n) override;
    void TriStrip(int n, const float* pos, const float* uv, const unsigned char* colours, const signed char* normals,
                  const unsigned char* blend, short** commandList, bool twoSets) override;
    void TriStripRef(int n, const float* pos, const float* uv, const unsigned char* colours, const signed char* normals,
                     const unsigned char* blend, short** commandList, bool twoSets) override;
    void QuadList(int n, const float* pos, const float* uv, const unsigned char* colours, const signed char* normals,
                  const short* const* commandList, bool twoSets) override;
    void LineList(const EGEVert* verts, int n) override;
    void SpriteList(int n, const float* pos, const float* uv, const unsigned char* colours, const signed char* normals,
                    const unsigned char* blend) override;
    using ERC::SpriteList;
    using ERC::TriStrip;
    using ERC::TriStripRef;
    void DisplayList(EDL* list) override;
    void Viewport(EViewport* viewport) override;
    void ClipRect(const TRect<float>& rect) override;
    void Scissor(TRect<float>* rect) override;
    void ModelMatrixList(const EMat4* m, int n) override;
    void ModelMatrixIndex(int slot, int index) override;
    void ModelMatrices(const EMat4* m, int n) override;
    void ViewMatrix(const EMat4* m, int unused, float unusedF) override;
    void ProjectionMatrix(const EMat4* m) override;
    void WindowMatrix(const EMat4* m) override;
    void TextureMatrix(const EMat4* m, ETCTransformSource src, bool a, bool b, int stage) override;
    void Texture(ETexture* texture, int stage) override;
    void EnableGeometryModes(unsigned int bits) override;
    void DisableGeometryModes(unsigned int bits) override;
    void SetGeometryModes(unsigned int bits) override;
    void EnableRasterModes(unsigned int bits, int param) override;
    void DisableRasterModes(unsigned int bits, int param) override;
    void SetRasterModes(unsigned int bits, int param) override;
    void SaveState() override;
    void RestoreState() override;
    void Lights(ELights* lights) override;
    void Material(EMaterial* material) override;
    void VertexMorphWeightsList(float* weights) override;
    void Rect(const EVec2& p0, const EVec2& p1, const EVec2& p2, const EVec2& p3, const EVec4& colour,
              float z) override;
    using ERC::Rect;
    void RectList(int n, float* rects, const EVec4& colour, float z) override;
    void RectListRot(int n, float* rects, const EVec4& colour, float z) override;
    void DirectRect(const EVec2& p0, const EVec2& p1, const EVec4& colour, float z) override;
    void SetMipMap(float bias, int param) override;
    void RecalcMatrices(int a, int b) override;
    void ZTest(bool enable, int compare, int noWrite, int fourth) override;
    void AlphaTest(bool enable, int compare, float ref, int fourth) override;
    void Stencil(int a, int b, int c) override;
    void RenderSurface(ERenderSurface* surface, int param) override;
    void Debug(unsigned int first, unsigned int second) override;
    void SetCombineMode(int mode, int pass) override;
    void SetBlendMode(int a, int b, int c, int d, float alpha, int e) override;
    void ZClear(float x0, float y0, float x1, float y1, float z) override;
    void SetAlpha(float alpha) override;
    void SetFogType(int type, float start, float end) override;
    void SetFogValues(float value, const EVec4& colour) override;
    bool ParticleListBegin(unsigned int n, unsigned int value) override;
    void ParticleListEnd(unsigned int n) override;
    void SetVertexMorphingOnOrOff(bool on) override;
    void EndCommand() override;
    void GeometrySetup() override;

    // The console's own geometry forms.
    void TriStripDLRef(const unsigned char* commandList, int size, int stride, int n, const short* pos, int uvCount,
                       const short* uv, int colourCount, const unsigned char* colours, int normalCount,
                       const signed char* normals, bool twoSets, bool blending);
    void TriStripDLRef(const unsigned char* commandList, int size, int stride, int n, const float* pos, int uvCount,
                       const float* uv, int colourCount, const unsigned char* colours, int normalCount,
                       const signed char* normals, bool twoSets, bool blending);
    void TriStripRefNumWeights(int stride, int n, const short* pos, const short* uv, const unsigned char* colours,
                               const signed char* normals, unsigned char param, const unsigned char* blend,
                               short** commandList, bool twoSets, bool blending);
    // Short-coordinate triangles (the wall builder's); each array copied.
    void TriList(int n, const short* pos, const short* uv, const unsigned char* colours, const signed char* normals,
                 const unsigned char* blend, bool twoSets);
    void TextureCacheInvalidate();
    void ReadMetrics();
    void Shader(EShader* shader, unsigned int flags);
    // Unit screen corners and the depth margin of the scrambled blocks.
    virtual void ScrambleRect(const EVec2& min, const EVec2& max, float d);
    // Copies the base vertices into the fourth destination and records the
    // morph; nothing unless n is set and all four destinations are.
    void VertexMorphAndSyncCache(int n, const short* src, short** dst);
    void VertexMorphAndSyncCacheEnd();

private:
    // Runs a record built on the stack.
    void RunNow(EDLEntry* record);
    void RunWord(EDLOp op, std::uint64_t word, int b1 = 0, int b2 = 0, int b3 = 0);
    void RecordConsolePacked(EDLOp op, int n, const float* pos, const float* uv, const unsigned char* colours,
                             const signed char* normals, const unsigned char* blend, bool twoSets, bool copy);
    void RecordCallerList(EDLOp op, const unsigned char* commandList, int size, int stride, int n, const void* pos,
                          int posBytes, const void* uv, int uvBytes, const unsigned char* colours, int colourBytes,
                          const signed char* normals, int normalBytes, bool twoSets, bool blending);

    ENgcRenderer& mRenderer;
};

// Whether the graphics processor reports its read side idle.
bool IsReadIdle();
// Fills a frame buffer with video black.
void ClearXFB(unsigned char* buffer, int bytes);
