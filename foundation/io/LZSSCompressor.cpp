/*
 * Packs and unpacks byte blocks through a sliding window that both directions start zeroed and
 * fill from the same position, so a match can be named by its place in the window. The encoder
 * indexes the window with binary search trees, one per first byte, and inserting the current
 * position also finds its longest match. Each step emits a literal or a match and slides the
 * window by that many bytes, deleting old positions as it goes. Output overflow is latched in the
 * cursor and turned into -1 at the end.
 */
#include "foundation/io/LZSSCompressor.h"

#include "foundation/memory/QZHeap.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <new>

namespace
{

// The byte, in memory order, of the lowest differing byte of two words.
unsigned ByteIndexOfFirstDifference(std::uint64_t diff)
{
    // The byte at the lowest address is the least significant one here, so trailing zeros count: a
    // diff of 0x50000 has 16 of them, which gives byte 2. The diff must not be zero, or the answer
    // would be 8.
    if constexpr (std::endian::native == std::endian::little)
        return static_cast<unsigned>(std::countr_zero(diff)) / 8;
    else
        return static_cast<unsigned>(std::countl_zero(diff)) / 8;
}

constexpr int N = LZSSCompressor::N;
constexpr int F = LZSSCompressor::F;
constexpr int NIL = LZSSCompressor::NIL;

struct Cursor
{
    const unsigned char* gInBuffer;
    const unsigned char* gInBufferEnd;
    unsigned char* gOutBuffer;
    unsigned char* gOutBufferEnd;
    bool gIsOutBufferFull = false;

    int GetChar()
    {
        if (gInBuffer >= gInBufferEnd)
            return -1;
        return *gInBuffer++;
    }

    void PutChar(int c)
    {
        // The byte is dropped and the flag stays set, so the coding loops run on and test it once
        // at the end.
        if (gOutBuffer >= gOutBufferEnd)
        {
            gIsOutBufferFull = true;
            return;
        }
        *gOutBuffer++ = static_cast<unsigned char>(c);
    }
};

std::uint64_t Load64(const unsigned char* bytes)
{
    // Copied rather than read through a cast pointer, since window positions have no alignment.
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof(word));
    return word;
}

// How many of bytes 1 to 17 of the two strings agree, plus one (the first
// byte, which the tree already shares), and the sign of the first
// difference. Eight bytes are compared at a time: the strings of a save
// share long prefixes, and the walk down the tree spends its time here.
int CommonLength(const unsigned char* key, const unsigned char* node, int& cmp)
{
    // Two rounds cover bytes 1 to 8 and 9 to 16; byte 17 is compared alone after the loop.
    for (int i = 1; i + 8 <= F; i += 8)
    {
        std::uint64_t diff = Load64(key + i) ^ Load64(node + i);
        if (diff != 0)
        {
            int at = i + static_cast<int>(ByteIndexOfFirstDifference(diff));
            cmp = key[at] - node[at];
            return at;
        }
    }
    cmp = key[F - 1] - node[F - 1];
    return cmp != 0 ? F - 1 : F;
}

// The encoder's window and search tree, taken from the audio heap for the
// length of one call so that no memory stays reserved between saves.
struct EncoderState
{
    // The extra 17 bytes repeat the start of the window, so an 18-byte string that begins at
    // position 4095 can be read without wrapping.
    unsigned char text_buf[N + F - 1];
    std::uint16_t lson[N + 1];
    // Entries N + 1 to N + 256 are the tree roots, one per first byte. A root has only a right
    // child, which is why lson has no entries for them.
    std::uint16_t rson[N + 257];
    // Index NIL is a real slot: relinking a missing child writes there harmlessly instead of
    // needing a test.
    std::uint16_t dad[N + 1];
    int match_position = 0;
    int match_length = 0;

    void InitTree()
    {
        for (int i = N + 1; i <= N + 256; ++i)
            rson[i] = NIL;
        for (int i = 0; i < N; ++i)
            dad[i] = NIL;
    }

    // Adds the string at r to its tree and records the longest match met on the way down. The
    // position must not be in the tree already. An empty tree leaves match_length at 0.
    void InsertNode(int r)
    {
        // Starts positive so that the first step takes the root's right link.
        int cmp = 1;
        const unsigned char* key = &text_buf[r];
        int p = N + 1 + key[0];
        rson[r] = lson[r] = NIL;
        match_length = 0;
        for (;;)
        {
            if (cmp >= 0)
            {
                if (rson[p] != NIL)
                {
                    p = rson[p];
                }
                else
                {
                    rson[p] = static_cast<std::uint16_t>(r);
                    dad[r] = static_cast<std::uint16_t>(p);
                    return;
                }
            }
            else
            {
                if (lson[p] != NIL)
                {
                    p = lson[p];
                }
                else
                {
                    lson[p] = static_cast<std::uint16_t>(r);
                    dad[r] = static_cast<std::uint16_t>(p);
                    return;
                }
            }
            int i = CommonLength(key, &text_buf[p], cmp);
            // Strictly greater, so among equally long matches the first one met wins. Another
            // choice would still decode but would change the packed bytes.
            if (i > match_length)
            {
                match_position = p;
                match_length = i;
                if (match_length >= F)
                    break;
            }
        }
        // r replaces p, which holds the same 18 bytes.
        dad[r] = dad[p];
        lson[r] = lson[p];
        rson[r] = rson[p];
        dad[lson[p]] = static_cast<std::uint16_t>(r);
        dad[rson[p]] = static_cast<std::uint16_t>(r);
        // The right link is tested first because p may hang from a root, and lson has no entry
        // that far up.
        if (rson[dad[p]] == p)
            rson[dad[p]] = static_cast<std::uint16_t>(r);
        else
            lson[dad[p]] = static_cast<std::uint16_t>(r);
        dad[p] = NIL;
    }

    void DeleteNode(int p)
    {
        // Positions not yet inserted, or replaced by an equal string, have no parent and need no
        // unlinking.
        if (dad[p] == NIL)
            return;
        int q;
        if (rson[p] == NIL)
        {
            q = lson[p];
        }
        else if (lson[p] == NIL)
        {
            q = rson[p];
        }
        else
        {
            // With two children, the largest string in the left subtree takes p's place. It has no
            // right child, so it can adopt p's right subtree and the order holds.
            q = lson[p];
            if (rson[q] != NIL)
            {
                do
                {
                    q = rson[q];
                } while (rson[q] != NIL);
                // The left subtree of q moves up into q's old place before q takes over that of p.
                rson[dad[q]] = lson[q];
                dad[lson[q]] = dad[q];
                lson[q] = lson[p];
                dad[lson[p]] = static_cast<std::uint16_t>(q);
            }
            rson[q] = rson[p];
            dad[rson[p]] = static_cast<std::uint16_t>(q);
        }
        dad[q] = dad[p];
        if (rson[dad[p]] == p)
            rson[dad[p]] = static_cast<std::uint16_t>(q);
        else
            lson[dad[p]] = static_cast<std::uint16_t>(q);
        dad[p] = NIL;
    }
};

template <typename T>
T* TakeFromAudioHeap()
{
    void* memory = AudioHeap()->MallocAlignedWrapper(sizeof(T), alignof(T) < 8 ? 8 : alignof(T), 0, 0);
    // No parentheses after T, so the arrays are not cleared here; the callers fill what they rely
    // on.
    return memory ? new (memory) T : nullptr;
}

template <typename T>
void GiveBackToAudioHeap(T* object)
{
    object->~T();
    AudioHeap()->Free(object);
}

struct Window
{
    unsigned char bytes[N];
};

} // namespace

// At worst all items are literals and each eight cost nine bytes: 1000 input bytes can need 1125.
// An empty input answers 0 even with null pointers.
int LZSSCompressor::Encode(const unsigned char* input, int inputSize, unsigned char* output, int outputCapacity)
{
    if (inputSize <= 0)
        return 0;
    if (!input || !output || outputCapacity < 0)
        return -1;
    Cursor io{input, input + inputSize, output, output + outputCapacity};
    EncoderState* state = TakeFromAudioHeap<EncoderState>();
    if (!state)
        return -1;
    EncoderState& s = *state;

    // One flag byte and eight items of at most two bytes.
    unsigned char code_buf[17];
    int codesize = 0;
    s.InitTree();
    code_buf[0] = 0;
    int code_buf_ptr = 1;
    unsigned char mask = 1;
    int sPos = 0;
    int r = N - F;
    // Zeros, not spaces, and the not-yet-filled lookahead zeroed too, so the
    // choice among equally long matches is repeatable.
    std::memset(s.text_buf, 0, sizeof(s.text_buf));
    int len = 0;
    for (; len < F; ++len)
    {
        int c = io.GetChar();
        if (c < 0)
            break;
        s.text_buf[r + len] = static_cast<unsigned char>(c);
    }
    // These strings start with the zeros before r, so input that begins with zeros can match at
    // once. Inserting r last leaves its own match in the state for the first step.
    for (int i = 1; i <= F; ++i)
        s.InsertNode(r - i);
    s.InsertNode(r);

    do
    {
        // Bytes past the end of the input are leftovers, and a match must not count them.
        if (s.match_length > len)
            s.match_length = len;
        if (s.match_length <= THRESHOLD)
        {
            s.match_length = 1;
            code_buf[0] |= mask;
            code_buf[code_buf_ptr++] = s.text_buf[r];
        }
        else
        {
            // Twenty bytes of 0x61 pack to 05 61 EE FF 61: a literal, a match of 18 at position
            // 4078 (0xFEE), a literal. The length is stored less 3, so a run of 2 has no code.
            code_buf[code_buf_ptr++] = static_cast<unsigned char>(s.match_position);
            code_buf[code_buf_ptr++] =
                static_cast<unsigned char>(((s.match_position >> 4) & 0xF0) | (s.match_length - (THRESHOLD + 1)));
        }
        // After the eighth item the bit falls off the byte, and the zero mask marks the group as
        // full.
        mask = static_cast<unsigned char>(mask << 1);
        if (mask == 0)
        {
            for (int i = 0; i < code_buf_ptr; ++i)
                io.PutChar(code_buf[i]);
            codesize += code_buf_ptr;
            code_buf[0] = 0;
            code_buf_ptr = 1;
            mask = 1;
        }
        int last_match_length = s.match_length;
        int i = 0;
        for (; i < last_match_length; ++i)
        {
            int c = io.GetChar();
            if (c < 0)
                break;
            // Removed before its byte changes, because the order of the tree rests on the bytes in
            // the window.
            s.DeleteNode(sPos);
            s.text_buf[sPos] = static_cast<unsigned char>(c);
            // Keeps the repeated start of the window in step.
            if (sPos < F - 1)
                s.text_buf[sPos + N] = static_cast<unsigned char>(c);
            sPos = (sPos + 1) & (N - 1);
            r = (r + 1) & (N - 1);
            s.InsertNode(r);
        }
        // The input has run out: the window still slides over the coded bytes, but len shrinks,
        // and nothing is inserted once it reaches 0.
        while (i++ < last_match_length)
        {
            s.DeleteNode(sPos);
            sPos = (sPos + 1) & (N - 1);
            r = (r + 1) & (N - 1);
            if (--len)
                s.InsertNode(r);
        }
    } while (len > 0);

    // The unused flag bits of a partial group stay 0. The decoder takes the next one for a match,
    // finds no input and stops.
    if (code_buf_ptr > 1)
    {
        for (int i = 0; i < code_buf_ptr; ++i)
            io.PutChar(code_buf[i]);
        codesize += code_buf_ptr;
    }
    GiveBackToAudioHeap(state);
    return io.gIsOutBufferFull ? -1 : codesize;
}

int LZSSCompressor::Decode(const unsigned char* input, int inputSize, unsigned char* output, int outputCapacity)
{
    if (inputSize <= 0)
        return 0;
    if (!input || !output || outputCapacity < 0)
        return -1;
    Cursor io{input, input + inputSize, output, output + outputCapacity};
    Window* window = TakeFromAudioHeap<Window>();
    if (!window)
        return -1;
    unsigned char* text_buf = window->bytes;
    // The whole window, not only the part before the write position: a
    // corrupt stream may copy from bytes never written, and must then give
    // the same output every time.
    std::memset(text_buf, 0, N);
    int r = N - F;
    unsigned int flags = 0;
    int written = 0;
    for (;;)
    {
        flags >>= 1;
        if ((flags & 0x100) == 0)
        {
            int c = io.GetChar();
            if (c < 0)
                break;
            // The high bits count the items: 0x05 becomes 0xFF05, and after eight shifts bit 8 is
            // clear, which asks for the next flag byte.
            flags = static_cast<unsigned int>(c) | 0xFF00;
        }
        if (flags & 1)
        {
            int c = io.GetChar();
            if (c < 0)
                break;
            io.PutChar(c);
            ++written;
            text_buf[r] = static_cast<unsigned char>(c);
            r = (r + 1) & (N - 1);
        }
        else
        {
            int b0 = io.GetChar();
            // Input that ends here or inside a pair ends the decoding, and the bytes made so far
            // are counted as usual.
            if (b0 < 0)
                break;
            int b1 = io.GetChar();
            if (b1 < 0)
                break;
            int position = b0 | ((b1 & 0xF0) << 4);
            int length = (b1 & 0x0F) + THRESHOLD + 1;
            // Copied one byte at a time because the source may overlap the bytes being written: a
            // match one position behind r repeats a single byte.
            for (int k = 0; k < length; ++k)
            {
                unsigned char c = text_buf[(position + k) & (N - 1)];
                io.PutChar(c);
                ++written;
                text_buf[r] = c;
                r = (r + 1) & (N - 1);
            }
        }
    }
    GiveBackToAudioHeap(window);
    return io.gIsOutBufferFull ? -1 : written;
}
