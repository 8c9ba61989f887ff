#include "game/display/GameCameraAnims.h"

#include "engine/resource/EResourceTypes.h"
#include "simulation/base/objectdata/ObjectDataTables.h"

#include <map>
#include <set>
#include <vector>

namespace
{

constexpr short kCameraAnimStrings = 402;

// Requests by id with their count; the fresh ones were asked for since the
// last drain.
std::map<unsigned int, int> gHeld;
std::set<unsigned int> gFresh;
// References given back during the frame, let go of once it ends: the shot
// that released its pending request starts the animation on the same tick,
// and the manager would unload an animation whose last reference went at
// once.
std::vector<unsigned int> gReleased;

bool OnDisc(unsigned int id)
{
    return id != 0 && (_animman.IsLoaded(id) || _animman.GetSize(id) != 0);
}

} // namespace

namespace GameCameraAnims
{

unsigned int Lookup(unsigned int ns, int index)
{
    if (ns == kNoObjectFile || index < 0)
        return 0;
    QuickStringSet strings;
    if (strings.LoadRes(ns, kCameraAnimStrings) != 0)
        return 0;
    const char* name = strings.GetString(index + 1, 0);
    if (!name || !*name)
        return 0;
    const unsigned int id = EResourceManager::CalcId(name, true);
    return OnDisc(id) ? id : 0;
}

bool IsLoaded(unsigned int id)
{
    if (id == 0 || gFresh.count(id))
        return false;
    return _animman.IsLoaded(id);
}

void Request(unsigned int id)
{
    if (!OnDisc(id))
        return;
    _animman.AddRefAsync(id);
    ++gHeld[id];
    gFresh.insert(id);
}

void Release(unsigned int id)
{
    auto held = gHeld.find(id);
    if (held == gHeld.end())
        return;
    gReleased.push_back(id);
    if (--held->second == 0)
    {
        gHeld.erase(held);
        gFresh.erase(id);
    }
}

void FrameServed()
{
    gFresh.clear();
    std::vector<unsigned int> released;
    released.swap(gReleased);
    for (unsigned int id : released)
        _animman.DelRefAsync(id, kDelRefDefault);
}

int HeldCount()
{
    int count = 0;
    for (const auto& [id, n] : gHeld)
        count += n;
    return count;
}

} // namespace GameCameraAnims
