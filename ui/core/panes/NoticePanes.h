// The game's notice screens draw their pictures in these panes: the UI
// core installs them at start-up.
#pragma once

namespace uicore
{

void InstallPanes();

} // namespace uicore
