// The animation target's queue of script to run and its deferred work:
// frame actions, clip events and listener calls wait in a circular queue
// and run together in `RunActions`; interval timers call their functions as
// frame steps pass; holders made since the last pass get their first frame,
// and removed holders are released once no script runs. Its input queue
// turns the host's pointer and key input, once a frame step, into clip
// events (press, release, roll-over and drag per controller) and listener
// calls.
#pragma once

#include "uiplayer/object/builtin/VurInput.h"
#include "uiplayer/object/builtin/VurValueSet.h"
#include "uiplayer/timeline/VurDisplayList.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class VurCIH;
class VurValue;
namespace vurhost
{
struct VurInitParmsT;
}

struct VurActionPool
{
    int kind = 0; // 0 empty, 1 action, 2 function call
    VurInput input;
    std::int32_t guard = 0;        // action: the holder's guard when queued
    VurValue* context = nullptr;   // call: this (a reference)
    const VurFile* file = nullptr; // action: the image the stream lies in
    std::uint32_t block = 0;       // action: the stream's offset
    VurValue* function = nullptr;  // call: the function (a reference)
    VurCIH* holder = nullptr;      // action: the holder (a reference)
    int argumentCount = 0;
};

class VurActionQueueC
{
public:
    explicit VurActionQueueC(int slots);
    ~VurActionQueueC();
    VurActionQueueC(const VurActionQueueC&) = delete;
    VurActionQueueC& operator=(const VurActionQueueC&) = delete;

    // False when the queue is full and the entry was dropped.
    bool AddActionBack(const VurFile* file, std::uint32_t block, VurCIH* holder, const VurInput& input);
    bool AddActionFront(const VurFile* file, std::uint32_t block, VurCIH* holder, const VurInput& input);
    bool AddFunctionBack(VurValue* thisValue, VurValue* function, int argumentCount, const VurInput& input);
    bool AddFunctionFront(VurValue* thisValue, VurValue* function, int argumentCount, const VurInput& input);
    void ClearActions();
    void RemoveActionFor(VurCIH* holder);
    int GetDequeSize() const;
    VurActionPool* GetDequeLocation(int i);
    int Head() const { return mHead; }
    int Tail() const { return mTail; }
    int Current() const { return mCurrent; }
    int Slots() const { return mCount; }
    VurActionPool& Slot(int i) { return mSlots[i]; }
    void SetCurItem(int slot) { mCurrent = slot; }
    int GetNextItem(int slot) const { return (slot + 1) % mCount; }
    bool IsLastItem(int slot) const { return slot == mTail; }
    bool IsLastItemOrBeyond(int slot) const;
    void RegisterReferences();

private:
    bool Full() const { return (mTail + 1) % mCount == mHead; }
    void Drop(const char* what);
    void ReleaseSlot(VurActionPool& slot);

    std::vector<VurActionPool> mSlots;
    int mHead = 0;
    int mTail = 0;
    int mCurrent = -1;
    int mCount;
};

struct VurIntervalTimer
{
    std::uint32_t id = 0; // 0: free
    VurValue* function = nullptr;
    float interval = 0.0f;
    float remaining = 0.0f;
    VurValue* context = nullptr; // undefined: the function's defining holder
    std::vector<VurValue*> params;
};

class VurAnimationTarget
{
public:
    explicit VurAnimationTarget(const vurhost::VurInitParmsT& parms);
    ~VurAnimationTarget();
    VurAnimationTarget(const VurAnimationTarget&) = delete;
    VurAnimationTarget& operator=(const VurAnimationTarget&) = delete;

    // The target the holders queue on (the last one made).
    static VurAnimationTarget* Current() { return sCurrent; }

    VurActionQueueC& Queue() { return mQueue; }
    VurDisplayList& Levels() { return mLevels; }

    bool AddActionBack(const VurFile* file, std::uint32_t block, VurCIH* holder, const VurInput& input)
    {
        return mQueue.AddActionBack(file, block, holder, input);
    }
    bool AddActionFront(const VurFile* file, std::uint32_t block, VurCIH* holder, const VurInput& input)
    {
        return mQueue.AddActionFront(file, block, holder, input);
    }
    bool AddFunctionBack(VurValue* thisValue, VurValue* function, int count, const VurInput& input)
    {
        return mQueue.AddFunctionBack(thisValue, function, count, input);
    }
    bool AddFunctionFront(VurValue* thisValue, VurValue* function, int count, const VurInput& input)
    {
        return mQueue.AddFunctionFront(thisValue, function, count, input);
    }

    void RunActions();

    // What a controller drags: the clip (a reference), the bounds left, top,
    // right, bottom (-9999 for none) and the pointer's offset from the clip.
    struct DragRecord
    {
        VurValue* clip = nullptr;
        float bounds[4] = {-9999.0f, -9999.0f, -9999.0f, -9999.0f};
        float offset[2] = {0.0f, 0.0f};
    };
    // The clip a controller drags, replacing (and giving up) the one it
    // dragged before; null stops the drag. The record starts unconstrained.
    DragRecord* SetDragMC(VurValue* clip, int controller);
    const DragRecord* GetDragPos(int controller) const;
    // The controller's pointer, in stage units; 0 until the host moves it.
    float GetXMousePos(int controller) const;
    float GetYMousePos(int controller) const;
    void SetMousePos(int controller, float x, float y);

    // A new repeating call; its id, or 0 when every timer is in use.
    std::uint32_t SetInterval(VurValue* function, float intervalMs, VurValue* context,
                              const std::vector<VurValue*>& params);
    void ClearInterval(std::uint32_t id);
    void TickIntervalTimers(float ms);
    void RemoveTimerFunctions(VurCIH* holder);
    const std::vector<VurIntervalTimer>& Timers() const { return mTimers; }

    // The holders with pointer or key clip events (not counted), and the
    // key and pointer listeners that Key and Mouse add (counted).
    std::vector<VurCIH*> inputSet;
    VurValueSet<VurValue*>* listenerSet = nullptr;
    VurValueSet<VurValue*>* mouseListenerSet = nullptr;
    VurValueSet<VurValue*>* GetMouseListenerSet() const { return mouseListenerSet; }
    // The analog sticks' readings, one record per source (the device of an
    // event); the host writes them, Key reads them for stick events.
    static constexpr int kStickSources = 256;
    static VurStickRecord sgAStickLeft[kStickSources];
    static VurStickRecord sgAStickRight[kStickSources];
    // When set, only it and its descendants get pointer and key clip events.
    VurCIH* inputMask = nullptr;
    void LeaveSets(VurCIH* holder);

    // The top-most pointer-sensitive holder under a controller's pointer
    // (0 to 3), null for none; not counted, and dropped when it leaves.
    VurCIH* GetTopHolder(int controller) const;
    void SetTopHolder(int controller, VurCIH* holder);

    // The input queue of the frame: an input equal to the last one queued,
    // or one past the queue's length, is dropped.
    void AddInput(const VurInput& input);
    void AddInput(int type, int state, int device, int controller);
    void AddInput(int x, int y, int controller);
    int InputCount() const { return static_cast<int>(mInputs.size()); }
    const std::vector<VurInput>& Inputs() const { return mInputs; }
    void FlushInputs() { mInputs.clear(); }
    // Once a frame step: the dragged clips follow their pointers, then every
    // queued input becomes clip events and listener calls.
    void ProcessInputs();
    void ProcessVurInput(const VurInput& input);
    // The holder a controller pressed, the one it rolls over (null for
    // none; neither counted).
    VurCIH* GetPressed(int controller) const;
    VurCIH* GetRollOver(int controller) const;
    bool PointHits(const VurCIH* holder, int controller) const;
    bool IsInputMasked(const VurCIH* holder) const;
    void DragMovieClip(int controller);

    void RegisterReferences();
    // The holder references for a replacement pass: the mask, the new
    // instances, the three sets and what the timers reach.
    void RemoveCIHReferences();

    // Player-wide lists of holders waiting for a new-instance pass or for
    // their release.
    static void SetupStaticData(const vurhost::VurInitParmsT& parms);
    static void CleanupStaticData();
    static void AddNewInst(VurCIH* holder);
    static void TickNewInsts();
    static int NewInstCount() { return static_cast<int>(sNewInsts.size()); }
    static void ForgetNewInst(VurCIH* holder);
    static void AddToRemList(VurCIH* holder);
    static void CleanRemList();
    static int RemListCount() { return sRemCount; }
    static int MaxNewMovieClips() { return sMaxNewMovieClips; }
    // The holders' matrix scratch: 80 zeroed bytes while the lists are set
    // up, null otherwise.
    static void* CIHMatrixHelper() { return sapCIHMatrixHelper; }
    static constexpr std::uint32_t kCIHMatrixHelperSize = 80;

    static std::uint32_t GenerateId() { return ++sLastId; }
    // The controller of the slot being run.
    static int sCurrentPlayer;

private:
    void StopTimer(VurIntervalTimer& timer);
    void ProcessInputSet(int type, int state, const VurInput& input, int device);
    void ProcessListenerEvents(int type, int state, const VurInput& input, int device);
    void AddListenerToQueue(VurValue* listener, std::uint32_t bits, const VurInput& input);
    void ProcessMouseState(bool pressed, bool released, const VurInput& input);

    VurActionQueueC mQueue;
    std::vector<DragRecord> mDrags;
    std::vector<std::pair<float, float>> mPointers;
    VurDisplayList mLevels;
    std::vector<VurIntervalTimer> mTimers;
    VurCIH* mTop[4] = {};
    VurCIH* mPressed[4] = {};
    VurCIH* mRollOver[4] = {};
    std::vector<VurInput> mInputs;
    std::size_t mInputCapacity = 64;

    static VurAnimationTarget* sCurrent;
    static int sMaxNewMovieClips;
    static std::vector<VurCIH*> sNewInsts;
    static std::vector<VurCIH*> sDelayedRelease;
    static int sRemCount;
    static std::uint32_t sLastId;
    static void* sapCIHMatrixHelper;
};

// While on, every queued input is handed to the host's recording entry.
extern bool gbSavedInputsEnabled;

// Roots of removed movies kept while functions of their movies live.
class VurZombieVector
{
public:
    static void Setup(int capacity);
    static void Cleanup();
    static bool Exists() { return sCapacity > 0; }
    static bool Full() { return static_cast<int>(sZombies.size()) >= sCapacity; }
    // Takes the holder's reference.
    static void Push(VurCIH* zombie);
    static const std::vector<VurCIH*>& Zombies() { return sZombies; }

private:
    static std::vector<VurCIH*> sZombies;
    static int sCapacity;
    friend void VurUpdateZombieVector(bool all);
};
// The vector's entries while the start-up words give it room; null when
// word 14 is 0 (no zombie vector) and outside the player's run.
extern const std::vector<VurCIH*>* gpZombieVector;
// Lets go of the zombies whose movies' functions are gone (every zombie with
// all): each is an ordinary holder again, its movie's file ready, no longer a
// collector root, its pointers destroyed, and a collection is asked for.
void VurUpdateZombieVector(bool all);

// Start-up of the clip families after the interpreter's: the handle's
// operations, the player-wide lists and the zombie vector.
void VurTimelineInitialize(const vurhost::VurInitParmsT& parms);
void VurTimelineShutdown();
