/*
 * Turns an achievement event into a one-time building upgrade and remembers it in a counter per
 * event. Notify checks the event, the house and the counter, has the installed services advance
 * the matching objects, then queues a message for the player. DoStream carries the counters
 * through the town record and PostLoad replays them on the level, so the counters must be read
 * before PostLoad runs.
 */
#include "simulation/life/townlife/TownProgressionManager.h"

#include "simulation/base/save/ReconBuffer.h"
#include "simulation/objects/services/DialogServices.h"
#include "simulation/objects/services/ObjectShellServices.h"

namespace Simulation
{

namespace
{
TownProgressionServices gDefaultServices;
TownProgressionServices* gServices = &gDefaultServices;
} // namespace

TownProgressionServices::~TownProgressionServices() = default;

TownProgressionServices& GetTownProgressionServices()
{
    return *gServices;
}

void SetTownProgressionServices(TownProgressionServices* services)
{
    gServices = services ? services : &gDefaultServices;
}

// Rows are looked up by event number and must stay in enum order. The progression ids follow
// another order: event 2, the surf shop, advances id 7.
const TownProgressionManager::ProgressionData TownProgressionManager::gTownProgressionData[kEventCount] = {
    {kTownHall, 2, "TNS_townEvolvedActionResult_TownHall"},
    {kSupermarket, 3, "TNS_townEvolvedActionResult_Supermarket"},
    {kSurfShop, 7, "TNS_townEvolvedActionResult_SurfShop"},
    {kBookstore, 1, "TNS_townEvolvedActionResult_Bookstore"},
    {kHotel, 5, "TNS_townEvolvedActionResult_Hotel"},
    {kPoliceStation, 6, "TNS_townEvolvedActionResult_PoliceStation"},
    {kHospital, 4, "TNS_townEvolvedActionResult_Hospital"},
};

void TownProgressionManager::Notify(EEventType event)
{
    if (event < 0 || event >= kEventCount)
        return;
    TownProgressionServices& services = GetTownProgressionServices();
    if (!services.HasCurrentHouse())
        return;
    unsigned char& counter = mCounters[static_cast<std::size_t>(event)];
    if (counter != 0)
        return;
    const ProgressionData& row = gTownProgressionData[event];
    // Without a building of the kind in this level the event may come again
    // later, in a level that has one.
    if (services.AdvanceMidLotObjects(row.progressionId, true) == 0)
        return;
    // Counted before the dialog check, so an upgrade that could not be announced is still not
    // repeated.
    ++counter;
    DialogServices& dialogs = GetDialogServices();
    if (!dialogs.HasNotificationTarget())
        return;
    const BString2 message = GetObjectShellServices().GetNewUIString(row.notificationKey, true);
    UI::stTNSParams params;
    params.type = static_cast<UI::eTNSTypes>(kNotificationType);
    params.message = message.c_str();
    params.iconResource = services.GetPlaceholderIconId();
    params.icon = services.GetPlaceholderIconId();
    dialogs.AddToQueue(params);
}

void TownProgressionManager::OnAlarmReceive(Alarm* alarm)
{
    if (alarm)
        Notify(static_cast<EEventType>(alarm->GetUserValue()));
}

void TownProgressionManager::DoStream(ReconBuffer* stream, int version)
{
    if (!stream || version < kFirstStreamedVersion)
        return;
    for (unsigned char& counter : mCounters)
        stream->Recon8(&counter);
}

void TownProgressionManager::PostLoad()
{
    if (mApplied)
        return;
    TownProgressionServices& services = GetTownProgressionServices();
    if (!services.HasCurrentHouse())
        return;
    // Set once a house is known to exist; a call without one leaves the flag clear, and a later
    // call can still apply the counters.
    mApplied = true;
    for (int event = 0; event < kEventCount; ++event)
        for (unsigned char step = 0; step < mCounters[static_cast<std::size_t>(event)]; ++step)
            services.AdvanceMidLotObjects(gTownProgressionData[event].progressionId, false);
}

} // namespace Simulation
