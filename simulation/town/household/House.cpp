/*
 * Builds and tears down the simulated lot and moves it to and from its save file. The grid is
 * reached through an installable HouseWorld that is never null, while the simulator and object
 * registry are game-wide objects which Initialize creates and Destroy deletes. LoadFile relies on
 * Initialize having run, as it reads the simulator at once. Saving and refreshing pass through
 * ComputeAndStoreLotData, which hands value figures to the simulator and the phone and baby flags
 * to the household. Command codes arrive at DoCommand, which forwards them to the grid or the
 * registry.
 */
#include "simulation/town/household/House.h"

#include "simulation/base/save/ReconBuffer.h"
#include "simulation/base/save/ReconBuilder.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/neighborhood/Neighborhood.h"

namespace
{
HouseWorld gNoWorld;
HouseWorld* gWorld = &gNoWorld;

ObjectModule* Registry()
{
    return ObjectModule::Get();
}

Family* TownFamilyZero()
{
    const Neighborhood* town = GetNeighborhood();
    return town ? town->GetFamily(0) : nullptr;
}
} // namespace

void SetHouseWorld(HouseWorld* world)
{
    gWorld = world ? world : &gNoWorld;
}

HouseWorld& GetHouseWorld()
{
    return *gWorld;
}

House::House() = default;

House::~House()
{
    Destroy();
}

void House::Initialize()
{
    GetHouseWorld().CreateTheWorld();
    auto* simulator = new cSimulator; // installs itself as the game's
    auto* registry = new ObjectModule;
    SetObjectModule(registry);
    // Both objects are installed before either Init runs, so each can be found through its
    // game-wide getter.
    simulator->Init();
    registry->Init();
    mFamily = TownFamilyZero();
}

void House::Destroy()
{
    // Teardown reverses Initialize: registry, simulator, then grid. After an explicit call the
    // destructor comes here again and finds no registry or simulator left to delete.
    if (ObjectModule* registry = Registry())
    {
        registry->Destroy();
        delete registry; // uninstalls itself
    }
    delete GetSimulator(); // uninstalls itself
    mFamily = nullptr;
    GetHouseWorld().DestroyTheWorld();
}

int House::LoadFile(iResFile* file, int* version)
{
    cSimulator* simulator = GetSimulator();
    // Held across the simulator load and put back below, so the value from before loading survives
    // whichever record is read.
    const short kept = simulator->GetGlobal(kKeptGlobal);
    int simulatorVersion = 0;
    if (ReconLoadObject(simulator, file, kSimulatorRecordType, kSimulatorResourceID, &simulatorVersion) != 0)
    {
        // Old files keep the simulator as record 0, with no version.
        int ignored = 0;
        ReconLoadObject(simulator, file, kSimulatorRecordType, 0, &ignored);
        simulatorVersion = 0;
    }
    simulator->SetGlobal(kKeptGlobal, kept);

    mName = "";
    int houseVersion = 0;
    if (ReconLoadObject(this, file, kRecordType, kHouseResourceID, &houseVersion) != 0)
        mName = ""; // a missing or damaged record leaves no half-read name
    simulator->SetGlobal(kClearedGlobal, 0);
    mFamily = TownFamilyZero();

    int result = GetHouseWorld().LoadWorld(file, simulatorVersion);
    // The registry loads even when the grid has failed; the grid's error then takes precedence.
    const int registryResult = Registry() ? Registry()->Load(file) : 0;
    if (result == 0)
        result = registryResult;
    GetHouseWorld().ComputeRoomsOnAllLogicalLot();
    GlobalDispatch(kLightingChanged, 0);
    GetHouseWorld().UpdateRoomsData();
    if (version)
        *version = simulatorVersion;
    return result;
}

int House::SaveFile(iResFile* file)
{
    const int version = GetSaveFileVersion();
    // Must come before the simulator record is written, because the figures are stored in the
    // simulator.
    ComputeAndStoreLotData();
    int result = ReconSaveObject(GetSimulator(), file, kSimulatorRecordType, kSimulatorResourceID, version);
    if (result == 0)
        result = ReconSaveObject(this, file, kRecordType, kHouseResourceID, version);
    if (result == 0)
        result = GetHouseWorld().SaveWorld(file, version);
    if (result == 0 && Registry())
        result = Registry()->Save(file);
    return result;
}

void House::ComputeAndStoreLotData()
{
    int objectsValue = 0;
    int buildValue = 0;
    bool phone = false;
    bool baby = false;
    bool unused = false;
    if (ObjectModule* registry = Registry())
        registry->ComputeStats(&objectsValue, &buildValue, &phone, &baby, &unused);
    const int archValue = GetHouseWorld().ComputeArchValue();
    if (mFamily)
    {
        mFamily->SetHasPhone(phone);
        mFamily->SetHasBaby(baby);
    }
    if (cSimulator* simulator = GetSimulator())
    {
        simulator->SetObjectsValue(objectsValue);
        // Build value counts with the architecture: objects 300, build 200 and architecture 1000
        // are stored as 300 and 1200.
        simulator->SetArchValue(archValue + buildValue);
    }
}

void House::RefreshHouse()
{
    GetHouseWorld().ComputeRooms();
    GetHouseWorld().RecalcHouse();
    if (House* house = GetHouse())
        house->ComputeAndStoreLotData();
}

void House::PrepareForBudgetWindow()
{
    const cSimulator* simulator = GetSimulator();
    // In mode 1 the stored figures stay as they are.
    if (simulator && simulator->GetMode() == 1)
        return;
    ComputeAndStoreLotData();
}

void House::EnterLiveMode()
{
    if (ObjectModule* registry = Registry())
        registry->InvalidateAllRoutes();
}

bool House::IsNative(const cXObject* person)
{
    // Asks the game's current house, not this object; without a house or household nobody is
    // native.
    House* house = GetHouse();
    Family* family = house ? house->GetFamily() : nullptr;
    return family && family->TestMember(person);
}

int House::DoCommand(short code, int arg)
{
    // A code known here answers 1 even when it changes nothing; an unknown one answers 0.
    switch (code)
    {
    case kLightingChanged:
        GetHouseWorld().AllRoomsLightingChanged();
        return 1;
    case kNoOp:
        return 1;
    case kUpdateRooms:
        if (ObjectModule* registry = Registry())
            registry->UpdateRooms(arg);
        return 1;
    case kRoomScoreChanged:
        GetHouseWorld().RoomScoreChanged(arg);
        return 1;
    case kRoomScoreChangedNotDiagonal:
        if (arg != kDiagonalRoom)
            GetHouseWorld().RoomScoreChanged(arg);
        return 1;
    default:
        return 0;
    }
}

void House::DoStream(ReconBuffer* stream, int version)
{
    stream->ReconString(mName);
    if (version < kNameOnlyVersion)
    {
        // The twelve words are streamed only to keep the position in the record right; their
        // values are dropped.
        int legacy[12] = {};
        stream->Recon32(legacy, 12);
    }
}

void House::GoalUnlock_DoStream(ReconBuffer* stream, int version)
{
    if (version < kGoalUnlockFirstVersion || version > kGoalUnlockLastVersion)
        return;
    // Writing puts out 127 zero bytes and a final 2; what a read brings in is discarded.
    unsigned char block[kGoalUnlockSize] = {};
    block[kGoalUnlockSize - 1] = 2;
    stream->Recon8(block, kGoalUnlockSize);
}
