// The kinds of a player's interactor: the person's autonomy asks for player
// 0's direct control, the camera tells the others apart.
#pragma once

namespace InteractorModule
{

enum InteractorType : int
{
    kAnyInteractor = -1,
    kDirectControl = 0,
    kRayInteractor = 1,
    kFirstManipulator = 3,
    kLastManipulator = 7,
};

} // namespace InteractorModule
