// What the world streaming asks of the game around it: the debug option and
// author mode, the heaps' free memory, the clock it measures its waits and
// slices by, the selection and the interactor, the people the spawner has
// out, the lots and their datasets, the loading clock and the simulator's
// pause, the registry's live objects, the level's mid-lot objects and the
// background command thread. The game installs its own; the defaults answer
// for a shell without a town: real heaps, real time, the real background
// thread, and no objects, lots, people or selection.
#pragma once

#include "foundation/math/EVector.h"

#include <vector>

class ESemaphore;

class BackgroundCmd;
class cXObject;
class EMidLotInstance;
class MidLotObject;

class StreamingServices
{
public:
    enum HeapKind : int
    {
        kTextureHeap = 0,
        kModelHeap = 1,
        kResourceHeap = 2,
    };

    virtual ~StreamingServices();

    // The debug option "streaming_radius".
    virtual float GetDefaultStreamingRadius() { return 64.0f; }
    virtual bool IsAuthorMode() { return false; }
    // Run-time free memory (signed, as the heaps keep it) and the largest
    // free block of a heap.
    virtual int GetHeapFreeMemory(HeapKind kind);
    virtual unsigned int GetHeapLargestFreeBlock(HeapKind kind);
    // Seconds on the clock every streaming timer reads, and the length of
    // the frame being drawn.
    virtual double Now();
    virtual float GetFrameTime() { return 1.0f / 60.0f; }

    // The background command thread.
    virtual bool IsBackgroundThread();
    virtual bool HasBackgroundCommand();
    // False when the command was refused (and deleted unrun).
    virtual bool SendBackgroundCommand(BackgroundCmd* command);
    virtual void SetBackgroundPriority(int priorityIndex);
    // Lets the background thread run while the main thread waits for it.
    virtual void YieldToBackground();
    // Blocks the main thread until a posted pass has ended (passDone is given
    // after each pass, or may hold a unit left from an earlier one).
    virtual void AwaitBackground(ESemaphore& passDone);

    // Player 0's interactor: its world position when it has one; the object
    // it places when it is a placement interactor (types 7 and 9).
    virtual bool GetInteractorPosition(EVec3&) { return false; }
    virtual cXObject* GetPlacementObject() { return nullptr; }
    virtual cXObject* GetSelectedPerson() { return nullptr; }
    // Makes the person the selection again (its display instance changed).
    virtual void ReselectPerson(cXObject*) {}

    // The object's place in the world: a vehicle's own world position, any
    // other object's location in world space; and its location vector
    // (ground position plus elevation) for the distance between people.
    virtual EVec3 GetWorldPosition(cXObject* object);
    virtual EVec3 GetAverageWorldPosition(cXObject* object) { return GetWorldPosition(object); }
    virtual EVec3 GetLocationVector(cXObject* object);
    virtual bool IsObjectInitDone(cXObject* object);
    virtual bool IsPerson(cXObject* object);
    virtual bool IsVehicle(cXObject* object);
    virtual bool IsShell(cXObject* object);
    virtual bool IsPortal(cXObject* object);
    // A shell that has a low-detail model.
    virtual bool ShellHasLOD(cXObject*) { return false; }
    // A part of a multi-tile group whose definition's lead field is zero:
    // only the group's lead streams.
    virtual bool IsNonLeadGroupPart(cXObject*) { return false; }
    // The parts of the lead's group whose definitions' lead field is zero.
    virtual void GetNonLeadGroupParts(cXObject*, std::vector<cXObject*>&) {}
    virtual unsigned int GetObjectGUID(cXObject* object);
    // The object's data fields the streaming reads and marks.
    virtual short GetObjectData(cXObject* object, int field);
    virtual void SetObjectData(cXObject* object, int field, short value);
    virtual void DestroySimObject(cXObject* object);

    // People.
    virtual bool IsActiveServiceNPC(cXObject*) { return false; }
    virtual bool IsTavSpawned(cXObject*) { return false; }
    virtual void GetSpawnedTavs(std::vector<cXObject*>&) {}
    virtual bool HasPersonRecord(cXObject*) { return false; }
    virtual short GetPersonData(cXObject*, int /*field*/) { return 0; }
    virtual cXObject* GetConversationPartner(cXObject*) { return nullptr; }
    virtual bool LivesInSameHome(cXObject*, cXObject*) { return false; }

    // Lots: the logical lot under a tile-plane point (-1 off every lot), the
    // active lot, the player's lot and every lot's shell.
    virtual int GetLogicalLotIDFromPosition(const EVec3&) { return -1; }
    virtual bool HasActiveLogicalLot() { return false; }
    virtual bool ActiveLotHasShell() { return false; }
    virtual int GetPlayerLogicalLotID() { return -1; }
    virtual void GetLotShells(std::vector<cXObject*>&) {}

    // Lot datasets by resource id.
    virtual unsigned int CalcResourceId(const char* name);
    virtual bool IsDatasetKnown(unsigned int) { return false; }
    virtual void AddRefDatasetAsync(unsigned int) {}
    virtual bool IsDatasetLoaded(unsigned int) { return false; }
    virtual void DelRefDatasetAsync(unsigned int) {}

    // The loading clock and the simulator's pause while a lot loads.
    virtual void ShowLoadingClock(bool) {}
    virtual void IncSimulatorPause() {}
    virtual void ReleaseSimulatorPause() {}

    // The registry's live objects, in its order.
    virtual cXObject* GetFirstLiveObject() { return nullptr; }
    virtual cXObject* GetNextLiveObject(cXObject* object);
    virtual int CountLiveObjects() { return 0; }

    // The current level's mid-lot objects and their instances.
    virtual void GetMidLotObjects(std::vector<MidLotObject*>&) {}
    virtual EMidLotInstance* AllocMidLotInstance(MidLotObject* object, int lod);
    virtual bool IsLowResModelLoaded(MidLotObject*) { return false; }
    virtual void AddMidLotInstanceInLevel(EMidLotInstance*) {}
    virtual void RemoveMidLotInstanceInLevel(EMidLotInstance*) {}
};

StreamingServices& GetStreamingServices();
// Null restores the defaults.
void SetStreamingServices(StreamingServices* services);
