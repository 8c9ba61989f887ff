// A bitmap font: one or more sizes, each a set of glyphs cut from texture
// pages drawn with shader resources. The font picks the size nearest a
// requested height, converts UTF-8 or 16-bit text, measures, aligns, snaps to
// pixels and sends glyphs as batches of textured rectangles to the render
// context. Measuring needs no renderer; drawing goes through the
// EFontRenderer the renderer installs.
#pragma once

#include "engine/resource/EResourceFormats.h"
#include "engine/resource/EResourceTypes.h"
#include "foundation/containers/EHashTable.h"
#include "foundation/containers/TArray.h"
#include "foundation/io/EStorable.h"
#include "foundation/math/EMat4.h"
#include "foundation/math/EVector.h"

class ERC;
class EWindow;

// The stored font is a small tree of storable objects: the font data holds
// its sizes (each written as a structure of its own), a size its glyphs and
// pages (objects of that structure, referenced by index). Each type reads
// only its version 0 data; any other registered read version leaves the
// object empty.
class EFontCharacter : public EStorable
{
    ESTORABLE_DECLARE(EFontCharacter)

public:
    static constexpr unsigned int kFileSize = 12;

    void Read(EStream& stream) override;
    void Write(EStream& stream) override;
    void Load(EFile& file) override;

    int x0 = 0; // first pixel column of the glyph in its page
    int x1 = 0; // the column after it
    unsigned short row = 0;
    unsigned short page = 0;
};

class EFontPage : public EStorable
{
    ESTORABLE_DECLARE(EFontPage)

public:
    static constexpr unsigned int kFileSize = 12;

    EFontPage() = default;
    ~EFontPage() override { DeallocateShader(); }
    EFontPage(const EFontPage&) = delete;
    EFontPage& operator=(const EFontPage&) = delete;

    // Release the shader held first. A page of no extent marks the stream
    // in error: texture coordinates divide by it.
    void Read(EStream& stream) override;
    void Write(EStream& stream) override;
    void Load(EFile& file) override;
    void LoadShader();
    void DeallocateShader();
    void ReleaseShader() { DeallocateShader(); }

    unsigned int shaderId = 0;
    int width = 0;
    int height = 0;
    EResource* shader = nullptr;
};

class EFontSize : public EStorable
{
    ESTORABLE_DECLARE(EFontSize)

public:
    static constexpr int kGlyphBuckets = 237;
    // More buckets than any table is written with is a damaged table.
    static constexpr unsigned int kMaxBuckets = 0x10000;
    enum Mode : int
    {
        kPixelAligned = 1,
    };

    EFontSize() : mGlyphs(kGlyphBuckets) {}
    ~EFontSize() override;
    EFontSize(const EFontSize&) = delete;
    EFontSize& operator=(const EFontSize&) = delete;

    // Deallocate first. Marks the stream in error on counts the data does
    // not hold, a glyph or page named twice or missing, or a glyph on a page
    // the size does not have.
    void Read(EStream& stream) override;
    void Write(EStream& stream) override;
    void Load(EFile& file) override;
    void Deallocate();
    void DeallocateShaders();
    void DeallocatePages();
    // Inside a structure the glyphs and pages read are the structure's
    // objects until its reader has finished with them; whoever read the
    // size as a whole then makes them the size's own.
    void Adopt();
    void LoadShaders();
    const EFontCharacter* FindGlyph(unsigned int code) const;
    // Enters a glyph the size then owns, replacing one of the same code.
    bool AddGlyph(unsigned int code, EFontCharacter* glyph);
    // Appends a page the size then owns.
    bool AddPage(EFontPage* page);

    int GetGlyphCount() const { return mGlyphs.GetSize(); }
    const EHashTable& GetGlyphs() const { return mGlyphs; }
    int GetPageCount() const { return mPages.GetSize(); }
    EFontPage& GetPage(int i) { return *mPages[i]; }
    const EFontPage& GetPage(int i) const { return *mPages[i]; }
    bool IsPixelAligned() const { return mMode == kPixelAligned; }

    int mNominalSize = 0;
    int mCellHeight = 0;
    int mMode = 1;

private:
    template <typename Source>
    void ReadBody(Source& source, bool inStructure);
    void Disown();

    EHashTable mGlyphs;
    TArray<EFontPage*> mPages;
    // Glyphs replaced while a structure was read, freed on adoption.
    TArray<EFontCharacter*> mDisplaced;
    bool mOwnsChildren = true;
};

class EFontData : public EStorable
{
    ESTORABLE_DECLARE(EFontData)

public:
    // The six metrics in field order; the stream holds them first, second,
    // fifth, third, fourth, sixth.
    enum Metric
    {
        kHeightTop = 0,      // A: the top of a glyph cell above the pen
        kHeightBottom = 1,   // B
        kDefaultSpacing = 2, // the kerning of a pair absent from the table
        kLineSpacing = 3,
        kMetricC = 4, // the reference size the others are in units of
        kMetricD = 5, // the advance of a character without a glyph
    };
    static constexpr int kStreamOrder[6] = {kHeightTop,      kHeightBottom, kMetricC,
                                            kDefaultSpacing, kLineSpacing,  kMetricD};
    static constexpr int kKerningBuckets = 237;

    EFontData() : mKerning(kKerningBuckets) {}
    ~EFontData() override { Deallocate(); }

    void Read(EStream& stream) override;
    void Write(EStream& stream) override;
    void Load(EFile& file) override;
    // The same as Read, answering whether the data held what its counts
    // claim; on false the font data is empty.
    bool ReadData(EStream& stream);
    void Deallocate();
    void Clear() { Deallocate(); }

    static unsigned int PairKey(unsigned int c1, unsigned int c2) { return (c1 << 16) | (c2 & 0xFFFF); }
    // False when the pair is not in the table.
    bool FindKerning(unsigned int c1, unsigned int c2, int& spacing) const;
    bool SetKerning(unsigned int c1, unsigned int c2, int spacing);
    // Appends a size the font then owns.
    bool AddSize(EFontSize* size);

    int GetSizeCount() const { return mSizes.GetSize(); }
    EFontSize& GetSize(int i) { return *mSizes[i]; }
    const EFontSize& GetSize(int i) const { return *mSizes[i]; }
    const EHashTable& GetKerning() const { return mKerning; }

    int mMetrics[6] = {};

private:
    template <typename Source>
    void ReadBody(Source& source);

    // Owned, in the order of the stream; the first is where the font starts.
    TArray<EFontSize*> mSizes;
    EHashTable mKerning;
};

// A per-character effect: a kind and three parameters.
struct fontFXcommand
{
    unsigned char kind = 0;
    unsigned char p1 = 0;
    unsigned char p2 = 0;
    unsigned char p3 = 0;
};

enum EFontAlignX : int
{
    kFontAlignLeft = 0,
    kFontAlignRight = 1,
    kFontAlignCentreX = 2,
};

enum EFontAlignY : int
{
    kFontAlignTop = 0,
    kFontAlignBottom = 1,
    kFontAlignCentreY = 2,
};

// 0: effects act about each glyph's own centre; otherwise about the centre
// given with the draw.
using EFontMatrixType = int;

// One glyph as the render context takes it: rectangle (left, top, right,
// bottom), texture coordinates (u0, v1, u1, v0) and, for rotated glyphs, the
// first two components of the glyph matrix's x row, its x translation, 0,
// the first two of its y row, its y translation and 0.
struct EFontRectEntry
{
    float rect[4];
    float tex[4];
    float matrix[8];
};

// What drawing text needs of the renderer and its render contexts. The base
// operations do nothing and report a 640 × 480 screen with no windows, so
// that text measures and lays out headless.
class EFontRenderer
{
public:
    virtual ~EFontRenderer() = default;

    virtual void RectList(ERC*, int, const EFontRectEntry*, const EVec4&, float) {}
    virtual void RectListRot(ERC*, int, const EFontRectEntry*, const EVec4&, float) {}
    virtual void EnableRasterModes(ERC*, unsigned int) {}
    virtual void DisableRasterModes(ERC*, unsigned int) {}
    virtual void AlphaTest(ERC*, bool, int, float, int) {}
    // Selects a page's shader resource (null when it could not be loaded).
    virtual void SelectShader(ERC*, EResource*) {}
    // Re-applies the renderer's depth-test settings to the context.
    virtual void ReapplyZTest(ERC*) {}
    // The projection applied to glyph matrices.
    virtual void GetGlyphProjection(EMat4& projection) { projection.Id(); }
    // The extent of a window (null: the current one), or the screen's when
    // there is no window.
    virtual void GetWindowSize(EWindow*, float& width, float& height)
    {
        width = 640.0f;
        height = 480.0f;
    }
    virtual void GetScreenSize(float& width, float& height)
    {
        width = 640.0f;
        height = 480.0f;
    }
};

EFontRenderer& GetFontRenderer();
void SetFontRenderer(EFontRenderer* renderer);

class ERFont : public EResource
{
    ESTORABLE_DECLARE(ERFont)

public:
    static constexpr unsigned int kVersion = EFormats::kFonts.maxVersion;
    static constexpr int kTextBufferSize = 4096;
    static constexpr int kBatchSize = 22;
    static constexpr float kFontZValue = 0.5f;
    static constexpr unsigned int kRasterModes = 0x8000 | 0x40;
    static constexpr unsigned int kRasterModeOff = 0x8000;
    // The screen scale applied to requested sizes; shared by every font.
    static EVec2 m_vScaler;

    ERFont() = default;
    ~ERFont() override { Deallocate(); }

    void Load(EFile& file) override;
    // Reads the data header (or the old form's text prefix) and the font
    // data within `size` bytes (0: up to the end of the file). False, with
    // the reason printed and the font empty, on data that does not hold what
    // its counts claim.
    bool LoadFont(EFile& file, unsigned int size);
    // The font data from a stored object alone (its type versions first).
    bool ReadFontData(EStream& stream);

    void SetSize(float height, float width, bool choose);
    void Select(ERC* rc);
    void SelectPage(ERC* rc, int page);

    void Draw(ERC* rc, const char* utf8, const EVec2& pos, EFontAlignX ax, EFontAlignY ay, EVec2* size,
              EMat4* matrix = nullptr, EFontMatrixType matrixType = 0, fontFXcommand* fx = nullptr,
              bool normalize = false);
    void DrawDs(ERC* rc, const unsigned short* text, const EVec2& pos, EFontAlignX ax, EFontAlignY ay, EVec2* size,
                float offset, float alpha, bool normalize = false);
    void DoDrawAlign(ERC* rc, const void* text, bool wide, EVec2 pos, EFontAlignX ax, EFontAlignY ay, EVec2* size,
                     EMat4* matrix, EFontMatrixType matrixType, fontFXcommand* fx, bool normalize);
    void DoDraw(const void* text, bool wide, bool snapX, bool snapY, EVec2 pos, ERC* rc, EVec2* size, EWindow* window,
                EMat4* matrix, const EVec2& centre, EFontMatrixType matrixType, fontFXcommand* fx);
    void DoDrawNormalize(const void* text, bool wide, bool snapX, bool snapY, EVec2 pos, ERC* rc, EVec2* size,
                         EWindow* window, EMat4* matrix, const EVec2& centre, EFontMatrixType matrixType,
                         fontFXcommand* fx);
    EVec2 DoGetStringSize(const void* text, bool wide, bool normalize, EWindow* window);
    float GetLineSpacing(EWindow* window, bool normalize);
    void SnapPosToPixel(EVec2& pos, bool x, bool y, EWindow* window);
    void SnapPosToPixelNormalize(EVec2& pos, bool x, bool y, EWindow* window);
    static unsigned int GetChar(const void* text, bool wide, int i);
    // Converts UTF-8 into a buffer of `capacity` 16-bit units, stopping at
    // its end; always terminated. Answers the units written.
    static int ConvertUtf8(const char* utf8, unsigned short* out, int capacity);
    static void CenterRectAndShiftMatrix(float* rect, EMat4& matrix);
    // Applies an effect to a glyph matrix about a centre; `command` is the
    // draw's own copy, which some effects advance.
    static void ProcessFontFX(fontFXcommand& command, int i, EMat4& matrix, const EVec2& centre);

    void SetColor(const EVec4& colour) { mColour = colour; }
    const EVec4& GetColor() const { return mColour; }
    void Deallocate();

    const EFontData& GetFontData() const { return mData; }
    EFontData& GetFontData() { return mData; }
    const EFontSize* GetCurrentSize() const { return mpCurrentSize; }
    float GetRequestedHeight() const { return mRequestedHeight; }
    float GetWidthScale() const { return mWidthScale; }
    int GetCurrentPage() const { return mCurrentPage; }

private:
    void ChooseSize();
    void GlyphLoop(const void* text, bool wide, bool snapX, bool snapY, EVec2 pos, ERC* rc, EVec2* size,
                   EWindow* window, EMat4* matrix, const EVec2& centre, EFontMatrixType matrixType, fontFXcommand* fx,
                   bool normalize);

    EFontData mData;
    float mRequestedHeight = -1.0f;
    float mWidthScale = 1.0f;
    EFontSize* mpCurrentSize = nullptr;
    EVec4 mColour{1.0f, 1.0f, 1.0f, 1.0f};
    int mCurrentPage = -1;
};

extern ETypeInfo* gpTypeInfo_ERFont;
extern ETypeInfo* gpTypeInfo_EFontData;

class EFontManager : public EResourceManager
{
public:
    unsigned int GetPageSize() override { return 0x1000; }
    QZHeap* GetHeap() override { return ResourceHeap(); }
    bool CanCache(EResource*) override { return false; }
    EResource* AllocateAndLoadResource(EFile* file, unsigned int size, unsigned int id) override;
};
