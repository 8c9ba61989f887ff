#include "engine/formats/graphics/ERFont.h"
#include "engine/resource/EResourceFactory.h"

#include "engine/resource/EResourceBytes.h"
#include "foundation/io/EDataHeader.h"
#include "foundation/io/EFile.h"
#include "foundation/io/EMemoryStream.h"
#include "foundation/text/Printf.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

EVec2 ERFont::m_vScaler(1.0f, 1.0f);

namespace
{

EFontRenderer gHeadlessFontRenderer;
EFontRenderer* gpFontRenderer = &gHeadlessFontRenderer;

// The C library's generator as the console had it: 15-bit results, so that
// the jitter effect moves the same glyphs the same way everywhere.
unsigned int gFontRandState = 1;

void FontSrand(unsigned int seed)
{
    gFontRandState = seed;
}

int FontRand()
{
    gFontRandState = gFontRandState * 1103515245u + 12345u;
    return static_cast<int>((gFontRandState / 65536u) % 32768u);
}

float RoundHalfAway(float value)
{
    return std::trunc(value < 0.0f ? value - 0.5f : value + 0.5f);
}

} // namespace

EFontRenderer& GetFontRenderer()
{
    return *gpFontRenderer;
}

void SetFontRenderer(EFontRenderer* renderer)
{
    gpFontRenderer = renderer ? renderer : &gHeadlessFontRenderer;
}

// --- The stored font data ----------------------------------------------------

namespace
{

// The two sources a stored font is read from, the typed stream and the raw
// file, differ only in how they report; the layout is read by one routine.
bool Failed(EStream& stream)
{
    return stream.HasError();
}
bool Failed(EFile& file)
{
    return file.HasReadError();
}
void Fail(EStream& stream)
{
    stream.SetError();
}
void Fail(EFile& file)
{
    file.SetReadError();
}
bool InStructure(EStream& stream)
{
    return stream.IsStreamingStructure();
}
bool InStructure(EFile& file)
{
    return file.IsReadingStructure();
}
unsigned long long Position(EStream& stream)
{
    return static_cast<unsigned long long>(stream.GetPosition());
}
unsigned long long Position(EFile& file)
{
    return file.Tell();
}

// Whether `count` records of at least `each` bytes remain; a count that
// does not fit fails the source with the numbers.
bool Holds(EStream& stream, unsigned int count, unsigned int each, const char* what)
{
    return StreamHolds(stream, count, each, what);
}
bool Holds(EFile& file, unsigned int count, unsigned int each, const char* what)
{
    unsigned long long remaining = file.GetLength() > file.Tell() ? file.GetLength() - file.Tell() : 0;
    if (static_cast<unsigned long long>(count) * each <= remaining)
        return true;
    file.GetReason().Set(EReadCode::kBadCount, Position(file) - 4, "%u %s announced, %llu bytes remain", count, what,
                         remaining);
    file.SetReadError();
    return false;
}

template <typename Source>
bool ReadCount(Source& source, unsigned int each, unsigned int& count, const char* what)
{
    source >> count;
    return !Failed(source) && Holds(source, count, each, what);
}

template <typename Source>
void Refuse(Source& source, unsigned long long at, const char* format, unsigned int a, unsigned int b)
{
    source.GetReason().Set(EReadCode::kBadValue, at, format, a, b);
    Fail(source);
}

// A reference takes at least its word.
constexpr unsigned int kReferenceSize = 4;

void WriteTable(EStream& stream, const EHashTable& table, bool objects)
{
    stream << static_cast<unsigned int>(table.GetBucketCount()) << static_cast<unsigned int>(table.GetSize());
    for (EHashTableNode* node = table.Head(); node; node = EHashTable::Next(node))
    {
        stream << static_cast<unsigned int>(EHashTable::GetKey(node));
        if (objects)
            stream << reinterpret_cast<EStorable*>(EHashTable::GetValue(node));
        else
            stream << static_cast<int>(static_cast<unsigned int>(EHashTable::GetValue(node)));
    }
}

} // namespace

ESTORABLE_DEFINE(EFontCharacter, EStorable, 0);
ESTORABLE_DEFINE(EFontPage, EStorable, 0);
ESTORABLE_DEFINE(EFontSize, EStorable, 0);
ESTORABLE_DEFINE(EFontData, EStorable, 0);

void EFontCharacter::Read(EStream& stream)
{
    if (m_typeInfo.GetReadVersion() == 0)
        stream >> x0 >> x1 >> row >> page;
}

void EFontCharacter::Load(EFile& file)
{
    if (m_typeInfo.GetReadVersion() == 0)
        file >> x0 >> x1 >> row >> page;
}

void EFontCharacter::Write(EStream& stream)
{
    stream << x0 << x1 << row << page;
}

void EFontPage::Read(EStream& stream)
{
    DeallocateShader();
    if (m_typeInfo.GetReadVersion() != 0)
        return;
    unsigned long long at = Position(stream);
    stream >> shaderId >> width >> height;
    if (!stream.HasError() && (width <= 0 || height <= 0))
        Refuse(stream, at, "font page: %u x %u pixels", static_cast<unsigned int>(width),
               static_cast<unsigned int>(height));
}

void EFontPage::Load(EFile& file)
{
    DeallocateShader();
    if (m_typeInfo.GetReadVersion() != 0)
        return;
    unsigned long long at = Position(file);
    file >> shaderId >> width >> height;
    if (!file.HasReadError() && (width <= 0 || height <= 0))
        Refuse(file, at, "font page: %u x %u pixels", static_cast<unsigned int>(width),
               static_cast<unsigned int>(height));
}

void EFontPage::Write(EStream& stream)
{
    stream << shaderId << width << height;
}

void EFontPage::LoadShader()
{
    if (!shader && shaderId != 0)
        shader = _shaderman.AddRef(shaderId);
}

void EFontPage::DeallocateShader()
{
    if (shader)
        shader->DelRef();
    shader = nullptr;
}

EFontSize::~EFontSize()
{
    Deallocate();
}

void EFontSize::Deallocate()
{
    if (mOwnsChildren)
    {
        for (EHashTableNode* node = mGlyphs.Head(); node; node = EHashTable::Next(node))
            reinterpret_cast<EFontCharacter*>(EHashTable::GetValue(node))->SafeDelete();
        for (int i = 0; i < mDisplaced.GetSize(); ++i)
            mDisplaced[i]->SafeDelete();
    }
    mGlyphs.RemoveAll();
    mDisplaced.RemoveAll();
    DeallocatePages();
    mOwnsChildren = true;
}

void EFontSize::DeallocatePages()
{
    // Pages a structure made are its own: the structure may have freed them
    // already, and each releases its shader as it goes.
    if (mOwnsChildren)
        for (int i = 0; i < mPages.GetSize(); ++i)
            if (mPages[i])
                mPages[i]->SafeDelete();
    mPages.RemoveAll();
}

void EFontSize::DeallocateShaders()
{
    for (int i = 0; i < mPages.GetSize(); ++i)
        mPages[i]->DeallocateShader();
}

void EFontSize::Disown()
{
    // What a failed structure made is freed by its reader, once.
    mOwnsChildren = false;
    Deallocate();
}

void EFontSize::Adopt()
{
    if (mOwnsChildren)
        return;
    mOwnsChildren = true;
    for (int i = 0; i < mDisplaced.GetSize(); ++i)
        mDisplaced[i]->SafeDelete();
    mDisplaced.RemoveAll();
}

bool EFontSize::AddGlyph(unsigned int code, EFontCharacter* glyph)
{
    EHashTable::Value old = 0;
    if (EHashTableNode* node = mGlyphs.Find(code, &old))
    {
        auto* displaced = reinterpret_cast<EFontCharacter*>(old);
        mGlyphs.Remove(node);
        if (mOwnsChildren)
            displaced->SafeDelete();
        else if (!mDisplaced.Add(displaced))
            return false;
    }
    return mGlyphs.Insert(code, reinterpret_cast<EHashTable::Value>(glyph), true) != nullptr;
}

bool EFontSize::AddPage(EFontPage* page)
{
    return mPages.Add(page);
}

template <typename Source>
void EFontSize::ReadBody(Source& source, bool inStructure)
{
    Deallocate();
    mOwnsChildren = !inStructure;
    if (m_typeInfo.GetReadVersion() != 0)
        return;
    source >> mNominalSize >> mCellHeight >> mMode;
    unsigned long long at = Position(source);
    unsigned int buckets = 0;
    unsigned int glyphs = 0;
    source >> buckets;
    if (Failed(source))
        return;
    if (buckets == 0 || buckets > kMaxBuckets)
        return Refuse(source, at, "font size: a glyph table of %u buckets (at most %u)", buckets, kMaxBuckets);
    if (!ReadCount(source, 4 + kReferenceSize, glyphs, "glyphs") || !mGlyphs.SetTableSize(static_cast<int>(buckets)))
        return Fail(source);
    // One owner for each object: a glyph or page named twice would be freed
    // twice. Only a structure can name one object twice; its objects are
    // checked together once read.
    std::vector<const EStorable*> seen;
    for (unsigned int i = 0; i < glyphs; ++i)
    {
        unsigned int code = 0;
        EFontCharacter* glyph = nullptr;
        at = Position(source);
        source >> code;
        ReadReference(source, glyph);
        if (Failed(source) || !glyph)
        {
            if (glyph && !inStructure)
                glyph->SafeDelete();
            if (!Failed(source))
                Refuse(source, at, "font size: glyph %u of %u is missing", i, glyphs);
            return;
        }
        if (inStructure)
            seen.push_back(glyph);
        if (!AddGlyph(code, glyph))
        {
            if (!inStructure)
                glyph->SafeDelete();
            return Fail(source);
        }
    }
    unsigned int pages = 0;
    if (!ReadCount(source, kReferenceSize, pages, "pages") || !mPages.SetSize(static_cast<int>(pages)))
        return Fail(source);
    for (int i = 0; i < mPages.GetSize(); ++i)
        mPages[i] = nullptr;
    for (int i = 0; i < mPages.GetSize(); ++i)
    {
        at = Position(source);
        EFontPage* page = nullptr;
        ReadReference(source, page);
        if (Failed(source) || !page)
        {
            if (page && !inStructure)
                page->SafeDelete();
            if (!Failed(source))
                Refuse(source, at, "font size: page %u of %u is missing", static_cast<unsigned int>(i), pages);
            return;
        }
        if (inStructure)
            seen.push_back(page);
        mPages[i] = page;
    }
    std::sort(seen.begin(), seen.end());
    if (std::adjacent_find(seen.begin(), seen.end()) != seen.end())
        return Refuse(source, Position(source), "font size: one of its %u glyphs and %u pages is named twice", glyphs,
                      pages);
    // Every glyph must lie on a page of this size.
    for (EHashTableNode* node = mGlyphs.Head(); node; node = EHashTable::Next(node))
    {
        const auto* glyph = reinterpret_cast<const EFontCharacter*>(EHashTable::GetValue(node));
        if (glyph->page >= pages)
            return Refuse(source, Position(source), "font size: a glyph on page %u of %u", glyph->page, pages);
    }
}

void EFontSize::Read(EStream& stream)
{
    bool inStructure = stream.IsStreamingStructure();
    ReadBody(stream, inStructure);
    if (stream.HasError())
    {
        if (inStructure)
            Disown();
        else
            Deallocate();
    }
}

void EFontSize::Load(EFile& file)
{
    bool inStructure = file.IsReadingStructure();
    ReadBody(file, inStructure);
    if (file.HasReadError())
    {
        if (inStructure)
            Disown();
        else
            Deallocate();
    }
}

void EFontSize::Write(EStream& stream)
{
    stream << mNominalSize << mCellHeight << mMode;
    WriteTable(stream, mGlyphs, true);
    stream << static_cast<unsigned int>(mPages.GetSize());
    for (int i = 0; i < mPages.GetSize(); ++i)
        stream << static_cast<EStorable*>(mPages[i]);
}

void EFontSize::LoadShaders()
{
    for (int i = 0; i < mPages.GetSize(); ++i)
        mPages[i]->LoadShader();
}

const EFontCharacter* EFontSize::FindGlyph(unsigned int code) const
{
    EHashTable::Value value = 0;
    if (!mGlyphs.Find(code, &value))
        return nullptr;
    return reinterpret_cast<const EFontCharacter*>(value);
}

void EFontData::Deallocate()
{
    // Last to first, as the sizes were appended.
    for (int i = mSizes.GetSize() - 1; i >= 0; --i)
        if (mSizes[i])
            mSizes[i]->SafeDelete();
    mSizes.RemoveAll();
    mKerning.RemoveAll();
    for (int& metric : mMetrics)
        metric = 0;
}

bool EFontData::AddSize(EFontSize* size)
{
    return mSizes.Add(size);
}

bool EFontData::SetKerning(unsigned int c1, unsigned int c2, int spacing)
{
    unsigned int key = PairKey(c1, c2);
    if (EHashTableNode* node = mKerning.Find(key))
        mKerning.Remove(node);
    return mKerning.Insert(key, static_cast<EHashTable::Value>(static_cast<unsigned int>(spacing)), true) != nullptr;
}

template <typename Source>
void EFontData::ReadBody(Source& source)
{
    Deallocate();
    if (m_typeInfo.GetReadVersion() != 0)
        return;
    unsigned int sizes = 0;
    if (!ReadCount(source, kReferenceSize, sizes, "sizes") || !mSizes.SetSize(static_cast<int>(sizes)))
        return Fail(source);
    for (int i = 0; i < mSizes.GetSize(); ++i)
        mSizes[i] = nullptr;
    bool inStructure = InStructure(source);
    for (int i = 0; i < mSizes.GetSize(); ++i)
    {
        unsigned long long at = Position(source);
        EFontSize* size = nullptr;
        ReadReference(source, size);
        if (Failed(source) || !size)
        {
            if (size && !inStructure)
                size->SafeDelete();
            if (!Failed(source))
                Refuse(source, at, "font: size %u of %u is missing", static_cast<unsigned int>(i), sizes);
            return;
        }
        // Read as a structure of its own: its glyphs and pages are its now.
        if (!inStructure)
            size->Adopt();
        mSizes[i] = size;
    }
    for (int index : kStreamOrder)
        source >> mMetrics[index];
    unsigned long long at = Position(source);
    unsigned int buckets = 0;
    unsigned int pairs = 0;
    source >> buckets;
    if (Failed(source))
        return;
    if (buckets == 0 || buckets > EFontSize::kMaxBuckets)
        return Refuse(source, at, "font: a kerning table of %u buckets (at most %u)", buckets, EFontSize::kMaxBuckets);
    if (!ReadCount(source, 8, pairs, "kerning pairs") || !mKerning.SetTableSize(static_cast<int>(buckets)))
        return Fail(source);
    for (unsigned int i = 0; i < pairs; ++i)
    {
        unsigned int key = 0;
        int spacing = 0;
        source >> key >> spacing;
        if (Failed(source))
            return;
        if (EHashTableNode* node = mKerning.Find(key))
            mKerning.Remove(node);
        if (!mKerning.Insert(key, static_cast<EHashTable::Value>(static_cast<unsigned int>(spacing)), true))
            return Fail(source);
    }
}

void EFontData::Read(EStream& stream)
{
    ReadBody(stream);
    if (stream.HasError())
        Deallocate();
}

void EFontData::Load(EFile& file)
{
    ReadBody(file);
    if (file.HasReadError())
        Deallocate();
}

bool EFontData::ReadData(EStream& stream)
{
    Read(stream);
    return !stream.HasError();
}

void EFontData::Write(EStream& stream)
{
    stream << static_cast<unsigned int>(mSizes.GetSize());
    for (int i = 0; i < mSizes.GetSize(); ++i)
        stream << static_cast<EStorable*>(mSizes[i]);
    for (int index : kStreamOrder)
        stream << mMetrics[index];
    WriteTable(stream, mKerning, false);
}

bool EFontData::FindKerning(unsigned int c1, unsigned int c2, int& spacing) const
{
    EHashTable::Value value = 0;
    if (!mKerning.Find(PairKey(c1, c2), &value))
        return false;
    spacing = static_cast<int>(static_cast<unsigned int>(value));
    return true;
}

// --- Loading -----------------------------------------------------------------

void ERFont::Load(EFile& file)
{
    LoadFont(file, 0);
}

bool ERFont::ReadFontData(EStream& stream)
{
    // A stored object: one version for each record of its type chain.
    for (const ETypeInfo* type = mData.GetTypeInfo(); type; type = type->GetBase())
    {
        unsigned short version = 0;
        stream >> version;
        type->SetReadVersion(version);
    }
    return !stream.HasError() && mData.ReadData(stream);
}

bool ERFont::LoadFont(EFile& file, unsigned int size)
{
    Deallocate();
    mpCurrentSize = nullptr;
    mCurrentPage = -1;
    unsigned int start = file.Tell();
    unsigned int available = ResourceBytesAvailable(file, size);
    EDataHeader header;
    bool hasHeader = header.Read(file, EFormats::kFonts.magic, kVersion, kVersion);
    // Without a header the bytes are a bare font, not a refusal; a header
    // whose data the file does not hold is a damaged font.
    if (!hasHeader && header.IsCutShort())
        return false;
    if (!hasHeader)
        file.GetReason().Clear();
    unsigned int used = file.Tell() - start;
    unsigned int length = available;
    if (hasHeader)
    {
        if (used > available || header.GetPayloadSize() > available - used)
        {
            file.GetReason().Set(EReadCode::kTruncated, file.Tell(), "font: %u payload bytes announced, %u present",
                                 header.GetPayloadSize(), used > available ? 0u : available - used);
            mData.Clear();
            return false;
        }
        length = header.GetPayloadSize();
        SetResSize(length);
    }
    EResourceBytes bytes;
    const unsigned int dataAt = file.Tell();
    if (!bytes.Read(file, length))
    {
        file.GetReason().Set(EReadCode::kTruncated, dataAt, "font: its %u bytes cannot be read", length);
        mData.Clear();
        return false;
    }
    EMemoryReadStream stream(bytes.GetData(), static_cast<int>(bytes.GetSize()));
    if (!hasHeader)
    {
        EString prefix;
        ReadZeroTerminated(stream, prefix);
    }
    if (!ReadFontData(stream))
    {
        file.GetReason().SetFrom(stream.GetReason(), dataAt, "font");
        file.GetReason().Set(EReadCode::kBadValue, dataAt + static_cast<unsigned int>(stream.GetPosition()),
                             "font: refused at byte %d of its %u", stream.GetPosition(), bytes.GetSize());
        mData.Clear();
        return false;
    }
    if (mData.GetSizeCount() > 0)
    {
        mpCurrentSize = &mData.GetSize(0);
        mRequestedHeight = static_cast<float>(mpCurrentSize->mNominalSize);
    }
    return true;
}

void ERFont::Deallocate()
{
    for (int i = 0; i < mData.GetSizeCount(); ++i)
        mData.GetSize(i).DeallocateShaders();
}

// --- Sizes -------------------------------------------------------------------

void ERFont::SetSize(float height, float width, bool choose)
{
    mRequestedHeight = height * m_vScaler.y;
    mWidthScale = m_vScaler.x != 0.0f ? width * (m_vScaler.y / m_vScaler.x) : width;
    if (choose)
        ChooseSize();
}

void ERFont::ChooseSize()
{
    EFontSize* chosen = nullptr;
    float chosenD = 0.0f;
    for (int i = 0; i < mData.GetSizeCount(); ++i)
    {
        EFontSize& size = mData.GetSize(i);
        float d = static_cast<float>(size.mNominalSize) - mRequestedHeight;
        bool take = false;
        if (d == 0.0f)
        {
            chosen = &size;
            break;
        }
        if (!chosen)
            take = true;
        else if (d < 0.0f)
            take = d > chosenD;
        else
            take = std::fabs(d) < std::fabs(chosenD) ||
                   (chosenD < 0.0f && static_cast<float>(size.mNominalSize) <= 2.0f * mRequestedHeight);
        if (take)
        {
            chosen = &size;
            chosenD = d;
        }
    }
    // Another size draws from other pages: the page selected for the size
    // before is not this one's.
    if (chosen && chosen != mpCurrentSize)
    {
        mpCurrentSize = chosen;
        mCurrentPage = -1;
    }
}

void ERFont::Select(ERC*)
{
    if (mpCurrentSize)
        mpCurrentSize->LoadShaders();
    mCurrentPage = -1;
}

void ERFont::SelectPage(ERC* rc, int page)
{
    if (page == mCurrentPage || !mpCurrentSize || page < 0 || page >= mpCurrentSize->GetPageCount())
        return;
    mCurrentPage = page;
    EFontRenderer& renderer = GetFontRenderer();
    renderer.SelectShader(rc, mpCurrentSize->GetPage(page).shader);
    renderer.ReapplyZTest(rc);
}

// --- Text --------------------------------------------------------------------

unsigned int ERFont::GetChar(const void* text, bool wide, int i)
{
    if (!text)
        return 0;
    if (wide)
        return static_cast<const unsigned short*>(text)[i];
    return static_cast<const unsigned char*>(text)[i];
}

int ERFont::ConvertUtf8(const char* utf8, unsigned short* out, int capacity)
{
    if (!out || capacity <= 0)
        return 0;
    std::memset(out, 0, sizeof(unsigned short) * static_cast<unsigned int>(capacity));
    if (!utf8)
        return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    int n = 0;
    // The last unit stays for the terminator; a sequence cut short by the
    // end of the text ends the conversion rather than reading past it.
    while (*p && n < capacity - 1)
    {
        unsigned int b = *p++;
        if (b < 0x80)
            out[n++] = static_cast<unsigned short>(b);
        else if ((b & 0xE0) == 0xC0)
        {
            if (!p[0])
                break;
            out[n++] = static_cast<unsigned short>(((b << 6) & 0x7C0) | (p[0] & 0x3F));
            p += 1;
        }
        else if ((b & 0xF0) == 0xE0)
        {
            if (!p[0] || !p[1])
                break;
            out[n++] = static_cast<unsigned short>((b << 12) | ((static_cast<unsigned int>(p[0]) << 6) & 0xFFF) |
                                                   (p[1] & 0x3F));
            p += 2;
        }
    }
    out[n] = 0;
    return n;
}

void ERFont::Draw(ERC* rc, const char* utf8, const EVec2& pos, EFontAlignX ax, EFontAlignY ay, EVec2* size,
                  EMat4* matrix, EFontMatrixType matrixType, fontFXcommand* fx, bool normalize)
{
    if (!utf8 || !utf8[0])
    {
        if (size)
            *size = EVec2();
        return;
    }
    unsigned short buffer[kTextBufferSize];
    ConvertUtf8(utf8, buffer, kTextBufferSize);
    DoDrawAlign(rc, buffer, true, pos, ax, ay, size, matrix, matrixType, fx, normalize);
}

void ERFont::DrawDs(ERC* rc, const unsigned short* text, const EVec2& pos, EFontAlignX ax, EFontAlignY ay, EVec2* size,
                    float offset, float alpha, bool normalize)
{
    float pixels = std::trunc(offset);
    if (!(pixels >= 1.0f))
        pixels = 1.0f;
    float width = 0.0f;
    float height = 0.0f;
    GetFontRenderer().GetScreenSize(width, height);
    EVec2 shadow(pos.x + pixels / width, pos.y + pixels / height);
    EVec4 colour = mColour;
    mColour = EVec4(0.0f, 0.0f, 0.0f, alpha);
    DoDrawAlign(rc, text, true, shadow, ax, ay, nullptr, nullptr, 0, nullptr, normalize);
    mColour = colour;
    DoDrawAlign(rc, text, true, pos, ax, ay, size, nullptr, 0, nullptr, normalize);
}

void ERFont::DoDrawAlign(ERC* rc, const void* text, bool wide, EVec2 pos, EFontAlignX ax, EFontAlignY ay, EVec2* size,
                         EMat4* matrix, EFontMatrixType matrixType, fontFXcommand* fx, bool normalize)
{
    EVec2 measured;
    static const unsigned short kEmpty[1] = {0};
    if (ax == kFontAlignRight || ax == kFontAlignCentreX)
        measured = DoGetStringSize(text, wide, normalize, nullptr);
    else if (ay == kFontAlignBottom || ay == kFontAlignCentreY)
        measured = DoGetStringSize(kEmpty, true, normalize, nullptr);

    bool snapX = false;
    bool snapY = false;
    if (mpCurrentSize && mpCurrentSize->IsPixelAligned())
    {
        bool alignedX = ax == kFontAlignRight;
        bool alignedY = ay == kFontAlignBottom;
        if (normalize)
            SnapPosToPixelNormalize(pos, alignedX, alignedY, nullptr);
        else
            SnapPosToPixel(pos, alignedX, alignedY, nullptr);
        snapX = !alignedX;
        snapY = !alignedY;
    }
    if (ax == kFontAlignCentreX)
        pos.x -= measured.x / 2.0f;
    else if (ax == kFontAlignRight)
        pos.x -= measured.x;
    if (ay == kFontAlignCentreY)
        pos.y -= measured.y / 2.0f;
    else if (ay == kFontAlignBottom)
        pos.y -= measured.y;
    if (normalize)
        DoDrawNormalize(text, wide, snapX, snapY, pos, rc, size, nullptr, matrix, pos, matrixType, fx);
    else
        DoDraw(text, wide, snapX, snapY, pos, rc, size, nullptr, matrix, pos, matrixType, fx);
}

void ERFont::DoDraw(const void* text, bool wide, bool snapX, bool snapY, EVec2 pos, ERC* rc, EVec2* size,
                    EWindow* window, EMat4* matrix, const EVec2& centre, EFontMatrixType matrixType, fontFXcommand* fx)
{
    GlyphLoop(text, wide, snapX, snapY, pos, rc, size, window, matrix, centre, matrixType, fx, false);
}

void ERFont::DoDrawNormalize(const void* text, bool wide, bool snapX, bool snapY, EVec2 pos, ERC* rc, EVec2* size,
                             EWindow* window, EMat4* matrix, const EVec2& centre, EFontMatrixType matrixType,
                             fontFXcommand* fx)
{
    GlyphLoop(text, wide, snapX, snapY, pos, rc, size, window, matrix, centre, matrixType, fx, true);
}

EVec2 ERFont::DoGetStringSize(const void* text, bool wide, bool normalize, EWindow* window)
{
    EVec2 size;
    GlyphLoop(text, wide, true, true, EVec2(), nullptr, &size, window, nullptr, EVec2(), 0, nullptr, normalize);
    return size;
}

float ERFont::GetLineSpacing(EWindow* window, bool normalize)
{
    static const unsigned short kEmpty[1] = {0};
    float h = DoGetStringSize(kEmpty, true, normalize, window).y;
    float spacing = mData.mMetrics[EFontData::kLineSpacing] > 0
                        ? static_cast<float>(mData.mMetrics[EFontData::kLineSpacing])
                        : 1.0f;
    float extent = static_cast<float>(mData.mMetrics[EFontData::kHeightTop]) -
                   static_cast<float>(mData.mMetrics[EFontData::kHeightBottom]);
    return spacing * h / extent;
}

void ERFont::SnapPosToPixel(EVec2& pos, bool x, bool y, EWindow*)
{
    if (x)
        pos.x = std::trunc(pos.x + 0.5f);
    if (y)
        pos.y = std::trunc(pos.y + 0.5f);
}

void ERFont::SnapPosToPixelNormalize(EVec2& pos, bool x, bool y, EWindow* window)
{
    float width = 0.0f;
    float height = 0.0f;
    GetFontRenderer().GetWindowSize(window, width, height);
    pos.x *= width;
    pos.y *= height;
    SnapPosToPixel(pos, x, y, window);
    pos.x *= 1.0f / width;
    pos.y *= 1.0f / height;
}

void ERFont::CenterRectAndShiftMatrix(float* rect, EMat4& matrix)
{
    float cx = (rect[0] + rect[2]) * 0.5f;
    float cy = (rect[1] + rect[3]) * 0.5f;
    rect[0] -= cx;
    rect[2] -= cx;
    rect[1] -= cy;
    rect[3] -= cy;
    // The rectangle's old centre goes in front of the matrix, so that the
    // glyph lands where it was under any rotation or scale the matrix holds.
    EMat4 shift;
    shift.Translate(EVec3(cx, cy, 0.0f));
    matrix.Mult4x4(shift, matrix);
}

void ERFont::ProcessFontFX(fontFXcommand& command, int i, EMat4& matrix, const EVec2& centre)
{
    EMat4 effect;
    EMat4 step;
    auto then = [&](const EMat4& next) { effect.Mult4x4(effect, next); };
    auto scale = [&](float s) { then(step.Scale(EVec3(s, s, 1.0f))); };
    auto rand01 = [] { return static_cast<float>(FontRand()) / 32767.0f; };
    switch (command.kind)
    {
    case 1:
    {
        FontSrand((static_cast<unsigned int>(command.p1 ^ 0xA6) << 16) | command.p1);
        float a = static_cast<float>(command.p2) / 25600.0f;
        float dx = a * rand01() - a / 2.0f;
        float dy = a * rand01() - a / 2.0f;
        float angle = ANGLE_DTOR(180.0f / 32.0f) * (2.0f * rand01() - 1.0f);
        if (rand01() < 0.1f)
            scale(1.3f);
        then(step.RotateZ(angle));
        then(step.Translate(EVec3(dx, dy, 0.0f)));
        command.p1 = static_cast<unsigned char>(static_cast<int>(255.0f * rand01()));
        break;
    }
    case 2:
    {
        float degrees =
            (static_cast<float>(command.p1) + 0.234375f * static_cast<float>(command.p3) * static_cast<float>(i)) *
            1.40625f;
        float dy = static_cast<float>(command.p2) / 128.0f * std::sin(ANGLE_DTOR(degrees));
        then(step.Translate(EVec3(0.0f, dy, 0.0f)));
        break;
    }
    case 3:
    {
        int at = static_cast<signed char>(command.p3);
        int reach = static_cast<signed char>(command.p2);
        int d = at > i ? at - i : i - at;
        if (d > reach)
            break;
        float factor = (128.0f + static_cast<float>(command.p1 - 128) * static_cast<float>(reach - d + 1) /
                                     static_cast<float>(reach + 1)) /
                       128.0f;
        scale(factor);
        break;
    }
    case 4:
    {
        int amount = 2 * (command.p2 + 256 * command.p3);
        int angle = 360 * command.p1 / 256 + ((command.p1 & 1) ? amount : -amount);
        float degrees = static_cast<float>(angle % 360);
        float radians = ANGLE_DTOR(degrees);
        EVec3 axis(std::cos(radians), std::sin(radians), 0.0f);
        then(step.Rotate(axis, ANGLE_DTOR(45.0f)));
        unsigned int p1 = command.p1;
        command.p1 = static_cast<unsigned char>((((p1 >> 6) << 1) & 7) | ((p1 & 0x20) ? 0u : 1u) | ((p1 ^ 9) << 3));
        break;
    }
    case 5:
        if (i - static_cast<int>(command.p3) >= 0)
        {
            scale(0.0f);
            then(step.Translate(EVec3(-10.0f - centre.x, -10.0f - centre.y, 0.0f)));
        }
        break;
    case 6:
        scale(1.4f);
        break;
    case 7:
    case 8:
    {
        auto raw = static_cast<short>((command.p2 << 8) | command.p3);
        then(step.RotateZ(static_cast<float>(raw) / 32767.0f));
        break;
    }
    default:
        return;
    }
    // About the centre: to the origin, the effect, back, then the glyph's
    // own matrix.
    EMat4 result;
    result.Translate(EVec3(-centre.x, -centre.y, 0.0f));
    result.Mult4x4(result, effect);
    result.Mult4x4(result, step.Translate(EVec3(centre.x, centre.y, 0.0f)));
    matrix.Mult4x4(result, matrix);
}

void ERFont::GlyphLoop(const void* text, bool wide, bool snapX, bool snapY, EVec2 pos, ERC* rc, EVec2* size,
                       EWindow* window, EMat4* matrix, const EVec2& centre, EFontMatrixType matrixType,
                       fontFXcommand* fx, bool normalize)
{
    if (!text || m_vScaler.x == 0.0f || m_vScaler.y == 0.0f || !mpCurrentSize)
    {
        if (size)
            *size = EVec2();
        return;
    }
    EFontRenderer& renderer = GetFontRenderer();
    EFontSize& fontSize = *mpCurrentSize;
    // Measuring needs no textures; only drawing takes the pages' shaders.
    if (rc)
        fontSize.LoadShaders();
    const int* metrics = mData.mMetrics;
    float e = mRequestedHeight / static_cast<float>(metrics[EFontData::kMetricC]);
    float s = mRequestedHeight / static_cast<float>(fontSize.mNominalSize);
    bool pixel = fontSize.IsPixelAligned();
    EVec2 unit(1.0f, 1.0f);
    if (normalize)
    {
        float width = 0.0f;
        float height = 0.0f;
        renderer.GetWindowSize(window, width, height);
        unit = EVec2(1.0f / width, 1.0f / height);
    }
    auto snap = [&](EVec2& v, bool x, bool y) {
        if (normalize)
            SnapPosToPixelNormalize(v, x, y, window);
        else
            SnapPosToPixel(v, x, y, window);
    };
    EVec2 about = centre;
    if (pixel)
    {
        snap(pos, snapX, snapY);
        if (matrix)
            snap(about, snapX, snapY);
    }
    float top = pos.y + (-1.0f - static_cast<float>(metrics[EFontData::kHeightBottom]) * e) * unit.y;
    float bottom = top + (static_cast<float>(fontSize.mCellHeight) * s - 1.0f) * unit.y;
    EMat4 projection;
    if (matrix)
        renderer.GetGlyphProjection(projection);
    if (rc)
        renderer.EnableRasterModes(rc, kRasterModes);

    // Pages with glyphs of the text, from the current page round; -1 runs
    // the text once over every page.
    int pageCount = fontSize.GetPageCount();
    TArray<int> perPage;
    if (rc && pageCount > 1 && perPage.SetSize(pageCount))
    {
        for (int p = 0; p < pageCount; ++p)
            perPage[p] = 0;
        for (int i = 0; GetChar(text, wide, i) != 0; ++i)
        {
            if (const EFontCharacter* glyph = fontSize.FindGlyph(GetChar(text, wide, i)))
                ++perPage[glyph->page];
        }
    }
    TArray<int> passPages;
    if (perPage.GetSize() > 0)
    {
        int first = mCurrentPage >= 0 && mCurrentPage < pageCount ? mCurrentPage : 0;
        for (int k = 0; k < pageCount; ++k)
        {
            int p = (first + k) % pageCount;
            if (perPage[p] > 0)
                passPages.Add(p);
        }
    }
    else
        passPages.Add(-1);

    fontFXcommand command;
    if (fx)
        command = *fx;
    float pen = 0.0f;
    for (int pass = 0; pass < passPages.GetSize(); ++pass)
    {
        int passPage = passPages[pass];
        int page = passPage >= 0 ? passPage : 0;
        float uScale = 0.0f;
        float vScale = 0.0f;
        if (rc && page < pageCount)
        {
            SelectPage(rc, page);
            uScale = 1.0f / static_cast<float>(fontSize.GetPage(page).width);
            vScale = 1.0f / static_cast<float>(fontSize.GetPage(page).height);
            renderer.AlphaTest(rc, false, 5, 0.5f, 0);
        }
        EFontRectEntry batch[kBatchSize];
        int batched = 0;
        auto flush = [&] {
            if (batched == 0)
                return;
            if (matrix)
                renderer.RectListRot(rc, batched, batch, mColour, kFontZValue);
            else
                renderer.RectList(rc, batched, batch, mColour, kFontZValue);
            batched = 0;
        };
        pen = 0.0f;
        for (int i = 0;; ++i)
        {
            unsigned int c = GetChar(text, wide, i);
            if (c == 0)
                break;
            unsigned int next = GetChar(text, wide, i + 1);
            const EFontCharacter* glyph = fontSize.FindGlyph(c);
            if (!glyph)
                pen += mWidthScale * static_cast<float>(metrics[EFontData::kMetricD]) * e;
            else
            {
                float left = pen - 1.0f;
                float right = left + (static_cast<float>(glyph->x1) - static_cast<float>(glyph->x0)) * s * mWidthScale;
                if (rc && (passPage < 0 || glyph->page == passPage))
                {
                    EFontRectEntry& entry = batch[batched];
                    entry.rect[0] = pos.x + left * unit.x;
                    entry.rect[1] = top;
                    entry.rect[2] = pos.x + right * unit.x;
                    entry.rect[3] = bottom;
                    float cell = static_cast<float>(fontSize.mCellHeight);
                    entry.tex[0] = static_cast<float>(glyph->x0) * uScale;
                    entry.tex[1] = (static_cast<float>(glyph->row + 1) * cell - 1.0f) * vScale;
                    entry.tex[2] = static_cast<float>(glyph->x1) * uScale;
                    entry.tex[3] = static_cast<float>(glyph->row) * cell * vScale;
                    std::memset(entry.matrix, 0, sizeof(entry.matrix));
                    if (matrix)
                    {
                        EMat4 glyphMatrix = *matrix;
                        if (fx && command.kind != 0)
                        {
                            EVec2 own((entry.rect[0] + entry.rect[2]) * 0.5f, (entry.rect[1] + entry.rect[3]) * 0.5f);
                            ProcessFontFX(command, i, glyphMatrix, matrixType == 0 ? own : about);
                        }
                        CenterRectAndShiftMatrix(entry.rect, glyphMatrix);
                        EMat4 projected = glyphMatrix * projection;
                        entry.matrix[0] = projected.m[0][0];
                        entry.matrix[1] = projected.m[0][1];
                        entry.matrix[2] = projected.m[3][0];
                        entry.matrix[4] = projected.m[1][0];
                        entry.matrix[5] = projected.m[1][1];
                        entry.matrix[6] = projected.m[3][1];
                    }
                    if (++batched == kBatchSize)
                        flush();
                }
                pen = right - 1.0f;
            }
            if (next != 0)
            {
                int kerning = 0;
                if (!mData.FindKerning(c, next, kerning))
                    kerning = metrics[EFontData::kDefaultSpacing];
                float step = static_cast<float>(kerning) * mWidthScale;
                if (pixel)
                    step = RoundHalfAway(step);
                pen += step * e;
            }
        }
        flush();
    }
    if (size)
    {
        EVec2 out(pos.x + pen * unit.x, pos.y + (static_cast<float>(metrics[EFontData::kHeightTop]) -
                                                 static_cast<float>(metrics[EFontData::kHeightBottom])) *
                                                    e * unit.y);
        if (pixel)
            snap(out, snapX, snapY);
        *size = out;
    }
    if (rc)
        renderer.DisableRasterModes(rc, kRasterModeOff);
}

EResource* EFontManager::AllocateAndLoadResource(EFile* file, unsigned int size, unsigned int id)
{
    return NewCheckedResource<ERFont>(file, id, [&](ERFont& r) { return r.LoadFont(*file, size); });
}
