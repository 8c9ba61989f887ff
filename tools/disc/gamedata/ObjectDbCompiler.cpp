/*
 * Translates the JSON source of the object database into the records and tables the compact table
 * compiler reads, and runs that compiler. ObjectSourceToTables makes a ResFile row of each object
 * through ObjectRow, which sorts the object's pieces by id and converts them kind by kind, and it
 * also fills the PropRef and ObjExtension tables. A rule broken in the source returns false with a
 * message passed up by reference; a JSON value of the wrong type throws instead.
 * CompileObjectDatabase catches that, but a direct caller of ObjectSourceToTables has to be ready
 * for it.
 */
#include "tools/disc/gamedata/ObjectDbCompiler.h"

#include "tools/disc/gamedata/QuickdataCompiler.h"

#include "simulation/base/chunk/ObjectDbLayout.h"
#include "simulation/base/chunk/PropRefRow.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>

namespace tavsdisc
{

namespace
{

using Json = nlohmann::json;

// An object of one member, spelt out: a braced list of one pair can be taken
// for an array.
Json Member(const char* key, const Json& value)
{
    Json object = Json::object();
    object[key] = value;
    return object;
}

Json Field(const char* name, const char* type, unsigned int offset)
{
    return Json{{"name", name}, {"type", type}, {"offset", offset}};
}

// The definition fields that have names in the source, by byte offset.
const std::map<std::string, unsigned int>& DefinitionFieldNames()
{
    // Built on the first call and shared from then on, so the returned reference stays valid.
    static const std::map<std::string, unsigned int> names = [] {
        std::map<std::string, unsigned int> byName;
        for (const ObjectDbField& field : ObjDefinitionLayout::kNamedFields)
            byName[field.name] = field.offset;
        return byName;
    }();
    return names;
}

// The 32-bit words of a definition; every other even offset below the
// resource id is a 16-bit attribute.
bool IsDefinitionWord(unsigned int offset)
{
    return ObjDefinitionLayout::IsWord(offset);
}

std::string DefinitionSlot(unsigned int offset)
{
    // The letter tells the width: offset 8 is "w8" as a 32-bit word and "h8" as a 16-bit half.
    // DefinitionRecord declares the columns and Definition fills them under these names, so both
    // must go through this function.
    return (IsDefinitionWord(offset) ? "w" : "h") + std::to_string(offset);
}

Json DefinitionRecord()
{
    Json fields = Json::array();
    // Walks the offsets below the resource id in steps of two. A word takes two more inside the
    // loop, so after a word at 8 the next offset tried is 12 and no column is made for the word's
    // second half.
    for (unsigned int offset = 0; offset < ObjDefinitionLayout::kResIDOffset; offset += 2)
    {
        if (IsDefinitionWord(offset))
        {
            fields.push_back(Field(DefinitionSlot(offset).c_str(), "u32", offset));
            offset += 2;
        }
        else
            fields.push_back(Field(DefinitionSlot(offset).c_str(), "i16", offset));
    }
    fields.push_back(Field("id", "i16", ObjDefinitionLayout::kResIDOffset));
    // The id and the extension are added by hand because they lie outside the walked range; put
    // refuses their offsets for the same reason.
    fields.push_back(Field("extension", "row:ObjExtension", ObjDefinitionLayout::kExtensionOffset));
    return Json{{"name", "ObjDefinition"}, {"size", ObjDefinitionLayout::kSize}, {"fields", fields}};
}

// A definition of the source: its fields by name or by byte offset.
bool Definition(const Json& in, Json& out, std::string& error)
{
    // SortedById has already checked that the id exists. That matters because operator[] on a
    // const object must not be asked for a missing key.
    out = Member("id", in["id"]);
    auto put = [&](unsigned int offset, const Json& value) {
        // Refuses an offset from the resource id on, an odd one, and the second half of a word: if
        // 12 is a word, 14 is refused because 14 % 4 is 2 and 12 is a word. The subtraction cannot
        // wrap, since an even offset not divisible by four is at least 2.
        if (offset >= ObjDefinitionLayout::kResIDOffset || offset % 2 != 0 ||
            (offset % 4 != 0 && IsDefinitionWord(offset - 2)))
        {
            error = "a definition has no field at offset " + std::to_string(offset);
            return false;
        }
        if (!value.is_number_integer())
        {
            error = "definition field " + std::to_string(offset) + " wants a number";
            return false;
        }
        out[DefinitionSlot(offset)] = value;
        return true;
    };
    // This JSON type keeps its keys sorted by name, so the order in the source does not count. If
    // two keys reach the same slot, the alphabetically later one stays: "guid" is stored after
    // "fields".
    for (const auto& [key, value] : in.items())
    {
        if (key == "id")
            continue;
        if (key == "guid")
        {
            if (!put(ObjDefinitionLayout::kGUIDOffset, value))
                return false;
        }
        else if (key == "extension")
            out["extension"] = value;
        else if (key == "subIndex" && value.is_array() && value.size() == 2)
        {
            // [x, y]: x in the high byte, y in the low byte.
            const int x = value[0].get<int>();
            const int y = value[1].get<int>();
            // [1, 2] becomes 0x0102, which is 258, and [255, 255] becomes -1, since the column is
            // a signed 16-bit one. This path bypasses put. A subIndex of another shape falls
            // through to the named fields below.
            out[DefinitionSlot(ObjDefinitionLayout::kSubIndexOffset)] =
                static_cast<short>(static_cast<unsigned short>((x << 8) | (y & 0xFF)));
        }
        else if (key == "fields")
        {
            for (const auto& [at, field] : value.items())
            {
                const int offset = std::atoi(at.c_str());
                // Converting the number back and comparing catches what atoi lets through: "012",
                // "4x" and an empty key all differ from their number's text.
                if (offset < 0 || std::to_string(offset) != at)
                {
                    error = "no definition offset \"" + at + "\"";
                    return false;
                }
                if (!put(static_cast<unsigned int>(offset), field))
                    return false;
            }
        }
        else
        {
            // The remaining keys must be names from the layout, so a misspelt one stops the
            // compile instead of being dropped.
            auto named = DefinitionFieldNames().find(key);
            if (named == DefinitionFieldNames().end())
            {
                error = "no definition field \"" + key + "\"";
                return false;
            }
            if (!put(named->second, value))
                return false;
        }
    }
    return true;
}

template <std::size_t N>
Json Fields(const ObjectDbField (&fields)[N])
{
    // Built as an array explicitly: a braced list of one element would be
    // taken for the element itself.
    Json out = Json::array();
    // The array size N comes from the layout's own table, so a field added there appears here
    // without a change.
    for (const ObjectDbField& field : fields)
        out.push_back(Field(field.name, field.type, field.offset));
    return out;
}

template <typename Layout>
Json Record(const char* name)
{
    // Works for a layout type that has kSize and a kFields array. A record whose columns are
    // computed, such as the definition or the function table, has a function of its own.
    return Json{{"name", name}, {"size", Layout::kSize}, {"fields", Fields(Layout::kFields)}};
}

Json FnDataRecord()
{
    using F = ObjFnDataLayout;
    Json fields = Json::array({Field("id", "i32", F::kIdAt)});
    // Columns come in pairs, tree0, check0, tree1, check1 and so on. ObjectRow builds the same
    // names from the entry number, so the two spellings must stay alike.
    for (unsigned int i = 0; i < F::kEntryCount; ++i)
    {
        fields.push_back(Field(("tree" + std::to_string(i)).c_str(), "i16", F::TreeAt(i)));
        fields.push_back(Field(("check" + std::to_string(i)).c_str(), "i16", F::CheckTreeAt(i)));
    }
    return Json{{"name", "ObjFnData"}, {"size", F::kSize}, {"fields", fields}};
}

// The record layouts of the object database.
Json Records()
{
    // Two of these are built by functions of their own, because their columns are generated in a
    // loop; the others are read straight from the layout types.
    return Json::array({DefinitionRecord(),
                        Record<ObjAnimDefLayout>("ObjAnimDef"),
                        Record<ObjDefinitionExtensionLayout>("ObjExtension"),
                        Record<PropRefTableLayout>("PropRefTable"),
                        Record<AStringSetLayout>("AStringSet"),
                        Record<WStringSetLayout>("WStringSet"),
                        Record<SndInfoLayout>("SndInfo"),
                        Record<BehaviorConstantValueLayout>("BehaviorConstantValue"),
                        Record<BehaviorConstantsLayout>("BehaviorConstants"),
                        Record<TreeTableAdLayout>("TreeTableAd"),
                        Record<TreeTableEntryLayout>("TreeTableEntry"),
                        Record<TreeTableLayout>("TreeTable"),
                        Record<SlotDescriptorLayout>("SlotDescriptor"),
                        Record<SlotDescListLayout>("SlotDescList"),
                        FnDataRecord(),
                        Record<CatalogDataLayout>("CatalogData"),
                        Record<FloatConstantItemLayout>("FloatConstantItem"),
                        Record<FloatConstantsDataLayout>("FloatConstantsData"),
                        Record<AnimRefNameLayout>("AnimRefName"),
                        Record<AnimRefTableLayout>("AnimRefTable")});
}

Json ResFileTable()
{
    // Declares the columns with an empty row list, which ObjectSourceToTables fills with one row
    // per object.
    return Json{{"name", "ResFile"},
                {"rowSize", ResFileLayout::kSize},
                {"fields", Fields(ResFileLayout::kFields)},
                {"rows", Json::array()}};
}

const std::map<std::string, unsigned int>& FlagBits()
{
    // Each name stands for one bit of its own, so a list of names can be joined with OR: visitors
    // and immediate give 0x1 | 0x4 = 5.
    static const std::map<std::string, unsigned int> bits = {{"visitors", 0x1},
                                                             {"canJoin", 0x2},
                                                             {"immediate", 0x4},
                                                             {"allowConsecutive", 0x8},
                                                             {"ghosts", 0x10},
                                                             {"youngAdults", 0x20},
                                                             {"notAdults", 0x40},
                                                             {"debugOnly", 0x80},
                                                             {"autoFirstSelect", 0x100},
                                                             {"visitingPlayers", 0x200},
                                                             {"ignorePrefixTree", 0x400},
                                                             {"mustRun", 0x800},
                                                             {"useCustomActivation", 0x1000},
                                                             {"teens", 0x2000},
                                                             {"babies", 0x4000},
                                                             {"inDemo", 0x8000},
                                                             {"allowOnSelf", 0x10000},
                                                             {"allowDynamicAds", 0x20000},
                                                             {"children", 0x40000},
                                                             {"elders", 0x80000},
                                                             {"showSlidingBar", 0x100000},
                                                             {"showIconProgress", 0x200000}};
    return bits;
}

// A number, or a name of the table; false for anything else.
bool Named(const Json& value, const std::map<std::string, unsigned int>& names, unsigned int& out, std::string& error)
{
    if (value.is_number_integer())
    {
        // A number is taken as it stands, without checking that the table knows it. -1 turns into
        // 0xFFFFFFFF here, which Slot relies on being able to turn back.
        out = static_cast<unsigned int>(value.get<long long>());
        return true;
    }
    if (value.is_string())
    {
        auto found = names.find(value.get<std::string>());
        if (found != names.end())
        {
            out = found->second;
            return true;
        }
    }
    // The output is left untouched on this path, so the caller's starting value survives.
    error = "unknown name " + value.dump();
    return false;
}

// The pieces of one kind, sorted by id; each must have a numeric id.
bool SortedById(const Json& object, const char* key, std::vector<Json>& out, std::string& error)
{
    // Cleared first because ObjectRow reuses one vector for the different kinds. A missing key
    // then counts as an empty list and not as an error.
    out.clear();
    if (!object.contains(key))
        return true;
    if (!object[key].is_array())
    {
        error = std::string("\"") + key + "\" must be an array";
        return false;
    }
    for (const Json& piece : object[key])
    {
        if (!piece.is_object() || !piece.contains("id") || !piece["id"].is_number_integer())
        {
            error = std::string("a piece of \"") + key + "\" without an id";
            return false;
        }
        out.push_back(piece);
    }
    // The duplicate check below compares neighbours and so depends on this sort: the ids 7, 3, 7
    // become 3, 7, 7 and are refused.
    std::stable_sort(out.begin(), out.end(),
                     [](const Json& a, const Json& b) { return a["id"].get<long long>() < b["id"].get<long long>(); });
    for (std::size_t i = 1; i < out.size(); ++i)
    {
        if (out[i]["id"] == out[i - 1]["id"])
        {
            error = std::string("two pieces of \"") + key + "\" with the id " + out[i]["id"].dump();
            return false;
        }
    }
    return true;
}

bool Entry(const Json& in, Json& out, std::string& error)
{
    out = Json::object();
    // Copies just these keys when present. Those that need a default or a conversion are handled
    // one by one below, and a key that is neither is dropped without an error.
    for (const char* key : {"checkTree", "actionTree", "index", "joinIndex", "orderIndex", "customAttenuation", "name"})
    {
        if (in.contains(key))
            out[key] = in[key];
    }
    // An entry that says nothing gets a threshold of 50 and a joinIndex of -1. Zero would not do
    // as the missing joinIndex, because it is a number a source can give as well.
    out["autonomyThreshold"] = in.value("autonomyThreshold", 50);
    if (!in.contains("joinIndex"))
        out["joinIndex"] = -1;
    unsigned int flags = 0;
    if (in.contains("flags"))
    {
        // Flags may be a list, whose items are joined, or a single name or number. An item of the
        // list may itself be a number, so names and raw bits can be mixed.
        if (in["flags"].is_array())
        {
            for (const Json& name : in["flags"])
            {
                unsigned int bit = 0;
                if (!Named(name, FlagBits(), bit, error))
                    return false;
                flags |= bit;
            }
        }
        else if (!Named(in["flags"], FlagBits(), flags, error))
            return false;
    }
    out["flags"] = flags;
    static const std::map<std::string, unsigned int> kinds = {
        {"custom", 0}, {"none", 1}, {"low", 2}, {"moderate", 3}, {"high", 4}};
    // Stands for "moderate" when the source gives no attenuation.
    unsigned int attenuation = 3;
    if (in.contains("attenuation") && !Named(in["attenuation"], kinds, attenuation, error))
        return false;
    out["attenuation"] = attenuation;
    if (in.contains("activation"))
    {
        const Json& area = in["activation"];
        // Packs the area into 32 bits: x in bits 0 to 3, y in bits 4 to 7, then up to four extents
        // of six bits from bit 8. With x 1, y 2 and extents [3] the word is 0x1 | 0x20 | 0x300 =
        // 0x321. Larger values lose their high bits, so an x of 17 is stored as 1.
        unsigned int word = (area.value("x", 0u) & 0xF) | (area.value("y", 0u) & 0xF) << 4;
        if (area.contains("extents"))
        {
            for (std::size_t i = 0; i < 4 && i < area["extents"].size(); ++i)
                word |= (area["extents"][i].get<unsigned int>() & 0x3F) << (8 + 6 * i);
        }
        out["activation"] = word;
    }
    // Ads are passed on as written; an entry without them still gets an empty list.
    out["ads"] = Json::array();
    for (const Json& ad : in.value("ads", Json::array()))
        out["ads"].push_back(ad);
    return true;
}

bool Slot(const Json& in, Json& out, std::string& error)
{
    // Starts from the defaults, which the loop then overwrites with whatever the source gives.
    // Keys other than type and multipliers are copied under their own name.
    out = Json{{"type", -1},        {"furtherValue", -1}, {"minDistance", 16}, {"optimalDistance", 16},
               {"maxDistance", 16}, {"rate", 0.1875},     {"facing", -2},      {"resolution", 16}};
    for (const auto& [key, value] : in.items())
    {
        if (key == "multipliers")
        {
            // Spreads the list over numbered columns: [1, 2] sets multiplier0 and multiplier1 and
            // leaves multiplier2 out. Items after the third are ignored.
            for (std::size_t i = 0; i < 3 && i < value.size(); ++i)
                out["multiplier" + std::to_string(i)] = value[i];
        }
        else if (key != "type")
            out[key] = value;
    }
    static const std::map<std::string, unsigned int> types = {{"object", 0}, {"sprite", 1}, {"routing", 3}};
    if (in.contains("type"))
    {
        unsigned int type = 0;
        if (!Named(in["type"], types, type, error))
            return false;
        // Goes through short to bring back a negative type: a source value of -1 comes out of
        // Named as 0xFFFFFFFF and becomes -1 again here.
        out["type"] = static_cast<int>(static_cast<short>(type));
    }
    return true;
}

bool ObjectRow(const Json& object, Json& row, std::string& error)
{
    // The name is checked before anything else because the failure message at the end of this
    // function puts it in front.
    if (!object.is_object() || !object.contains("name") || !object["name"].is_string())
    {
        error = "an object without a name";
        return false;
    }
    row = Json::object();
    row["name"] = object["name"];
    // Must be a string, as the tree set is given by name; a number makes the get throw.
    if (object.contains("treeSet"))
        row["treeSet"] = ResourceId(object["treeSet"].get<std::string>());
    if (object.contains("characterRow"))
        row["characterRow"] = object["characterRow"];
    if (object.contains("semiGlobal"))
        row["semiGlobal"] = object["semiGlobal"];
    std::vector<Json> pieces;
    // Reads the pieces under key, converts them in id order and stores the list under field, which
    // is sometimes a different name, as with slots and slotLists. The row gets the list after the
    // last piece has converted, and a kind missing from the source is stored as an empty list.
    auto each = [&](const char* key, const char* field, auto convert) {
        if (!SortedById(object, key, pieces, error))
            return false;
        Json list = Json::array();
        for (const Json& piece : pieces)
        {
            Json converted;
            if (!convert(piece, converted))
                return false;
            list.push_back(std::move(converted));
        }
        row[field] = std::move(list);
        return true;
    };
    // Makes a converter that keeps the id and one list, using [] if the list is missing. It holds
    // the key as a pointer, which is fine for the string literals passed below.
    auto copyIdAnd = [](const char* key) {
        return [key](const Json& in, Json& out) {
            out = Json{{"id", in["id"]}, {key, in.value(key, Json::array())}};
            return true;
        };
    };
    // The chain stops at the first kind that fails, so the message in error is that kind's and is
    // not overwritten by a later one.
    const bool ok =
        each("definitions", "definitions", [&](const Json& in, Json& out) { return Definition(in, out, error); }) &&
        each("stringSets", "stringSets", copyIdAnd("strings")) &&
        each("locStringSets", "locStringSets", copyIdAnd("strings")) &&
        each("propTables", "propTables", copyIdAnd("props")) &&
        each("sounds", "sounds",
             [&](const Json& in, Json& out) {
                 out = Member("id", in["id"]);
                 // A sound may be named or given as a number; the name is turned into its resource
                 // id and the number is kept.
                 if (in.contains("sound"))
                     out["sound"] =
                         in["sound"].is_string() ? Json(ResourceId(in["sound"].get<std::string>())) : in["sound"];
                 return true;
             }) &&
        each("constants", "constants",
             [](const Json& in, Json& out) {
                 out = Json{{"id", in["id"]}, {"values", Json::array()}};
                 // Plain numbers of the source are wrapped one by one: [5, 6] becomes [{"value":
                 // 5}, {"value": 6}].
                 for (const Json& v : in.value("values", Json::array()))
                     out["values"].push_back(Member("value", v));
                 return true;
             }) &&
        each("treeTables", "treeTables",
             [&](const Json& in, Json& out) {
                 out = Json{
                     {"id", in["id"]}, {"prefixCheckTree", in.value("prefixCheckTree", 0)}, {"entries", Json::array()}};
                 // Held in a variable so that begin and end below come from the same object;
                 // value() returns a new copy on every call.
                 const Json listed = in.value("entries", Json::array());
                 std::vector<Json> entries(listed.begin(), listed.end());
                 // The entries are searched by their index.
                 std::stable_sort(entries.begin(), entries.end(), [](const Json& a, const Json& b) {
                     return a.value("index", 0) < b.value("index", 0);
                 });
                 for (const Json& entry : entries)
                 {
                     Json converted;
                     if (!Entry(entry, converted, error))
                         return false;
                     out["entries"].push_back(std::move(converted));
                 }
                 return true;
             }) &&
        each("slots", "slotLists",
             [&](const Json& in, Json& out) {
                 out = Json{{"id", in["id"]}, {"slots", Json::array()}};
                 // Slots stay in the order given, unlike the tree entries above.
                 for (const Json& slot : in.value("slots", Json::array()))
                 {
                     Json converted;
                     if (!Slot(slot, converted, error))
                         return false;
                     out["slots"].push_back(std::move(converted));
                 }
                 return true;
             }) &&
        each("catalog", "catalog",
             [](const Json& in, Json& out) {
                 out = Member("id", in["id"]);
                 for (const char* key : {"name", "description", "shortName"})
                 {
                     if (in.contains(key))
                         out[key] = in[key];
                 }
                 return true;
             }) &&
        each("floatConstants", "floatConstants",
             [](const Json& in, Json& out) {
                 // Kept in the order given: lookups take the first of a name.
                 out = Json{{"id", in["id"]}, {"items", Json::array()}};
                 // A constant must have both a name and a value, since at() throws when one is
                 // missing.
                 for (const Json& item : in.value("constants", Json::array()))
                     out["items"].push_back(Json{{"name", item.at("name")}, {"value", item.at("value")}});
                 return true;
             }) &&
        each("animTables", "animTables",
             [](const Json& in, Json& out) {
                 out = Json{{"id", in["id"]}, {"entries", Json::array()}};
                 for (const Json& anim : in.value("anims", Json::array()))
                     out["entries"].push_back(
                         Member("anim", anim.is_string() ? Json(ResourceId(anim.get<std::string>())) : anim));
                 return true;
             }) &&
        each("functionTables", "fnTables", [&](const Json& in, Json& out) {
            out = Member("id", in["id"]);
            for (const char* part : {"trees", "checkTrees"})
            {
                // Kept in a variable because items() refers to the object it is called on and the
                // loop needs that object alive.
                const Json listed = in.value(part, Json::object());
                for (const auto& [entry, tree] : listed.items())
                {
                    const int n = std::atoi(entry.c_str());
                    // The key must be an entry number in its plain decimal form and below
                    // kEntryCount; "01" fails because it differs from "1".
                    if (n < 0 || n >= static_cast<int>(ObjFnDataLayout::kEntryCount) || std::to_string(n) != entry)
                    {
                        error = "no entry point \"" + entry + "\"";
                        return false;
                    }
                    // The first letter tells the two parts apart: trees {"2": 5} sets tree2 to 5,
                    // and checkTrees {"2": 7} sets check2 to 7. Entries not listed get no key.
                    out[(part[0] == 't' ? "tree" : "check") + entry] = tree;
                }
            }
            return true;
        });
    // Puts the object's name in front, so the message reads like: Lamp: no entry point "99x".
    if (!ok)
        error = object["name"].get<std::string>() + ": " + error;
    return ok;
}

} // namespace

bool ObjectSourceToTables(const std::string& source, std::string& tables, std::string& error)
{
    // With exceptions turned off, malformed text comes back as a discarded value and is reported
    // here. Wrong types met further down still throw.
    const Json document = Json::parse(source, nullptr, false);
    if (document.is_discarded() || !document.is_object())
    {
        error = "not a JSON object";
        return false;
    }
    Json resFiles = ResFileTable();
    // A document without objects is accepted and gives an empty table, and so do missing props or
    // extensions.
    for (const Json& object : document.value("objects", Json::array()))
    {
        Json row;
        if (!ObjectRow(object, row, error))
            return false;
        resFiles["rows"].push_back(std::move(row));
    }
    Json props = Json::object();
    props["name"] = "PropRef";
    props["fields"] = Fields(PropRefRowLayout::kFields);
    props["rows"] = Json::array();
    // The loop takes a copy, as the document is const and named models are replaced in place. An
    // id that is already a number is left as it is.
    for (Json prop : document.value("props", Json::array()))
    {
        // A model may be named: the prop keeps its resource id.
        for (const char* key : {"id", "adultId"})
            if (prop.contains(key) && prop[key].is_string())
                prop[key] = ResourceId(prop[key].get<std::string>());
        props["rows"].push_back(std::move(prop));
    }
    Json extensions = Json::object();
    extensions["name"] = "ObjExtension";
    extensions["rowSize"] = ObjDefinitionExtensionLayout::kSize;
    extensions["fields"] = Fields(ObjDefinitionExtensionLayout::kFields);
    extensions["rows"] = Json::array();
    for (Json extension : document.value("extensions", Json::array()))
    {
        // Models, effects, animations, shaders, the character and the
        // catalogue picture may be named: the record keeps their resource ids.
        if (extension.contains("animDefs"))
        {
            // The list is rebuilt from changed copies and then put back in place of the old one,
            // so the other keys of an animation definition are carried along unchanged.
            Json defs = Json::array();
            for (Json def : extension["animDefs"])
            {
                for (const char* key : {"model", "effect", "animation", "searchShader", "shader"})
                    if (def.contains(key) && def[key].is_string())
                        def[key] = ResourceId(def[key].get<std::string>());
                defs.push_back(std::move(def));
            }
            extension["animDefs"] = std::move(defs);
        }
        // These two keys sit on the extension itself, apart from the shader that a single
        // animation definition can have.
        for (const char* key : {"character", "shader"})
            if (extension.contains(key) && extension[key].is_string())
                extension[key] = ResourceId(extension[key].get<std::string>());
        extensions["rows"].push_back(std::move(extension));
    }
    Json compiled = Json::object();
    compiled["records"] = Records();
    compiled["tables"] = Json::array({resFiles, props, extensions});
    // The output is assigned at the very end, so a caller's string is unchanged when an object is
    // refused.
    tables = compiled.dump();
    return true;
}

bool CompileObjectDatabase(const std::string& source, Bytes& image, std::string& error)
{
    std::string tables;
    try
    {
        // The second step runs only if the first succeeded; either one leaves its message in
        // error.
        return ObjectSourceToTables(source, tables, error) && CompileCompactTables(tables, image, error);
    }
    catch (const std::exception& e)
    {
        // A value of the wrong kind somewhere in the source.
        error = e.what();
        return false;
    }
}

bool ListObjectGuids(const std::string& source, std::map<std::string, std::uint32_t>& guids, std::string& error)
{
    try
    {
        // Parses with exceptions on, so malformed text lands in the handler below with the
        // parser's own message.
        const Json json = Json::parse(source);
        // No objects is a success. The map is not cleared, so entries from an earlier call stay
        // and several sources can be gathered in one map.
        if (!json.contains("objects"))
            return true;
        for (const Json& object : json.at("objects"))
        {
            // Objects without a name or a definition are passed over silently, because this
            // listing is not the place where the source is validated.
            if (!object.contains("name") || !object.contains("definitions") || object.at("definitions").empty())
                continue;
            // Takes the first definition in source order, not the one with the lowest id, and
            // stores 0 if it has no "guid" key. When two objects share a name, the later one
            // replaces the earlier.
            guids[object.at("name").get<std::string>()] =
                object.at("definitions").at(0).value("guid", std::uint32_t{0});
        }
        return true;
    }
    catch (const std::exception& e)
    {
        error = e.what();
        return false;
    }
}

} // namespace tavsdisc
