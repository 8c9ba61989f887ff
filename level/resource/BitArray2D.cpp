/*
 * Holds a mask as one heap block and moves it to and from streams and files. Both readers go
 * through ReadMaskHeader, which sizes and clears the mask, and then fill in the bits. Block and
 * sizes are reset together, so the bounds tests in Get and Set also keep them off a null block.
 */
#include "level/resource/BitArray2D.h"

#include "level/resource/LevelLayout.h"

#include <new>

void BitArray2D::Initialize()
{
    m_xOffset = 0;
    m_yOffset = 0;
    m_xSize = 0;
    m_ySize = 0;
    m_bits = nullptr;
    m_bytesPerRow = 0;
    m_byteCount = 0;
}

bool BitArray2D::Allocate(unsigned char xSize, unsigned char ySize)
{
    m_xSize = xSize;
    m_ySize = ySize;
    // Rounded up to whole bytes: 10 columns take (10 + 7) / 8 = 2 bytes, and 3 such rows take 6.
    // Whatever block was held must be freed before, as ResizeSize does, since the pointer is
    // overwritten.
    m_bytesPerRow = (static_cast<unsigned int>(xSize) + 7) / 8;
    m_byteCount = m_bytesPerRow * ySize;
    if (m_byteCount == 0)
        return true;
    m_bits = new (std::nothrow) unsigned char[m_byteCount]();
    if (!m_bits)
    {
        Deallocate();
        return false;
    }
    return true;
}

void BitArray2D::Deallocate()
{
    // Initialize clears the pointer, so a second call deletes null, which does nothing.
    delete[] m_bits;
    Initialize();
}

bool BitArray2D::Get(unsigned int x, unsigned int y) const
{
    if (x >= m_xSize || y >= m_ySize)
        return false;
    // The leftmost bit of a byte is its highest: x = 10 reads byte 1 of the row with 0x80 >> 2 =
    // 0x20.
    return (m_bits[y * m_bytesPerRow + x / 8] & (0x80u >> (x % 8))) != 0;
}

void BitArray2D::Set(unsigned int x, unsigned int y, bool value)
{
    if (x >= m_xSize || y >= m_ySize)
        return;
    unsigned char& byte = m_bits[y * m_bytesPerRow + x / 8];
    const auto bit = static_cast<unsigned char>(0x80u >> (x % 8));
    byte = static_cast<unsigned char>(value ? byte | bit : byte & ~bit);
}

EStream& operator<<(EStream& stream, const BitArray2D& mask)
{
    stream << LevelLayout::kMaskVersion << mask.GetXOffset() << mask.GetYOffset() << mask.GetXExtent()
           << mask.GetYExtent();
    if (mask.GetByteCount() != 0)
        stream.Write(mask.GetBytes(), static_cast<int>(mask.GetByteCount()));
    return stream;
}

namespace
{

template <typename Source>
bool ReadMaskHeader(Source& source, BitArray2D& mask)
{
    unsigned short version = 0;
    unsigned char x = 0;
    unsigned char y = 0;
    unsigned char xSize = 0;
    unsigned char ySize = 0;
    source >> version >> x >> y >> xSize >> ySize;
    mask.Deallocate();
    if (!mask.ResizeSize(xSize, ySize))
        return false;
    // Set after the resize, which resets the offsets to 0.
    mask.SetOffsets(x, y);
    return true;
}

} // namespace

EStream& operator>>(EStream& stream, BitArray2D& mask)
{
    if (!ReadMaskHeader(stream, mask))
    {
        stream.SetError();
        return stream;
    }
    // Byte by byte: a short stream stops at its end, not after a big read.
    for (unsigned int i = 0; i < mask.GetByteCount() && !stream.HasError(); ++i)
        stream >> mask.GetBytes()[i];
    return stream;
}

EFile& operator>>(EFile& file, BitArray2D& mask)
{
    if (!ReadMaskHeader(file, mask))
    {
        file.SetReadError();
        return file;
    }
    if (mask.GetByteCount() != 0)
        file.ReadExact(mask.GetBytes(), mask.GetByteCount());
    return file;
}
