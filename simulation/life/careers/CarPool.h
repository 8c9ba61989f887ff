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
    int mCarModel;
    int mNowSeconds = 0;
};

} // namespace Careers
} // namespace Simulation
