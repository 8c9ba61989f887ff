/*
 * Walks the object files of the database and writes each one as an indented block: definitions
 * first, then catalogue data, tree tables, slots, function tables, constants, strings and sounds.
 * Some of this is read straight from the file's record. The rest goes through the quick-data
 * loaders, which find a table by the file's identity and a position counted from 1. A table that
 * fails to load is left out and the listing goes on. The helpers all append to one string, so the
 * order of calls is the order of the text.
 */
#include "tools/dump/data/ObjectDump.h"

#include "simulation/base/objectdata/ObjectDataTables.h"
#include "simulation/base/objectdata/ObjectDatabase.h"
#include "simulation/base/objectdata/SlotDescriptor.h"
#include "simulation/base/tree/TreeTable.h"
#include "simulation/objects/catalog/CatalogTables.h"
#include "tools/dump/DumpText.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace
{

using dumptext::Append;

// Turns 16-bit text into plain bytes for printf. Codes below 0x80 are kept and each other unit
// becomes one '?'; null gives an empty string. Both branches step the pointer, without which the
// loop would not end.
std::string Narrow(const unsigned short* text)
{
    std::string out;
    while (text && *text)
        out.push_back(*text < 0x80 ? static_cast<char>(*text++) : (++text, '?'));
    return out;
}

// The position in this list is the bit number, from 0 for "visitors" to 21 for "showIconProgress".
// Inserting or moving a name would mislabel the bits after it.
const char* const kFlagNames[] = {"visitors",
                                  "canJoin",
                                  "immediate",
                                  "allowConsecutive",
                                  "ghosts",
                                  "youngAdults",
                                  "notAdults",
                                  "debugOnly",
                                  "autoFirstSelect",
                                  "visitingPlayers",
                                  "ignorePrefixTree",
                                  "mustRun",
                                  "useCustomActivation",
                                  "teens",
                                  "babies",
                                  "inDemo",
                                  "allowOnSelf",
                                  "allowDynamicAds",
                                  "children",
                                  "elders",
                                  "showSlidingBar",
                                  "showIconProgress"};

// Bits past the end of the name list are printed by number: 0x400001 gives "visitors bit22". No
// bits set gives "-".
std::string Flags(unsigned int flags)
{
    std::string out;
    for (unsigned int bit = 0; bit < 32; ++bit)
    {
        if (!(flags & (1u << bit)))
            continue;
        if (!out.empty())
            out += ' ';
        out += bit < std::size(kFlagNames) ? kFlagNames[bit] : ("bit" + std::to_string(bit));
    }
    return out.empty() ? "-" : out;
}

// The code is unsigned, so the one comparison covers the whole range before it is used as an
// index.
const char* AttenuationName(unsigned int code)
{
    static const char* const names[] = {"custom", "none", "low", "moderate", "high"};
    return code < 5 ? names[code] : "unknown";
}

void TreeTables(std::string& out, unsigned int fileId, const ResFile& record)
{
    // LoadFromIndex counts tables from 1, so the loop runs up to and including the size. Starting
    // at 0 would miss the last table.
    for (unsigned int t = 1; t <= record.TreeTables().size(); ++t)
    {
        // The table lives on the heap under a counted reference. The reference leaves scope at the
        // end of each pass, on the `continue` path too, which is why no delete appears here.
        TreeTableQuickData& table = *new TreeTableQuickData;
        ConsoleAutoRefCount<TreeTableQuickData> hold(&table);
        if (!table.LoadFromIndex(fileId, static_cast<int>(t)))
            continue;
        Append(out, "  tree table %d: %d entries, prefix check tree %d\n", table.GetID(), table.CountEntries(),
               table.GetPrefixCheckTreeID());
        for (int e = 0; e < table.CountEntries(); ++e)
        {
            // GetNthEntry hands back a more general type; the cast reaches the entry's own
            // accessors and its raw record. The raw record is needed for the attenuation code and
            // the advertisements.
            auto* entry = static_cast<TreeTableEntryQuickData*>(table.GetNthEntry(e));
            const TreeTableEntry& raw = entry->GetRecord();
            Append(out, "    entry %d \"%s\": check %d action %d order %d join %d threshold %d%s\n", entry->GetIndex(),
                   Narrow(entry->GetName(false)).c_str(), entry->GetCheckTreeID(), entry->GetActionTreeID(),
                   entry->GetOrderIndex(), entry->GetJoinIndex(), entry->GetAutonomyThreshold(),
                   entry->GetManualOnly() ? " (manual only)" : "");
            Append(out, "      flags 0x%X: %s\n", entry->GetFlags(), Flags(entry->GetFlags()).c_str());
            // Name, code and value are printed together, so a code past the known five can still
            // be told apart when its name is only "unknown".
            Append(out, "      attenuation %s (code 0x%X): %g\n", AttenuationName(raw.GetAttenuationCode()),
                   raw.GetAttenuationCode(), static_cast<double>(entry->GetAttenuationValue(false)));
            // The activation subtile and extents are listed only for entries that have custom
            // activation on.
            if (entry->GetUseCustomActivation())
            {
                int x = 0, y = 0, a = 0, b = 0, c = 0, d = 0;
                entry->GetActivationSubtile(x, y);
                entry->GetActivationExtents(a, b, c, d);
                Append(out, "      activation subtile (%d, %d) extents %d %d %d %d\n", x, y, a, b, c, d);
            }
            const VECTOR<TreeTableAd> ads = raw.Ads();
            for (unsigned int i = 0; i < ads.size(); ++i)
            {
                const TreeTableAd ad = ads[i];
                // The record stores a minimum and a range, so the maximum is their sum as a 16-bit
                // value: minimum -20 with range 100 prints max 80.
                Append(out, "      ad motive %d: personality %d min %d max %d\n", ad.GetMotive(), ad.GetPersonalityAd(),
                       ad.GetMin(), static_cast<short>(ad.GetMin() + ad.GetRange()));
            }
        }
    }
}

// Lists each slot list of a file, again by a position counted from 1. The number printed for the
// list is its own id, which need not equal that position.
void Slots(std::string& out, unsigned int fileId, const ResFile& record)
{
    static const char* const types[] = {"object", "sprite", "type 2", "routing"};
    for (unsigned int l = 1; l <= record.SlotLists().size(); ++l)
    {
        QuickDataSlotDescList list;
        if (!list.LoadFromIndex(fileId, static_cast<int>(l)))
            continue;
        Append(out, "  slot list %d: %d slots\n", list.GetDataID().subId, list.GetNumSlots());
        for (int i = 0; i < list.GetNumSlots(); ++i)
        {
            const SlotDescriptor& s = *list.GetSlot(i);
            // The slot type is signed, so both ends are tested before it picks a name; anything
            // outside 0 to 3 prints "unknown".
            Append(out,
                   "    %s at (%g, %g, %g) flags 0x%X facing %d distances %d/%d/%d rate %g resolution %d shared %d\n",
                   s.type >= 0 && s.type < 4 ? types[s.type] : "unknown", static_cast<double>(s.x),
                   static_cast<double>(s.y), static_cast<double>(s.z), s.flags, s.facing, s.minDistance,
                   s.optimalDistance, s.maxDistance, static_cast<double>(s.rate), s.resolution, s.sharedValue);
        }
    }
}

// The named fields, then any other non-zero field by its byte offset.
void Definition(std::string& out, const ObjDefinition& d)
{
    int x = 0;
    int y = 0;
    // The offsets are fetched for every definition but printed only for a part of a multi-tile
    // group. The master shows its group alone.
    d.GetMultiTileOffsets(x, y);
    Append(out, "  definition %d: GUID 0x%08X type %d", d.GetResID(), d.GetGUID(), d.GetType());
    if (!d.IsSingleTile())
    {
        if (d.IsMasterObject())
            Append(out, " group %d master", d.GetGroupID());
        else
            Append(out, " group %d part (%d, %d)", d.GetGroupID(), x, y);
    }
    // The casts keep the hex to four digits: a negative 16-bit field such as -1 prints 0xFFFF,
    // where sign extension to int would give 0xFFFFFFFF.
    Append(out, " price %d attributes %d/%d array %d footprint 0x%04X flags 0x%04X\n",
           d.Field(ObjDefinition::kPriceOffset), d.Field(ObjDefinition::kAttrCountOffset),
           d.Field(ObjDefinition::kStaticAttrCountOffset), d.Field(ObjDefinition::kArraySizeOffset),
           static_cast<unsigned short>(d.Field(ObjDefinition::kFootprintOffset)),
           static_cast<unsigned short>(d.Field(ObjDefinition::kFlagsOffset)));
    // Most useful when set, so the line is left out when both the catalogue type and the colour
    // parent are zero.
    if (d.GetCatalogType() != 0 || d.GetColourParentGUID() != 0)
        Append(out, "    catalogue type %d colour parent 0x%08X\n", d.GetCatalogType(), d.GetColourParentGUID());
    // Offsets that the named output already accounts for. A field given a name in the lines above
    // belongs here as well, or it would appear a second time among the numbered ones.
    static const unsigned int shown[] = {ObjDefinition::kTypeOffset,      ObjDefinition::kGroupIDOffset,
                                         ObjDefinition::kSubIndexOffset,  ObjDefinition::kPriceOffset,
                                         ObjDefinition::kAttrCountOffset, ObjDefinition::kStaticAttrCountOffset,
                                         ObjDefinition::kArraySizeOffset, ObjDefinition::kFootprintOffset,
                                         ObjDefinition::kFlagsOffset,     ObjDefinition::kCatalogTypeOffset};
    std::string others;
    // The record is scanned as 16-bit fields, hence the step of 2, and the scan stops where the
    // resource id begins.
    for (unsigned int offset = 0; offset < ObjDefinition::kResIDOffset; offset += 2)
    {
        // The GUID and the colour parent are 32-bit values, each filling two of these fields, so
        // the second half at offset + 2 is passed over too.
        if (offset == ObjDefinition::kGUIDOffset || offset == ObjDefinition::kGUIDOffset + 2 ||
            offset == ObjDefinition::kColourParentOffset || offset == ObjDefinition::kColourParentOffset + 2 ||
            std::find(std::begin(shown), std::end(shown), offset) != std::end(shown))
            continue;
        // Only non-zero fields are kept. A value of 7 at offset 30 would print as " [30] 7".
        if (const short value = d.Field(offset))
            others += " [" + std::to_string(offset) + "] " + std::to_string(value);
    }
    if (!others.empty())
        Append(out, "    fields%s\n", others.c_str());
    // The extension is optional and tests false when the definition has none; everything below
    // depends on it.
    if (const ObjDefinitionExtension extension = d.GetExtension())
    {
        Append(out, "    extension record%s%s%s%s%s\n", extension.IsWallMounted() ? ", wall-mounted" : "",
               extension.IsCounterTop() ? ", counter-top" : "", extension.IsSink() ? ", sink" : "",
               extension.IsSwimmingPool() ? ", swimming pool" : "",
               extension.SharesInstance() ? ", multi-tile part" : "");
        if (const unsigned int character = extension.GetCharacterID())
            Append(out, "    character %08x\n", character);
        std::string error;
        std::vector<ObjAnimDef> defs;
        // A refusal is reported in the listing and does not end it. The loop after it prints
        // whatever definitions the list then holds, which may be none.
        if (!extension.GetAnimDefs(defs, &error))
            Append(out, "    refused: %s\n", error.c_str());
        for (const ObjAnimDef& def : defs)
            Append(out, "    anim def model %08x effect %08x animation %08x shader %08x/%08x light %u state %d\n",
                   def.GetModelID(), def.GetEffectID(), def.GetAnimationID(), def.GetSearchShaderID(),
                   def.GetShaderID(), def.GetLight(), def.GetStateID());
        std::vector<float> heights;
        // Three outcomes: a refusal with its reason, a line of heights, or nothing at all when the
        // object has no heights.
        if (!extension.GetLevelHeights(heights, &error))
            Append(out, "    refused: %s\n", error.c_str());
        else if (!heights.empty())
        {
            out += "    level heights";
            for (float height : heights)
                Append(out, " %g", static_cast<double>(height));
            out += '\n';
        }
    }
}

// Prints the catalogue entries, float constants and animation tables, which come directly from the
// record and need neither the file identity nor a loader.
void CatalogueTables(std::string& out, const ResFile& record)
{
    // A text reference may have no key, and %s must not be given null, so a missing key becomes an
    // empty string. What is printed is the key, not the translated text.
    auto key = [](const ELocStringRef& ref) { return ref.Key() ? ref.Key() : ""; };
    const VECTOR<CatalogData> entries = CatalogEntriesOf(record);
    for (unsigned int i = 0; i < entries.size(); ++i)
        Append(out, "  catalogue entry %d: \"%s\" \"%s\" \"%s\"\n", entries[i].Id(), key(entries[i].GetName()),
               key(entries[i].GetDescription()), key(entries[i].GetShortName()));
    const VECTOR<FloatConstantsData> sets = FloatConstantSetsOf(record);
    for (unsigned int i = 0; i < sets.size(); ++i)
    {
        Append(out, "  float constants %d:", sets[i].Id());
        const VECTOR<FloatConstantItem> items = sets[i].Items();
        // A constant without a name is still listed, as "?=value", so the positions in the set
        // stay true.
        for (unsigned int c = 0; c < items.size(); ++c)
            Append(out, " %s=%g", items[c].GetName() ? items[c].GetName() : "?",
                   static_cast<double>(items[c].GetValue()));
        out += '\n';
    }
    const VECTOR<AnimRefTable> tables = AnimTablesOf(record);
    for (unsigned int i = 0; i < tables.size(); ++i)
    {
        Append(out, "  animation table %d:", tables[i].Id());
        const VECTOR<AnimRefName> anims = tables[i].Entries();
        for (unsigned int a = 0; a < anims.size(); ++a)
            Append(out, " 0x%08X", anims[a].GetAnimID());
        out += '\n';
    }
}

} // namespace

// The text is built in one pass over the files, in database order. The loaders called on the way
// look tables up by identity, so the database has to be in place before this runs.
std::string DescribeObjectDatabase(ObjectDatabase& database)
{
    std::string out;
    Append(out, "%u object files\n", database.GetFileCount());
    for (unsigned int f = 0; f < database.GetFileCount(); ++f)
    {
        const ResFile& record = database.GetRecord(f);
        // This identity goes to each loader below together with a position in the same record.
        // Taking the two from different files would list another file's tables under this name.
        const unsigned int fileId = ObjectFileIdentity(record);
        Append(out, "object file \"%s\" (identity 0x%08X), tree set 0x%08X, character row \"%s\"\n", record.GetName(),
               fileId, record.GetTreeSetID(), record.GetCharacterRowName() ? record.GetCharacterRowName() : "");
        // A file need not have a semi-global file; the handle tests false then and the line is
        // dropped.
        if (const ResFile semiGlobal = record.GetSemiGlobalFile())
            Append(out, "  semi-global file \"%s\"\n", semiGlobal.GetName() ? semiGlobal.GetName() : "");
        for (unsigned int i = 0; i < record.Definitions().size(); ++i)
            Definition(out, record.Definitions()[i]);
        CatalogueTables(out, record);
        TreeTables(out, fileId, record);
        Slots(out, fileId, record);
        for (unsigned int i = 1; i <= record.FnTables().size(); ++i)
        {
            ObjFnTableQuickData table;
            if (!table.LoadFromIndex(fileId, static_cast<int>(i)))
                continue;
            Append(out, "  function table %d:", table.GetDataID().subId);
            for (int e = 0; e < kObjEntryPointCount; ++e)
            {
                // An entry point with neither an action tree nor a check tree is skipped. Entry 3
                // with tree 4097 and no check prints " [3] 4097/0", so the number in brackets is
                // what identifies it.
                if (table.GetTreeID(e) != 0 || table.GetCheckTreeID(e) != 0)
                    Append(out, " [%d] %d/%d", e, table.GetTreeID(e), table.GetCheckTreeID(e));
            }
            out += '\n';
        }
        for (unsigned int i = 1; i <= record.Constants().size(); ++i)
        {
            QuickDataBehaviorConstants constants;
            if (!constants.LoadFromIndex(fileId, static_cast<int>(i)))
                continue;
            Append(out, "  constants %d:", constants.GetDataID().subId);
            // Constants have no names here; a value is known by its place in the line, counted
            // from 0.
            for (int v = 0; v < constants.CountValues(); ++v)
                Append(out, " %d", constants.GetValue(v));
            out += '\n';
        }
        for (unsigned int i = 1; i <= record.StringSets().size(); ++i)
        {
            QuickStringSet set;
            if (!set.LoadFromIndex(fileId, static_cast<int>(i)))
                continue;
            Append(out, "  string set %d:", set.GetID());
            // Strings in a set are numbered from 1, so the size is the last valid number. A null
            // string prints as "".
            for (int s = 1; s <= set.size(); ++s)
                Append(out, " \"%s\"", set.GetString(s, 0) ? set.GetString(s, 0) : "");
            out += '\n';
        }
        for (unsigned int i = 0; i < record.LocStringSets().size(); ++i)
        {
            // These sets are read from the record itself and counted from 0, unlike the loaded
            // tables above. Their strings are shown by key.
            const WStringSet set = record.LocStringSets()[i];
            Append(out, "  localised string set %d:", set.Id());
            for (unsigned int s = 0; s < set.Strings().size(); ++s)
                Append(out, " \"%s\"", set.Strings()[s].Key() ? set.Strings()[s].Key() : "");
            out += '\n';
        }
        for (unsigned int i = 0; i < record.SoundInfos().size(); ++i)
            Append(out, "  sound %d: 0x%08X\n", record.SoundInfos()[i].Id(), record.SoundInfos()[i].GetSoundID());
    }
    return out;
}
