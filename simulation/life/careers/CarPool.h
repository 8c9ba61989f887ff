// The ride of one career slot: the notice two hours before the shift, the
// car an hour before it, and the car home after it.
#pragma once

#include "simulation/base/tree/GameTime.h"
#include "simulation/life/careers/CareerDataManager.h"

class TransportationMgr;
class ReconBuffer;

namespace Simulation
{
namespace Careers
{

class PersonCareerManager;

class CarPool
{
public:
    enum State
    {
        kIdle = 0,
        kNotified = 1,
        kSent = 2,
        kAtWork = 3,
    };

    CarPool(TransportationMgr& transport, int careerId, bool partTime, PersonCareerManager& owner);

    // Once a tick, at the simulator's time or at a given one.
    void Update();
    void Update(const CareerClock& clock, GameTime now);
    // The ride home of a career left during its shift (a pupil who ages
    // out of school inside it): the car comes once the tav is out. True
    // when the car was sent.
    bool UpdateRideHome();
    bool IsSent() const { return mState == kSent; }
    bool HasBeenNotified() const { return mState == kNotified; }
    void OnEnterCarpool();
    void SendCarPool(bool toWork);
    void ShowCarPoolTNS(const char* text);

    int GetState() const { return mState; }
    int GetCareerID() const { return mCareerID; }
    bool IsPartTime() const { return mPartTime; }
    int GetCarModel() const { return mCarModel; }
    GameTime GetReturnTime() const { return mReturnTime; }
    // The shift's start plus its length and half an hour: the time the ride
    // to work sets before the shift starts.
    static GameTime ShiftReturnTime(int startHour, int shiftHours, const CareerClock& clock, GameTime now);

    // From version 216: the state and the car model; a car on its way when
    // saved is sent again from the notice on.
    void DoStream(ReconBuffer* stream, int version);

private:
    TransportationMgr& mTransport;
    int mCareerID;
    bool mPartTime;
    PersonCareerManager& mOwner;
    int mState = kIdle;
    GameTime mReturnTime;
    // A shift read from a save has no return time yet: the record has none.
    bool mReturnTimeUnknown = false;
    int mCarModel;
    int mNowSeconds = 0;
};

} // namespace Careers
} // namespace Simulation
