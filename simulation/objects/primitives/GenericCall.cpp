// The generic call: one primitive whose first operand word picks one of 107
// small services trees need without an opcode of their own. Inputs come from
// the temps and the frame's stack object, outputs go back to the temps.
#include "simulation/base/common/CommodityKind.h"
#include "simulation/base/common/SimServices.h"
#include "simulation/base/common/StringBuffer2.h"
#include "simulation/base/tree/GameTime.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/catalog/CatalogTables.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/interaction/Interaction.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/placement/WorldGrid.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/GenericCallServices.h"
#include "simulation/objects/services/ObjectShellServices.h"
#include "simulation/objects/services/ObjectTownServices.h"
#include "simulation/objects/services/ObjectWorldServices.h"

#include <cmath>

namespace
{

using GenericHandler = int (cXObject::*)(StackElem*, XPrimParam*);

// Dispatches generic call nodes: TryGenericTavCall reads the first operand word as an index into a
// table of member functions and runs the entry on the calling object. Handlers take arguments from
// that object's temps, the frame and the stack object, then work through the service interfaces.
// Results go back as primitive codes and temps, while misuse is reported through RaiseTreeError.
// Some numbers share a handler, which may read the word again to tell them apart. Calls that must
// wait keep no state here: they answer stop or wait and ask the services again when run next.
#define GENERIC(name) &cXObject::TryGenericTavCall##name
// The position is the number trees carry, so an entry can't be moved or removed without changing
// what existing trees do. Too few entries would leave null pointers at the end, which the range
// check in TryGenericTavCall does not catch.
const GenericHandler kGenericCalls[cXObject::kGenericCallCount] = {
    GENERIC(ModifyFootprintMask),                // 0
    GENERIC(SwapSlots),                          // 1
    GENERIC(SetActionIconToStackObject),         // 2
    GENERIC(DeathPlaceTombstone),                // 3
    GENERIC(AddToFamily),                        // 4
    GENERIC(CombineAssets),                      // 5
    GENERIC(RemoveFromFamily),                   // 6
    GENERIC(SetToNextPartyGuest),                // 7
    GENERIC(SetLoadScreenOn),                    // 8
    GENERIC(SetLoadScreenOff),                   // 9
    GENERIC(DisableModeSwitch),                  // 10
    GENERIC(EnableModeSwitch),                   // 11
    GENERIC(EnableOrientationArrows),            // 12
    GENERIC(AbortInteractions),                  // 13
    GENERIC(SetHouseRadioStation),               // 14
    GENERIC(SetRoutingFootprint),                // 15
    GENERIC(IsBedTime),                          // 16
    GENERIC(DisplayInteractionMenuCount),        // 17
    GENERIC(IsBuildBuyActive),                   // 18
    GENERIC(MultiTileWallExcluder),              // 19
    GENERIC(SetSkillShaderToCurrentInteraction), // 20
    GENERIC(OverrideFreeWill),                   // 21
    GENERIC(True),                               // 22
    GENERIC(InviteTavOver),                      // 23
    GENERIC(ToggleObjectDepreciation),           // 24
    GENERIC(ToggleTrackCameraOnTav),             // 25
    GENERIC(ChangeSelectedTavL),                 // 26
    GENERIC(OverrideFireCode),                   // 27
    GENERIC(SetWallStyle),                       // 28
    GENERIC(Unknown),                            // 29
    GENERIC(Unknown),                            // 30
    GENERIC(ChangeSelectedTavPlayer1ToId),       // 31
    GENERIC(Unknown),                            // 32
    GENERIC(ShowAllObjectDialogs),               // 33
    GENERIC(GotoMAKMode),                        // 34
    GENERIC(Unknown),                            // 35
    GENERIC(QuitToMainMenu),                     // 36
    GENERIC(PauseMenuLockout),                   // 37
    GENERIC(TestObjectExistence),                // 38
    GENERIC(Retired),                            // 39
    GENERIC(XamUsageTest),                       // 40
    GENERIC(CanPlayerEnterWardrobe),             // 41
    GENERIC(TestCameraDirectorBusy),             // 42
    GENERIC(CountModelessDialogs),               // 43
    GENERIC(True),                               // 44
    GENERIC(StartInObjectMenu),                  // 45
    GENERIC(True),                               // 46
    GENERIC(True),                               // 47
    GENERIC(Unknown),                            // 48
    GENERIC(True),                               // 49
    GENERIC(True),                               // 50
    GENERIC(MakeTilesNonRoutable),               // 51
    GENERIC(BreedPets),                          // 52
    GENERIC(GetStackObjs16BitGuid),              // 53
    GENERIC(False),                              // 54
    GENERIC(CreateNewPlayerFamily),              // 55
    GENERIC(False),                              // 56
    GENERIC(CatalogResource),                    // 57
    GENERIC(WallAddOrRemove),                    // 58
    GENERIC(True),                               // 59
    GENERIC(True),                               // 60
    GENERIC(PlanIDOfTokenInTemp0),               // 61
    GENERIC(True),                               // 62
    GENERIC(True),                               // 63
    GENERIC(PlanIDOfTokenInTemp0),               // 64
    GENERIC(IsTokenIDInTemp0Valid),              // 65
    GENERIC(True),                               // 66
    GENERIC(AddSkillPoints),                     // 67
    GENERIC(AddSkillPoints),                     // 68
    GENERIC(ShowHideActionSlidingBar),           // 69
    GENERIC(ShowHideActionIconProgress),         // 70
    GENERIC(CheckEventListeners),                // 71
    GENERIC(MakeTavPregnant),                    // 72
    GENERIC(MakeTavPregnant),                    // 73
    GENERIC(GetBookProgress),                    // 74
    GENERIC(SetBookProgress),                    // 75
    GENERIC(HasReadBookOnce),                    // 76
    GENERIC(SetReadBookOnce),                    // 77
    GENERIC(CallServiceNPC),                     // 78
    GENERIC(GetClosestWaypointPositionOnLot),    // 79
    GENERIC(True),                               // 80
    GENERIC(SetInteractionCancelled),            // 81
    GENERIC(SetInteractionCancelled),            // 82
    GENERIC(GetDayOfWeekNumeralStartAtZero),     // 83
    GENERIC(GetMainEntrancePositionOnLot),       // 84
    GENERIC(SocializeWhileDrinkingAlone),        // 85
    GENERIC(AddLifeTimeHapinessPoint),           // 86
    GENERIC(MaxOutMotives),                      // 87
    GENERIC(ToggleShowRouteInfo),                // 88
    GENERIC(True),                               // 89
    GENERIC(GotoWith),                           // 90
    GENERIC(Unknown),                            // 91
    GENERIC(CanTakeSkillClass),                  // 92
    GENERIC(Unknown),                            // 93
    GENERIC(Unknown),                            // 94
    GENERIC(True),                               // 95
    GENERIC(AddComposition),                     // 96
    GENERIC(KnowsComposition),                   // 97
    GENERIC(NotifyTavDeath),                     // 98
    GENERIC(CancelStackObjectsInteraction),      // 99
    GENERIC(SetupBookAttributes),                // 100
    GENERIC(CookedFoodOnBBQ),                    // 101
    GENERIC(IsInAuthorMode),                     // 102
    GENERIC(AppendMoneyString),                  // 103
    GENERIC(PostPartermCleanUp),                 // 104
    GENERIC(GetMainExitPositionOfLot),           // 105
    GENERIC(IsModelLoaded),                      // 106
};
#undef GENERIC

// Missing operands read as 0 and therefore select the first entry, ModifyFootprintMask.
short SubOperation(const XPrimParam* params)
{
    return params ? params->GetShort(0) : short{0};
}

GenericCallServices& Services()
{
    return GetGenericCallServices();
}

Neighbor* RecordOfId(short id)
{
    return GetObjectTownServices().GetRecordByPersonID(id);
}

// A record without a data table reads as 0, so callers can't tell that case from a field that
// holds 0.
short PersonDatum(Neighbor* record, int index)
{
    const short* cells = GetObjectTownServices().GetRecordPersonData(record);
    return cells ? cells[index] : short{0};
}

// Without a simulator a global reads as 0, and SetGlobal below drops the write, so handlers need
// no check of their own.
short Global(int index)
{
    cSimulator* simulator = GetSimulator();
    return simulator ? simulator->GetGlobal(index) : short{0};
}

void SetGlobal(int index, short value)
{
    if (cSimulator* simulator = GetSimulator())
        simulator->SetGlobal(index, value);
}

cXObject* SelectedPerson()
{
    return GetObjectWorldServices().GetSelectedPerson();
}

// Valid skill numbers run from 0 to 13.
constexpr int kSkillCount = 14;
constexpr int kTombstoneFlowRequest = 23;
constexpr int kMakFlowRequest = 8;
constexpr int kLoadScreenMode = 7;
// A bit in the low byte of a tile's flags; MakeTilesNonRoutable changes this one and keeps the
// other seven.
constexpr int kNonRoutableBit = 0x10;
constexpr int kReadBookEvent = 24;

} // namespace

int cXObject::TryGenericTavCall(StackElem* frame, XPrimParam* params)
{
    const short operation = SubOperation(params);
    // The cast makes one comparison cover both ends: -1 becomes 65535 and is refused, as is 107,
    // the first number after the table.
    if (static_cast<unsigned short>(operation) >= kGenericCallCount)
        return RaiseTreeError(kErrUnknownGenericCall);
    return (this->*kGenericCalls[operation])(frame, params);
}

// Inputs and outputs.

namespace
{

// Runs the body on this object's person record; error 28 or 56 without one.
template <class Body>
int WithPersonRecord(cXObject* self, Body body)
{
    Neighbor* record = self->GenericCallPersonRecord();
    // GenericCallPersonRecord has already raised the error, so only the code is returned here;
    // raising again would report it twice.
    return record ? body(record) : static_cast<int>(TreeTav::kPrimError);
}

// Fractions are cut toward zero, not rounded down: -3.7 becomes -3. Temps 0 to 2 are overwritten,
// so a handler must read any input it has there first.
void WritePosition(cXObject* object, const EVec3& position)
{
    object->SetTemp(0, static_cast<short>(std::trunc(position.x)));
    object->SetTemp(1, static_cast<short>(std::trunc(position.y)));
    object->SetTemp(2, static_cast<short>(std::trunc(position.z)));
}

} // namespace

// Household and person records.

int cXObject::TryGenericTavCallDeathPlaceTombstone(StackElem*, XPrimParam*)
{
    cXObject* dead = GetStackObject();
    if (!dead)
        return RaiseTreeError(kErrNoStackObjectData);
    if (!dead->IsPersonObject())
        return RaiseTreeError(kErrNotAPerson);
    // The stack object must be the selected person; any other person is an argument error, not a
    // quiet refusal.
    if (dead != SelectedPerson())
        return RaiseTreeError(kErrBadGenericArgument);
    // This only files a request with the game flow and returns at once.
    Services().SetFlowRequest(kTombstoneFlowRequest);
    return kPrimTrue;
}

// Moves a person between households in the order remove, add, record. The service calls answer 0
// for success, so a non-zero result is the failure case in the tests below.
int cXObject::TryGenericTavCallAddToFamily(StackElem* frame, XPrimParam*)
{
    GenericCallServices& services = Services();
    Neighbor* record = RecordOfId(frame ? frame->stackObject : short{0});
    if (!record)
        return RaiseTreeError(kErrNoPersonRecord);
    int family = services.GetSelectedFamilyID();
    // A positive temp 1 names the household and has it made when absent. Zero or a negative value
    // keeps the selected family.
    if (GetTemp(1) >= 1)
    {
        family = GetTemp(1);
        if (!services.FamilyExists(family))
            services.MakeNewFreePlayFamily(family);
    }
    // Field 40 holds the household the person is in now, with 0 for none, in which case there is
    // nothing to leave or to restore.
    const short oldFamily = PersonDatum(record, 40);
    if (oldFamily != 0 && services.RemoveFromFamily(record, false) != 0)
        return kPrimFalse;
    if (services.AddToFamily(record, family) != 0)
    {
        // The record goes back where it was rather than into no household.
        if (oldFamily != 0)
            services.AddToFamily(record, oldFamily);
        return kPrimFalse;
    }
    // Field 45 keeps the household just left, 0 if there was none. It is written after the add
    // succeeded, so a refused move leaves it alone.
    GetObjectTownServices().SetRecordPersonData(record, 45, oldFamily);
    Neighbor* nameSource = RecordOfId(GetTemp(0));
    cXObject* person = services.GetRecordPerson(record);
    // The name is copied only when temp 0 leads to a record, the moved record has a person object
    // and that person is of type 4. Missing any of these is no error; the move has already
    // succeeded.
    if (nameSource && person && services.GetTavType(person) == 4)
        services.CopyUserLastName(nameSource, record, person);
    return kPrimTrue;
}

int cXObject::TryGenericTavCallCombineAssets(StackElem*, XPrimParam*)
{
    // The service's count or sum must be above zero; zero and negative results answer false.
    return Services().CombineAssets(GetTemp(0)) > 0 ? kPrimTrue : kPrimFalse;
}

int cXObject::TryGenericTavCallRemoveFromFamily(StackElem* frame, XPrimParam*)
{
    Neighbor* record = RecordOfId(frame ? frame->stackObject : short{0});
    if (!record)
        return RaiseTreeError(kErrNoPersonRecord);
    return Services().RemoveFromFamily(record, false) == 0 ? kPrimTrue : kPrimFalse;
}

int cXObject::TryGenericTavCallCreateNewPlayerFamily(StackElem*, XPrimParam*)
{
    GenericCallServices& services = Services();
    Neighbor* record = RecordOfId(GetTemp(0));
    if (!record)
        return RaiseTreeError(kErrNoPersonRecord);
    const int count = services.GetNumModifiableFamilies();
    int chosen = 0;
    // Takes the lowest id that is either unused or a household without members. With ids 1 to 4,
    // where 1 has members and 2 has none, 2 is chosen. When all have members the call answers
    // false.
    for (int id = 1; id <= count && chosen == 0; ++id)
        if (!services.FamilyExists(id) || services.CountFamilyMembers(id) == 0)
            chosen = id;
    if (chosen == 0)
        return kPrimFalse;
    // An empty household is reused as it is; a new one is made only for an unused id.
    if (!services.FamilyExists(chosen) && !services.MakeNewFreePlayFamily(chosen))
        return kPrimFalse;
    // A refused add made no household for the person.
    if (services.AddToFamily(record, chosen) != 0)
        return kPrimFalse;
    // Temp 1 is written on success alone, so after a false answer it still holds the tree's old
    // value.
    SetTemp(1, static_cast<short>(chosen));
    return kPrimTrue;
}

// The record of this object as a person: error 28 when it is not one, 56
// when it has none; null after the error.
Neighbor* cXObject::GenericCallPersonRecord()
{
    if (!IsPersonObject())
    {
        RaiseTreeError(kErrNotAPerson);
        return nullptr;
    }
    // Being a person is tested first, so an ordinary object gets the not-a-person error rather
    // than the one for a lost record.
    Neighbor* record = GetNeighbor();
    if (!record)
        RaiseTreeError(kErrNoPersonRecord);
    return record;
}

int cXObject::TryGenericTavCallAddSkillPoints(StackElem*, XPrimParam* params)
{
    const short skill = GetTemp(0);
    // A skill indexes the person's skill table: negative ones are no skill either.
    if (skill < 0 || skill >= kSkillCount)
        return RaiseTreeError(kErrSkillNumber);
    Neighbor* record = GenericCallPersonRecord();
    if (!record)
        return kPrimError;
    // Calls 67 and 68 differ in this one argument: true for 67, false for 68. Temp 1 holds the
    // points.
    Services().AddSkillPoints(record, skill, static_cast<float>(GetTemp(1)), SubOperation(params) == 67, false);
    return kPrimTrue;
}

int cXObject::TryGenericTavCallMakeTavPregnant(StackElem*, XPrimParam* params)
{
    cXObject* mother = this;
    // Number 72 acts on the running object, 73 on the stack object. The checks that follow are the
    // same for both.
    if (SubOperation(params) == 73)
    {
        mother = GetStackObject();
        if (!mother)
            return RaiseTreeError(kErrNoStackObjectData);
    }
    if (!mother->IsPersonObject())
        return RaiseTreeError(kErrNotAPerson);
    Neighbor* record = mother->GetNeighbor();
    if (!record)
        return RaiseTreeError(kErrNoPersonRecord);
    // The father is optional: temp 0 of 0 passes GUID 0. A non-zero id must lead to an object with
    // a record, otherwise the call fails before anything has changed.
    unsigned int father = 0;
    if (GetTemp(0) != 0)
    {
        cXObject* fatherPerson = GetObjectFromID(GetTemp(0));
        Neighbor* fatherRecord = fatherPerson ? fatherPerson->GetNeighbor() : nullptr;
        if (!fatherRecord)
            return RaiseTreeError(kErrNoPersonRecord);
        father = Services().GetRecordGUID(fatherRecord);
    }
    return Services().MakePregnant(record, father) ? kPrimTrue : kPrimFalse;
}

int cXObject::TryGenericTavCallGetBookProgress(StackElem*, XPrimParam*)
{
    return WithPersonRecord(this, [&](Neighbor* record) {
        // Temp 0 names the book and is left as it was; the progress comes back in temp 1, the same
        // temp SetBookProgress reads it from.
        SetTemp(1, Services().GetBookProgress(record, GetTemp(0)));
        return kPrimTrue;
    });
}

int cXObject::TryGenericTavCallSetBookProgress(StackElem*, XPrimParam*)
{
    return WithPersonRecord(this, [&](Neighbor* record) {
        Services().SetBookProgress(record, GetTemp(0), GetTemp(1));
        return kPrimTrue;
    });
}

int cXObject::TryGenericTavCallHasReadBookOnce(StackElem*, XPrimParam*)
{
    return WithPersonRecord(
        this, [&](Neighbor* record) { return Services().HasReadOnce(record, GetTemp(0)) ? kPrimTrue : kPrimFalse; });
}

int cXObject::TryGenericTavCallSetReadBookOnce(StackElem* frame, XPrimParam* params)
{
    return WithPersonRecord(this, [&](Neighbor* record) {
        Services().SetReadOnce(record, GetTemp(0));
        // The event goes out after the record is marked, so a listener that looks at the record
        // finds the book already read.
        Services().NotifyEvent(kReadBookEvent, GetTemp(0), frame, params, this);
        return kPrimTrue;
    });
}

int cXObject::TryGenericTavCallSocializeWhileDrinkingAlone(StackElem*, XPrimParam*)
{
    return WithPersonRecord(this, [&](Neighbor* record) {
        // The temps pass through locals and are written back afterwards, so whatever the service
        // does to the two values reaches the tree.
        short first = GetTemp(0);
        short second = GetTemp(1);
        Services().SocializeWhileDrinkingAlone(record, first, second);
        SetTemp(0, first);
        SetTemp(1, second);
        return kPrimTrue;
    });
}

int cXObject::TryGenericTavCallAddLifeTimeHapinessPoint(StackElem*, XPrimParam*)
{
    return WithPersonRecord(this, [&](Neighbor* record) {
        GenericCallServices& services = Services();
        // Temp 0 is added to the present value, so a negative temp lowers it.
        services.SetLifetimeHappiness(record, services.GetLifetimeHappiness(record) + static_cast<float>(GetTemp(0)));
        return kPrimTrue;
    });
}

int cXObject::TryGenericTavCallMaxOutMotives(StackElem*, XPrimParam*)
{
    GenericCallServices& services = Services();
    // This works on the selected person, whichever object runs the tree. Having nobody selected,
    // or nobody with commodities, counts as success.
    cXObject* selected = SelectedPerson();
    if (!selected || !services.HasCommodityManager(selected))
        return kPrimTrue;
    for (int id = Simulation::kFirstMotive; id <= static_cast<int>(Simulation::kLastMotive); ++id)
        if (services.HasCommodity(selected, id))
            services.UpdateCommodity(selected, id, 100.0f, false);
    return kPrimTrue;
}

int cXObject::TryGenericTavCallCanTakeSkillClass(StackElem*, XPrimParam*)
{
    return WithPersonRecord(
        this, [&](Neighbor* record) { return Services().CanTakeClass(record, GetTemp(0)) ? kPrimTrue : kPrimFalse; });
}

int cXObject::TryGenericTavCallAddComposition(StackElem*, XPrimParam*)
{
    return WithPersonRecord(this, [&](Neighbor* record) {
        Services().AddComposition(record, GetTemp(0));
        return kPrimTrue;
    });
}

int cXObject::TryGenericTavCallKnowsComposition(StackElem*, XPrimParam*)
{
    return WithPersonRecord(this, [&](Neighbor* record) {
        return Services().KnowsComposition(record, GetTemp(0)) ? kPrimTrue : kPrimFalse;
    });
}

int cXObject::TryGenericTavCallNotifyTavDeath(StackElem*, XPrimParam*)
{
    return WithPersonRecord(this, [&](Neighbor* record) {
        Services().OnDeath(record);
        return kPrimTrue;
    });
}

int cXObject::TryGenericTavCallSetupBookAttributes(StackElem*, XPrimParam*)
{
    cXObject* book = GetStackObject();
    if (!book)
        return RaiseTreeError(kErrNoStackObjectData);
    // The stack object's kind must be a book, and temp 0 must name a row of book data. Either
    // failure answers false before any attribute is touched.
    if (!Services().IsABook(book->GetGUID()))
        return kPrimFalse;
    unsigned char row[5] = {};
    if (!Services().GetBookData(GetTemp(0), row))
        return kPrimFalse;
    // Attributes 2 and 3 take their row bytes crosswise: a row of 10, 20, 30, 40, 50 is stored as
    // 10, 20, 40, 30, 50.
    static constexpr int kRowByteOfAttribute[5] = {0, 1, 3, 2, 4};
    for (int attribute = 0; attribute < 5; ++attribute)
        book->SetAttr(attribute, row[kRowByteOfAttribute[attribute]]);
    return kPrimTrue;
}

int cXObject::TryGenericTavCallPostPartermCleanUp(StackElem*, XPrimParam*)
{
    if (!IsPersonObject())
        return RaiseTreeError(kErrNotAPerson);
    // The look is reset even for a person without a record; the two person fields and the father's
    // GUID are cleared only when there is one.
    Services().ResetPregnancyLook(this);
    if (Neighbor* record = GetNeighbor())
    {
        GetObjectTownServices().SetRecordPersonData(record, 64, 0);
        GetObjectTownServices().SetRecordPersonData(record, 66, 0);
        Services().SetBabyBiologicalFatherGuid(record, 0);
    }
    return kPrimTrue;
}

// Visitors, actions and persons on the move.

int cXObject::TryGenericTavCallSwapSlots(StackElem*, XPrimParam*)
{
    if (!IsPersonObject())
        return RaiseTreeError(kErrNotAPerson);
    cXObject* other = GetStackObject();
    if (!other)
        return RaiseTreeError(kErrNoStackObjectData);
    if (!other->IsPersonObject())
        return RaiseTreeError(kErrNotAPerson);
    // The seats are the containers the two persons are in. Both are looked up before anyone is
    // lifted, since lifting may change the container field and an error must leave both seated.
    cXObject* mySeat = GetObjectFromID(GetData(kFieldContainerID));
    cXObject* otherSeat = GetObjectFromID(other->GetData(kFieldContainerID));
    if (!mySeat || !otherSeat)
        return RaiseTreeError(kErrNoStackObjectData);
    // The facings are saved before lifting and placing, which may change them, and are then
    // exchanged: each person takes over the direction that belongs to the new seat.
    const short myFacing = GetData(kFieldDirection);
    const short otherFacing = other->GetData(kFieldDirection);
    // Both leave their seats before either is placed; otherwise each would be tested against a
    // seat the other still holds.
    Pickup();
    other->Pickup();
    // The tile itself has no meaning here. The seat passed along with it says where the person
    // goes.
    const FTilePt nowhere(-1, -1);
    if (CanPlace(nowhere, 1, otherSeat, 0))
        Place(nowhere, 1, otherSeat, 0);
    if (other->CanPlace(nowhere, 1, mySeat, 0))
        other->Place(nowhere, 1, mySeat, 0);
    SetData(kFieldDirection, otherFacing);
    other->SetData(kFieldDirection, myFacing);
    // The figures are snapped last, once seat and direction are final.
    SnapAnimatorToGrid();
    other->SnapAnimatorToGrid();
    return kPrimTrue;
}

int cXObject::TryGenericTavCallSetActionIconToStackObject(StackElem*, XPrimParam*)
{
    cXObject* icon = GetStackObject();
    // The icon object is checked before the person, so a missing stack object is the error
    // reported when both are wrong. An action that has no id is left unchanged, and that still
    // counts as success.
    if (!icon)
        return RaiseTreeError(kErrNoStackObject);
    if (!IsPersonObject())
        return RaiseTreeError(kErrNotAPerson);
    // The action is the person's own; this is the one place trees change it.
    if (Interaction* action = const_cast<Interaction*>(GetCurrentAction()); action && action->HasID())
        action->SetIconObject(icon);
    return kPrimTrue;
}

int cXObject::TryGenericTavCallSetToNextPartyGuest(StackElem*, XPrimParam*)
{
    std::vector<short> guests;
    Services().GetPartyGuests(guests);
    if (guests.empty())
        return kPrimFalse;
    // Temp 0 is both the cursor and the result. With guests 12, 15 and 20, a start value of 0
    // gives 12, then 12 gives 15 and 15 gives 20.
    if (GetTemp(0) == 0)
    {
        SetTemp(0, guests.front());
        return kPrimTrue;
    }
    // Stopping one short of the end keeps the next entry in range. The last guest, like an id not
    // on the list, falls through to false with temp 0 unchanged, which ends a tree's loop.
    for (std::size_t i = 0; i + 1 < guests.size(); ++i)
    {
        if (guests[i] == GetTemp(0))
        {
            SetTemp(0, guests[i + 1]);
            return kPrimTrue;
        }
    }
    return kPrimFalse;
}

int cXObject::TryGenericTavCallAbortInteractions(StackElem*, XPrimParam*)
{
    cXObject* object = GetStackObject();
    if (!object)
        return RaiseTreeError(kErrNoStackObject);
    if (ObjectModule* registry = ObjectModule::Get())
        registry->CleanupPeople(object);
    return kPrimTrue;
}

int cXObject::TryGenericTavCallSetRoutingFootprint(StackElem*, XPrimParam*)
{
    if (!IsPersonObject())
        return RaiseTreeError(kErrNotAPerson);
    SetPersonData(32, GetTemp(0));
    SetPersonData(33, 0);
    // Zero drops the special footprint, so the object's rectangle is computed again from where it
    // stands. For other values the rectangle is not touched here.
    if (GetTemp(0) == 0)
    {
        FTileRect rect;
        ComputeRect(GetLocation(), &rect);
        SetRect(rect);
    }
    return kPrimTrue;
}

int cXObject::TryGenericTavCallIsBedTime(StackElem*, XPrimParam*)
{
    // The record is wanted only as a precondition; the question itself goes to the service with
    // the person object.
    if (!GenericCallPersonRecord())
        return kPrimError;
    return Services().ShouldBeInBed(this) ? kPrimTrue : kPrimFalse;
}

int cXObject::TryGenericTavCallSetSkillShaderToCurrentInteraction(StackElem*, XPrimParam*)
{
    if (!IsPersonObject())
        return RaiseTreeError(kErrNotAPerson);
    GenericCallServices& services = Services();
    unsigned int shader = 0;
    // A skill without a shader is not an error: nothing changes and the tree goes on.
    if (!services.GetSkillShaderId(GetTemp(0), shader))
        return kPrimTrue;
    // The action panel belongs to the selected person, so others change only their own queue icon.
    if (services.HasActionPanel() && SelectedPerson() == this)
        services.SetActionShaderId(shader);
    services.UseCustomQueueIcon(this, shader);
    return kPrimTrue;
}

int cXObject::TryGenericTavCallInviteTavOver(StackElem* frame, XPrimParam*)
{
    // Without a selected person there is nobody to invite to, and the error code is returned
    // without raising a tree error.
    cXObject* selected = SelectedPerson();
    if (!selected)
        return kPrimError;
    cXObject* invitee = this;
    // The inviter can't be the guest as well. When the selected person runs the tree, local 0
    // names the guest; for anyone else the runner is the guest.
    if (this == selected)
    {
        const short id = frame && frame->locals && frame->numLocals > 0 ? frame->locals[0] : short{0};
        invitee = GetObjectFromID(id);
        if (!invitee)
            return RaiseTreeError(kErrNoStackObjectData);
    }
    // The last argument is true when temp 0 is 0, and the service's own code becomes the answer.
    return Services().InviteTavOver(selected, invitee, GetTemp(0) == 0);
}

int cXObject::TryGenericTavCallBreedPets(StackElem*, XPrimParam*)
{
    SetTemp(2, 0);
    return kPrimTrue;
}

int cXObject::TryGenericTavCallShowHideActionSlidingBar(StackElem*, XPrimParam*)
{
    if (!IsPersonObject())
        return RaiseTreeError(kErrNotAPerson);
    Services().ShowActionSlidingBar(this, GetTemp(0) != 0);
    return kPrimTrue;
}

int cXObject::TryGenericTavCallShowHideActionIconProgress(StackElem*, XPrimParam*)
{
    if (!IsPersonObject())
        return RaiseTreeError(kErrNotAPerson);
    Services().ShowActionIconProgress(this, GetTemp(0) != 0);
    return kPrimTrue;
}

int cXObject::TryGenericTavCallCheckEventListeners(StackElem* frame, XPrimParam* params)
{
    // Temp 0 is the event and temp 1 its value. The stack object is passed on without a check, so
    // it may be null. A result of 0 means no listener decided the answer, and the node succeeds.
    const int answer = Services().NotifyEvent(GetTemp(0), GetTemp(1), frame, params, GetStackObject());
    return answer != 0 ? answer : kPrimTrue;
}

int cXObject::TryGenericTavCallCallServiceNPC(StackElem*, XPrimParam*)
{
    GenericCallServices& services = Services();
    // A person calls on their own behalf; any other object, such as one a person uses, lets the
    // stack object make the call.
    cXObject* target = IsPersonObject() ? this : GetStackObject();
    if (!target)
        return RaiseTreeError(kErrNoStackObjectData);
    Neighbor* caller = target->IsPersonObject() ? target->GetNeighbor() : nullptr;
    const short type = GetTemp(0);
    if (type < 1 || type > 8)
        return RaiseTreeError(kErrServiceType);
    // Type 5 can't do without a person's record. For the other types the caller may be null.
    if (type == 5 && !caller)
        return RaiseTreeError(kErrNoPersonRecord);
    // An invalid lot in temp 1 is replaced by the lot the target stands on. The temp itself is
    // rewritten, so the tree can see which lot was used.
    if (!services.IsValidLot(GetTemp(1)))
        SetTemp(1, static_cast<short>(GetWorldGrid().GetLotIDAt(target->GetLocationVec())));
    // This follows the lot test on purpose: type 3 passes lot 0 whatever was given or found above.
    if (type == 3)
        SetTemp(1, 0);
    return services.CallServiceNPC(target, caller, type, GetTemp(1));
}

int cXObject::TryGenericTavCallSetInteractionCancelled(StackElem*, XPrimParam* params)
{
    if (!IsPersonObject())
        return RaiseTreeError(kErrNotAPerson);
    // Number 81 marks the current action as cancelled and 82 takes the mark away. Without a
    // current action nothing happens and the call succeeds.
    if (Interaction* action = const_cast<Interaction*>(GetCurrentAction()))
        action->SetCancelled(SubOperation(params) == 81);
    return kPrimTrue;
}

int cXObject::TryGenericTavCallGotoWith(StackElem*, XPrimParam*)
{
    // The unsigned cast turns a negative count into a large one, so the one test refuses both. Up
    // to seven companions are allowed, with their ids in temps 1 to 7.
    const unsigned short companions = static_cast<unsigned short>(GetTemp(0));
    if (companions > 7)
        return RaiseTreeError(kErrNoStackObjectData);
    cXObject* selected = SelectedPerson();
    if (!selected)
        return RaiseTreeError(kErrNotAPerson);
    if (!selected->GetNeighbor())
        return RaiseTreeError(kErrNoPersonRecord);
    // The selected person comes first in the list. Each companion is checked before the trip is
    // requested, so one bad id cancels the whole trip and nobody leaves without the rest.
    std::vector<VehiclePassenger> passengers{VehiclePassenger(selected->GetNeighbor())};
    for (int i = 1; i <= companions; ++i)
    {
        cXObject* companion = GetObjectFromID(GetTemp(i));
        if (!companion || !companion->IsPersonObject())
            return RaiseTreeError(kErrNotAPerson);
        if (!companion->GetNeighbor())
            return RaiseTreeError(kErrNoPersonRecord);
        passengers.emplace_back(companion->GetNeighbor());
    }
    GenericCallServices& services = Services();
    services.PickUpAndGoto(selected, services.GetTripDestination(), passengers);
    return kPrimTrue;
}

int cXObject::TryGenericTavCallCancelStackObjectsInteraction(StackElem*, XPrimParam*)
{
    cXObject* person = GetStackObject();
    if (!person)
        return RaiseTreeError(kErrNoStackObjectData);
    if (!person->IsPersonObject())
        return RaiseTreeError(kErrNotAPerson);
    Services().CancelLastAction(person);
    return kPrimTrue;
}

int cXObject::TryGenericTavCallCookedFoodOnBBQ(StackElem*, XPrimParam*)
{
    // Food cooked by anyone but the selected person is not counted, yet the node still succeeds.
    if (this == SelectedPerson())
        Services().CountCookedFood();
    return kPrimTrue;
}

// Lot, world and object queries.

int cXObject::TryGenericTavCallModifyFootprintMask(StackElem*, XPrimParam*)
{
    // Temp 0 chooses the target, but the override is stored on its kind, so it reaches every
    // object that shares the selector.
    cXObject* target = GetTemp(0) != 0 ? GetStackObject() : this;
    if (!target)
        return RaiseTreeError(kErrNoStackObjectData);
    ObjSelector* kind = target->GetSelector();
    if (!kind)
        return kPrimTrue;
    if (GetTemp(1) == 0)
    {
        kind->SetFootprintMaskOverride(GetTemp(2));
        return kPrimTrue;
    }
    ObjectFolder* folder = GetObjectFolder();
    ObjSelector* catalogued = folder ? folder->GetSelectorByGUID(static_cast<int>(target->GetGUID())) : nullptr;
    // Undoing takes two steps, since the object's selector may differ from the one the catalogue
    // finds under the same GUID. The override is cleared first, and then the catalogue's mask is
    // copied over if the two selectors differ.
    kind->ClearFootprintMaskOverride();
    if (catalogued && catalogued != kind)
        kind->SetFootprintMaskOverride(catalogued->GetFootprintMask());
    return kPrimTrue;
}

int cXObject::TryGenericTavCallMultiTileWallExcluder(StackElem* frame, XPrimParam*)
{
    return MultiTileWallExclude(frame);
}

int cXObject::TryGenericTavCallSetWallStyle(StackElem*, XPrimParam*)
{
    SetWallStyle();
    return kPrimTrue;
}

int cXObject::TryGenericTavCallTestObjectExistence(StackElem*, XPrimParam*)
{
    cXObject* object = GetObjectFromID(GetTemp(0));
    if (!object)
        return kPrimFalse;
    // Temp 1 tells whether an existing object is in the world. For an id without an object the
    // answer is false and temp 1 keeps its old value.
    SetTemp(1, object->IsInWorld() ? 1 : 0);
    return kPrimTrue;
}

int cXObject::TryGenericTavCallMakeTilesNonRoutable(StackElem*, XPrimParam*)
{
    cXObject* object = GetStackObject();
    if (!object)
        return RaiseTreeError(kErrNoSuchObject);
    const int width = GetTemp(1);
    const int depth = GetTemp(2);
    if (width < 1 || depth < 1)
        return RaiseTreeError(kErrBadGenericArgument);
    const CTilePt anchor = object->GetCTilePt();
    const int x = anchor.GetX();
    const int y = anchor.GetY();
    const int facing = object->GetData(kFieldDirection);
    // Turns the rectangle with the object, width along i and depth along j. With the anchor at
    // (10, 10), facing 2 sends cell (1, 2) to (8, 11). For any other facing than the four listed,
    // all cells fall on the anchor tile.
    auto covered = [&](int i, int j) {
        switch (facing)
        {
        case 0:
            return CTilePt(x + i, y + j, 0);
        case 2:
            return CTilePt(x - j, y + i, 0);
        case 4:
            return CTilePt(x - i, y - j, 0);
        case 6:
            return CTilePt(x + j, y - i, 0);
        default:
            return CTilePt(x, y, 0);
        }
    };
    WorldGrid& world = GetWorldGrid();
    const CTilePt farthest = covered(width - 1, depth - 1);
    if (!object->IsInWorld() || farthest.GetX() < 0 || farthest.GetY() < 0 || farthest.GetX() > world.GetWidth() ||
        farthest.GetY() > world.GetHeight())
        return RaiseTreeError(kErrOutsideTheWorld);
    // Temp 0 chooses between closing the tiles and opening them again with the same rectangle.
    const bool set = GetTemp(0) != 0;
    for (int i = 0; i < width; ++i)
    {
        for (int j = 0; j < depth; ++j)
        {
            const CTilePt tile = covered(i, j);
            // The bit is cleared first and then set on request, so the rest of the low byte is
            // kept: 0x35 becomes 0x25 when opening and stays 0x35 when closing.
            unsigned int flags = world.GetFlags(tile) & 0xFF & ~static_cast<unsigned int>(kNonRoutableBit);
            if (set)
                flags |= kNonRoutableBit;
            world.SetFlags(tile, static_cast<unsigned char>(flags));
        }
    }
    return kPrimTrue;
}

int cXObject::TryGenericTavCallGetStackObjs16BitGuid(StackElem*, XPrimParam*)
{
    cXObject* object = GetStackObject();
    if (!object)
        return RaiseTreeError(kErrNoSuchObject);
    // The short form of the GUID replaces whatever temp 0 held.
    SetTemp(0, ObjectFolder::GetGuid16FromGuid(static_cast<int>(object->GetGUID())));
    return kPrimTrue;
}

int cXObject::TryGenericTavCallCatalogResource(StackElem*, XPrimParam*)
{
    cXObject* object = GetStackObject();
    if (!object)
        return RaiseTreeError(kErrNoStackObjectData);
    // Pointer and ownership are copied now because the loop below may reach this very object and
    // clear both fields.
    CatalogResource* cached = object->mpCatalogResource;
    const bool ownsCached = object->mOwnsCatalogResource;
    ObjSelector* master = object->GetSelector() ? object->GetSelector()->GetMasterSelector() : nullptr;
    CatalogResource* held = master ? master->PeekSelectorCatalogResource() : nullptr;
    ObjectModule* registry = ObjectModule::Get();
    // Both entries may be shared, so each object pointing at one of them lets go before either is
    // dropped. Otherwise those objects would keep pointers to freed memory.
    for (cXObject* other = registry ? registry->GetFirstXObject() : nullptr; other; other = other->GetNextObject())
    {
        if (other->mpCatalogResource && (other->mpCatalogResource == held || other->mpCatalogResource == cached))
        {
            other->mpCatalogResource = nullptr;
            other->mOwnsCatalogResource = false;
        }
    }
    // Covers an object the registry's list did not reach; for one already cleared this changes
    // nothing.
    if (object->mpCatalogResource == cached)
    {
        object->mpCatalogResource = nullptr;
        object->mOwnsCatalogResource = false;
    }
    if (master)
        master->DropSelectorCatalogResource();
    // Only an entry the object made for itself is its to destroy; one it
    // merely pointed at belongs to a kind.
    if (cached && cached != held && ownsCached)
        delete cached;
    return kPrimTrue;
}

int cXObject::TryGenericTavCallWallAddOrRemove(StackElem*, XPrimParam*)
{
    cXObject* first = GetObjectFromID(GetTemp(0));
    cXObject* second = GetObjectFromID(GetTemp(1));
    if (!first || !second)
        return RaiseTreeError(kErrNoSuchObject);
    const CTilePt a = first->GetCTilePt();
    const CTilePt b = second->GetCTilePt();
    TileWallsSegment segA = kWallNone;
    TileWallsSegment segB = kWallNone;
    // The two tiles share one edge, and each side has its own segment: segA belongs to the first
    // tile, segB to the second. Tiles without a common edge are an error.
    if (!TileWalls::GetWallSegsBetweenTiles(&a, &b, segA, segB))
        return RaiseTreeError(kErrNoWallSegment);
    WorldGrid& world = GetWorldGrid();
    static constexpr WallPattern kPattern = 116;
    switch (GetTemp(2))
    {
    case 1:
    {
        TileWalls walls = world.GetWall(a);
        // Adding a wall that is there, like removing one that is not below, answers false and
        // changes nothing.
        if (walls.HasWall(segA))
            return kPrimFalse;
        walls.AddWall(segA);
        // The kind of the first object chooses the style: 3 for a door, 17 for a gate, 1 for
        // anything else. Swapping the two ids can therefore change the result.
        walls.SetStyle(first->IsDoor() ? 3 : first->IsGate() ? 17 : 1, segA);
        walls.SetPattern(kPattern, segA, 0);
        // GetWall hands out a copy here, so changes count only once they are set back. Both sides
        // are written before the commit, which then sees the finished wall.
        world.SetWall(a, walls);
        TileWalls others = world.GetWall(b);
        others.AddWall(segB);
        others.SetPattern(kPattern, segB, 0);
        world.SetWall(b, others);
        world.CommitWallChanges();
        return kPrimTrue;
    }
    case 0:
        if (!world.GetWall(a).HasWall(segA))
            return kPrimFalse;
        world.DeleteWallAtTile(a, segA);
        world.CommitWallChanges();
        return kPrimTrue;
    default:
        return RaiseTreeError(kErrWallOperation);
    }
}

int cXObject::TryGenericTavCallPlanIDOfTokenInTemp0(StackElem*, XPrimParam*)
{
    SetTemp(1, 0);
    return kPrimTrue;
}

int cXObject::TryGenericTavCallIsTokenIDInTemp0Valid(StackElem*, XPrimParam*)
{
    return Services().ActiveFamilyHasToken(GetTemp(0)) ? kPrimTrue : kPrimFalse;
}

int cXObject::TryGenericTavCallGetClosestWaypointPositionOnLot(StackElem*, XPrimParam*)
{
    GenericCallServices& services = Services();
    const int lot = GetData(kFieldLotID);
    if (!services.IsValidLot(lot) || !services.HasLogicalLot(lot))
        return RaiseTreeError(kErrLotNotValid);
    // The object's own position goes in as the starting point and the result is read from the same
    // variable.
    EVec3 position = GetLocationVec();
    services.GetClosestEntrancePoint(lot, position);
    WritePosition(this, position);
    return kPrimTrue;
}

int cXObject::TryGenericTavCallGetDayOfWeekNumeralStartAtZero(StackElem*, XPrimParam*)
{
    SetTemp(0, static_cast<short>(::GetDayOfWeekNumeralStartAtZero()));
    return kPrimTrue;
}

int cXObject::TryGenericTavCallGetMainEntrancePositionOnLot(StackElem*, XPrimParam*)
{
    GenericCallServices& services = Services();
    const int lot = GetData(kFieldLotID);
    // Unlike the waypoint call above, an invalid lot is no error here: the node succeeds and the
    // temps keep their values.
    if (!services.IsValidLot(lot))
        return kPrimTrue;
    // The stack object only has to exist. The lot and the starting position come from the running
    // object.
    if (!GetStackObject())
        return RaiseTreeError(kErrNoStackObjectData);
    EVec3 position = GetLocationVec();
    services.GetMainEntrancePoint(lot, position);
    WritePosition(this, position);
    return kPrimTrue;
}

int cXObject::TryGenericTavCallGetMainExitPositionOfLot(StackElem*, XPrimParam*)
{
    GenericCallServices& services = Services();
    const int lot = GetData(kFieldLotID);
    if (!services.IsValidLot(lot))
        return kPrimTrue;
    if (!GetStackObject())
        return RaiseTreeError(kErrNoStackObjectData);
    EVec3 position;
    // The position starts empty here, so a failed search can't be passed off as a result and is
    // raised as an error.
    if (!services.GetMainExitPoint(lot, position))
        return RaiseTreeError(kErrNoExitWaypoint);
    WritePosition(this, position);
    return kPrimTrue;
}

int cXObject::TryGenericTavCallIsModelLoaded(StackElem*, XPrimParam*)
{
    cXObject* object = GetStackObject();
    if (!object)
        return RaiseTreeError(kErrNoStackObjectData);
    return Services().IsModelLoaded(object) ? kPrimTrue : kPrimFalse;
}

// Game flow, UI, camera and switches.

int cXObject::TryGenericTavCallSetLoadScreenOn(StackElem*, XPrimParam*)
{
    GenericCallServices& services = Services();
    // A non-zero temp 0 starts the load screen and goes on at once. With zero the node holds the
    // tree: the first run starts the screen and stops, and later runs find the load in progress
    // and stop until the iris transition is complete.
    if (GetTemp(0) != 0)
    {
        services.StartingLoad(kLoadScreenMode);
        return kPrimTrue;
    }
    if (!services.LoadInProgress())
    {
        services.StartingLoad(kLoadScreenMode);
        return kPrimStop;
    }
    return services.IsIrisTransitionInComplete() ? kPrimTrue : kPrimStop;
}

int cXObject::TryGenericTavCallSetLoadScreenOff(StackElem*, XPrimParam*)
{
    Services().LoadFinishing();
    return kPrimTrue;
}

int cXObject::TryGenericTavCallDisableModeSwitch(StackElem*, XPrimParam*)
{
    // This object is passed along as the one that asks, and EnableModeSwitch passes it in the same
    // way. Without a registry both still succeed.
    if (ObjectModule* registry = ObjectModule::Get())
        registry->DisableBuyAndBuild(this);
    return kPrimTrue;
}

int cXObject::TryGenericTavCallEnableModeSwitch(StackElem*, XPrimParam*)
{
    if (ObjectModule* registry = ObjectModule::Get())
        registry->EnableBuyAndBuild(this);
    return kPrimTrue;
}

int cXObject::TryGenericTavCallEnableOrientationArrows(StackElem*, XPrimParam*)
{
    // A true toggle: it reads the present value and ignores the temps, so running it twice
    // restores 0 or 1.
    SetGlobal(43, Global(43) == 0 ? 1 : 0);
    return kPrimTrue;
}

int cXObject::TryGenericTavCallSetHouseRadioStation(StackElem*, XPrimParam*)
{
    SetGlobal(31, GetTemp(0));
    return kPrimTrue;
}

int cXObject::TryGenericTavCallDisplayInteractionMenuCount(StackElem*, XPrimParam*)
{
    return kPrimTrue;
}

int cXObject::TryGenericTavCallIsBuildBuyActive(StackElem*, XPrimParam*)
{
    return GetSimServices().game->IsBuildBuyMode() ? kPrimTrue : kPrimFalse;
}

int cXObject::TryGenericTavCallOverrideFreeWill(StackElem*, XPrimParam*)
{
    SetGlobal(39, GetTemp(0));
    return kPrimTrue;
}

int cXObject::TryGenericTavCallToggleObjectDepreciation(StackElem*, XPrimParam*)
{
    // The sense is reversed: temp 0 of 0 stores 1, and any other value stores 0.
    SetGlobal(41, GetTemp(0) == 0 ? 1 : 0);
    return kPrimTrue;
}

int cXObject::TryGenericTavCallToggleTrackCameraOnTav(StackElem*, XPrimParam*)
{
    SetGlobal(40, GetTemp(0));
    return kPrimTrue;
}

int cXObject::TryGenericTavCallChangeSelectedTavL(StackElem*, XPrimParam*)
{
    // No player camera follows the selection while none exists.
    Services().ReverseSelectedPerson();
    return kPrimTrue;
}

int cXObject::TryGenericTavCallOverrideFireCode(StackElem*, XPrimParam*)
{
    // The temps are not read, so a tree can flip this switch but can't ask for a given state.
    Services().ToggleFireCodeOverride();
    return kPrimTrue;
}

int cXObject::TryGenericTavCallChangeSelectedTavPlayer1ToId(StackElem*, XPrimParam*)
{
    cXObject* person = GetObjectFromID(GetTemp(0));
    if (!person || !person->IsPersonObject())
        return kPrimFalse;
    GetObjectWorldServices().SetSelectedPerson(person);
    // The selection is read back because the service may keep the old one; the answer is true only
    // if the change took effect.
    return SelectedPerson() == person ? kPrimTrue : kPrimFalse;
}

int cXObject::TryGenericTavCallGotoMAKMode(StackElem*, XPrimParam*)
{
    GenericCallServices& services = Services();
    // Without a HUD there is no mode to go to, and the tree simply goes on.
    if (!services.HasHUD())
        return kPrimTrue;
    // While the HUD is on its way to state 3 the node waits. This test stands before the writes,
    // so waiting runs leave no values behind.
    if (services.GetHudTransitionTarget() == 3)
        return kPrimWait;
    // The values are stored before the flow request is made, so they are in place when the request
    // is acted on. Temp 1 carries the lot and temp 2 the neighbour.
    services.UIDBSetInt("MAK_mode", 1);
    services.UIDBSetInt("MAK_neighborID", GetTemp(2));
    services.UIDBSetInt("MAK_CurrentGameTime", services.GetCurrentGameTimeSeconds());
    services.UIDBSetInt("MAK_lotnumber", GetTemp(1));
    services.UIDBSetInt("PlayerNumber", 0);
    services.SetFlowRequest(kMakFlowRequest);
    cXObject* selected = SelectedPerson();
    // With nobody selected the record id is set to 0 instead of keeping one from an earlier visit.
    services.SetMakPersonRecordID(selected ? selected->GetPersonRecordID() : short{0});
    return kPrimTrue;
}

int cXObject::TryGenericTavCallQuitToMainMenu(StackElem*, XPrimParam*)
{
    Services().SetQuitToMainMenu();
    return kPrimTrue;
}

int cXObject::TryGenericTavCallPauseMenuLockout(StackElem*, XPrimParam*)
{
    Services().SetPauseMenuLockout(GetTemp(0) != 0);
    return kPrimTrue;
}

int cXObject::TryGenericTavCallXamUsageTest(StackElem*, XPrimParam*)
{
    SetTemp(0, 0);
    return kPrimTrue;
}

int cXObject::TryGenericTavCallCanPlayerEnterWardrobe(StackElem*, XPrimParam*)
{
    // Temp 0 is checked for 0 or 1 but does not affect the answer: any person object gets true.
    if (GetTemp(0) != 0 && GetTemp(0) != 1)
        return RaiseTreeError(kErrBadGenericArgument);
    if (!IsPersonObject())
        return RaiseTreeError(kErrNotAPersonForWardrobe);
    return kPrimTrue;
}

int cXObject::TryGenericTavCallTestCameraDirectorBusy(StackElem*, XPrimParam*)
{
    // Mind the sense: temp 0 becomes 1 when the camera director is not in control and 0 when it
    // is.
    SetTemp(0, Services().IsCameraDirectorInControl() ? 0 : 1);
    return kPrimTrue;
}

int cXObject::TryGenericTavCallCountModelessDialogs(StackElem*, XPrimParam*)
{
    SetTemp(0, 0);
    return kPrimTrue;
}

int cXObject::TryGenericTavCallStartInObjectMenu(StackElem* frame, XPrimParam*)
{
    // The stack value is read from the frame as an id, so a missing frame and an id of 0 both mean
    // that there is nothing to do.
    const short stackValue = frame ? frame->stackObject : short{0};
    if (stackValue == 0)
        return kPrimTrue;
    GenericCallServices& services = Services();
    // The menu belongs to the player, so for anyone but the selected person the call succeeds
    // without effect.
    if (this != SelectedPerson() || !services.HasPlayerInteractor())
        return kPrimTrue;
    // A temp 0 of -1 closes the menu; other values open it on the stack object, and an id without
    // an object is ignored.
    if (GetTemp(0) == -1)
        services.StopObjectActionMenu();
    else if (cXObject* object = GetObjectFromID(stackValue))
        services.ExecuteObjectActionMenu(object);
    return kPrimTrue;
}

int cXObject::TryGenericTavCallToggleShowRouteInfo(StackElem*, XPrimParam*)
{
    // Temp 0 picks which of two displays is flipped: text for non-zero, routes for zero.
    if (GetTemp(0) != 0)
        Services().ToggleDrawTextInfo();
    else
        Services().ToggleDrawRouteInfo();
    return kPrimTrue;
}

int cXObject::TryGenericTavCallIsInAuthorMode(StackElem*, XPrimParam*)
{
    return GetObjectWorldServices().IsAuthorMode() ? kPrimTrue : kPrimFalse;
}

int cXObject::TryGenericTavCallAppendMoneyString(StackElem* frame, XPrimParam*)
{
    BString2 text;
    // When the tree is not building action strings, or its entry has no name, there is nothing to
    // extend and the node succeeds.
    if (!IsAllowedToMakeActionString() || !Services().GetCheckTreeEntryName(text))
        return kPrimTrue;
    // Room for 64 characters, zeroed at the start, since the text is appended below as a plain
    // character array.
    unsigned short buffer[64] = {};
    StringBuffer2 money(buffer, 64);
    MakeMoneyString(money, GetTemp(0), true);
    // The amount from temp 0 goes in brackets after the entry's name: for an entry called Buy and
    // an amount text X the result is Buy (X).
    text += WidenText(" (");
    text += buffer;
    text += WidenText(")");
    // The new action starts with the stack object as its first argument and zeros in the others.
    short values[Interaction::kStackArgs] = {};
    values[0] = frame ? frame->stackObject : short{0};
    MakeNewActionString(text, values, frame, GetData(50), 0, false);
    return kPrimTrue;
}
