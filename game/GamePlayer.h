// The player record the game keeps until the game data does: its camera is
// set up when a house is entered, updated once a live-mode frame after the
// simulation, and answers the level (its window) and the simulation (the
// camera calls of the person and vehicle code) while the house is shown.
#pragma once

class CameraDirector;
class ERC;
class ETavsCam;
class Player;

namespace GamePlayer
{

Player& Get();
// Null while no house is shown.
ETavsCam* GetCamera();
// The game-play reset on entering a house: the player's reset, the
// camera's reset onto the selected tav, live mode started.
void Enter(int familyNumber);
// The game's vehicle services, which also finish a shell once it has its
// display instance: installed before the house is entered, whose shells
// may get their instances on the way in.
void InstallVehicleServices();
// The camera manager's step of a live-mode frame of `seconds`, after the
// simulation: the player's camera, then the director.
void Frame(float seconds);
void Leave();

// The game-wide scripted camera director, from the services' start to their
// stop; null outside them. It owns the frame effects and is updated once a
// frame after the camera.
void CreateDirector();
void DestroyDirector();
CameraDirector* GetDirector();
// The director's letterbox over the frame, and the camera's debug lines
// when the tuning asks for them.
void DrawDirector(ERC* rc);
// A run that keeps its own time (the demo run) gives the director's easings
// its frame clock; null goes back to the system clock.
void SetDirectorClock(const float* seconds);
// The selected person changed: the camera goes to it.
void SwitchPerson();

} // namespace GamePlayer
