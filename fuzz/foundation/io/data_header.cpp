// The 16-byte header that opens every resource file.
#include "foundation/io/EDataHeader.h"
#include "foundation/io/EMagic.h"
#include "tests/support/MemoryFile.h"

#include <cstdint>

// Parses the same bytes twice into one header object, first with the tag TEST, then with zero.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    MemoryFile file(std::vector<unsigned char>(data, data + size));
    EDataHeader header;
    header.Read(file, MakeMagic("TEST"), 0, 0xFFFFFFFFu);
    // Without this rewind the second read would not start at byte 0.
    file.Seek(0, EFile::eSeekStart);
    header.Read(file, 0, 0, 0xFFFFFFFFu);
    return 0;
}
