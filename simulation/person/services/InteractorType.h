// The slots of a player's interactors, one interactor a slot: the person's
// autonomy asks for player 0's direct control, the camera tells the others
// apart.
#pragma once

namespace InteractorModule
{

// A slot number; -1 is none.
using InteractorType = int;

enum : int
{
    kAnyInteractor = -1,
    kDirectControl = 0,
    kRayInteractor = 1,
    kTavInteractor = 2,
    kGrabManipulator = 3,
    kWallManipulator = 4,
    kWallPainter = 5,
    kFloorPainter = 6,
    kPlaceManipulator = 7,
    // Slots 8 and 10 are always empty.
    kHutPlaceManipulator = 9,
    kKarmaPowerManipulator = 11,
    kShellPreviewManipulator = 12,
    kBuildBuyDefaultManipulator = 13,
    kFirstManipulator = kGrabManipulator,
    kLastManipulator = kPlaceManipulator,
};

} // namespace InteractorModule
