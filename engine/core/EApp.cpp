/*
 * Runs the game on its own thread: Main sets up the paths, starts the engine, runs frames until a
 * quit or restart, then shuts the game down before the engine's threads. SystemUpdate is one frame
 * and also drives the movie states: PlayMovie and StopMovie just record what is wanted, and a
 * later frame acts on it by comparing the state with the one saved in the frame before. SetArgs
 * has to come before Main for the root path argument to be found.
 */
#include "engine/core/EApp.h"

#include "engine/core/Background.h"
#include "engine/core/EAudio.h"
#include "engine/core/EConsoleServices.h"
#include "engine/core/EEngine.h"
#include "engine/core/ERenderServices.h"
#include "engine/resource/EResourceTypes.h"
#include "foundation/memory/QZHeap.h"
#include "foundation/text/EString.h"
#include "foundation/text/Printf.h"
#include "foundation/text/QZStdCString.h"
#include "foundation/thread/QZThread.h"
#include "platform/dvd/DVD.h"
#include "platform/os/OSFrameTimes.h"

#include <cstring>

EApp* _pApp = nullptr;

EApp::EApp()
{
    Printf("\nConstructing application.\n\n");
    ResetFrameActivity();
    _pApp = this;
    SetGameState(0);
}

EApp::~EApp()
{
    if (_pApp == this)
        _pApp = nullptr;
    delete mpRootDirectory;
}

void EApp::ResetFrameActivity()
{
    std::memset(mFrameActivity, 0, sizeof(mFrameActivity));
}

void EApp::SetupPaths()
{
    if (!mpRootDirectory)
        mpRootDirectory = new EString();
    // With "-rp/data" the root becomes "/data"; a bare "-rp" gives an empty root, since only a
    // missing argument falls back to "/".
    const char* root = GetArg("-rp");
    *mpRootDirectory = root ? root : "/";
}

const char* EApp::GetRootDirectory()
{
    return mpRootDirectory ? mpRootDirectory->c_str() : "";
}

QZHeap* EApp::GetMovieHeap()
{
    return MainHeap();
}

void EApp::PlayMovie(unsigned int id, int a, int b)
{
    if (id == 0)
        return;
    mRequestedMovieId = id;
    mMovieStartA = a;
    mMovieStartB = b;
    mMovieState = kMovieStartRequested;
}

void EApp::SetArgs(int argc, char** argv)
{
    mCommandLine[0] = 0;
    // A count of 101, a negative count or a null vector is stored as 0, after which GetArg answers
    // null.
    if (argc > kMaxArguments || argc < 0 || !argv)
        argc = 0;
    std::size_t used = 0;
    auto append = [&](const char* text) {
        // The joined line is kept at 255 characters; longer lines are cut.
        while (*text && used < kCommandLineSize - 1)
            mCommandLine[used++] = *text++;
        mCommandLine[used] = 0;
    };
    for (int i = 0; i < argc; ++i)
    {
        if (!argv[i])
            continue;
        if (i > 0)
            append(" ");
        // Joined before the quotes are stripped, so the command line keeps them while the argument
        // itself loses them: "a b" becomes a b in the vector.
        append(argv[i]);
        // Quotes go from the argument itself, in place; the text only
        // shrinks, so nothing is cut.
        char* out = argv[i];
        for (const char* in = argv[i]; *in; ++in)
        {
            if (*in != '"')
                *out++ = *in;
        }
        *out = 0;
    }
    mArgc = argc;
    mpArgv = argv;
}

const char* EApp::GetArg(const char* prefix) const
{
    if (mArgc <= 0 || !mpArgv)
        return nullptr;
    if (!prefix)
        return mpArgv[0];
    std::size_t length = std::strlen(prefix);
    for (int i = 0; i < mArgc; ++i)
    {
        const char* argument = mpArgv[i];
        if (argument && QZ::StdC::Strnicmp(argument, prefix, static_cast<int>(length)) == 0)
            return argument + length;
    }
    return nullptr;
}

bool EApp::CreateAndStartAppThread()
{
    if (!Create(kPriorityIndex, GetAppStackSize(), nullptr))
        return false;
    SetThreadName("Application");
    EThread::Start();
    return true;
}

void EApp::Main()
{
    Printf("Datatype sizes:\n");
    Printf("  sizeof(char)      = %d\n", 1);
    Printf("  sizeof(short)     = %d\n", 2);
    Printf("  sizeof(long)      = %d\n", 4);
    Printf("  sizeof(long long) = %d\n", 8);
    Printf("  sizeof(int)       = %d\n", 4);
    Printf("  sizeof(float)     = %d\n", 4);
    Printf("  sizeof(double)    = %d\n", 8);
    Printf("  sizeof(bool)      = %d\n", 1);

    _pApp->SetupPaths();
    _pApp->PreEngineInit();
    // When the engine does not start, the thread ends here with neither SystemInit nor Shutdown
    // run.
    if (!_pEngine || !_pEngine->Init())
        return;
    SystemInit();
    try
    {
        SystemUpdate();
        SystemUpdate();
        while (!mQuit && !mRestartRequested.load())
        {
            SystemUpdate();
            if (_pBackground && _pBackground->HasCommand())
                QZ::Thread::ThreadSleep(0);
        }
    }
    catch (const Restart&)
    {
        // The frame is given up where it stood; the game shuts down below.
    }
    Shutdown();
    _pEngine->ShutdownThreads(true);
}

void EApp::SystemUpdate()
{
    std::int32_t status = _consoleServices.driveStatus ? _consoleServices.driveStatus() : DVD_STATE_END;
    switch (status)
    {
    case DVD_STATE_NO_DISK:
    case DVD_STATE_COVER_OPEN:
    case DVD_STATE_WRONG_DISK:
    case DVD_STATE_RETRY:
        mDriveWasInError = true;
        break;
    // These two states neither set nor clear the flag: after an error, frames stay suspended until
    // some other non-error state is reported.
    case DVD_STATE_END:
    case DVD_STATE_PAUSING:
        break;
    default:
        mDriveWasInError = false;
        break;
    }
    // A skipped frame leaves the movie states untouched, so a pending start or stop is handled
    // once frames resume.
    if (mDriveWasInError || (_consoleServices.isResetting && _consoleServices.isResetting()))
        return;

    // Comes before the start below: PlayMovie during playback turns playing into requested, so the
    // old movie is stopped and released before the new one is added.
    if (mPrevMovieState == kMoviePlaying && mMovieState != kMoviePlaying)
    {
        if (_pRenderServices)
            _pRenderServices->Flush();
        _pEngine->ExitMovieMode();
        if (mpCurrentMovie)
        {
            mpCurrentMovie->Stop();
            _movieman.DelRef(mpCurrentMovie, kDelRefDefault);
            mpCurrentMovie = nullptr;
        }
        MovieStopped();
    }
    if (mMovieState == kMovieStartRequested)
    {
        if (_pActualAudio)
            _pActualAudio->StopMusic();
        MovieStarting();
        auto* movie = static_cast<ERMovie*>(_movieman.AddRef(mRequestedMovieId, nullptr, 0));
        if (movie)
        {
            mpCurrentMovie = movie;
            _pEngine->EnterMovieMode();
            movie->Start(mMovieStartA, mMovieStartB);
            mMovieState = kMoviePlaying;
        }
        else
        {
            mMovieState = kMovieNone;
        }
        mRequestedMovieId = 0;
    }
    // Saved after the transitions but before Update, so a change made by this frame's game code
    // still shows as a difference in the next one.
    mPrevMovieState = mMovieState;

    _pEngine->PreFrameUpdate();
    if (mpCurrentMovie)
        mpCurrentMovie->Update();
    OSHostFramePhaseEnds(OSFramePhase::kMovie);
    Update();
    _pEngine->PostFrameUpdate();
    OSHostFramePhaseEnds(OSFramePhase::kEnd);
    PostFrameUpdate();
    // Only the state changes here; the next frame that runs sees playing turn to none and releases
    // the movie.
    if (mpCurrentMovie && mpCurrentMovie->IsFinished())
        mMovieState = kMovieNone;
}
