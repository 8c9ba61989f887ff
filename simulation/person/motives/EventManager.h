// The simulation's event bus: parts that do not know each other tell each
// other that something happened (a skill rose, a moodlet came, a career was
// joined). Dispatch is synchronous, on the caller's stack, in registration
// order; nothing is queued and nothing of the bus is saved.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

class StackElem;
struct XPrimParam;
class cXObject;

namespace Simulation
{
namespace Events
{

enum EventID : int
{
    kEventJoinedCareer = 4,
    kEventSocialComplete = 9,
    kEventRelationshipChanged = 22,
    kEventReadBook = 24,
    kEventSkillLevel = 32,
    kEventMoodletAdded = 43,
    kEventBuildBuyClosed = 330,
};

// A registration's sub-id that stands for every sub-id.
inline constexpr unsigned int kAnySubId = 0xFFFFFFFFu;
// What a listener returns to make a notification answer 4.
inline constexpr int kNotifyResultMarked = 4;

struct EventNotifyParams
{
    StackElem* stackElem = nullptr;
    XPrimParam* primParam = nullptr;
    cXObject* object = nullptr;
};

class EventListener
{
public:
    EventListener() = default;
    EventListener(const EventListener&) = delete;
    EventListener& operator=(const EventListener&) = delete;
    // Removes every registration of this listener from the game's bus.
    virtual ~EventListener();
    virtual int ProcessEvent(EventID id, unsigned int subId, const EventNotifyParams& params) = 0;
};

struct Event
{
    Event(EventListener* listener, EventID id, unsigned int subId) : mID(id), mSubID(subId), mpListener(listener) {}
    EventID mID;
    unsigned int mSubID;
    EventListener* mpListener;
};

class EventManager
{
public:
    EventManager() = default;
    EventManager(const EventManager&) = delete;
    EventManager& operator=(const EventManager&) = delete;
    virtual ~EventManager();

    // No duplicate check: a triple registered twice is called twice.
    void AddEvent(EventListener* listener, EventID id, unsigned int subId);
    // The first registration equal to the triple; nothing when none is.
    void RemoveEvent(EventListener* listener, EventID id, unsigned int subId);
    void RemoveEvents(EventListener* listener);
    // 4 when any listener answered 4, else 1. A registration removed during
    // the dispatch is not called after its removal; one added during it is
    // not reached by it.
    int Notify(EventID id, unsigned int subId, const EventNotifyParams& params);
    int Notify(EventID id, unsigned int subId, cXObject* object);

    int GetRegistrationCount() const { return static_cast<int>(mEvents.size()); }
    const std::vector<Event>& GetEvents() const { return mEvents; }

private:
    // Lists where each id's registrations stand in mEvents, in their order,
    // after the array was compacted.
    void IndexPositions();

    std::vector<Event> mEvents;
    // Each id's positions in mEvents, in order: a dispatch visits its own
    // id's registrations only. Positions hold through a dispatch, as
    // removals then only mark and additions append.
    std::unordered_map<int, std::vector<std::size_t>> mPositions;
    // Set while Notify walks: removals mark entries instead of erasing them,
    // and the array is compacted when the outermost walk ends.
    int mDispatchDepth = 0;
    bool mHasRemoved = false;
};

// The game's bus; null until one is created.
EventManager* GetEventManager();
// Creates the game's bus (once) and answers it.
EventManager* CreateEventManager();
void DestroyEventManager();

} // namespace Events
} // namespace Simulation
