/*
 * Drives the object tool on a test lot: undoing its records, clamping and moving the object in
 * hand, starting and stopping, and lighting objects in blueprint mode. The undo record is one
 * static value that a press of undo both consumes and rewrites, so a second press usually reverses
 * the first. Tests either fill that record by hand or let the previous undo fill it, then compare
 * the object, the funds, the sounds and the new record. Blueprint mode and the interactor manager
 * are shared as well, and the tests that loop or create them reset them.
 */
#include "interactors/build/ObjectManipulator.h"

#include "engine/core/EEngine.h"
#include "interactors/core/InteractorManager.h"
#include "level/lots/HUTIO.h"
#include "presentation/camera/ETavsCam.h"
#include "presentation/camera/TavsCameraParameters.h"
#include "presentation/house/EIObjectMan.h"
#include "presentation/house/ITavInstance.h"
#include "tests/support/BuildLot.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace InteractorModule;
using buildlot::BuildLot;

namespace
{

using Record = UndoRedoCommand;

class ObjectTool : public BuildLot
{
protected:
    ObjectTool()
    {
        // Frame time is fixed at a sixtieth of a second so that results do not depend on what ran
        // before; the destructor puts the old value back.
        savedDt_ = _dt;
        _dt = 1.0f / 60.0f;
        savedParams_ = *camera.GetParamsRecord();
        // The middle of the lot, whose bounds run from 2 to 14 on both axes. The camera sits 10
        // units back along y and 8 up, looking at it.
        const EVec3 target(8.0f, 8.0f, 0.0f);
        camera.SetPos(target + EVec3(0.0f, -10.0f, 8.0f), target, EVec3(0.0f, 0.0f, 1.0f));
        camera.SetTarget(target);
        camera.UpdateWin();
        tool.SetCamera(&camera);
    }
    ~ObjectTool() override
    {
        *camera.GetParamsRecord() = savedParams_;
        _dt = savedDt_;
    }
    // Moves a standing object as the grab tool would, writing the record.
    void Move(cXObject* object, int x, int y)
    {
        // The record is static, so what is written here is what the next OnUndoButton of any
        // ObjectManipulator reads.
        Record& undo = ObjectManipulator::m_UndoRedoCommand;
        undo.code = Record::kMoved;
        undo.objectId = object->GetID();
        undo.direction = object->GetDirection();
        // The old place, facing and story are noted before Pickup, because they describe where
        // undo must return the object.
        undo.position = object->GetLocation();
        undo.story = object->GetLevel();
        object->Pickup();
        ASSERT_TRUE(object->Place(Centre(x, y), 1, nullptr, 0));
    }
    // Builds by hand the record a sale leaves. It carries no object id, since the sold object is
    // gone: undo has to make a new one from the guid, facing, place and amount.
    static Record Sale(unsigned int guid, int x, int y, int facing, int amount)
    {
        Record r;
        r.code = Record::kSold;
        r.guid = guid;
        r.direction = static_cast<std::int16_t>(facing);
        r.position = Centre(x, y);
        r.story = 1;
        r.amount = amount;
        return r;
    }
    // The objects of the kind standing in the world.
    std::vector<cXObject*> Standing(unsigned int guid)
    {
        // Objects that exist but are not placed, such as one held in hand, are left out, so the
        // size of the result tells whether an undo really put something on the lot.
        std::vector<cXObject*> out;
        for (cXObject* each = registry.GetFirstXObject(); each; each = each->GetNextObject())
            if (each->GetGUID() == guid && each->IsInWorld())
                out.push_back(each);
        return out;
    }

    // Declared before the tool, so it is destroyed after it and the tool's camera pointer stays
    // valid for the tool's whole life.
    ETavsCam camera;
    ObjectManipulator tool{kGrabManipulator};

private:
    float savedDt_ = 0.0f;
    TavsCameraParameters savedParams_;
};

TEST_F(ObjectTool, TwoUndoPressesAfterAMovePutTheObjectBackThenForward)
{
    cXObject* chair = Stand(buildlot::kChair, 9, 3);
    Move(chair, 5, 10);
    // Undoing a move swaps the object's place with the one in the record: the chair goes back to
    // (9, 3) and the record now holds (5, 10). The code stays kMoved, which is why the next press
    // moves it forward again.
    ASSERT_TRUE(tool.OnUndoButton());
    EXPECT_EQ(chair->GetLocation(), Centre(9, 3));
    EXPECT_EQ(ObjectManipulator::m_UndoRedoCommand.code, Record::kMoved);
    EXPECT_EQ(ObjectManipulator::m_UndoRedoCommand.position, Centre(5, 10));
    ASSERT_TRUE(tool.OnUndoButton());
    EXPECT_EQ(chair->GetLocation(), Centre(5, 10));
    EXPECT_EQ(ObjectManipulator::m_UndoRedoCommand.position, Centre(9, 3));
    EXPECT_EQ(host.sounds, (std::vector<std::string>{"UI_CANCEL", "UI_CANCEL"}));
}

TEST_F(ObjectTool, UndoingASaleBuysTheObjectBackAndChargesOnlyASelectedHousehold)
{
    // The sale was for 120. With a selected person the household pays, 1000 - 120 = 880; with
    // nobody selected the chair comes back and the funds stay at 1000.
    const struct
    {
        const char* name;
        bool selected;
        int funds;
        std::vector<std::string> sounds;
    } cases[] = {
        {"nobody selected", false, 1000, {"UI_PLACE_OBJECT", "UI_CANCEL"}},
        {"a selected person", true, 880, {"UI_PLACE_OBJECT", "UI_CANCEL"}},
    };
    for (const auto& c : cases)
    {
        // The selection is not taken back in the loop, so the case without one has to come first.
        if (c.selected)
            SelectPerson();
        host.sounds.clear();
        // Both the sounds and the funds carry over between cases, so each case sets them again.
        family.SetFunds(1000, nullptr);
        ObjectManipulator::m_UndoRedoCommand = Sale(buildlot::kChair, 9, 3, 2, 120);
        ASSERT_TRUE(tool.OnUndoButton()) << c.name;
        const std::vector<cXObject*> chairs = Standing(buildlot::kChair);
        ASSERT_EQ(chairs.size(), 1u) << c.name;
        EXPECT_EQ(chairs[0]->GetLocation(), Centre(9, 3)) << c.name;
        EXPECT_EQ(chairs[0]->GetDirection(), 2) << c.name;
        // The chair gets the recorded amount as its current value, which lets the second undo
        // refund the same 120.
        EXPECT_EQ(chairs[0]->GetData(kFieldCurrentValue), 120) << c.name;
        EXPECT_TRUE(chairs[0]->GetWasPlacedByPlayer()) << c.name;
        EXPECT_EQ(family.GetFunds(), c.funds) << c.name;
        EXPECT_EQ(host.sounds, c.sounds) << c.name;
        // A reference to the static record, which the undo has replaced: it now describes a
        // purchase of the new chair, identified by the new object's id.
        const Record& next = ObjectManipulator::m_UndoRedoCommand;
        EXPECT_EQ(next.code, Record::kBought) << c.name;
        EXPECT_EQ(next.objectId, chairs[0]->GetID()) << c.name;
        EXPECT_EQ(next.amount, 120) << c.name;

        // And undone again: sold back, refunded.
        ASSERT_TRUE(tool.OnUndoButton()) << c.name;
        EXPECT_TRUE(Standing(buildlot::kChair).empty()) << c.name;
        // For the selected household 880 + 120 gives 1000 again; for the other case nothing was
        // charged and nothing is refunded.
        EXPECT_EQ(family.GetFunds(), 1000) << c.name << ": the refund of a selected household";
        EXPECT_EQ(ObjectManipulator::m_UndoRedoCommand.code, Record::kSold) << c.name;
        EXPECT_EQ(ObjectManipulator::m_UndoRedoCommand.position, Centre(9, 3)) << c.name;
    }
}

TEST_F(ObjectTool, DeletingAndReCreatingAlternate)
{
    cXObject* chair = Stand(buildlot::kChair, 6, 11, 4);
    Record& undo = ObjectManipulator::m_UndoRedoCommand;
    // Only the code and the id are needed here. Deleting the chair fills in its guid and facing,
    // and its place too, as the second press shows by putting a new chair at (6, 11).
    undo.code = Record::kCreatedByUndo;
    undo.objectId = chair->GetID();
    ASSERT_TRUE(tool.OnUndoButton());
    EXPECT_TRUE(Standing(buildlot::kChair).empty());
    EXPECT_EQ(undo.code, Record::kDeleted);
    EXPECT_EQ(undo.guid, static_cast<unsigned int>(buildlot::kChair));
    EXPECT_EQ(undo.direction, 4);
    ASSERT_TRUE(tool.OnUndoButton());
    ASSERT_EQ(Standing(buildlot::kChair).size(), 1u);
    EXPECT_EQ(Standing(buildlot::kChair)[0]->GetLocation(), Centre(6, 11));
    // The record is back at the code it started with, so the pair of steps can repeat.
    EXPECT_EQ(undo.code, Record::kCreatedByUndo);
    EXPECT_EQ(family.GetFunds(), 1000);
}

TEST_F(ObjectTool, RecordsThatCannotBeUndoneAreSpentQuietly)
{
    const struct
    {
        const char* name;
        std::int32_t code;
        // What OnUndoButton returns. Codes that belong to this tool count as handled and play the
        // cancel sound even if nothing can be brought back; an empty record or another tool's code
        // returns false in silence. In every case the record ends as kNone.
        bool handled;
        std::vector<std::string> sounds;
    } cases[] = {
        {"none", Record::kNone, false, {}},
        {"bought in a restricted session", Record::kBoughtRestricted, true, {"UI_CANCEL"}},
        {"removed for good", Record::kRemovedForGood, true, {"UI_CANCEL"}},
        {"a wall tool's code", 300, false, {}},
        {"a vanished object's move", Record::kMoved, true, {"UI_CANCEL"}},
    };
    for (const auto& c : cases)
    {
        host.sounds.clear();
        // Erase first, so that no field of the previous case's record remains beside the new code.
        ObjectManipulator::m_UndoRedoCommand.Erase();
        ObjectManipulator::m_UndoRedoCommand.code = c.code;
        // An id that no object here is meant to have; the vanished object's move depends on the
        // lookup failing.
        ObjectManipulator::m_UndoRedoCommand.objectId = 999;
        EXPECT_EQ(tool.OnUndoButton(), c.handled) << c.name;
        EXPECT_EQ(host.sounds, c.sounds) << c.name;
        EXPECT_EQ(ObjectManipulator::m_UndoRedoCommand.code, Record::kNone) << c.name;
    }
}

TEST_F(ObjectTool, TheGrabOffsetDecaysOnlyOutsideBlueprintMode)
{
    // Only the x and y parts are kept; the 0.5 given for z is dropped.
    tool.UpdateObjectGrabOffset(EVec3(1.0f, 0.0f, 0.5f));
    EXPECT_EQ(tool.GetObjectGrabOffset().z, 0.0f) << "the height is never offset";
    for (int frame = 0; frame < 6; ++frame)
        tool.Update(1.0f / 60.0f);
    // The offset shrinks by a tenth each frame: 0.9^6 is about 0.53 and 0.9^7 about 0.48, so the
    // two checks enclose the frame where it passes one half.
    EXPECT_GT(tool.GetObjectGrabOffset().x, 0.5f) << "six frames: 0.9^6";
    tool.Update(1.0f / 60.0f);
    EXPECT_LT(tool.GetObjectGrabOffset().x, 0.5f) << "seven frames: halved after about 6.6";

    tool.UpdateObjectGrabOffset(EVec3(1.0f, 0.0f, 0.0f));
    BlueprintInteractor::SetBlueprintMode(true);
    // Seven frames would bring the offset below one half outside blueprint mode; here it must stay
    // exactly 1.
    for (int frame = 0; frame < 7; ++frame)
        tool.Update(1.0f / 60.0f);
    EXPECT_EQ(tool.GetObjectGrabOffset().x, 1.0f);
}

TEST_F(ObjectTool, AMultiTileFootprintIsShiftedBackInsideTheLot)
{
    // The table covers two tiles. Facing 0 its second tile lies one further along x, so 13.5 would
    // reach 14.5 and is shifted back to 12.5. Facing 2 the second tile lies one lower in y, so 2.5
    // would reach 1.5 and is shifted up to 3.5. At y 14.2 the first tile is outside, and the shift
    // is again one whole tile, to 13.2.
    const struct
    {
        const char* name;
        int facing;
        EVec3 at;
        EVec3 clamped;
    } cases[] = {
        {"facing 0 past the far x edge", 0, EVec3(13.5f, 8.5f, 0.0f), EVec3(12.5f, 8.5f, 0.0f)},
        {"facing 2 at the far x edge", 2, EVec3(13.5f, 8.5f, 0.0f), EVec3(13.5f, 8.5f, 0.0f)},
        {"facing 2 past the near y edge", 2, EVec3(8.5f, 2.5f, 0.0f), EVec3(8.5f, 3.5f, 0.0f)},
        {"facing 0 at the near y edge", 0, EVec3(8.5f, 2.5f, 0.0f), EVec3(8.5f, 2.5f, 0.0f)},
        {"facing 2 past the far y edge", 2, EVec3(8.5f, 14.2f, 0.0f), EVec3(8.5f, 13.2f, 0.0f)},
    };
    // The expected values count on the whole lot, 2 to 14, with nothing taken off at the edges.
    tool.SetDeflateBound(false);
    for (const auto& c : cases)
    {
        cXObject* table = Stand(buildlot::kTable, 8, 8, c.facing);
        ASSERT_EQ(table->GetDirection(), c.facing) << c.name;
        PlacementObject& hand = tool.GetPlacementObject();
        ASSERT_TRUE(hand.GrabExistingObjectInstanceFromId(table->GetID())) << c.name;
        const EVec3 p = tool.ClampObjectPos(c.at);
        EXPECT_FLOAT_EQ(p.x, c.clamped.x) << c.name;
        EXPECT_FLOAT_EQ(p.y, c.clamped.y) << c.name;
        // Empties the hand for the next table and, after the last case, for the single-tile check
        // below.
        hand.Destroy();
    }
    // A single tile is only kept inside.
    const EVec3 p = tool.ClampObjectPos(EVec3(20.0f, -1.0f, 0.0f));
    // The far edge is exclusive: 20 ends just under 14, so it still falls in the last tile. The
    // near edge is inclusive, and -1 becomes exactly 2.
    EXPECT_LT(p.x, 14.0f);
    EXPECT_GT(p.x, 13.999f);
    EXPECT_EQ(p.y, 2.0f);
}

TEST_F(ObjectTool, TheObjectInHandFollowsTheCursorTileByTile)
{
    PlacementObject& hand = tool.GetPlacementObject();
    ASSERT_TRUE(hand.CreateNewPlacementObjectFromGuid(buildlot::kChair, 0, false));
    cXObject* chair = hand.GetObject();
    chair->SetData(kFieldUserFlags, 0x2 | 0x8);
    chair->SetLevel(1);
    tool.SetPosition(EVec3(9.5f, 3.5f, 0.0f));
    // A new position alone does not move the object; the tool must also have seen input, which
    // this command supplies. The second half clears that mark to show the difference.
    tool.OnCommandUpdate(29, -2000.0f);
    tool.Update(1.0f / 60.0f);
    // World (9.5, 3.5) is lot-grid tile (3, 9).
    EXPECT_EQ(tool.GetLastTile(), FTilePt(3 * 16, 9 * 16));
    // A tile is 16 units of FTilePt, so the last tile above is stored as (48, 144).
    EXPECT_EQ(chair->GetLocation(), Centre(3, 9));
    tool.SetInputMoved(false);
    // This would be lot-grid tile (3, 5), but the input mark was cleared just before.
    tool.SetPosition(EVec3(5.5f, 3.5f, 0.0f));
    tool.Update(1.0f / 60.0f);
    EXPECT_EQ(chair->GetLocation(), Centre(3, 9)) << "no input, no move";
    hand.Destroy();
}

TEST_F(ObjectTool, TheStreamingSeesTheBuyToolsObjectInHand)
{
    InstallObjectToolHooks();
    // The hook has to cope with being asked before any interactor manager exists.
    EXPECT_EQ(GetPlacementInteractorObject(), nullptr) << "no interactor module";
    // The manager makes its tools through registered creators, so this must be in place before the
    // place tool is asked for.
    InteractorManager::SetCreator(kPlaceManipulator,
                                  [] { return static_cast<Interactor*>(new ObjectManipulator(kPlaceManipulator)); });
    InteractorManager::InteractorParams players{1, 2};
    InteractorManager* manager = InteractorManager::GetSingleton();
    manager->Initialize(players);
    ObjectManipulator::ObjectManipulatorParams params;
    params.type = kPlaceManipulator;
    params.player = 0;
    ASSERT_TRUE(manager->ChangeActiveInteractor(&params));
    // An update of zero time runs between the request for the tool and its lookup, so no game time
    // passes.
    manager->Update(0.0f);
    auto* buy = dynamic_cast<ObjectManipulator*>(manager->GetPlayerInteractor(0, kPlaceManipulator));
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(GetPlacementInteractorObject(), nullptr) << "empty hands";
    EXPECT_FALSE(manager->IsPlayerUsingObject(0));
    // Holding an object is what makes both queries change; the active tool with empty hands gave
    // null and false just above.
    ASSERT_TRUE(buy->GetPlacementObject().CreateNewPlacementObjectFromGuid(buildlot::kChair, 0, false));
    EXPECT_EQ(GetPlacementInteractorObject(), buy->GetPlacementObject().GetObject());
    EXPECT_TRUE(manager->IsPlayerUsingObject(0));
    buy->GetPlacementObject().Destroy();
    // The manager, the creator and the hooks are global, so each is taken down here to keep later
    // tests from finding them.
    ShutdownInteractorModule();
    InteractorManager::DestroySingleton();
    InteractorManager::SetCreator(kPlaceManipulator, nullptr);
    UninstallObjectToolHooks();
}

} // namespace

namespace
{

TEST_F(ObjectTool, StartingShowsTheGridOverTheWholeLotOutsideBlueprintMode)
{
    ObjectManipulator::ObjectManipulatorParams params;
    params.player = 0;
    tool.OnStart(&params);
    EXPECT_FALSE(BlueprintInteractor::GetIsBlueprintModeEnabled());
    EXPECT_EQ(camera.GetMode(), ETavsCam::Ray);
    BluePrintGrid* grid = Interactor::GetBluePrintGrid();
    ASSERT_NE(grid, nullptr);
    // From 2 to 14 is the full 12 tiles of the lot.
    EXPECT_EQ(grid->GetBounds().min.x, 2.0f) << "the object tools' bound is the whole lot";
    EXPECT_EQ(grid->GetBounds().max.x, 14.0f);
    EXPECT_EQ(BluePrintGrid::GetObjectInHand(), nullptr);
    tool.OnStop();
}

TEST_F(ObjectTool, StoppingInBlueprintModeHandsItOnUnlessTheSessionIsRestricted)
{
    for (bool restricted : {false, true})
    {
        ObjectManipulator::ObjectManipulatorParams params;
        params.player = 0;
        params.restricted = restricted;
        tool.OnStart(&params);
        BlueprintInteractor::SetBlueprintMode(true);
        // Setting blueprint mode changes only the shared state; this call makes the camera follow,
        // and the assertion makes sure the stop really begins from the blueprint camera.
        tool.UpdateCameraMode(false);
        ASSERT_EQ(camera.GetMode(), ETavsCam::Blueprint);
        tool.OnStop();
        // The hand-over mark is demanded only of the unrestricted session; for the restricted one
        // this line passes either way, and the next two check that the mode is off and the camera
        // back to Ray.
        EXPECT_TRUE(BlueprintInteractor::m_blueprintModeChangeInteractor || restricted) << restricted;
        EXPECT_EQ(BlueprintInteractor::GetIsBlueprintModeEnabled(), !restricted) << restricted;
        EXPECT_EQ(camera.GetMode(), restricted ? ETavsCam::Ray : ETavsCam::Blueprint) << restricted;
        // The unrestricted round leaves blueprint mode on, which the next start must not inherit.
        BlueprintInteractor::ResetBlueprintState();
    }
}

} // namespace

namespace
{

// A display instance that is only a box around its object.
class Box : public ITavInstance
{
public:
    // The bounds are given directly, so each case decides exactly what the cursor at (8.5, 8.5)
    // touches.
    Box(cXObject* object, const EVec3& low, const EVec3& high)
    {
        SetXOb(object);
        SetBounds(EBound3(low, high));
    }
};

TEST_F(ObjectTool, InBlueprintModeTheObjectsUnderTheCursorLightUpAndTheNearestIsKept)
{
    // The second box begins at x 8.5, exactly at the cursor, and still counts as touched. The last
    // three share the first one's box and differ only in story, hidden state or user flags, so
    // each shows that one condition alone keeps an object dark.
    const struct
    {
        const char* name;
        EVec3 low;
        EVec3 high;
        int story;
        short hidden;
        bool deletable;
        bool lit;
    } cases[] = {
        {"under the cursor", EVec3(8.0f, 8.0f, 0.0f), EVec3(9.0f, 9.0f, 1.0f), 1, 0, true, true},
        {"touching it", EVec3(8.5f, 8.0f, 0.0f), EVec3(9.5f, 9.0f, 2.0f), 1, 0, true, true},
        {"away from it", EVec3(11.0f, 11.0f, 0.0f), EVec3(12.0f, 12.0f, 1.0f), 1, 0, true, false},
        {"on another story", EVec3(8.0f, 8.0f, 0.0f), EVec3(9.0f, 9.0f, 1.0f), 2, 0, true, false},
        {"hidden indoors", EVec3(8.0f, 8.0f, 0.0f), EVec3(9.0f, 9.0f, 1.0f), 1, 1, true, false},
        {"not the player's to delete", EVec3(8.0f, 8.0f, 0.0f), EVec3(9.0f, 9.0f, 1.0f), 1, 0, false, false},
    };
    EIObjectMan objects(nullptr);
    std::vector<std::unique_ptr<Box>> boxes;
    std::vector<cXObject*> made;
    for (const auto& c : cases)
    {
        // The chairs are made but not placed, so several can share one spot; their story is set by
        // hand.
        cXObject* chair = Make(buildlot::kChair);
        chair->SetLevel(static_cast<short>(c.story));
        chair->SetData(kFieldNoInteractions, c.hidden);
        // Without bit 0x8 the object is not the player's to delete and must not light up.
        chair->SetData(kFieldUserFlags, c.deletable ? 0x2 | 0x8 : 0x2);
        // The object manager is given raw pointers. Holding the boxes by unique_ptr keeps their
        // addresses fixed while the vector grows.
        boxes.push_back(std::make_unique<Box>(chair, c.low, c.high));
        objects.AttachObject(boxes.back().get());
        made.push_back(chair);
    }
    BlueprintInteractor::SetBlueprintMode(true);
    tool.SetPosition(EVec3(8.5f, 8.5f, 0.0f));
    tool.UpdateObjectHighlights(&objects);
    // Bit 1 of the current flags marks a lit object.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ((made[i]->GetCurFlags() & 1) != 0, cases[i].lit) << cases[i].name;
    EXPECT_EQ(tool.GetOverlapCenter().x, 8.5f);
    EXPECT_EQ(tool.GetOverlapCenter().y, 8.5f);
    // Two boxes are lit. The first is centred on the cursor, at distance 0, and its top is 1; the
    // second is centred at x 9 and its top is 2. A height of 1 therefore proves that the nearer
    // one was kept.
    EXPECT_EQ(tool.GetOverlapCenter().z, 1.0f) << "the top of the nearest";
    EXPECT_EQ(tool.GetOverlapDistSq(), 0.0f);
    // The boxes end with this test, so each lets go of its chair first.
    for (auto& box : boxes)
        box->SetXOb(nullptr);
}

} // namespace
