// The small catalogue a house's registry is read against, the house its
// seeds save, and the one chunk file in memory both use: a lamp with
// slots, a bed of two parts, a singleton clock, a visitor, a vase, and the
// kind that stands in for missing ones.
#pragma once

#include "simulation/base/chunk/IFFResFile2.h"
#include "simulation/base/common/StackString.h"
#include "simulation/base/save/PVNFileManager.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/placement/cXMTObject.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/ObjectWorldServices.h"
#include "tests/support/MemoryFileManager.h"
#include "tools/disc/gamedata/CompiledTableSet.h"
#include "tools/disc/gamedata/ObjectDbCompiler.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace houseregistry
{

inline const char* kDatabase = R"({"objects": [
    {"name": "global", "definitions": [{"id": 1, "guid": 1000}]},
    {"name": "template_person", "definitions": [{"id": 128, "guid": 2144955220, "type": 2}]},
    {"name": "qlm7_baby", "definitions": [{"id": 128, "guid": 3000, "type": 2}]},
    {"name": "lamp", "definitions": [{"id": 1, "guid": 4352, "slotResource": 5, "attributeCount": 2}],
     "slots": [{"id": 5, "slots": [{"type": "object"}, {"type": "object"}]}]},
    {"name": "bed", "definitions": [
        {"id": 1, "guid": 4608, "group": 9, "subIndex": -1},
        {"id": 2, "guid": 4609, "group": 9, "subIndex": [0, 0], "lead": 1},
        {"id": 3, "guid": 4610, "group": 9, "subIndex": [1, 0]}]},
    {"name": "clock", "definitions": [{"id": 1, "guid": 4864, "type": 7, "singleton": 1}]},
    {"name": "visitor", "definitions": [{"id": 1, "guid": 5120, "type": 2}]},
    {"name": "vase", "definitions": [{"id": 1, "guid": 5376, "attributeCount": 3, "staticAttributeCount": 2}]},
    {"name": "portal", "definitions": [{"id": 1, "guid": 5632, "type": 8}]},
    {"name": "missing", "definitions": [{"id": 1, "guid": 3041587795}]}]})";
inline const char* kCreateATav = R"({"tables": [{"name": "Tav::NPC", "fields": [{"name": "key", "type": "string"}],
    "rows": [{"name": "Baby", "key": "npc_baby"}]}]})";
inline const char* kObjectTables =
    R"({"tables": [{"name": "RumbleDataElement", "fields": [{"name": "strength", "type": "i32"}],
    "rows": [{"name": "soft", "strength": 3}]}]})";

class World : public ObjectWorldServices
{
public:
    int GetWorldColumns() override { return 16; }
    int GetWorldRows() override { return 16; }
};

// The catalogue and the world, installed for the life of the program.
class Setup
{
public:
    Setup()
    {
        std::string error;
        tavsdisc::CompileObjectDatabase(kDatabase, mImage, error);
        ObjectFolder::DatabaseSources sources;
        sources.objects = &mObjects.Tables();
        sources.createATav = &mCreateATav.Tables();
        sources.image = mImage.data();
        sources.size = static_cast<unsigned int>(mImage.size());
        SetObjectWorldServices(&mWorld);
        folder.Init("./", true, sources);
        SetObjectFolder(&folder);
    }
    Setup(const Setup&) = delete;
    Setup& operator=(const Setup&) = delete;
    ~Setup()
    {
        SetObjectFolder(nullptr);
        SetObjectWorldServices(nullptr);
    }

private:
    tavsdisc::CompiledTableSet mObjects{kObjectTables};
    tavsdisc::CompiledTableSet mCreateATav{kCreateATav};
    tavsdisc::Bytes mImage;
    World mWorld;

public:
    ObjectFolder folder;
};

constexpr const char* kFileName = "house.iff";

inline StackString<1024> FileName()
{
    return StackString<1024>(kFileName);
}

// A house saved by the game's own writer into a chunk file's bytes: a bed,
// a lamp on a tile holding a vase with another stacked on it, a visitor, a
// clock under a reserved id; `tutorial` makes the lamp the tutorial object.
inline std::vector<unsigned char> SavedHouse(bool tutorial)
{
    Setup setup;
    MemoryFileManager manager;
    {
        ObjectModule registry;
        SetObjectModule(&registry);
        registry.Init();
        auto add = [&](unsigned int guid, short id) {
            cXObject* object =
                registry.ConstructObject(setup.folder.GetSelectorByGUID(static_cast<int>(guid)), nullptr);
            registry.AddObject(object, id);
            object->Initialize();
            return object;
        };
        registry.MakeNewOutOfWorldObject(setup.folder.GetSelectorByGUID(4608), nullptr);
        cXObject* lamp = add(4352, 0);
        lamp->SetLocation(FTilePt{5 * 16 + 8, 6 * 16 + 8});
        PlacementSpec ground(lamp->GetLocation(), 1, nullptr, -1);
        lamp->Place(&ground);
        PlacementSpec inLamp(lamp->GetLocation(), 1, lamp, 0);
        add(5376, 0)->Place(&inLamp);
        add(5376, 0)->Place(&inLamp);
        add(5120, 0);
        add(4864, ObjectModule::kAnyReservedID);
        if (tutorial)
            registry.SetTutorialObject(lamp);
        IFFResFile2 file;
        file.Create(FileName());
        file.Open(FileName());
        registry.Save(&file);
        file.Close();
        registry.Destroy();
        SetObjectModule(nullptr);
    }
    return manager.mFiles[kFileName];
}

} // namespace houseregistry
