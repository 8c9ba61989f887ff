// Small compiled data for the town's tests: named tables and a catalogue
// over an object database, both built by the disc tools' compilers.
#pragma once

#include "simulation/objects/registry/ObjectFolder.h"
#include "tests/support/CheckedTables.h"
#include "tools/disc/gamedata/ObjectDbCompiler.h"

#include <gtest/gtest.h>

#include <string>

using CompiledTables = CheckedTables;

// A catalogue over the three files every database has plus `more`,
// installed as the game's for the fixture's life.
class CompiledCatalog
{
    // The data outlives the catalogue made from it.
    CompiledTables mObjects;
    CompiledTables mCreateATav;
    tavsdisc::Bytes mImage;

public:
    // `templateExtra`: more fields of the person template's definition.
    explicit CompiledCatalog(const std::string& globalExtra, const std::string& more = "",
                             const std::string& objects = R"({"tables": []})", const std::string& templateExtra = "")
        : mObjects(objects), mCreateATav(kCreateATav)
    {
        const std::string source = R"({"objects": [
            {"name": "global", "definitions": [{"id": 1, "guid": 1000}])" +
                                   globalExtra + R"(},
            {"name": "template_person", "definitions": [{"id": 128, "guid": 2000, "type": 2)" +
                                   templateExtra + R"(}]},
            {"name": "qlm7_baby", "definitions": [{"id": 128, "guid": 3000, "type": 2}]})" +
                                   more + "]}";
        std::string error;
        EXPECT_TRUE(tavsdisc::CompileObjectDatabase(source, mImage, error)) << error;
        ObjectFolder::DatabaseSources sources;
        sources.objects = &mObjects.Tables();
        sources.createATav = &mCreateATav.Tables();
        sources.image = mImage.data();
        sources.size = static_cast<unsigned int>(mImage.size());
        folder.Init("./", true, sources);
        SetObjectFolder(&folder);
    }
    CompiledCatalog(const CompiledCatalog&) = delete;
    CompiledCatalog& operator=(const CompiledCatalog&) = delete;
    ~CompiledCatalog() { SetObjectFolder(nullptr); }

    static constexpr const char* kCreateATav = R"({"tables": [{"name": "Tav::NPC",
        "fields": [{"name": "key", "type": "string"}, {"name": "gender", "type": "i32"},
                   {"name": "lifeStage", "type": "i32"}],
        "rows": [{"name": "Baby", "key": "npc_baby", "gender": 1, "lifeStage": 0}]}]})";

    ObjectFolder folder;
};
