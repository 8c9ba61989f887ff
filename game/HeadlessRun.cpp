#include "game/HeadlessRun.h"
#include "simulation/base/common/KnownCast.h"

#include "game/HouseFrame.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/shells/cXShell.h"
#include "simulation/world/traffic/TrafficManager.h"
#include "simulation/world/traffic/cXVehicle.h"

#include "engine/console/ENgcEngine.h"
#include "engine/core/Background.h"
#include "engine/core/EEngine.h"
#include "engine/core/EMemoryCard.h"
#include "foundation/io/EChecksum.h"
#include "foundation/io/EMagic.h"
#include "foundation/text/Printf.h"
#include "game/BackgroundCommands.h"
#include "game/GameStartup.h"
#include "simulation/base/common/CommodityKind.h"
#include "simulation/base/common/WeatherManager.h"
#include "simulation/base/save/MemoryCardCache.h"
#include "simulation/base/save/NghResFile.h"
#include "simulation/base/save/ReconBuilder.h"
#include "simulation/base/tree/IsoHelpers.h"
#include "simulation/base/tree/SimRand.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/primitives/Fire.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/CameraDirector.h"
#include "simulation/objects/services/DialogServices.h"
#include "simulation/person/mood/MoodManager.h"
#include "simulation/person/mood/Moodlet.h"
#include "simulation/person/mood/MoodletClassList.h"
#include "simulation/person/mood/MoodletManager.h"
#include "simulation/person/motives/CommodityManager.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/household/InventoryItems.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/neighborhood/UnlockManager.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/record/Relationships.h"
#include "simulation/town/services/LifeServices.h"
#include "simulation/town/services/SocialStandIns.h"
#include "simulation/world/grid/FixedWorld.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/lotpath/LotPathFinder.h"

#include <atomic>
#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

namespace
{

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

// A moodlet by the name of its class where it has one of its own, with its
// number: "Hungry(93)"; the others by number alone.
std::string MoodletLabel(unsigned int name)
{
    struct Named
    {
        unsigned int name;
        const char* label;
    };
#define TAVS_MOODLET_LABEL(number, cls) {number, #cls},
    static constexpr Named kNamed[] = {TAVS_OWN_MOODLET_CLASSES(TAVS_MOODLET_LABEL)};
#undef TAVS_MOODLET_LABEL
    constexpr std::size_t kPrefix = sizeof "Moodlet" - 1;
    char text[64];
    for (const Named& named : kNamed)
        if (named.name == name)
        {
            Snprintf(text, sizeof text, "%s(%u)", named.label + kPrefix, name);
            return text;
        }
    Snprintf(text, sizeof text, "moodlet(%u)", name);
    return text;
}

std::string MoodletList(const std::set<unsigned int>& names)
{
    if (names.empty())
        return "none";
    std::string list;
    for (unsigned int name : names)
        list += (list.empty() ? "" : " ") + MoodletLabel(name);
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

std::string PersonName(cXPerson* person)
{
    const Neighbor* record = person->GetNeighbor();
    return record ? record->GetName() : person->GetName();
}

const char* const kStageNames[] = {"baby", "child", "teen", "young-adult", "adult", "elder"};

const char* NameOf(const Neighbor* record)
{
    return record ? record->GetName() : "none";
}

std::string Narrow(const unsigned short* text)
{
    std::string out;
    for (; text && *text; ++text)
        out.push_back(*text < 0x80 ? static_cast<char>(*text) : '?');
    return out;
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
        if (!GameStartup::FindLotPlace(mOptions.house))
        {
            EmitError("simulate: house %d has no lot in the level\n", mOptions.house);
            mExitCode = 1;
            return true;
        }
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
        GameStartup::StartGame(mOptions.house);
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
        Run();
        mStage = 2;
        return true;
    default:
        return true;
    }
}

void HeadlessRun::Run()
{
    cSimulator* simulator = GetSimulator();
    ObjectModule* registry = ObjectModule::Get();
    Emit("simulate: house %d of the %s, %d ticks, seed %u\n", mOptions.house,
         gLoadedSave ? "saved game" : "default neighbourhood", mOptions.ticks, mOptions.seed);
    std::string unlocked;
    for (const auto& [name, isUnlocked] : *UnlockManager::GetInstance())
        if (isUnlocked)
            unlocked += " " + name;
    Emit("simulate: unlocked%s\n", unlocked.empty() ? " nothing" : unlocked.c_str());

    GameStartup::EnterHouse(mOptions.house);
    if (PersonsInTheHouse().empty())
    {
        EmitError("simulate: house %d was loaded without any of its persons (their definitions are missing from the "
                  "object database)\n",
                  mOptions.house);
        mExitCode = 1;
        return;
    }
    ReportStreet();

    EnterLiveMode(mOptions.seed);

    const int period = mOptions.reportEveryHours * cSimulator::TICKS_PER_HOUR;
    GatherPersonsInTheHouse(mPersons);
    NoteMoodlets(mPersons);
    Report();
    int tick = 0;
    int emptyFrames = 0;
    while (tick < mOptions.ticks)
    {
        // Nobody reads the windows of a headless run: each is answered with
        // its first button a tick after it went up.
        GetDialogServices().AnswerWindows();
        // Ticks run inside the simulator's frame, as the live mode runs them:
        // a tick outside it finds the simulator stopped and every person's
        // step frozen. A frame of one tick's time runs one tick at the
        // regular speed; a frame that rounds below a tick runs none.
        const int before = simulator->GetTicks();
        _dt = cSimulator::kTickMs / 1000.0f;
        simulator->Simulate();
        // The display house's frame: cars, trips and the street traffic.
        HouseFrame::Update(_dt);
        // The presentation's step: a scripted camera shot moves on.
        GetCameraDirector().Update();
        NoteCamera();
        NoteFires();
        const int ran = simulator->GetTicks() - before;
        if (ran <= 0)
        {
            if (++emptyFrames <= kEmptyFrames)
                continue;
            EmitError("simulate: the simulator stopped ticking at tick %d\n", tick);
            mExitCode = 1;
            break;
        }
        emptyFrames = 0;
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
                        EmitError("simulate:   %s (object %d): error %d in tree %d node %d\n", object->GetName(),
                                  object->GetID(), object->GetError(), frame ? frame->GetTreeID() : 0,
                                  frame ? frame->node : 0);
                    }
            }
        }
        ReportWindows();
        GatherPersonsInTheHouse(mPersons);
        NoteMoodlets(mPersons);
        NoteQueuedActions(mPersons);
        if (period > 0 && tick % period < ran)
            Report();
    }
    if (period <= 0 || mOptions.ticks % period != 0)
        Report();
    ReportPossessions();
    Summary();
    if (mTreeErrors > 0)
        EmitError("simulate: %d ticks with a tree error\n", mTreeErrors);
    ReportLife();
    ReportCars();
    LeaveLiveMode();
    // The street traffic is for show: the house is saved without it, as
    // cleaning up the house leaves it, and each entry makes it anew.
    HouseFrame::Cleanup();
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
}

void HeadlessRun::LeaveLiveMode()
{
    LotPathSearch::SetClock(nullptr);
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
    const InventoryItems* fridge = family->GetFridgeInventory();
    for (auto item = fridge->Begin(); item != fridge->End(); ++item)
    {
        Snprintf(text, sizeof text, " %d:%dx%d", (*item)->GetID(), (*item)->GetCount(), (*item)->GetQuality());
        line += text;
    }
    line += ", recipes";
    for (int i = 0; i < family->CountMembers(); ++i)
    {
        const FamilyMember* member = family->GetIndexedMember(i);
        const Neighbor* record = member ? town->FindNeighborByGUID(member->guid) : nullptr;
        for (short recipe : record ? record->mKnownRecipes : std::vector<short>())
        {
            Snprintf(text, sizeof text, " %s:%d", record->GetName(), recipe);
            line += text;
        }
    }
    int owned = 0;
    ObjectModule* registry = ObjectModule::Get();
    for (cXObject* object = registry ? registry->GetFirstXObject() : nullptr; object; object = object->GetNextObject())
        if (family->CheckForOwnedObject(object->GetID()))
            ++owned;
    Snprintf(text, sizeof text, ", owns %d", owned);
    line += text;
    Emit("%s\n", line.c_str());
}

void HeadlessRun::Report() const
{
    ReportHousehold();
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
                 simulator->GetGlobal(cSimulator::kGlobalMinute), record ? record->GetName() : person->GetName());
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
            const Simulation::Moodlets::MoodletManager* moodlets = Simulation::Moodlets::GetMoodletManager(record);
            float liking = 0.0f;
            for (const auto* relationship : GetTownRelationships().GetTavRelationships(record))
                liking += relationship->GetLTR().GetLiking();
            const auto* wishes = dynamic_cast<const Simulation::WishesManagerStandIn*>(record->GetWishesManager());
            Snprintf(text, sizeof text, " moodlets %d liking %d wishes %d",
                     moodlets ? static_cast<int>(moodlets->GetInstances().size()) : 0, static_cast<int>(liking),
                     wishes ? static_cast<int>(wishes->GetHeardCount()) : 0);
            line += text;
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
            Emit("%02d-%02d %02d:%02d %s life %s age %d partner %s%s%s\n",
                 simulator->GetGlobal(cSimulator::kGlobalMonth), simulator->GetGlobal(cSimulator::kGlobalDay),
                 simulator->GetGlobal(cSimulator::kGlobalHour), simulator->GetGlobal(cSimulator::kGlobalMinute),
                 record->GetName(), stage >= 0 && stage <= 5 ? kStageNames[stage] : "unknown",
                 record->GetNeighborPersonData(Neighbor::kAgeInDays), NameOf(partner), curfew.c_str(),
                 registry->GetSelectedPerson() == person ? " selected" : "");
        }
        // The moodlets go on a line of their own under the person's.
        Snprintf(text, sizeof text, "%02d-%02d %02d:%02d %s", simulator->GetGlobal(cSimulator::kGlobalMonth),
                 simulator->GetGlobal(cSimulator::kGlobalDay), simulator->GetGlobal(cSimulator::kGlobalHour),
                 simulator->GetGlobal(cSimulator::kGlobalMinute), PersonName(person).c_str());
        Emit("%s holds %s\n", text, MoodletList(HeldMoodlets(record)).c_str());
    }
    if (const WeatherManager* weather = GetWeatherManager())
        Emit("simulate: %02d-%02d %02d:%02d weather %s rain %d\n", simulator->GetGlobal(cSimulator::kGlobalMonth),
             simulator->GetGlobal(cSimulator::kGlobalDay), simulator->GetGlobal(cSimulator::kGlobalHour),
             simulator->GetGlobal(cSimulator::kGlobalMinute),
             WeatherManager::ms_szWeatherStateNames[weather->GetWeatherState()],
             weather->IsRaining() ? weather->GetRainLevel() : 0);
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
    for (const GameStartup::WishNote& note : GameStartup::GetWishNotes())
        Emit("simulate: wish %04X to %s about %s\n", static_cast<unsigned>(static_cast<unsigned short>(note.id)),
             NameOf(town ? town->FindNeighborByID(note.record) : nullptr),
             NameOf(town ? town->FindNeighborByID(note.param) : nullptr));
    for (const std::string& call : GetLifeServices().calls)
        if (call.rfind("TutorialWindow ", 0) == 0 || call.rfind("Tutorial ", 0) == 0 ||
            call.rfind("Notification ", 0) == 0)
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

const char* CameraStateName(int state)
{
    switch (state)
    {
    case CameraDirector::kIdle:
        return "given back";
    case CameraDirector::kMoving:
        return "moving";
    case CameraDirector::kHold:
        return "held by a shot";
    case CameraDirector::kAnimating:
        return "animating";
    case CameraDirector::kLocked:
        return "locked";
    case CameraDirector::kReleasing:
        return "releasing";
    case CameraDirector::kGameCamera:
        return "player's";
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
        Emit("simulate: %02d-%02d %02d:%02d %s runs entry %d of %s at priority %d\n",
             simulator->GetGlobal(cSimulator::kGlobalMonth), simulator->GetGlobal(cSimulator::kGlobalDay),
             simulator->GetGlobal(cSimulator::kGlobalHour), simulator->GetGlobal(cSimulator::kGlobalMinute),
             PersonName(person).c_str(), current->GetEntryIndex(), target ? target->GetName() : "nothing",
             current->GetPriority());
    }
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
