// The audio subsystem's part in the game's two layers: it makes the sound
// front end when the game's services start (which the objects, the console
// services and the weather then play through) and answers the sound
// scripts' questions about objects.
#pragma once

namespace Audio
{
void InstallGameHooks();
void RemoveGameHooks();
} // namespace Audio
