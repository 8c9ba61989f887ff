/*
 * Keeps the town's tuning numbers in globals that start with built-in values, until
 * UpdateConstants overwrites them from the constants block its object names.
 */
#include "simulation/town/neighborhood/NeighborhoodConstants.h"

#include "simulation/objects/catalog/CatalogTables.h"

float gArchValueMultiplier = 0.7f;
int gNewFamilyStartHour = 7;
float gPerfectFriendCount = 15.0f;
float gHouseSizeWeight = 3.0f;
int gMoneyForNewFamily = 20000;
float gYardScoreMultiplier = 0.33f;

NeighborhoodConstants NeighborhoodConstants_sTheClient;

void NeighborhoodConstants::UpdateConstants()
{
    FloatConstantsQuickData constants;
    // With an id of 0xFFFFFFFF nothing is loaded, but the lookups below still run and assign all
    // six globals.
    if (GetNamespaceID() != 0xFFFFFFFFu)
        constants.Load(GetNamespaceID(), GetBlock());
    // The number passed here repeats the global's initial value above, so change the two together.
    gArchValueMultiplier = constants.Get("architecture value multiplier", 0.7f, false);
    // Values arrive as floats and the cast drops the fraction: 7.9 would give hour 7.
    gNewFamilyStartHour = static_cast<int>(constants.Get("new family start hour", 7.0f, false));
    gPerfectFriendCount = constants.Get("perfect family friend count", 15.0f, false);
    gHouseSizeWeight = constants.Get("weight of house size in overall score", 3.0f, false);
    gMoneyForNewFamily = static_cast<int>(constants.Get("money for new family", 20000.0f, false));
    gYardScoreMultiplier = constants.Get("yard score multiplier", 0.33f, false);
}
