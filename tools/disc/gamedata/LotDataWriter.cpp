/*
 * Builds the compiler source of the lot tables as JSON documents and returns them as text.
 * LotDataSource writes the lots, LotTuningSource the time slices and venues, and LotTablesSource
 * joins the outputs of both into one "tables" list. In each table the keys of a row have to match
 * the names in its field list, while the layout types supply the offsets. The ordered JSON type
 * keeps members in the order they are written here.
 */
#include "tools/disc/gamedata/LotDataWriter.h"

#include "level/lots/LotTableLayouts.h"

#include <nlohmann/json.hpp>

namespace tavsdisc
{
namespace
{

using Json = nlohmann::ordered_json;

Json Field(const char* name, const char* type, unsigned int offset)
{
    return Json{{"name", name}, {"type", type}, {"offset", offset}};
}

} // namespace

std::string LotDataSource(const std::vector<LotDataSourceRow>& rows)
{
    using L = LotDataLayout;
    // The type names state how wide a column is at its offset, so a changed layout member needs
    // its type changed here as well as its offset in the layout.
    Json fields = Json::array(
        {Field("nameKey", "string", L::kNameKey), Field("descriptionKey", "string", L::kDescriptionKey),
         Field("shader", "u32", L::kShaderID), Field("terrainPrice", "i32", L::kTerrainPrice),
         Field("chunk", "string", L::kChunkName), Field("x", "u32", L::kOffsetX), Field("y", "u32", L::kOffsetY),
         Field("width", "u32", L::kWidth), Field("height", "u32", L::kHeight), Field("kind", "string", L::kKind),
         Field("access", "string", L::kAccess), Field("edit", "string", L::kEdit), Field("lotKind", "i32", L::kLotKind),
         Field("originX", "u32", L::kOriginX), Field("originY", "u32", L::kOriginY)});
    Json list = Json::array();
    // One row per lot, in the order given; an empty vector gives a table with its fields and no
    // rows.
    for (const LotDataSourceRow& r : rows)
        list.push_back(Json{{"nameKey", r.name},
                            {"descriptionKey", r.description},
                            {"shader", r.shader},
                            {"terrainPrice", r.terrainPrice},
                            {"chunk", r.chunk},
                            {"x", r.x},
                            {"y", r.y},
                            {"width", r.width},
                            {"height", r.height},
                            {"kind", r.kind},
                            {"access", r.access},
                            {"edit", r.edit},
                            {"lotKind", r.lotKind},
                            {"originX", r.originX},
                            {"originY", r.originY}});
    Json table{{"name", L::kTable}, {"named", false}, {"rowSize", L::kSize}, {"fields", fields}, {"rows", list}};
    // The dump throws if one of the strings is not valid UTF-8.
    return Json{{"tables", Json::array({table})}}.dump();
}

std::string LotTablesSource(const std::vector<LotDataSourceRow>& rows, const std::vector<unsigned int>& slices,
                            const std::vector<VenueTuningSourceRow>& venues)
{
    // Both sources are whole documents, so they are parsed again and the tuning tables appended to
    // the first list. The result holds the lots, then the time slices, then the venues.
    Json all = Json::parse(LotDataSource(rows));
    const Json tuning = Json::parse(LotTuningSource(slices, venues));
    for (const Json& table : tuning["tables"])
        all["tables"].push_back(table);
    return all.dump();
}

std::string LotTuningSource(const std::vector<unsigned int>& slices, const std::vector<VenueTuningSourceRow>& rows)
{
    using V = VenuesTuningLayout;
    Json sliceRows = Json::array();
    // The times are written as given, neither sorted nor checked: half past seven arrives as 730
    // and stays 730.
    for (unsigned int time : slices)
        sliceRows.push_back(Json{{"time", time}});
    Json sliceTable{{"name", TimeSlicesLayout::kTable},
                    {"named", false},
                    {"rowSize", TimeSlicesLayout::kSize},
                    {"fields", Json::array({Field("time", "u32", 0)})},
                    {"rows", sliceRows}};
    Json fields =
        Json::array({Field("minPopulation", "u8", V::kMinPopulation), Field("maxPopulation", "u8", V::kMaxPopulation),
                     Field("insidePopulation", "u16", V::kInsidePopulation)});
    // Modifiers are 16-bit columns lying side by side, hence two bytes apart: m0 is at kModifiers
    // and m3 six bytes further.
    for (unsigned int m = 0; m < V::kModifierCount; ++m)
        fields.push_back(Field(("m" + std::to_string(m)).c_str(), "i16", V::kModifiers + 2 * m));
    Json venueRows = Json::array();
    for (const VenueTuningSourceRow& r : rows)
    {
        Json row{{"minPopulation", r.minPopulation},
                 {"maxPopulation", r.maxPopulation},
                 {"insidePopulation", r.insidePopulation}};
        // An index outside the table's columns is skipped, because a key such as m99 would have no
        // field to match. If an index is listed twice, the later value replaces the earlier one.
        for (const auto& [index, value] : r.modifiers)
            if (index < V::kModifierCount)
                row["m" + std::to_string(index)] = value;
        venueRows.push_back(row);
    }
    Json venueTable{
        {"name", V::kTable}, {"named", false}, {"rowSize", V::kSize}, {"fields", fields}, {"rows", venueRows}};
    return Json{{"tables", Json::array({sliceTable, venueTable})}}.dump();
}

} // namespace tavsdisc
