// The object's primitive handlers by opcode, for a kind whose own dispatch
// falls back on them.
#pragma once

#include "simulation/objects/object/cXObject.h"

using ObjectPrimitiveHandler = int (cXObject::*)(StackElem*, XPrimParam*);

// The object's handler of each opcode, null where it has none. A constant,
// so that a kind's own dispatch can be built from it at compile time.
inline constexpr ObjectPrimitiveHandler kObjectHandlers[cXObject::kOpcodeCount] = {
    &cXObject::TryIdle,                 // 0
    &cXObject::TryGenericTavCall,       // 1
    &cXObject::TryExpression,           // 2
    nullptr,                            // 3
    &cXObject::TryGrab,                 // 4
    &cXObject::TryDrop,                 // 5
    nullptr,                            // 6
    &cXObject::TryUpdate,               // 7
    &cXObject::TryRandom,               // 8
    &cXObject::TryBurn,                 // 9
    &cXObject::TryTutorial,             // 10
    &cXObject::TryDistanceTo,           // 11
    &cXObject::TryDirectionTo,          // 12
    &cXObject::TryPushAction,           // 13
    &cXObject::TryFindFunctionalObject, // 14
    &cXObject::TryTreeBreak,            // 15
    &cXObject::TryFindGoodLocation,     // 16
    nullptr,                            // 17
    &cXObject::TryKillObject,           // 18
    &cXObject::TryIsPersonInArea,       // 19
    &cXObject::TryCallFunctionalTree,   // 20
    &cXObject::TrySyncAudio,            // 21
    nullptr,                            // 22
    &cXObject::TryPlaySound,            // 23
    &cXObject::TryRelationship,         // 24
    &cXObject::TryBudget,               // 25
    &cXObject::TrySucceed,              // 26
    nullptr,                            // 27
    &cXObject::TryCallNamedTree,        // 28
    &cXObject::TrySetCommodityDelta,    // 29
    nullptr,                            // 30
    &cXObject::TrySetToNext,            // 31
    &cXObject::TryTestObjectType,       // 32
    nullptr,                            // 33
    nullptr,                            // 34
    &cXObject::TryUserEvent,            // 35
    &cXObject::TryDialog,               // 36
    nullptr,                            // 37
    nullptr,                            // 38
    &cXObject::TryListenForInput,       // 39
    &cXObject::TryCameraControl,        // 40
    &cXObject::TrySetBalloon,           // 41
    &cXObject::TryCreateObject,         // 42
    &cXObject::TryDropOnto,             // 43
    &cXObject::TryAnimate,              // 44
    nullptr,                            // 45
    &cXObject::TrySnap,                 // 46
    &cXObject::TrySucceed,              // 47
    &cXObject::TryKillSounds,           // 48
    &cXObject::TryNotifyStackObject,    // 49
    &cXObject::TryMakeActionString,     // 50
    &cXObject::TryPreloadObject,        // 51
    &cXObject::TryRoomEffect,           // 52
    &cXObject::TryCheckObject,          // 53
    nullptr,                            // 54
    &cXObject::TryAnimateObject,        // 55
    &cXObject::TrySucceed,              // 56
    &cXObject::TryHUDCreate,            // 57
    &cXObject::TryHUDAddItem,           // 58
    &cXObject::TryHUDManage,            // 59
    &cXObject::TrySucceed,              // 60
    &cXObject::TryParticleEffect,       // 61
    nullptr,                            // 62
    &cXObject::TryMemory,               // 63
    nullptr,                            // 64
    &cXObject::TryPassiveInfluence,     // 65
    &cXObject::TryWishesNotify,         // 66
    &cXObject::TryChangeWishesTree,     // 67
    &cXObject::TryCustomUI,             // 68
    &cXObject::TryLotTransition,        // 69
    &cXObject::TryInventory,            // 70
    nullptr,                            // 71
    &cXObject::TrySnapObject,           // 72
    nullptr,                            // 73
    &cXObject::TrySpawnMoodlet,         // 74
    &cXObject::TryCareerControl,        // 75
    &cXObject::TryFoodCooking,          // 76
    &cXObject::TryAddTreeAlarm,         // 77
    &cXObject::TryOpportunityControl,   // 78
    &cXObject::TrySocialization,        // 79
    nullptr,                            // 80
    &cXObject::TryHasLifetimeReward,    // 81
    &cXObject::TryOwnership,            // 82
};
