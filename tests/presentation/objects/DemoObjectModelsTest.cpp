// The demo disc's display records: every model, animation, shader and
// character they name is a content file the disc builder makes a resource
// of, each demo object gets the display class its record asks for, and the
// demo's counter-model table names its counter and sink.
#include "presentation/objects/CounterModelTable.h"

#include "foundation/io/EReadReason.h"
#include "presentation/house/EIObjectMan.h"
#include "tests/simulation/objects/CatalogFixture.h"
#include "tools/disc/DiscWriter.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{

std::string ContentText(const std::string& file)
{
    std::ifstream in(std::string(TAVS_CONTENT_DIR) + "/" + file);
    EXPECT_TRUE(in) << file;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A resource named in a record exists when a content file of that stem is in
// the folder of its kind: the disc names resources by their file's stem, so a
// name with a folder in it can never be found.
bool IsContentFile(const char* folder, const std::string& name, const char* extension)
{
    return std::filesystem::is_regular_file(std::filesystem::path(TAVS_CONTENT_DIR) / folder / (name + extension));
}

TEST(DemoDisplayRecords, EveryNamedResourceIsAContentFile)
{
    const nlohmann::json source = nlohmann::json::parse(ContentText("binaries/allobjects.odf.json"));
    int models = 0;
    for (const nlohmann::json& record : source.at("extensions"))
    {
        const std::string name = record.at("name").get<std::string>();
        if (record.contains("character") && record["character"].is_string())
        {
            EXPECT_TRUE(IsContentFile("characters", record["character"].get<std::string>(), ".skeleton")) << name;
        }
        for (const nlohmann::json& def : record.at("animDefs"))
        {
            struct Named
            {
                const char* key;
                const char* folder;
                const char* extension;
            };
            for (const Named& kind :
                 {Named{"model", "models", ".model"}, Named{"animation", "animations", ".anim"},
                  Named{"shader", "shaders", ".shader"}, Named{"searchShader", "shaders", ".shader"}})
            {
                if (!def.contains(kind.key) || !def[kind.key].is_string())
                    continue;
                const std::string resource = def[kind.key].get<std::string>();
                EXPECT_TRUE(IsContentFile(kind.folder, resource, kind.extension))
                    << name << ": " << kind.key << " \"" << resource << "\"";
                models += std::string(kind.key) == "model";
            }
        }
    }
    EXPECT_GE(models, 17);
    // The counter table's models too.
    const nlohmann::json tables = nlohmann::json::parse(ContentText("quickdatas/TAVSOBJECTS.json"));
    int rows = 0;
    for (const nlohmann::json& table : tables.at("tables"))
        if (table.at("name") == CounterModelRow::kTableName)
            for (const nlohmann::json& row : table.at("rows"))
            {
                ++rows;
                for (const char* key : {"counter", "sink", "counterWithSink"})
                    EXPECT_TRUE(IsContentFile("models", row.at(key).get<std::string>(), ".model")) << key;
            }
    EXPECT_EQ(rows, 1);
    EXPECT_TRUE(IsContentFile("models", "TRACKING_CURSOR", ".model"));
}

class DemoCatalog : public testing::Test
{
protected:
    const std::string mObjects = ContentText("quickdatas/TAVSOBJECTS.json");
    const std::string mCreateATav = ContentText("quickdatas/CREATEATAV.json");
    cattest::Catalog mCatalog{ContentText("binaries/allobjects.odf.json"), true, mObjects.c_str(), mCreateATav.c_str()};
};

TEST_F(DemoCatalog, EachDemoObjectGetsTheDisplayClassOfItsRecord)
{
    struct Case
    {
        const char* name;
        unsigned int guid;
        EIObjectMan::eInstanceClass kind;
    };
    const Case cases[] = {
        {"bed", 281321476, EIObjectMan::kObjectModel},
        {"fridge", 281321475, EIObjectMan::kObjectModel},
        {"toilet", 281321482, EIObjectMan::kObjectModel},
        {"shower", 281321483, EIObjectMan::kObjectModel},
        {"table", 281321484, EIObjectMan::kObjectModel},
        {"chair", 281321473, EIObjectMan::kObjectModel},
        {"bookshelf", 281321490, EIObjectMan::kObjectModel},
        {"television", 281321485, EIObjectMan::kObjectModel},
        {"lamp", 281321474, EIObjectMan::kObjectModel},
        {"hedge", 281321504, EIObjectMan::kObjectModel},
        // The door and the sofa draw from one piece each; the lead and the
        // other piece have no instance of their own.
        {"door lead", 281321480, EIObjectMan::kNoInstance},
        {"door piece", 281321481, EIObjectMan::kMultiTileObjectModel},
        {"door other piece", 281321486, EIObjectMan::kNoInstance},
        {"sofa pivot", 281321506, EIObjectMan::kMultiTileObjectModel},
        {"sofa other piece", 281321507, EIObjectMan::kNoInstance},
        {"painting", 281321503, EIObjectMan::kWallObjectModel},
        {"counter", 281321501, EIObjectMan::kCounterTopObject},
        // The sink is drawn by the counter it stands on.
        {"sink", 281321502, EIObjectMan::kNoInstance},
        {"shell", 281321500, EIObjectMan::kShellModel},
    };
    for (const Case& c : cases)
    {
        ObjSelector* kind = mCatalog.Guid(c.guid);
        ASSERT_NE(kind, nullptr) << c.name;
        EXPECT_EQ(EIObjectMan::ChooseInstanceClass(kind->GetDefinition()), c.kind) << c.name;
    }
}

TEST(DemoDisplayRecords, TheCounterTableNamesTheDemoCounterAndSink)
{
    cattest::Tables tables(ContentText("quickdatas/TAVSOBJECTS.json"));
    std::vector<ECntrMdlLkupNode> rows;
    EReadReason reason;
    ASSERT_TRUE(ReadCounterModelTable(&tables.Tables(), rows, &reason)) << reason.GetText();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].counterModel, tavsdisc::ResourceId("OBJ_COUNTER"));
    EXPECT_EQ(rows[0].sinkModel, tavsdisc::ResourceId("OBJ_SINK"));
    EXPECT_EQ(rows[0].counterWithSinkModel, tavsdisc::ResourceId("OBJ_COUNTER_SINK"));
}

} // namespace
