// The object database: a compact table image opened as the catalogue of
// object files, then every piece of every file read through the readers, and
// the definition catalogue made from it and asked every question it answers
// about its kinds.
#include "engine/formats/data/ERQuickdata.h"
#include "simulation/base/objectdata/ObjectDatabase.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "tools/dump/data/ObjectDump.h"

#include <cstdint>
#include <vector>

namespace
{

void AskTheCatalogue(std::vector<unsigned char> image, unsigned int size)
{
    // No object or tav-making tables: lookups into them find nothing.
    const EQTableSet none;
    ObjectFolder folder;
    ObjectFolder::DatabaseSources sources;
    sources.objects = &none;
    sources.createATav = &none;
    sources.image = image.data();
    sources.size = size;
    folder.Init("./", false, sources);
    SetObjectFolder(&folder);
    int n = 0;
    for (ObjSelector* s = folder.GetNextSelector(nullptr); s; s = folder.GetNextSelector(s), ++n)
    {
        folder.GetMasterSelector(s);
        folder.GetLeadSelector(s);
        folder.GetNthSubSelector(s, n % 4);
        folder.GetSubTileSelector(s, n % 3, n % 2, 0);
        folder.GetSemiGlobalID(s->mNamespace);
        folder.GetTreeTable(s);
        folder.CreatingInstance(s);
        folder.ForceDataPreload(s, true);
        folder.DeletingInstance(s);
    }
    folder.CreateNewUserSelector(n % 2 == 0);
    folder.FreeUnusedData();
    folder.ClearAllCaches();
    folder.DeleteUserSelectors();
    SetObjectFolder(nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Images are mutable (their fix-up list is cleared once) and end in a
    // zero byte past their size, as the binary resource loads them.
    std::vector<unsigned char> image(data, data + size);
    image.push_back(0);
    const std::vector<unsigned char> pristine = image;
    ObjectDatabase database;
    if (!database.Open(image.data(), static_cast<unsigned int>(size)))
        return 0;
    SetObjectDataFolder(&database);
    volatile std::size_t sink = DescribeObjectDatabase(database).size();
    (void)sink;
    SetObjectDataFolder(nullptr);
    AskTheCatalogue(pristine, static_cast<unsigned int>(size));
    return 0;
}
