#include "simulation/person/motives/EventManager.h"

#include <algorithm>

namespace Simulation
{
namespace Events
{

namespace
{
EventManager* s_eventManager = nullptr;
} // namespace

EventListener::~EventListener()
{
    if (EventManager* manager = GetEventManager())
        manager->RemoveEvents(this);
}

EventManager::~EventManager() = default;

void EventManager::AddEvent(EventListener* listener, EventID id, unsigned int subId)
{
    mEvents.emplace_back(listener, id, subId);
    mPositions[id].push_back(mEvents.size() - 1);
}

void EventManager::IndexPositions()
{
    for (auto& [id, positions] : mPositions)
        positions.clear();
    for (std::size_t i = 0; i < mEvents.size(); ++i)
        mPositions[mEvents[i].mID].push_back(i);
}

void EventManager::RemoveEvent(EventListener* listener, EventID id, unsigned int subId)
{
    auto found = std::find_if(mEvents.begin(), mEvents.end(), [&](const Event& event) {
        return event.mpListener == listener && event.mID == id && event.mSubID == subId;
    });
    if (found == mEvents.end())
        return;
    if (mDispatchDepth > 0)
    {
        // A walk is under way: the entry stays in place, unreachable, so the
        // walk's positions remain right.
        found->mpListener = nullptr;
        mHasRemoved = true;
        return;
    }
    mEvents.erase(found);
    IndexPositions();
}

void EventManager::RemoveEvents(EventListener* listener)
{
    if (!listener)
        return;
    if (mDispatchDepth > 0)
    {
        for (Event& event : mEvents)
        {
            if (event.mpListener == listener)
            {
                event.mpListener = nullptr;
                mHasRemoved = true;
            }
        }
        return;
    }
    const auto kept = std::remove_if(mEvents.begin(), mEvents.end(),
                                     [listener](const Event& event) { return event.mpListener == listener; });
    if (kept == mEvents.end())
        return;
    mEvents.erase(kept, mEvents.end());
    IndexPositions();
}

int EventManager::Notify(EventID id, unsigned int subId, const EventNotifyParams& params)
{
    int result = 1;
    // An id nobody registered for calls nobody. Outside any dispatch nothing
    // is marked removed, so there is nothing to compact either.
    const auto listed = mPositions.find(id);
    if (listed == mPositions.end() || listed->second.empty())
        return result;
    // The list stays where it is while other ids' lists are added.
    const std::vector<std::size_t>& positions = listed->second;
    ++mDispatchDepth;
    // Registrations added by a listener land past this count.
    const std::size_t count = mEvents.size();
    const std::size_t known = positions.size();
    for (std::size_t k = 0; k < known; ++k)
    {
        const std::size_t i = positions[k];
        if (i >= count)
            break;
        // Read afresh each time: a listener may have added (and so moved)
        // or removed registrations.
        const Event event = mEvents[i];
        if (!event.mpListener || event.mID != id || (event.mSubID != subId && event.mSubID != kAnySubId))
            continue;
        if (event.mpListener->ProcessEvent(id, subId, params) == kNotifyResultMarked)
            result = kNotifyResultMarked;
    }
    if (--mDispatchDepth == 0 && mHasRemoved)
    {
        mHasRemoved = false;
        mEvents.erase(std::remove_if(mEvents.begin(), mEvents.end(),
                                     [](const Event& event) { return event.mpListener == nullptr; }),
                      mEvents.end());
        IndexPositions();
    }
    return result;
}

int EventManager::Notify(EventID id, unsigned int subId, cXObject* object)
{
    EventNotifyParams params;
    params.object = object;
    return Notify(id, subId, params);
}

EventManager* GetEventManager()
{
    return s_eventManager;
}

EventManager* CreateEventManager()
{
    if (!s_eventManager)
        s_eventManager = new EventManager;
    return s_eventManager;
}

void DestroyEventManager()
{
    delete s_eventManager;
    s_eventManager = nullptr;
}

} // namespace Events
} // namespace Simulation
