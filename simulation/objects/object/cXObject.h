// Every object of the simulated world: furniture, doors, structures,
// vehicles, shells, pools and, through a subclass, people. An object is a
// behaviour-tree machine made for one kind (its selector) that owns a place
// on the lot grid, a footprint, 74 data fields, three attribute arrays, eight
// temporaries, slots and an inventory. Operations whose behaviour belongs to
// the object's life cycle, placement, containment and saving keep the base
// behaviour here until those parts of the class arrive.
#pragma once

#include "engine/core/StreamFlaggedObject.h"
#include "foundation/io/EMagic.h"
#include "foundation/math/EVector.h"
#include "simulation/base/common/BString.h"
#include "simulation/base/common/SimServices.h"
#include "simulation/base/objectdata/SlotDescriptor.h"
#include "simulation/objects/object/CTilePt.h"
#include "simulation/objects/object/FTileRect.h"
#include "simulation/objects/object/OrvikVariableSet.h"

#include <vector>

class EAnimController;
class FindGoodLocationParams;
class FindFunctionalObjectParam;
class LogicalLot;
enum TFGL_ACTIONS : int;
class InventoryItems;
class InventoryItem;
class ERQRow;
class FoodCookingParam;
class FoodResultTable;
class ERC;
namespace Weather
{
struct Armor;
}
struct EBound3;
class EMat4;
class CatalogResource;
struct DialogParam;
enum eLevelOfDetailInstance : int;
class ObjSelector;
class ObjectFolder;
class ReconBuffer;
class RelMatrix;
class EResource;
class cXObject;
class cXPerson;
class Neighbor;
struct SetBalloonParam;

// A place in slot terms: in the world at a location and level, or in a
// 0-based containment slot of a container (at the container's location).
struct PlacementSpec
{
    bool valid = false;
    FTilePt location{};
    cXObject* container = nullptr;
    int slot = -1;
    int level = 0;

    // Not in the world.
    explicit PlacementSpec(bool) {}
    PlacementSpec(const FTilePt& loc, int lvl, cXObject* holder, int slotIndex);
    // The object's present place.
    explicit PlacementSpec(cXObject* object);

    // Set while the build tools look for a roof to put on.
    static bool sLookingForRoof;
};

// The same place in the terms of the parent's slot vector: index 0 is
// stacked on the parent, k the containment slot k - 1, -1 a root on a tile.
struct HierarchySite
{
    bool valid = false;
    FTilePt location{};
    cXObject* parent = nullptr;
    int index = -1;
    int level = 0;

    HierarchySite() = default;
    explicit HierarchySite(const PlacementSpec* spec);
    // The object's present site.
    explicit HierarchySite(cXObject* object);
    // At a slot of the parent, at the parent's level.
    HierarchySite(cXObject* parentObject, const FTilePt& loc, int slotIndex);
};

// Data fields the object core itself reads and writes.
enum ObjDataField : short
{
    kFieldDirection = 1,
    kFieldContainerID = 2,
    kFieldSlotNumber = 3,
    kFieldFlags = 8,
    kFieldObjectID = 11,
    kFieldHierarchySite = 14,
    kFieldAgeYears = 18,
    kFieldCreated21 = 21,
    kFieldCreated24 = 24,
    kFieldCountdown = 25,
    kFieldParentID = 26,
    kFieldBroken = 15,
    kFieldLightSource = 16,
    kFieldRoomScoreImpact = 7,
    kFieldRoom = 29,
    kFieldNoInteractions = 34,
    kFieldDirtiness = 39,
    kFieldAbilityFlags = 40,
    kFieldCurrentValue = 41,
    kFieldPlacementFlags = 42,
    kFieldUserFlags = 43,
    kFieldCreatedYear = 45,
    kFieldCreatedMonth = 46,
    kFieldCreatedDay = 47,
    kFieldAgeMonths = 48,
    kFieldLightingContribution = 51,
    kFieldIndependent = 60,
    kFieldColorIndex = 55,
    kFieldDefinitionCopy = 58,
    kFieldAnimFlags = 56,
    kFieldInUse = 62,
    kFieldKept67 = 67,
    kFieldLevel = 69,
    kFieldLotID = 72,
};

class StringBuffer2;
// Finds the first occurrence of a dollar token at or after `from` with its
// arguments (":" digits, then ":" or "," digits; -1 when absent); -1 when
// there is none. *length covers the token and what was read behind it.
int ParseOneString(const BString2& text, const BString2& token, int from, int* length, int* first, int* second);
// The amount as a money text, with the money symbol when `kind` is set.
void MakeMoneyString(StringBuffer2& out, int amount, bool kind);
// The name of kind 0 to 10 of a food from the food table; out is left alone
// for an unknown food or kind.
void get_food_replacement_string(short foodId, short nameKind, BString2& out);

// Set whenever an object raises a tree error; whoever inspects it clears it.
extern bool g_bTreeAssert;

class Interaction;
class ITreeTable;
template <class T, unsigned N>
class Queue;
using InteractionQueue = Queue<Interaction, 12>;

// Rounds half away from zero.
int fround(float value);

// The expression primitive's parameter block: two operands and an operator.
struct ExpressionParam
{
    short leftIndex = 0;
    short rightIndex = 0;
    signed char op = 0;
    signed char leftScope = 0;
    signed char rightScope = 0;

    ExpressionParam() = default;
    // From a node's block, whose fields are big-endian.
    explicit ExpressionParam(const XPrimParam& block)
        : leftIndex(block.GetShort(0)), rightIndex(block.GetShort(1)), op(block.GetSByte(5)),
          leftScope(block.GetSByte(6)), rightScope(block.GetSByte(7))
    {
    }
};

// Set when a change of an object's flags asks the floors to be rebuilt; the
// renderer reads and clears it.
extern bool g_bRebuildFloors;
// Told of every set or clear of a flag of data field 8; answers 1.
int OnOrvikSetFlagField1(cXObject* object, int mask, bool wasSet, bool isSet);

class cXObject : public SimObject, public StreamFlaggedObject
{
public:
    // Bits of data field 8.
    enum ObjFlags : unsigned short
    {
        kFlagBeingKilled = 0x1,
        kFlagBlocksPeople = 0x2,
        kFlagZeroExtent = 0x4,
        kFlagPeopleMayPass = 0x10,
        kFlagOccupied = 0x20,
        kFlagFacedByChair = 0x100,
        kFlagBurning = 0x200,
        kFlagFireproof = 0x800,
        kFlagPlacedByPlayer = 0x4000,
    };
    // Misc flags.
    enum MiscFlag : unsigned int
    {
        kMiscHiliteMask = 0x1F,
        kMiscKeepStateThroughCleanup = 0x40, // also: being deleted
        kMiscMadeOutOfWorld = 0x80,
        kMiscTreeErrorPending = 0x100,
        kMiscConstructed = 0x200,
        kMiscKilledWithoutKeep = 0x1000,
    };
    // Entry points of the life cycle.
    enum LifeEntry : int
    {
        kEntryInit = 0,
        kEntryMain = 1,
        kEntryLoad = 2,
        kEntryCleanup = 3,
        kEntryAllKilled = 17,
        kEntryAfterInit = 35,
    };
    // The definition's value copied into data field 58 at every reset.
    static constexpr unsigned int kDefinitionCopyOffset = 98;
    static constexpr unsigned int kInitialDepreciationOffset = 70;
    static constexpr unsigned int kDailyDepreciationOffset = 72;
    static constexpr unsigned int kNoDepreciationOffset = 74;
    static constexpr unsigned int kDepreciationLimitOffset = 76;
    static constexpr int kTempCount = 8;
    // The string set that names the semi-global attributes.
    static constexpr short kSemiAttrNamesID = 256;
    // Type codes of definitions.
    enum ObjType : short
    {
        kTypePerson = 2,
        kTypeStructure = 5,
        kTypeNoAutonomy = 7,
        kTypePortal = 8,
        kTypeVehicleLike = 12,
        kTypeRoof = 14,
        kTypeHut = 17,
    };
    static constexpr unsigned int kReconType = MakeMagic("XOBJ");
    // Elevation not yet computed.
    static constexpr float kNoElevation = -100.0f;
    // The dataset every television shares besides its own.
    static constexpr const char* kTvChannelsDataset = "tv_channels";

    explicit cXObject(ObjSelector* selector);
    ~cXObject() override;

    // The simulator core's view.
    short GetID() const override { return mID; }
    unsigned int GetGUID() const override;
    short GetAttr(int index) const override;
    FTilePt GetLocation() const override { return mLocation; }
    short GetData(int index) const override { return mData.Get(index); }
    short GetDepreciationThreshold() const override;
    SimObject* GetNext() const override { return mpNext; }
    short GetTreeID(ObjEntryPoint entry) const override;
    bool IsMultiTile() const override;
    Behavior* GetBehavior() override;
    int TryElement(StackElem* frame, short opcode, XPrimParam* operands) override;
    // Marks the error pending and asks the registry to check it.
    void Error(short code) override;
    // One tick of the machine; when it ran, the countdown field and the
    // sprite slots advance.
    int Simulate(int ticks) override;

    // The instruction set.
    static constexpr int kOpcodeCount = 83;
    enum TreeErrorCode : short
    {
        kErrUnknownOperator = 1,
        kErrUnknownPrimitive = 5,
        kErrFlagNumber = 13,
        kErrNotWritable = 19,
        kErrDivideByZero = 38,
        kErrNotAPersonPrimitive = 73,
    };
    // The generic call's own errors.
    enum GenericCallError : short
    {
        kErrBadGenericArgument = 20,
        kErrNoPersonRecord = 56,
        kErrUnknownGenericCall = 42,
        kErrNotAPersonForWardrobe = 76,
        kErrOutsideTheWorld = 95,
        kErrNoWallSegment = 97,
        kErrWallOperation = 98,
        kErrRetiredGenericCall = 123,
        kErrLotNotValid = 130,
        kErrServiceType = 133,
        kErrNoExitWaypoint = 134,
    };
    // Operands: a scope names the store, the index the value in it. A read
    // hands out the cell it read where the scope has one; a write goes
    // through that cell or the store's own writer. Failures raise their
    // tree error and answer kPrimError.
    enum OperandScope : short
    {
        kScopeCount = 81,
    };
    enum OperandError : short
    {
        kErrTempIndex = 2,
        kErrAttributeIndex = 6,
        kErrDataField = 7,
        kErrFrameIndex = 8,
        kErrScope = 9,
        kErrNoStackObject = 10,
        kErrStackObjectIndex = 15,
        kErrNoStackObjectData = 21,
        kErrAdRow = 26,
        kErrObjectSlot = 27,
        kErrNotAPerson = 28,
        kErrPersonData = 33,
        kErrDefinitionField = 35,
        kErrNoSuchRoom = 40,
        kErrNoCareer = 57,
        kErrCareerQuery = 58,
        kErrNeighborhoodVar = 60,
        kErrNoTokenRow = 94,
        kErrSkillNumber = 115,
        kErrSkillQuery = 117,
        kErrNoCommodity = 125,
        kErrRoomQuery = 41,
        kErrConstants = 47,
        kErrArrayIndex = 50,
        kErrNoSuchObject = 51,
        kErrNoSuchLocal = 52,
        kErrGlobalIndex = 63,
        kErrTypeAttribute = 64,
    };
    int InterpValue(short scope, short index, const short** ref, float** floatRef, short* out, short** extra) override;
    int InterpWriteValue(short scope, short index, const short** ref, short value);
    static void GetShortComboValue(unsigned char packed, short* scope, short* index);
    // 0 after a failed read, whose error is already raised.
    short GetValueFromShortOwnerCombo(unsigned char packed);
    void SetValueInShortOwnerCombo(unsigned char packed, short value);
    // What persons bring to operands: their person-data cells and their
    // action queue. A plain object has neither.
    static constexpr int kPersonDataCells = 37;
    virtual short* GetPersonDataArray() { return nullptr; }
    virtual InteractionQueue* GetActionQueue() { return nullptr; }
    // A person-data index of the older layout to the live person's cell;
    // -1 when the live person does not keep that field.
    virtual int TranslatePersonDataIndex(int) { return -1; }
    // Whether a person carries a tav-making description.
    virtual bool HasTavDescription() { return false; }
    // The person record a live person was made from.
    virtual Neighbor* GetNeighbor() { return nullptr; }
    // The value of one of a person's commodities (motives, traits, skills);
    // null when the person has none of that kind.
    virtual float* GetCommodityRef(int) { return nullptr; }
    // Autonomy's view of a person: the desire its tuning gives a commodity
    // at an advertised amount, its traits' commodity ids, and whether it
    // visits the object's lot.
    virtual float GetCommodityDesire(int /*kind*/, float /*advertised*/) { return 0.0f; }
    virtual void GetTraits(std::vector<int>&) {}
    virtual bool IsVisitorTo(cXObject*) { return false; }
    // A wish event for the person's record, with a parameter or the wishes'
    // generic one; and the id a person's record is known by.
    virtual void NotifyWish(unsigned short /*event*/, short /*param*/, bool /*generic*/) {}
    virtual short GetPersonRecordID() { return 0; }
    // The interaction a person is running; null when none.
    virtual const Interaction* GetCurrentAction() { return nullptr; }
    // What the tree primitives ask of a person: whether its autonomy runs
    // it, whether it has nothing to do, its record's sex, and its queue.
    // AddAction queues on the action queue the person brings; false when
    // the queue refuses it or there is none.
    virtual bool IsAutonomous() { return false; }
    virtual bool IsIdle();
    virtual bool IsMale() { return true; }
    virtual bool AddAction(Interaction* action, bool forced);
    virtual void SetCurrentActionText(const BString2&) {}
    // The catalogue name of a kind and of this object's kind.
    static BString2 GetSelectorCatalogName(ObjSelector* selector, bool gender);
    BString2 GetObjectCatalogName(bool gender);
    // The object's tree table; null when its kind has none.
    ITreeTable* GetTreeTab() const;
    // Whether the registry may skip the object while it idles: not a
    // person, no countdown in data field 25 and no sprite slot showing.
    virtual bool AllowIdleOptimization();
    // Of type 2 or told so by the class.
    bool IsPersonObject() const { return GetType() == kTypePerson || IsPerson(); }
    // The stack object of the current frame, when it lives.
    cXObject* GetStackObject();
    // The cell that check-tree advertisement scopes read outside a check
    // tree: zeroed at every such read, so what is written there is lost.
    static short sAdScratch;
    // Rows of the object database's named tables that operands read: the
    // byte a book row keeps at offset 4 (false outside the table), and the
    // fields of the ingredient and inventory-token rows of a token id (false
    // when no row has it).
    static bool GetBookByte(int row, short* out);
    static bool GetIngredientField(short token, int field, short* out);
    static bool GetInventoryTokenField(unsigned short token, int field, short* out);
    // The behaviour of the kind with the GUID; null when none.
    static Behavior* GetKindBehavior(unsigned int guid);
    // The attributes every object of the kind shares; null when it has none.
    static std::vector<short>* GetTypeAttributes(unsigned int guid);

    // Sets the process-wide tree-error flag, stores the code, tells Error;
    // always kPrimError, for the primitive to return.
    int RaiseTreeError(short code);
    // Each primitive's handler. Those of primitives not built yet raise
    // error 5 like an unassigned opcode.
    int TrySucceed(StackElem*, XPrimParam*) { return kPrimTrue; }
    // One comparison or assignment between two operands.
    int TryExpression(const ExpressionParam& param);
    short* FindFrameCell(short scope, short index);
    int TryIdle(StackElem* frame, XPrimParam* params);
    int TryGenericTavCall(StackElem* frame, XPrimParam* params);
    // The generic call's sub-operations, by the number in the node's first
    // operand word. The entries without a handler of their own answer fixed
    // results.
    static constexpr int kGenericCallCount = 107;
    int TryGenericTavCallModifyFootprintMask(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallSwapSlots(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallSetActionIconToStackObject(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallDeathPlaceTombstone(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallAddToFamily(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallCombineAssets(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallRemoveFromFamily(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallSetToNextPartyGuest(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallSetLoadScreenOn(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallSetLoadScreenOff(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallDisableModeSwitch(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallEnableModeSwitch(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallEnableOrientationArrows(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallAbortInteractions(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallSetHouseRadioStation(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallSetRoutingFootprint(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallIsBedTime(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallDisplayInteractionMenuCount(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallIsBuildBuyActive(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallMultiTileWallExcluder(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallSetSkillShaderToCurrentInteraction(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallOverrideFreeWill(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallInviteTavOver(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallToggleObjectDepreciation(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallToggleTrackCameraOnTav(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallChangeSelectedTavL(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallOverrideFireCode(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallSetWallStyle(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallChangeSelectedTavPlayer1ToId(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallShowAllObjectDialogs(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallGotoMAKMode(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallQuitToMainMenu(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallPauseMenuLockout(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallTestObjectExistence(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallXamUsageTest(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallCanPlayerEnterWardrobe(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallTestCameraDirectorBusy(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallCountModelessDialogs(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallStartInObjectMenu(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallMakeTilesNonRoutable(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallBreedPets(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallGetStackObjs16BitGuid(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallCreateNewPlayerFamily(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallCatalogResource(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallWallAddOrRemove(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallPlanIDOfTokenInTemp0(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallIsTokenIDInTemp0Valid(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallAddSkillPoints(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallShowHideActionSlidingBar(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallShowHideActionIconProgress(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallCheckEventListeners(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallMakeTavPregnant(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallGetBookProgress(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallSetBookProgress(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallHasReadBookOnce(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallSetReadBookOnce(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallCallServiceNPC(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallGetClosestWaypointPositionOnLot(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallSetInteractionCancelled(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallGetDayOfWeekNumeralStartAtZero(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallGetMainEntrancePositionOnLot(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallSocializeWhileDrinkingAlone(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallAddLifeTimeHapinessPoint(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallMaxOutMotives(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallToggleShowRouteInfo(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallGotoWith(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallCanTakeSkillClass(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallAddComposition(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallKnowsComposition(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallNotifyTavDeath(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallCancelStackObjectsInteraction(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallSetupBookAttributes(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallCookedFoodOnBBQ(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallIsInAuthorMode(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallAppendMoneyString(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallPostPartermCleanUp(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallGetMainExitPositionOfLot(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallIsModelLoaded(StackElem* frame, XPrimParam* params);
    int TryGenericTavCallTrue(StackElem*, XPrimParam*) { return kPrimTrue; }
    int TryGenericTavCallFalse(StackElem*, XPrimParam*) { return kPrimFalse; }
    int TryGenericTavCallUnknown(StackElem*, XPrimParam*) { return RaiseTreeError(kErrUnknownGenericCall); }
    int TryGenericTavCallRetired(StackElem*, XPrimParam*) { return RaiseTreeError(kErrRetiredGenericCall); }
    // The dialog walker starts again from the first object.
    static void ResetDialogWalk();
    // This object's person record for a sub-operation; raises error 28 (not
    // a person) or 56 (no record) and answers null.
    Neighbor* GenericCallPersonRecord();
    int TryExpression(StackElem* frame, XPrimParam* params);
    int TryGrab(StackElem* frame, XPrimParam* params);
    int TryDrop(StackElem* frame, XPrimParam* params);
    int TryUpdate(StackElem* frame, XPrimParam* params);
    int TryRandom(StackElem* frame, XPrimParam* params);
    int TryBurn(StackElem* frame, XPrimParam* params);
    int TryTutorial(StackElem* frame, XPrimParam* params);
    int TryDistanceTo(StackElem* frame, XPrimParam* params);
    int TryDirectionTo(StackElem* frame, XPrimParam* params);
    int TryPushAction(StackElem* frame, XPrimParam* params);
    // True while a pie menu is being built or a tick runs the main tree.
    static bool IsAllowedToMakeActionString();
    // A menu item while a menu is being built; else, inside the tick, the
    // text of a person's current action; else nothing.
    void MakeNewActionString(const BString2& text, const short* stackValues, StackElem* frame, short flags,
                             unsigned int a, bool b);
    // Fills the dollar tokens of a player text in place. outPersonId and
    // outSelector receive what "$Neighbor" and the object tokens resolved;
    // placeholders stand in for names and amounts not known yet.
    void ParseUIString(BString2& text, StackElem* frame, short* outPersonId, ObjSelector** outSelector,
                       bool placeholders, bool gender);
    int TryFindFunctionalObject(StackElem* frame, XPrimParam* params);
    int TryTreeBreak(StackElem* frame, XPrimParam* params);
    int TryFindGoodLocation(StackElem* frame, XPrimParam* params);
    // With what it did, where the moved object ended and the relative
    // object's id.
    int TryFindGoodLocation(StackElem* frame, XPrimParam* params, TFGL_ACTIONS* action, FTilePt* pos, int* level,
                            short* relId);
    int TryKillObject(StackElem* frame, XPrimParam* params);
    // The killed id also goes to *killedId (the stack object's, this
    // object's or 0).
    int TryKillObject(StackElem* frame, XPrimParam* params, short* killedId);
    int TryIsPersonInArea(StackElem* frame, XPrimParam* params);
    int TryCallFunctionalTree(StackElem* frame, XPrimParam* params);
    // The lot the functional-object search works on; null for none. *failed
    // is set when reading the lot operand raised an error.
    LogicalLot* GetLotToWorkOn(const FindFunctionalObjectParam& param, bool* failed);
    cXObject* GetBestObjectFromLot(LogicalLot* lot, int scoreField, ObjEntryPoint entry);
    // 0.0 for a candidate that cannot serve, else at least 1.0.
    float GetObjectScore(cXObject* candidate, int scoreField, ObjEntryPoint entry);
    int TrySyncAudio(StackElem* frame, XPrimParam* params);
    int TryPlaySound(StackElem* frame, XPrimParam* params);
    int TryRelationship(StackElem* frame, XPrimParam* params);
    int TryBudget(StackElem* frame, XPrimParam* params);
    int TryCallNamedTree(StackElem* frame, XPrimParam* params);
    int TrySetCommodityDelta(StackElem* frame, XPrimParam* params);
    int TrySetToNext(StackElem* frame, XPrimParam* params);
    int TryTestObjectType(StackElem* frame, XPrimParam* params);
    int TryUserEvent(StackElem* frame, XPrimParam* params);
    int TryDialog(StackElem* frame, XPrimParam* params);
    // fromWalker: the dialog walker shows it, with placeholders for what the
    // tree would fill in.
    int TryDialog(StackElem* frame, XPrimParam* params, bool fromWalker);
    // String indexes of 255 become their temp plus 1.
    void RewriteDialogParamIndices(DialogParam& param);
    int TryListenForInput(StackElem* frame, XPrimParam* params);
    int TryCameraControl(StackElem* frame, XPrimParam* params);
    int TrySetBalloon(StackElem* frame, XPrimParam* params);
    int TryCreateObject(StackElem* frame, XPrimParam* params);
    int TryDropOnto(StackElem* frame, XPrimParam* params);
    int TryAnimate(StackElem* frame, XPrimParam* params);
    int TrySnap(StackElem* frame, XPrimParam* params);
    int TryKillSounds(StackElem* frame, XPrimParam* params);
    int TryNotifyStackObject(StackElem* frame, XPrimParam* params);
    int TryMakeActionString(StackElem* frame, XPrimParam* params);
    int TryPreloadObject(StackElem* frame, XPrimParam* params);
    int TryRoomEffect(StackElem* frame, XPrimParam* params);
    int TryCheckObject(StackElem* frame, XPrimParam* params);
    int TryAnimateObject(StackElem* frame, XPrimParam* params);
    int TryHUDCreate(StackElem* frame, XPrimParam* params);
    int TryHUDAddItem(StackElem* frame, XPrimParam* params);
    int TryHUDManage(StackElem* frame, XPrimParam* params);
    int TryParticleEffect(StackElem* frame, XPrimParam* params);
    int TryMemory(StackElem* frame, XPrimParam* params);
    int TryPassiveInfluence(StackElem* frame, XPrimParam* params);
    int TryWishesNotify(StackElem* frame, XPrimParam* params);
    int TryChangeWishesTree(StackElem* frame, XPrimParam* params);
    int TryCustomUI(StackElem* frame, XPrimParam* params);
    int TryLotTransition(StackElem* frame, XPrimParam* params);
    int TryInventory(StackElem* frame, XPrimParam* params);
    int TrySnapObject(StackElem* frame, XPrimParam* params);
    int TrySpawnMoodlet(StackElem* frame, XPrimParam* params);
    int TryCareerControl(StackElem* frame, XPrimParam* params);
    int TryFoodCooking(StackElem* frame, XPrimParam* params);
    int TryAddTreeAlarm(StackElem* frame, XPrimParam* params);
    int TryOpportunityControl(StackElem* frame, XPrimParam* params);
    int TrySocialization(StackElem* frame, XPrimParam* params);
    int TryHasLifetimeReward(StackElem* frame, XPrimParam* params);
    int TryOwnership(StackElem* frame, XPrimParam* params);
    // Balloons over objects and persons: `shown` is the object a group-7
    // balloon pictures, or null.
    int ShowBalloon(const SetBalloonParam& param, cXObject* shown);
    int ShowRandomConversationBalloon();
    // The person record a relationship target names; -1 with the tree
    // error raised when there is none.
    int GetNeighborFromRelationshipTarget(StackElem* frame, unsigned char kind, unsigned char data,
                                          unsigned char byRecordId, Neighbor** out);

    // A recipe's ingredients in a person's inventories: found, priced when
    // missing, and taken out. The town, which holds the inventories, defines
    // these; only its primitives call them. A slot's quality goes to temp
    // (slot).
    struct IngredientFind
    {
        InventoryItems* inventory = nullptr;
        InventoryItem* item = nullptr;
    };
    IngredientFind CheckIngredient(const ERQRow& type, const ERQRow& token, short* cost, short* chosenIds,
                                   InventoryItems* first, InventoryItems* second, InventoryItems* third, int slot,
                                   bool* found);
    short CostOfRecipe(Neighbor* record, const ERQRow& recipe);
    bool RemoveAndGetIngredientQuality(Neighbor* record, FoodCookingParam& param, const FoodResultTable& table);
    static void RemoveItemFromInventory(InventoryItems* inventory, const InventoryItem* item);
    int FillIngredients(Neighbor* record, short* chosenIds, const ERQRow& recipe, InventoryItems* first,
                        InventoryItems* second, InventoryItems* third, short* cost);

    // Virtual operations with their base behaviour. Those of the life cycle,
    // placement, containment, interactions, damage and saving do nothing and
    // refuse until those parts of the class arrive.
    virtual void PostInit() {}
    virtual ITavInstance* AllocInstance(int levelOfDetail);
    virtual void RegisterInstance(ITavInstance* instance);
    virtual void SetInstance(ITavInstance* instance);
    virtual void UnRegisterInstance(ITavInstance* instance);
    virtual void DestroyInstance();
    virtual void CleanupForDelete();
    // A box at the object in its debug colour.
    virtual void DebugDraw(ERC* rc);
    // Red, green, blue and alpha in the four bytes from the top.
    virtual unsigned int GetDebugDrawColor() { return 0x00FF0001u; }
    // Requests of the game's house-transition record: kind 2 the main
    // menu, 3 a pending transition, 5 a change to the house, any other a
    // reload of house 1.
    virtual void TransitionToNewHouse(short house, short kind, short);
    // Kind 5 only: the persons named by temps 0 to 5 go along to the house.
    void TransitionToLot(short house, short kind, short transitionId);
    virtual void Cleanup(cXObject* who);
    // Pushes tree `tree` of the other object's behaviour on this machine
    // with the other object as its stack object.
    virtual bool GosubObjectTree(cXObject* other, short* params, short tree, bool unused, bool interaction);
    virtual void JustBorn();
    virtual void DayPassed();
    using TreeTav::Initialize;
    virtual void Initialize();
    using TreeTav::Reset;
    virtual void Reset(bool runMain);
    // After the object was read from a save; the second argument is the kind
    // of entry into the house.
    virtual void PostLoad(int version, int transition);
    virtual int CalcArmorAgainstDamage(const Weather::DamageEvent& event, Weather::Armor& armour);
    virtual void Turn(int steps);
    virtual bool Pickup();
    virtual bool CanPlace(const FTilePt& loc, int level, cXObject* container, int slot);
    virtual bool Place(const FTilePt& loc, int level, cXObject* container, int slot);
    virtual bool UserCanPlace(const FTilePt& loc, int level, cXObject* container, int slot);
    virtual bool UserPlace(const FTilePt& loc, int level, cXObject* container, int slot);
    virtual bool UserCanPickup();
    virtual bool UserPickup(bool);
    virtual bool UserCanDelete();
    // The lot under the object now; it leaves the map of the lot it was on.
    virtual int UpdateAndRegisterLot(EVec3 oldPosition, bool force);
    // The footprint the object would have standing at loc.
    virtual void ComputeRect(const FTilePt& loc, FTileRect* rect);
    // Whether the object offers any interaction; cached and refreshed every
    // 10 to 25 frames.
    virtual bool HasInteractions();
    // Half the worth of a broken object.
    virtual int GetCurrentValue();
    virtual bool IsInteractionTile(bool mustBeInWorld);
    // The object's save record. Reading with adoptStoredSizes takes the
    // stored sizes of the attribute and object arrays (a kind that stands in
    // for a missing one); without it, stored entries beyond the kind's sizes
    // are dropped.
    virtual void ReconStream(ReconBuffer* buffer, int version, bool adoptStoredSizes);
    // The record's leading rectangle, location and level.
    void ReconHeader(ReconBuffer* buffer);
    void ReconSlots(ReconBuffer* buffer);
    // Saves from these versions on carry the animation-forward target and
    // the inventory.
    static constexpr int kAnimForwardVersion = 139;
    static constexpr int kInventoryVersion = 191;
    virtual bool IsLocationRoutable(const FTilePt& loc, int level);
    virtual float GetStreamingRadius() { return 0.0f; }
    virtual float GetDebugDrawRadius() { return 0.3f; }
    virtual SpriteSlot* GetSpriteSlot();
    virtual SpriteSlot* GetSpriteSlot(unsigned int n);
    virtual void PreSave() {}
    virtual bool IsPartOfMe(cXObject* other) { return other == this; }
    virtual void ForceLocation() {}
    virtual bool ContainsData(int field) { return mData.Contains(field); }
    virtual FTilePt GetAverageLocation() { return mLocation; }
    virtual FTilePt GetNearestLocation(const FTilePt&) { return GetAverageLocation(); }
    virtual bool IsReallyMultiTile() { return false; }
    virtual cXObject* GetLeadObject() { return this; }
    virtual bool CanBurn() { return (GetData(kFieldAbilityFlags) & 0x20) != 0; }
    bool IsPerson() const override { return false; }
    cXObject* AsXObject() override { return this; }
    // The person this object is; null for any other object. Unlike
    // IsPerson, which a stand-in may answer for itself, only the person
    // class answers it.
    virtual cXPerson* AsPerson() { return nullptr; }
    virtual const cXPerson* AsPerson() const { return nullptr; }
    virtual bool CanDestroy();
    virtual bool IsVehicle() const { return false; }
    virtual bool IsShell() const { return false; }
    virtual bool IsSwimmingPool() const { return false; }
    virtual bool IsBaby() const { return false; }
    virtual bool IsInteractableInWater() { return IsKitesurf() || IsPerson(); }
    virtual unsigned char GetColorIndex() { return static_cast<unsigned char>(GetData(kFieldColorIndex) & 0xFF); }
    virtual void SetColorIndex(unsigned char index) { SetData(kFieldColorIndex, index); }
    virtual void GetNumTiles(int& x, int& y)
    {
        x = 1;
        y = 1;
    }
    virtual bool HaveGraphicsBeenTagged();
    virtual void TagGraphicsField() { mGraphicsTagged = true; }
    virtual unsigned int ReconType() const { return kReconType; }
    virtual void ProcessDialogValue() {}

    // The kind.
    ObjSelector* GetSelector() const { return mpSelector; }
    // The definition; invalid without a selector.
    ObjDefinition GetDef() const;
    // Through the kind's footprint override while a tree holds one.
    short GetDefField(unsigned int offset) const;
    short GetType() const { return GetDefField(ObjDefinition::kTypeOffset); }
    short GetStyle() const { return GetDefField(ObjDefinition::kStyleOffset); }
    short GetHeight() const { return GetDefField(ObjDefinition::kHeightOffset); }
    short GetBuildModeType() const;
    bool IsFromCatalog() const;
    const char* GetName() const;
    ObjectFolder* GetFolder() const;
    short GetTreeID(int entry) const;

    // Type predicates.
    bool IsStructure() const { return GetType() == kTypeStructure; }
    bool IsPortal() const { return GetType() == kTypePortal; }
    bool IsRoof() const { return GetType() == kTypeRoof; }
    bool IsHutObject() const { return GetType() == kTypeHut; }
    bool IsDoor() const { return IsPortal() && GetHeight() == 2 && GetTreeID(15) != 0; }
    bool IsGate() const { return IsPortal() && GetHeight() == 1 && GetTreeID(15) != 0; }
    bool IsWindow() const { return IsPortal() && GetTreeID(15) == 0; }
    bool IsHugeObject() const { return GetGUID() == 0x591A0E25u; }
    bool IsKitesurf() const { return GetGUID() == 0xB3593868u; }
    bool IsPuddleOrAshPileObject() const { return GetGUID() == 0x3E7470F6u || GetGUID() == 0x63416BA1u; }
    bool IsTrashPile() const { return GetGUID() == 0x7F907075u; }
    bool IsTVObject() const;
    bool IsChair() const { return GetTreeID(26) != 0; }
    bool RequiresWallAdjacency() const { return GetTreeID(6) != 0; }

    // Data fields.
    void SetData(int field, short value) { mData.WriteVar(field, value); }
    OrvikVariableSet& GetVariables() { return mData; }
    short GetLevel() const { return GetData(kFieldLevel); }
    void SetLevel(short level) { SetData(kFieldLevel, level); }
    short GetDirection() const { return GetData(kFieldDirection); }
    unsigned short GetFlags() const { return static_cast<unsigned short>(GetData(kFieldFlags)); }
    bool HasZeroExtent() const { return (GetFlags() & kFlagZeroExtent) != 0; }
    bool CanIntersectPeople() const
    {
        return HasZeroExtent() ? (GetFlags() & kFlagBlocksPeople) == 0 : (GetFlags() & kFlagPeopleMayPass) != 0;
    }
    bool IsOccupied() const { return (GetFlags() & kFlagOccupied) != 0; }
    bool IsBurning() const { return (GetFlags() & kFlagBurning) != 0; }
    bool IsBeingKilled() const { return (GetFlags() & kFlagBeingKilled) != 0; }
    bool IsFireproof() const { return (GetFlags() & kFlagFireproof) != 0; }
    bool IsBroken() const { return GetData(kFieldBroken) != 0; }
    bool IsDirty() const { return GetData(kFieldDirtiness) < -60; }
    bool CanBePicked() const { return (GetData(kFieldUserFlags) & 0x2) != 0; }
    bool WaterSurfacePlacement() const { return (GetData(kFieldPlacementFlags) & 0x80) != 0; }
    bool CanContributeLight() const { return (GetData(kFieldAbilityFlags) & 0x400) != 0; }
    short GetLightingContribution() const { return GetData(kFieldLightingContribution); }
    short GetObjectLightSource() const { return GetData(kFieldLightSource); }
    bool GetWasPlacedByPlayer() const { return (GetFlags() & kFlagPlacedByPlayer) != 0; }
    void SetWasPlacedByPlayer(bool on) { SetFlag(kFieldFlags, kFlagPlacedByPlayer, on); }
    void SetIsBurning(bool on) { SetFlag(kFieldFlags, kFlagBurning, on); }
    void SetBeingKilled(bool on) { SetFlag(kFieldFlags, kFlagBeingKilled, on); }
    void SetCanBurn(bool on) { SetFlag(kFieldAbilityFlags, 0x20, on); }

    // Attributes and temporaries.
    void SetAttr(int index, short value);
    int CountAttributes() const { return static_cast<int>(mAttributes.size()); }
    int CountSemiAttributes() const { return static_cast<int>(mSemiAttributes.size()); }
    short GetSemiAttr(int index) const;
    void SetSemiAttr(int index, short value);
    short GetStaticAttr(int index) const;
    void SetStaticAttr(int index, short value);
    short GetTemp(int index) const { return index >= 0 && index < kTempCount ? mTemps[index] : 0; }
    void SetTemp(int index, short value)
    {
        if (index >= 0 && index < kTempCount)
            mTemps[index] = value;
    }
    short* GetTemps() { return mTemps; }
    std::vector<short>& GetObjectArray() { return mObjectArray; }

    // Identity and place.
    void SetID(short id) { mID = id; }
    void SetNext(cXObject* next) { mpNext = next; }
    cXObject* GetNextObject() const { return mpNext; }
    void SetLocation(const FTilePt& location) { mLocation = location; }
    void GetLocation(FTilePt* out) const { *out = mLocation; }
    CTilePt GetCTilePt() const { return CTilePt(mLocation, GetLevel()); }
    // Both whole-tile coordinates at least 1.
    bool IsInWorld() const { return (mLocation.x >> 4) > 0 && (mLocation.y >> 4) > 0; }
    // The position in TILE order: (tile x, tile y, elevation in tiles), the
    // order lot bounds, lot lookups and routes here take, the same as
    // FTilePt::ToWorldSpace3Inverted. Not the presentation's world order
    // (y, x) of FTilePt::ToWorldSpace3: where a caller is told to exchange
    // the two ground coordinates of an object position before a lot or
    // waypoint lookup, this order already is the exchanged one.
    EVec3 GetLocationVec() const;
    // The same position in the presentation's world order (tile y, tile x,
    // elevation), as FTilePt::ToWorldSpace3 gives it.
    EVec3 GetLocationVecWorldOrder() const;
    float GetElevation() const { return mElevation; }
    void SetElevation(float elevation) { mElevation = elevation; }
    const FTileRect& GetRect() const { return mRect; }

    // Misc and cursor flags.
    void SetMiscFlag(unsigned int flag, bool on) { mMiscFlags = on ? mMiscFlags | flag : mMiscFlags & ~flag; }
    bool GetMiscFlag(unsigned int flag) const { return (mMiscFlags & flag) != 0; }
    // In every part of a group that does not grow at run time.
    void SetHilite(int index);
    int GetHilite() const { return static_cast<int>(mMiscFlags & kMiscHiliteMask); }
    unsigned short GetCurFlags() const { return mCurFlags; }
    void SetCurFlags(unsigned short flags) { mCurFlags = flags; }

    // Partners and dialogs.
    void SetAnimForwardTarget(short id) { mAnimForwardTarget = id; }
    // The target while it exists and is a person.
    cXObject* GetAnimForwardPerson() const;
    cXObject* GetSyncObject() const { return mpSyncObject; }
    void ClearSyncObject() { mpSyncObject = nullptr; }
    bool WaitingForSync() const { return mWaitingForSync; }
    // The handshake of a joint start: each side names its partner through
    // an operand and asks until the partner named it back, or until three
    // seconds have passed. The answers are primitive results.
    bool SetSyncObject(signed char operand, cXObject* stackObject);
    int SyncObjectIsReady(signed char operand, float* elapsed);
    int SyncObjectIsReady(float* elapsed);
    float GetSyncWait() const { return mSyncWait; }
    void InitDialog();
    // Autonomy's candidates among the object's interactions for a need:
    // each that scores and is available goes to the person's autonomy.
    bool PoolInteractions(cXObject* person, unsigned int commodity);
    bool HasInteractionForCommodity(cXObject* person, unsigned int commodity);
    // The part of a group that answers for this one's interactions.
    cXObject* GetInteractionLeaderObject();
    void SetDialogValue(int value) { mDialogValue = value; }
    void SetDialogType(int type) { mDialogType = type; }
    int GetDialogValue() const { return mDialogValue; }
    // The value only for the dialog type stored with it; -1 otherwise.
    int GetDialogValue(int type) const { return type == mDialogType ? mDialogValue : -1; }
    InventoryItems* GetInventory() const { return mpInventory; }
    bool IsInitDone() const { return mInitDone && mpSelector && mID != 0; }
    bool IsReleased() const { return mReleased; }
    // A directly controlled person skips the tile-flag test of placement.
    void SetDirectControl(bool on) { mDirectControl = on; }
    bool GetDirectControl() const { return mDirectControl; }
    int GetObjectSlotCount() const { return CountObjectSlots(); }

    // Life cycle.
    // Runs the entry point's tree to its end; 0 when the kind has none.
    int RunTree(int entry, short param, short* params);
    // The named tree of the behaviour as a check tree; 0 when it has none.
    int RunTree(Behavior* behavior, short argument, const char* name, short* params);
    void RunTree(ObjEntryPoint entry, short argument, short* params) override
    {
        RunTree(static_cast<int>(entry), argument, params);
    }
    void UpdateAge();
    void ApplyDepreciation() override;
    void ClearAttributes();
    void HandleError() override;
    // The only way an object may end.
    void DestroyObject();
    ITavInstance* GetITavInstance() override { return mpInstance; }
    // The word kept beside the display instance; the displayed lot updates a
    // spawned person's animator only while it is 0. Nothing sets it yet.
    unsigned int GetInstanceWord() const { return mInstanceWord; }

    // Containment: element 0 of the object slots is the link to the object
    // stacked on this one, elements 1..N the containment slots.
    int CountObjectSlots() const { return mObjectSlots.empty() ? 0 : static_cast<int>(mObjectSlots.size()) - 1; }
    int HierCountSlots() const { return static_cast<int>(mObjectSlots.size()); }
    // Every hierarchy slot at once: a walk over them reads the size once.
    const std::vector<ObjectSlot>& HierSlots() const { return mObjectSlots; }
    void HierSetSite(const HierarchySite* site);
    void HierSever();
    void HierGetSite(HierarchySite* site);
    static cXObject* HierGetObject(const HierarchySite* site);
    cXObject* HierGetParent() const;
    cXObject* HierGetChild(int index) const;
    // Slot 0 of the hierarchy links the next object on the same site; the
    // others are the object slots. Null outside them.
    ObjectSlot* GetHierarchySlot(int index)
    {
        return index >= 0 && index < HierCountSlots() ? &mObjectSlots[static_cast<std::size_t>(index)] : nullptr;
    }
    void Place(PlacementSpec* spec);
    void GetPlacementSpec(PlacementSpec* spec);
    void GetPlacementInfo(FTilePt* location, int* level, cXObject** container, short* slot, bool* inWorld);
    cXObject* GetNextObjectSibling() const { return HierGetChild(0); }
    cXObject* GetPrevObjectSibling() const;
    cXObject* GetContainer() const;
    bool IsContained();
    short GetContainerID();
    int GetContainedSlotNum();
    ObjectSlot* GetObjectSlot(int slot);
    const ObjectSlot* GetObjectSlot(int slot) const;
    cXObject* GetContainedObject(int slot) const;
    // The tile of the object is in the registry's world.
    bool IsTileInBounds() const;

    // Slots.
    void LoadSlots();
    int GetNumRoutingSlots() const;
    const RoutingSlot* GetRoutingSlot(int index) const;
    void SetRoutingSlot(int index, const RoutingSlot& slot);
    void ExtractContainedTavs();
    void TavObjectPlaced(cXObject* object, ITavInstance* instance);
    // Beds: how many sleeping places there are and are free, whether one
    // holds the record's person; the first free place, or null.
    cXObject* GetBedAvailability(int& free, int& total, bool& mine, const Neighbor* neighbor);
    // False only for a part of a group whose definition gives it a positive
    // lead value.
    bool IsInteractionLeader() const;
    // Whether autonomy may pick this object: it must lead its interactions
    // and offer one that is neither manual-only nor debug-only.
    bool CanChooseAutonomously() const;
    // Runs on its own, whoever is around.
    bool TavIndependent() const { return GetData(kFieldIndependent) != 0; }
    // Mirrors the two answers above into the registry's status word.
    void UpdateTavFlags();

    // Placement tests. A refusal leaves its reason in gPlacementError and,
    // for a collision, the object in the way in gPlacementConflict.
    int GetTileWidth() const;
    bool TestPlace(PlacementSpec* spec, bool peopleBlock);
    bool TestIntersection(FTilePt& loc, int level, bool peopleBlock);
    bool CanPlaceSingleTile(const FTilePt& loc, int level, cXObject* container, int slot, bool peopleBlock);
    bool IsDeletedByEvict();
    bool TestHomeParkingLotsConsistency();
    // The wall segment a zero-extent object stands against, turned by its
    // facing; 0 for none.
    unsigned int GetRequiredSegment() const;
    void SetRect(const FTileRect& rect) { mRect = rect; }
    // The root object the registry keeps for the tile, and walking up from
    // it, the first object people cannot pass (or the last door met).
    static cXObject* GetRootObject(const FTilePt& loc, int level);
    static cXObject* GetObstacleAtLocation(const FTilePt& loc, int level, bool wantDoor);
    // The nearest tile, walking out from the start, that passes the filters
    // and the object's placement test; the result is the tile's centre.
    bool FindGoodLocation(const FindGoodLocationParams& params, FTilePt* result);
    bool RefusesTile(const FindGoodLocationParams& params, const CTilePt& tile, int targetRoom);
    // What persons add to the placement tests.
    virtual bool IsGhost() const { return false; }
    // A person follows the room it stands in; other objects need not.
    virtual void UpdateCurrentRoom() {}
    virtual short GetPersonDataField(int) const { return 0; }
    virtual cXObject* IgnoringObject() const { return nullptr; }
    // A new route forgets what the person's last search let it walk through.
    virtual void ClearIgnoringObject() {}

    // Location and facing.
    void SetLocation(const FTilePt& loc, int level);
    void UpdateLastElevationHit();
    float GetLastElevationHit() const { return mLastElevationHit; }
    void UpdateChairFacing();
    // On the root object of that tile.
    static void UpdateChairFacing(int x, int y, int level);
    void UpdateWallAdjacency();
    int GetWallPlacementFlags() const { return GetData(13); }
    unsigned int GetWallBlockFlags() const;
    static unsigned int GetWallBlockFlagsAtTile(const CTilePt& tile, int facing);
    // A wall stands in the way of a step between two neighbouring tiles.
    static bool IsWallBlockInDirection(CTilePt& from, CTilePt& to);
    virtual bool ShouldIgnoreRooms();
    static float ApproxSqrt(float x);
    // In tiles.
    float CalcShortDistance(const cXObject* other) const;
    float CalcShortDistance(const FTilePt* point) const;
    float CalcShortDistanceIn16thsOfTiles(cXObject* other);
    EVec3 GetDirectionVector() const;
    int GetReverseDirection() const { return (GetDirection() + 4) % 8; }

    // Snapping and dropping. Moves this object to a place given by a point,
    // a level and, for a slot, the target and its slot; 1 placed, 0
    // refused with the reason in gPlacementError, -1 a tree error.
    int TrySnap(const FTilePt& destination, int level, cXObject* target, int targetSlot, bool ignoreRooms, int facing,
                bool wallTest);
    // A direction step of -8 or more as a facing from 0 to 7.
    static short WrapDirection(int direction);
    // Puts what this object holds down one tile in front of it.
    int TryDrop();
    TreeTav::ActionResult HandleBreakpoint(StackElem* frame, BehaviorNode* node) override;
    // What a person brings to snapping, dropping and the door test; a plain
    // object has no animator, never steps aside and stands on no surface.
    // The object's own animation controller: a person's is its animator's;
    // other objects have none yet.
    // An object's own controller belongs to its display model, which hands
    // it over while it lives; persons answer their animator's.
    virtual EAnimController* GetAnimController() { return mpAnimController; }
    void SetAnimController(EAnimController* controller) { mpAnimController = controller; }
    // The word beside the display-instance link; non-zero makes what the
    // object holds follow it. Nothing sets it yet.
    unsigned int GetMarkerWord() const { return mMarkerWord; }
    void SetMarkerWord(unsigned int word) { mMarkerWord = word; }
    virtual float GetAnimatorZRotation() { return 0.0f; }
    virtual void BlendAnimatorMove(float /*dx*/, float /*dy*/, float /*dfacing*/) {}
    // The animator is reset, or snapped to the grid, and then takes the
    // person's direction.
    virtual void ResetAnimatorToDirection() {}
    virtual void SnapAnimatorToGrid() {}
    // The outfit a person's animator remembers, kept around a clean-up, and
    // the animator's particle effects (1 when one started).
    virtual int GetAnimatorLastCostume() { return 0; }
    virtual void SetAnimatorLastCostume(int) {}
    virtual int StartAnimatorParticleEffect(unsigned int, unsigned int) { return 0; }
    virtual bool MoveOutOfWay(cXObject* /*asker*/) { return false; }
    virtual int GetCurrentSurfaceType() { return 0; }
    virtual bool IsPrimaryTav(int) { return false; }
    virtual void SetIdleLoopCount(short) {}
    // The portal on the other side of a door; null for any other object.
    virtual cXObject* GetPortalOtherSide() { return nullptr; }
    // A person's routes; other objects follow none.
    virtual void InvalidateRoutes() {}
    virtual void ClearRouteStack() {}
    // A person's animator turns to the person's direction; a plain object
    // has no animator.
    virtual void TurnAnimatorToDirection() {}

    // Worth, room score and weather.
    void CalcRoomScoreImpact();
    void ApplyDamage(const Weather::DamageEvent& event, int level) override;
    // The catalogue entry that names the object; the object keeps the last
    // one it made and releases it with the next call or at its end.
    CatalogResource* GetObjectCatalogResource();
    CatalogResource* GetCachedObjectCatalogResource() const { return mpCatalogResource; }
    void ClearCachedObjectCatalogResource();
    BString2 GetObjectCatalogShortName(bool gender);
    // Highlights and animation flags.
    void SetHighlight(unsigned short bits, bool on);
    void SetPlacementError(bool on) { SetHighlight(4, on); }
    void SetObjAnimFlag(unsigned short flag, bool on) { SetFlag(kFieldAnimFlags, flag, on); }
    bool GetObjAnimFlag(unsigned short flag) const { return (GetData(kFieldAnimFlags) & flag) != 0; }
    // Where the presentation layer shows the object.
    virtual EVec3 GetObjectPosition();
    EBound3 GetObjectBoundingBox();
    // Debug drawing.
    EMat4 BuildDebugDrawMatrix();
    void DrawFrontVector(ERC* rc);
    // The wall calls of the trees.
    int MultiTileWallExclude(StackElem* frame);
    int SetWallStyle();

    // Through the registry.
    static cXObject* GetObjectFromID(short id);
    int GetIdleStatus() const;
    void SetIdleStatus(int count);
    // Wakes a sleeping object through the registry's idle bookkeeping.
    void ClearIdleStatus();
    void EnableTav(bool on);

    // Class statics.
    static const int sXDirTable[9];
    static const int sYDirTable[9];
    static int gPersonWidth;
    static bool sFreeWill;
    static bool sFreeWillClassic;
    static BString2 sLastUserTypedName;
    // The camera animation being loaded for a shot; 0 when none.
    static unsigned int sCameraAnimPending;
    // Modal answers: every window or screen a tree waits on shares one
    // pending answer (kNoDialogAnswer while none has come) and one flag that
    // says a modal window is up. A primitive that puts one up calls
    // WaitForModalAnswer and returns what it answers; when its node runs
    // again it finds IsDialogAnswerPending and calls TakeDialogAnswer.
    static constexpr short kNoDialogAnswer = 4;
    static bool sbModalDialogDisplayed;
    static short overrideDialogReturnCode;
    static int gPlacementError;
    static cXObject* gPlacementConflict;

    static void SetFreeWill(bool on);
    static void SetFreeWillClassic(bool on);
    static bool GetFreeWill() { return sFreeWill; }
    // Called by the interface when a modal window or screen ends; ignored
    // unless one is up, and answers 0 and 1 take it down.
    static void SetOverrideDialogReturnCode(int code);
    static bool IsDialogAnswerPending() { return overrideDialogReturnCode != kNoDialogAnswer; }
    // Marks a modal window as up and answers kPrimStop, so that the node
    // runs again when its tree next runs.
    static int WaitForModalAnswer();
    // The delivered answer code; the pending answer is cleared.
    static short TakeDialogAnswer();
    static short GetGlobalInitTreeID() { return 271; }
    static short GetGlobalMainTreeID() { return 391; }
    static int GetPersonWidth() { return gPersonWidth; }

protected:
    void ResetSync();
    void SetFlag(int field, unsigned short bit, bool on)
    {
        const unsigned short value = static_cast<unsigned short>(GetData(field));
        SetData(field, static_cast<short>(on ? value | bit : value & ~bit));
    }

    // Members in declared order; those the object core does not read yet
    // belong to the life cycle, interactions and render parts of the class.
    unsigned char mByte = 0;
    std::vector<short> mAttributes;
    std::vector<short> mSemiAttributes;
    std::vector<short> mStaticAttributes;
    std::vector<short> mObjectArray;
    std::vector<ObjectSlot> mObjectSlots;
    std::vector<RoutingSlot> mRoutingSlots;
    std::vector<SpriteSlot> mSpriteSlots;
    ITavInstance* mpInstance = nullptr;
    unsigned int mInstanceWord = 0;
    short mAnimForwardTarget = 0;
    short mTemps[kTempCount] = {};
    OrvikVariableSet mData;
    cXObject* mpNext = nullptr;
    RelMatrix* mpRelMatrix = nullptr;
    short mID = 0;
    FTilePt mLocation{-16, -16};
    float mElevation = kNoElevation;
    float mLastElevationHit = 0.0f;
    FTileRect mRect;
    unsigned int mMiscFlags = kMiscConstructed;
    ObjSelector* mpSelector = nullptr;
    unsigned short mCurFlags = 0;
    bool mDirectControl = false;
    cXObject* mpSyncObject = nullptr;
    EAnimController* mpAnimController = nullptr;
    unsigned int mMarkerWord = 0;
    float mSyncWait = 0.0f;
    bool mWaitingForSync = false;
    int mSyncStartFrame = 0;
    bool mGraphicsTagged = false;
    CatalogResource* mpCatalogResource = nullptr;
    // The cached entry was made for this object alone and is released here.
    bool mOwnsCatalogResource = false;
    int mNextInteractionsCheck = 0;
    bool mHasInteractions = false;
    bool mInitDone = false;
    InventoryItems* mpInventory = nullptr;
    int mDialogValue = 0;
    int mDialogType = 0;
    EResource* mpDataset = nullptr;
    EResource* mpTvChannels = nullptr;
    bool mReleased = false;
};

// The person an object is; null for any other object and for none. What a
// dynamic_cast to the person class answers, asked of the object itself.
inline cXPerson* PersonCast(cXObject* object)
{
    return object ? object->AsPerson() : nullptr;
}
inline const cXPerson* PersonCast(const cXObject* object)
{
    return object ? object->AsPerson() : nullptr;
}
inline cXPerson* PersonCast(SimObject* object)
{
    return PersonCast(object ? object->AsXObject() : nullptr);
}
