// The world grid and the player's lot's rooms as the house and the game
// singletons reach them.
#pragma once

#include "simulation/town/household/House.h"

class WorldHouseHooks : public HouseWorld
{
public:
    void CreateTheWorld() override;
    void DestroyTheWorld() override;
    int LoadWorld(iResFile* file, int version) override;
    int SaveWorld(iResFile* file, int version) override;
    int ComputeArchValue() override;
    void ComputeRoomsOnAllLogicalLot() override;
    void ComputeRooms() override;
    void UpdateRoomsData() override;
    void AllRoomsLightingChanged() override;
    void RoomScoreChanged(int room) override;
    void RecalcHouse() override;
    void DestroySingletons() override;
};

// Installs one WorldHouseHooks as the house's world and the world's hooks of
// the game singletons.
void InstallWorldHouseHooks();
