// One entry of a display list and the opcodes a list is made of.
//
// Lists live in memory only and their entries hold plain addresses. The
// console's entries were 8 bytes of 4-byte fields; here every 4-byte field is
// an 8-byte slot, so an entry is 16 bytes (the header's four bytes, four of
// padding, then one 64-bit word), a record keeps its entry count, and the
// field at byte offset k of a record sits in slot k / 4 (slot 0 the header,
// slot 1 the first entry's word, slot 2 the second entry's first half, ...).
#pragma once

#include <cstdint>
#include <cstring>

enum EDLOp : std::uint8_t
{
    DL_TriStrip = 0,
    DL_TriFan = 1,
    DL_TriList = 2,
    DL_QuadList = 3,
    DL_PointList = 4,
    DL_SpriteList = 5,
    DL_DisplayList = 6,
    DL_Goto = 7,
    DL_End = 8,
    DL_Viewport = 9,
    DL_None10 = 10,
    DL_Scissor = 11,
    DL_ModelMatrices = 12,
    DL_ViewMatrix = 13,
    DL_ProjectionMatrix = 14,
    DL_WindowMatrix = 15,
    DL_TextureMatrix = 16,
    DL_Texture = 17,
    DL_EnableGeometryModes = 18,
    DL_DisableGeometryModes = 19,
    DL_SetGeometryModes = 20,
    DL_EnableRasterModes = 21,
    DL_DisableRasterModes = 22,
    DL_SetRasterModes = 23,
    DL_Lights = 24,
    DL_SendGSDisplayList = 25,
    DL_LineList = 26,
    DL_LineStrip = 27,
    DL_SaveState = 28,
    DL_RestoreState = 29,
    DL_CallbackParam = 30,
    DL_Callback = 31,
    DL_GEList = 32,
    DL_Rect = 33,
    DL_ModelMatrixIndices = 34,
    DL_Material = 35,
    DL_MipMapSetup = 36,
    DL_RecalcMatrices = 37,
    DL_Debug = 38,
    DL_SetMipMap = 39,
    DL_GeometrySetup = 40,
    DL_DirectRect = 41,
    DL_TriStripPacked = 42,
    DL_ZTest = 43,
    DL_AlphaTest = 44,
    DL_RenderSurface = 45,
    DL_Vertex = 46,
    DL_TriIndexed = 47,
    DL_SaveImageData = 48,
    DL_PointListPacked = 49,
    DL_SpriteListPacked = 50,
    DL_SetCombineMode = 51,
    DL_SetBlendMode = 52,
    DL_Noop = 53,
    DL_ClipRect = 54,
    DL_MovieFrame = 55,
    DL_TriStripPackedInt = 56,
    DL_VerifyMpg = 57,
    DL_RectList = 58,
    DL_RectListRot = 59,
    DL_ParticleList = 60,
    DL_ParticleListRot = 61,
    DL_LineStreakList = 62,
    DL_SetAlpha = 63,
    DL_CopyScreenToTexture = 64,
    DL_Stencil = 65,
    DL_NgcTexInvalidateAll = 66,
    DL_NgcGXDisplayListInt = 67,
    DL_NgcGXDisplayList = 68,
    DL_NgcTriListInt = 69,
    DL_NgcTriList = 70,
    DL_NgcScreenTriList = 71,
    DL_ReadMetrics = 72,
    DL_Shader = 73,
    DL_ScrambleRect = 74,
    DL_VertexMorph = 75,
    DL_VertexMorphEnd = 76,
};

inline constexpr int kDLOpCount = 77;

// The opcode's handler name; "?" past the table.
const char* EDLOpName(int op);
// Entries of the opcode's record as the recorders write it and the executor
// skips it; 1 for the opcodes without a recorder or layout.
int EDLOpEntries(int op);

struct EDLEntry
{
    std::uint8_t op;
    std::uint8_t b1;
    std::uint8_t b2;
    std::uint8_t b3;
    std::uint32_t pad;
    std::uint64_t word;

    // Bytes 2 and 3 read as one 16-bit count, byte 2 the high byte as the
    // console stored it.
    unsigned int Short() const { return static_cast<unsigned int>(b2) << 8 | b3; }
    void SetShort(unsigned int v)
    {
        b2 = static_cast<std::uint8_t>(v >> 8);
        b3 = static_cast<std::uint8_t>(v);
    }

    // Slot i of the record this entry starts (see above).
    std::uint64_t& Slot(int i) { return reinterpret_cast<std::uint64_t*>(this)[i]; }
    std::uint64_t Slot(int i) const { return reinterpret_cast<const std::uint64_t*>(this)[i]; }
    // The field at the console's byte offset of the record.
    std::uint64_t& At(int offset) { return Slot(offset / 4); }
    std::uint64_t At(int offset) const { return Slot(offset / 4); }

    void SetPtr(int offset, const void* p) { At(offset) = reinterpret_cast<std::uintptr_t>(p); }
    template <typename T>
    T* Ptr(int offset) const
    {
        return reinterpret_cast<T*>(static_cast<std::uintptr_t>(At(offset)));
    }
    void SetU32(int offset, std::uint32_t v) { At(offset) = v; }
    std::uint32_t U32(int offset) const { return static_cast<std::uint32_t>(At(offset)); }
    // A float keeps its 32-bit pattern in the low half of its slot.
    void SetFloat(int offset, float f)
    {
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof(bits));
        At(offset) = bits;
    }
    float Float(int offset) const
    {
        auto bits = static_cast<std::uint32_t>(At(offset));
        float f;
        std::memcpy(&f, &bits, sizeof(f));
        return f;
    }

    // The word (byte offset 4).
    void SetWordPtr(const void* p) { SetPtr(4, p); }
    void SetWord(std::uint32_t v) { word = v; }
    void SetWordFloat(float f) { SetFloat(4, f); }
    std::uint32_t Word() const { return static_cast<std::uint32_t>(word); }
    // The word read as its four bytes (bytes 4 to 7 of the console's entry),
    // byte 4 first: the palette indices of ModelMatrixIndices.
    unsigned int WordByte(int i) const { return Word() >> (24 - 8 * i) & 0xFFu; }
    void SetWordBytes(unsigned int b4, unsigned int b5, unsigned int b6, unsigned int b7)
    {
        SetWord((b4 & 0xFFu) << 24 | (b5 & 0xFFu) << 16 | (b6 & 0xFFu) << 8 | (b7 & 0xFFu));
    }
};

static_assert(sizeof(EDLEntry) == 16);

// Entries in a block, and its size; the last entry is kept for the Goto.
inline constexpr int kDLBlockEntries = 512;
inline constexpr int kDLBlockBytes = kDLBlockEntries * static_cast<int>(sizeof(EDLEntry));
inline constexpr int kDLBlockAlignment = 32;
