/*
 * Decides from an object's data fields, its lot and its tie to the selected person whether it
 * should be loaded. Both filters share ShouldKeepObjectLoaded for objects that ignore distance,
 * and add their own rules for range, lot and shells.
 */
#include "presentation/streaming/ShouldLoadObjectFtor.h"

#include "presentation/streaming/StreamingServices.h"
#include "simulation/objects/object/cXObject.h"

namespace
{
// Object data fields the filters read.
constexpr int kKeepLoadedField = 25;
constexpr int kRoomField = 29;
constexpr int kForceLoadField = 65;
constexpr int kLotIdField = 72;
// The person data field that names the lot of the person's home.
constexpr int kPersonHomeLot = 47;
} // namespace

bool ShouldLoadObjectFtor::ShouldKeepObjectLoaded(cXObject* object)
{
    // The object's own mark is tested first because it holds even when nobody is selected; the
    // later rules all need a selected person with a record.
    if (GetStreamingServices().GetObjectData(object, kKeepLoadedField) != 0)
        return true;
    StreamingServices& services = GetStreamingServices();
    cXObject* selected = services.GetSelectedPerson();
    if (!selected || !services.HasPersonRecord(selected))
        return false;
    // The GUID alone is not enough: only the mailbox on the selected person's home lot is kept.
    if (services.GetObjectGUID(object) == kMailboxGUID &&
        GetStreamingServices().GetObjectData(object, kLotIdField) == services.GetPersonData(selected, kPersonHomeLot))
        return true;
    if (services.GetConversationPartner(selected) == object)
        return true;
    return services.IsPerson(object) && services.LivesInSameHome(selected, object);
}

bool InGameShouldLoadObjectFtor::operator()(const EVec3&, cXObject* object, bool isPerson, int lotId, bool inRange)
{
    StreamingServices& services = GetStreamingServices();
    if (GetStreamingServices().GetObjectData(object, kForceLoadField) == 1 || object == services.GetSelectedPerson() ||
        ShouldKeepObjectLoaded(object))
        return true;
    const bool shell = services.IsShell(object);
    // A shell without a level of detail has no simpler form to fall back on, so it stays loaded at
    // every distance.
    if (shell && !services.ShellHasLOD(object))
        return true;
    const short objLot = GetStreamingServices().GetObjectData(object, kLotIdField);
    bool candidate;
    if (lotId == -1 || !services.ActiveLotHasShell())
    {
        // Only the low byte of the field counts, so 0x0100 is roomless too.
        const bool roomless = (GetStreamingServices().GetObjectData(object, kRoomField) & 0xFF) == 0;
        candidate = inRange && (isPerson || shell || services.IsPortal(object) || roomless || objLot == lotId);
    }
    else
    {
        // Here the objects of the lot under the centre load even out of range, while people still
        // have to be in range.
        candidate = (services.IsVehicle(object) && objLot == 0) || (isPerson && inRange) || objLot == lotId;
    }
    if (!candidate)
        return false;
    // People reach this test only by the ordinary rules; forced, selected and kept ones have
    // already returned true.
    return !isPerson || services.IsTavSpawned(object);
}

bool BBShouldLoadObjectFtor::operator()(const EVec3&, cXObject* object, bool, int lotId, bool inRange)
{
    StreamingServices& services = GetStreamingServices();
    const short objLot = GetStreamingServices().GetObjectData(object, kLotIdField);
    // Unlike the in-game filter, the lot's own objects must be in range too, and being a person
    // earns nothing by itself.
    if (inRange && (services.IsShell(object) || (services.IsVehicle(object) && objLot == 0) || objLot == lotId))
        return true;
    return object == services.GetSelectedPerson() || ShouldKeepObjectLoaded(object);
}
