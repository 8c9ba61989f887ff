// The loaded house: it owns the simulated world of the lot (world grid,
// simulator, object registry), names the household living there, loads and
// saves the house's chunk file and keeps the house's value figures current.
#pragma once

#include "foundation/io/EMagic.h"
#include "simulation/base/common/BString.h"
#include "simulation/base/tree/Commander.h"
#include "simulation/town/neighborhood/Globs.h"

class Family;
class ReconBuffer;
class cXObject;
class iResFile;

// What the house needs of the world grid and its rooms, which sit above the
// town; the world library installs its own. The default has no world.
class HouseWorld : public GameHooks
{
public:
    virtual void CreateTheWorld() {}
    virtual void DestroyTheWorld() {}
    // 0, or the grid's first error.
    virtual int LoadWorld(iResFile* /*file*/, int /*version*/) { return 0; }
    virtual int SaveWorld(iResFile* /*file*/, int /*version*/) { return 0; }
    virtual int ComputeArchValue() { return 0; }
    virtual void ComputeRoomsOnAllLogicalLot() {}
    virtual void ComputeRooms() {}
    virtual void UpdateRoomsData() {}
    virtual void AllRoomsLightingChanged() {}
    virtual void RoomScoreChanged(int /*room*/) {}
    // The game-wide globals recalculate the displayed house.
    virtual void RecalcHouse() {}
};

// Null restores the default.
void SetHouseWorld(HouseWorld* world);
HouseWorld& GetHouseWorld();

class House : public Commander
{
public:
    static constexpr int kRecordType = static_cast<int>(MakeMagic("HOUS"));
    static constexpr short kHouseResourceID = 1;
    static constexpr int kSimulatorRecordType = static_cast<int>(MakeMagic("TAVI"));
    static constexpr short kSimulatorResourceID = 1;
    // Records older than this carry twelve words after the name.
    static constexpr int kNameOnlyVersion = 90;
    // The goal-unlock block of the town record.
    static constexpr int kGoalUnlockFirstVersion = 110;
    static constexpr int kGoalUnlockLastVersion = 209;
    static constexpr int kGoalUnlockSize = 128;
    // Simulator globals the load keeps and clears.
    static constexpr int kKeptGlobal = 20;
    static constexpr int kClearedGlobal = 9;
    // The room value of a diagonal tile: no score to change.
    static constexpr int kDiagonalRoom = 251;

    enum : short
    {
        kLightingChanged = 136,
        kNoOp = 138,
        kUpdateRooms = 139,
        kRoomScoreChanged = 140,
        kRoomScoreChangedNotDiagonal = 142,
    };

    House();
    ~House() override;

    void Initialize();
    void Destroy();
    void SetFamilyToNull() { mFamily = nullptr; }

    // 0; a failed simulator, grid or registry load answers its error (the
    // house name stays empty without a house record). `version`, when
    // given, receives the simulator record's version (0 for an old file).
    int LoadFile(iResFile* file, int* version);
    // 0, or the first error of a record write.
    int SaveFile(iResFile* file);

    void ComputeAndStoreLotData();
    static void RefreshHouse();
    void PrepareForBudgetWindow();
    void EnterLiveMode();

    int DoCommand(short code, int arg) override;
    virtual Family* GetFamily() { return mFamily; }
    // The person is one of the household living in the loaded house.
    virtual bool IsNative(const cXObject* person);

    const BString& GetName() const { return mName; }
    void SetName(const char* name) { mName = name; }

    void DoStream(ReconBuffer* stream, int version);
    static void GoalUnlock_DoStream(ReconBuffer* stream, int version);

private:
    Family* mFamily = nullptr;
    BString mName;
};
