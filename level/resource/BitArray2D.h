// A small 2-D mask of bits with an offset, as the level stores three of
// them: four size bytes, then the bits row after row, a row padded to whole
// bytes.
#pragma once

#include "foundation/io/EFile.h"
#include "foundation/io/EStream.h"

class BitArray2D
{
public:
    BitArray2D() { Initialize(); }
    ~BitArray2D() { Deallocate(); }
    BitArray2D(const BitArray2D&) = delete;
    BitArray2D& operator=(const BitArray2D&) = delete;

    // Stores the sizes and, when there are bits, allocates them cleared.
    // False when the bits cannot be had (the mask is then empty).
    bool Allocate(unsigned char xSize, unsigned char ySize);
    bool ResizeSize(unsigned char xSize, unsigned char ySize)
    {
        Deallocate();
        return Allocate(xSize, ySize);
    }
    void SetOffsets(unsigned char x, unsigned char y)
    {
        m_xOffset = x;
        m_yOffset = y;
    }
    void Deallocate();

    unsigned char GetXSize() const { return static_cast<unsigned char>(m_xOffset + m_xSize); }
    unsigned char GetYSize() const { return static_cast<unsigned char>(m_yOffset + m_ySize); }
    unsigned char GetXOffset() const { return m_xOffset; }
    unsigned char GetYOffset() const { return m_yOffset; }
    unsigned char GetXExtent() const { return m_xSize; }
    unsigned char GetYExtent() const { return m_ySize; }
    unsigned int GetBytesPerRow() const { return m_bytesPerRow; }
    unsigned int GetByteCount() const { return m_byteCount; }
    unsigned char* GetBytes() { return m_bits; }
    const unsigned char* GetBytes() const { return m_bits; }

    // Bit (x, y) of the stored area (without the offsets); outside it, false.
    bool Get(unsigned int x, unsigned int y) const;
    void Set(unsigned int x, unsigned int y, bool value);

private:
    void Initialize();

    unsigned char m_xOffset;
    unsigned char m_yOffset;
    unsigned char m_xSize;
    unsigned char m_ySize;
    unsigned char* m_bits;
    unsigned int m_bytesPerRow;
    unsigned int m_byteCount;
};

EStream& operator<<(EStream& stream, const BitArray2D& mask);
EStream& operator>>(EStream& stream, BitArray2D& mask);
EFile& operator>>(EFile& file, BitArray2D& mask);
