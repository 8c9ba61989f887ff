// The player record the game keeps until the game data does: its camera is
// set up when a house is entered, updated once a live-mode frame after the
// simulation, and answers the level (its window) and the simulation (the
// camera calls of the person and vehicle code) while the house is shown.
#pragma once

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
// One live-mode frame of `seconds`, after the simulation.
void Frame(float seconds);
void Leave();

} // namespace GamePlayer
