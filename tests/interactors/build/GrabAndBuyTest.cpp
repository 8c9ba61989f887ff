/*
 * Runs the grab and place tools against the build lot through a BuyScreen and checks funds,
 * standing objects, the undo record and the notifications after their commands. A typical test
 * starts a tool, moves the cursor with MoveTo, which also gives the object in hand a display
 * instance, and then sends commands with Press. The undo record is static and the family, host and
 * screen are shared by the passes of a loop, so tests set or clear what they check before they
 * act. A tool is started and stopped by a request that the manager's next Update applies.
 */
#include "engine/core/EEngine.h"
#include "interactors/build/GrabManipulator.h"
#include "interactors/build/PlaceManipulator.h"
#include "presentation/camera/CameraDirector.h"
#include "presentation/camera/ETavsCam.h"
#include "presentation/camera/TavsCameraParameters.h"
#include "presentation/house/ITavInstance.h"
#include "tests/interactors/build/BuyScreen.h"
#include "tests/support/BuildLot.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace InteractorModule;
using buildlot::BuildLot;
using buyscreen::BuyScreen;

namespace
{

using Record = UndoRedoCommand;

// These must equal the decimal guids in kPricedKinds, since JSON has no hex numbers: 0x2700 is
// 9984, 0x2800 is 10240 and 0x2900 is 10496. Change both together.
enum Priced : unsigned int
{
    kLamp = 0x2700,
    kPiano = 0x2800,
    kSofa = 0x2900,
};

// A lamp of 300, a piano dearer than the household, a sofa of half its funds.
const char* kPricedKinds = R"(,
    {"name": "lamp", "definitions": [{"id": 1, "guid": 9984, "price": 300}]},
    {"name": "piano", "definitions": [{"id": 1, "guid": 10240, "price": 1500}]},
    {"name": "sofa", "definitions": [{"id": 1, "guid": 10496, "price": 500}]})";

// The lot's fire code: each object of the kinds above adds its share.
class CountingMarshall : public InteractorModule::FireCodeCheck
{
public:
    float GetCompositeFireValue() override { return share * static_cast<float>(placed()); }
    void UpdateFireCode() override { ++updates; }
    float share = 0.0f;
    int updates = 0;
    // Must be set before a tool can ask for the fire value, because calling an empty std::function
    // throws.
    std::function<int()> placed;
};

class GrabAndBuy : public BuildLot
{
protected:
    GrabAndBuy() : BuildLot(kPricedKinds)
    {
        // _dt is global, so it is saved here and put back in the destructor; later tests would
        // otherwise run with this frame time.
        savedDt_ = _dt;
        _dt = 1.0f / 60.0f;
        savedParams_ = *camera.GetParamsRecord();
        const EVec3 target(8.0f, 8.0f, 0.0f);
        camera.SetPos(target + EVec3(0.0f, -10.0f, 8.0f), target, EVec3(0.0f, 0.0f, 1.0f));
        camera.SetTarget(target);
        camera.UpdateWin();
        CameraManager::GetSingleton()->SetCamera(&camera);
        screen = std::make_unique<BuyScreen>();
    }
    ~GrabAndBuy() override
    {
        // The screen goes first because its destructor shuts the tools down, and they may still
        // hold an object of the registry. The objects are killed next, while the display instances
        // they point to, which are members, still exist.
        screen.reset();
        registry.KillAllObjects();
        CameraManager::GetSingleton()->SetCamera(nullptr);
        *camera.GetParamsRecord() = savedParams_;
        _dt = savedDt_;
    }

    // What the streaming gives an object near the camera: a display
    // instance, without which the buy tool places nothing.
    void Stream(cXObject* object)
    {
        // Null comes from MoveTo when nothing is in hand. An object that already has an instance
        // keeps it, so repeated moves add none.
        if (!object || object->GetITavInstance())
            return;
        // The fixture owns the instance and the object gets only the raw pointer; the unique_ptr
        // keeps its address steady when the vector grows.
        instances_.push_back(std::make_unique<ITavInstance>());
        object->SetInstance(instances_.back().get());
    }
    // The cursor over a tile, the object in hand following it.
    template <class Tool>
    void MoveTo(Tool& tool, int x, int y)
    {
        // Adding 0.5 aims at the tile's middle: tile (9, 3) gives (9.5, 3.5). The order is world x
        // first, while Centre and PutDown take the lot grid's first axis, world y, first, so
        // MoveTo 9, 3 ends at Centre(3, 9).
        tool.SetPosition(EVec3(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, 0.0f));
        tool.OnCommandUpdate(29, -2000.0f);
        tool.Update(1.0f / 60.0f);
        Stream(tool.GetPlacementObject().GetObject());
    }
    // A press of a command as the input session reports it, a frame apart.
    static void Press(Interactor& tool, InteractorCommand command)
    {
        ++_framecount;
        tool.OnCommandPressed(command, 1.0f);
        tool.OnCommandReleased(command);
    }
    std::vector<cXObject*> Standing(unsigned int guid)
    {
        // A list made beforehand lets a caller kill the objects while it loops, without walking
        // the registry's chain through a dead one. A carried object counts too once a move has
        // stood it in the world.
        std::vector<cXObject*> out;
        for (cXObject* each = registry.GetFirstXObject(); each; each = each->GetNextObject())
            if (each->GetGUID() == guid && each->IsInWorld())
                out.push_back(each);
        return out;
    }

    ETavsCam camera;
    std::unique_ptr<BuyScreen> screen;

private:
    float savedDt_ = 0.0f;
    TavsCameraParameters savedParams_;
    std::vector<std::unique_ptr<ITavInstance>> instances_;
};

TEST_F(GrabAndBuy, EachPurchaseChargesTheHouseholdAndOffersTheNextCopyWhileItCanPay)
{
    const struct
    {
        const char* name;
        unsigned int guid;
        bool free;
        // Fire value reported with one object counted. At 0.98 the lamp is still placed but
        // fireCodeOk is false; the next test has 0.9 still below the limit.
        float fire;
        // Funds after the purchase: 1000 - 300 = 700, and the piano of 1500 stops at 0 instead of
        // going to -500.
        int funds;
        bool canAfford;
        // Judged on what is left after paying: the sofa leaves 500, equal to its price, and that
        // still counts as enough for another.
        bool canAffordAnother;
        bool fireCodeOk;
    } cases[] = {
        {"300 of 1000", kLamp, false, 0.0f, 700, true, true, true},
        {"dearer than the funds: placed, and the funds end at 0", kPiano, false, 0.0f, 0, false, false, true},
        {"half the funds: the second would not be paid", kSofa, false, 0.0f, 500, true, true, true},
        {"free items", kPiano, true, 0.0f, 1000, true, true, true},
        {"free items at the fire limit", kLamp, true, 0.98f, 1000, true, true, false},
    };
    SelectPerson();
    for (const auto& c : cases)
    {
        family.SetFunds(1000, nullptr);
        host.options.clear();
        if (c.free)
            host.options.emplace_back("enable_free_items");
        screen->heard.clear();
        CountingMarshall marshall;
        // A fixed count, apart from the lot: 1 when the case has a fire value, so share times
        // count is just c.fire.
        marshall.placed = [fire = c.fire] { return fire > 0.0f ? 1 : 0; };
        marshall.share = c.fire;
        PlaceManipulator* buy = screen->Buy(c.guid, &marshall);
        ASSERT_NE(buy, nullptr) << c.name;
        ASSERT_TRUE(buy->HasObjectInHand()) << c.name;
        MoveTo(*buy, 9, 3);
        // Fetched before the press, because afterwards the hand is empty or holds the next copy.
        cXObject* bought = buy->GetPlacementObject().GetObject();
        Press(*buy, 0);

        EXPECT_EQ(family.GetFunds(), c.funds) << c.name;
        ASSERT_EQ(Standing(c.guid).size(), 1u) << c.name;
        EXPECT_TRUE(bought->GetWasPlacedByPlayer()) << c.name;
        ASSERT_EQ(screen->States(), (std::vector<int>{kNotifyToolStarted, kNotifySuccess})) << c.name;
        const buyscreen::Heard& placed = screen->heard.back();
        EXPECT_EQ(placed.object, bought) << c.name;
        EXPECT_EQ(placed.guid, c.guid) << c.name;
        EXPECT_EQ(placed.canAfford, c.canAfford) << c.name;
        EXPECT_EQ(placed.canAffordAnother, c.canAffordAnother) << c.name;
        EXPECT_EQ(placed.fireCodeOk, c.fireCodeOk) << c.name;
        const bool offered = c.canAfford && c.canAffordAnother && c.fireCodeOk;
        EXPECT_EQ(buy->HasObjectInHand(), offered) << c.name;
        EXPECT_EQ(buy->GetIsCursorModelEnabled(), !offered) << c.name;
        // A reference to the static record, so the checks after the undo below read what the undo
        // has made of it.
        const Record& undo = ObjectManipulator::m_UndoRedoCommand;
        EXPECT_EQ(undo.code, Record::kBought) << c.name;
        EXPECT_EQ(undo.objectId, bought->GetID()) << c.name;
        EXPECT_EQ(undo.position, Centre(3, 9)) << c.name;

        // Undone: the object goes back to the shop and the price comes back
        // (all of it, also when the funds had ended at 0).
        const int before = family.GetFunds();
        buy->GetPlacementObject().Destroy();
        ASSERT_TRUE(buy->OnUndoButton()) << c.name;
        EXPECT_TRUE(Standing(c.guid).empty()) << c.name;
        EXPECT_EQ(family.GetFunds(), before + undo.amount) << c.name;
        EXPECT_EQ(undo.code, Record::kSold) << c.name;
        // The tool was given this pass's marshall, so it has to be stopped before that local goes
        // out of scope; the Update applies the request.
        InteractorManager::Instance()->ChangeActiveInteractorToNull(0);
        InteractorManager::Instance()->Update(0.0f);
    }
}

TEST_F(GrabAndBuy, WithFreeItemsCopiesKeepComingUntilTheFireCodeIsReached)
{
    SelectPerson();
    host.options.emplace_back("enable_free_items");
    CountingMarshall marshall;
    marshall.share = 0.3f;
    // The lamp in hand stands in the world too, but is not bought yet.
    marshall.placed = [this] {
        int bought = 0;
        for (cXObject* lamp : Standing(kLamp))
            bought += lamp->GetWasPlacedByPlayer() ? 1 : 0;
        return bought;
    };
    PlaceManipulator* buy = screen->Buy(kLamp, &marshall);
    ASSERT_NE(buy, nullptr);
    // Five tiles for four expected lamps, so the loop ends through the empty hand and not for want
    // of tiles.
    const int tiles[][2] = {{9, 3}, {10, 3}, {11, 3}, {12, 3}, {13, 3}};
    int placed = 0;
    for (const auto& tile : tiles)
    {
        if (!buy->HasObjectInHand())
            break;
        MoveTo(*buy, tile[0], tile[1]);
        Press(*buy, 0);
        ++placed;
    }
    // 0.3, 0.6 and 0.9 are below the limit; the fourth lamp reaches 1.2.
    EXPECT_EQ(placed, 4);
    EXPECT_EQ(Standing(kLamp).size(), 4u);
    EXPECT_EQ(family.GetFunds(), 1000);
    EXPECT_FALSE(buy->HasObjectInHand());
    EXPECT_FALSE(screen->heard.back().fireCodeOk);
}

TEST_F(GrabAndBuy, AFailedPlacementKeepsTheObjectInHandAndTheUndoRecordErased)
{
    SelectPerson();
    PlaceManipulator* buy = screen->Buy(kLamp);
    ASSERT_NE(buy, nullptr);
    // Planted so that kNone after the press proves the failed placement erased the record and did
    // not merely find it empty.
    ObjectManipulator::m_UndoRedoCommand.code = Record::kMoved;
    // On the pond, where a lamp may not stand.
    MoveTo(*buy, 11, 11);
    Press(*buy, 0);
    EXPECT_TRUE(buy->HasObjectInHand());
    EXPECT_EQ(ObjectManipulator::m_UndoRedoCommand.code, Record::kNone);
    EXPECT_EQ(family.GetFunds(), 1000);
    EXPECT_EQ(host.sounds.back(), "UI_OUT_OF_BOUNDS");
    // Without a display instance nothing is placed at all: the screen hears
    // of the failure.
    buy->GetPlacementObject().GetObject()->SetInstance(nullptr);
    Press(*buy, 0);
    EXPECT_EQ(screen->heard.back().state, kNotifyFailure);
    // Cancelled: the copy is gone, the screen told.
    Press(*buy, 4);
    EXPECT_FALSE(buy->HasObjectInHand());
    EXPECT_EQ(screen->heard.back().state, kNotifySessionCancelled);
    EXPECT_TRUE(Standing(kLamp).empty());
}

TEST_F(GrabAndBuy, GrabThenDropRecordsAMoveThatUndoPutsBack)
{
    cXObject* chair = PutDown(buildlot::kChair, 9, 3);
    GrabManipulator* grab = screen->Grab();
    ASSERT_NE(grab, nullptr);
    chair->SetHighlight(1, true);
    // Command 0 serves both ways: with an empty hand it grabs the highlighted object, with a full
    // one it drops it.
    Press(*grab, 0);
    ASSERT_TRUE(grab->HasObjectInHand());
    EXPECT_EQ(host.sounds.back(), "UI_GRAB");
    EXPECT_EQ(screen->heard.back().state, kNotifyObjectGrabbed);
    EXPECT_FALSE(grab->GetIsCursorModelEnabled());
    MoveTo(*grab, 5, 10);
    Press(*grab, 0);
    EXPECT_FALSE(grab->HasObjectInHand());
    EXPECT_EQ(chair->GetLocation(), Centre(10, 5));
    const Record& undo = ObjectManipulator::m_UndoRedoCommand;
    EXPECT_EQ(undo.code, Record::kMoved);
    EXPECT_EQ(undo.objectId, chair->GetID());
    // The record holds where the chair stood before the grab, which is what the undo needs, and
    // not where it was dropped.
    EXPECT_EQ(undo.position, Centre(9, 3));
    EXPECT_EQ(screen->heard.back().state, kNotifySuccess);

    Press(*grab, 11);
    EXPECT_EQ(chair->GetLocation(), Centre(9, 3));
    EXPECT_EQ(screen->heard.back().state, 11);
    EXPECT_EQ(family.GetFunds(), 1000);
}

// A failed drop differs here from a failed purchase: the purchase erases the undo record, the drop
// leaves it.
TEST_F(GrabAndBuy, AFailedDropKeepsTheObjectInHandAndTheUndoRecordAsItWas)
{
    cXObject* chair = PutDown(buildlot::kChair, 9, 3);
    GrabManipulator* grab = screen->Grab();
    ASSERT_NE(grab, nullptr);
    chair->SetHighlight(1, true);
    Press(*grab, 0);
    ASSERT_TRUE(grab->HasObjectInHand());
    ObjectManipulator::m_UndoRedoCommand.code = Record::kSold;
    MoveTo(*grab, 11, 11);
    Press(*grab, 0);
    EXPECT_TRUE(grab->HasObjectInHand());
    EXPECT_EQ(ObjectManipulator::m_UndoRedoCommand.code, Record::kSold);
    // Cancelled: back where it stood.
    Press(*grab, 4);
    EXPECT_FALSE(grab->HasObjectInHand());
    EXPECT_EQ(chair->GetLocation(), Centre(9, 3));
    EXPECT_EQ(screen->heard.back().state, kNotifyGrabCancelled);
}

TEST_F(GrabAndBuy, ASaleRecordsItsValueAndUndoBuysItBack)
{
    SelectPerson();
    screen->household = &family;
    cXObject* lamp = PutDown(kLamp, 9, 3);
    // A current value other than the price of 300 shows that the sale goes by value: 1000 + 250 =
    // 1250.
    lamp->SetData(kFieldCurrentValue, 250);
    GrabManipulator* grab = screen->Grab();
    ASSERT_NE(grab, nullptr);
    lamp->SetHighlight(1, true);
    Press(*grab, 0);
    ASSERT_TRUE(grab->HasObjectInHand());
    // Command 1 makes the tool report kNotifyObjectRemoved; the screen's callback then reads the
    // value, destroys the object in hand and pays. The value has to be read first, as the object
    // is gone afterwards.
    Press(*grab, 1);
    EXPECT_FALSE(grab->HasObjectInHand());
    EXPECT_TRUE(Standing(kLamp).empty());
    EXPECT_EQ(family.GetFunds(), 1250) << "the screen pays for the sale";
    const Record& undo = ObjectManipulator::m_UndoRedoCommand;
    EXPECT_EQ(undo.code, Record::kSold);
    EXPECT_EQ(undo.guid, static_cast<unsigned int>(kLamp));
    EXPECT_EQ(undo.amount, 250);
    EXPECT_EQ(undo.position, Centre(9, 3));
    EXPECT_EQ(grab->GetBaseCursorState(), 3);

    Press(*grab, 11);
    ASSERT_EQ(Standing(kLamp).size(), 1u);
    EXPECT_EQ(Standing(kLamp)[0]->GetLocation(), Centre(9, 3));
    // Bought back for the recorded 250, not for the price: 1250 - 250 = 1000.
    EXPECT_EQ(family.GetFunds(), 1000);
    EXPECT_EQ(undo.code, Record::kBought);
}

TEST_F(GrabAndBuy, ACloneIsRefusedWhenTheObjectMayNotBeCopiedOrThePriceIsTooHigh)
{
    const struct
    {
        const char* name;
        unsigned int guid;
        // Written to data field 43. With 0x20 the copy is refused even with free items, which lift
        // only the bar of the price.
        short field43;
        bool free;
        bool cloned;
    } cases[] = {
        {"a lamp", kLamp, 0, false, true},
        {"marked as not to be copied", kLamp, 0x20, false, false},
        {"marked so, with free items", kLamp, 0x20, true, false},
        {"dearer than the funds", kPiano, 0, false, false},
        {"dearer, with free items", kPiano, 0, true, true},
    };
    SelectPerson();
    for (const auto& c : cases)
    {
        host.options.clear();
        if (c.free)
            host.options.emplace_back("enable_free_items");
        host.sounds.clear();
        screen->heard.clear();
        cXObject* original = PutDown(c.guid, 9, 3);
        original->SetData(43, c.field43);
        GrabManipulator* grab = screen->Grab();
        ASSERT_NE(grab, nullptr) << c.name;
        original->SetHighlight(1, true);
        Press(*grab, 27);
        EXPECT_EQ(grab->HasObjectInHand(), c.cloned) << c.name;
        EXPECT_EQ(host.sounds.back(), c.cloned ? "UI_CLONE" : "UI_OUT_OF_BOUNDS") << c.name;
        if (c.cloned)
        {
            EXPECT_NE(grab->GetPlacementObject().GetObject(), original) << c.name;
            EXPECT_TRUE(screen->heard.back().clone) << c.name;
            EXPECT_EQ(screen->heard.back().state, kNotifyObjectGrabbed) << c.name;
            MoveTo(*grab, 5, 10);
            Press(*grab, 0);
            EXPECT_EQ(Standing(c.guid).size(), 2u) << c.name;
            EXPECT_EQ(ObjectManipulator::m_UndoRedoCommand.code, Record::kBought) << c.name;
        }
        original->SetHighlight(1, false);
        // Stop the tool before the objects are killed, so that it holds none of them when they go.
        InteractorManager::Instance()->ChangeActiveInteractorToNull(0);
        InteractorManager::Instance()->Update(0.0f);
        for (cXObject* each : Standing(c.guid))
            registry.KillObject(each->GetID());
    }
}

TEST_F(GrabAndBuy, OfTwoHighlightedObjectsAtEqualDistanceTheFirstListedIsGrabbed)
{
    cXObject* first = PutDown(buildlot::kChair, 9, 3);
    cXObject* second = PutDown(buildlot::kChair, 11, 3);
    GrabManipulator* grab = screen->Grab();
    ASSERT_NE(grab, nullptr);
    first->SetHighlight(1, true);
    second->SetHighlight(1, true);
    grab->SnapToPos(EVec3(10.5f, 3.5f, 0.0f));
    grab->TryGrabbingWorldObject();
    EXPECT_EQ(grab->GetPlacementObject().GetObject(), first);
}

} // namespace

namespace
{

// The screens' side of a door that finds no wall: the tutorial once.
class Tutorials : public BuildBuyServices
{
public:
    bool GetTutorialPlayed(int tutorial) override { return played[tutorial]; }
    void SetTutorialPlayed(int tutorial) override { played[tutorial] = true; }
    void ShowTutorial(const char* key) override { shown.emplace_back(key); }
    bool played[64] = {};
    std::vector<std::string> shown;
};

class Refusing : public InteractorModule::FireCodeCheck
{
public:
    bool AllowPlacement() override { return false; }
};

TEST_F(GrabAndBuy, FromTheInventoryAnItemIsPlacedFreeAndTakenOutOfIt)
{
    SelectPerson();
    InventoryItems& inventory = *family.GetFamilyInventory();
    ASSERT_EQ(inventory.AddObjectItem(static_cast<int>(kPiano), 0), 0);
    PlaceManipulator::PlaceManipulatorParams params;
    params.player = 0;
    params.inventoryIndex = 0;
    PlaceManipulator* buy = screen->Start<PlaceManipulator>(params);
    ASSERT_NE(buy, nullptr);
    ASSERT_TRUE(buy->HasObjectInHand());
    MoveTo(*buy, 9, 3);
    Press(*buy, 0);
    EXPECT_EQ(Standing(kPiano).size(), 1u);
    // The piano costs 1500 in the shop, but one from the inventory leaves the 1000 untouched.
    EXPECT_EQ(family.GetFunds(), 1000);
    EXPECT_EQ(inventory.CountItems(), 0);
    EXPECT_FALSE(buy->HasObjectInHand()) << "no next copy from the inventory";
}

TEST_F(GrabAndBuy, ARestrictedSessionCannotCloneNorUndoAPurchase)
{
    SelectPerson();
    PlaceManipulator::PlaceManipulatorParams params;
    params.player = 0;
    params.guid = kLamp;
    params.restricted = true;
    PlaceManipulator* buy = screen->Start<PlaceManipulator>(params);
    ASSERT_NE(buy, nullptr);
    MoveTo(*buy, 9, 3);
    Press(*buy, 0);
    EXPECT_EQ(ObjectManipulator::m_UndoRedoCommand.code, Record::kBoughtRestricted);
    buy->GetPlacementObject().Destroy();
    // The button reports true although nothing is taken back: the lamp stays and so does its
    // charge, 1000 - 300 = 700.
    EXPECT_TRUE(buy->OnUndoButton());
    EXPECT_EQ(Standing(kLamp).size(), 1u) << "the purchase stays";
    EXPECT_EQ(family.GetFunds(), 700);

    GrabManipulator::GrabManipulatorParams grabbing;
    grabbing.player = 0;
    grabbing.restricted = true;
    GrabManipulator* grab = screen->Start<GrabManipulator>(grabbing);
    ASSERT_NE(grab, nullptr);
    Standing(kLamp)[0]->SetHighlight(1, true);
    Press(*grab, 27);
    EXPECT_FALSE(grab->HasObjectInHand());
}

TEST_F(GrabAndBuy, ADoorThatFindsNoWallShowsItsTutorialOnce)
{
    Tutorials tutorials;
    SetBuildBuyServices(&tutorials);
    Refusing marshall;
    // A lamp plays the door; the loop writes field 59 and the placement error before each press.
    PlaceManipulator* buy = screen->Buy(kLamp, &marshall);
    ASSERT_NE(buy, nullptr);
    MoveTo(*buy, 9, 3);
    cXObject* door = buy->GetPlacementObject().GetObject();
    for (int error : {22, 6, 22, 11})
    {
        door->SetData(59, 11);
        cXObject::gPlacementError = error;
        Press(*buy, 0);
    }
    EXPECT_TRUE(buy->HasObjectInHand());
    // One entry after four failed presses: the tutorial is marked as played and is not shown
    // again.
    EXPECT_EQ(tutorials.shown, (std::vector<std::string>{"Tutorial_PlaceDoors"}));
    EXPECT_TRUE(tutorials.played[kTutorialPlaceDoors]);
    // The services are a local of this test, so the global pointer to them is cleared before they
    // go.
    SetBuildBuyServices(nullptr);
}

TEST_F(GrabAndBuy, TheRotateCommandsTurnTheObjectInHandAQuarterEachWay)
{
    PlaceManipulator* buy = screen->Buy(kLamp);
    ASSERT_NE(buy, nullptr);
    MoveTo(*buy, 9, 3);
    cXObject* lamp = buy->GetPlacementObject().GetObject();
    const struct
    {
        InteractorCommand command;
        // Facings go in steps of 2 out of 8, so a turn back from 0 wraps to 6. Command 6 adds a
        // quarter and command 5 takes one off: 0, 2, 4, 2, 0, 6.
        int facing;
    } steps[] = {{6, 2}, {6, 4}, {5, 2}, {5, 0}, {5, 6}};
    for (const auto& step : steps)
    {
        Press(*buy, step.command);
        EXPECT_EQ(lamp->GetDirection(), step.facing) << step.command;
        // Each turn leaves the last tile at (0, 0), though the cursor has not left tile (9, 3).
        EXPECT_EQ(buy->GetLastTile(), FTilePt(0, 0));
    }
    EXPECT_EQ(host.sounds.back(), "UI_ROTATE_OBJECT");
}

} // namespace
