#include "simulation/life/careers/CarPool.h"

#include "simulation/base/save/ReconBuffer.h"
#include "simulation/base/tree/SimRand.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/life/careers/CareerScreens.h"
#include "simulation/life/careers/PersonCareerManager.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/person/routing/TransportationMgr.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/services/HouseholdServices.h"
#include "simulation/town/services/LifeServices.h"
#include "simulation/world/grid/LotsLayout.h"

namespace Simulation
{
namespace Careers
{

namespace
{
constexpr int kCarModels[4] = {0, 1, 3, 4};
// The motives the notice drops so that the person gets ready.
constexpr int kNoticeMotives[] = {0x01000009, 0x0100000F};
constexpr float kNoticeMotiveValue = -100.0f;
constexpr int kCarType = 1;

int NowSeconds()
{
    const cSimulator* simulator = GetSimulator();
    return simulator ? simulator->GetCurrentGameTime().GetSeconds() : 0;
}
} // namespace

CarPool::CarPool(TransportationMgr& transport, int careerId, bool partTime, PersonCareerManager& owner)
    : mTransport(transport), mCareerID(careerId), mPartTime(partTime), mOwner(owner),
      mCarModel(kCarModels[(Rand() >> 2) & 3])
{
}

void CarPool::Update()
{
    Update(CareerClock::Now(), GameTime(NowSeconds()));
}

void CarPool::Update(const CareerClock& clock, GameTime now)
{
    mNowSeconds = now.GetSeconds();
    const Job job = mOwner.GetCurrentJob(mPartTime);
    const Neighbor* tav = mOwner.GetOwner();
    if (!job || !tav)
        return;
    const int start = job.GetStartHour(mPartTime);
    switch (mState)
    {
    case kIdle:
    {
        if (clock.hour != CareerDataManager::GetCarpoolWarningHour(job, mPartTime))
            return;
        const int minutes = CareerDataManager::GetMinutesUntilWork(job, mPartTime, clock);
        const int skip = tav->GetNeighborPersonData(mPartTime ? PersonCareerManager::kPartTimeSkipNextShift
                                                              : PersonCareerManager::kSkipNextShift);
        if (minutes <= 0 || minutes > CareerDataManager::cMinutesUntilWorkWarning || tav->IsOnMaternityLeave() ||
            skip == 1)
            return;
        ShowCarPoolTNS(mCareerID == CareerDataManager::cSchoolCareerID ? CareerDataManager::kCarpoolSchool1Hour
                                                                       : CareerDataManager::kCarpoolWork1Hour);
        for (int motive : kNoticeMotives)
            GetLifeServices().SetCommodity(mOwner.GetOwner(), motive, kNoticeMotiveValue);
        mState = kNotified;
        return;
    }
    case kNotified:
        if (clock.hour == CareerDataManager::GetCarpoolHour(job, mPartTime))
        {
            mState = kSent;
            SendCarPool(true);
        }
        return;
    case kSent:
        // From the shift's start, not from now: a tav who boards the car
        // early would otherwise be fetched before its shift is over.
        mReturnTime = ShiftReturnTime(start, job.GetShiftHours(mPartTime), clock, now);
        if (clock.hour == start)
        {
            const Neighbor* selected = GetHouseholdServices().GetSelectedRecord();
            if (!mOwner.IsAtWork() && selected == tav)
                GetCareerScreens().ShowCarPoolLate(tav,
                                                   mCareerID == CareerDataManager::cSchoolCareerID
                                                       ? CareerDataManager::kCarpoolLateSchool
                                                       : CareerDataManager::kCarpoolLate,
                                                   mNowSeconds);
            mState = kAtWork;
        }
        return;
    default:
        if (mReturnTimeUnknown)
        {
            mReturnTime = ShiftReturnTime(start, job.GetShiftHours(mPartTime), clock, now);
            mReturnTimeUnknown = false;
        }
        // A tav kept inside after hours (staying late, detention) would
        // find the car gone when it comes out: the car waits for it.
        if (now >= mReturnTime && !mOwner.IsAtWork())
        {
            SendCarPool(false);
            mState = kIdle;
        }
        return;
    }
}

bool CarPool::UpdateRideHome()
{
    if (mOwner.IsAtWork())
        return false;
    SendCarPool(false);
    mState = kIdle;
    return true;
}

GameTime CarPool::ShiftReturnTime(int startHour, int shiftHours, const CareerClock& clock, GameTime now)
{
    constexpr int kMinutesInADay = GameTime::HoursInADay * GameTime::MinutesInAnHour;
    // Minutes since the shift's start hour last struck; within the hour
    // before it the tav has boarded early and the shift is still to come.
    int since = ((clock.MinuteOfDay() - startHour * GameTime::MinutesInAnHour) % kMinutesInADay + kMinutesInADay) %
                kMinutesInADay;
    if (since >= kMinutesInADay - GameTime::MinutesInAnHour)
        since -= kMinutesInADay;
    const int secondOfMinute =
        ((now.GetSeconds() % GameTime::SecondsInAMinute) + GameTime::SecondsInAMinute) % GameTime::SecondsInAMinute;
    return now + (-since * GameTime::SecondsInAMinute - secondOfMinute + shiftHours * GameTime::SecondsInAnHour +
                  30 * GameTime::SecondsInAMinute);
}

void CarPool::OnEnterCarpool()
{
    if (mState == kSent)
        mState = kAtWork;
}

void CarPool::SendCarPool(bool toWork)
{
    Neighbor* tav = mOwner.GetOwner();
    const Family* family = tav ? tav->GetFamily() : nullptr;
    const CareerDataManager* data = GetCareerDataManager();
    const Career career = data ? data->GetCareerByID(mCareerID) : Career();
    ObjectModule* module = ObjectModule::Get();
    cXObject* workplace = career && module ? module->GetObjectByGUID(career.GetWorkplaceGUID()) : nullptr;
    if (!family || family->GetHouseNumber() <= 0 || !workplace)
        return;
    LotsLayout& lots = GetLotsLayout();
    LogicalLot* home = lots.GetLogicalLotFromID(family->GetHouseNumber());
    const EVec3 at = workplace->GetLocationVec();
    // An object's position holds its two ground coordinates in the order the
    // lot bounds do.
    LogicalLot* work = lots.GetLogicalLotPtrFromPosition(EVec2(at.x, at.y));
    if (!home || !work)
        return;
    mTransport.SetOnTheWayToWork(toWork);
    mTransport.SpawnVehicle(TransportationMgr::kSpawnOffScreen, static_cast<cXVehicle::eCarTypes>(kCarType),
                            static_cast<TransportationMgr::eCarModels>(mCarModel));
    mTransport.PickUpAndGoto(toWork ? home : work, toWork ? work : home, *tav);
    GetCareerScreens().CarPoolSent(tav, toWork, mNowSeconds);
}

void CarPool::ShowCarPoolTNS(const char* text)
{
    const Neighbor* tav = mOwner.GetOwner();
    const Neighbor* selected = GetHouseholdServices().GetSelectedRecord();
    CareerScreens& screens = GetCareerScreens();
    const bool sameHousehold =
        selected && (selected == tav || (tav && tav->GetFamily() && selected->GetFamily() == tav->GetFamily()));
    if (!tav || !selected || !sameHousehold || !screens.HasNotificationScreen())
        return;
    screens.ShowCarPoolNotice(tav, text, mNowSeconds);
}

void CarPool::DoStream(ReconBuffer* stream, int version)
{
    if (version < 216)
        return;
    // A car on its way is not saved, so a fetching car is written as the
    // notice a reload turns it into: the saved town is the one it gives back.
    unsigned char state = static_cast<unsigned char>(mState == kSent ? kNotified : mState);
    unsigned char model = static_cast<unsigned char>(mCarModel);
    stream->Recon8(&state);
    stream->Recon8(&model);
    if (!stream->IsReading() || stream->Failed())
        return;
    // Any other state is damage: the update would take it for a shift at
    // work and send a car home that never came.
    if (state > kAtWork)
    {
        stream->Refuse(EReadCode::kBadValue, "carpool state %d outside 0 to %d", state, static_cast<int>(kAtWork));
        return;
    }
    // The car itself is not saved: one on its way is called again.
    mState = state == kSent ? static_cast<int>(kNotified) : static_cast<int>(state);
    mReturnTimeUnknown = mState == kAtWork;
    mCarModel = model;
}

} // namespace Careers
} // namespace Simulation
