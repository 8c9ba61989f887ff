/*
 * Copies, converts and edits texture pixels on the processor, going through level 0 of a console
 * texture. The public operations share one course: cast to the console type, check depth, format
 * and size, make the texture linear with Prepared, open it with OpenLevel, test the room with
 * Holds, then work row by row. Prepared has to be declared before OpenLevel, because destructors
 * run in reverse and the update must end before the hardware layout is put back. Failed checks
 * leave early, and the two guards undo what was done up to then. Pixels are handled as bytes or as
 * words whose first byte is the highest, so results don't depend on the host's byte order.
 */
#include "render/console/texture/TextureUtils.h"

#include "engine/core/EGraphics.h"
#include "engine/formats/graphics/ERTexture.h"
#include "foundation/memory/QZHeap.h"
#include "render/console/texture/ENgcTexture.h"
#include "render/console/texture/ERTQuantize.h"
#include "render/console/texture/ESquish.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace
{

// The update types of the copies: sources are read, destinations written.
constexpr ETextureUpdateType kOpenNone = kTextureUpdateNone;
constexpr ETextureUpdateType kOpenSource = kTextureUpdateTiled;
constexpr ETextureUpdateType kOpenDestination = kTextureUpdateLinear;

// Null for a texture of another class, which the operations below take as a reason to decline.
// They test the pointer for null before calling.
ENgcTexture* Console(ETexture* texture)
{
    return dynamic_cast<ENgcTexture*>(texture);
}

bool Refused(const ETexture* texture)
{
    return texture->GetDef().format == TextureUtils::kFormatRefused;
}

int Bits(const ETexture* texture)
{
    return texture->GetDef().bitsPerPixel;
}

// At least as large in both directions. A copy then fills the top left corner: a 64 x 64 source in
// a 128 x 128 destination writes the first 64 texels of the first 64 rows and leaves the others as
// they were.
bool Covers(const ETexture* dst, const ETexture* src)
{
    return dst->GetDef().width >= src->GetDef().width && dst->GetDef().height >= src->GetDef().height;
}

bool SameSize(const ETexture* a, const ETexture* b)
{
    return a->GetDef().width == b->GetDef().width && a->GetDef().height == b->GetDef().height;
}

// Texture memory that a texture not kept in the hardware layout hands out
// is its linear copy, which an earlier update may have dropped: it is then
// rebuilt from the image, so that reading it, or writing part of it, keeps
// what the texture shows.
void EnsureLinearCopy(ENgcTexture* texture)
{
    // Does nothing while the tiled flag is set, so Prepared has to clear that flag before calling
    // here.
    ENgcTextureBase* impl = texture->GetImpl();
    if (!impl || (texture->GetDef().flags & ETextureDef::kFlagTiled) || impl->GetLinearBuffer())
        return;
    // Set and cleared at once: the flag ends as it began, and the round trip is what brings the
    // linear copy back. The order matters, since the texture must be left linear.
    impl->SetSwizzleFlag();
    impl->ClearSwizzleFlag();
}

// The split 8-bit format keeps its entries in a different arrangement, so it is asked for the
// deswizzled view and callers can index entries in plain order. Callers ask while the texture is
// open in an OpenLevel, and must allow for null.
unsigned char* Palette(ENgcTexture* texture)
{
    if (texture->GetDef().format == TextureUtils::kFormatSplitPalette8)
        return texture->UpdatePaletteDeswizzled();
    return texture->UpdatePalette();
}

// Level 0 of a texture, open for an update between construction and
// destruction; `pixels` is null when the texture had none to give.
class OpenLevel
{
public:
    // When the update can't begin, pixels stays null and pitch and rows stay 0, so Holds refuses
    // the level and no caller needs a separate test.
    OpenLevel(ENgcTexture* texture, ETextureUpdateType type) : mpTexture(texture)
    {
        mOpen = texture->UpdateBegin(type);
        if (mOpen)
            pixels = texture->UpdateMipLevel(0, pitch, rows);
    }
    ~OpenLevel()
    {
        // Paired only with an UpdateBegin that succeeded.
        if (mOpen)
            mpTexture->UpdateEnd();
    }
    // A copy would end the same update twice.
    OpenLevel(const OpenLevel&) = delete;
    OpenLevel& operator=(const OpenLevel&) = delete;

    // Steps by pitch and not by width, since rows may be padded. It checks nothing: pixels must be
    // non-null and y below rows, which callers establish first.
    unsigned char* Row(int y) const { return pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch); }

    unsigned char* pixels = nullptr;
    // Bytes from the start of one row to the start of the next.
    int pitch = 0;
    int rows = 0;

private:
    ENgcTexture* mpTexture;
    bool mOpen = false;
};

// A texture made linear for the length of an operation.
class Prepared
{
public:
    // The flag is cleared first and the linear copy looked for second; in the other order a tiled
    // texture would be passed over and might have no copy to hand out.
    explicit Prepared(ENgcTexture* texture) : mpTexture(texture)
    {
        mWasSwizzled = TextureUtils::PrepareTextureForUpdateBegin(texture);
        EnsureLinearCopy(texture);
    }
    // Restores the layout only if the constructor changed it, so a texture that was linear
    // beforehand stays linear.
    ~Prepared() { TextureUtils::PostUpdateEnd(mpTexture, mWasSwizzled); }
    Prepared(const Prepared&) = delete;
    Prepared& operator=(const Prepared&) = delete;

private:
    ENgcTexture* mpTexture;
    bool mWasSwizzled = false;
};

// The level holds `width` x `height` texels of `bits` each.
bool Holds(const OpenLevel& level, const ETexture* texture, int width, int height)
{
    // Compared in bits so that depths under a byte come out right: 6 texels of 4 bits are 24 bits
    // and fit a pitch of 3 bytes. Only the depth is taken from the texture argument, which is why
    // some callers pass the source when testing a destination of equal depth.
    return level.pixels && level.rows >= height &&
           static_cast<long>(level.pitch) * 8 >= static_cast<long>(width) * Bits(texture);
}

// Wraps instead of saturating: 200 x 1.5 is 300 and gives 44, and 100 x -0.5 is -50 and gives 206.
unsigned char ScaledByte(unsigned char value, float factor)
{
    // Stored as the console's conversion would: the product's integer
    // part, kept to its low byte.
    float product = static_cast<float>(value) * factor;
    // Converting a float outside the range of int is undefined, so the product is held to the
    // largest float below 2^31 and its negative. Both bounds have a low byte of 128. The argument
    // order counts too: with a NaN product, max returns its first argument, the lower bound.
    product = std::min(2147483520.0f, std::max(-2147483520.0f, product));
    return static_cast<unsigned char>(static_cast<int>(product));
}

// Bytes 11 22 33 44 (hex) become 0x11223344 on any host, and p needs no alignment. Alpha, the
// fourth byte, lands in the low eight bits.
unsigned int ReadWord(const unsigned char* p)
{
    return static_cast<unsigned int>(p[0]) << 24 | static_cast<unsigned int>(p[1]) << 16 |
           static_cast<unsigned int>(p[2]) << 8 | p[3];
}

void WriteWord(unsigned char* p, unsigned int word)
{
    p[0] = static_cast<unsigned char>(word >> 24);
    p[1] = static_cast<unsigned char>(word >> 16);
    p[2] = static_cast<unsigned char>(word >> 8);
    p[3] = static_cast<unsigned char>(word);
}

} // namespace

// True only when the tiled flag was set and has been cleared here. The caller hands the result to
// PostUpdateEnd, which does nothing on false, so the pair can be called for any texture, null
// included.
bool TextureUtils::PrepareTextureForUpdateBegin(ETexture* texture)
{
    ENgcTexture* console = texture ? Console(texture) : nullptr;
    if (!console || !(texture->GetDef().flags & ETextureDef::kFlagTiled))
        return false;
    console->ClearSwizzleFlag();
    return true;
}

void TextureUtils::PostUpdateEnd(ETexture* texture, bool wasSwizzled)
{
    ENgcTexture* console = texture ? Console(texture) : nullptr;
    if (console && wasSwizzled)
        console->SetSwizzleFlag();
}

// Height comes before width. Both have the same type, so swapped arguments compile without
// complaint.
ETexture* TextureUtils::CreateTexture8(const char* name, unsigned short height, unsigned short width,
                                       const unsigned int* palette)
{
    if (!_pGfx)
        return nullptr;
    ETextureDef def;
    def.width = width;
    def.height = height;
    def.bitsPerPixel = 8;
    def.paletteSize = 256;
    def.paletteFlag = 1;
    def.bitsPerPaletteEntry = 32;
    def.format = kFormatSplitPalette8;
    // Tiled with a linear copy kept beside it, and repeat switched off along both axes.
    def.flags = (def.flags | ETextureDef::kFlagTiled | ETextureDef::kFlagKeepLinear) &
                ~(ETextureDef::kFlagRepeatS | ETextureDef::kFlagRepeatT);
    // The definition keeps the pointer: the name must outlive the texture.
    def.name = name;
    ETexture* texture = _pGfx->CreateTexture(def, false);
    ENgcTexture* console = texture ? Console(texture) : nullptr;
    // Without a palette the entries stay as creation left them. The texture is returned even if
    // they could not be written.
    if (console && palette)
    {
        // The block closes the update and restores the tiled layout before the texture is
        // returned.
        Prepared prepared(console);
        OpenLevel level(console, kOpenNone);
        if (unsigned char* entries = Palette(console))
            for (int i = 0; i < 256; ++i)
                WriteWord(entries + i * 4, palette[i]);
    }
    return texture;
}

bool TextureUtils::LoadTexture(unsigned int id, ETexture* dst, float* scale)
{
    if (id == 0 || !dst)
        return false;
    // From here each path has to reach DelRef, so the copy below records its result instead of
    // returning it.
    EResource* resource = _textureman.AddRef(id, nullptr, 0);
    if (!resource)
        return false;
    auto* texture = dynamic_cast<ERTexture*>(resource);
    ETexture* src = texture ? texture->GetTexture() : nullptr;
    bool copied = false;
    if (src && src != dst)
    {
        // The bit depths alone pick the copy; the finer checks are left to the function chosen.
        // Scale has an effect only for 32-bit destinations, and a pair not listed, such as 32 to
        // 4, gives false.
        int from = Bits(src);
        int to = Bits(dst);
        if (from == 32 && to == 32)
            copied = CopyTexture32To32(src, dst, scale);
        else if (from == 8 && to == 32)
            copied = CopyTexture8To32(src, dst, scale);
        else if (from == 32 && to == 8)
            copied = CopyTexture32To8(src, dst);
        else if (from == 8 && to == 8)
            copied = CopyTexture8To8(src, dst);
        else if (from == 4 && to == 4)
            copied = CopyTextureDxt1ToDxt1(src, dst);
    }
    // Released only after the copy, since the source texture belongs to this resource.
    resource->DelRef();
    return copied;
}

bool TextureUtils::CopyTexture32To32(ETexture* src, ETexture* dst, float* scale)
{
    ENgcTexture* from = src ? Console(src) : nullptr;
    ENgcTexture* to = dst ? Console(dst) : nullptr;
    // One texture as both source and destination would be opened for two updates at once, so it is
    // refused.
    if (!from || !to || from == to || Bits(src) != 32 || Bits(dst) != 32 || Refused(src) || Refused(dst) ||
        !Covers(dst, src))
        return false;
    int width = src->GetDef().width;
    int height = src->GetDef().height;
    Prepared preparedSource(from);
    Prepared preparedDestination(to);
    OpenLevel in(from, kOpenSource);
    OpenLevel out(to, kOpenDestination);
    if (!Holds(in, src, width, height) || !Holds(out, src, width, height))
        return false;
    for (int y = 0; y < height; ++y)
    {
        const unsigned char* s = in.Row(y);
        unsigned char* d = out.Row(y);
        if (!scale)
        {
            // Copied by rows because the two pitches may differ.
            std::memcpy(d, s, static_cast<std::size_t>(width) * 4);
            continue;
        }
        // The factors pair with the bytes in reverse order here, unlike the
        // 8-bit copy: callers rely on it.
        for (int x = 0; x < width; ++x, s += 4, d += 4)
        {
            // With factors 0.5, 1, 2 the bytes 100, 100, 100, 7 become 200, 100, 50, 7. The fourth
            // byte is never scaled.
            d[0] = ScaledByte(s[0], scale[2]);
            d[1] = ScaledByte(s[1], scale[1]);
            d[2] = ScaledByte(s[2], scale[0]);
            d[3] = s[3];
        }
    }
    return true;
}

bool TextureUtils::CopyTexture8To32(ETexture* src, ETexture* dst, float* scale)
{
    ENgcTexture* from = src ? Console(src) : nullptr;
    ENgcTexture* to = dst ? Console(dst) : nullptr;
    // The differing depths already rule out one texture on both sides. Palette entries must be 32
    // bits wide, because the loop takes four bytes for each index.
    if (!from || !to || Bits(src) != 8 || Bits(dst) != 32 || Refused(src) || Refused(dst) || !Covers(dst, src) ||
        src->GetDef().bitsPerPaletteEntry != 32)
        return false;
    int width = src->GetDef().width;
    int height = src->GetDef().height;
    int entries = src->GetDef().paletteSize;
    Prepared preparedSource(from);
    Prepared preparedDestination(to);
    OpenLevel in(from, kOpenSource);
    const unsigned char* palette = Palette(from);
    OpenLevel out(to, kOpenDestination);
    if (!palette || !Holds(in, src, width, height) || !Holds(out, dst, width, height))
        return false;
    for (int y = 0; y < height; ++y)
    {
        const unsigned char* s = in.Row(y);
        unsigned char* d = out.Row(y);
        for (int x = 0; x < width; ++x, d += 4)
        {
            // An index past the palette reads transparent black.
            unsigned char entry[4] = {};
            // Index 5 reads the four bytes from offset 20. With a palette of 16 entries, index 20
            // fails the test and the texel stays 0, 0, 0, 0.
            if (s[x] < entries)
                std::memcpy(entry, palette + s[x] * 4, 4);
            if (scale)
            {
                // Factors go in byte order: 0.5, 1, 2 turn 100, 100, 100 into 50, 100, 200.
                d[0] = ScaledByte(entry[0], scale[0]);
                d[1] = ScaledByte(entry[1], scale[1]);
                d[2] = ScaledByte(entry[2], scale[2]);
                d[3] = entry[3];
            }
            else
                std::memcpy(d, entry, 4);
        }
    }
    return true;
}

bool TextureUtils::CopyTexture8To8(ETexture* src, ETexture* dst)
{
    ENgcTexture* from = src ? Console(src) : nullptr;
    ENgcTexture* to = dst ? Console(dst) : nullptr;
    // Indices go across unchanged, so they keep their meaning only if the palette goes with them.
    // Hence the entries must be equally wide and the destination's palette at least as large.
    if (!from || !to || from == to || Bits(src) != 8 || Bits(dst) != 8 || Refused(src) || Refused(dst) ||
        !Covers(dst, src) || dst->GetDef().bitsPerPaletteEntry != src->GetDef().bitsPerPaletteEntry ||
        dst->GetDef().PaletteBytes() < src->GetDef().PaletteBytes())
        return false;
    int width = src->GetDef().width;
    int height = src->GetDef().height;
    Prepared preparedSource(from);
    Prepared preparedDestination(to);
    OpenLevel in(from, kOpenSource);
    OpenLevel out(to, kOpenDestination);
    const unsigned char* palette = Palette(from);
    unsigned char* paletteOut = Palette(to);
    // Zero means there is no palette to carry over, and null palette pointers are then accepted.
    unsigned int paletteBytes = src->GetDef().PaletteBytes();
    if (!Holds(in, src, width, height) || !Holds(out, src, width, height) ||
        (paletteBytes != 0 && (!palette || !paletteOut)))
        return false;
    for (int y = 0; y < height; ++y)
        std::memcpy(out.Row(y), in.Row(y), static_cast<std::size_t>(width));
    // Entries of a larger destination palette beyond the source's are left alone.
    if (paletteBytes != 0)
        std::memcpy(paletteOut, palette, paletteBytes);
    return true;
}

bool TextureUtils::CopyTextureDxt1ToDxt1(ETexture* src, ETexture* dst)
{
    ENgcTexture* from = src ? Console(src) : nullptr;
    ENgcTexture* to = dst ? Console(dst) : nullptr;
    if (!from || !to || from == to || Bits(src) != 4 || Bits(dst) != 4 || Refused(src) || Refused(dst) ||
        src->GetDef().format != dst->GetDef().format)
        return false;
    // The blocks are already in the processor's layout and go across as
    // they stand; the destination must hold every byte of them.
    Prepared preparedSource(from);
    Prepared preparedDestination(to);
    OpenLevel in(from, kOpenSource);
    OpenLevel out(to, kOpenDestination);
    // Half a byte per texel: 64 x 64 texels take 2048 bytes. Pitch times rows is compared with
    // this total, as the blocks are copied in one run and not by pixel rows.
    std::size_t bytes = static_cast<std::size_t>(src->GetDef().width) * src->GetDef().height / 2;
    if (!in.pixels || !out.pixels || static_cast<std::size_t>(in.pitch) * static_cast<std::size_t>(in.rows) < bytes ||
        static_cast<std::size_t>(out.pitch) * static_cast<std::size_t>(out.rows) < bytes)
        return false;
    std::memcpy(out.pixels, in.pixels, bytes);
    return true;
}

bool TextureUtils::CopyTexture32ToDxt1(ETexture* src, ETexture* dst, bool keepAlpha)
{
    ENgcTexture* from = src ? Console(src) : nullptr;
    ENgcTexture* to = dst ? Console(dst) : nullptr;
    if (!from || !to || !(dst->GetDef().flags & kFlagCompressTarget) || !SameSize(src, dst) || Bits(src) != 32 ||
        Refused(src) || dst->GetDef().format != kTexFormatCompressed)
        return false;
    int width = src->GetDef().width;
    int height = src->GetDef().height;
    // Only the source is made linear. The blocks are emitted in the processor's own tile and byte
    // order, so the destination is written as it stands.
    Prepared preparedSource(from);
    OpenLevel in(from, kOpenSource);
    OpenLevel out(to, kOpenDestination);
    int flags = ESquish::kDxt1 | ESquish::kColourRangeFit | ESquish::kConsoleByteOrder;
    // With the flag, alpha is ignored; without it, pixels of alpha below 128 take the transparent
    // colour.
    if (!keepAlpha)
        flags |= ESquish::kOpaque;
    // Tiles of 2 x 2 blocks, which is 8 x 8 texels in 32 bytes. The size needed is rounded up to
    // whole tiles: 20 x 20 texels are 5 x 5 blocks, padded to 6 x 6, so 288 bytes.
    int group = 2;
    long need = ESquish::GetStorageRequirements(width, height, flags, group);
    if (!Holds(in, src, width, height) || !out.pixels || static_cast<long>(out.pitch) * out.rows < need)
        return false;
    // The compressor reads tight rows; a padded source is gathered first.
    if (in.pitch == width * 4)
        ESquish::CompressImage(in.pixels, width, height, out.pixels, group, flags);
    else
    {
        std::size_t row = static_cast<std::size_t>(width) * 4;
        auto* tight = static_cast<unsigned char*>(MainHeap()->MallocAlignedWrapper(row * height, 16, 0, 0));
        if (!tight)
            return false;
        for (int y = 0; y < height; ++y)
            std::memcpy(tight + row * y, in.Row(y), row);
        ESquish::CompressImage(tight, width, height, out.pixels, group, flags);
        // The compressor makes its own copy of any image it remembers, so the buffer can go as
        // soon as the call returns.
        MainHeap()->Free(tight);
    }
    return true;
}

bool TextureUtils::CopyTexture32To8(ETexture* src, ETexture* dst)
{
    ENgcTexture* from = src ? Console(src) : nullptr;
    ENgcTexture* to = dst ? Console(dst) : nullptr;
    // At most 255 colours are asked for below, so a palette of 255 entries is enough.
    if (!from || !to || Bits(src) != 32 || Bits(dst) != 8 || Refused(src) || Refused(dst) || !SameSize(src, dst) ||
        dst->GetDef().bitsPerPaletteEntry != 32 || dst->GetDef().paletteSize < 255)
        return false;
    int width = src->GetDef().width;
    int height = src->GetDef().height;
    auto* quantizer = new (std::nothrow) ERTQuantize4D;
    if (!quantizer)
        return false;
    // The node pool grows with the width alone: 256 texels across give 131072 bytes, whatever the
    // height. The null pair selects the main heap.
    if (!quantizer->Init(255, static_cast<unsigned int>(width) * 512, nullptr, nullptr, true))
    {
        delete quantizer;
        return false;
    }
    bool copied = false;
    {
        Prepared preparedSource(from);
        Prepared preparedDestination(to);
        OpenLevel in(from, kOpenSource);
        OpenLevel out(to, kOpenDestination);
        unsigned char* palette = Palette(to);
        if (palette && Holds(in, src, width, height) && Holds(out, dst, width, height))
        {
            // The order is fixed: the tree must have seen all the pixels before Compute derives
            // the palette, and only then can a pixel be matched to an entry. The source is
            // therefore walked twice.
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    quantizer->AddPixel(in.Row(y) + x * 4);
            quantizer->Compute();
            // Can be fewer than 255; palette entries past this number keep their old contents.
            int entries = quantizer->GetPaletteSize();
            for (int i = 0; i < entries; ++i)
                quantizer->GetPaletteEntry(i, palette + i * 4);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    out.Row(y)[x] = static_cast<unsigned char>(quantizer->GetClosestColor(in.Row(y) + x * 4));
            copied = true;
        }
    }
    delete quantizer;
    return copied;
}

bool TextureUtils::CopyTexture32To32Half(ETexture* src, ETexture* dst, unsigned char alphaThreshold,
                                         unsigned int replacement)
{
    ENgcTexture* from = src ? Console(src) : nullptr;
    ENgcTexture* to = dst ? Console(dst) : nullptr;
    // Exactly twice the size in both directions. An odd source side is refused, as no whole number
    // doubles to it.
    if (!from || !to || Bits(src) != 32 || Bits(dst) != 32 || Refused(src) || Refused(dst) ||
        src->GetDef().width != 2 * dst->GetDef().width || src->GetDef().height != 2 * dst->GetDef().height)
        return false;
    int width = dst->GetDef().width;
    int height = dst->GetDef().height;
    Prepared preparedSource(from);
    Prepared preparedDestination(to);
    OpenLevel in(from, kOpenSource);
    OpenLevel out(to, kOpenDestination);
    if (!Holds(in, src, width * 2, height * 2) || !Holds(out, dst, width, height))
        return false;
    for (int y = 0; y < height; ++y)
    {
        const unsigned char* top = in.Row(2 * y);
        const unsigned char* bottom = in.Row(2 * y + 1);
        unsigned char* d = out.Row(y);
        for (int x = 0; x < width; ++x)
        {
            // Two source texels of four bytes go into one result: for x of 3 they start at bytes
            // 24 and 28 of both rows.
            unsigned int average = AveragePixels32(ReadWord(top + x * 8), ReadWord(top + x * 8 + 4),
                                                   ReadWord(bottom + x * 8), ReadWord(bottom + x * 8 + 4));
            // The test is on the averaged alpha: one opaque and three clear texels give 255 / 4,
            // cut to 63, so a threshold of 64 replaces them. The replacement goes in whole, its
            // own alpha included.
            if (GetAlpha(average) < alphaThreshold)
                average = replacement;
            WriteWord(d + x * 4, average);
        }
    }
    return true;
}

void TextureUtils::VerticalFlip(ETexture* texture)
{
    ENgcTexture* console = texture ? Console(texture) : nullptr;
    if (!console)
        return;
    Prepared prepared(console);
    OpenLevel level(console, kOpenNone);
    int height = texture->GetDef().height;
    // Bytes of texels in a row, without padding; what lies between this and the pitch is not
    // moved.
    std::size_t row = static_cast<std::size_t>(texture->GetDef().width) * Bits(texture) / 8;
    if (!level.pixels || level.rows < height || static_cast<std::size_t>(level.pitch) < row || row == 0)
        return;
    auto* temporary = static_cast<unsigned char*>(MainHeap()->MallocWrapper(row, 0));
    if (!temporary)
        return;
    // Stops at the middle: with 5 rows, 0 and 4 then 1 and 3 change places and row 2 stays. Going
    // on to the full height would swap everything back.
    for (int i = 0; i < height / 2; ++i)
    {
        std::memcpy(temporary, level.Row(i), row);
        std::memcpy(level.Row(i), level.Row(height - 1 - i), row);
        std::memcpy(level.Row(height - 1 - i), temporary, row);
    }
    MainHeap()->Free(temporary);
}

void TextureUtils::MakeTextureSepiaTone(ETexture* texture)
{
    ENgcTexture* console = texture ? Console(texture) : nullptr;
    if (!console)
        return;
    int bits = Bits(texture);
    // Other depths, such as the 4 bits of compressed blocks, have no single texel to unpack and
    // are left unchanged.
    if (bits != 8 && bits != 16 && bits != 32)
        return;
    Prepared prepared(console);
    OpenLevel level(console, kOpenNone);
    int width = texture->GetDef().width;
    int height = texture->GetDef().height;
    if (!Holds(level, texture, width, height))
        return;
    for (int y = 0; y < height; ++y)
    {
        unsigned char* p = level.Row(y);
        for (int x = 0; x < width; ++x)
        {
            unsigned char colour[4];
            unsigned char sepia[4];
            if (bits == 8)
            {
                ColorToArray8(p[x], colour);
                ConvertColorArrayToSepia(colour, sepia);
                ArrayToColor8(sepia, &p[x]);
            }
            else if (bits == 16)
            {
                unsigned char* q = p + x * 2;
                // Sixteen-bit texels are stored high byte first, so they are joined and split by
                // hand here and below.
                ColorToArray16A(static_cast<unsigned short>(q[0] << 8 | q[1]), colour);
                ConvertColorArrayToSepia(colour, sepia);
                unsigned short packed = 0;
                ArrayToColor16A(sepia, &packed);
                q[0] = static_cast<unsigned char>(packed >> 8);
                q[1] = static_cast<unsigned char>(packed);
            }
            else
            {
                unsigned char* q = p + x * 4;
                ColorToArray32(ReadWord(q), colour);
                ConvertColorArrayToSepia(colour, sepia);
                unsigned int packed = 0;
                ArrayToColor32(sepia, &packed);
                WriteWord(q, packed);
            }
        }
    }
}

// Mixes each colour channel as (alpha x src + (255 - alpha) x dst) / 255, rounded down. With alpha
// 128, src 200 and dst 100 that is 38300 / 255, or 150. The result is opaque unless the source's
// alpha is to be kept.
unsigned int TextureUtils::BlendPixels32(unsigned int dst, unsigned int src, bool keepSrcAlpha)
{
    unsigned int alpha = src & 0xFF;
    // The two ends return a word untouched: at alpha 0 the result has the destination's alpha,
    // whatever keepSrcAlpha says.
    if (alpha == 0)
        return dst;
    if (alpha == 255)
        return src;
    unsigned int result = keepSrcAlpha ? alpha : 0xFFu;
    // Starts at 8 to pass over alpha, which is already in the result. A channel can't exceed 255,
    // so none spills into its neighbour.
    for (int shift = 8; shift <= 24; shift += 8)
    {
        unsigned int s = src >> shift & 0xFF;
        unsigned int d = dst >> shift & 0xFF;
        result |= ((alpha * s + (255 - alpha) * d) / 255) << shift;
    }
    return result;
}

// Channels are summed apart, up to 1020, so no carry crosses between them. The mean is rounded
// down: 1, 2, 2, 2 sum to 7 and give 1. Alpha is averaged like the colours.
unsigned int TextureUtils::AveragePixels32(unsigned int a, unsigned int b, unsigned int c, unsigned int d)
{
    unsigned int result = 0;
    for (int shift = 0; shift <= 24; shift += 8)
    {
        unsigned int sum = (a >> shift & 0xFF) + (b >> shift & 0xFF) + (c >> shift & 0xFF) + (d >> shift & 0xFF);
        result |= (sum >> 2) << shift;
    }
    return result;
}

void TextureUtils::ArrayToColor32(const unsigned char* bytes, unsigned int* colour)
{
    *colour = ReadWord(bytes);
}

void TextureUtils::ColorToArray32(unsigned int colour, unsigned char* bytes)
{
    WriteWord(bytes, colour);
}

// Keeps the low four bits of each byte, the first byte highest: 1, 2, 3, 4 pack to 0x1234, and
// 0x1F counts as 0xF.
void TextureUtils::ArrayToColor16A(const unsigned char* bytes, unsigned short* colour)
{
    *colour = static_cast<unsigned short>((bytes[0] & 0xF) << 12 | (bytes[1] & 0xF) << 8 | (bytes[2] & 0xF) << 4 |
                                          (bytes[3] & 0xF));
}

// Gives values of 0 to 15, not widened to a full byte, so ArrayToColor16A restores the same word.
void TextureUtils::ColorToArray16A(unsigned short colour, unsigned char* bytes)
{
    bytes[0] = static_cast<unsigned char>(colour >> 12 & 0xF);
    bytes[1] = static_cast<unsigned char>(colour >> 8 & 0xF);
    bytes[2] = static_cast<unsigned char>(colour >> 4 & 0xF);
    bytes[3] = static_cast<unsigned char>(colour & 0xF);
}

// Two low bits from each byte, the first byte highest: 3, 2, 1, 0 pack to 0xE4.
void TextureUtils::ArrayToColor8(const unsigned char* bytes, unsigned char* colour)
{
    *colour =
        static_cast<unsigned char>((bytes[0] & 3) << 6 | (bytes[1] & 3) << 4 | (bytes[2] & 3) << 2 | (bytes[3] & 3));
}

void TextureUtils::ColorToArray8(unsigned char colour, unsigned char* bytes)
{
    bytes[0] = static_cast<unsigned char>(colour >> 6 & 3);
    bytes[1] = static_cast<unsigned char>(colour >> 4 & 3);
    bytes[2] = static_cast<unsigned char>(colour >> 2 & 3);
    bytes[3] = static_cast<unsigned char>(colour & 3);
}

// Reduces the colour to a luminance and tints it by fixed offsets, up for the first byte and down
// for the next two. Alpha passes through. The luminance is worked out before anything is written,
// so both arguments may be the same array.
void TextureUtils::ConvertColorArrayToSepia(const unsigned char* in, unsigned char* out)
{
    // In double precision and this order: grey 128 must give 127.
    double l = (0.299 * in[0] + 0.587 * in[1]) + 0.114 * in[2];
    // Cut, not rounded: for grey 128 the sum falls just under 128 and gives 127, hence 176, 113
    // and 71.
    int luminance = static_cast<int>(l);
    // 206 + 49 is exactly 255, so larger values are held there; the limits of 14 and 56 below
    // likewise stop the subtractions from wrapping past 0.
    out[0] = static_cast<unsigned char>(luminance > 206 ? 255 : luminance + 49);
    out[1] = static_cast<unsigned char>(luminance < 14 ? 0 : luminance - 14);
    out[2] = static_cast<unsigned char>(luminance < 56 ? 0 : luminance - 56);
    out[3] = in[3];
}
