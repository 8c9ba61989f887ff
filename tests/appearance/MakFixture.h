// A small tav-making database for the appearance tests, compiled by
// the disc's table compiler and installed as the game globals' database;
// UI values and the clothing cheat are the test's to set. Adult male
// (species 0) has sets for the parts the tests look at; adult female
// (species 4) has a few; the other species have no body data.
#pragma once

#include "appearance/bodyparts/TavBodyParts.h"
#include "appearance/record/MakGameServices.h"
#include "appearance/record/MakUtils.h"
#include "tests/support/CheckedTables.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace maktest
{

// Builds a JSON array of strings, so {"bw", "red"} becomes ["bw", "red"] and an empty list becomes
// []. Texts are copied in unescaped, so they must hold no double quote or backslash.
inline std::string Quoted(const std::vector<std::string>& texts)
{
    std::string out = "[";
    for (std::size_t i = 0; i < texts.size(); ++i)
        out += (i ? ", \"" : "\"") + texts[i] + "\"";
    return out + "]";
}

// The counterpart of Quoted for numbers: {51, 52} becomes [51, 52] in decimal, whatever base the
// test data was written in.
inline std::string Numbers(const std::vector<unsigned int>& values)
{
    std::string out = "[";
    for (std::size_t i = 0; i < values.size(); ++i)
        out += (i ? ", " : "") + std::to_string(values[i]);
    return out + "]";
}

// One clothing set.
struct Set
{
    // Left non-explicit so that the nested brace lists in Source can build sets directly. A short
    // entry such as {"jeans", 0x01, {2}} takes the remaining defaults: the texture "plain", no
    // composited or icon ids, 10 hit points and three zero armor values.
    Set(std::string setName, unsigned int setFlags = 0x1F, std::vector<unsigned int> modelIds = {1},
        std::vector<std::string> textureNames = {"plain"}, std::vector<unsigned int> compositedIds = {},
        std::vector<unsigned int> iconIds = {}, int points = 10, std::vector<unsigned int> armour = {0, 0, 0})
        : name(std::move(setName)), flags(setFlags), models(std::move(modelIds)), textures(std::move(textureNames)),
          composited(std::move(compositedIds)), icons(std::move(iconIds)), hitPoints(points), armor(std::move(armour))
    {
    }

    std::string name;
    unsigned int flags;
    std::vector<unsigned int> models;
    std::vector<std::string> textures;
    std::vector<unsigned int> composited;
    std::vector<unsigned int> icons;
    int hitPoints;
    // The schema in Source stores these as u8, so each value must stay within 0 to 255; the dress
    // uses the top value.
    std::vector<unsigned int> armor;

    // The keys repeat the field names of the Set record declared in Source, so a field renamed
    // there must be renamed here too.
    std::string Json() const
    {
        return "{\"name\": \"" + name + "\", \"flags\": " + std::to_string(flags) +
               ", \"modelIds\": " + Numbers(models) + ", \"textureNames\": " + Quoted(textures) +
               ", \"compositedTextureIds\": " + Numbers(composited) + ", \"iconTextureIds\": " + Numbers(icons) +
               ", \"hitPoints\": " + std::to_string(hitPoints) + ", \"armor\": " + Numbers(armor) + "}";
    }
};

// One model code: its text and per style the wear states and the style a
// repair moves to.
struct Code
{
    std::string code;
    // The position in this list is the style's index, and the second number refers to such an
    // index. The torso's {3, 1} at index 2 has three states and names style 1 as its repaired
    // style.
    std::vector<std::pair<int, int>> styles; // {numDegradationStates, repairedStyle}
};

// Style codes are not given by the caller but made from the model code, an "s" and the style
// index, so the third style of "TO" is written as "TOs2".
inline std::string TypeInfo(const std::string& name, const std::vector<Code>& codes, unsigned int flags)
{
    std::string out = "{\"name\": \"" + name + "\", \"flags\": " + std::to_string(flags) + ", \"modelInfos\": [";
    for (std::size_t c = 0; c < codes.size(); ++c)
    {
        // One operand has to be a std::string here, because two plain character pointers cannot be
        // added.
        out += (c ? ", " : "") + std::string("{\"code\": \"") + codes[c].code + "\", \"styles\": [";
        for (std::size_t s = 0; s < codes[c].styles.size(); ++s)
            out += (s ? ", " : "") + std::string("{\"code\": \"") + codes[c].code + "s" + std::to_string(s) +
                   "\", \"states\": " + std::to_string(codes[c].styles[s].first) +
                   ", \"repaired\": " + std::to_string(codes[c].styles[s].second) + "}";
        out += "]}";
    }
    return out + "]}";
}

// A long data name, so that a name compared over 64 characters can agree
// with it and still differ.
inline std::string LongStockingsName()
{
    // The result has 9 + 60 + 4 = 73 characters. Its first 64 are "stockings" and 55 of the x's,
    // so "tail" lies wholly beyond that limit.
    return "stockings" + std::string(60, 'x') + "tail";
}

// Returns the schema and rows as one JSON text, which MakTables hands to CheckedTables. Whatever
// repeats per body part is generated first and then spliced into the raw literal at the end.
inline std::string Source()
{
    // Type info: the head's five codes have 1, 4, 2, 3 and 2 styles; the
    // lower body has three codes; the hair a bottom code; the torso and
    // hair wear through three states.
    std::vector<std::string> info(25);
    const Code one{"XX", {{1, 0}}};
    // Every slot gets a plain one-style entry before the special ones below replace theirs. A slot
    // left unfilled would put two commas in a row into the joined list and break the JSON.
    for (int part = 0; part < 25; ++part)
        info[part] = TypeInfo(MakTavDescriptionNS::BODY_PART_INFO_TABLE[part].name, {one}, 0);
    info[0] = TypeInfo("head",
                       {{"HD", {{1, 0}}},
                        {"EY", {{1, 0}, {1, 0}, {1, 0}, {1, 0}}},
                        {"NO", {{1, 0}, {1, 0}}},
                        {"MO", {{1, 0}, {1, 0}, {1, 0}}},
                        {"EA", {{1, 0}, {1, 0}}}},
                       0);
    info[2] = TypeInfo("facial feature", {{"FF", {{3, 0}, {3, 0}}}}, 0x2);
    info[3] = TypeInfo("hair", {{"HH", {{3, 0}, {3, 0}, {3, 0}}}, {"HB", {{3, 0}, {3, 0}, {3, 0}}}}, 0x2);
    // The flags combine to 0x82 and are written as 130.
    info[4] = TypeInfo("torso", {{"TO", {{3, 0}, {3, 0}, {3, 1}}}}, 0x2 | 0x80);
    info[5] = TypeInfo("lower body", {{"LA", {{1, 0}}}, {"LB", {{1, 0}}}, {"LC", {{1, 0}}}}, 0);
    info[6] = TypeInfo("shoes", {{"SH", {{1, 0}, {1, 0}, {1, 0}, {1, 0}}}}, 0);
    info[24] = TypeInfo(LongStockingsName(), {one}, 0);

    // Keyed by body part. A part without an entry gets no "pN" key in the row at all.
    std::map<int, std::vector<Set>> male;
    std::vector<unsigned int> headIcons;
    // Gives the face sixteen icon ids, 100 to 115.
    for (unsigned int i = 0; i < 16; ++i)
        headIcons.push_back(100 + i);
    // The twelve model ids match the head's styles added up over its five codes: 1 + 4 + 2 + 3 +
    // 2. Changing the style counts in the type info means changing this list as well.
    male[0] = {{"face", 0x1F, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {"pale", "dark"}, {41, 42}, headIcons}};
    // The beard's flags come to 0x301. It has an icon for each of its two textures, as the goatee
    // has for its single one.
    male[2] = {{"none", 0x1F, {0}, {"black"}, {}, {}, 8},
               {"beard", 0x01 | (3 << 8), {61, 62}, {"black", "brown"}, {}, {71, 72}, 8, {5, 5, 4}},
               {"goatee", 0x01, {63, 64}, {"black"}, {}, {73}, 8}};
    // Six model ids match the two hair codes with three styles each; a zero fills a place without
    // a model. "short" has three textures but six composited ids, in two runs of three.
    male[3] = {{"bald", 0x1F, {0, 0, 0, 0, 0, 0}, {"none"}, {}, {}, 10},
               {"short",
                0x01 | 0x100,
                {51, 52, 53, 54, 55, 56},
                {"brown", "black", "blond"},
                {11, 12, 13, 21, 22, 23},
                {81, 82, 83},
                10,
                {0, 0, 3}},
               {"curly", 0x01 | 0x04 | 0x20, {57, 0, 0, 58, 0, 0}, {"brown"}, {14}, {84}, 10},
               {"generic", 0x01, {59, 0, 0, 0, 0, 0}, {"brown"}, {15}, {85}, 10}};
    // Sets here carry three model ids, one per torso style, except "suit", which has four. "shirt"
    // pairs its three textures with icons 91 to 93, while "iconless" has no icons.
    male[4] = {{"nude", 0x1F, {31, 32, 33}, {"skin"}, {}, {90}, 10},
               {"shirt", 0x01 | 0x02, {34, 35, 36}, {"bw", "xyz", "red"}, {}, {91, 92, 93}, 10, {2, 0, 0}},
               {"dress", 0x01 | 0x40, {37, 38, 39}, {"w"}, {}, {94}, 10, {255, 0, 0}},
               {"generic", 0x01, {40, 0, 0}, {"plain"}, {}, {95}, 10},
               {"pajama", 0x04, {41, 42, 43}, {"plain"}, {}, {96}, 10},
               {"iconless", 0x01, {44, 45, 46}, {"plain"}, {}, {}, 10},
               {"suit", 0x02, {47, 48, 49, 50}, {"grey"}, {}, {97}, 10}};
    male[5] = {{"nude", 0x1F, {1}}, {"jeans", 0x01, {2}}, {"shorts", 0x08, {3}}};
    // Four model ids match the four shoe styles, with zeros in two of barefoot's places.
    male[6] = {{"barefoot", 0x1F, {1, 0, 2, 0}}, {"boots", 0x01, {3, 4, 5, 6}}};
    // No models here: the textures, composited ids and icons run in parallel, so "green" goes with
    // 202 and 212.
    male[11] = {{"eyes", 0x1F, {}, {"blue", "green", "brown"}, {201, 202, 203}, {211, 212, 213}}};
    male[12] = {{"none", 0x1F, {}, {"plain"}, {300}, {310}},
                {"thin", 0x01, {}, {"a", "b", "c", "d", "e", "f"}, {}, {320, 321, 322, 323, 324, 325}},
                {"thick", 0x01, {}, {"a", "b", "c", "d", "e"}, {}, {330, 331, 332, 333, 334}}};
    for (int tattoo : {15, 16, 17})
        male[tattoo] = {{"none", 0x1F, {}, {"plain"}}, {"dragon", 0x1F, {}, {"plain"}}, {"rose", 0x1F, {}, {"red"}}};

    std::map<int, std::vector<Set>> female;
    // Female "bald" has flags 0x1E, without the 0x01 bit that the male set has, and "SHORT"
    // differs from the male "short" only in case.
    female[3] = {
        {"bald", 0x1E, {0}, {"none"}}, {"long", 0x01, {1, 2, 3}, {"brown"}}, {"SHORT", 0x01, {4, 5, 6}, {"brown"}}};

    // Each part starts with a comma because the text follows the row's "name" entry. The female
    // map gives one piece, beginning , "p3": [ and an empty map would give nothing.
    auto parts = [](const std::map<int, std::vector<Set>>& sets) {
        std::string row;
        for (const auto& [part, list] : sets)
        {
            row += ", \"p" + std::to_string(part) + "\": [";
            for (std::size_t i = 0; i < list.size(); ++i)
                row += (i ? ", " : "") + list[i].Json();
            row += "]";
        }
        return row;
    };

    // Costume names by body part for one species.
    auto names = [](std::map<int, std::string> byPart) {
        // The list has 25 entries however few are named, so a name's position is its body part.
        // Naming only part 3 puts "bald" fourth and leaves the others empty; a key must lie within
        // 0 to 24.
        std::vector<std::string> list(25);
        for (auto& [part, name] : byPart)
            list[part] = name;
        return Quoted(list);
    };
    // Names in these costumes are spelled exactly like sets of the same body part above, so
    // renaming a set means updating them too.
    const std::string maleDefault =
        names({{0, "face"}, {2, "none"}, {3, "short"}, {4, "shirt"}, {5, "jeans"}, {6, "boots"}, {12, "thin"}});
    const std::string maleNone = names({{2, "none"}, {12, "none"}, {15, "none"}, {16, "none"}, {17, "none"}});
    const std::string maleNaked = names({{2, "none"}, {3, "bald"}, {4, "nude"}, {5, "nude"}, {6, "barefoot"}});
    const std::string femaleNaked = names({{3, "bald"}});

    std::string fields;
    // Columns lie four bytes apart: p3 at offset 12 and p24 at 96, ending at 100 within the row
    // size of 104. Each piece starts with a comma and a space, and substr(2) drops the first pair
    // when the list is spliced in.
    for (int part = 0; part < 25; ++part)
        fields += ", {\"name\": \"p" + std::to_string(part) +
                  "\", \"type\": \"vector:record:Set\", \"offset\": " + std::to_string(4 * part) + "}";
    std::string infos;
    // Joined in index order, since the position in "bodyParts" is what ties an entry to its body
    // part.
    for (int part = 0; part < 25; ++part)
        infos += (part ? ", " : "") + info[part];

    // In "typeCodes", "am" stands at index 0 and "af" at index 4, the species numbers of the two
    // adults, and the costume columns use the same codes. Text added here must not contain a
    // closing parenthesis followed directly by a double quote, which would end the raw literal.
    return R"({"records": [
      {"name": "Style", "size": 8, "fields": [{"name": "code", "type": "string"},
          {"name": "states", "type": "u8", "offset": 4}, {"name": "damaged", "type": "u8", "offset": 5},
          {"name": "repaired", "type": "u8", "offset": 6}]},
      {"name": "Model", "size": 8, "fields": [{"name": "code", "type": "string"},
          {"name": "styles", "type": "vector:record:Style"}]},
      {"name": "Info", "size": 24, "fields": [{"name": "name", "type": "string"},
          {"name": "modelInfos", "type": "vector:record:Model", "offset": 8}, {"name": "flags", "type": "u32", "offset": 12}]},
      {"name": "Set", "size": 32, "fields": [{"name": "name", "type": "string"},
          {"name": "modelIds", "type": "vector:u32"}, {"name": "textureNames", "type": "vector:string"},
          {"name": "compositedTextureIds", "type": "vector:u32"}, {"name": "iconTextureIds", "type": "vector:u32"},
          {"name": "flags", "type": "u32"}, {"name": "hitPoints", "type": "i32"}, {"name": "armor", "type": "vector:u8"}]}],
    "tables": [
      {"name": "Tav::BodyPartTypeInfoTableQLM6", "rowSize": 28, "fields": [
          {"name": "bodyParts", "type": "vector:record:Info"}, {"name": "typeCodes", "type": "vector:string"},
          {"name": "skinHitPoints", "type": "i16", "offset": 16}, {"name": "states", "type": "u8", "offset": 24}],
       "rows": [{"name": "main", "bodyParts": [)" +
           infos + R"(], "typeCodes": ["am", "cm", "tm", "em", "af", "cf", "tf", "ef"], "skinHitPoints": 20}]},
      {"name": "Tav::TavPartsQLM6", "rowSize": 104, "fields": [)" +
           fields.substr(2) + R"(],
       "rows": [{"name": "adult male")" +
           parts(male) + R"(}, {"name": "adult female")" + parts(female) + R"(}]},
      {"name": "Tav::CostumesQLM6", "rowSize": 36, "fields": [
          {"name": "am", "type": "vector:string", "offset": 4}, {"name": "af", "type": "vector:string", "offset": 8}],
       "rows": [{"name": "default", "am": )" +
           maleDefault + R"(}, {"name": "none", "am": )" + maleNone + R"(},
                {"name": "naked", "am": )" +
           maleNaked + R"(, "af": )" + femaleNaked + R"(}]}]})";
}

// The shell and UI as a test sets them.
class TestServices : public MakGameServices
{
public:
    const EQTableSet* GetCreateATavDatabase() override { return database; }
    bool IsAllClothingCheatOn() override { return cheat; }
    // A key the test has not set reads as 0, and looking it up with find leaves the map unchanged.
    // The key must not be null, as it is turned into a std::string.
    int UIDBGetInt(const char* key) override
    {
        auto found = ints.find(key);
        return found != ints.end() ? found->second : 0;
    }
    // The pointer only says whether a screen exists. It is this services object and not a screen,
    // so it must not be cast to one and used.
    void* GetCreateAFamilyScreen() override { return familyScreen ? this : nullptr; }
    void* GetCreateATavScreen() override { return makScreen ? this : nullptr; }

    // Not owned; MakTables points it at its own tables.
    const EQTableSet* database = nullptr;
    bool cheat = false;
    bool familyScreen = false;
    bool makScreen = false;
    std::map<std::string, int> ints;
};

// GoogleTest builds a new fixture for each test, so the tables are compiled again and the cheat,
// screens and UI values start from their defaults.
class MakTables : public testing::Test
{
protected:
    MakTables()
    {
        services.database = &tables.Tables();
        SetMakGameServices(&services);
        // A fixed seed gives every test the same sequence from std::rand, whichever tests ran
        // before it.
        std::srand(7);
    }
    // Uninstalls the services before the members are destroyed, so the global pointer is not left
    // aimed at a dead object.
    ~MakTables() override { SetMakGameServices(nullptr); }

    // Creates a part and hands ownership to the caller. The result is null if the created part is
    // not a T, so a test asking for a derived type should check it before use.
    template <typename T = TavBodyPart>
    std::unique_ptr<T> Make(int bodyPart, int species = Character::kAdultMale)
    {
        TavBodyPart* part = TavBodyPart::CreateInstance(bodyPart, species);
        T* typed = dynamic_cast<T*>(part);
        // After a failed cast the typed pointer no longer leads to the part, so it is freed here
        // or it would leak. If nothing was created, this deletes null, which does nothing.
        if (!typed)
            delete part;
        return std::unique_ptr<T>(typed);
    }

    // Declared before services, so it is destroyed after the object that points into it.
    CheckedTables tables{Source()};
    TestServices services;
};

} // namespace maktest
