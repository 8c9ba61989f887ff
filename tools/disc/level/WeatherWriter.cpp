/*
 * Turns weather sources into the data the program loads, in two separate halves. The first half
 * reads the text of the four weather states into a WeatherEffectsDesc, packs that as little-endian
 * 32-bit words and can print such bytes as text again; both directions go by the same kEntryValues
 * table, which ties a statement's name to its words. The second half builds a JSON document in
 * which records and tables carry their field layouts next to the rows. No state is kept between
 * calls, so the only order to respect is that a desc must be filled before it is written.
 */
#include "tools/disc/level/WeatherWriter.h"

#include "level/weather/WeatherFormat.h"
#include "tools/disc/LineReader.h"

#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>

namespace tavsdisc
{
namespace
{

using namespace weatherformat;
using Json = nlohmann::ordered_json;

// The index is the state's type number: the compiler demands the states in this order, and the
// describer looks names up by the type it reads. Moving a name changes which number it stands for.
const char* const kStateNames[kBlockCount] = {"clear", "hurricane", "rainy", "stormy"};

// Copies the float's bits without converting the number, because an entry holds its time and its
// floats in one array of 32-bit words. 1.0f becomes 0x3F800000, where a plain cast would give 1.
std::uint32_t FloatWord(float value)
{
    std::uint32_t word;
    std::memcpy(&word, &value, sizeof word);
    return word;
}

float WordFloat(std::uint32_t word)
{
    float value;
    std::memcpy(&value, &word, sizeof value);
    return value;
}

// Shifting fixes the byte order whatever the host's own is: 0x3F800000 goes out as 00 00 80 3F.
void PutLE(Bytes& out, std::uint32_t value)
{
    for (int b = 0; b < 4; ++b)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * b)));
}

// The caller must have made sure that four bytes can be read at p. Each byte is widened to
// unsigned before its shift, since a byte of 0x80 or more moved up by 24 would not fit a signed
// int.
std::uint32_t GetLE(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// "HH:MM" or "HH:MM:SS" within one day.
bool ParseTime(const std::string& text, std::uint32_t& seconds)
{
    // s starts at zero because "HH:MM" converts only two numbers and leaves it alone.
    unsigned h = 0, m = 0, s = 0;
    char tail = 0;
    // The number of conversions tells the forms apart: 2 for hours and minutes, 3 with seconds. A
    // character straight after the seconds fills tail, makes it 4 and so refuses the text.
    const int n = std::sscanf(text.c_str(), "%u:%u:%u%c", &h, &m, &s, &tail);
    if (n == 2 || n == 3)
    {
        if (h > 23 || m > 59 || s > 59)
            return false;
        // "06:30:15" gives 21600 + 1800 + 15 = 23415. With the limits above, the largest result is
        // 86399, and seconds is left unwritten when the time is refused.
        seconds = h * 3600 + m * 60 + s;
        return true;
    }
    return false;
}

// Describes one column of a record or table. The rows built further down use the same names as
// their keys, so a field renamed here has to be renamed in its rows as well.
Json Field(const char* name, const char* type, unsigned offset)
{
    return Json{{"name", name}, {"type", type}, {"offset", offset}};
}

Json Floats(const std::vector<float>& values)
{
    // Starting from an explicit array matters for an empty vector: a default Json would stay null
    // and be written as null instead of [].
    Json list = Json::array();
    for (float v : values)
        list.push_back(v);
    return list;
}

} // namespace

// Builds an entry straight from numbers, without the text. The time goes in as a plain integer and
// the rest as float bits; a word not assigned here stays zero.
WeatherEffectsDesc::Entry WeatherEntry(std::uint32_t time, float fogIntensity, float fogStart, float fogEnd,
                                       float bloomAmp, float bloomThreshold, float frameAmp)
{
    WeatherEffectsDesc::Entry entry{};
    entry[kTime] = time;
    entry[kFogIntensity] = FloatWord(fogIntensity);
    entry[kFogStart] = FloatWord(fogStart);
    entry[kFogEnd] = FloatWord(fogEnd);
    entry[kBloomAmp] = FloatWord(bloomAmp);
    entry[kBloomThreshold] = FloatWord(bloomThreshold);
    entry[kFrameAmp] = FloatWord(frameAmp);
    return entry;
}

// Reads statements that nest by order alone: "state" opens a block, "at" opens an entry in the
// last block, and a value line fills the last entry. Everything is gathered in a local desc, so
// the caller's desc stays as it was when a line is refused.
bool CompileWeatherEffectsText(const std::string& text, WeatherEffectsDesc& desc, std::string& error)
{
    WeatherEffectsDesc read;
    LineReader lines(text, LineReader::Comments::kFromHash);
    while (lines.Next())
    {
        const std::string& first = lines.First();
        if (first == "state")
        {
            std::string name;
            lines.Words() >> name;
            // The type is the number of blocks read so far, so the first state gets 0 and has to
            // be "clear". The bound is tested before the number indexes kStateNames.
            const int type = static_cast<int>(read.blocks.size());
            if (type >= kBlockCount)
                return lines.Fail(error, "a fifth state; the file holds four");
            // This also catches a repeated state, and a "state" line without a name, which leaves
            // name empty and matches nothing.
            if (name != kStateNames[type])
                return lines.Fail(error, "state \"" + name + "\" where \"" + kStateNames[type] +
                                             "\" comes: the states go in type order");
            read.blocks.push_back(WeatherEffectsDesc::Block{type, {}});
        }
        else if (first == "at")
        {
            if (read.blocks.empty())
                return lines.Fail(error, "an entry before the first state");
            std::string time;
            lines.Words() >> time;
            std::uint32_t seconds = 0;
            if (!ParseTime(time, seconds))
                return lines.Fail(error, "\"" + time + "\" is not a time of day (HH:MM or HH:MM:SS)");
            auto& entries = read.blocks.back().entries;
            // Times must rise strictly within a state, so a second entry at the same time is
            // refused too. Only the current block is looked at, so the next state may start again
            // from 00:00.
            if (!entries.empty() && seconds <= entries.back()[kTime])
                return lines.Fail(error, "the entry at " + time + " does not come after the one before");
            // Values the text leaves out stay zero, and an all-zero word is also the float 0.0.
            WeatherEffectsDesc::Entry entry{};
            entry[kTime] = seconds;
            entries.push_back(entry);
        }
        else
        {
            // Any other word must be a value's name from kEntryValues. The loop takes v by
            // reference so that value points into the table itself and outlives the loop.
            const EntryValue* value = nullptr;
            for (const EntryValue& v : kEntryValues)
                if (first == v.name)
                    value = &v;
            if (!value)
                return lines.Fail(error, "unknown statement \"" + first + "\"");
            // The blocks are tested first because back() on an empty vector is undefined. A new
            // state starts without entries, so a value line needs an "at" after each "state".
            if (read.blocks.empty() || read.blocks.back().entries.empty())
                return lines.Fail(error, "\"" + first + "\" outside an entry");
            WeatherEffectsDesc::Entry& entry = read.blocks.back().entries.back();
            for (unsigned i = 0; i < value->count; ++i)
            {
                float number = 0.0f;
                if (!(lines.Words() >> number))
                    return lines.Fail(error, "\"" + first + "\" wants " + std::to_string(value->count) + " numbers");
                // A value with several numbers fills neighbouring words: with word 2 and count 3
                // it would write words 2, 3 and 4. Naming the same value twice in an entry
                // overwrites the earlier numbers.
                entry[value->word + i] = FloatWord(number);
            }
            // One more word is tried after the wanted count, so a surplus number is an error and
            // is not dropped silently.
            std::string more;
            if (lines.Words() >> more)
                return lines.Fail(error, "\"" + first + "\" wants " + std::to_string(value->count) + " numbers");
        }
    }
    // A fifth state was refused above, so this can only mean too few. A state with no entries
    // passes and is written with a count of 0.
    if (read.blocks.size() != kBlockCount)
    {
        error = "the file holds " + std::to_string(read.blocks.size()) + " states, four are needed";
        return false;
    }
    desc = std::move(read);
    return true;
}

// Each block becomes its type, its entry count and then the words of its entries. The number of
// blocks is not written, and the desc is not checked here: blocks go out in the order and number
// they have, so a hand-built desc must already hold the four states in type order.
Bytes WriteWeatherEffects(const WeatherEffectsDesc& desc)
{
    Bytes out;
    for (const WeatherEffectsDesc::Block& block : desc.blocks)
    {
        PutLE(out, static_cast<std::uint32_t>(block.type));
        PutLE(out, static_cast<std::uint32_t>(block.entries.size()));
        for (const WeatherEffectsDesc::Entry& entry : block.entries)
            for (std::uint32_t word : entry)
                PutLE(out, word);
    }
    return out;
}

// The text is copied unchanged and not parsed, then closed with a zero byte; an empty text gives
// that single byte.
Bytes WriteMidLotWeather(const std::string& text)
{
    Bytes out(text.begin(), text.end());
    out.push_back(0);
    return out;
}

// The reverse of WriteWeatherEffects, printing the statements the compiler reads, with notes after
// '#'.
std::string DescribeWeatherEffects(const unsigned char* data, std::size_t size)
{
    std::string out;
    char line[160];
    std::size_t at = 0;
    // The bytes left are tested as size - at before each read. at only advances by what was just
    // found to be there, so it never passes size and the unsigned subtraction cannot wrap.
    for (int block = 0; block < kBlockCount && size - at >= 8; ++block)
    {
        const std::uint32_t type = GetLE(data + at);
        const std::uint32_t count = GetLE(data + at + 4);
        at += 8;
        // The name follows the type stored in the data, not the block's position, so blocks in
        // another order show as such. An unknown type prints "?", which the compiler would refuse.
        std::snprintf(line, sizeof line, "state %s  # type %u, %u entries\n",
                      type < kBlockCount ? kStateNames[type] : "?", type, count);
        out += line;
        // count comes from the data and may promise more than is there, so the loop also ends when
        // less than a whole entry is left.
        for (std::uint32_t i = 0; i < count && size - at >= kEntryBytes; ++i, at += kEntryBytes)
        {
            const std::uint32_t time = GetLE(data + at);
            // 23415 prints as 06:30:15. A time of 90000 prints as 25:00:00 with the note, and
            // ParseTime would not take that back; the % 100 holds the hours to two digits.
            std::snprintf(line, sizeof line, "at %02u:%02u:%02u%s\n", time / 3600 % 100, time / 60 % 60, time % 60,
                          time >= 86400 ? "  # past the end of the day" : "");
            out += line;
            for (const EntryValue& v : kEntryValues)
            {
                out += std::string("  ") + v.name;
                for (unsigned k = 0; k < v.count; ++k)
                {
                    // %g keeps six significant digits, so 0.1234567 prints as 0.123457 and
                    // compiling the printed text need not give the same bits. Words are counted
                    // from the entry's start: word 2 lies 8 bytes in.
                    std::snprintf(line, sizeof line, " %g",
                                  static_cast<double>(WordFloat(GetLE(data + at + 4 * (v.word + k)))));
                    out += line;
                }
                out += "\n";
            }
        }
    }
    return out;
}

// Builds "records", the layouts of rows nested inside other rows, and "tables", each with its own
// fields and rows. A column of type "vector:record:NAME" refers to a record by name. The ordered
// Json keeps keys in the order they are added here.
std::string WeatherTablesJson(const WeatherTablesSource& source)
{
    using S = WeatherSequenceLayout;
    Json records = Json::array();
    records.push_back(Json{
        {"name", S::kRecord},
        {"size", S::kSize},
        {"fields", Json::array({Field("duration", "i32", S::kDuration), Field("transition", "i32", S::kTransition),
                                Field("wind", "i32", S::kWindLevel), Field("rain", "i32", S::kRainLevel),
                                Field("lightningInterval", "i32", S::kLightningInterval),
                                Field("lightningChance", "f32", S::kLightningChance), Field("gloom", "f32", S::kGloom),
                                Field("cloud", "i32", S::kCloudLevel), Field("fog", "i32", S::kFogLevel)})}});
    using LD = LevelDataLayout;
    // This record and the month and day records are named only by the world table, yet they are
    // written even when that table is left out.
    records.push_back(Json{{"name", LD::kRecord},
                           {"size", LD::kSize},
                           {"fields", Json::array({Field("flags", "u32", LD::kWeatherFlags),
                                                   Field("earthquakeInterval", "i32", LD::kEarthquakeInterval),
                                                   Field("earthquakeChance", "f32", LD::kEarthquakeChance),
                                                   Field("damageFactors", "vector:f32", LD::kDamageFactors),
                                                   Field("sunHeightOffset", "f32", LD::kSunHeightOffset),
                                                   Field("fogOffset", "f32", LD::kFogOffset),
                                                   Field("fogColourOffset", "vector:f32", LD::kFogColourOffset)})}});
    using MD = MonthDataLayout;
    records.push_back(
        Json{{"name", MD::kRecord},
             {"size", MD::kSize},
             {"fields", Json::array({Field("sunrise", "f32", MD::kSunrise), Field("sunset", "f32", MD::kSunset),
                                     Field("sunAngle", "f32", MD::kSunAngle)})}});
    using DD = DayDataLayout;
    records.push_back(Json{
        {"name", DD::kRecord},
        {"size", DD::kSize},
        {"fields", Json::array({Field("moonriseOffset", "f32", DD::kMoonriseOffset),
                                Field("moonAngle", "f32", DD::kMoonAngle), Field("other1", "f32", DD::kOther1),
                                Field("other2", "f32", DD::kOther2), Field("moonPhase", "i32", DD::kMoonPhase)})}});
    Json tables = Json::array();
    Json stateRows = Json::array();
    for (const WeatherStateSource& state : source.states)
    {
        Json steps = Json::array();
        // Steps keep their source order and carry no "name", unlike the rows of a table.
        for (const WeatherStepSource& s : state.steps)
            steps.push_back(Json{{"duration", s.duration},
                                 {"transition", s.transition},
                                 {"wind", s.wind},
                                 {"rain", s.rain},
                                 {"lightningInterval", s.lightningInterval},
                                 {"lightningChance", s.lightningChance},
                                 {"gloom", s.gloom},
                                 {"cloud", s.cloud},
                                 {"fog", s.fog}});
        stateRows.push_back(
            Json{{"name", state.name}, {"steps", steps}, {"weights", state.weights}, {"type", state.type}});
    }
    using WS = WeatherStateLayout;
    tables.push_back(Json{
        {"name", WS::kTable},
        {"rowSize", WS::kSize},
        {"fields", Json::array({Field("steps", "vector:record:WeatherSequence", WS::kSteps),
                                Field("weights", "vector:i32", WS::kMonthlyWeights), Field("type", "i32", WS::kType)})},
        {"rows", stateRows}});
    // Levels are named by position, so the order of source.wind decides which is "Calm". The
    // loop's bound keeps the index inside this array: three levels give three rows, and a sixth
    // would get no row. Rain and fog below work the same way, fog with four names.
    const char* const windNames[5] = {"Calm", "Light", "Moderate", "Heavy", "VeryHeavy"};
    Json windRows = Json::array();
    for (std::size_t i = 0; i < source.wind.size() && i < 5; ++i)
    {
        const WeatherTablesSource::Wind& w = source.wind[i];
        windRows.push_back(Json{{"name", windNames[i]},
                                {"changeInterval", w.changeInterval},
                                {"minSpeed", w.minSpeed},
                                {"maxSpeed", w.maxSpeed},
                                {"speedVariation", w.speedVariation},
                                {"directionVariation", w.directionVariation},
                                {"damage", Floats(w.damage)},
                                {"plantAnimation", w.plantAnimation}});
    }
    using W = WindLevelLayout;
    tables.push_back(Json{
        {"name", W::kTable},
        {"rowSize", W::kSize},
        {"fields",
         Json::array({Field("changeInterval", "i32", W::kChangeInterval), Field("minSpeed", "f32", W::kMinSpeed),
                      Field("maxSpeed", "f32", W::kMaxSpeed), Field("speedVariation", "f32", W::kSpeedVariation),
                      Field("directionVariation", "f32", W::kDirectionVariation),
                      Field("damage", "vector:f32", W::kDamage), Field("plantAnimation", "u32", W::kPlantAnimation)})},
        {"rows", windRows}});
    const char* const rainNames[5] = {"None", "Light", "Moderate", "Heavy", "VeryHeavy"};
    Json rainRows = Json::array();
    for (std::size_t i = 0; i < source.rain.size() && i < 5; ++i)
        rainRows.push_back(Json{{"name", rainNames[i]},
                                {"damage", Floats(source.rain[i].damage)},
                                {"animation", source.rain[i].animation}});
    using R = RainLevelLayout;
    tables.push_back(Json{
        {"name", R::kTable},
        {"rowSize", R::kSize},
        {"fields", Json::array({Field("damage", "vector:f32", R::kDamage), Field("animation", "u32", R::kAnimation)})},
        {"rows", rainRows}});
    const char* const fogNames[4] = {"None", "Light", "Moderate", "Heavy"};
    Json fogRows = Json::array();
    for (std::size_t i = 0; i < source.fog.size() && i < 4; ++i)
        fogRows.push_back(Json{
            {"name", fogNames[i]}, {"intensity", source.fog[i].intensity}, {"colour", Floats(source.fog[i].colour)}});
    using F = FogLevelLayout;
    tables.push_back(Json{
        {"name", F::kTable},
        {"rowSize", F::kSize},
        {"fields", Json::array({Field("intensity", "f32", F::kIntensity), Field("colour", "vector:f32", F::kColour)})},
        {"rows", fogRows}});
    using WSo = WeatherSoundsLayout;
    tables.push_back(Json{{"name", WSo::kTable},
                          {"rowSize", WSo::kSize},
                          {"fields", Json::array({Field("sounds", "vector:u32", WSo::kSounds)})},
                          {"rows", Json::array({Json{{"name", "thunder-near"}, {"sounds", source.thunderNear}},
                                                Json{{"name", "thunder-far"}, {"sounds", source.thunderFar}}})}});
    // Without this flag no world table is written, and the source's levels, months, days,
    // earthquake and rain model values are not used.
    if (source.world)
    {
        Json levels = Json::array();
        for (const WeatherLevelSource& l : source.levels)
            levels.push_back(Json{{"flags", l.flags},
                                  {"earthquakeInterval", l.earthquakeInterval},
                                  {"earthquakeChance", l.earthquakeChance},
                                  {"damageFactors", Floats(l.damageFactors)},
                                  {"sunHeightOffset", l.sunHeightOffset},
                                  {"fogOffset", l.fogOffset},
                                  {"fogColourOffset", Floats(l.fogColourOffset)}});
        Json months = Json::array();
        for (const WeatherTablesSource::Month& m : source.months)
            months.push_back(Json{{"sunrise", m.sunrise}, {"sunset", m.sunset}, {"sunAngle", m.sunAngle}});
        Json days = Json::array();
        // other1 and other2 are not taken from the source; they are written as 0 for each day so
        // that the row has a value for every field of its record.
        for (const WeatherTablesSource::Day& d : source.days)
            days.push_back(Json{{"moonriseOffset", d.moonriseOffset},
                                {"moonAngle", d.moonAngle},
                                {"other1", 0.0f},
                                {"other2", 0.0f},
                                {"moonPhase", d.moonPhase}});
        using WD = WorldDataLayout;
        // The whole world is a single row, with the levels, months and days nested in it as lists
        // of records.
        tables.push_back(Json{{"name", WD::kTable},
                              {"rowSize", WD::kSize},
                              {"fields", Json::array({Field("levels", "vector:record:LevelData", WD::kLevels),
                                                      Field("earthquakeDamage", "vector:f32", WD::kEarthquakeDamage),
                                                      Field("damageDelay", "i32", WD::kDamageDelay),
                                                      Field("rainModel", "u32", WD::kRainModel),
                                                      Field("rainSkeleton", "u32", WD::kRainSkeleton),
                                                      Field("months", "vector:record:MonthData", WD::kMonths),
                                                      Field("days", "vector:record:DayData", WD::kDays)})},
                              {"rows", Json::array({Json{{"name", "World"},
                                                         {"levels", levels},
                                                         {"earthquakeDamage", Floats(source.earthquakeDamage)},
                                                         {"damageDelay", source.damageDelay},
                                                         {"rainModel", source.rainModel},
                                                         {"rainSkeleton", source.rainSkeleton},
                                                         {"months", months},
                                                         {"days", days}}})}});
    }
    // dump() without an indent puts everything on one line. It throws if a string, such as a
    // state's name, is not valid UTF-8, and it writes a NaN or infinite float as null.
    return Json{{"records", records}, {"tables", tables}}.dump();
}

} // namespace tavsdisc
