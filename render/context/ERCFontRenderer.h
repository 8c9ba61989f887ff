// Text drawn through render contexts: the fonts' glyph batches become the
// context's rectangle lists, each page's shader is selected on the
// context, and the screen's size is the graphics device's.
#pragma once

#include "engine/formats/graphics/ERFont.h"

class ERCFontRenderer : public EFontRenderer
{
public:
    void RectList(ERC* rc, int n, const EFontRectEntry* entries, const EVec4& colour, float z) override;
    void RectListRot(ERC* rc, int n, const EFontRectEntry* entries, const EVec4& colour, float z) override;
    void EnableRasterModes(ERC* rc, unsigned int bits) override;
    void DisableRasterModes(ERC* rc, unsigned int bits) override;
    void AlphaTest(ERC* rc, bool enable, int compare, float ref, int fourth) override;
    void SelectShader(ERC* rc, EResource* shader) override;
    void ReapplyZTest(ERC* rc) override;
    void GetGlyphProjection(EMat4& projection) override;
    void GetWindowSize(EWindow* window, float& width, float& height) override;
    void GetScreenSize(float& width, float& height) override;
};

// The renderer's one instance, installed when the graphics start.
ERCFontRenderer& GetRCFontRenderer();
