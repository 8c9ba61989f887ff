// A house's registry read from a chunk file: the input's bytes are the
// file. A load either succeeds or refuses; either way every object left on
// the list is found under its own id, contained objects stay out of the
// tile table, and what was read saves and loads again.
#include "fuzz/HouseRegistry.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{

void CheckRegistry(ObjectModule& registry)
{
    for (cXObject* at = registry.GetFirstXObject(); at; at = at->GetNextObject())
    {
        const short id = at->GetID();
        const bool reserved =
            id >= ObjectModule::kFirstReservedID && id < ObjectModule::kFirstReservedID + ObjectModule::kReservedCount;
        if ((reserved ? registry.GetObject(id) : registry.GetXObjectFromID(id)) != at)
            std::abort();
        const CTilePt tile = at->GetCTilePt();
        if (at->GetData(kFieldParentID) != 0 && registry.GetTileObjectID(tile) == at->GetID())
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 1 << 18)
        return 0;
    static houseregistry::Setup setup;
    MemoryFileManager manager;
    manager.mFiles[houseregistry::kFileName].assign(data, data + size);
    {
        IFFResFile2 file;
        if (file.Open(houseregistry::FileName()) == 0)
        {
            ObjectModule registry;
            SetObjectModule(&registry);
            registry.Init();
            if (registry.Load(&file) == 0)
            {
                registry.PostLoad(&file, 226, 0);
                CheckRegistry(registry);
                IFFResFile2 again;
                MemoryFileManager second; // installed until the end of this block
                again.Create(houseregistry::FileName());
                again.Open(houseregistry::FileName());
                if (registry.Save(&again) != 0)
                    std::abort();
                ObjectModule reread;
                SetObjectModule(&reread);
                reread.Init();
                if (reread.Load(&again) != 0)
                    std::abort();
                CheckRegistry(reread);
                reread.Destroy();
                again.Close();
                SetObjectModule(&registry);
            }
            else
                CheckRegistry(registry);
            registry.Destroy();
            SetObjectModule(nullptr);
            file.Close();
        }
    }
    return 0;
}
