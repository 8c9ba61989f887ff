#include "foundation/io/EChecksum.h"

#include <bit>
#include <cstddef>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace
{

static_assert(std::endian::native == std::endian::little, "the sliced loops read words least significant byte first");

// Eight tables let the loop fold eight bytes with independent lookups
// instead of a chain of eight dependent ones. slice[k][b] is the register
// change of byte b followed by k zero bytes.
struct CrcTables
{
    std::uint32_t slice[8][256];
};

constexpr CrcTables BuildTables()
{
    CrcTables tables{};
    for (std::uint32_t i = 0; i < 256; ++i)
    {
        std::uint32_t value = i;
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 1) ? (value >> 1) ^ 0xEDB88320u : value >> 1;
        tables.slice[0][i] = value;
    }
    for (int k = 1; k < 8; ++k)
    {
        for (int i = 0; i < 256; ++i)
        {
            std::uint32_t previous = tables.slice[k - 1][i];
            tables.slice[k][i] = (previous >> 8) ^ tables.slice[0][previous & 0xFF];
        }
    }
    return tables;
}

constexpr CrcTables kTables = BuildTables();
static_assert(kTables.slice[0][1] == 0x77073096u);

// The name hash's view of a byte: letters upper-cased, digits kept,
// everything else '_'.
struct SymbolMap
{
    unsigned char byte[256];
};

constexpr SymbolMap BuildSymbolMap()
{
    SymbolMap map{};
    for (int c = 0; c < 256; ++c)
    {
        if (c >= 'a' && c <= 'z')
            map.byte[c] = static_cast<unsigned char>(c - 'a' + 'A');
        else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            map.byte[c] = static_cast<unsigned char>(c);
        else
            map.byte[c] = '_';
    }
    return map;
}

constexpr SymbolMap kSymbolMap = BuildSymbolMap();

inline std::uint32_t StepByte(std::uint32_t crc, unsigned char byte)
{
    return (crc >> 8) ^ kTables.slice[0][(crc ^ byte) & 0xFF];
}

inline std::uint32_t StepWord(std::uint32_t crc, std::uint64_t word)
{
    const auto& t = kTables.slice;
    std::uint32_t low = static_cast<std::uint32_t>(word) ^ crc;
    std::uint32_t high = static_cast<std::uint32_t>(word >> 32);
    return t[7][low & 0xFF] ^ t[6][(low >> 8) & 0xFF] ^ t[5][(low >> 16) & 0xFF] ^ t[4][low >> 24] ^ t[3][high & 0xFF] ^
           t[2][(high >> 8) & 0xFF] ^ t[1][(high >> 16) & 0xFF] ^ t[0][high >> 24];
}

std::uint32_t UpdateTables(std::uint32_t crc, const unsigned char* bytes, std::size_t length)
{
    while (length >= 8)
    {
        std::uint64_t word;
        std::memcpy(&word, bytes, sizeof(word));
        crc = StepWord(crc, word);
        bytes += 8;
        length -= 8;
    }
    while (length-- != 0)
        crc = StepByte(crc, *bytes++);
    return crc;
}

#if defined(__x86_64__)

// Long ranges fold 64 bytes at a time with carry-less multiplies: the
// register is kept as a 512-bit remainder in four lanes, each lane folded
// forward by multiplying its halves by x^(512+32) and x^(512-32) mod P
// (bit-reflected), and at the end the lanes are folded into one 128-bit value
// with the same remainder as everything read. That value then goes through
// the table loop from a zero register, so no separate reduction is needed.
__attribute__((target("pclmul,sse2"))) inline __m128i Fold(__m128i value, __m128i constants)
{
    return _mm_xor_si128(_mm_clmulepi64_si128(value, constants, 0x00), _mm_clmulepi64_si128(value, constants, 0x11));
}

__attribute__((target("pclmul,sse2"))) std::uint32_t UpdateCarryless(std::uint32_t crc, const unsigned char* bytes,
                                                                     std::size_t length)
{
    auto load = [](const unsigned char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
    const __m128i by512 = _mm_set_epi64x(0x1C6E41596, 0x154442BD4); // x^480, x^544
    const __m128i by128 = _mm_set_epi64x(0x0CCAA009E, 0x1751997D0); // x^96, x^160

    __m128i x0 = _mm_xor_si128(load(bytes), _mm_cvtsi32_si128(static_cast<int>(crc)));
    __m128i x1 = load(bytes + 16);
    __m128i x2 = load(bytes + 32);
    __m128i x3 = load(bytes + 48);
    bytes += 64;
    length -= 64;
    while (length >= 64)
    {
        x0 = _mm_xor_si128(Fold(x0, by512), load(bytes));
        x1 = _mm_xor_si128(Fold(x1, by512), load(bytes + 16));
        x2 = _mm_xor_si128(Fold(x2, by512), load(bytes + 32));
        x3 = _mm_xor_si128(Fold(x3, by512), load(bytes + 48));
        bytes += 64;
        length -= 64;
    }
    x0 = _mm_xor_si128(Fold(x0, by128), x1);
    x0 = _mm_xor_si128(Fold(x0, by128), x2);
    x0 = _mm_xor_si128(Fold(x0, by128), x3);
    while (length >= 16)
    {
        x0 = _mm_xor_si128(Fold(x0, by128), load(bytes));
        bytes += 16;
        length -= 16;
    }
    unsigned char remainder[16];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(remainder), x0);
    return UpdateTables(UpdateTables(0, remainder, sizeof(remainder)), bytes, length);
}

bool HasCarrylessMultiply()
{
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("pclmul") != 0;
    }();
    return has;
}

#endif

std::uint32_t Update(std::uint32_t crc, const unsigned char* bytes, std::size_t length)
{
#if defined(__x86_64__)
    if (length >= 64 && HasCarrylessMultiply())
        return UpdateCarryless(crc, bytes, length);
#endif
    return UpdateTables(crc, bytes, length);
}

// The same loop over the normalised bytes, normalising in registers so that
// the name is never copied.
std::uint32_t UpdateSymbol(std::uint32_t crc, const unsigned char* bytes, std::size_t length)
{
    const unsigned char* map = kSymbolMap.byte;
    while (length >= 8)
    {
        std::uint64_t word = 0;
        for (int i = 7; i >= 0; --i)
            word = (word << 8) | map[bytes[i]];
        crc = StepWord(crc, word);
        bytes += 8;
        length -= 8;
    }
    while (length-- != 0)
        crc = StepByte(crc, map[*bytes++]);
    return crc;
}

} // namespace

const std::uint32_t (&EChecksum::m_table)[256] = kTables.slice[0];

unsigned EChecksum::Compute(const void* data, int length)
{
    if (data == nullptr || length <= 0)
        return 0;
    return ~Update(0xFFFFFFFFu, static_cast<const unsigned char*>(data), static_cast<std::size_t>(length));
}

unsigned EChecksum::Compute(const char* text)
{
    if (text == nullptr)
        return 0;
    return ~Update(0xFFFFFFFFu, reinterpret_cast<const unsigned char*>(text), std::strlen(text));
}

unsigned EChecksum::ComputeSymbol(const char* name, unsigned seed)
{
    std::uint32_t crc = ~seed;
    if (name == nullptr)
        return seed;
    // A new hash of a name that starts with a digit is taken as if it began
    // with '_', the form the name has as a symbol.
    if (seed == 0 && name[0] >= '0' && name[0] <= '9')
        crc = StepByte(crc, '_');
    return ~UpdateSymbol(crc, reinterpret_cast<const unsigned char*>(name), std::strlen(name));
}
