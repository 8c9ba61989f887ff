/*
 * Builds the JSON source text of the lighting tables in two halves that have to agree: a record
 * description giving the type and offset of each field, and rows holding the values under the same
 * field names. LightingTablesJson assembles both in an ordered JSON value, so keys come out in the
 * order they are written here, while Field and Colour make the small repeated pieces. Nothing is
 * kept between calls.
 */
#include "tools/disc/level/LightingWriter.h"

#include <nlohmann/json.hpp>

namespace tavsdisc
{

namespace
{

using Json = nlohmann::ordered_json;

Json Field(const char* name, const char* type, unsigned offset)
{
    return Json{{"name", name}, {"type", type}, {"offset", offset}};
}

// Takes the components in turn and starts over after the third: 2 values give x, y and 4 give x,
// y, z, x. A count of 0 gives an empty list.
Json Colour(const EVec3& c, unsigned values = 3)
{
    Json out = Json::array();
    const float parts[3] = {c.x, c.y, c.z};
    for (unsigned i = 0; i < values; ++i)
        out.push_back(parts[i % 3]);
    return out;
}

} // namespace

std::string LightingTablesJson(const std::vector<LightingRowSource>& rows)
{
    using E = lightingformat::LightingEntryLayout;
    using S = lightingformat::LightingSequenceLayout;
    // A field added here needs a value of the same name in the rows below, and the other way
    // round; only the spelling ties the two lists together.
    const Json record{
        {"name", E::kRecord},
        {"size", E::kSize},
        {"fields",
         Json::array({Field("time", "f32", E::kTime), Field("flags", "u32", E::kFlags),
                      Field("ambientColour", "vector:f32", E::kAmbientColour),
                      Field("ambientIntensity", "f32", E::kAmbientIntensity),
                      Field("ambient2Colour", "vector:f32", E::kAmbient2Colour),
                      Field("ambient2Intensity", "f32", E::kAmbient2Intensity),
                      Field("pointLightDimmer", "f32", E::kPointLightDimmer),
                      Field("sunElevation", "f32", E::kSunElevation), Field("sunAzimuth", "f32", E::kSunAzimuth),
                      Field("sunColour", "vector:f32", E::kSunColour), Field("sunIntensity", "f32", E::kSunIntensity),
                      Field("moonElevation", "f32", E::kMoonElevation), Field("moonAzimuth", "f32", E::kMoonAzimuth),
                      Field("moonColour", "vector:f32", E::kMoonColour),
                      Field("moonIntensity", "f32", E::kMoonIntensity), Field("skyColour", "vector:f32", E::kSkyColour),
                      Field("skyIntensity", "f32", E::kSkyIntensity),
                      Field("skyAmbientColour", "vector:f32", E::kSkyAmbientColour),
                      Field("skyAmbientIntensity", "f32", E::kSkyAmbientIntensity)})}};
    Json tableRows = Json::array();
    for (const LightingRowSource& row : rows)
    {
        Json entries = Json::array();
        // The sky's four values sit in the nested e.sky but are written flat, under the names the
        // record gives them. Only the sun's colour takes the row's own count.
        for (const Level::LightingEntry& e : row.entries)
            entries.push_back(Json{{"time", e.time},
                                   {"flags", e.flags},
                                   {"ambientColour", Colour(e.ambientColour)},
                                   {"ambientIntensity", e.ambientIntensity},
                                   {"ambient2Colour", Colour(e.ambient2Colour)},
                                   {"ambient2Intensity", e.ambient2Intensity},
                                   {"pointLightDimmer", e.pointLightDimmer},
                                   {"sunElevation", e.sunElevation},
                                   {"sunAzimuth", e.sunAzimuth},
                                   {"sunColour", Colour(e.sunColour, row.sunColourValues)},
                                   {"sunIntensity", e.sunIntensity},
                                   {"moonElevation", e.moonElevation},
                                   {"moonAzimuth", e.moonAzimuth},
                                   {"moonColour", Colour(e.moonColour)},
                                   {"moonIntensity", e.moonIntensity},
                                   {"skyColour", Colour(e.sky.directionalColour)},
                                   {"skyIntensity", e.sky.directionalIntensity},
                                   {"skyAmbientColour", Colour(e.sky.ambientColour)},
                                   {"skyAmbientIntensity", e.sky.ambientIntensity}});
        tableRows.push_back(Json{{"name", row.name}, {"entries", entries}});
    }
    // The record's name is spelled out inside the field's type, so it has to stay equal to
    // E::kRecord.
    const Json table{{"name", S::kTable},
                     {"rowSize", S::kSize},
                     {"fields", Json::array({Field("entries", "vector:record:LightingEntry", S::kEntries)})},
                     {"rows", tableRows}};
    // dump without arguments writes compact text on one line; a number that is not finite comes
    // out as null.
    return Json{{"records", Json::array({record})}, {"tables", Json::array({table})}}.dump();
}

} // namespace tavsdisc
