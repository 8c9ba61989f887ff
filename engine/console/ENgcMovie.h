// The console's movie player: plays a movie of the movie archive through the
// platform's movie player, centred on the screen, paused while the disc is
// in error, its sound dropped while the disc error screen is up. The
// renderer asks it for a picture each frame it draws (GetNextFrame).
#pragma once

#include "engine/core/EMovie.h"
#include "foundation/memory/EAllocGroup.h"
#include "platform/thp/THP.h"
#include "platform/vi/VI.h"

#include <atomic>

class ENgcMovie : public EMovie
{
public:
    static constexpr const char* kArchivePath = "data/movies.arc";

    ENgcMovie();
    ~ENgcMovie() override;

    // Opens, buffers and prepares the movie. A movie that cannot be opened
    // or prepared is refused (0) with the reason printed; the program goes
    // on without it.
    int Load(EFile* file, unsigned int start, unsigned int size, unsigned int word) override;
    // x or y of -1 centres the movie on that axis.
    void Start(int x, int y) override;
    void Stop() override;
    bool IsFinished() override;

    // Draws the current picture through the processor, under the stages the
    // renderer's movie-frame command set up; false
    // while the disc is in error, the console is resetting, or there is no
    // picture.
    bool GetNextFrame();

    // Sets whether the movie's sound is dropped; answers the previous
    // setting.
    static bool PauseSound(bool pause);

    int GetDrawX() const { return mDrawX; }
    int GetDrawY() const { return mDrawY; }
    int GetMovieWidth() const { return static_cast<int>(mVideoInfo.xSize); }
    static bool IsPausedDueToDiskError() { return bPausedDueToDiskError.load(); }

    // The player layer over the platform's movie player.
    bool PlayerInit(int audioSystem);
    void PlayerQuit();
    bool PlayerOpen(unsigned int offset, bool onMemory);
    bool PlayerClose();
    bool PlayerCreateBuffers(EAllocGroup& group);
    bool PlayerPrepare(int frame, int playFlag, int audioTrack);
    bool PlayerPlay();
    void PlayerStop();
    bool PlayerPause();
    int PlayerDrawCurrentFrame(const GXRenderModeObj* mode, int x, int y, int width, int height);
    bool PlayerGetVideoInfo(THPVideoInfo* info);
    bool PlayerGetAudioInfo(THPAudioInfo* info);
    int PlayerGetState();
    void PlayerDrawDone();

    static std::atomic<bool> gIsSoundPaused;
    static std::atomic<bool> bPausedDueToDiskError;
    static std::atomic<bool> bWasPlayingWhenPaused;
    static bool miniaudioboot;

private:
    int mDrawX = 0;
    int mDrawY = 0;
    bool mInitialised = false;
    GXRenderModeObj mRenderMode;
    THPVideoInfo mVideoInfo;
    THPAudioInfo mAudioInfo;
    EAllocGroup mGroup{4096};
    unsigned int mMovieSize = 0;
};

// The graphics device's movie players: made and given back here, the live
// one known to the renderer.
EMovie* ENgcGraphicsAllocMovie();
void ENgcGraphicsFreeMovie(EMovie* movie);
// The player the renderer draws; null when none is alive.
ENgcMovie* ENgcGraphicsGetMovie();
