// The game's presentation as live mode runs it, in one place until the
// game's own states take it over: each frame after the simulator the
// cameras, the displayed lot and what floats above it move on, and each
// drawn frame shows the lot through the player camera's window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class E3DWindow;
class ERC;

namespace GameFrame
{

// One live-mode frame of `seconds` after the simulator: the camera manager
// (the player's camera, then the director), the displayed lot (weather,
// lighting, level, traffic, parties, region manager, vehicles, animators),
// the sprites and the selection marker. The streamer's main-thread step
// follows in the application's own update.
void Update(float seconds);
// The frame's view through the player camera, drawn or not: what is in
// view is found and the persons in it are seen, as a drawn frame would.
void See();

// The frame's draw step through `window`: the sky lights, the light and
// shadow maps, the sprites entered into the lot's order table, the lot,
// what floats over it and the director's letterbox.
void Draw(ERC* rc, E3DWindow& window);
// The window the game draws through: the player's camera; null while no
// house is shown.
E3DWindow* GetViewWindow();

// One frame drawn through the camera into the engine's frame.
void DrawFrame();
// One frame drawn through the camera and copied out of the processor as a
// picture of `width` by `height` at `path`; false, saying why, when there is
// no lot or camera to draw with or the picture cannot be written.
bool WritePicture(const std::string& path, int width, int height, std::string& error);
// The same through any window (the benches' fixed views).
bool WritePicture(E3DWindow& window, const std::string& path, int width, int height, std::string& error);
// The frame of `width` by `height` as the display copy leaves it: cleared,
// the lot drawn through `window` (nothing drawn without one), copied out
// into `frame`; false, saying why, when there is no lot or no context.
bool DrawPicture(E3DWindow* window, int width, int height, std::vector<std::uint16_t>& frame, std::string& error);

} // namespace GameFrame
