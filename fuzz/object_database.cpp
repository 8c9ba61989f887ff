// The object database: a compact table image opened as the catalogue of
// object files, then every piece of every file read through the readers.
#include "simulation/base/ObjectDatabase.h"
#include "tools/dump/ObjectDump.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Images are mutable (their fix-up list is cleared once) and end in a
    // zero byte past their size, as the binary resource loads them.
    std::vector<unsigned char> image(data, data + size);
    image.push_back(0);
    ObjectDatabase database;
    if (!database.Open(image.data(), static_cast<unsigned int>(size)))
        return 0;
    SetObjectDataFolder(&database);
    volatile std::size_t sink = DescribeObjectDatabase(database).size();
    (void)sink;
    SetObjectDataFolder(nullptr);
    return 0;
}
