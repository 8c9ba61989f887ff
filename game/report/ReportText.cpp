/*
 * Turns the game's records, ids and clock into the words that the headless run's report prints,
 * and sends the finished lines to three outputs. SetOutputs fills the shared output pointers, and
 * the three Emit functions format through one template, so a line sent while its pointer is null
 * is dropped. The naming functions build on each other: a list asks for labels, an item falls back
 * on a food, a food on a table row. Where nothing names a thing, they mostly answer with its
 * number or a fixed word, so a report line keeps its shape.
 */
#include "game/report/ReportText.h"

#include "anim/person/look/AwarenessManager.h"
#include "foundation/text/Printf.h"
#include "game/GameHouse.h"
#include "game/globals/EGlobal.h"
#include "presentation/house/EHouse.h"
#include "simulation/base/objectdata/ObjectDataBehaviorTree.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/catalog/NamedTableViews.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/person/mood/MoodletClassList.h"
#include "simulation/person/mood/MoodletManager.h"
#include "simulation/person/motives/SkillManager.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"

#include <cstdarg>
#include <cstddef>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace GameReport
{

namespace
{

// All three start null, so a line emitted before SetOutputs has run is still formatted but goes
// nowhere.
Output gTrace = nullptr;
Output gPage = nullptr;
Output gErrors = nullptr;

// A line cut at `Size` bytes: the trace's lines always were at 512, and
// are kept so.
template <std::size_t Size>
void Put(Output output, const char* format, va_list arguments)
{
    // The text lives on the stack for this one call. An output that wants to keep a line has to
    // copy it before it returns.
    char text[Size];
    const int length = Vsnprintf(text, sizeof text, format, arguments);
    // An empty result or a negative length from a failed format is not passed on, so an output
    // gets at least one character.
    if (length >= 1 && output)
        output(text);
}

} // namespace

void SetOutputs(Output trace, Output page, Output errors)
{
    // The three are replaced together. A caller that wants to change one output has to pass the
    // other two again, and a null silences that kind of line.
    gTrace = trace;
    gPage = page;
    gErrors = errors;
}

void Emit(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    // The trace is cut at 512 bytes, while the page and the errors below have 1024. Text moved
    // from one of those to the trace may lose its end.
    Put<512>(gTrace, format, arguments);
    va_end(arguments);
}

void EmitPage(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    Put<1024>(gPage, format, arguments);
    va_end(arguments);
}

void EmitError(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    Put<1024>(gErrors, format, arguments);
    va_end(arguments);
}

// A text of the language tables as UTF-8.
std::string Utf8(const unsigned short* text)
{
    std::string out;
    // A null text gives an empty string, as does one that begins with the terminator.
    for (; text && *text; ++text)
    {
        unsigned int code = *text;
        // A high surrogate takes the unit after it only when that is a low one. Looking at text[1]
        // stays inside the text, since the current unit is not the terminator. D83D DE00 gives
        // 10000 + (3D << 10) + 200 = 1F600, and the ++ steps over the second unit. A surrogate
        // without its partner becomes the replacement character FFFD.
        if (code >= 0xD800 && code < 0xDC00 && text[1] >= 0xDC00 && text[1] < 0xE000)
            code = 0x10000 + ((code - 0xD800) << 10) + (*++text - 0xDC00);
        else if (code >= 0xD800 && code < 0xE000)
            code = 0xFFFD;
        // The code point picks the length, one to four bytes, with six bits in each byte after the
        // first: E9 gives C3 A9, 20AC gives E2 82 AC and 1F600 gives F0 9F 98 80.
        if (code < 0x80)
            out += static_cast<char>(code);
        else if (code < 0x800)
            out += {static_cast<char>(0xC0 | (code >> 6)), static_cast<char>(0x80 | (code & 0x3F))};
        else if (code < 0x10000)
            out += {static_cast<char>(0xE0 | (code >> 12)), static_cast<char>(0x80 | ((code >> 6) & 0x3F)),
                    static_cast<char>(0x80 | (code & 0x3F))};
        else
            out += {static_cast<char>(0xF0 | (code >> 18)), static_cast<char>(0x80 | ((code >> 12) & 0x3F)),
                    static_cast<char>(0x80 | ((code >> 6) & 0x3F)), static_cast<char>(0x80 | (code & 0x3F))};
    }
    return out;
}

// A moodlet by its title in the game's language, with its number:
// "Has to Pee(87)". Without a title, by the name of its class where it has
// one of its own ("Hungry(93)"), else by number alone.
std::string MoodletLabel(unsigned int name)
{
    char text[64];
    using Simulation::Moodlets::MoodletManager;
    // Both the prototype and its definition have to be there before the title is asked for. An
    // empty title counts as none and falls through to the class names.
    if (const Simulation::Moodlets::MoodletInstance* prototype = MoodletManager::FindPrototype(name);
        prototype && prototype->mpDefinition)
        if (const unsigned short* title = prototype->mpDefinition->MoodletName(); title && *title)
        {
            // Only the number goes through the fixed buffer. The title is joined as a string, so
            // its length is not bounded by the 64 bytes.
            Snprintf(text, sizeof text, "(%u)", name);
            return Utf8(title) + text;
        }
    struct Named
    {
        unsigned int name;
        const char* label;
    };
#define TAVS_MOODLET_LABEL(number, cls) {number, #cls},
    // The macro turns each class name into text next to its number, so the table follows the class
    // list without a second list to keep up.
    static constexpr Named kNamed[] = {TAVS_OWN_MOODLET_CLASSES(TAVS_MOODLET_LABEL)};
#undef TAVS_MOODLET_LABEL
    // sizeof counts the terminator, so this is 8 - 1 = 7, and a label read from there starts after
    // the prefix: "MoodletHungry" prints as "Hungry".
    constexpr std::size_t kPrefix = sizeof "Moodlet" - 1;
    for (const Named& named : kNamed)
        if (named.name == name)
        {
            Snprintf(text, sizeof text, "%s(%u)", named.label + kPrefix, name);
            return text;
        }
    Snprintf(text, sizeof text, "moodlet(%u)", name);
    return text;
}

// Titles may hold spaces: the list is parted by commas.
std::string MoodletList(const std::set<unsigned int>& names)
{
    if (names.empty())
        return "none";
    std::string list;
    // The set hands the numbers out in ascending order, so the same moodlets give the same text
    // whatever order they were gained in.
    for (unsigned int name : names)
        list += (list.empty() ? "" : ", ") + MoodletLabel(name);
    return list;
}

// A null record, or one without a moodlet manager, gives an empty set, which MoodletList prints as
// "none". Several instances with one number count once.
std::set<unsigned int> HeldMoodlets(const Neighbor* record)
{
    std::set<unsigned int> names;
    if (const Simulation::Moodlets::MoodletManager* moodlets =
            record ? Simulation::Moodlets::GetMoodletManager(record) : nullptr)
        for (const Simulation::Moodlets::MoodletInstance* instance : moodlets->GetInstances())
            if (instance)
                names.insert(instance->mName);
    return names;
}

// The persons in the house: the other households' persons wait out of the
// world.
void GatherPersonsInTheHouse(std::vector<cXPerson*>& persons)
{
    // The list is emptied first, so a caller can pass the same vector again and again and reuse
    // its memory. Without a registry it stays empty.
    persons.clear();
    if (ObjectModule* registry = ObjectModule::Get())
        for (SimObject* object : registry->GetPersonList())
            if (auto* person = KnownCast<cXPerson>(object); person && person->IsInWorld())
                persons.push_back(person);
}

std::vector<cXPerson*> PersonsInTheHouse()
{
    std::vector<cXPerson*> persons;
    GatherPersonsInTheHouse(persons);
    return persons;
}

// Gives a record's own name when it has one. A record that carries the shared user-defined name is
// told apart by first name or GUID, and its text is written into a static buffer.
const char* NameOf(const Neighbor* record)
{
    if (!record)
        return "none";
    if (std::strcmp(record->GetName(), ObjectFolder::kUserDefinedName) != 0)
        return record->GetName();
    // Eight buffers are handed out in turn, so one printf can name several persons. The ninth such
    // call writes over the first text, so whoever keeps a name longer has to copy it into a
    // string.
    static char names[8][48];
    static unsigned int next = 0;
    char* name = names[next++ % 8];
    // A user-made person goes by its first name, one word of the report;
    // one made in play without a name yet, by its GUID.
    const std::u16string& first = record->GetSelector() ? record->GetSelector()->GetUserName() : std::u16string();
    // A first name another person of the town shares is told apart by the
    // GUID.
    bool shared = false;
    // This walks the town's neighbours until the first match, on each call for a user-made person.
    // The record itself is left out, or each name would count as shared.
    if (const Neighborhood* town = GetNeighborhood(); town && !first.empty())
        for (auto other = town->NeighborsBegin(); other != town->NeighborsEnd() && !shared; ++other)
            shared = *other && *other != record && (*other)->GetSelector() &&
                     (*other)->GetSelector()->GetUserName() == first;
    if (!first.empty() && !shared)
    {
        std::size_t at = 0;
        // Up to 47 units are copied, which leaves room for the terminator. Spaces become
        // underscores to keep the name one word: "Anna Lee" gives "Anna_Lee", and "Zoë" gives
        // "Zo?".
        for (char16_t unit : first)
            if (at + 1 < sizeof names[0])
                name[at++] = unit == u' ' ? '_' : (unit < 0x80 ? static_cast<char>(unit) : '?');
        name[at] = 0;
        return name;
    }
    // The GUID is printed as eight hex digits with leading zeros, so 1A2B ends the name as
    // "-00001A2B". The cast gives %X the unsigned value it expects.
    Snprintf(name, sizeof names[0], "%s-%08X", record->GetName(), static_cast<unsigned int>(record->GetGUID()));
    return name;
}

// The result is a string of its own, so it outlasts the reuse of NameOf's buffers. The person must
// not be null; one without a neighbour record goes by its object name.
std::string PersonName(cXPerson* person)
{
    const Neighbor* record = person->GetNeighbor();
    return record ? NameOf(record) : person->GetName();
}

std::string Narrow(const unsigned short* text)
{
    std::string out;
    // Control characters below 0x20, such as a newline, pass through here, while the overload for
    // u16string replaces them too.
    for (; text && *text; ++text)
        out.push_back(*text < 0x80 ? static_cast<char>(*text) : '?');
    return out;
}

const EQTableSet* ObjectTables()
{
    const ObjectFolder* folder = GetObjectFolder();
    return folder ? folder->GetObjectsDatabase() : nullptr;
}

// The name the object database's tables give a row; empty when none.
std::string RowName(const ERQRow& row)
{
    const EQTableSet* tables = ObjectTables();
    unsigned int index = 0;
    // findRow gives back the table that holds the row and sets the index within it, so the index
    // means something only when the table tests true.
    const ERQTable<> table = tables && row.IsValid() ? tables->findRow(row, &index) : ERQTable<>();
    const char* name = table ? table.RowName(index) : nullptr;
    return name ? name : "";
}

// What the tables call a food or recipe id; "food N" when they do not.
std::string FoodName(short id)
{
    const FoodResultTable foods;
    // -1 stands both for tables that are not valid and for an id they lack. Either way, as with a
    // row without a name, the answer is "food N".
    const int row = foods.IsValid() ? foods.FindFood(id) : -1;
    std::string name = row >= 0 ? RowName(foods.GetRow(static_cast<unsigned int>(row))) : "";
    return name.empty() ? "food " + std::to_string(id) : name;
}

// What the tables call an inventory item: its token's text, else its
// ingredient, else the food its token stands for; "item N" when nothing
// names it.
std::string ItemName(const InventoryItem& item)
{
    std::string name = RowName(item.GetTokenRow().GetTextRecord());
    if (name.empty())
        name = RowName(item.GetIngredientToken());
    if (name.empty())
    {
        name = FoodName(static_cast<short>(item.GetID()));
        // rfind at position 0 tests only the beginning of the text. FoodName's own fallback starts
        // this way, so "food 12" is turned into "item 12" and an item does not pass for a food.
        if (name.rfind("food ", 0) == 0)
            name = "item " + std::to_string(item.GetID());
    }
    return name;
}

// A grade as the quality keys name it ("ui:Quality_VeryNice" gives
// "VeryNice"); empty for the plain grade and for items without one.
std::string GradeName(int quality)
{
    // The range check also guards the index into the key table below, so it has to stay ahead of
    // it.
    if (quality <= kQualityNormal || quality > kQualityPerfect)
        return "";
    const char* key = InventoryTokens::kPositiveQualityStrings[quality];
    const char* cut = std::strchr(key, '_');
    return cut ? cut + 1 : key;
}

// The interpreter's and the primitives' error codes by the names the code
// gives them; null for a code without one.
const char* TreeErrorName(short code)
{
    // The map is built on the first call and kept. The names are literals, so a returned pointer
    // stays good for the rest of the run.
    static const std::map<short, const char*> kNames = {
        {TreeTav::kErrCannotEnterTree, "CannotEnterTree"},
        {TreeTav::kErrStackUnderflow, "StackUnderflow"},
        {TreeTav::kErrBadTransition, "BadTransition"},
        {TreeTav::kErrIterationLimit, "IterationLimit"},
        {TreeTav::kErrMissingNode, "MissingNode"},
        {TreeTav::kErrCheckTreeWaited, "CheckTreeWaited"},
        {cXObject::kErrUnknownOperator, "UnknownOperator"},
        {cXObject::kErrUnknownPrimitive, "UnknownPrimitive"},
        {cXObject::kErrFlagNumber, "FlagNumber"},
        {cXObject::kErrNotWritable, "NotWritable"},
        {cXObject::kErrDivideByZero, "DivideByZero"},
        {cXObject::kErrNotAPersonPrimitive, "NotAPersonPrimitive"},
        {cXObject::kErrBadGenericArgument, "BadGenericArgument"},
        {cXObject::kErrNoPersonRecord, "NoPersonRecord"},
        {cXObject::kErrUnknownGenericCall, "UnknownGenericCall"},
        {cXObject::kErrNotAPersonForWardrobe, "NotAPersonForWardrobe"},
        {cXObject::kErrOutsideTheWorld, "OutsideTheWorld"},
        {cXObject::kErrNoWallSegment, "NoWallSegment"},
        {cXObject::kErrWallOperation, "WallOperation"},
        {cXObject::kErrRetiredGenericCall, "RetiredGenericCall"},
        {cXObject::kErrLotNotValid, "LotNotValid"},
        {cXObject::kErrServiceType, "ServiceType"},
        {cXObject::kErrNoExitWaypoint, "NoExitWaypoint"},
        {cXObject::kErrTempIndex, "TempIndex"},
        {cXObject::kErrAttributeIndex, "AttributeIndex"},
        {cXObject::kErrDataField, "DataField"},
        {cXObject::kErrFrameIndex, "FrameIndex"},
        {cXObject::kErrScope, "Scope"},
        {cXObject::kErrNoStackObject, "NoStackObject"},
        {cXObject::kErrStackObjectIndex, "StackObjectIndex"},
        {cXObject::kErrNoStackObjectData, "NoStackObjectData"},
        {cXObject::kErrAdRow, "AdRow"},
        {cXObject::kErrObjectSlot, "ObjectSlot"},
        {cXObject::kErrNotAPerson, "NotAPerson"},
        {cXObject::kErrPersonData, "PersonData"},
        {cXObject::kErrDefinitionField, "DefinitionField"},
        {cXObject::kErrNoSuchRoom, "NoSuchRoom"},
        {cXObject::kErrNoCareer, "NoCareer"},
        {cXObject::kErrCareerQuery, "CareerQuery"},
        {cXObject::kErrNeighborhoodVar, "NeighborhoodVar"},
        {cXObject::kErrNoTokenRow, "NoTokenRow"},
        {cXObject::kErrSkillNumber, "SkillNumber"},
        {cXObject::kErrSkillQuery, "SkillQuery"},
        {cXObject::kErrNoCommodity, "NoCommodity"},
        {cXObject::kErrRoomQuery, "RoomQuery"},
        {cXObject::kErrConstants, "Constants"},
        {cXObject::kErrArrayIndex, "ArrayIndex"},
        {cXObject::kErrNoSuchObject, "NoSuchObject"},
        {cXObject::kErrNoSuchLocal, "NoSuchLocal"},
        {cXObject::kErrGlobalIndex, "GlobalIndex"},
        {cXObject::kErrTypeAttribute, "TypeAttribute"},
        {cXPerson::kErrIdleInterruptWhileRunning, "IdleInterruptWhileRunning"},
        {cXPerson::kErrSuitScope, "SuitScope"},
        {cXPerson::kErrNoSuchSuit, "NoSuchSuit"},
        {cXPerson::kErrSocialMode, "SocialMode"},
        {cXPerson::kErrInvalidCommodity, "InvalidCommodity"},
        {cXPerson::kErrCommodityPresent, "CommodityPresent"},
        {cXPerson::kErrTooManyTraits, "TooManyTraits"},
        {cXPerson::kErrCommodityLookupMode, "CommodityLookupMode"},
    };
    const auto found = kNames.find(code);
    return found == kNames.end() ? nullptr : found->second;
}

// The tree a frame runs, by the name its tree set gives it, with its id.
std::string TreeName(const StackElem* frame)
{
    if (!frame)
        return "none";
    const std::string id = std::to_string(frame->GetTreeID());
    // The reader is asked for a name only while it is the one for the frame's current tree.
    // Otherwise it could name another tree, and the id alone is given.
    if (!frame->reader || frame->readerTree != frame->GetTreeID())
        return id;
    // A tree of a disc's tree set is named in its record there.
    if (const auto* resource = dynamic_cast<const ResourceBehaviorTree*>(frame->reader))
        if (const EROrvikTreeSet* set = resource->GetTreeSet())
            if (const EROrvikTreeSet::TreeRecord* record = set->GetTreeRecord(frame->GetTreeID());
                record && record->name && record->name[0] != 0)
                return std::string(record->name) + " (" + id + ")";
    StackString<64> name;
    // Reached also when the tree set has no record or no name for the tree, so the resource's own
    // name is the second choice and the bare id the last.
    if (frame->reader->GetResourceName(name) && name.c_str()[0] != 0)
        return std::string(name.c_str()) + " (" + id + ")";
    return id;
}

std::string Narrow(const std::u16string& text)
{
    std::string out;
    for (char16_t c : text)
        out.push_back(c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?');
    return out;
}

std::string GameClock()
{
    const cSimulator* simulator = GetSimulator();
    if (!simulator)
        return "--";
    char text[32];
    // Each part is padded to two digits, so month 3, day 7, 9:05 reads "03-07 09:05". GameDate
    // relies on the date being the first five characters.
    Snprintf(text, sizeof text, "%02d-%02d %02d:%02d", simulator->GetGlobal(cSimulator::kGlobalMonth),
             simulator->GetGlobal(cSimulator::kGlobalDay), simulator->GetGlobal(cSimulator::kGlobalHour),
             simulator->GetGlobal(cSimulator::kGlobalMinute));
    return text;
}

// The played household of the house, and its funds; 0 without one.
int FundsOfHouse(int house)
{
    Neighborhood* town = GetNeighborhood();
    const Family* family = town ? town->GetFamilyInHouse(house) : nullptr;
    return family ? family->GetFunds() : 0;
}

// "MM-DD" of the game's date.
std::string GameDate()
{
    const std::string clock = GameClock();
    // substr stops at the end of a shorter text, so the "--" given without a simulator comes back
    // whole.
    return clock.substr(0, 5);
}

std::string SkillList(const Neighbor& record)
{
    std::string skills;
    if (const Simulation::Skills::SkillManager* manager = Simulation::Skills::GetSkillManager(&record))
        for (int skill = 0; skill < Simulation::Skills::kSkillCount; ++skill)
        {
            // The skill number indexes both the manager and kSkillNames, so the names have to
            // stand in the order of the numbers and cover each one below kSkillCount.
            const float points = manager->GetSkill(skill)->GetPoints();
            if (points <= 0.0f)
                continue;
            char text[64];
            // The points are cut to a whole number, not rounded: 270.9 prints as 270, and a skill
            // with 0.5 points is listed with (0).
            Snprintf(text, sizeof text, "%s%s %d (%d)", skills.empty() ? "" : ", ", kSkillNames[skill],
                     manager->GetCurrentLevel(skill), static_cast<int>(points));
            skills += text;
        }
    return skills.empty() ? "none" : skills;
}

// The displayed lot's wall manager; null without one.
ERoom* ActiveWalls()
{
    EHouse* house = _globals.GetCurHouse();
    return house ? house->GetActiveWallManager() : nullptr;
}

} // namespace GameReport
