// The demo disc's display records: every model they name is a content file
// the disc builder makes a resource of, the shell's full model comes first,
// the one the streaming loads up close, and the television draws the model
// that carries its shot's scene camera.
#include "presentation/house/EIObjectMan.h"
#include "tests/simulation/objects/CatalogFixture.h"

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

// The disc names resources by their file's stem, so a name with a folder in
// it can never be found.
bool IsModelFile(const std::string& name)
{
    return std::filesystem::is_regular_file(std::filesystem::path(TAVS_CONTENT_DIR) / "models" / (name + ".model"));
}

std::string ModelOf(const nlohmann::json& source, const std::string& record, std::size_t def)
{
    for (const nlohmann::json& entry : source.at("extensions"))
        if (entry.at("name") == record && entry.at("animDefs").size() > def)
            return entry.at("animDefs")[def].value("model", std::string());
    return {};
}

TEST(DemoDisplayRecords, EveryNamedModelIsAContentFile)
{
    const nlohmann::json source = nlohmann::json::parse(ContentText("binaries/allobjects.odf.json"));
    int models = 0;
    for (const nlohmann::json& record : source.at("extensions"))
        for (const nlohmann::json& def : record.at("animDefs"))
            if (def.contains("model") && def["model"].is_string())
            {
                ++models;
                EXPECT_TRUE(IsModelFile(def["model"].get<std::string>())) << record.at("name") << ": " << def["model"];
            }
    EXPECT_GE(models, 2);
}

// The full model (the record's first, loaded up close) has the inside walls
// the shell cuts into pieces; the low-detail one (the second) has none.
TEST(DemoDisplayRecords, TheShellsFullModelComesFirst)
{
    const nlohmann::json source = nlohmann::json::parse(ContentText("binaries/allobjects.odf.json"));
    const std::string full = ModelOf(source, "cottage", 0);
    const std::string low = ModelOf(source, "cottage", 1);
    ASSERT_FALSE(full.empty());
    ASSERT_FALSE(low.empty());
    EXPECT_NE(ContentText("models/" + full + ".model").find("part GL_INSIDEWALL\n"), std::string::npos);
    EXPECT_EQ(ContentText("models/" + low + ".model").find("part GL_INSIDEWALL\n"), std::string::npos);
}

// The shot of the set is framed by the camera of the model the set is drawn
// with, whichever of its states it shows.
TEST(DemoDisplayRecords, TheTelevisionIsDrawnWithTheModelOfItsSceneCamera)
{
    const nlohmann::json source = nlohmann::json::parse(ContentText("binaries/allobjects.odf.json"));
    int states = 0;
    for (const nlohmann::json& record : source.at("extensions"))
        if (record.at("name") == "television")
            for (const nlohmann::json& def : record.at("animDefs"))
            {
                ++states;
                const std::string model = def.value("model", std::string());
                ASSERT_TRUE(IsModelFile(model)) << model;
                EXPECT_NE(ContentText("models/" + model + ".model").find("\ncamera "), std::string::npos) << model;
            }
    EXPECT_EQ(states, 2);
}

} // namespace
