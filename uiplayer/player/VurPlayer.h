// The player's flat entry points, the ones the game's UI host calls from the
// main thread: start-up and shutdown of both halves, the fixed-step update
// that turns elapsed milliseconds into whole movie frames, the render, movie
// loading by name, calls of a movie's functions with text arguments, and
// pointer and button input. There is one player a program: its state is
// global.
#pragma once

#include "uiplayer/host/VurInitParms.h"
#include "uiplayer/render/VurRenderTree.h"
#include "uiplayer/timeline/VurLoader.h"

#include <cstdarg>
#include <cstdint>
#include <memory>

class VurCIH;
class VurFile;
class VurValue;
class IVurXmlImpl;

// Which halves of the player run.
extern std::uint32_t gbUpdateInitialized;
extern std::uint32_t gbRenderInitialized;
extern std::uint32_t gbCommonInitialized;

// The pools come first (VurAllocatorInitialize with the host's four sizes,
// uiplayer/memory/VurAllocator.h) and go last.

// Copies the record (the defaults when null), starts the update half and
// then the render half, and with createTarget makes the one player target.
bool VurInitialize(const vurhost::VurInitParmsT* parms, bool createTarget);
void VurShutdown(int unused = 0);
bool VurUpdateInitialize(const vurhost::VurInitParmsT* parms, bool createTarget);
bool VurRenderInitialize(bool);
void VurUpdateShutdown();
void VurRenderShutdown(bool);
// The part the two halves share, run by whichever stops last.
void VurCommonShutdown();
// Drops the native method values every built-in class caches.
void CleanAllNativeFunctions();

// Advances the movie clock by the host's elapsed milliseconds (0 to 66)
// for the selected levels (-1 all): whole frames of the root movie's frame
// time are stepped and the rest is kept for the next update.
void VurUpdate(std::uint32_t elapsedMs, VurAnimLevelE levels);
// Draws the selected levels through the host.
void VurRender(VurAnimLevelE levels);

// Loads the movie (a trailing ".swf" in any letter case dropped) into the
// clip at the target path; the empty name empties it.
void VurLoadAnimation(const char* name, const char* target);
// The host's answer to its load slot: both blocks of the named file, which
// the player copies.
void VurCompleteAnimationAsyncLoad(const std::shared_ptr<VurFile>& file, const std::uint8_t* image,
                                   std::uint32_t imageSize, const std::uint8_t* constants, std::uint32_t constantsSize,
                                   void* hostData);
// The file the loader lists under the name, for a host completing a load.
std::shared_ptr<VurFile> VurFindAnimationFile(const char* name);

// Calls the movie function `name` (looked up from the clip at the target
// path, level 0 when null or naming nothing) with count text arguments;
// the result's text goes to answer when given. The unbounded form writes
// the whole text; the bounded one at most answerSize bytes with its zero.
void VurCallFunction(const char* name, char* answer, const char* target, int count, ...);
void VurCallFunctionV(const char* name, char* answer, const char* target, int count, std::va_list args);
void VurCallFunctionBounded(const char* name, char* answer, std::uint32_t answerSize, const char* target, int count,
                            ...);

// Input from the host; dropped before start-up, during playback or without
// a target. An event's third word is its device (1 the pointer) and its
// value the controller index (0 to 3) it came from.
void VurAddToInputQueue(std::uint16_t type, std::uint8_t state, std::uint8_t controller, int value);
void VurSetMousePosition(int x, int y, int controller);
void VurFlushInputQueue();
float VurGetXMousePos(int controller);
float VurGetYMousePos(int controller);
// The path of the clip under the controller's pointer, "" for none; at most
// size bytes with the zero.
void VurGetMouseOverSpriteName(char* buffer, std::uint32_t size, int controller);
// The root movie's stage in level 0; 0 and 0 without one.
void VurGetAnimationSize(int* width, int* height);
int VurGetCurrentPlayer();

// The holder of a level: the existing one, or (the underscored form) a new
// empty one at that depth. Null before anything was loaded.
VurCIH* VurGetAnimationAtLevel(int level);
VurCIH* _VurGetAnimationAtLevel(int level);

// Starts playing recorded input back (null records stop it): the host's
// input is ignored and no frame steps while it runs, and the linker shows
// new movies only once every file in gpSavedInputCheckpoints has arrived.
void VurDebugPlaySavedInputs(const void* records, std::uint32_t count);

// The clock in milliseconds: the frame times of every frame stepped, plus
// one for each update with no movie.
std::uint32_t VurCurrentTick();
