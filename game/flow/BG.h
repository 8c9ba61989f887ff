// The flow's long loading steps on the background thread. A flow state
// starts one with its BGCall_ function and then polls BGCall_IsComplete()
// once a frame until it answers true; the step runs as its BGExec_ function
// on the background thread and marks the work complete when it ends. One
// step is outstanding at a time, so one flag tells them all.
#pragma once

#include <atomic>
#include <memory>

namespace UI
{
class CreateAFamilyTargetBase;
class CreateATavTargetBase;
} // namespace UI

class BG
{
public:
    // The flag is written on the background thread and read on the
    // application thread: the step's work happens before a true is read.
    static std::atomic<bool> s_bBGComplete;

    void Start() const { s_bBGComplete.store(false, std::memory_order_relaxed); }
    void End() const { s_bBGComplete.store(true, std::memory_order_release); }
    // Sleeps 16 ms before it reads the flag, so waiting also paces the
    // application thread and leaves the background thread time to run.
    bool IsComplete() const;
};

extern BG _bg;

// What the background steps ask of the game data: the town's load, the
// create-a-family data and screens, and the UI database's editing mode. The
// game installs its own; without one a step does nothing but end.
class BGGameData
{
public:
    virtual ~BGGameData();
    virtual void LoadDefaultNeighborhood() {}
    virtual void PrepCreateAFamilyData(unsigned int /*preGameMode*/) {}
    // The UI database's "MAK_mode"; a mode of no screen without one.
    virtual int GetMAKMode() { return -1; }
    virtual void SetCreateAFamilyTarget(std::unique_ptr<UI::CreateAFamilyTargetBase>) {}
    virtual void SetCreateATavTarget(std::unique_ptr<UI::CreateATavTargetBase>) {}
    // The screens held, which the frame draws; null: none.
    virtual UI::CreateAFamilyTargetBase* GetCreateAFamilyTarget() { return nullptr; }
    virtual UI::CreateATavTargetBase* GetCreateATavTarget() { return nullptr; }
};
// Null restores none.
void SetBGGameData(BGGameData* data);
BGGameData& GetBGGameData();

// The family screen the background step makes: the screens install theirs;
// until then, and with null, the flow's plain one.
using CreateAFamilyTargetMaker = std::unique_ptr<UI::CreateAFamilyTargetBase> (*)();
void SetCreateAFamilyTargetMaker(CreateAFamilyTargetMaker maker);
// The screens have installed their family screen.
bool HasCreateAFamilyTargetMaker();
// The create-a-tav screen for a kind of editing (the layout kind).
using CreateATavTargetMaker = std::unique_ptr<UI::CreateATavTargetBase> (*)(unsigned int kind);
void SetCreateATavTargetMaker(CreateATavTargetMaker maker);

bool BGCall_IsComplete();

// The displayed lot builds its scene (EHouse::Init).
void BGCall_CurHouseInit();
void BGExec_CurHouseInit();
// The town of the disc's default neighbourhood is read.
void BGCall_LoadDefaultNeighborhood();
void BGExec_LoadDefaultNeighborhood();
// The create-a-family or create-a-person screen objects for the UI
// database's editing mode; the flag changes nothing.
void BGCall_MAKTargetInit(bool);
void BGExec_MAKTargetInit();
// The globals' load stages behind the loading screen.
void BGCall_InitSystemLoad();
void BGExec_InitSystemLoad();
void BGCall_SetDefaults();
void BGExec_SetDefaults();
// Live mode's sounds, at once on the calling thread: no background step,
// and the completion flag stays as it is.
void BGCall_SetGameModeAndResumeSounds();
// Waits on the background thread until the resource loader's queue is empty.
void BGCall_FlushResQueue();
void BGExec_FlushResQueue();
// The lot of the displayed house is loaded from the neighbourhood's save
// file with the current transition type.
void BGCall_LoadHouse();
void BGExec_LoadHouse();
// The globals' displayed lot becomes the house to enter; a transition type
// that is not one of the house entries (1 to 6) enters as a lot change (3).
void BGCall_SetCurHouse();
void BGExec_SetCurHouse();
