// Host stand-in for the console's movie player: one movie at a time, read
// from a disc file by a reader thread, its pictures and sound decoded by two
// decoder threads, its pictures shown by a display-timing step in the video
// post-retrace interrupt, its sound added to the audio frames by a mix that
// chains the audio interrupt's previous callback.
//
// Life of a movie: THPPlayerOpen (header checked) -> THPPlayerSetBuffer
// (the caller's memory, THPPlayerCalcNeedMemory bytes) -> THPPlayerPrepare
// (threads started, first picture decoded) -> THPPlayerPlay ->
// THPPlayerDrawCurrentFrame and THPPlayerDrawDone once per drawn frame ->
// THPPlayerStop -> THPPlayerClose. A picture goes back to the decoder only
// once the frame that drew it is done, so a movie nobody draws stalls after
// its third picture, as on the console.
#pragma once

#include "platform/thp/THP.h"

#include <cstdint>

struct GXRenderModeObj;

inline constexpr std::int32_t THP_STATE_STOP = 0;
inline constexpr std::int32_t THP_STATE_PREPARE = 1;
inline constexpr std::int32_t THP_STATE_PLAY = 2;
inline constexpr std::int32_t THP_STATE_PLAYED = 3;
inline constexpr std::int32_t THP_STATE_PAUSE = 4;
inline constexpr std::int32_t THP_STATE_ERROR = 5;

inline constexpr int THP_READ_BUFFERS = 10;
inline constexpr int THP_TEXTURE_SETS = 3;
inline constexpr int THP_AUDIO_BUFFERS = 3;
inline constexpr std::uint32_t THP_WORK_AREA = 4096;

// Console thread priorities of the reader and the decoders.
inline constexpr std::int32_t THP_VIDEO_PRIORITY = 11;
inline constexpr std::int32_t THP_AUDIO_PRIORITY = 12;
inline constexpr std::int32_t THP_READ_PRIORITY = 13;

// The library itself; true.
bool THPInit();

// audioSystem non-zero: the console's voice mixer owns the audio interrupt,
// and the movie's sound is added after it (false when nothing owns it yet).
// Zero: the player owns the audio output alone.
bool THPPlayerInit(std::int32_t audioSystem);
void THPPlayerQuit();
// Opens the movie that starts `offset` bytes into the disc file `path` and
// is `size` bytes long (0: up to the end of the file). False, with the
// reason printed, unless the player is initialised with no movie open, the
// file opens, and the header passes THPReadMovieInfo.
bool THPPlayerOpen(const char* path, std::uint32_t offset, std::uint32_t size, bool onMemory);
// Only an open, stopped movie closes.
bool THPPlayerClose();
// Bytes the open movie needs: read buffers, picture sets, sound buffers and
// the work area, each rounded up to 32 bytes and laid at 64-byte alignment.
std::uint32_t THPPlayerCalcNeedMemory();
// Takes the memory (64-byte aligned, THPPlayerCalcNeedMemory bytes) for an
// open, stopped movie.
bool THPPlayerSetBuffer(std::uint8_t* buffer);
// frame: where to begin (a later frame needs the frame offset table);
// playFlag bit 0: loop; audioTrack: which sound component plays. Starts the
// threads and waits for the first picture.
bool THPPlayerPrepare(std::int32_t frame, std::int32_t playFlag, std::int32_t audioTrack);
bool THPPlayerPlay();
void THPPlayerStop();
bool THPPlayerPause();
// Draws the current picture through the processor as one quad from (x, y) to
// (x + w, y + h) in format 0 (16-bit pixel positions, whole-texture
// coordinates), its luma on map 0 and its chroma planes on maps 1 and 2 as
// 8-bit intensity textures, under the colour-conversion stages the caller
// set up; answers its frame number, or -1 when there is none to draw.
std::int32_t THPPlayerDrawCurrentFrame(const GXRenderModeObj* mode, int x, int y, int w, int h);
// Gives the pictures shown since the last call back to the decoder, once the
// processor has finished drawing them.
void THPPlayerDrawDone();
bool THPPlayerGetVideoInfo(THPVideoInfo* info);
bool THPPlayerGetAudioInfo(THPAudioInfo* info);
std::int32_t THPPlayerGetState();
// While set the movie's sound is dropped instead of added; answers the
// previous setting.
bool THPPlayerSetSoundPaused(bool paused);
// 0..127.
void THPPlayerSetVolume(std::int32_t volume);

// ---------------------------------------------------------------------------
// Host controls

// With manual timing the retrace does not move the movie on: only
// THPHostStepRetraces does, each step waiting (on the decoders, not on the
// clock) for the picture it is due to show. Tests use it so that what they
// see does not depend on scheduling.
void THPHostSetManualTiming(bool manual);
// Real-time retraces again; a player that is still open is left alone.
void THPHostReset();
void THPHostStepRetraces(int count);
// Waits (on the sound decoder) until decoded sound is ready to mix, or none
// will come; false after a generous limit.
bool THPHostWaitForSound();
// The same before a retrace's sound is mixed: at once when no movie with
// sound plays. A frame clock calls it so that the mix does not hang on how
// fast the decoders ran.
bool THPHostWaitForRetraceSound();
// The frame number of the picture on show; -1 when none.
std::int32_t THPHostGetCurrentFrame();
// Pictures decoded since the movie was prepared.
std::uint32_t THPHostGetDecodedFrames();
