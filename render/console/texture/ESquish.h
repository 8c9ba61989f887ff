// DXT1 block compression of 32-bit pixels for the processor's CMPR textures:
// the stock block compressor, with blocks emitted in the processor's tile
// order and byte order, and an option to treat every pixel as opaque. The
// flag values are the program's own; they are mapped onto the stock
// library's here, whose numbering differs.
#pragma once

namespace ESquish
{
constexpr int kDxt1 = 0x1;
constexpr int kColourClusterFit = 0x8;
constexpr int kColourRangeFit = 0x10;
// Each block's colour words big-endian and its index bytes with the first
// pixel of a row in the top two bits, as the processor reads them.
constexpr int kConsoleByteOrder = 0x200;
// Every pixel counts as opaque; without it a pixel of alpha below 128 takes
// the transparent colour.
constexpr int kOpaque = 0x400;

// Bytes of the blocks of an image; with `groupBlocks` above 1 the image is
// padded to whole tiles of that many blocks a side.
int GetStorageRequirements(int width, int height, int flags, int groupBlocks = 1);

// Compresses `width` x `height` pixels (red, green, blue, alpha bytes, row
// after row) into `blocks`. With `groupBlocks` of n above 1 the blocks go out
// as n x n groups, one tile of 4n x 4n pixels after another, row of tiles
// after row of tiles; blocks of a tile lying wholly outside the image are
// zero. Only DXT1 is made.
// Large images are matched byte for byte against the last few compressed,
// whose blocks are given back without compressing again.
void CompressImage(const unsigned char* rgba, int width, int height, void* blocks, int groupBlocks, int flags);
// Drops the images kept, so that the next compression of each is done in
// full (benchmarks of the compressor itself).
void ForgetRecentImages();
} // namespace ESquish
