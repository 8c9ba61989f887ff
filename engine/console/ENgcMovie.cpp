/*
 * Plays a movie by driving the platform's THP player. Load opens the movie, reads its sizes, picks
 * a render mode and gives the player a buffer from mGroup; Start settles the position and begins
 * playback; GetNextFrame then draws the current picture and also watches the disc drive, pausing
 * and resuming as its state changes. Stop and the destructor close the player before releasing
 * mGroup. The pause and disc error flags are static and so shared between instances, while the
 * functions at the end publish the live player through an atomic pointer.
 */
#include "engine/console/ENgcMovie.h"

#include "engine/console/ENgcEngine.h"
#include "engine/console/audio/ENgcAudio.h"
#include "engine/console/audio/ENgcAudioServices.h"
#include "engine/core/EApp.h"
#include "engine/core/ERenderServices.h"
#include "foundation/text/Printf.h"
#include "platform/ai/AI.h"
#include "platform/ax/AX.h"
#include "platform/dvd/DVD.h"
#include "platform/mix/MIX.h"
#include "platform/os/OS.h"
#include "platform/sc/SC.h"
#include "platform/thp/THPPlayer.h"

#include <new>

std::atomic<bool> ENgcMovie::gIsSoundPaused{false};
std::atomic<bool> ENgcMovie::bPausedDueToDiskError{false};
std::atomic<bool> ENgcMovie::bWasPlayingWhenPaused{false};
bool ENgcMovie::miniaudioboot = false;

namespace
{

std::atomic<ENgcMovie*> sLiveMovie{nullptr};

void MoviePauseSound(bool pause)
{
    ENgcMovie::PauseSound(pause);
}

int WidescreenOffset()
{
    return _pRenderServices ? _pRenderServices->GetWidescreenOffset() : 0;
}

} // namespace

ENgcMovie::ENgcMovie()
{
    _ngcAudio.InitAudio();
    // A movie has sound even when the game's audio never started.
    if (!gAudioInitialised.load() && !miniaudioboot)
    {
        // The order matters: MIX works on top of AX, and AX on top of AI.
        AIInit(nullptr);
        AXInit();
        MIXInit();
        AXSetMode(AX_MODE_DPL2);
        MIXSetSoundMode(SCGetSoundMode() == SC_SOUND_MONO ? MIX_SOUND_MODE_MONO : MIX_SOUND_MODE_DPL2);
        miniaudioboot = true;
    }
    _pMoviePauseSound = MoviePauseSound;
    PlayerInit(1);
}

ENgcMovie::~ENgcMovie()
{
    // A player still running would go on filling memory that goes with us.
    if (PlayerGetState() != THP_STATE_STOP)
        PlayerStop();
    PlayerClose();
    PlayerQuit();
    mGroup.DeallocateAll();
}

int ENgcMovie::Load(EFile*, unsigned int start, unsigned int size, unsigned int)
{
    // Stored before PlayerOpen, which passes mMovieSize on to the platform player.
    mMovieSize = size;
    if (!PlayerOpen(start, false))
    {
        Printf("Fail to open the thp file\n");
        return 0;
    }
    PlayerGetVideoInfo(&mVideoInfo);
    PlayerGetAudioInfo(&mAudioInfo);

    const GXRenderModeObj* mode = _pRenderServices ? _pRenderServices->GetRenderMode() : nullptr;
    if (!mode && _pRenderServices)
    {
        _pRenderServices->InitVideo();
        mode = _pRenderServices->GetRenderMode();
    }
    // Without a renderer the movie is laid out for the video's own mode.
    mRenderMode = mode ? *mode : VIGetConfiguredMode();
    // A movie larger than the screen starts at its corner rather than far
    // off it.
    mDrawX = mVideoInfo.xSize < mRenderMode.fbWidth ? static_cast<int>(mRenderMode.fbWidth - mVideoInfo.xSize) / 2 : 0;
    // The sizes are compared before subtracting, so the offset never goes negative: a height of
    // 448 on a 480-line buffer gives (480 - 448) / 2 = 16.
    mDrawY =
        mVideoInfo.ySize < mRenderMode.efbHeight ? static_cast<int>(mRenderMode.efbHeight - mVideoInfo.ySize) / 2 : 0;

    mGroup.SetAllocHeap(_pApp ? _pApp->GetMovieHeap() : MainHeap());
    if (!PlayerCreateBuffers(mGroup))
    {
        Printf("Fail to allocate the movie's buffers\n");
        // The movie is already open here, so a failure has to close it as well as give back the
        // group's memory.
        PlayerClose();
        mGroup.DeallocateAll();
        return 0;
    }
    if (!PlayerPrepare(0, 0, 0))
    {
        Printf("Fail to prepare\n");
        PlayerClose();
        mGroup.DeallocateAll();
        return 0;
    }
    return 1;
}

void ENgcMovie::Start(int x, int y)
{
    if (x == -1)
    {
        int offset = WidescreenOffset();
        // The widened width stays in mVideoInfo, where GetNextFrame and GetMovieWidth read it.
        // With an offset of 40, a 512-pixel movie on a 640-pixel buffer becomes 592 wide and x is
        // (640 - 592) / 2 - 40 = -16.
        mVideoInfo.xSize += static_cast<unsigned int>(2 * offset);
        if (mVideoInfo.xSize > mRenderMode.fbWidth)
            x = -offset;
        else
            x = static_cast<int>(mRenderMode.fbWidth - mVideoInfo.xSize) / 2 - offset;
    }
    if (y == -1)
    {
        if (mVideoInfo.ySize > mRenderMode.efbHeight)
            y = 0;
        else
            y = static_cast<int>(mRenderMode.efbHeight - mVideoInfo.ySize) / 2;
    }
    PlayerPlay();
    EMovie::Start(x, y);
}

void ENgcMovie::Stop()
{
    PlayerStop();
    PlayerClose();
    mGroup.DeallocateAll();
    // Both flags are static and would otherwise carry a disc error over into the next movie.
    bPausedDueToDiskError.store(false);
    bWasPlayingWhenPaused.store(false);
}

bool ENgcMovie::IsFinished()
{
    // A disc error pauses the player, and a paused state would pass the test below as finished.
    if (bPausedDueToDiskError.load())
        return false;
    int state = PlayerGetState();
    return state != THP_STATE_PREPARE && state != THP_STATE_PLAY;
}

bool ENgcMovie::GetNextFrame()
{
    switch (ENgcEngine::NgcDvdGetDriveStatus())
    {
    case DVD_STATE_NO_DISK:
    case DVD_STATE_COVER_OPEN:
    case DVD_STATE_WRONG_DISK:
    case DVD_STATE_RETRY:
        // Only the first call during an error records whether the movie was playing; a later one
        // would find it already paused and store false, and it would not resume.
        if (!bPausedDueToDiskError.load())
        {
            bool playing = PlayerGetState() == THP_STATE_PLAY;
            bWasPlayingWhenPaused.store(playing);
            if (playing)
                PlayerPause();
            bPausedDueToDiskError.store(true);
        }
        break;
    case DVD_STATE_END:
    case DVD_STATE_WAITING:
    case DVD_STATE_PAUSING:
        break;
    default:
        if (bPausedDueToDiskError.load())
        {
            bPausedDueToDiskError.store(false);
            if (bWasPlayingWhenPaused.load())
                PlayerPlay();
        }
        break;
    }
    if (bPausedDueToDiskError.load() || ENgcEngine::IsResetting())
        return false;
    int frame = PlayerDrawCurrentFrame(&mRenderMode, mX, mY, static_cast<int>(mVideoInfo.xSize),
                                       static_cast<int>(mVideoInfo.ySize));
    // A negative result means there was no picture, and mLastFrame keeps the last good number.
    if (frame >= 0)
        mLastFrame = frame;
    PlayerDrawDone();
    return frame >= 0;
}

bool ENgcMovie::PauseSound(bool pause)
{
    bool previous = gIsSoundPaused.exchange(pause);
    THPPlayerSetSoundPaused(pause);
    return previous;
}

// --- player layer ------------------------------------------------------------

bool ENgcMovie::PlayerInit(int audioSystem)
{
    mInitialised = THPPlayerInit(audioSystem);
    return mInitialised;
}

void ENgcMovie::PlayerQuit()
{
    THPPlayerQuit();
    mInitialised = false;
}

bool ENgcMovie::PlayerOpen(unsigned int offset, bool onMemory)
{
    // Cleared first so that a failed open does not leave the sizes of an earlier movie behind.
    mVideoInfo = THPVideoInfo{};
    mAudioInfo = THPAudioInfo{};
    return mInitialised && THPPlayerOpen(kArchivePath, offset, mMovieSize, onMemory);
}

bool ENgcMovie::PlayerClose()
{
    return THPPlayerClose();
}

bool ENgcMovie::PlayerCreateBuffers(EAllocGroup& group)
{
    std::uint32_t bytes = THPPlayerCalcNeedMemory();
    // Alloc takes an int, so a size above 0x7FFFFFFF would turn negative in the cast.
    if (bytes == 0 || bytes > 0x7FFFFFFFu)
        return false;
    // The block belongs to the group, so the player must be closed before DeallocateAll takes it
    // away.
    auto* memory = static_cast<std::uint8_t*>(group.Alloc(static_cast<int>(bytes), 64));
    return memory && THPPlayerSetBuffer(memory);
}

bool ENgcMovie::PlayerPrepare(int frame, int playFlag, int audioTrack)
{
    return THPPlayerPrepare(frame, playFlag, audioTrack);
}

bool ENgcMovie::PlayerPlay()
{
    return THPPlayerPlay();
}

void ENgcMovie::PlayerStop()
{
    THPPlayerStop();
}

bool ENgcMovie::PlayerPause()
{
    return THPPlayerPause();
}

int ENgcMovie::PlayerDrawCurrentFrame(const GXRenderModeObj* mode, int x, int y, int width, int height)
{
    return THPPlayerDrawCurrentFrame(mode, x, y, width, height);
}

bool ENgcMovie::PlayerGetVideoInfo(THPVideoInfo* info)
{
    return THPPlayerGetVideoInfo(info);
}

bool ENgcMovie::PlayerGetAudioInfo(THPAudioInfo* info)
{
    return THPPlayerGetAudioInfo(info);
}

int ENgcMovie::PlayerGetState()
{
    return THPPlayerGetState();
}

void ENgcMovie::PlayerDrawDone()
{
    THPPlayerDrawDone();
}

// --- the graphics device's players ---------------------------------------------

EMovie* ENgcGraphicsAllocMovie()
{
    auto* movie = new (std::nothrow) ENgcMovie;
    // On a failed allocation the pointer published earlier is left alone and null is returned.
    if (movie)
        sLiveMovie.store(movie);
    return movie;
}

void ENgcGraphicsFreeMovie(EMovie* movie)
{
    if (!movie)
        return;
    ENgcMovie* live = sLiveMovie.load();
    // Cleared before the delete so that ENgcGraphicsGetMovie stops returning a player about to go.
    // Freeing an older player leaves a newer one published.
    if (live && static_cast<EMovie*>(live) == movie)
        sLiveMovie.store(nullptr);
    delete movie;
}

ENgcMovie* ENgcGraphicsGetMovie()
{
    return sLiveMovie.load();
}
