/*
 * Manages the word storage behind the bit array: sizes are checked and rounded to whole 32-bit
 * words, blocks come from the main heap through two virtual hooks, and a change of capacity
 * carries the old words into a new block. Both resize paths clear the bits a shrink drops, so that
 * a later growth does not bring them back. The remaining functions read stored bits as a float and
 * compute scale factors for quantised integers.
 */
#include "foundation/containers/EBitArray.h"

#include "foundation/memory/QZHeap.h"

#include <cstring>

namespace
{

constexpr long kMaxBits = 1l << 30;

long RoundUpToWord(long bits)
{
    return (bits + 31) & ~31l;
}

// Clears from `from` up to but not including `to`. Whole words go in one store and the edges bit
// by bit: 30 to 70 clears bits 30 and 31, then word 1, then bits 64 to 69.
void ClearBits(unsigned* words, int from, int to)
{
    for (int bit = from; bit < to;)
    {
        if ((bit & 31) == 0 && to - bit >= 32)
        {
            words[bit >> 5] = 0;
            bit += 32;
        }
        else
        {
            words[bit >> 5] &= ~(1u << (bit & 31));
            ++bit;
        }
    }
}

} // namespace

EBitArray::~EBitArray()
{
    Deallocate();
}

void* EBitArray::AllocateMemory(unsigned long bytes)
{
    return MainHeap()->MallocWrapper(bytes, 0);
}

void EBitArray::FreeMemory(void* words)
{
    if (words)
        MainHeap()->Free(words);
}

void EBitArray::Deallocate()
{
    FreeMemory(mpWords);
    mpWords = nullptr;
    mSize = 0;
    mCapacity = 0;
}

bool EBitArray::SetSize(int bits, int capacityBits)
{
    if (bits < 0 || capacityBits < 0 || bits > kMaxBits || capacityBits > kMaxBits)
        return false;
    long capacity = RoundUpToWord(capacityBits == 0 ? bits : capacityBits);
    if (capacity < bits)
        return false;
    // The capacity is at least the size by now, so 0 here means that the size is 0 too.
    if (capacity == 0)
    {
        Deallocate();
        return true;
    }
    if (capacity == mCapacity)
    {
        if (bits < mSize)
            ClearBits(mpWords, bits, mSize);
        mSize = bits;
        return true;
    }

    unsigned long bytes = static_cast<unsigned long>(capacity / 8);
    auto* words = static_cast<unsigned*>(AllocateMemory(bytes));
    if (!words)
        return false;
    unsigned long kept = 0;
    if (mpWords)
    {
        // mSize still holds the old size, so this counts the words in use. Shrinking 40 bits to 32
        // finds 8 bytes in use and keeps the 4 that fit.
        kept = static_cast<unsigned long>(GetElementCount()) * 4;
        if (kept > bytes)
            kept = bytes;
        std::memcpy(words, mpWords, kept);
        FreeMemory(mpWords);
    }
    std::memset(reinterpret_cast<unsigned char*>(words) + kept, 0, bytes - kept);
    // Bits past the new size that came over with the last kept word.
    int keptBits = static_cast<int>(kept * 8);
    if (bits < keptBits)
        ClearBits(words, bits, keptBits);
    mpWords = words;
    mSize = bits;
    mCapacity = static_cast<int>(capacity);
    return true;
}

void EBitArray::SetGrowBy(int bits)
{
    if (bits < 0 || bits > kMaxBits)
        return;
    mGrowBy = static_cast<int>(RoundUpToWord(bits));
}

float EBitArray::GetFloat(int pos) const
{
    const unsigned bits = Get(pos, 32);
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

// Widths that leave no range (or no bits) answer 0 rather than a division by
// zero or an oversized shift.
float EBitArray::SignedBitsToFloatScaler(int n)
{
    if (n < 2 || n > 63)
        return 0.0f;
    // For n = 8 the factor is 1/127; n = 1 would divide by 0.
    return static_cast<float>(1.0 / (static_cast<double>(1ull << (n - 1)) - 1.0));
}

float EBitArray::UnsignedBitsToFloatScaler(int n)
{
    if (n < 1 || n > 63)
        return 0.0f;
    return static_cast<float>(1.0 / (static_cast<double>(1ull << n) - 1.0));
}
