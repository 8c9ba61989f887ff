// LZSS over whole memory blocks: a 4096-byte window, matches of 3 to 18
// bytes as a 12-bit window position and a 4-bit length, items announced
// eight at a time by a flag byte. The save file packs its sections with it,
// so the byte format is part of the save format.
#pragma once

class LZSSCompressor
{
public:
    static constexpr int N = 4096;      // window size
    static constexpr int F = 18;        // longest match
    static constexpr int THRESHOLD = 2; // longest run still coded as literals
    static constexpr int NIL = N;       // "no node" in the search tree

    // Each returns the bytes written, or -1 when the output did not fit (what
    // fitted is written) or no working memory could be had. Both directions
    // keep their state per call, so calls on different threads do not meet.
    static int Encode(const unsigned char* input, int inputSize, unsigned char* output, int outputCapacity);
    static int Decode(const unsigned char* input, int inputSize, unsigned char* output, int outputCapacity);
};
