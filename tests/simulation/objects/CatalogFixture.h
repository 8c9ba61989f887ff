// A definition catalogue for the tests of the object core, made from an
// object source by the compiler that builds the disc's database, and
// installed as the game's catalogue for as long as it lives.
#pragma once

#include "simulation/objects/registry/ObjectFolder.h"
#include "tests/support/CheckedTables.h"
#include "tools/disc/gamedata/ObjectDbCompiler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cattest
{

// The three required files, then whatever a test adds; `props` is the list
// of named props the objects' prop tables refer to.
inline std::string Database(const std::string& more, bool withBaby = true, const std::string& props = "[]")
{
    std::string source = R"({"props": )" + props + R"(, "objects": [
        {"name": "global", "definitions": [{"id": 1, "guid": 1000}]},
        {"name": "template_person", "definitions": [{"id": 128, "guid": 2144955220, "type": 2, "typeAttributeCount": 3}]})";
    if (withBaby)
        source += R"(, {"name": "qlm7_baby", "definitions": [{"id": 128, "guid": 3000, "type": 2}]})";
    return source + more + "]}";
}

inline const char* kCreateATav = R"({"tables": [{"name": "Tav::NPC", "fields": [{"name": "key", "type": "string"}],
    "rows": [{"name": "Baby", "key": "npc_baby"}, {"name": "Mailman", "key": "npc_mailman"}]}]})";
inline const char* kObjects =
    R"({"tables": [{"name": "RumbleDataElement", "fields": [{"name": "strength", "type": "i32"}],
    "rows": [{"name": "soft", "strength": 3}]}]})";

using Tables = CheckedTables;

class Catalog
{
public:
    // `tables`: the object database's named tables; `createATav`: the
    // person tables.
    explicit Catalog(const std::string& objects, bool skip = true, const char* tables = kObjects,
                     const char* createATav = kCreateATav)
        : mObjects(tables), mCreateATav(createATav)
    {
        std::string error;
        EXPECT_TRUE(tavsdisc::CompileObjectDatabase(objects, mImage, error)) << error;
        ObjectFolder::DatabaseSources sources;
        sources.objects = &mObjects.Tables();
        sources.createATav = &mCreateATav.Tables();
        sources.image = mImage.data();
        sources.size = static_cast<unsigned int>(mImage.size());
        folder.Init("./", skip, sources);
        SetObjectFolder(&folder);
    }
    Catalog(const Catalog&) = delete;
    Catalog& operator=(const Catalog&) = delete;
    ~Catalog() { SetObjectFolder(nullptr); }

    ObjSelector* Guid(unsigned int guid) { return folder.GetSelectorByGUID(static_cast<int>(guid)); }
    std::vector<unsigned int> Order()
    {
        std::vector<unsigned int> guids;
        for (ObjSelector* s = folder.GetNextSelector(nullptr); s; s = folder.GetNextSelector(s))
            guids.push_back(s->GetGUID());
        return guids;
    }

private:
    // The data outlives the catalogue made from it.
    Tables mObjects;
    Tables mCreateATav;
    tavsdisc::Bytes mImage;

public:
    ObjectFolder folder;
};

} // namespace cattest
