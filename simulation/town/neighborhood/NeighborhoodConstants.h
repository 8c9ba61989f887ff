// Six tunable numbers of the town, read once from constant set 4 of the
// global object file, each with its default.
#pragma once

#include "simulation/base/common/SimCoreStatics.h"

extern float gArchValueMultiplier;
extern int gNewFamilyStartHour;
extern float gPerfectFriendCount;
extern float gHouseSizeWeight;
extern int gMoneyForNewFamily;
extern float gYardScoreMultiplier;

class NeighborhoodConstants : public GlobalConstantsClient
{
public:
    static constexpr short kConstantSet = 4;

    NeighborhoodConstants() : GlobalConstantsClient(kConstantSet) {}
    // Without the global file, or without the set, every constant takes its
    // default.
    void UpdateConstants() override;
};

extern NeighborhoodConstants NeighborhoodConstants_sTheClient;
