/*
 * Answers wall queries from one static object, reading the wall set's wallpapers on the first
 * request and serving the cached result until a reset.
 */
#include "game/GameWallServices.h"

#include "engine/formats/data/ERQuickdata.h"
#include "engine/resource/EResourceTypes.h"
#include "foundation/io/EReadReason.h"
#include "foundation/text/Printf.h"
#include "presentation/walls/WallSet.h"
#include "simulation/world/services/WorldServices.h"

namespace
{

class GameWallServices : public WallServices
{
public:
    bool IsAuthorMode() override { return GetWorldServices().IsAuthorMode(); }
    const std::vector<unsigned int>* GetWallSetWallpapers() override
    {
        if (!mRead)
        {
            // Set before the read, so that a failed one is neither retried nor reported again
            // until Reset.
            mRead = true;
            auto* tiles = static_cast<ERQuickdata*>(_quickdataman.AddRef(WallSetRow::kDatabase));
            EReadReason reason;
            mHave = tiles && tiles->IsLoaded() && ReadWallSetWallpapers(&tiles->GetTables(), mWallpapers, &reason);
            if (!mHave)
                FaultPrintf("walls: no wall set (%s); walls keep their own paper\n",
                            tiles ? reason.GetText() : "no \"TAVSTILES\" tables");
            // The wallpapers now stand in mWallpapers, so the reference is dropped whether or not
            // the read succeeded.
            if (tiles)
                _quickdataman.DelRef(tiles, kDelRefDefault);
        }
        // The pointer is to the member itself: Reset empties the list under a caller that still
        // holds it.
        return mHave ? &mWallpapers : nullptr;
    }
    void Reset()
    {
        mRead = false;
        mHave = false;
        mWallpapers.clear();
    }

private:
    bool mRead = false;
    bool mHave = false;
    std::vector<unsigned int> mWallpapers;
};

GameWallServices gWalls;

} // namespace

namespace GameWalls
{

void Install()
{
    gWalls.Reset();
    SetWallServices(&gWalls);
}

void Reset()
{
    gWalls.Reset();
}

} // namespace GameWalls
