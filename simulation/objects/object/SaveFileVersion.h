// The version every record of a save is written at. Records read older
// versions through the fields each version added.
#pragma once

inline int gSaveFileVersion = 226;
