// What a UI object reaches that is not built in this library yet: the UI
// player host's button filters, movie calls and variable handler; the UI
// sounds; the screen manager and the message window; and the on-screen
// keyboard of the screens.
// Each is an interface its owner fills at start-up; while one is not
// installed the calls through it do nothing and answer 0.
#pragma once

class UIObjectBase;

// The UI player host's side of the objects' calls.
class UIMovieHost
{
public:
    virtual ~UIMovieHost() = default;

    // A named filter on top of the host's stack: its handle, 0 when none
    // could be pushed.
    virtual unsigned int PushVurButtonFilter(const char* name) = 0;
    virtual void PopVurButtonFilter(unsigned int handle) = 0;
    virtual void AddCmdToVurButtonFilter(unsigned int handle, int command) = 0;
    virtual void RemoveCmdFromVurButtonFilter(unsigned int handle, int command) = 0;
    // A movie function with `count` 8-bit arguments; a null path is the root
    // movie, the result buffer is optional.
    virtual void NewCallFunction2(const char* function, char* result, const char* path, int count,
                                  const char* const* arguments) = 0;
    // The one object asked for every variable the host does not answer
    // itself.
    virtual void NewSetMessageHandler(UIObjectBase* handler) = 0;
    virtual void NewRemoveMessageHandler(UIObjectBase* handler) = 0;
};

// The named UI sounds the movie plays (owned by the UI sounds' table).
class UIObjectAudio
{
public:
    virtual ~UIObjectAudio() = default;

    virtual bool InstallEntry(const char* name, unsigned int soundId, const char* owner) = 0;
    // Every entry of the owner, compared by pointer.
    virtual bool UnInstallAllEntries(const char* owner) = 0;
    virtual void PlayLoopSound(unsigned int soundId) = 0;
    virtual void StopLoopSound() = 0;
};

// The screens' shared services the base calls.
class UIScreenLinks
{
public:
    virtual ~UIScreenLinks() = default;

    // The screen manager's focus of a sub-screen.
    virtual void SetScreenFocus(int screen, bool focus, bool remember) = 0;
    // The message window comes back on top when it shows for the screen.
    virtual void ScreenToTopIfShowing(int screen) = 0;
    // The message window drops the windows a screen opened when it goes.
    virtual void CleanupCallerScreenWindows(int screen) = 0;
    // A tutorial's message in the message window's default tutorial window.
    virtual void ShowDefaultTutorialWindow(const unsigned short* text) = 0;
};

// The on-screen keyboard, which lives with the screens: the text being typed.
class UIKeyboardEntry
{
public:
    virtual ~UIKeyboardEntry() = default;

    // Null when nothing is being typed.
    virtual const unsigned short* GetCurrentEntry() = 0;
};

UIMovieHost* GetUIMovieHost();
void SetUIMovieHost(UIMovieHost* host);
UIObjectAudio* GetUIObjectAudio();
void SetUIObjectAudio(UIObjectAudio* audio);
UIScreenLinks* GetUIScreenLinks();
void SetUIScreenLinks(UIScreenLinks* links);
UIKeyboardEntry* GetUIKeyboardEntry();
void SetUIKeyboardEntry(UIKeyboardEntry* keyboard);
