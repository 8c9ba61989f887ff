// The game's side of sound: what the sound manager asks of the game (the
// camera that places the listener, the flow state, the player's volumes, the
// debug options, live mode and the selection), the create-a-person scene's
// sound calls, the audio part of each frame and the run's record of the
// sounds it played.
#pragma once

#include <string>
#include <vector>

namespace GameAudio
{

// At start-up, before the game's services start (which make the front end).
void Install();
// Live mode starts: the game sound mode becomes live.
void EnterLiveMode();
// The clock, in seconds, that the ambient score's selection reads instead
// of the system clock (a headless run's frame clock); null gives it back.
void SetClock(const float* seconds);
// The audio part of a frame: the front end's update, unless a movie is
// requested or playing.
void Frame();
// The sound front end's game mode (1 live, 2 menus, 3 loading, ...); -1
// while there is no front end.
int GetSoundMode();

// One sound event as the run heard it.
struct HeardEvent
{
    unsigned int eventId = 0;
    std::string name;
    int sourceId = 0;
    // The source object's name when it was first heard.
    std::string source;
    int played = 0;
    int refused = 0;
    // Game times, minutes since midnight of the day; -1 before any.
    int firstMinute = -1;
    int lastMinute = -1;
};
// The sound events requested since the last reset, in order of first request.
const std::vector<HeardEvent>& GetHeardEvents();
void ResetHeardEvents();

// One sound of the ambient score as it started.
struct AmbientStart
{
    // Game time, minutes since midnight of the day; -1 without a simulator.
    int minute = -1;
    // The sound's place in its score, its kind and the sample chosen.
    int sound = 0;
    int kind = 0;
    unsigned int sampleId = 0;
    // The engine's frame it started in.
    int frame = 0;
};
// The ambient sounds started since the house was entered, in order.
const std::vector<AmbientStart>& GetAmbientStarts();

} // namespace GameAudio
