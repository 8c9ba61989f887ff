/*
 * Raises the mid-lot objects that match a building identifier, has the streaming refresh them on
 * request, and returns how many rose. The member overload only passes the current level to the
 * static one, which does the work.
 */
#include "game/standins/TownProgressionStandIns.h"

#include "game/ETavsApp.h"
#include "game/GameHouse.h"
#include "level/resource/ERLevel.h"
#include "presentation/streaming/ViewableRegionMgr.h"

namespace GameStandIns
{

bool TownProgressionLevel::HasCurrentHouse()
{
    // Read through the pointer at each call, so a change of house shows at once; null, 0 and
    // negative numbers all mean none.
    return mPlayedHouse && *mPlayedHouse > 0;
}

int TownProgressionLevel::AdvanceMidLotObjects(unsigned int progressionId, bool reload)
{
    return AdvanceMidLotObjects(GameHouse::GetLevel(), progressionId, reload);
}

int TownProgressionLevel::AdvanceMidLotObjects(ERLevel* level, unsigned int progressionId, bool reload)
{
    if (!level)
        return 0;
    int advanced = 0;
    for (MidLotObject* object : level->GetMidLotObjects())
    {
        if (!object || object->GetStreamingPriority() != progressionId)
            continue;
        object->IncreaseCurrentProgressionLevel();
        // Without an app the refresh is skipped, but the object has already risen and still
        // counts.
        if (reload)
            if (ETavsApp* app = ETavsApp::Get())
                app->GetViewableRegionMgr().ForceUpdateMidLotObject(object);
        ++advanced;
    }
    return advanced;
}

const char* TownProgressionLevel::BuildingName(unsigned int progressionId)
{
    switch (progressionId)
    {
    case 1:
        return "bookstore";
    case 2:
        return "town hall";
    case 3:
        return "supermarket";
    case 4:
        return "hospital";
    case 5:
        return "hotel";
    case 6:
        return "police station";
    case 7:
        return "surf shop";
    default:
        return nullptr;
    }
}

} // namespace GameStandIns
