#include "game/HeadlessRun.h"

#include "presentation/floors/EIFloor.h"
#include "presentation/objects/IShellModel.h"
#include "presentation/tav/ETav.h"
#include "presentation/types/DisplayTypes.h"
#include "simulation/base/common/KnownCast.h"

#include "anim/person/core/TavAnimators.h"
#include "anim/person/look/AwarenessManager.h"
#include "appearance/bodyparts/TavModeledBodyPart.h"
#include "appearance/model/TavModelQLM6.h"
#include "appearance/model/parts/TavModelPart.h"
#include "appearance/model/skin/TavTexturePart.h"
#include "appearance/record/LooksRandom.h"
#include "appearance/record/MakTavDescription.h"
#include "engine/formats/graphics/ERCharacter.h"
#include "game/ETavsApp.h"
#include "game/GameFrame.h"
#include "game/GameHouse.h"
#include "game/GamePlayer.h"
#include "game/display/GameOverhead.h"
#include "game/display/GameStreaming.h"
#include "game/display/GameWeather.h"
#include "level/weather/WeatherManager.h"
#include "presentation/camera/ETavsCam.h"
#include "presentation/house/EHouse.h"
#include "presentation/house/EIObjectMan.h"
#include "presentation/house/ITavInstance.h"
#include "presentation/objects/ITavsObjectModel.h"
#include "simulation/life/careers/CareerScreens.h"
#include "simulation/life/careers/PersonCareerManager.h"
#include "simulation/life/opportunities/PersonOpportunityManager.h"
#include "simulation/life/rewards/PersonLifetimeRewardManager.h"
#include "simulation/life/spawner/SpawnerManager.h"
#include "simulation/life/story/DemographicTuningFormat.h"
#include "simulation/life/story/DemographicTuningTable.h"
#include "simulation/life/story/Demographics.h"
#include "simulation/life/story/StoryProgressionManager.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/shells/cXShell.h"
#include "simulation/world/traffic/TrafficManager.h"
#include "simulation/world/traffic/cXVehicle.h"

#include "engine/console/ENgcEngine.h"
#include "engine/core/Background.h"
#include "engine/core/EEngine.h"
#include "engine/core/EMemoryCard.h"
#include "engine/core/ERenderServices.h"
#include "engine/formats/data/EROrvikTreeSet.h"
#include "foundation/io/EChecksum.h"
#include "foundation/io/EMagic.h"
#include "foundation/memory/EAllocGroup.h"
#include "foundation/text/Printf.h"
#include "game/BackgroundCommands.h"
#include "game/GameStartup.h"
#include "game/standins/TownProgressionStandIns.h"
#include "game/standins/WishesStandIns.h"
#include "level/resource/ERLevel.h"
#include "presentation/walls/ERoom.h"
#include "simulation/base/common/CommodityKind.h"
#include "simulation/base/common/StackString.h"
#include "simulation/base/objectdata/ObjectDataBehaviorTree.h"
#include "simulation/base/save/MemoryCardCache.h"
#include "simulation/base/save/NghResFile.h"
#include "simulation/base/save/ReconBuilder.h"
#include "simulation/base/tree/BehaviorTree.h"
#include "simulation/base/tree/IsoHelpers.h"
#include "simulation/base/tree/SimRand.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/life/townlife/TownProgressionManager.h"
#include "simulation/objects/catalog/NamedTableViews.h"
#include "simulation/objects/primitives/Fire.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/DialogServices.h"
#include "simulation/objects/services/ICameraDirector.h"
#include "simulation/person/mood/MoodManager.h"
#include "simulation/person/mood/Moodlet.h"
#include "simulation/person/mood/MoodletClassList.h"
#include "simulation/person/mood/MoodletManager.h"
#include "simulation/person/motives/CommodityManager.h"
#include "simulation/person/motives/SkillManager.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/social/manager/SocialManagerServices.h"
#include "simulation/social/relationships/Relationship.h"
#include "simulation/social/relationships/RelationshipManager.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/household/InventoryItems.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/neighborhood/UnlockManager.h"
#include "simulation/town/record/ITavDescription.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/record/Relationships.h"
#include "simulation/town/services/LifeServices.h"
#include "simulation/town/services/SocialStandIns.h"
#include "simulation/town/services/TownServices.h"
#include "simulation/town/traits/TraitManager.h"
#include "simulation/world/grid/FixedWorld.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/lotpath/LotPathFinder.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace
{

// The person data word of the outfit worn.
constexpr int kOutfitData = 2;

// The load's outcome, written by the background thread and read by the
// application thread once the flag is up.
std::atomic<int> gLoadState{0}; // 0 running, 1 loaded, -1 failed
int gLoadHouse = 1;
bool gLoadedSave = false;
HeadlessRun::Output gOutput = nullptr;
HeadlessRun::Output gErrors = nullptr;
bool gNewGame = false;

// One line of the run's report, to the output the program gave.
void Emit(const char* format, ...)
{
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    const int length = Vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    if (length >= 1 && gOutput)
        gOutput(text);
}
// The streaming's line of each period's report.
void ReportStreaming();
// A line that says why the run failed, to the errors' output.
void EmitError(const char* format, ...)
{
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    const int length = Vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    if (length >= 1 && gErrors)
        gErrors(text);
}

float gClockNow = 0.0f;

constexpr Simulation::CommodityKind kReportedMotives[] = {
    Simulation::CommodityKind::kMotiveHunger,  Simulation::CommodityKind::kMotiveEnergy,
    Simulation::CommodityKind::kMotiveBladder, Simulation::CommodityKind::kMotiveHygiene,
    Simulation::CommodityKind::kMotiveFun,     Simulation::CommodityKind::kMotiveSocial};
const char* const kMotiveNames[] = {"hunger", "energy", "bladder", "hygiene", "fun", "social"};

// A text of the language tables as UTF-8.
std::string Utf8(const unsigned short* text)
{
    std::string out;
    for (; text && *text; ++text)
    {
        unsigned int code = *text;
        if (code >= 0xD800 && code < 0xDC00 && text[1] >= 0xDC00 && text[1] < 0xE000)
            code = 0x10000 + ((code - 0xD800) << 10) + (*++text - 0xDC00);
        else if (code >= 0xD800 && code < 0xE000)
            code = 0xFFFD;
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
    if (const Simulation::Moodlets::MoodletInstance* prototype = MoodletManager::FindPrototype(name);
        prototype && prototype->mpDefinition)
        if (const unsigned short* title = prototype->mpDefinition->MoodletName(); title && *title)
        {
            Snprintf(text, sizeof text, "(%u)", name);
            return Utf8(title) + text;
        }
    struct Named
    {
        unsigned int name;
        const char* label;
    };
#define TAVS_MOODLET_LABEL(number, cls) {number, #cls},
    static constexpr Named kNamed[] = {TAVS_OWN_MOODLET_CLASSES(TAVS_MOODLET_LABEL)};
#undef TAVS_MOODLET_LABEL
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
    for (unsigned int name : names)
        list += (list.empty() ? "" : ", ") + MoodletLabel(name);
    return list;
}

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

const char* NameOf(const Neighbor* record)
{
    if (!record)
        return "none";
    if (std::strcmp(record->GetName(), ObjectFolder::kUserDefinedName) != 0)
        return record->GetName();
    static char names[8][48];
    static unsigned int next = 0;
    char* name = names[next++ % 8];
    // A user-made person goes by its first name, one word of the report;
    // one made in play without a name yet, by its GUID.
    const std::u16string& first = record->GetSelector() ? record->GetSelector()->GetUserName() : std::u16string();
    // A first name another person of the town shares is told apart by the
    // GUID.
    bool shared = false;
    if (const Neighborhood* town = GetNeighborhood(); town && !first.empty())
        for (auto other = town->NeighborsBegin(); other != town->NeighborsEnd() && !shared; ++other)
            shared = *other && *other != record && (*other)->GetSelector() &&
                     (*other)->GetSelector()->GetUserName() == first;
    if (!first.empty() && !shared)
    {
        std::size_t at = 0;
        for (char16_t unit : first)
            if (at + 1 < sizeof names[0])
                name[at++] = unit == u' ' ? '_' : (unit < 0x80 ? static_cast<char>(unit) : '?');
        name[at] = 0;
        return name;
    }
    Snprintf(name, sizeof names[0], "%s-%08X", record->GetName(), static_cast<unsigned int>(record->GetGUID()));
    return name;
}

std::string PersonName(cXPerson* person)
{
    const Neighbor* record = person->GetNeighbor();
    return record ? NameOf(record) : person->GetName();
}

const char* const kStageNames[] = {"baby", "child", "teen", "young-adult", "adult", "elder"};

const char* const kSkillNames[] = {"Athletic", "Charisma", "Cooking",  "Fishing", "Gardening",   "Guitar",  "Handiness",
                                   "Logic",    "Painting", "Crafting", "Chess",   "KiteSurfing", "Skating", "Writing"};

std::string Narrow(const unsigned short* text)
{
    std::string out;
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
    const ERQTable<> table = tables && row.IsValid() ? tables->findRow(row, &index) : ERQTable<>();
    const char* name = table ? table.RowName(index) : nullptr;
    return name ? name : "";
}

// What the tables call a food or recipe id; "food N" when they do not.
std::string FoodName(short id)
{
    const FoodResultTable foods;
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
        if (name.rfind("food ", 0) == 0)
            name = "item " + std::to_string(item.GetID());
    }
    return name;
}

// A grade as the quality keys name it ("ui:Quality_VeryNice" gives
// "VeryNice"); empty for the plain grade and for items without one.
std::string GradeName(int quality)
{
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
    if (!frame->reader || frame->readerTree != frame->GetTreeID())
        return id;
    // A tree of a disc's tree set is named in its record there.
    if (const auto* resource = dynamic_cast<const ResourceBehaviorTree*>(frame->reader))
        if (const EROrvikTreeSet* set = resource->GetTreeSet())
            if (const EROrvikTreeSet::TreeRecord* record = set->GetTreeRecord(frame->GetTreeID());
                record && record->name && record->name[0] != 0)
                return std::string(record->name) + " (" + id + ")";
    StackString<64> name;
    if (frame->reader->GetResourceName(name) && name.c_str()[0] != 0)
        return std::string(name.c_str()) + " (" + id + ")";
    return id;
}

} // namespace

HeadlessRun::HeadlessRun(const HeadlessRunOptions& options, Output output, Output errors) : mOptions(options)
{
    gOutput = output;
    gErrors = errors;
}

float HeadlessRun::VirtualClock()
{
    gClockNow += kClockStep;
    return gClockNow;
}

void HeadlessRun::LoadOnBackground()
{
    NghResFile* file = GetNghResFile();
    if (!file)
    {
        file = new NghResFile;
        SetNghResFile(file);
    }
    file->FlushAllData();
    // A saved game on the flash is continued; without one the game starts
    // from the disc's default neighbourhood. A save that fails its checks is
    // never taken for a missing one: the run stops and says why, and the
    // save stays as it is unless the player asked for a new game.
    const MemoryDevicePort_t port;
    // The game reads its options and the player's unlocks before the save,
    // as a console start does; without them (a first run) it keeps its own.
    file->GetMemoryCardCache()->LoadConfigFromMemoryCard(port, true);
    gLoadedSave = false;
    if (!gNewGame)
    {
        std::string why;
        const int check = MemoryCardCache::CheckSaveOnMemoryCard(port, why);
        if (check == MemoryCardCache::kSaveRefused)
        {
            EmitError("simulate: the saved game %s is refused: %s; it is left as it is (--new-game starts the "
                      "default neighbourhood instead, and with --save replaces it)\n",
                      NghResFile::s_saveFileName, why.c_str());
            gLoadState = -1;
            return;
        }
        if (check == MemoryCardCache::kSaveGood)
        {
            const int cached = file->GetMemoryCardCache()->LoadCacheFromMemoryCard(port, file);
            const int unpacked = cached == 1 ? file->LoadFromMemoryCardCache() : 0;
            if (unpacked != 1)
            {
                EmitError("simulate: the saved game %s cannot be loaded (flash copy %d, sections %d)\n",
                          NghResFile::s_saveFileName, cached, unpacked);
                gLoadState = -1;
                return;
            }
            gLoadedSave = true;
        }
    }
    if (!gLoadedSave)
    {
        file->FlushAllData();
        std::string why;
        if (file->CopyDefaultNghToCache(kDefaultNghName, &why) != 1 || file->LoadFromMemoryCardCache() != 1)
        {
            EmitError("simulate: the default neighbourhood %s cannot be read: %s\n", kDefaultNghName,
                      why.empty() ? "its sections do not unpack" : why.c_str());
            gLoadState = -1;
            return;
        }
    }
    Neighborhood* town = GetNeighborhood();
    int result = town ? town->Load(file) : -1;
    if (result != 0)
    {
        EmitError("simulate: the town cannot be loaded (%d)\n", result);
        gLoadState = -1;
        return;
    }
    // A new game's weather starts clear at the game's first morning.
    if (WeatherManager* weather = WeatherManager::Get(); weather && !gLoadedSave)
        weather->Reset();
    const auto house = static_cast<unsigned>(gLoadHouse);
    if (!file->AreHouseContentsLoaded(house) && file->LoadHouseContents(house, nullptr, true) != 1)
    {
        EmitError("simulate: house %d has no contents in the neighbourhood\n", gLoadHouse);
        gLoadState = -1;
        return;
    }
    result =
        town->LoadHouse(file, gLoadHouse, gLoadedSave ? Globs::kTransitionLaunchOrReturn : Globs::kTransitionNewGame);
    if (result != 0)
    {
        EmitError("simulate: house %d cannot be loaded (%d)\n", gLoadHouse, result);
        gLoadState = -1;
        return;
    }
    gLoadState = 1;
}

int HeadlessRun::ExitCodeAtPowerOff() const
{
    if (mFinished || mSaved)
        return mExitCode;
    if (mTicksRun == 0)
        EmitError("simulate: switched off before the run began its ticks%s\n",
                  mOptions.save ? "; the game was not saved" : "");
    else
        EmitError("simulate: switched off after %d of %d ticks, before the run ended%s\n", mTicksRun.load(),
                  mOptions.ticks, mOptions.save ? "; the game was not saved" : "");
    return 1;
}

bool HeadlessRun::Update()
{
    const bool finished = Step();
    if (finished)
        mFinished = true;
    return finished;
}

bool HeadlessRun::Step()
{
    switch (mStage)
    {
    case 0:
        GameStartup::StartServices();
        // Without the object database no person or object of the town has a
        // definition: the town would load empty.
        if (ObjectFolder* folder = GetObjectFolder(); !folder || !folder->GetObjectsDatabase())
        {
            EmitError("simulate: the disc's object database cannot be read, so the town cannot be loaded\n");
            mExitCode = 1;
            return true;
        }
        // The services seed the generators from the clock; the run's seed
        // replaces that before anything draws.
        SeedRand(mOptions.seed);
        SetSRandSeed(mOptions.seed);
        // The looks' own generator, so that the town's made tavs look alike
        // from run to run of a seed.
        Appearance::SeedLooksRand(mOptions.seed);
        // The effects' generator too (weather, appearance and particles draw
        // from it), with its first table of the frame ready.
        if (_pRenderServices)
        {
            _pRenderServices->EffectsSetSeed2(static_cast<int>(mOptions.seed));
            _pRenderServices->EffectsPreComputeRand32Table();
        }
        if (std::string reason; !GameStartup::StartGame(mOptions.house, &reason))
        {
            EmitError("simulate: %s\n", reason.c_str());
            mExitCode = 1;
            return true;
        }
        gLoadHouse = mOptions.house;
        gNewGame = mOptions.newGame;
        gLoadState = 0;
        if (!_pBackground ||
            !_pBackground->SendCommand(new ExecuteRoutineBackgroundCmd(&HeadlessRun::LoadOnBackground)))
        {
            EmitError("simulate: the load could not be queued\n");
            mExitCode = 1;
            return true;
        }
        mStage = 1;
        return false;
    case 1:
        if (gLoadState == 0)
            return false;
        if (gLoadState < 0)
        {
            mExitCode = 1;
            return true;
        }
        if (mOptions.live)
        {
            if (!RunStart())
                return true;
            mStage = 3;
            return false;
        }
        Run();
        mStage = 2;
        return true;
    case 3:
        if (!RunTick())
            return true;
        GameFrame::DrawFrame();
        return false;
    default:
        return true;
    }
}

// The displayed lot as entering built it: its rooms, the lights it keeps
// for them and the objects' display instances by the class each asks for.
namespace
{

// The wall pieces of the displayed lot's shells: none while a shell shows
// its low-detail model, as each does until the streaming loads it in full.
int DisplayedShellPieces()
{
    const EHouse* house = GameHouse::Get();
    const EIObjectMan* objects = house ? house->GetObjectManager() : nullptr;
    int pieces = 0;
    if (objects)
        for (ITavInstance* instance : objects->GetInstances())
            if (EStorable::IsDerivedFrom(instance, gpTypeInfo_IShellModel))
                pieces += static_cast<int>(static_cast<const IShellModel*>(instance)->GetWalls().size());
    return pieces;
}

} // namespace

void HeadlessRun::ReportDisplayedLot()
{
    const EHouse* house = GameHouse::Get();
    if (!house)
        return;
    int lights = 0;
    for (int room = 0; room < house->GetRoomCount(); ++room)
        lights += (house->GetRoomAmbientLight(room) ? 1 : 0) + (house->GetRoomDirLight(2 * room) ? 1 : 0) +
                  (house->GetRoomDirLight(2 * room + 1) ? 1 : 0);
    std::map<std::string, int> classes;
    if (const EIObjectMan* objects = house->GetObjectManager())
        for (ITavInstance* instance : objects->GetInstances())
            if (const cXObject* object = instance->GetXOb())
                ++classes[EIObjectMan::GetInstanceClassName(EIObjectMan::ChooseInstanceClass(object->GetDef()))];
    std::string instances;
    for (const auto& [name, count] : classes)
        instances += (instances.empty() ? " " : ", ") + std::to_string(count) + " " + name;
    Emit("simulate: displayed lot \"%s\": %d rooms, %d room lights, instances:%s\n", house->GetHouseName(),
         house->GetRoomCount(), lights, instances.empty() ? " none" : instances.c_str());

    std::string rooms;
    int groups = 0;
    int strips = 0;
    for (const auto& [room, floor] : EIFloor::GetFloors())
    {
        rooms += " " + std::to_string(room);
        for (const EFloorTileGroup* group = floor->GetGroups(); group; group = group->m_next)
        {
            ++groups;
            strips += group->m_stripCount;
        }
    }
    int shells = 0;
    int pieces = 0;
    int trims = 0;
    if (const EIObjectMan* objects = house->GetObjectManager())
        for (ITavInstance* instance : objects->GetInstances())
            if (EStorable::IsDerivedFrom(instance, gpTypeInfo_IShellModel))
            {
                const auto* shell = static_cast<const IShellModel*>(instance);
                ++shells;
                pieces += static_cast<int>(shell->GetWalls().size());
                for (const auto& [at, list] : shell->GetAttachedShaders())
                    trims += static_cast<int>(list.size());
            }
    Emit("simulate: floors of rooms%s: %d groups, %d strips; %d shell models: %d wall pieces, %d trims attached\n",
         rooms.empty() ? " none" : rooms.c_str(), groups, strips, shells, pieces, trims);
}

namespace
{

// What a picture shows: the selected tav and where it stands, and what the
// player camera does (its mode, target zoom and look-at, the zoom it has
// eased to within its range, whether the director holds it, and how many
// of the house's wall runs its wall fade lowered).
std::string DescribeView()
{
    std::string text;
    cXObject* selected = ObjectModule::Get() ? ObjectModule::Get()->GetSelectedPerson() : nullptr;
    auto* person = dynamic_cast<cXPerson*>(selected);
    const ETavsCam* camera = GamePlayer::GetCamera();
    // Where the camera sees the tav: the world's order of axes.
    EVec3 at;
    if (person && person->IsInWorld() && camera && camera->GetSelectedTavPosition(at))
    {
        char where[160];
        Snprintf(where, sizeof where, "of %s at %.2f %.2f", PersonName(person).c_str(), static_cast<double>(at.x),
                 static_cast<double>(at.y));
        text += where;
    }
    else
        text += person ? "of " + PersonName(person) + " out of the world" : std::string("of nobody selected");
    if (!camera)
        return text + ", no camera";
    static const char* const kModes[] = {"TavPointer", "DirectControl", "Ray",    "Blueprint", "Previous",
                                         "Static",     "TownView",      "Social", "Transport", "TavSwitch"};
    const int mode = camera->GetMode();
    const EVec3& target = camera->GetTarget();
    const TavsCameraParameters* tuning = camera->GetParamsRecord();
    // The wall runs the frame's wall fade lowered (the shell hides its
    // pieces of the same runs).
    int runs = 0;
    int down = 0;
    const EHouse* house = GameHouse::Get();
    if (ERoom* walls = house ? house->GetActiveWallManager() : nullptr)
        for (int i = 0; i < ERoom::kFenceList; ++i)
            for (const ERoomWall* run : walls->GetList(i))
            {
                ++runs;
                const auto& parts = run->GetParts();
                down += std::any_of(parts.begin(), parts.end(), [](const EIWallPart* part) { return part->IsDown(); })
                            ? 1
                            : 0;
            }
    char view[256];
    Snprintf(view, sizeof view,
             ", camera %s zoom %.2f actual %.2f of %.2f to %.2f target %.2f %.2f %.2f eye %.2f %.2f %.2f, "
             "director %s, walls down in %d of %d runs, tav %s",
             mode >= 0 && mode <= ETavsCam::TavSwitch ? kModes[mode] : "unknown",
             static_cast<double>(camera->GetZoom()), static_cast<double>(camera->GetActualParams().m_zoom),
             static_cast<double>(tuning ? tuning->GetMinZoom() : 0.0f),
             static_cast<double>(tuning ? tuning->GetMaxZoom() : 0.0f), static_cast<double>(target.x),
             static_cast<double>(target.y), static_cast<double>(target.z), static_cast<double>(camera->GetEye().x),
             static_cast<double>(camera->GetEye().y), static_cast<double>(camera->GetEye().z),
             GetCameraDirector().IsInControl() ? "in control" : "free", down, runs,
             GameFrame::SelectedTavSight() == GameFrame::TavSight::kHidden ? "hidden by walls" : "in sight");
    return text + view;
}

} // namespace

// Drawing reads the simulation and never changes it: a run with pictures
// keeps the checksum of one without. A frame can run many ticks (a sleeping
// household's fast frames run thirty): the frame is drawn when it passes a
// tick the pictures fall on, not only when it ends on one.
void HeadlessRun::DrawScreen(int from, int tick)
{
    const int every = std::max(mOptions.screensEvery, 1);
    if (mOptions.screensFolder.empty() || tick / every == from / every)
        return;
    if (!mOptions.canDraw)
        return;
    const cSimulator* simulator = GetSimulator();
    const int hour = simulator ? simulator->GetGlobal(cSimulator::kGlobalHour) : 0;
    const int minute = simulator ? simulator->GetGlobal(cSimulator::kGlobalMinute) : 0;
    const int day = (simulator ? simulator->GetGlobal(cSimulator::kGlobalDaysElapsed) : mFirstDay) - mFirstDay + 1;
    char name[32];
    Snprintf(name, sizeof name, "%03d-%02d%02d.png", day, hour, minute);
    const std::string path = mOptions.screensFolder + "/" + name;
    std::string error;
    if (!GameFrame::WritePicture(path, mOptions.screenWidth, mOptions.screenHeight, error))
    {
        EmitError("simulate: %02d:%02d no picture: %s\n", hour, minute, error.c_str());
        mExitCode = 1;
        return;
    }
    Emit("simulate: %02d:%02d picture %s %s\n", hour, minute, name, DescribeView().c_str());
}

// Where the house's persons stand against the level's ground below them.
void HeadlessRun::ReportGround()
{
    if (!GameHouse::GetLevel())
        return;
    int standing = 0;
    int total = 0;
    float low = 0.0f;
    float high = 0.0f;
    for (cXPerson* person : PersonsInTheHouse())
    {
        ++total;
        const EVec3 at = person->GetLocationVec();
        float ground = 0.0f;
        if (!GameHouse::FindGroundDown(at, 0.5f, ground) || std::fabs(at.z - ground) > 0.01f)
            continue;
        low = standing == 0 ? ground : std::min(low, ground);
        high = standing == 0 ? ground : std::max(high, ground);
        ++standing;
    }
    Emit("simulate: %d of %d persons stand on the level's ground, at heights %.2f to %.2f\n", standing, total, low,
         high);
}

void HeadlessRun::Run()
{
    if (!RunStart())
        return;
    while (mTick < mOptions.ticks && RunTick())
    {
    }
    RunEnd();
}

bool HeadlessRun::RunStart()
{
    Emit("simulate: house %d of the %s, %d ticks, seed %u\n", mOptions.house,
         gLoadedSave ? "saved game" : "default neighbourhood", mOptions.ticks, mOptions.seed);
    std::string unlocked;
    for (const auto& [name, isUnlocked] : *UnlockManager::GetInstance())
        if (isUnlocked)
            unlocked += " " + name;
    Emit("simulate: unlocked%s\n", unlocked.empty() ? " nothing" : unlocked.c_str());

    GameStartup::EnterHouse(mOptions.house);
    if (ERLevel* level = GameHouse::GetLevel())
    {
        // The loaded world has handed the first mask's rectangle to the
        // wall posts and let the masks go.
        int masks = 0;
        for (int i = 0; i < LevelLayout::kMaskCount; ++i)
            masks += level->GetMask(i) ? 1 : 0;
        const WallPostCollection& posts = level->GetWallPosts();
        Emit("simulate: level of %d instances, %d skydomes, %d outside the lots, %d mid-lot instances; wall posts "
             "over %d x %d tiles from %d %d, %d masks kept\n",
             level->GetNumInstances(), level->GetNumSkydomes(), level->GetNumOuterLotInstances(),
             static_cast<int>(level->GetMidLotInstances().size()), posts.GetXSize(), posts.GetYSize(),
             posts.GetXOffset(), posts.GetYOffset(), masks);
    }
    ReportDisplayedLot();
    ReportGround();
    if (PersonsInTheHouse().empty())
    {
        EmitError("simulate: house %d was loaded without any of its persons (their definitions are missing from the "
                  "object database)\n",
                  mOptions.house);
        mExitCode = 1;
        return false;
    }
    if (!mOptions.select.empty() && !SelectNamedPerson())
    {
        mExitCode = 1;
        return false;
    }
    ReportLots();
    ReportWalls();
    ReportStreet();

    EnterLiveMode(mOptions.seed);
    NoteWeather();

    GatherPersonsInTheHouse(mPersons);
    NoteMoodlets(mPersons);
    Report();
    ReportDemographics();
    ReportTownProgression();
    ReportAnimators();
    ReportDisplays("at the start");
    NoteRunStart();
    mTick = 0;
    mFirstDay = GetSimulator() ? GetSimulator()->GetGlobal(cSimulator::kGlobalDaysElapsed) : 0;
    mEmptyFrames = 0;
    // The director's easings read the run's frame clock, so that a shot
    // takes the same frames on any machine.
    mFrameClock = 0.0f;
    GamePlayer::SetDirectorClock(&mFrameClock);
    return true;
}

bool HeadlessRun::RunTick()
{
    cSimulator* simulator = GetSimulator();
    ObjectModule* registry = ObjectModule::Get();
    const int period = mOptions.reportEveryHours * cSimulator::TICKS_PER_HOUR;
    int& tick = mTick;
    // Nobody reads the windows of a headless run: each is answered with
    // its first button a tick after it went up.
    GetDialogServices().AnswerWindows();
    Simulation::Careers::GetCareerScreens().AnswerSelections();
    // Ticks run inside the simulator's frame, as the live mode runs them:
    // a tick outside it finds the simulator stopped and every person's
    // step frozen. A frame of one tick's time runs one tick at the
    // regular speed; a frame that rounds below a tick runs none.
    const int before = simulator->GetTicks();
    // Every tick is a frame of the presentation: the engine's frame start
    // moves the frame counters on (a pose is computed once a frame, a held
    // track holds for its frame only) and frees the last frame's scratch.
    _evenodd ^= 1;
    ++_framecount;
    // What the application counts a frame (the clothing change it lets
    // start) is counted afresh each tick: the whole run is one of its frames.
    if (_pApp)
        _pApp->ResetFrameActivity();
    _frag.Update();
    _dt = cSimulator::kTickMs / 1000.0f;
    // The looks draw from a generator of their own, the careers from the C
    // library's: no save holds either state, so both are seeded from the
    // simulator's saved seed each tick, and a loaded game draws what the
    // continued one would. Apart, a look drawn in a tick does not move the
    // careers' draws.
    std::srand(simulator->GetRandomSeed());
    Appearance::SeedLooksRand(simulator->GetRandomSeed());
    simulator->Simulate();
    // A shot the trees just took, before the frame moves it on.
    NoteCamera();
    // The display house's frame: cars, trips and the street traffic,
    // then the camera and the director's shot.
    mFrameClock += _dt;
    GameFrame::Update(_dt);
    // What the frame's streaming asked for is built and switched in.
    if (ETavsApp* frameApp = ETavsApp::Get())
        frameApp->StreamingFrame();
    // The frame's view is taken whether or not a picture is drawn: who is
    // seen in it is what the simulation reads next tick.
    GameFrame::See();
    if (!mShellsReported && DisplayedShellPieces() > 0)
    {
        mShellsReported = true;
        ReportDisplayedLot();
    }
    NoteCamera();
    NoteFires();
    NoteServiceVisitors();
    NoteWeather();
    const int ran = simulator->GetTicks() - before;
    // A lot loading holds the simulator on purpose; its frames do not count
    // towards a stop.
    ETavsApp* app = ETavsApp::Get();
    if (ran <= 0 && app && app->GetGameStreamingServices().IsHoldingSimulator())
        return true;
    if (ran <= 0)
    {
        if (++mEmptyFrames <= kEmptyFrames)
            return true;
        EmitError("simulate: the simulator stopped ticking at tick %d\n", tick);
        mExitCode = 1;
        return false;
    }
    mEmptyFrames = 0;
    DrawScreen(tick, tick + ran);
    bool failed = false;
    for (cXObject* object = registry ? registry->GetFirstXObject() : nullptr; object && !failed;
         object = object->GetNextObject())
        failed = object->GetError() != 0;
    tick += ran;
    mTicksRun = tick;
    if (failed)
    {
        mExitCode = 1;
        // The first few errors name their object and code; a run that
        // keeps failing does not flood the report.
        if (++mTreeErrors <= kReportedTreeErrors)
        {
            EmitError("simulate: a tree error at tick %d\n", tick);
            for (cXObject* object = registry ? registry->GetFirstXObject() : nullptr; object;
                 object = object->GetNextObject())
                if (object->GetError() != 0)
                {
                    const StackElem* frame = object->GetCurElem();
                    const char* error = TreeErrorName(object->GetError());
                    EmitError("simulate:   %s (object %d): error %s%s%d%s in tree %s node %d\n", object->GetName(),
                              object->GetID(), error ? error : "", error ? " (" : "", object->GetError(),
                              error ? ")" : "", TreeName(frame).c_str(), frame ? frame->node : 0);
                }
        }
    }
    ReportWindows();
    ReportStory();
    GatherPersonsInTheHouse(mPersons);
    NoteMoodlets(mPersons);
    NoteLooks(mPersons);
    NoteQueuedActions(mPersons);
    NoteSocialChoices();
    if (mOptions.promise && registry)
        if (auto* selected = dynamic_cast<cXPerson*>(registry->GetSelectedPerson()))
            GameStartup::GetWishesDisplay().PromiseOffered(selected->GetNeighbor());
    NoteFunds();
    if (tick % cSimulator::TICKS_PER_HOUR < ran)
        NoteRunHour();
    if (period > 0 && tick % period < ran)
        Report();
    if (tick % (24 * cSimulator::TICKS_PER_HOUR) < ran)
    {
        ReportDemographics();
        ReportTownProgression();
    }
    return true;
}

void HeadlessRun::RunEnd()
{
    ObjectModule* registry = ObjectModule::Get();
    const int period = mOptions.reportEveryHours * cSimulator::TICKS_PER_HOUR;
    if (period <= 0 || mOptions.ticks % period != 0)
        Report();
    ReportPossessions();
    Summary();
    if (mTreeErrors > 0)
        EmitError("simulate: %d ticks with a tree error\n", mTreeErrors);
    ReportLife();
    ReportKnowledge();
    ReportWishes();
    ReportSpawner();
    ReportCars();
    ReportLooks();
    ReportPlayed();
    ReportDisplays("at the end");
    RunSummary();
    LeaveLiveMode();
    // The street traffic is for show: the house is saved without it, as
    // cleaning up the house leaves it, and each entry makes it anew.
    GameHouse::Leave();
    if (registry)
        registry->KillQueueFlush();

    std::uint32_t crc = 0;
    if (!Checksum(crc))
    {
        mExitCode = 1;
        return;
    }
    mChecksum = crc;
    Emit("simulate: checksum %08X\n", crc);
    if (mOptions.save && !Save())
        mExitCode = 1;
}

void HeadlessRun::ReportLots() const
{
    const LotsLayout* layout = GetTownLayout();
    if (!layout)
        return;
    for (int id = 1; id <= layout->GetNumLogicalLots(); ++id)
    {
        const LogicalLot* lot = layout->GetLogicalLotFromID(id);
        const AbstractLot* node = lot ? lot->GetOwner() : nullptr;
        if (!node)
            continue;
        const AbstractLot* parent = node->GetParent();
        Emit("simulate: lot %d %s x %d..%d y %d..%d %s%s%s in %s\n", id, node->GetName(),
             static_cast<int>(lot->GetMinX()), static_cast<int>(lot->GetMaxX()), static_cast<int>(lot->GetMinY()),
             static_cast<int>(lot->GetMaxY()), node->IsRabbitHole() ? "rabbit hole" : "lot",
             node->IsPublic() ? " public" : "", lot == layout->GetPlayerLogicalLot() ? " player's" : "",
             parent && !parent->IsRoot() ? parent->GetName() : "the town");
    }
}

void HeadlessRun::ReportDemographics() const
{
    using namespace Simulation::StoryProgression;
    const DemographicTuningTable tuning;
    Demographics demographics(&tuning);
    demographics.Collect();
    const cSimulator* simulator = GetSimulator();
    std::string line;
    for (const DemographicTableInfo& info : kDemographicTables)
    {
        const Demographic* measured = demographics.Find(info.key);
        line += std::string(" ") + info.key;
        if (!measured)
        {
            line += " untuned";
            continue;
        }
        char text[96];
        if (const auto* single = dynamic_cast<const SingleValuedDemographic*>(measured))
            Snprintf(text, sizeof text, " %.3f (%u/%u)", static_cast<double>(single->GetValue()),
                     single->GetSecondCounter(), single->GetFirstCounter());
        else if (const auto* histogram = dynamic_cast<const HistogramDemographic*>(measured))
            Snprintf(text, sizeof text, " %d items", histogram->GetItemCount());
        else
            text[0] = 0;
        line += text;
        Snprintf(text, sizeof text, " error %.3f%s,", static_cast<double>(measured->GetError()),
                 measured->IsValid() ? "" : " (not counted)");
        line += text;
    }
    if (!line.empty() && line.back() == ',')
        line.pop_back();
    Emit("simulate: town day %d %02d:%02d:%s; total error %.3f, %s\n",
         simulator ? simulator->GetGlobal(cSimulator::kGlobalDay) : 0,
         simulator ? simulator->GetGlobal(cSimulator::kGlobalHour) : 0,
         simulator ? simulator->GetGlobal(cSimulator::kGlobalMinute) : 0, line.c_str(),
         static_cast<double>(demographics.GetTotalError()),
         demographics.AllowMoreStoryProgressionMoveIns() ? "room for more households" : "no room for more households");
}

void HeadlessRun::ReportAnimators() const
{
    ObjectModule* registry = ObjectModule::Get();
    if (!registry)
        return;
    std::string line;
    for (SimObject* object : registry->GetPersonList())
    {
        auto* person = dynamic_cast<cXPerson*>(object);
        if (!person || !person->IsInWorld())
            continue;
        const SAnimator* animator = person->GetAnimator();
        const char* kind = "none";
        if (dynamic_cast<const AdultMaleTavAnimator*>(animator))
            kind = "AdultMaleTavAnimator";
        else if (dynamic_cast<const AdultFemaleTavAnimator*>(animator))
            kind = "AdultFemaleTavAnimator";
        else if (dynamic_cast<const ChildAnimator*>(animator))
            kind = "ChildAnimator";
        else if (dynamic_cast<const BabyAnimator*>(animator))
            kind = "BabyAnimator";
        else if (animator)
            kind = "headless";
        const Neighbor* record = person->GetNeighbor();
        line += std::string(" ") + (record ? NameOf(record) : person->GetName()) + " " + kind + ",";
    }
    if (!line.empty())
        line.pop_back();
    Emit("simulate: animators%s\n", line.c_str());
}

void HeadlessRun::ReportDisplays(const char* when) const
{
    ObjectModule* registry = ObjectModule::Get();
    if (!registry)
        return;
    std::string line;
    for (SimObject* object : registry->GetPersonList())
    {
        auto* person = dynamic_cast<cXPerson*>(object);
        if (!person)
            continue;
        const auto* tav = dynamic_cast<const ETav*>(person->GetITavInstance());
        if (!tav)
            continue;
        const Neighbor* record = person->GetNeighbor();
        char entry[160];
        Snprintf(entry, sizeof entry, " %s %s state %d changes %d,", record ? NameOf(record) : person->GetName(),
                 tav->GetIsModelLoaded() ? "set up" : "not set up", tav->GetSkinChangeState(),
                 tav->GetClothingChanges());
        line += entry;
    }
    if (line.empty())
        line = " none,";
    line.pop_back();
    Emit("simulate: displays %s:%s\n", when, line.c_str());
}

void HeadlessRun::ReportStory()
{
    using Simulation::StoryProgression::StoryProgressionManager;
    StoryProgressionManager* manager = StoryProgressionManager::Get();
    if (!manager)
        return;
    for (const StoryProgressionManager::LogEntry& entry : manager->TakeLog())
    {
        Emit("simulate: %s\n", entry.text.c_str());
        mStoryLog.push_back(entry.text);
    }
}

void HeadlessRun::ReportStreet() const
{
    Emit("simulate: street traffic of %d cars\n", static_cast<int>(TrafficManager::GetInstance().GetVehicles().size()));
    if (const LotsLayout* layout = GetTownLayout())
        for (int i = 0; i < layout->GetNumLogicalLots(); ++i)
        {
            const LogicalLot* lot = layout->GetLogicalLotFromIndex(static_cast<unsigned int>(i));
            if (const auto* shell = dynamic_cast<const cXShell*>(lot->GetShell()))
                Emit("simulate: lot %d has a shell of %d storeys\n", lot->GetLogicalLotID(),
                     static_cast<int>(shell->GetLevelHeights().size()));
        }
}

void HeadlessRun::ReportCars() const
{
    for (const TrafficManager::VehicleReference& car : TrafficManager::GetInstance().GetVehicles())
    {
        const EVec3 at = car.vehicle->GetPosition();
        Emit("simulate: street car %s at %.1f %.1f\n", car.vehicle->GetName(), static_cast<double>(at.x),
             static_cast<double>(at.y));
    }
}

namespace
{

std::string Narrow(const std::u16string& text)
{
    std::string out;
    for (char16_t c : text)
        out.push_back(c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?');
    return out;
}

} // namespace

void HeadlessRun::ReportWindows()
{
    static const char* const kKinds[] = {"message", "heads-up", "notification"};
    std::vector<DialogServices::Shown>& shown = GetDialogServices().shown;
    for (; mWindowsReported < shown.size(); ++mWindowsReported)
    {
        const DialogServices::Shown& window = shown[mWindowsReported];
        Emit("simulate: %s \"%s\" buttons %d \"%s\" \"%s\"\n", kKinds[window.kind],
             Narrow(window.message.empty() ? window.secondText : window.message).c_str(), window.buttonCount,
             Narrow(window.button1).c_str(), Narrow(window.button2).c_str());
    }
    // Printed once, a window need not be kept: a long run would keep them all.
    shown.clear();
    mWindowsReported = 0;
}

void HeadlessRun::EnterLiveMode(unsigned int seed)
{
    cSimulator* simulator = GetSimulator();
    if (!simulator)
        return;
    // The run owns the clock the lot path search slices by, and the seeds;
    // a saved game goes on with the simulator's seeds its load put back, so
    // that it is the game that was saved.
    gClockNow = 0.0f;
    LotPathSearch::SetClock(&HeadlessRun::VirtualClock);
    SeedRand(seed);
    if (!gLoadedSave)
    {
        SetSRandSeed(seed);
        simulator->SetRandomSeed(seed);
    }
    // Free will on (global 39 stays as the load left it); live mode,
    // running.
    simulator->SetGlobal(47, 1);
    simulator->SetMode(cSimulator::kModeLive);
    while (simulator->GetPauseCount() > 0)
        simulator->ReleasePause();
    if (simulator->IsPausedAtAll())
        simulator->Resume();
    if (WeatherManager* weather = WeatherManager::Get())
        weather->Resume(GameTime::Now());
}

void HeadlessRun::LeaveLiveMode()
{
    LotPathSearch::SetClock(nullptr);
    GamePlayer::SetDirectorClock(nullptr);
}

// How many tavs the population manager has in the world, waiting for a
// place and parked out of the world.
void HeadlessRun::ReportSpawner() const
{
    if (const Simulation::SpawnerManager* spawner = Simulation::GetTownSpawner())
        Emit("simulate: tavs spawned %zu reserved %zu limbo %zu of %u\n", spawner->CountSpawned(),
             spawner->CountReserved(), spawner->CountLimbo(), spawner->GetTotalNumTavs());
}

void HeadlessRun::ReportPossessions() const
{
    Neighborhood* town = GetNeighborhood();
    Family* family = town ? town->GetFamilyInHouse(mOptions.house) : nullptr;
    if (!family)
        return;
    std::string line;
    char text[96];
    Snprintf(text, sizeof text, "simulate: household funds %d, fridge", family->GetFunds());
    line += text;
    // Items and recipes by the names the tables give them.
    const InventoryItems* fridge = family->GetFridgeInventory();
    const char* separator = " ";
    for (auto item = fridge->Begin(); item != fridge->End(); ++item, separator = "; ")
    {
        const std::string grade = GradeName((*item)->GetQuality());
        Snprintf(text, sizeof text, "%s%d %s%s%s%s", separator, (*item)->GetCount(), ItemName(**item).c_str(),
                 grade.empty() ? "" : " (", grade.c_str(), grade.empty() ? "" : ")");
        line += text;
    }
    if (fridge->Begin() == fridge->End())
        line += " empty";
    line += ", recipes";
    separator = " ";
    for (int i = 0; i < family->CountMembers(); ++i)
    {
        const FamilyMember* member = family->GetIndexedMember(i);
        const Neighbor* record = member ? town->FindNeighborByGUID(member->guid) : nullptr;
        for (short recipe : record ? record->mKnownRecipes : std::vector<short>())
        {
            Snprintf(text, sizeof text, "%s%s knows %s", separator, NameOf(record), FoodName(recipe).c_str());
            line += text;
            separator = "; ";
        }
    }
    if (std::strcmp(separator, " ") == 0)
        line += " none";
    int owned = 0;
    ObjectModule* registry = ObjectModule::Get();
    for (cXObject* object = registry ? registry->GetFirstXObject() : nullptr; object; object = object->GetNextObject())
        if (family->CheckForOwnedObject(object->GetID()))
            ++owned;
    Snprintf(text, sizeof text, ", owns %d object%s", owned, owned == 1 ? "" : "s");
    line += text;
    Emit("%s\n", line.c_str());
}

void HeadlessRun::Report() const
{
    ReportHousehold();
    ReportCamera();
    ReportWallFade();
    ReportObjectModels();
    ReportStreaming();
    cSimulator* simulator = GetSimulator();
    ObjectModule* registry = ObjectModule::Get();
    if (!simulator || !registry)
        return;
    for (SimObject* object : registry->GetPersonList())
    {
        // The other households' persons wait out of the world.
        auto* person = dynamic_cast<cXPerson*>(object);
        if (!person || !person->IsInWorld())
            continue;
        Neighbor* record = person->GetNeighbor();
        std::string line;
        char text[160];
        Snprintf(text, sizeof text, "%02d-%02d %02d:%02d %s", simulator->GetGlobal(cSimulator::kGlobalMonth),
                 simulator->GetGlobal(cSimulator::kGlobalDay), simulator->GetGlobal(cSimulator::kGlobalHour),
                 simulator->GetGlobal(cSimulator::kGlobalMinute), record ? NameOf(record) : person->GetName());
        line += text;
        if (const Simulation::CommodityManager* motives = record ? Simulation::GetCommodityManager(record) : nullptr)
            for (int i = 0; i < 6; ++i)
            {
                Snprintf(text, sizeof text, " %s %d", kMotiveNames[i],
                         static_cast<int>(motives->GetCommodity(kReportedMotives[i])));
                line += text;
            }
        if (const Simulation::Mood::MoodManager* mood = record ? Simulation::Mood::GetMoodManager(record) : nullptr)
        {
            Snprintf(text, sizeof text, " mood %d", mood->GetMoodValue());
            line += text;
        }
        if (record)
        {
            // What the trees gave the person: moodlets held, the liking of
            // all its relationships together, and the wish events heard.
            // Each liking counts as the relationship lines print it (whole
            // points), so a pair weighs the same at both its ends even
            // when socials left fractions.
            const Simulation::Moodlets::MoodletManager* moodlets = Simulation::Moodlets::GetMoodletManager(record);
            int liking = 0;
            TownRelationships& relationships = GetTownRelationships();
            for (const Neighbor* other : relationships.GetOthers(record))
                liking += static_cast<int>(relationships.GetLiking(record, other));
            Snprintf(text, sizeof text, " moodlets %d liking %d wishes %d",
                     moodlets ? static_cast<int>(moodlets->GetInstances().size()) : 0, liking,
                     static_cast<int>(GameStartup::CountWishNotes(record->GetID())));
            line += text;
        }
        // The animation the person's trees play (its id, 0 for none), the
        // animation events they have received, the props worn, and the
        // animator's state and facing (whole degrees, counter-clockwise from
        // +x, as the report's other fields are integers).
        if (const auto* animator = dynamic_cast<const SAnimator2*>(person->GetAnimator()))
        {
            Snprintf(text, sizeof text, " skill %u events %d props %d state %d facing %d", animator->GetSkillAnim(),
                     static_cast<int>(animator->GetDeliveredEvents().size()),
                     static_cast<int>(animator->GetProps().size()), animator->GetAnimState(),
                     static_cast<int>(std::lround(animator->GetFacing() * 57.29578f)));
            line += text;
            // The skill's note cursor (milliseconds into it), the
            // locomotion state and the outfit worn.
            Snprintf(text, sizeof text, " cursor %d locomotion %d outfit %d",
                     animator->GetSkillAnim() != 0 ? animator->GetEventCursor() : 0, animator->GetLocomotionState(),
                     person->GetPersonData(kOutfitData));
            line += text;
            // While walking: the follow mode, the walk style, the ground
            // speed, the style's own speed and the speed measured from its
            // animation (whole sixteenths of a tile a second).
            if (animator->IsRouting())
            {
                const int style = animator->GetWalkRunStyle();
                Snprintf(text, sizeof text, " follow %d style %d speed %d stylespeed %d measured %d",
                         animator->GetFollowMode(), style, static_cast<int>(std::lround(animator->GetUseSpeed())),
                         static_cast<int>(std::lround(animator->MovementVelocityOfStyle(style))),
                         static_cast<int>(
                             std::lround(animator->GetMovementVelocity(animator->MovementVelocityEntry(style)))));
                line += text;
            }
            // The head bone's height above the person's feet in the pose
            // of this frame (centimetres), when this frame computed one.
            const EAnimController* controller = animator->GetAnimController();
            const int headNode = animator->GetBoneIndex(SAnimator2::kHead);
            if (controller && controller->GetLastMatrixFrame() == _framecount && headNode >= 0 &&
                headNode < controller->GetNodeCount())
            {
                const EVec3 head = controller->CalcNodePos(headNode);
                Snprintf(text, sizeof text, " head %d",
                         static_cast<int>(std::lround((head.z - animator->GetWorldMatrix().m[3][2]) * 100.0f)));
                line += text;
            }
        }
        // What the person runs; an interaction that only waits in its queue
        // is not done yet (and its name may still hold tokens).
        line += " doing ";
        line += person->IsIdle() ? std::string("nothing") : Narrow(person->GetCurrentAction()->GetName(false).c_str());
        const FTilePt at = person->GetLocation();
        const cFixedWorld* world = GetFixedWorld();
        const int room = world ? world->ResolveRoomID(at, person->GetLevel()) : 0;
        Snprintf(text, sizeof text, " at %.2f %.2f room %d", static_cast<double>(at.x) / 16.0,
                 static_cast<double>(at.y) / 16.0, room);
        line += text;
        Emit("%s\n", line.c_str());
        // The lot the person stands on, by the lot tree.
        const AbstractLot* lot = person->GetCurrentLot();
        const bool onLot = lot && lot->GetLogicalLotID() > 0;
        Emit("%02d-%02d %02d:%02d %s on lot %d %s\n", simulator->GetGlobal(cSimulator::kGlobalMonth),
             simulator->GetGlobal(cSimulator::kGlobalDay), simulator->GetGlobal(cSimulator::kGlobalHour),
             simulator->GetGlobal(cSimulator::kGlobalMinute), record ? NameOf(record) : person->GetName(),
             onLot ? lot->GetLogicalLotID() : -1, onLot ? lot->GetName() : "none");
        // The person's place in life: stage, age in days, partner, and
        // whether the player has it selected.
        if (record)
        {
            const int stage = record->GetTavType();
            const Neighbor* partner =
                record->GetPartnerGUID() != 0 ? GUIDToNeighbor(record->GetPartnerGUID()) : nullptr;
            // A child's or teen's curfew hours, and whether it is broken.
            std::string curfew;
            if (record->GetCurfewStartTime() != record->GetCurfewEndTime())
            {
                Snprintf(text, sizeof text, " curfew %d-%d%s", record->GetCurfewStartTime(), record->GetCurfewEndTime(),
                         record->GetNeighborPersonData(Neighbor::kCurfewFirstBroken) != 0 ? " broken" : "");
                curfew = text;
            }
            Emit("%02d-%02d %02d:%02d %s life %s age %d days partner %s%s%s\n",
                 simulator->GetGlobal(cSimulator::kGlobalMonth), simulator->GetGlobal(cSimulator::kGlobalDay),
                 simulator->GetGlobal(cSimulator::kGlobalHour), simulator->GetGlobal(cSimulator::kGlobalMinute),
                 NameOf(record), stage >= 0 && stage <= 5 ? kStageNames[stage] : "unknown",
                 record->GetNeighborPersonData(Neighbor::kAgeInDays), NameOf(partner), curfew.c_str(),
                 registry->GetSelectedPerson() == person ? " selected" : "");
        }
        if (record)
            ReportTraitsAndSkills(*record);
        if (const Simulation::Careers::PersonCareerManager* careers =
                Simulation::Careers::GetPersonCareerManager(record))
            ReportCareers(*careers);
        // The lifetime happiness the person may spend, and what it bought.
        if (const Simulation::PersonLifetimeRewardManager* rewards = Simulation::GetPersonLifetimeRewardManager(record))
        {
            std::string owned;
            for (unsigned short reward = 0; reward < Simulation::LifetimeReward::kCount; ++reward)
                if (rewards->HasLifetimeReward(reward))
                    owned += std::string(owned.empty() ? "" : ",") + Simulation::LifetimeReward::GetName(reward);
            Emit("%02d-%02d %02d:%02d %s lifetime points %.1f rewards %s\n",
                 simulator->GetGlobal(cSimulator::kGlobalMonth), simulator->GetGlobal(cSimulator::kGlobalDay),
                 simulator->GetGlobal(cSimulator::kGlobalHour), simulator->GetGlobal(cSimulator::kGlobalMinute),
                 NameOf(record), static_cast<double>(record->GetLifetimeHappinessScore()),
                 owned.empty() ? "none" : owned.c_str());
        }
        // The moodlets go on a line of their own under the person's.
        Snprintf(text, sizeof text, "%02d-%02d %02d:%02d %s", simulator->GetGlobal(cSimulator::kGlobalMonth),
                 simulator->GetGlobal(cSimulator::kGlobalDay), simulator->GetGlobal(cSimulator::kGlobalHour),
                 simulator->GetGlobal(cSimulator::kGlobalMinute), PersonName(person).c_str());
        Emit("%s holds %s\n", text, MoodletList(HeldMoodlets(record)).c_str());
    }
    ReportOpportunities();
    // Each pair of the town's relationships once: long-term state, liking
    // and the context of their last exchange.
    if (const Simulation::Socializing::RelationshipManager* relationships = GetRelationshipManager())
        for (const Simulation::Socializing::Relationship* pair : relationships->GetAllRelationships())
            Emit("%02d-%02d %02d:%02d relationship %s %s state %d liking %d context %d\n",
                 simulator->GetGlobal(cSimulator::kGlobalMonth), simulator->GetGlobal(cSimulator::kGlobalDay),
                 simulator->GetGlobal(cSimulator::kGlobalHour), simulator->GetGlobal(cSimulator::kGlobalMinute),
                 NameOf(pair->GetTav1()), NameOf(pair->GetTav2()), static_cast<int>(pair->GetLTR().GetState()),
                 static_cast<int>(pair->GetLTR().GetLiking()), static_cast<int>(pair->GetSTC().GetCurrent()));
    if (const WeatherControl* weather = GetWeatherManager())
        Emit("simulate: %02d-%02d %02d:%02d weather %s rain %d\n", simulator->GetGlobal(cSimulator::kGlobalMonth),
             simulator->GetGlobal(cSimulator::kGlobalDay), simulator->GetGlobal(cSimulator::kGlobalHour),
             simulator->GetGlobal(cSimulator::kGlobalMinute),
             WeatherControl::ms_szWeatherStateNames[weather->GetWeatherState()],
             weather->IsRaining() ? weather->GetRainLevel() : 0);
}

void HeadlessRun::ReportOpportunities() const
{
    using namespace Simulation::Opportunities;
    cSimulator* simulator = GetSimulator();
    ObjectModule* registry = ObjectModule::Get();
    if (!simulator || !registry)
        return;
    static const char* const kStatusNames[] = {"offered", "cancelled", "failed", "pending", "active", "completed"};
    // A taken opportunity aimed at a tav names it: "17(active:tav_ben)".
    auto list = [](const PersonOpportunityManager::StatusMap& map, bool targets) {
        std::string text;
        for (const auto& [name, status] : map)
        {
            const int state = status ? status->GetStatus() : -1;
            std::string target;
            if (targets && status && status->HasTarget() && status->GetTargetId() != 0)
                if (const Neighbor* aimed = GUIDToNeighbor(status->GetTargetId()))
                    target = std::string(":") + NameOf(aimed);
            text += (text.empty() ? "" : ",") + std::to_string(name) + "(" +
                    (state >= 0 && state <= 5 ? kStatusNames[state] : "none") + target + ")";
        }
        return text.empty() ? std::string("none") : text;
    };
    for (SimObject* object : registry->GetPersonList())
    {
        auto* person = dynamic_cast<cXPerson*>(object);
        const Neighbor* record = person ? person->GetNeighbor() : nullptr;
        const PersonOpportunityManager* manager = GetPersonOpportunityManager(record);
        if (!manager ||
            (manager->GetActive().empty() && manager->GetCompleted().empty() && manager->GetRequests().empty()))
            continue;
        Emit("%02d-%02d %02d:%02d %s opportunities taken %s completed %s offers %s\n",
             simulator->GetGlobal(cSimulator::kGlobalMonth), simulator->GetGlobal(cSimulator::kGlobalDay),
             simulator->GetGlobal(cSimulator::kGlobalHour), simulator->GetGlobal(cSimulator::kGlobalMinute),
             NameOf(record), list(manager->GetActive(), true).c_str(), list(manager->GetCompleted(), false).c_str(),
             list(manager->GetRequests(), false).c_str());
    }
}

// The person's traits, by name where the trait table names them, and each
// skill it has points in, with its level and points.
void HeadlessRun::ReportKnowledge() const
{
    ObjectModule* registry = ObjectModule::Get();
    cXObject* person = registry ? registry->GetSelectedPerson() : nullptr;
    const Neighbor* selected = person ? person->GetNeighbor() : nullptr;
    const Simulation::Socializing::RelationshipManager* manager = ::GetRelationshipManager();
    const Simulation::Socializing::TavRelationships* set =
        manager && selected ? manager->GetTavRelationships(selected) : nullptr;
    if (!set)
        return;
    for (const auto& [guid, relationship] : set->GetMap())
    {
        const Neighbor* other = relationship->GetOtherTav(selected);
        const Simulation::Socializing::InformationLearnedAboutTav* info = relationship->GetInformationAbout(other);
        if (!other || !info)
            continue;
        std::string traits;
        for (int kind : info->GetLearnedTraits())
        {
            const unsigned short* name = Simulation::TraitManager::GetTraitName(static_cast<unsigned int>(kind));
            traits += traits.empty() ? " " : ", ";
            traits += name ? Narrow(name) : "trait " + std::to_string(kind - Simulation::kFirstTrait);
        }
        std::string facts;
        for (const auto& [known, fact] :
             {std::pair{info->IsCareerKnown(), "career"}, std::pair{info->IsPartnerKnown(), "partner"},
              std::pair{info->IsRichKnown(), "wealth"}, std::pair{info->IsHomeKnown(), "home"}})
            if (known)
                facts += std::string(" ") + fact;
        Emit("simulate: %s knows of %s: traits%s; knows%s\n", NameOf(selected), NameOf(other),
             traits.empty() ? " none" : traits.c_str(), facts.empty() ? " nothing more" : facts.c_str());
    }
}

void HeadlessRun::ReportTraitsAndSkills(const Neighbor& record) const
{
    const cSimulator* simulator = GetSimulator();
    std::string line;
    if (const Simulation::CommodityManager* commodities = Simulation::GetCommodityManager(&record))
    {
        std::vector<Simulation::CommodityKind> traits;
        commodities->GetTraits(traits);
        for (Simulation::CommodityKind kind : traits)
        {
            const unsigned short* name = Simulation::TraitManager::GetTraitName(kind);
            line += line.empty() ? " " : ", ";
            line += name ? Narrow(name) : "trait " + std::to_string(kind - Simulation::kFirstTrait);
        }
    }
    std::string skills;
    if (const Simulation::Skills::SkillManager* manager = Simulation::Skills::GetSkillManager(&record))
        for (int skill = 0; skill < Simulation::Skills::kSkillCount; ++skill)
        {
            const float points = manager->GetSkill(skill)->GetPoints();
            if (points <= 0.0f)
                continue;
            char text[64];
            Snprintf(text, sizeof text, " %s %d (%d)", kSkillNames[skill], manager->GetCurrentLevel(skill),
                     static_cast<int>(points));
            skills += text;
        }
    Emit("%02d-%02d %02d:%02d %s traits%s skills%s\n", simulator->GetGlobal(cSimulator::kGlobalMonth),
         simulator->GetGlobal(cSimulator::kGlobalDay), simulator->GetGlobal(cSimulator::kGlobalHour),
         simulator->GetGlobal(cSimulator::kGlobalMinute), NameOf(&record), line.empty() ? " none" : line.c_str(),
         skills.empty() ? " none" : skills.c_str());
}

void HeadlessRun::ReportWishes() const
{
    Neighborhood* town = GetNeighborhood();
    const GameStandIns::HeadlessWishesDisplay& display = GameStartup::GetWishesDisplay();
    // By person, in the order they were first shown a wish.
    std::vector<short> shownTo;
    for (const auto& note : display.notes)
        if (std::find(shownTo.begin(), shownTo.end(), note.record) == shownTo.end())
            shownTo.push_back(note.record);
    // Then those whose wishes were shown before a load and none since.
    for (cXPerson* person : mPersons)
        if (const Simulation::WishesManager* wishes = Simulation::GetPersonWishesManager(person->GetNeighbor());
            wishes && wishes->CountOffered() + wishes->CountPromised() > 0 &&
            std::find(shownTo.begin(), shownTo.end(), person->GetNeighbor()->GetID()) == shownTo.end())
            shownTo.push_back(person->GetNeighbor()->GetID());
    for (short id : shownTo)
    {
        Neighbor* record = town ? town->FindNeighborByID(id) : nullptr;
        std::string lists[3];
        static constexpr GameStandIns::HeadlessWishesDisplay::What kWhats[] = {
            GameStandIns::HeadlessWishesDisplay::kOffered, GameStandIns::HeadlessWishesDisplay::kPromised,
            GameStandIns::HeadlessWishesDisplay::kFulfilled};
        for (const auto& note : display.notes)
            for (int i = 0; i < 3; ++i)
                if (note.record == id && note.what == kWhats[i])
                {
                    char wish[48];
                    // Only a wish about a tav names one; other targets are
                    // skills, careers and objects.
                    const WishesDatabase* database = GetWishes();
                    const Wishes::Event* event = database ? database->GetEvent(note.eventId) : nullptr;
                    const bool aboutTav = event && event->GetTargetType() == Wishes::kTargetTav;
                    const Neighbor* about =
                        town && aboutTav && note.target != 0 ? town->FindNeighborByID(note.target) : nullptr;
                    Snprintf(wish, sizeof wish, "%04X%s%s", static_cast<unsigned>(note.eventId), about ? "@" : "",
                             about ? NameOf(about) : "");
                    lists[i] += (lists[i].empty() ? "" : ",") + std::string(wish);
                }
        for (std::string& list : lists)
            if (list.empty())
                list = "none";
        Emit("simulate: wishes of %s offered %s promised %s fulfilled %s\n", NameOf(record), lists[0].c_str(),
             lists[1].c_str(), lists[2].c_str());
        if (const Simulation::WishesManager* wishes = Simulation::GetPersonWishesManager(record))
            Emit("simulate: wishes of %s hold offered %d promised %d done %d, lifetime happiness %d, lifetime wish "
                 "%d at %d%%\n",
                 NameOf(record), wishes->CountOffered(), wishes->CountPromised(), wishes->GetCompletedWishesCount(),
                 static_cast<int>(record->GetLifetimeHappinessScore()),
                 static_cast<int>(wishes->GetLifeState().lifetimeWish.GetEventId()),
                 static_cast<int>(wishes->CalculateLifetimeWishPercentage()));
    }
    for (const std::string& sting : display.stings)
        Emit("simulate: wishes sting %s\n", sting.c_str());
    for (short id : display.lifetimeShown)
        if (const Neighbor* shown = town ? town->FindNeighborByID(id) : nullptr)
            Emit("simulate: wishes display shows the lifetime wish of %s\n", NameOf(shown));
}

// Each career slot a person holds: the career and level, the three meters,
// the day's goal, the minutes until the next shift (negative while it runs)
// and where its carpool stands, with the notices and cars it has had.
void HeadlessRun::ReportCareers(const Simulation::Careers::PersonCareerManager& careers) const
{
    using Simulation::Careers::CareerDataManager;
    using Simulation::Careers::PersonCareerManager;
    static const char* const kCarpoolStates[] = {"idle", "notified", "sent", "at work"};
    const Neighbor* record = careers.GetOwner();
    const cSimulator* simulator = GetSimulator();
    if (!record || !simulator)
        return;
    const Simulation::Careers::CareerScreens& screens = Simulation::Careers::GetCareerScreens();
    auto count = [record](const std::vector<Simulation::Careers::CareerScreens::Notice>& notes) {
        int n = 0;
        for (const auto& note : notes)
            n += note.guid == record->GetGUID() ? 1 : 0;
        return n;
    };
    for (bool partTime : {false, true})
    {
        if (careers.IsUnemployed(partTime))
            continue;
        auto field = [&](int main, int part) { return record->GetNeighborPersonData(partTime ? part : main); };
        const Simulation::Careers::Job job = careers.GetCurrentJob(partTime);
        const Simulation::Careers::CarPool* carPool = careers.GetCarPool(partTime);
        const int state = carPool ? carPool->GetState() : 0;
        Emit("%02d-%02d %02d:%02d %s %s %d level %d meter %d boss %d coworker %d goal %d minutes %d carpool %s "
             "notices %d cars %d%s\n",
             simulator->GetGlobal(cSimulator::kGlobalMonth), simulator->GetGlobal(cSimulator::kGlobalDay),
             simulator->GetGlobal(cSimulator::kGlobalHour), simulator->GetGlobal(cSimulator::kGlobalMinute),
             NameOf(record), partTime ? "part-time" : "career", careers.GetCareerID(partTime),
             careers.GetJobLevel(partTime),
             field(PersonCareerManager::kPromotionMeter, PersonCareerManager::kPartTimePromotionMeter),
             field(PersonCareerManager::kBossMeter, PersonCareerManager::kPartTimeBossMeter),
             field(PersonCareerManager::kCoworkerMeter, PersonCareerManager::kPartTimeCoworkerMeter),
             field(PersonCareerManager::kDailyGoal, PersonCareerManager::kPartTimeDailyGoal),
             job ? CareerDataManager::GetMinutesUntilWork(job, partTime) : 0,
             carPool && state >= 0 && state <= 3 ? kCarpoolStates[state] : "none", count(screens.notices),
             count(screens.cars),
             field(PersonCareerManager::kSkipNextShift, PersonCareerManager::kPartTimeSkipNextShift) == 1 ? " skipping"
                                                                                                          : "");
        // The work day: whether the person is inside, the action it does
        // and, for a pupil, its grades (0 an A to 4 an F); then its boss and
        // coworkers of the slot by name.
        std::string grades;
        for (signed char grade : careers.GetSchoolGrades())
            grades += grade >= 0 && grade <= 4 ? static_cast<char>('0' + grade) : '?';
        Neighborhood* town = GetNeighborhood();
        auto named = [town](int guid) {
            const Neighbor* other = town && guid != 0 ? town->FindNeighborByGUID(guid) : nullptr;
            return other ? std::string(NameOf(other)) : guid != 0 ? std::to_string(guid) : std::string("none");
        };
        std::string coworkers;
        for (int guid : careers.GetCoworkers(partTime))
            coworkers += (coworkers.empty() ? "" : ",") + named(guid);
        Emit("%02d-%02d %02d:%02d %s %s at work %d action %d grades %s boss %s coworkers %s\n",
             simulator->GetGlobal(cSimulator::kGlobalMonth), simulator->GetGlobal(cSimulator::kGlobalDay),
             simulator->GetGlobal(cSimulator::kGlobalHour), simulator->GetGlobal(cSimulator::kGlobalMinute),
             NameOf(record), partTime ? "part-time" : "career", careers.IsAtWork() ? 1 : 0, careers.GetCurrentAction(),
             grades.empty() ? "-" : grades.c_str(), named(careers.GetBoss(partTime)).c_str(),
             coworkers.empty() ? "none" : coworkers.c_str());
    }
}

void HeadlessRun::ReportHousehold() const
{
    cSimulator* simulator = GetSimulator();
    ObjectModule* registry = ObjectModule::Get();
    Neighborhood* town = GetNeighborhood();
    if (!simulator || !registry || !town)
        return;
    char when[32];
    Snprintf(when, sizeof when, "%02d-%02d %02d:%02d", simulator->GetGlobal(cSimulator::kGlobalMonth),
             simulator->GetGlobal(cSimulator::kGlobalDay), simulator->GetGlobal(cSimulator::kGlobalHour),
             simulator->GetGlobal(cSimulator::kGlobalMinute));
    if (Family* family = town->GetFamilyInHouse(mOptions.house))
        Emit("%s household funds %d\n", when, family->GetFunds());
    // What stands in another object's slot: a plate on the table.
    for (cXObject* object = registry->GetFirstXObject(); object; object = object->GetNextObject())
    {
        if (object->IsPersonObject())
            continue;
        if (cXObject* container = object->GetContainer())
            Emit("%s object %s in %s slot %d\n", when, object->GetName(), container->GetName(),
                 object->GetContainedSlotNum());
    }
}

void HeadlessRun::ReportLife() const
{
    Neighborhood* town = GetNeighborhood();
    // One line a wish event and the person it went to, in the order they
    // first came: whom it was about, and how often it came.
    struct Offered
    {
        unsigned short id;
        short record;
        std::vector<std::string> about;
        int times;
    };
    std::vector<Offered> offered;
    for (const GameStartup::WishNote& note : GameStartup::GetWishNotes())
    {
        const auto id = static_cast<unsigned short>(note.id);
        auto wish = offered.begin();
        while (wish != offered.end() && (wish->id != id || wish->record != note.record))
            ++wish;
        if (wish == offered.end())
            wish = offered.insert(offered.end(), Offered{id, note.record, {}, 0});
        wish->times += note.times;
        if (const Neighbor* about = town ? town->FindNeighborByID(note.param) : nullptr)
        {
            const std::string name = NameOf(about);
            if (std::find(wish->about.begin(), wish->about.end(), name) == wish->about.end())
                wish->about.push_back(name);
        }
    }
    for (const Offered& wish : offered)
    {
        std::string about;
        for (const std::string& name : wish.about)
            about += (about.empty() ? " about " : ", ") + name;
        char times[32] = "";
        if (wish.times > 1)
            Snprintf(times, sizeof times, ", %d times", wish.times);
        Emit("simulate: wish %04X to %s%s%s\n", static_cast<unsigned>(wish.id),
             NameOf(town ? town->FindNeighborByID(wish.record) : nullptr), about.c_str(), times);
    }
    for (const std::string& call : GetLifeServices().notices)
        Emit("simulate: life %s\n", call.c_str());
}

namespace
{

std::string GameClock()
{
    const cSimulator* simulator = GetSimulator();
    if (!simulator)
        return "--";
    char text[32];
    Snprintf(text, sizeof text, "%02d-%02d %02d:%02d", simulator->GetGlobal(cSimulator::kGlobalMonth),
             simulator->GetGlobal(cSimulator::kGlobalDay), simulator->GetGlobal(cSimulator::kGlobalHour),
             simulator->GetGlobal(cSimulator::kGlobalMinute));
    return text;
}

// The streaming radius and the loaded set, at the report's time.
void ReportStreaming()
{
    const WorldStreamingFigures streaming = GetWorldStreamingFigures();
    Emit("simulate: %s streaming radius %.1f, loaded %d objects and %d tavs\n", GameClock().c_str(),
         static_cast<double>(streaming.radius), streaming.objects, streaming.tavs);
}

const char* CameraStateName(int state)
{
    switch (state)
    {
    case ICameraDirector::kIdle:
        return "idle";
    case ICameraDirector::kLocked:
        return "locked";
    case ICameraDirector::kHold:
        return "hold";
    case ICameraDirector::kCut:
        return "cut";
    case ICameraDirector::kEasingBack:
        return "easing back";
    case ICameraDirector::kEasingToShot:
        return "easing to shot";
    case ICameraDirector::kAnimating:
        return "animating";
    case ICameraDirector::kEasingBackAfterCancel:
        return "easing back after cancel";
    case ICameraDirector::kSocial:
        return "social";
    default:
        return "unknown";
    }
}

} // namespace

void HeadlessRun::NoteCamera()
{
    const int state = GetCameraDirector().GetState();
    if (state == mCameraState)
        return;
    mCameraState = state;
    Emit("simulate: %s camera %s\n", GameClock().c_str(), CameraStateName(state));
}

void HeadlessRun::ReportCamera() const
{
    static const char* const kModes[] = {"TavPointer", "DirectControl", "Ray",    "Blueprint", "Previous",
                                         "Static",     "TownView",      "Social", "Transport", "TavSwitch"};
    const ETavsCam* camera = GamePlayer::GetCamera();
    if (!camera)
        return;
    const int mode = camera->GetMode();
    const EVec3& target = camera->GetTarget();
    Emit("simulate: %s player camera %s zoom %.2f target %.2f %.2f %.2f\n", GameClock().c_str(),
         mode >= 0 && mode <= ETavsCam::TavSwitch ? kModes[mode] : "unknown", static_cast<double>(camera->GetZoom()),
         static_cast<double>(target.x), static_cast<double>(target.y), static_cast<double>(target.z));
    Emit("simulate: %s overhead %s\n", GameClock().c_str(), GameOverhead::Describe().c_str());
}

namespace
{

// The displayed lot's wall manager; null without one.
ERoom* ActiveWalls()
{
    EHouse* house = GameHouse::Get();
    return house ? house->GetActiveWallManager() : nullptr;
}

} // namespace

void HeadlessRun::ReportWalls() const
{
    const ERoom* walls = ActiveWalls();
    if (!walls)
        return;
    std::string lists;
    int parts = 0;
    for (int i = 0; i < ERoom::kListCount; ++i)
    {
        int listParts = 0;
        for (const ERoomWall* run : walls->GetList(i))
            listParts += run->CountWalls();
        parts += listParts;
        lists += " " + std::to_string(walls->GetList(i).size()) + "/" + std::to_string(listParts);
    }
    const LogicalLot* lot = walls->GetLot();
    Emit("simulate: walls of lot %d (%s): runs/parts by list%s; %d parts\n", lot ? lot->GetLogicalLotID() : 0,
         lot && lot->GetShell() ? "house shell" : "no house shell", lists.c_str(), parts);
}

void HeadlessRun::ReportWallFade() const
{
    ERoom* walls = ActiveWalls();
    if (!walls)
        return;
    // The frame's fades as the displayed lot's draw sets them up.
    SetupInterestFade();
    walls->UpdateWallFade(0);
    int runs = 0;
    int down = 0;
    std::string lists;
    for (int i = 0; i < ERoom::kFenceList; ++i)
    {
        int listDown = 0;
        for (const ERoomWall* run : walls->GetList(i))
        {
            ++runs;
            bool isDown = false;
            for (const EIWallPart* part : run->GetParts())
                isDown = isDown || part->IsDown();
            listDown += isDown ? 1 : 0;
        }
        down += listDown;
        lists += " " + std::to_string(listDown);
    }
    Emit("simulate: %s wall fade %s, rooms %d/%d, story %d: %d of %d runs down, by list%s\n", GameClock().c_str(),
         g_wallFade.IsEnabled() ? "on" : "off", g_wallFade.GetInterestRoomID(), g_wallFade.GetEyeRoomID(),
         g_wallFade.GetStoryToDisplay(), down, runs, lists.c_str());
}

void HeadlessRun::ReportObjectModels() const
{
    EHouse* house = GetCurHouse();
    EIObjectMan* objects = house ? house->GetObjectManager() : nullptr;
    if (!objects)
        return;
    // The graphic states that changed and the animations that started since
    // the last report, object by object in id order.
    std::map<short, std::string> lines;
    for (ITavInstance* instance : objects->GetInstances())
    {
        auto* model = dynamic_cast<ITavsObjectModel*>(instance);
        cXObject* object = model ? model->GetXOb() : nullptr;
        if (!object)
            continue;
        const int changes = model->TakeStateChanges();
        std::vector<unsigned int> anims = model->GetStartedAnims();
        model->ClearStartedAnims();
        if (changes == 0 && anims.empty())
            continue;
        char text[160];
        Snprintf(text, sizeof text, " %s #%d state %d (%d change%s",
                 object->GetSelector() ? object->GetSelector()->GetName().c_str() : "?", object->GetID(),
                 model->GetCurrentState(), changes, changes == 1 ? "" : "s");
        std::string line = text;
        for (unsigned int anim : anims)
        {
            Snprintf(text, sizeof text, ", anim %08X", anim);
            line += text;
        }
        lines[object->GetID()] = line + ")";
    }
    if (lines.empty())
        return;
    std::string all;
    for (const auto& [id, line] : lines)
        all += line;
    Emit("simulate: %s objects shown:%s\n", GameClock().c_str(), all.c_str());
}

void HeadlessRun::ReportTownProgression() const
{
    static const char* const kBuildings[] = {"town hall", "supermarket",    "surf shop", "bookstore",
                                             "hotel",     "police station", "hospital"};
    const Simulation::TownProgressionManager* progression = GetTownProgressionManager();
    if (!progression)
        return;
    std::string line;
    char text[64];
    for (int event = 0; event < Simulation::TownProgressionManager::kEventCount; ++event)
    {
        Snprintf(text, sizeof text, "%s %s %d", event == 0 ? "" : ",", kBuildings[event],
                 progression->GetCounter(event));
        line += text;
    }
    line += ";";
    // The shown level's town buildings, as far as a level is shown.
    if (const ERLevel* level = GameHouse::GetLevel())
        for (const MidLotObject* object : level->GetMidLotObjects())
        {
            const char* name = GameStandIns::TownProgressionLevel::BuildingName(object->GetStreamingPriority());
            if (!name)
                continue;
            Snprintf(text, sizeof text, " %s at level %u,", name, object->GetCurrentProgressionLevel());
            line += text;
        }
    if (!line.empty() && line.back() == ',')
        line.pop_back();
    Emit("simulate: town progression%s\n", line.c_str());
}

void HeadlessRun::NoteServiceVisitors()
{
    static const char* const kServices[] = {"none",       "maid",    "firefighter", "grim reaper", "repairman",
                                            "babysitter", "burglar", "policeman",   "repo man"};
    SpawnerManager& spawner = GetSpawnerManager();
    for (short id = spawner.GetNextTavID(0); id != 0; id = spawner.GetNextTavID(id))
    {
        cXObject* person = cXObject::GetObjectFromID(id);
        const Neighbor* record = person ? person->GetNeighbor() : nullptr;
        const int type = record ? record->GetServiceNPCType() : 0;
        if (type <= 0 || type > 8 ||
            std::find(mServiceVisitors.begin(), mServiceVisitors.end(), record->GetGUID()) != mServiceVisitors.end())
            continue;
        mServiceVisitors.push_back(record->GetGUID());
        const ITavDescription* look = GetSelectorTavDescription(record->GetSelector());
        Emit("simulate: %s service visitor: %s %s %s called to lot %d\n", GameClock().c_str(), kServices[type],
             look ? Narrow(TavFirstName(*look)).c_str() : "", look ? Narrow(TavLastName(*look)).c_str() : "",
             record->GetServiceNPCAssignedLotID());
    }
}

// The weather's state and step when they change, its lightning,
// earthquakes and damage ticks as they come.
void HeadlessRun::NoteWeather()
{
    const WeatherManager* weather = WeatherManager::Get();
    if (!weather)
        return;
    const int state = weather->GetWeatherState();
    const int step = weather->GetWeatherSequence();
    if (state != mWeatherState || step != mWeatherStep)
    {
        Emit("simulate: %s weather %s step %d: wind %d rain %d fog %d\n", GameClock().c_str(),
             WeatherControl::ms_szWeatherStateNames[state], step, weather->GetWindLevel(), weather->GetRainLevel(),
             weather->GetFogLevel());
        mWeatherState = state;
        mWeatherStep = step;
    }
    if (weather->HasRainEffect() != mRainShown)
    {
        mRainShown = weather->HasRainEffect();
        Emit("simulate: %s rain effect %s\n", GameClock().c_str(), mRainShown ? "made" : "removed");
    }
    if (const int played = weather->GetLastMidLotWeatherType(); played != mMidLotWeather && played >= 0 && played < 4)
    {
        mMidLotWeather = played;
        Emit("simulate: %s distant objects play their %s animations, %d of them changed\n", GameClock().c_str(),
             WeatherControl::ms_szWeatherStateNames[played], weather->GetMidLotAnimsChanged());
    }
    for (const GameWeather::WeatherNote& note : GameWeather::GetGameWeatherHost().TakeNotes())
        switch (note.kind)
        {
        case GameWeather::WeatherNote::kLightning:
            if (note.sound != 0)
                Emit("simulate: %s lightning, thunder %08X after %d ms\n", GameClock().c_str(), note.sound,
                     note.delay + 400);
            else
                Emit("simulate: %s lightning, no thunder\n", GameClock().c_str());
            break;
        case GameWeather::WeatherNote::kEarthquake:
            Emit("simulate: %s earthquake\n", GameClock().c_str());
            break;
        case GameWeather::WeatherNote::kDamage:
            Emit("simulate: %s weather damage %d %d %d %d to %d objects, %d of them tavs\n", GameClock().c_str(),
                 note.amounts[0], note.amounts[1], note.amounts[2], note.amounts[3], note.objects, note.tavs);
            break;
        }
}

void HeadlessRun::NoteFires()
{
    ObjectModule* registry = ObjectModule::Get();
    if (!registry)
        return;
    mFireTilesNow.clear();
    for (cXObject* object = registry->GetFirstXObject(); object; object = object->GetNextObject())
        if (object->GetGUID() == Fire::kFireGUID && object->IsInWorld())
        {
            const FTilePt at = object->GetLocation();
            mFireTilesNow.emplace_back(at.x >> 4, at.y >> 4);
        }
    // The run starts with no fire noted, so a frame without any says nothing
    // until one has burned.
    if (mFireTilesNow == mFireTiles)
        return;
    mFireTiles.swap(mFireTilesNow);
    std::string burning = std::to_string(mFireTiles.size());
    char text[48];
    for (const auto& [x, y] : mFireTiles)
    {
        Snprintf(text, sizeof text, " at %d %d", x, y);
        burning += text;
    }
    Emit("simulate: %s fires %s\n", GameClock().c_str(), burning.c_str());
}

void HeadlessRun::NoteMoodlets(const std::vector<cXPerson*>& persons)
{
    // As in the report: the persons in the house.
    // Straight into the run's sets: a moodlet already noted costs a look-up,
    // and a tick makes no set of its own.
    for (cXPerson* person : persons)
    {
        const Neighbor* record = person->GetNeighbor();
        const Simulation::Moodlets::MoodletManager* moodlets =
            record ? Simulation::Moodlets::GetMoodletManager(record) : nullptr;
        const std::string name = PersonName(person);
        std::set<unsigned int>& held = mMoodletsHeld[name];
        if (!moodlets)
            continue;
        // Only an addition brings a moodlet not noted yet: a manager whose
        // stamp this name has seen holds nothing new.
        std::uint64_t& seen = mMoodletsSeen[name];
        if (seen == moodlets->GetAdditionStamp())
            continue;
        seen = moodlets->GetAdditionStamp();
        for (const Simulation::Moodlets::MoodletInstance* instance : moodlets->GetInstances())
            if (instance)
                held.insert(instance->mName);
    }
}

namespace
{

const char* const kSpeciesNames[] = {"adult-male",   "child-male",   "teen-male",   "elder-male",
                                     "adult-female", "child-female", "teen-female", "elder-female"};

// A worn part as the tables name it: the clothing set and its texture.
std::string WornName(const MakTavDescription& look, int bodyPart)
{
    const TavBodyPart* part = look.GetBodyPart(bodyPart);
    if (!part)
        return "none";
    std::string name = part->GetClothingSetName();
    const auto* modeled = dynamic_cast<const TavModeledBodyPart*>(part);
    const VECTOR<Tav::BodyPartGeometryQLM6> rows =
        modeled ? look.GetBodyPartData(modeled) : VECTOR<Tav::BodyPartGeometryQLM6>();
    const unsigned char set = part->GetClothingSetIndex();
    if (set < rows.size())
    {
        const VECTOR<const char*> textures = rows[set].textureNames();
        if (part->GetTextureIndex() < textures.size())
            name += std::string("/") + textures[part->GetTextureIndex()];
    }
    return name.empty() ? "none" : name;
}

constexpr int kWornParts[] = {Character::kTorso, Character::kLowerBody, Character::kShoes};

// The look line's words after the name: species, skin, hair, eyes, the
// weight morph, what the dress set worn puts on and the values of the morph
// regions (the face's 0 to 3, the body's 4 to 6).
std::string LookWords(const MakTavDescription& look)
{
    const int species = look.GetSpecies();
    char head[160];
    Snprintf(head, sizeof head, "%s skin %d tone %d hair %d eyes %d weight %.2f dress %u",
             species >= 0 && species < 8 ? kSpeciesNames[species] : "unknown", look.GetSkinColor(), look.GetSkinTone(),
             look.GetHairColor(), look.GetEyesColor(),
             static_cast<double>(look.GetMorphTargetValue(ITavDescription::kWeightRegion)), look.GetCurrentDressSet());
    std::string morphs;
    for (int region = 0; region < Tav::kNumMorphTargetRegions; ++region)
    {
        char value[16];
        Snprintf(value, sizeof value, "%s%.2f", region == 0 ? "" : ",",
                 static_cast<double>(look.GetMorphTargetValue(region)));
        morphs += value;
    }
    return std::string(head) + " torso " + WornName(look, kWornParts[0]) + " lower " + WornName(look, kWornParts[1]) +
           " shoes " + WornName(look, kWornParts[2]) + " morphs " + morphs;
}

} // namespace

void HeadlessRun::NoteLooks(const std::vector<cXPerson*>& persons)
{
    const cSimulator* simulator = GetSimulator();
    for (cXPerson* person : persons)
    {
        const std::string name = PersonName(person);
        std::vector<int>& worn = mOutfitsWorn[name];
        const int outfit = person->GetPersonData(kOutfitData);
        if (worn.empty() || worn.back() != outfit)
        {
            worn.push_back(outfit);
            if (worn.size() > 1)
                Emit("simulate: %02d-%02d %02d:%02d %s changes into outfit %d\n",
                     simulator->GetGlobal(cSimulator::kGlobalMonth), simulator->GetGlobal(cSimulator::kGlobalDay),
                     simulator->GetGlobal(cSimulator::kGlobalHour), simulator->GetGlobal(cSimulator::kGlobalMinute),
                     name.c_str(), outfit);
        }
        const auto* look = dynamic_cast<const MakTavDescription*>(GetSelectorTavDescription(person->GetSelector()));
        if (!look)
            continue;
        LookInputs inputs;
        inputs.species = look->GetSpecies();
        inputs.skin = look->GetSkinColor();
        inputs.tone = look->GetSkinTone();
        inputs.hair = look->GetHairColor();
        inputs.eyes = look->GetEyesColor();
        static_assert(std::size(decltype(inputs.morphs){}) == Tav::kNumMorphTargetRegions);
        for (int region = 0; region < Tav::kNumMorphTargetRegions; ++region)
            inputs.morphs[region] = look->GetMorphTargetValue(region);
        inputs.dress = look->GetCurrentDressSet();
        for (int i = 0; i < 3; ++i)
            if (const TavBodyPart* part = look->GetBodyPart(kWornParts[i]))
                inputs.worn[i] = {part, part->GetClothingSetName(), part->GetBodyPartIndex(),
                                  part->GetClothingSetIndex(), part->GetTextureIndex()};
        LookInputs& before = mLookInputs[name];
        if (before == inputs && mLooksSeen.count(name) != 0)
            continue;
        before = inputs;
        std::string words = LookWords(*look);
        std::string& seen = mLooksSeen[name];
        if (seen == words)
            continue;
        seen = std::move(words);
        Emit("simulate: %02d-%02d %02d:%02d look %s %s\n", simulator->GetGlobal(cSimulator::kGlobalMonth),
             simulator->GetGlobal(cSimulator::kGlobalDay), simulator->GetGlobal(cSimulator::kGlobalHour),
             simulator->GetGlobal(cSimulator::kGlobalMinute), name.c_str(), seen.c_str());
    }
}

void HeadlessRun::ReportLooks() const
{
    for (const auto& [name, worn] : mOutfitsWorn)
    {
        std::string list;
        for (int outfit : worn)
            list += (list.empty() ? "" : ",") + std::to_string(outfit);
        Emit("simulate: outfits %s %zu changes: %s\n", name.c_str(), worn.empty() ? 0 : worn.size() - 1, list.c_str());
    }
}

void HeadlessRun::ReportPlayed() const
{
    ObjectModule* registry = ObjectModule::Get();
    if (!registry)
        return;
    for (SimObject* object : registry->GetPersonList())
    {
        auto* person = dynamic_cast<cXPerson*>(object);
        const auto* animator = person ? dynamic_cast<const SAnimator2*>(person->GetAnimator()) : nullptr;
        if (!animator)
            continue;
        const std::string name = PersonName(person);
        const SAnimator2::PlayCounts& played = animator->GetPlayCounts();
        // The rig's own height of the head bone (centimetres), which a
        // standing pose keeps.
        int rigHead = -1;
        const EAnimController* controller = animator->GetAnimController();
        const ERCharacter* rig = controller ? controller->GetCharacter() : nullptr;
        if (const ECharacterNode* head = rig ? rig->GetNode(animator->GetBoneIndex(2)) : nullptr)
            rigHead = static_cast<int>(std::lround(head->BindPlacement().m[3][2] * 100.0f));
        std::string animations;
        for (AnimRefId id : played.skills)
        {
            char hex[16];
            Snprintf(hex, sizeof hex, "%s%08X", animations.empty() ? "" : ",", id);
            animations += hex;
        }
        Emit("simulate: played %s skills %d ended %d of %s notes %d of %d events %d sounds %d footsteps %d "
             "footprints %d rig head %d\n",
             name.c_str(), played.skillsStarted, played.skillsEnded, animations.empty() ? "none" : animations.c_str(),
             played.notesHandled, played.notesHeld, played.events, played.sounds, played.footsteps, played.footprints,
             rigHead);
        // The composed model: the eleven parts' models and the three skin
        // textures.
        const auto* tav = dynamic_cast<const ETav*>(person->GetITavInstance());
        TavModelQLM6* model = tav ? tav->GetTavModel() : nullptr;
        if (!model)
            continue;
        std::string parts;
        for (int part = model->GetFirstModeledBodyPart(); part <= model->GetLastModeledBodyPart(); ++part)
        {
            const TavModelPart* modelled = model->GetTavModelPart(part);
            char id[16];
            Snprintf(id, sizeof id, "%08X", modelled ? modelled->GetCurrentModelID() : 0u);
            parts += (parts.empty() ? "" : ",") + std::string(id);
        }
        std::string skins;
        for (int quadrant = 0; quadrant < 3; ++quadrant)
        {
            const char* texture = model->GetSkinPart(quadrant).GetTextureName().c_str();
            skins += (skins.empty() ? "" : ",") + std::string(texture && *texture ? texture : "none");
        }
        Emit("simulate: model %s parts %s skins %s\n", name.c_str(), parts.c_str(), skins.c_str());
    }
}

void HeadlessRun::NoteQueuedActions(const std::vector<cXPerson*>& persons)
{
    // Autonomy's choices run at this priority; an interaction that starts at
    // another one came through the person's queue: a tree pushed it (or the
    // queue's own wind-down of a cancelled action).
    constexpr int kAutonomyPriority = 2;
    cSimulator* simulator = GetSimulator();
    if (!simulator)
        return;
    for (cXPerson* person : persons)
    {
        const Interaction* current = person->IsIdle() ? nullptr : person->GetCurrentAction();
        const unsigned int id = current ? current->GetUniqueID() : 0;
        unsigned int& last = mRunning[PersonName(person)];
        if (id == last)
            continue;
        last = id;
        if (!current || current->GetPriority() == kAutonomyPriority)
            continue;
        const cXObject* target = current->GetObject();
        Emit("simulate: %02d-%02d %02d:%02d %s runs entry %d of %s at priority %d%s\n",
             simulator->GetGlobal(cSimulator::kGlobalMonth), simulator->GetGlobal(cSimulator::kGlobalDay),
             simulator->GetGlobal(cSimulator::kGlobalHour), simulator->GetGlobal(cSimulator::kGlobalMinute),
             PersonName(person).c_str(), current->GetEntryIndex(), target ? target->GetName() : "nothing",
             current->GetPriority(), current->GetCancelled() ? " marked cancelled" : "");
    }
}

void HeadlessRun::NoteSocialChoices()
{
    cSimulator* simulator = GetSimulator();
    if (!simulator)
        return;
    for (const Simulation::Socializing::SocialChoice& choice :
         Simulation::Socializing::SocialAutonomyServices::TakeChoices())
    {
        const char* actor = NameOf(GUIDToNeighbor(choice.actor));
        const char* target = NameOf(GUIDToNeighbor(choice.target));
        const int month = simulator->GetGlobal(cSimulator::kGlobalMonth);
        const int day = simulator->GetGlobal(cSimulator::kGlobalDay);
        const int hour = simulator->GetGlobal(cSimulator::kGlobalHour);
        const int minute = simulator->GetGlobal(cSimulator::kGlobalMinute);
        if (choice.action == 0)
            Emit("simulate: %02d-%02d %02d:%02d %s approaches the selected %s\n", month, day, hour, minute, actor,
                 target);
        else
            Emit("simulate: %02d-%02d %02d:%02d %s chooses social %d with %s\n", month, day, hour, minute, actor,
                 choice.action, target);
    }
    // Each exchange as it ended: who to whom, the action, the outcome
    // commodity and the pair's liking after it.
    for (const Simulation::Socializing::SocialAutonomyServices::Exchange& exchange :
         Simulation::Socializing::SocialAutonomyServices::TakeExchanges())
        Emit("simulate: %02d-%02d %02d:%02d %s socialises with %s: social %d, outcome %d, liking %d\n",
             simulator->GetGlobal(cSimulator::kGlobalMonth), simulator->GetGlobal(cSimulator::kGlobalDay),
             simulator->GetGlobal(cSimulator::kGlobalHour), simulator->GetGlobal(cSimulator::kGlobalMinute),
             NameOf(GUIDToNeighbor(exchange.actor)), NameOf(GUIDToNeighbor(exchange.target)), exchange.action,
             exchange.outcome, static_cast<int>(exchange.liking));
}

bool HeadlessRun::SelectNamedPerson()
{
    Neighborhood* town = GetNeighborhood();
    const Family* household = town ? town->GetFamilyInHouse(mOptions.house) : nullptr;
    for (cXPerson* person : PersonsInTheHouse())
    {
        const Neighbor* record = person->GetNeighbor();
        if (record && household && record->GetFamily() == household && PersonName(person) == mOptions.select)
        {
            GameStartup::SelectPerson(person);
            Emit("simulate: the player selects %s\n", mOptions.select.c_str());
            return true;
        }
    }
    EmitError("simulate: house %d's household has no person named \"%s\" to select\n", mOptions.house,
              mOptions.select.c_str());
    return false;
}

void HeadlessRun::Summary() const
{
    for (cXPerson* person : PersonsInTheHouse())
    {
        const std::string name = PersonName(person);
        const auto had = mMoodletsHeld.find(name);
        Emit("simulate: %s had %s\n", name.c_str(),
             MoodletList(had != mMoodletsHeld.end() ? had->second : std::set<unsigned int>{}).c_str());
        Emit("simulate: %s holds %s\n", name.c_str(), MoodletList(HeldMoodlets(person->GetNeighbor())).c_str());
        // The routes walked and how many were smoothed, and how often the
        // person turned its head towards the source of an influence.
        if (const auto* animator = dynamic_cast<const SAnimator2*>(person->GetAnimator()))
        {
            const AwarenessManager* look = animator->GetAwarenessManager();
            Emit("simulate: %s walked %d routes, %d smoothed, and looked at an influence's source %d times\n",
                 name.c_str(), animator->GetRoutesBegun(), animator->GetRoutesSmoothed(),
                 look ? look->GetInfluenceLooksBegun() : 0);
        }
    }
}

bool HeadlessRun::Checksum(std::uint32_t& crc) const
{
    NghResFile* file = GetNghResFile();
    Neighborhood* town = GetNeighborhood();
    if (!file || !town)
        return false;
    file->SetCurrentHouse(static_cast<unsigned>(mOptions.house));
    const int result = town->SaveHouse(file);
    if (result != 0)
    {
        EmitError("simulate: the house cannot be saved (%d)\n", result);
        return false;
    }
    // Every record of the town and of the house, by type in the file's
    // order, each as its type, id and bytes. The simulator's tick count is
    // left out: a load restarts it, and the checksum is of the state a load
    // gives back.
    std::vector<unsigned char> bytes;
    auto put32 = [&bytes](std::uint32_t value) {
        for (int b = 0; b < 4; ++b)
            bytes.push_back(static_cast<unsigned char>(value >> (8 * b)));
    };
    std::vector<std::uint32_t> types(std::begin(NghResFile::s_nghIndex), std::end(NghResFile::s_nghIndex));
    types.insert(types.end(), std::begin(NghResFile::s_houseIndex), std::end(NghResFile::s_houseIndex));
    for (std::uint32_t type : types)
        for (short i = 1; i <= file->Count(static_cast<int>(type)); ++i)
        {
            Memory::HandleNode* handle = file->GetByIndex(static_cast<int>(type), i, nullptr);
            if (!handle)
                continue;
            short id = -1;
            file->GetID(handle, &id);
            put32(type);
            put32(static_cast<std::uint16_t>(id));
            put32(static_cast<std::uint32_t>(handle->size));
            const auto* data = static_cast<const unsigned char*>(handle->data);
            const std::size_t at = bytes.size();
            bytes.insert(bytes.end(), data, data + handle->size);
            constexpr std::size_t kTicksAt = kReconBlockHeaderSize + cSimulator::kRecordTicksOffset;
            if (type == MakeMagic("TAVI") && static_cast<std::size_t>(handle->size) >= kTicksAt + 4)
                std::memset(bytes.data() + at + kTicksAt, 0, 4);
        }
    crc = EChecksum::Compute(bytes.data(), static_cast<int>(bytes.size()));
    return true;
}

bool HeadlessRun::Save() const
{
    // A switch-off meanwhile waits until the save is written and known to
    // be, so that it can tell the player whether the game was saved.
    EResetHold hold;
    NghResFile* file = GetNghResFile();
    const MemoryDevicePort_t port;
    // The game's options block goes with every save; until the options
    // screens exist the headless game's are all zero.
    MemoryCardCache* cache = file->GetMemoryCardCache();
    if (!cache->HasOptions())
    {
        const std::vector<char> options(MemoryCardCache::kOptionsSize, 0);
        cache->PutConfig(options.data(), MemoryCardCache::kOptionsSize);
    }
    const int packed = file->SaveToMemoryCardCache();
    const int written = packed == 1 ? cache->SaveAllToMemoryCard(port) : 0;
    if (written != 1)
    {
        EmitError("simulate: the game cannot be saved to the flash (packing %d, writing %d); the previous save is "
                  "left as it was\n",
                  packed, written);
        return false;
    }
    Emit("simulate: saved\n");
    mSaved = true;
    return true;
}

namespace
{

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
    return clock.substr(0, 5);
}

std::string SkillList(const Neighbor& record)
{
    std::string skills;
    if (const Simulation::Skills::SkillManager* manager = Simulation::Skills::GetSkillManager(&record))
        for (int skill = 0; skill < Simulation::Skills::kSkillCount; ++skill)
        {
            const float points = manager->GetSkill(skill)->GetPoints();
            if (points <= 0.0f)
                continue;
            char text[64];
            Snprintf(text, sizeof text, "%s%s %d (%d)", skills.empty() ? "" : ", ", kSkillNames[skill],
                     manager->GetCurrentLevel(skill), static_cast<int>(points));
            skills += text;
        }
    return skills.empty() ? "none" : skills;
}

} // namespace

void HeadlessRun::NoteRunStart()
{
    mStartClock = GameClock();
    mPairsAtStart.clear();
    if (const Simulation::Socializing::RelationshipManager* relationships = GetRelationshipManager())
        for (const Simulation::Socializing::Relationship* pair : relationships->GetAllRelationships())
            if (pair->GetTav1() && pair->GetTav2())
                mPairsAtStart[{pair->GetTav1()->GetGUID(), pair->GetTav2()->GetGUID()}] = {
                    static_cast<int>(pair->GetLTR().GetState()), static_cast<int>(pair->GetLTR().GetLiking()),
                    NameOf(pair->GetTav1()), NameOf(pair->GetTav2())};
    mFundsAtStart.clear();
    if (Neighborhood* town = GetNeighborhood())
        for (int i = 0; i < town->GetNumFamilies(); ++i)
            if (const Family* family = town->GetFamilyByIndex(i))
                mFundsAtStart[family->GetFamilyNumber()] = family->GetFunds();
    mFundsNow = FundsOfHouse(mOptions.house);
    mFundsReceived = 0;
    ObjectModule* registry = ObjectModule::Get();
    cXObject* selected = registry ? registry->GetSelectedPerson() : nullptr;
    const Neighbor* record = selected ? selected->GetNeighbor() : nullptr;
    mSelectedAtStart = record ? record->GetID() : short{0};
    mLifetimeAtStart = record ? record->GetLifetimeHappinessScore() : 0.0f;
    NoteRunHour();
}

void HeadlessRun::NoteFunds()
{
    const int funds = FundsOfHouse(mOptions.house);
    if (funds > mFundsNow)
        mFundsReceived += funds - mFundsNow;
    mFundsNow = funds;
}

void HeadlessRun::NoteRunHour()
{
    // Every household's members by their records: a worker the carpool has
    // taken is in no lot's list of persons for the hours of the shift.
    Neighborhood* town = GetNeighborhood();
    for (int i = 0; town && i < town->GetNumFamilies(); ++i)
    {
        Family* family = town->GetFamilyByIndex(i);
        for (int m = 0; family && m < family->CountMembers(); ++m)
        {
            const FamilyMember* member = family->GetIndexedMember(m);
            const Neighbor* record = member ? town->FindNeighborByGUID(member->guid) : nullptr;
            if (const Simulation::Careers::PersonCareerManager* careers =
                    record ? Simulation::Careers::GetPersonCareerManager(record) : nullptr;
                careers && careers->IsAtWork())
                mWorkDays[NameOf(record)].insert(GameDate());
        }
    }
}

void HeadlessRun::RunSummary() const
{
    Emit("simulate: summary from %s to %s, %d ticks, seed %u\n", mStartClock.c_str(), GameClock().c_str(),
         mTicksRun.load(), mOptions.seed);
    // Every pair known at the start or the end: long-term state and liking
    // then and now ("-" for a pair that did not exist yet).
    std::map<std::pair<int, int>, std::pair<PairAtStart, const Simulation::Socializing::Relationship*>> pairs;
    for (const auto& [key, start] : mPairsAtStart)
        pairs[key] = {start, nullptr};
    const Simulation::Socializing::RelationshipManager* relationships = GetRelationshipManager();
    if (relationships)
        for (const Simulation::Socializing::Relationship* pair : relationships->GetAllRelationships())
            if (pair->GetTav1() && pair->GetTav2())
            {
                auto& entry = pairs[{pair->GetTav1()->GetGUID(), pair->GetTav2()->GetGUID()}];
                if (!mPairsAtStart.count({pair->GetTav1()->GetGUID(), pair->GetTav2()->GetGUID()}))
                    entry.first = {-1, 0, NameOf(pair->GetTav1()), NameOf(pair->GetTav2())};
                entry.second = pair;
            }
    for (const auto& [key, entry] : pairs)
    {
        char before[32] = "- liking -";
        if (entry.first.state >= 0)
            Snprintf(before, sizeof before, "%d liking %d", entry.first.state, entry.first.liking);
        char after[32] = "- liking -";
        if (entry.second)
            Snprintf(after, sizeof after, "%d liking %d", static_cast<int>(entry.second->GetLTR().GetState()),
                     static_cast<int>(entry.second->GetLTR().GetLiking()));
        Emit("simulate: summary pair %s %s state %s -> %s\n", entry.first.one.c_str(), entry.first.two.c_str(), before,
             after);
    }
    // Every household of the town: its members, where it lives and its
    // funds; then each member's career, grades, work days and skills.
    Neighborhood* town = GetNeighborhood();
    for (int i = 0; town && i < town->GetNumFamilies(); ++i)
    {
        Family* family = town->GetFamilyByIndex(i);
        // The town keeps a household emptied by the story until it is
        // reused; it has nothing to tell.
        if (!family || family->CountMembers() == 0)
            continue;
        std::string members;
        for (int m = 0; m < family->CountMembers(); ++m)
        {
            const FamilyMember* member = family->GetIndexedMember(m);
            const Neighbor* record = member ? town->FindNeighborByGUID(member->guid) : nullptr;
            if (record)
                members += (members.empty() ? "" : ",") + std::string(NameOf(record));
        }
        const int house = family->GetHouseNumber();
        char lot[32];
        if (LotsLayout::IsLotOutOfTown(house))
            Snprintf(lot, sizeof lot, "out of town");
        else if (house > 0)
            Snprintf(lot, sizeof lot, "lot %d", house);
        else
            Snprintf(lot, sizeof lot, "no lot");
        const auto start = mFundsAtStart.find(family->GetFamilyNumber());
        char funds[64];
        if (start != mFundsAtStart.end())
            Snprintf(funds, sizeof funds, "%d -> %d", start->second, family->GetFunds());
        else
            Snprintf(funds, sizeof funds, "- -> %d", family->GetFunds());
        char received[48] = "";
        if (house == mOptions.house)
            Snprintf(received, sizeof received, ", received %lld", mFundsReceived);
        Emit("simulate: summary household %d %s members %s funds %s%s\n", family->GetFamilyNumber(), lot,
             members.empty() ? "none" : members.c_str(), funds, received);
        for (int m = 0; m < family->CountMembers(); ++m)
        {
            const FamilyMember* member = family->GetIndexedMember(m);
            const Neighbor* record = member ? town->FindNeighborByGUID(member->guid) : nullptr;
            if (!record)
                continue;
            std::string career = "none";
            std::string grades = "-";
            if (const Simulation::Careers::PersonCareerManager* careers =
                    Simulation::Careers::GetPersonCareerManager(record))
            {
                career.clear();
                for (bool partTime : {false, true})
                    if (!careers->IsUnemployed(partTime))
                        career += (career.empty() ? "" : ", ") + std::string(partTime ? "part-time " : "") +
                                  std::to_string(careers->GetCareerID(partTime)) + " level " +
                                  std::to_string(careers->GetJobLevel(partTime));
                if (career.empty())
                    career = "none";
                if (!careers->GetSchoolGrades().empty())
                    grades.clear();
                for (signed char grade : careers->GetSchoolGrades())
                    grades += grade >= 0 && grade <= 4 ? static_cast<char>('0' + grade) : '?';
            }
            std::string days;
            if (const auto worked = mWorkDays.find(NameOf(record)); worked != mWorkDays.end())
                for (const std::string& day : worked->second)
                    days += (days.empty() ? "" : ",") + day;
            Emit("simulate: summary tav %s career %s grades %s at work %s skills %s\n", NameOf(record), career.c_str(),
                 grades.c_str(), days.empty() ? "never" : days.c_str(), SkillList(*record).c_str());
        }
    }
    // The selected person's wishes over the run, and its lifetime wish.
    if (Neighbor* selected = town && mSelectedAtStart != 0 ? town->FindNeighborByID(mSelectedAtStart) : nullptr)
    {
        int counts[3] = {0, 0, 0};
        using Display = GameStandIns::HeadlessWishesDisplay;
        static constexpr Display::What kWhats[] = {Display::kOffered, Display::kPromised, Display::kFulfilled};
        for (const auto& note : GameStartup::GetWishesDisplay().notes)
            for (int i = 0; i < 3; ++i)
                counts[i] += note.record == mSelectedAtStart && note.what == kWhats[i] ? 1 : 0;
        int wish = 0;
        int percent = 0;
        if (const Simulation::WishesManager* wishes = Simulation::GetPersonWishesManager(selected))
        {
            wish = static_cast<int>(wishes->GetLifeState().lifetimeWish.GetEventId());
            percent = static_cast<int>(wishes->CalculateLifetimeWishPercentage());
        }
        Emit("simulate: summary wishes of %s offered %d promised %d fulfilled %d lifetime points %.1f -> %.1f "
             "lifetime wish %d at %d%%\n",
             NameOf(selected), counts[0], counts[1], counts[2], static_cast<double>(mLifetimeAtStart),
             static_cast<double>(selected->GetLifetimeHappinessScore()), wish, percent);
    }
    Emit("simulate: summary story %zu action%s\n", mStoryLog.size(), mStoryLog.size() == 1 ? "" : "s");
    for (const std::string& action : mStoryLog)
        Emit("simulate: summary %s\n", action.c_str());
}
