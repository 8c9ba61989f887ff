// The display classes of the presentation that the level can hold, each
// registered once as a storable type before the game starts, in one fixed
// order, with version 0. A class another part of the presentation adds
// takes its place in the list of DisplayTypes.cpp.
#pragma once

#include "foundation/io/EStorable.h"

#include <vector>

// The records in registration order.
const std::vector<const ETypeInfo*>& GetDisplayTypes();

extern ETypeInfo* gpTypeInfo_EIFenceWall;
extern ETypeInfo* gpTypeInfo_EIWallPart;
extern ETypeInfo* gpTypeInfo_ETav;
extern ETypeInfo* gpTypeInfo_EIFloor;
extern ETypeInfo* gpTypeInfo_ITavsObjectModel;
extern ETypeInfo* gpTypeInfo_ITavsWallObjectModel;
extern ETypeInfo* gpTypeInfo_ITavsMultiTileObjectModel;
extern ETypeInfo* gpTypeInfo_ITavsCounterTopObject;
extern ETypeInfo* gpTypeInfo_IShrubObject;
extern ETypeInfo* gpTypeInfo_IShellModel;
extern ETypeInfo* gpTypeInfo_ITavInstance;
