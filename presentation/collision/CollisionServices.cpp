/*
 * Answers the collision queries from a default instance until another is installed with
 * SetCollisionServices. Ground rays and triangle comparisons go to the level that the virtual
 * GetCurrentLevel returns, so a derived class that supplies a level makes both work without
 * overriding them.
 */
#include "presentation/collision/CollisionServices.h"

#include "level/lots/WorldLayout.h"
#include "level/resource/ERLevel.h"
#include "render/model/RaycastLastHit.h"

namespace
{
CollisionServices gDefault;
CollisionServices* gServices = &gDefault;
} // namespace

CollisionServices::~CollisionServices() = default;

bool CollisionServices::IsDebugOptionOn(const char* name) const
{
    // Uses find, so asking about an option that was never set adds no entry to the map.
    const auto found = mOptions.find(name);
    return found != mOptions.end() && found->second;
}

void CollisionServices::SetDebugOption(const char* name, bool on)
{
    mOptions[name] = on;
}

bool CollisionServices::FindOuterLotIntersectionDown(const EVec3& position, float raise, float& height,
                                                     RaycastLastHit* hit) const
{
    ERLevel* level = GetCurrentLevel();
    // Without a level, height and hit keep what the caller put there.
    return level && level->FindOuterLotIntersectionDown(position, raise, height, hit, false);
}

int CollisionServices::CoincidenceTest(const RaycastLastHit& a, const RaycastLastHit& b, EVec3* shared) const
{
    ERLevel* level = GetCurrentLevel();
    return level ? RaycastLastHit::CoincidenceTest(a, b, shared, level) : 0;
}

// World x runs along the tile rows' y and world y along their x: the layout's
// columns span world x.
float CollisionServices::GetWorldExtentX() const
{
    return static_cast<float>(WorldLayout::GetInstance().GetColExtent());
}

float CollisionServices::GetWorldExtentY() const
{
    return static_cast<float>(WorldLayout::GetInstance().GetRowExtent());
}

CollisionServices& GetCollisionServices()
{
    return *gServices;
}

void SetCollisionServices(CollisionServices* services)
{
    // The pointer is borrowed, so the installed object must outlive its use. Options set on the
    // previous instance do not carry over.
    gServices = services ? services : &gDefault;
}
