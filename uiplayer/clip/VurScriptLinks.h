// The seams between the clips and the script families, filled at the
// timeline's start-up (after the interpreter's and the objects') and put
// back to their defaults at its shutdown.
#pragma once

void VurLinkScriptsAndClips();
void VurUnlinkScriptsAndClips();
