// A growable array of bits in 32-bit words. Bit i is bit (i mod 32), counted
// from the least significant, of word i / 32. The bits from the size up to
// the capacity are kept at 0, so growing the size again reads them as clear.
#pragma once

class EBitArray
{
public:
    EBitArray() = default;
    virtual ~EBitArray();
    EBitArray(const EBitArray&) = delete;
    EBitArray& operator=(const EBitArray&) = delete;

    // False at or beyond the size, negative indices included.
    bool Get(int bit) const
    {
        if (static_cast<unsigned>(bit) >= static_cast<unsigned>(mSize))
            return false;
        return (mpWords[bit >> 5] >> (bit & 31)) & 1u;
    }
    // Set and Clear may touch any bit below the capacity (not only the
    // size); a bit outside the capacity is ignored.
    void Set(int bit, bool value)
    {
        if (static_cast<unsigned>(bit) >= static_cast<unsigned>(mCapacity))
            return;
        unsigned mask = 1u << (bit & 31);
        if (value)
            mpWords[bit >> 5] |= mask;
        else
            mpWords[bit >> 5] &= ~mask;
    }
    void Clear(int bit) { Set(bit, false); }

    // A capacity of 0 means the size; both round up to whole words. Answers
    // false, keeping the old words, when the storage cannot be had.
    bool SetSize(int bits, int capacityBits = 0);
    void SetGrowBy(int bits);
    void Deallocate();

    int GetSize() const { return mSize; }
    int GetCapacity() const { return mCapacity; }
    int GetGrowBy() const { return mGrowBy; }
    int GetElementCount() const { return (mSize + 31) / 32; }
    const unsigned* GetWords() const { return mpWords; }

    // The factor that turns an n-bit quantised integer into -1..1 (signed)
    // or 0..1 (unsigned).
    static float SignedBitsToFloatScaler(int n);
    static float UnsignedBitsToFloatScaler(int n);

protected:
    // Where the words live. A class that replaces these must call
    // Deallocate from its own destructor: by the time this class's
    // destructor runs, the replacements are gone.
    virtual void* AllocateMemory(unsigned long bytes);
    virtual void FreeMemory(void* words);

private:
    unsigned* mpWords = nullptr;
    int mSize = 0;
    int mCapacity = 0;
    int mGrowBy = 4096;
};
