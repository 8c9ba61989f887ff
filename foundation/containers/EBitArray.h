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

    // The n-bit unsigned value (n from 0 to 32) whose least significant bit
    // is bit `pos`; it may span two words. Words past the storage read as 0,
    // so a damaged position reads zeros rather than another object's memory.
    unsigned Get(int pos, int n) const
    {
        if (n <= 0 || pos < 0)
            return 0;
        if (n > 32)
            n = 32;
        const int first = pos >> 5;
        const unsigned long long pair =
            static_cast<unsigned long long>(Word(first)) | static_cast<unsigned long long>(Word(first + 1)) << 32;
        const auto value = static_cast<unsigned>(pair >> (pos & 31));
        return n == 32 ? value : value & ((1u << n) - 1u);
    }
    // The n-bit two's-complement value at pos; 0 for n = 0.
    int GetSigned(int pos, int n) const
    {
        const unsigned value = Get(pos, n);
        if (n <= 0 || n >= 32)
            return static_cast<int>(value);
        if ((value >> (n - 1)) & 1u)
            return static_cast<int>(static_cast<long long>(value) - (1ll << n));
        return static_cast<int>(value);
    }
    // The 32 bits at pos as an IEEE single-precision float.
    float GetFloat(int pos) const;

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
    // For filling the array in one block; the caller keeps the bits from the
    // size to the capacity at 0.
    unsigned* GetWords() { return mpWords; }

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
    unsigned Word(int index) const
    {
        return static_cast<unsigned>(index) < static_cast<unsigned>(mCapacity >> 5) ? mpWords[index] : 0u;
    }

    unsigned* mpWords = nullptr;
    int mSize = 0;
    int mCapacity = 0;
    int mGrowBy = 4096;
};
