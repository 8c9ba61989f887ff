// The camera animations a tree's camera shot asks for: named in a string set
// of the object's file or the global one, loaded through the animation
// manager, held while the shot waits for them.
#pragma once

namespace GameCameraAnims
{

// String `index` (from 0) of string set 402 of the namespace `ns` as an
// animation the disc holds; 0 when there is no such string or animation.
unsigned int Lookup(unsigned int ns, int index);
// An animation asked for in this frame counts as loaded only after the frame
// has drained the loader, so a shot starts on the same tick on any machine.
bool IsLoaded(unsigned int id);
void Request(unsigned int id);
// The reference goes back when the frame ends, so that what was released
// stays in memory for the rest of the frame.
void Release(unsigned int id);
// The frame has drained the loader: what was asked for so far is served and
// what was released is given back.
void FrameServed();
// Held requests, for the tests.
int HeldCount();

} // namespace GameCameraAnims
