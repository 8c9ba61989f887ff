// What the interactors ask of the screens above them (the in-game screen,
// the loading clock, the UI sounds, the on-screen cursor). The game installs
// its implementation; the default is a game without screens, which blocks
// the live interactors' input.
#pragma once

#include <vector>

class cXObject;
class cXPerson;

namespace InteractorModule
{

class InteractorHost
{
public:
    virtual ~InteractorHost() = default;

    // A UI sound by its resource name.
    virtual void PlaySound(const char* name) { (void)name; }
    virtual void ShowLoadingClock(bool on) { (void)on; }
    // The in-game screen exists, its pie menu is available and the game data
    // does not block the interactors.
    virtual bool InGameScreenTakesInput() { return false; }
    virtual void SetCursorHighlight(int highlight) { (void)highlight; }
    // The debug options of the globals that the interactors read.
    virtual bool IsSequenceLots() { return false; }
    virtual bool IsSecondPlayerEnabled() { return false; }
    virtual bool IsAuthorMode() { return false; }
    // A debug option of the globals by its name.
    virtual bool IsDebugOptionOn(const char* name)
    {
        (void)name;
        return false;
    }
    // The display: its wide-screen mode and how far that widens each side.
    virtual bool IsWideScreen() { return false; }
    virtual int GetWideScreenOffset() { return 0; }
    // The on-screen cursor's position, and its alpha to the screens' state.
    virtual void SetCursorPosition(int x, int y)
    {
        (void)x;
        (void)y;
    }
    virtual void UpdateCursorAlpha() {}
    // The on-screen cursor's look, and a request to show it that its owner
    // keeps by the handle (0 while it holds none).
    virtual void SetCursorState(int state) { (void)state; }
    virtual void AddCursorVisibilityRef(int& handle, const char* owner)
    {
        (void)handle;
        (void)owner;
    }
    virtual void DelCursorVisibilityRef(int& handle, const char* owner)
    {
        (void)handle;
        (void)owner;
    }
    // The UI player: a d-pad press queued, a movie function called with
    // up to two text arguments (null for none).
    virtual void QueueMenuPress(bool up, int argument)
    {
        (void)up;
        (void)argument;
    }
    virtual void CallMovieFunction(const char* name, const char* first, const char* second)
    {
        (void)name;
        (void)first;
        (void)second;
    }
    // A short buzz of the remote, when the options allow it.
    virtual void RumbleMenuStep() {}
    // The control mode player `player` last left: 1 for the pointer.
    virtual int GetPointerMode(int player)
    {
        (void)player;
        return 0;
    }
    virtual void SetPointerMode(int player, int mode)
    {
        (void)player;
        (void)mode;
    }
    // The object action menu of the in-game screen: whether the heads-up
    // display can open one, whether its movie is ready, the menu built from
    // a list of objects (false when the player has none), the object the
    // open menu is about (null for none), and closing it.
    virtual bool IsActionMenuAvailable() { return false; }
    virtual bool IsActionMenuReady() { return false; }
    virtual bool OpenObjectMenu(const std::vector<cXObject*>& objects)
    {
        (void)objects;
        return false;
    }
    virtual cXObject* GetActionMenuObject() { return nullptr; }
    virtual void CloseActionMenu() {}
    // Forgets the menu the direct control had built last, so that the next
    // one is built afresh.
    virtual void ResetActionMenuDirectControlData() {}
    // The two-dimensional guide dialog is up; the person menu of the
    // in-game screen opened at an entry (nothing without the screen's
    // arbiter).
    virtual bool IsGuideDialogUp() { return false; }
    virtual void OpenTavMenu(int entry) { (void)entry; }
    // Direct control: the options' idle time in minutes after which the
    // selected person goes back to its own life, whether the person is at
    // work, and whether the game flow is about to change state.
    virtual float GetDirectControlIdleMinutes() { return 10.0f; }
    virtual bool IsAtWork(cXPerson* person)
    {
        (void)person;
        return false;
    }
    virtual bool IsFlowRequestPending() { return false; }
    // Whether the game may run fast: not while the player steers.
    virtual void SetFastForwardEnable(bool on) { (void)on; }
    // The tutorials of the options record: whether one was played, whether
    // one was shown within the last `seconds` of game time, and showing one
    // by its number and text key.
    virtual bool GetTutorialPlayed(int tutorial)
    {
        (void)tutorial;
        return true;
    }
    virtual bool WasTutorialDisplayedSince(int tutorial, int seconds)
    {
        (void)tutorial;
        (void)seconds;
        return false;
    }
    virtual void ShowTutorial(int tutorial, const char* key)
    {
        (void)tutorial;
        (void)key;
    }
};

InteractorHost& GetInteractorHost();
// Null restores the default.
void SetInteractorHost(InteractorHost* host);

} // namespace InteractorModule
