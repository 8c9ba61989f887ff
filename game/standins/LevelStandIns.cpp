/*
 * Refreshes the loaded house's lot data; without a house, does nothing.
 */
#include "game/standins/LevelStandIns.h"

namespace GameStandIns
{

void ComputeLoadedHouseLotData()
{
    if (House* house = GetHouse())
        house->ComputeAndStoreLotData();
}

} // namespace GameStandIns
