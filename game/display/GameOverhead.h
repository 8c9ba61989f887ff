// What floats above the world in the game: the globals' sprite manager and
// picture-in-picture view (kept here until the game data keeps them), the
// selection marker over live mode. A tav's display instance keeps its
// overhead state and draws its skill meter; the player's interactor draws
// the marker. Where no interactor moves the marker, the overhead does:
// motion state 0, over the selected tav's head.
#pragma once

#include <string>

class ERC;
class ESpriteRenderMan;
class EPictureInPicture;
class OverheadTav;
class cXObject;

namespace GameOverhead
{

// The services' start and stop: the sprite slots reach the manager.
void Start();
void Stop();
// Live mode: the marker lives between these.
void EnterLiveMode();
void LeaveLiveMode();
// One live-mode frame of `seconds`: the interactor's marker update, the
// sprites' update, the view's update.
void Frame(float seconds);
// Before the level draws: the sprites enter the displayed lot's table.
void DrawIntoOrderTable();
// After the level: the marker, the skill meters and the view.
void Draw(ERC* rc);

ESpriteRenderMan& GetSpriteManager();
// Null outside the services.
EPictureInPicture* GetPictureInPicture();
// The selection changed: the new person's tav takes the marker.
void SelectionChanged(cXObject* person);
void FreeSpriteRenderer(cXObject* object);
void RemoveMarkedSprites();
// The mood's colours for the marker.
void SetMarkerParmsColor(const float rgb[3]);
void SetMarkerColor(const float rgb[3]);
// A person's display instance; null for any other object or a person
// without one.
OverheadTav* GetTav(cXObject* object);

// "N sprites, A shown over objects, B over tavs; marker over NAME".
std::string Describe();

} // namespace GameOverhead
