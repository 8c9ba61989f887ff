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
    mEvents.erase(std::remove_if(mEvents.begin(), mEvents.end(),
                                 [listener](const Event& event) { return event.mpListener == listener; }),
                  mEvents.end());
}

int EventManager::Notify(EventID id, unsigned int subId, const EventNotifyParams& params)
{
    int result = 1;
    ++mDispatchDepth;
    // Registrations added by a listener land past this count.
    const std::size_t count = mEvents.size();
    for (std::size_t i = 0; i < count; ++i)
    {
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
