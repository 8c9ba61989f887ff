// The application object: itself the thread on which the game runs. The
// game's application derives from it and supplies its own start-up, frame
// and shutdown.
#pragma once

#include "foundation/thread/EThread.h"

#include <atomic>

class EString;
class ERMovie;
class QZHeap;

// The game's overall state; its values belong to the game.
using OVERALL_GAME_STATE = int;

class EApp : public EThread
{
public:
    static constexpr int kMaxArguments = 100;
    static constexpr int kCommandLineSize = 256;
    static constexpr int kPriorityIndex = 5;

    enum MovieState
    {
        kMovieNone = 0,
        kMovieStartRequested = 1,
        kMoviePlaying = 2,
    };

    // Thrown on the application thread to give up its game where it stands
    // (a restart inside the process): Main shuts the game down as at the
    // end of its loop.
    struct Restart
    {
    };

    EApp();
    ~EApp() override;

    void Main() override;
    virtual void SetupPaths();
    virtual void MovieStarting() {}
    virtual void MovieStopped() {}
    virtual const char* GetRootDirectory();
    virtual const char* GetAppName() { return "Untitled"; }
    virtual unsigned int GetPrefetchBlockSize() { return 0; }
    virtual unsigned int GetScratchBufferSize() { return 0; }
    virtual void PlayMovie(unsigned int id, int a, int b);
    virtual void StopMovie() { mMovieState = kMovieNone; }
    virtual bool IsMovieStarting() { return mMovieState == kMovieStartRequested || mMovieState == kMoviePlaying; }
    virtual bool IsMoviePlaying()
    {
        return mPrevMovieState == kMovieStartRequested || mPrevMovieState == kMoviePlaying;
    }
    virtual QZHeap* GetMovieHeap();
    virtual int GetEventTableSize() { return 8; }
    virtual void SetGameState(OVERALL_GAME_STATE state) { mGameState = state; }
    virtual void SetMenuOwner(OVERALL_GAME_STATE owner) { mMenuOwner = owner; }
    virtual void ShowInitialDisplay() {}
    virtual void PreEngineInit() {}
    virtual void Init() {}
    virtual void Update() {}
    virtual void PostFrameUpdate() {}
    virtual void Reserved23() {}
    virtual void SystemInit() { Init(); }
    // One frame.
    virtual void SystemUpdate();
    virtual unsigned int GetAppStackSize() { return 0x20000; }
    virtual void Shutdown() {}

    // Keeps the vector; removes double quotes from each argument in place.
    // More than kMaxArguments arguments count as none.
    void SetArgs(int argc, char** argv);
    // The text after `prefix` in the first argument that begins with it
    // (ignoring case); the program path for a null prefix; null when none.
    const char* GetArg(const char* prefix) const;
    bool CreateAndStartAppThread();
    // From another thread: the loop ends after its frame and Main shuts the
    // game down, as for Restart.
    void RequestRestart() { mRestartRequested.store(true); }
    void ResetFrameActivity();
    // How often an activity (0 to 3) happened this frame.
    unsigned int GetFrameActivityCount(int activity) const
    {
        return activity >= 0 && activity < 4 ? mFrameActivity[activity] : 0;
    }
    void IncrementFrameActivityCount(int activity)
    {
        if (activity >= 0 && activity < 4)
            ++mFrameActivity[activity];
    }

    const char* GetCommandLine() const { return mCommandLine; }
    int GetArgCount() const { return mArgc; }
    char** GetArgVector() const { return mpArgv; }
    bool GetQuit() const { return mQuit; }
    OVERALL_GAME_STATE GetGameState() const { return mGameState; }
    OVERALL_GAME_STATE GetMenuOwner() const { return mMenuOwner; }
    int GetMovieState() const { return mMovieState; }
    ERMovie* GetCurrentMovie() const { return mpCurrentMovie; }

protected:
    bool mQuit = false;

private:
    int mArgc = 0;
    char** mpArgv = nullptr;
    char mCommandLine[kCommandLineSize] = {};
    int mPrevMovieState = kMovieNone;
    int mMovieState = kMovieNone;
    ERMovie* mpCurrentMovie = nullptr;
    unsigned int mRequestedMovieId = 0;
    int mMovieStartA = 0;
    int mMovieStartB = 0;
    unsigned int mFrameActivity[4] = {};
    OVERALL_GAME_STATE mGameState = 0;
    OVERALL_GAME_STATE mMenuOwner = 0;
    EString* mpRootDirectory = nullptr;
    bool mDriveWasInError = false;
    std::atomic<bool> mRestartRequested{false};
};

extern EApp* _pApp;
