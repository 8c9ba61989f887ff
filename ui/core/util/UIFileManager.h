// The game's one file manager: the memory files of the resource files read
// and write below the disc folder through the engine's file layer.
#pragma once

namespace uicore
{

// Roots the manager at `discFolder` and installs it; false when that is no
// folder (the manager is installed all the same, on the root it had, and
// with none every file request fails).
bool InstallFileManager(const char* discFolder);

} // namespace uicore
