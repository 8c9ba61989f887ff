// The game's view of the displayed lot as live mode draws it: each drawn
// frame shows the lot through the player camera's window; live mode's
// update moves the lot, the cameras and what floats above it on.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class E3DWindow;
class ERC;

namespace GameFrame
{

// The frame's view through the player camera, drawn or not: what is in
// view is found and the persons in it are seen, and the effects move, as a
// drawn frame would. A run that takes no picture (`pictured` false) leaves
// out what only drawing reads.
void See(bool pictured);

// The frame's draw step through `window`: the sky lights, the light and
// shadow maps, the sprites entered into the lot's order table, the lot,
// what floats over it and the director's letterbox.
void Draw(ERC* rc, E3DWindow& window);
// The window the game draws through: the player's camera; null while no
// house is shown.
E3DWindow* GetViewWindow();

// One frame drawn by `draw` (live mode's draw) into the engine's frame;
// then notes whether the walls hid the selected tav in it. Nothing without
// a lot and a camera.
void DrawFrame(const std::function<void(ERC*)>& draw);

// Whether the player camera sees the selected tav past the displayed lot's
// walls as they stand now: hidden when standing walls cross the lines from
// the eye to both its waist and its head.
enum class TavSight
{
    kNobody,
    kInSight,
    kHidden,
};
TavSight SelectedTavSight();
// The live frames drawn so far: how many showed a selected tav, how many of
// those hid it, and the longest stretch of frames in a row that hid it.
struct SightRecord
{
    int frames = 0;
    int hidden = 0;
    int longestHidden = 0;
    int currentHidden = 0;
};
const SightRecord& GetSightRecord();
// One frame drawn through the camera and copied out of the processor as a
// picture of `width` by `height` at `path`; false, saying why, when there is
// no lot or camera to draw with or the picture cannot be written.
bool WritePicture(const std::string& path, int width, int height, std::string& error);
// The same through any window (the benches' fixed views).
bool WritePicture(E3DWindow& window, const std::string& path, int width, int height, std::string& error);
// The frame of `width` by `height` as the display copy leaves it: cleared,
// the lot drawn through `window` (nothing drawn without one), copied out
// into `frame`; false, saying why, when there is no lot or no context.
// Without `readBack` the frame is drawn as one nobody looks at: `frame`
// is left black.
bool DrawPicture(E3DWindow* window, int width, int height, std::vector<std::uint16_t>& frame, std::string& error,
                 bool readBack = true);

} // namespace GameFrame
