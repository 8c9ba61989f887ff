// The player record the game keeps until the game data does: its camera is
// set up when a house is entered and is then the globals' camera, updated
// once a live-mode frame after the simulation, and answers the level (its
// window) and the simulation (the camera calls of the person and vehicle
// code) while the house is shown. The globals' camera director takes it over
// when a scripted camera runs.
#pragma once

class CameraDirector;
class ERC;
class ETavsCam;
class Player;

namespace GamePlayer
{

Player& Get();
// The host's camera and person-shell services of the displayed lot (the
// persons' display instances, the camera calls of the person code), for the
// household `familyNumber` whose house it is, and the player's camera as
// the game's: installed once the lot's scene is up. The player's reset,
// the camera's and the director's resets and the selection markers are
// live mode's and its start's.
void InstallServices(int familyNumber);
// The game's vehicle services, which also finish a shell once it has its
// display instance: installed before the house is entered, whose shells
// may get their instances on the way in.
void InstallVehicleServices();
// Live mode's two camera steps of a frame of `seconds`: the director after
// the simulator, the camera manager last of the frame.
void UpdateDirector(float seconds);
void UpdateCameraManager(float seconds);
// The entered house's camera becomes the globals' and the camera manager's
// first camera again, and the director theirs; nothing before the house is
// entered.
void InstallCamera();
// The services go with the lot's scene.
void RemoveServices();

// The globals' scripted camera director (made by their defaults) becomes the
// one the camera manager and the simulation reach, until it is removed. It
// owns the frame effects and is updated once a frame after the camera.
void InstallDirector();
void RemoveDirector();
// The director's letterbox over the frame, and the camera's debug lines
// when the tuning asks for them.
void DrawDirector(ERC* rc);
// A run that keeps its own time (the demo run) gives the director's easings
// its frame clock; null goes back to the system clock.
void SetDirectorClock(const float* seconds);
// The selected person changed: the camera goes to it.
void SwitchPerson();

} // namespace GamePlayer
