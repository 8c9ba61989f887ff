// Persons that walk: a 30 x 30 lot written in the lot language on world
// tiles 1..30, a registry over walking persons, lamps, chairs, doors and the
// step-aside marker, behaviours assembled in the test, and the simulator
// that ticks them. A person's main tree runs one routing primitive on its
// stack object and notes the answer.
#pragma once

#include "engine/core/EEngine.h"
#include "simulation/base/common/SimCoreStatics.h"
#include "simulation/base/common/SimServices.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/ObjectWorldServices.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/person/presentation/HeadlessAnimator.h"
#include "simulation/person/services/PersonServices.h"
#include "simulation/person/services/PersonSimServices.h"
#include "simulation/world/grid/FixedWorld.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/lotpath/LotPathFinder.h"
#include "simulation/world/rooms/cXPortal.h"
#include "simulation/world/services/WorldServices.h"
#include "tests/simulation/base/tree/TreeFixture.h"
#include "tests/simulation/objects/CatalogFixture.h"
#include "tests/simulation/world/LotFixture.h"
#include "tools/disc/gamedata/TreeAssembler.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace routetest
{

enum Guid : unsigned int
{
    kWalker = 9101,
    kLamp = 9102,
    kChair = 9103,
    kDoorLead = 9111,
    kDoorPart = 9112,
    kStairs = 9120,
    kMarker = 1988,
};

enum Tree : short
{
    kMainTree = 4300,
    kSitTree = 4400,
    kStandTree = 4401,
    kDoorTree = 4410,
    kAskTree = 4430,
    kWaitTree = 4431,
    kFeedbackTree = 4440,
    kYesTree = 4450,
    kNoTree = 4451,
};

// Opcodes the test person adds.
constexpr short kWaitOpcode = 200;  // waits for ever
constexpr short kPassOpcode = 201;  // steps through the door of its stack object
constexpr short kNoteOpcode = 202;  // notes its first operand as the outcome; true
constexpr short kSitOpcode = 203;   // sits on its stack object; true
constexpr short kStandOpcode = 204; // stands up; true
constexpr short kFeedbackOp = 205;  // notes its tree's parameters as the feedback; true
constexpr short kYesOpcode = 206;   // true
constexpr short kNoOpcode = 207;    // false
constexpr short kTickOpcode = 208;  // waits one tick, then true
constexpr short kOutcomeTrue = 1;
constexpr short kOutcomeFalse = 2;

constexpr short kLotId = 3;
constexpr short kScopeLiteral = 7;

inline const std::string kKinds = R"(,
    {"name": "walker", "definitions": [{"id": 1, "guid": 9101, "type": 2}]},
    {"name": "lamp", "definitions": [{"id": 1, "guid": 9102}]},
    {"name": "chair", "definitions": [{"id": 1, "guid": 9103, "slotResource": 5, "fields": {"148": 69}}],
     "slots": [{"id": 5, "slots": [{"type": "object"}]}],
     "functionTables": [{"id": 1, "trees": {"26": 4400, "27": 4401}}]},
    {"name": "stairs", "definitions": [{"id": 1, "guid": 9120, "buildModeType": 13}]},
    {"name": "door", "definitions": [
        {"id": 1, "guid": 9110, "type": 8, "group": 21, "subIndex": -1},
        {"id": 2, "guid": 9111, "type": 8, "group": 21, "subIndex": [0, 0], "style": 3, "height": 2},
        {"id": 3, "guid": 9112, "type": 8, "group": 21, "subIndex": [1, 0], "style": 3, "height": 2}],
     "functionTables": [{"id": 2, "trees": {"15": 4410}}, {"id": 3, "trees": {"15": 4410}}]})";

// The step-aside marker as the disc's content makes it.
inline std::string ContentMarkerKind()
{
    std::ifstream in(std::string(TAVS_CONTENT_DIR) + "/binaries/allobjects.odf.json");
    const nlohmann::json objects = nlohmann::json::parse(in, nullptr, false);
    if (objects.is_object() && objects.contains("objects"))
        for (const nlohmann::json& object : objects["objects"])
            if (object.value("name", "") == "objects/stepaside")
                return "," + object.dump();
    ADD_FAILURE() << "no step-aside marker in the content";
    return "";
}

// Trees from their records, as the content's tree set holds them.
class RecordBehavior : public treetest::TestBehavior
{
public:
    explicit RecordBehavior(const std::string& treeSetFile)
    {
        std::ifstream in(std::string(TAVS_CONTENT_DIR) + "/orviktreesets/" + treeSetFile);
        std::stringstream text;
        text << in.rdbuf();
        std::vector<tavsdisc::AssembledTree> assembled;
        std::string error;
        EXPECT_TRUE(tavsdisc::AssembleTrees(text.str(), assembled, error)) << error;
        for (tavsdisc::AssembledTree& tree : assembled)
            AddRecord(tree.id, std::move(tree.record));
    }
};

// A behaviour of built trees that also knows some by name.
class NamedBehavior : public treetest::TestBehavior
{
public:
    short GetTreeIDByName(const char* name) override
    {
        auto it = names.find(name);
        return it == names.end() ? 0 : it->second;
    }
    std::map<std::string, short> names;
};

// The level under the lot: ground everywhere but where a test says.
class Ground : public WorldServices
{
public:
    int GetWorldLayoutWidth() const override { return 32; }
    int GetWorldLayoutHeight() const override { return 32; }
    bool FindLotGroundDown(const EVec3& from, float, float& distance, unsigned int& flags, bool) const override
    {
        distance = 0.0f;
        flags = 0;
        if (from.x < airBelowX)
            return false;
        if (from.x < flaggedBelowX)
            flags = 0x10;
        return true;
    }
    // Wet sand west of wetSandBelowX, water from there to waterBelowX.
    int GetLotGroundSurfaceType(const EVec3& from, float) const override
    {
        return from.x < wetSandBelowX ? 2 : from.x < waterBelowX ? 3 : 0;
    }
    float wetSandBelowX = 0.0f;
    float waterBelowX = 0.0f;
    float airBelowX = 0.0f;
    float flaggedBelowX = 0.0f;
};

class Grid : public ObjectWorldServices
{
public:
    int GetWorldColumns() override { return 32; }
    int GetWorldRows() override { return 32; }
    cXObject* GetSelectedPerson() override { return selected; }
    // Objects taken out of the registry are kept alive, to be looked at,
    // while keepRemoved is set; the test destroys them.
    void RemoveDeletedObject(cXObject* object) override
    {
        if (keepRemoved)
            removed.push_back(object);
        else
            ObjectWorldServices::RemoveDeletedObject(object);
    }
    cXObject* selected = nullptr;
    bool keepRemoved = false;
    std::vector<cXObject*> removed;
};

// A person that notes the states its routing machine goes through and the
// outcome its tree noted.
class Walker : public cXPerson
{
public:
    using cXPerson::cXPerson;
    static cXObject* Construct(ObjSelector* selector, cXMTObject*) { return new Walker(selector); }

    int TryElement(StackElem* frame, short opcode, XPrimParam* operands) override
    {
        switch (opcode)
        {
        case kWaitOpcode:
            return kPrimWait;
        case kPassOpcode:
            // The door's tree puts the person on the far side.
            SetLocation(passTo, GetLevel());
            SetData(kFieldRoom, passRoom);
            return kPrimTrue;
        case kYesOpcode:
            return kPrimTrue;
        case kNoOpcode:
            return kPrimFalse;
        case kTickOpcode:
            if (frame->primitiveState == 0)
            {
                frame->primitiveState = 1;
                return kPrimWait;
            }
            return kPrimTrue;
        case kNoteOpcode:
            outcome = operands->GetShort(0);
            return kPrimTrue;
        case kSitOpcode:
        {
            // Into the chair's seat.
            cXObject* chair = GetObjectFromID(frame->stackObject);
            if (!chair)
                return kPrimFalse;
            Pickup();
            SetLocation(chair->GetLocation(), 1);
            PlacementSpec seat(chair->GetLocation(), 1, chair, 0);
            cXObject::Place(&seat);
            SetPersonData(kIdleStateEntry, 1);
            return kPrimTrue;
        }
        case kStandOpcode:
        {
            // Out of the seat, onto the tile in front of the chair.
            cXObject* chair = GetContainer();
            if (!chair)
                return kPrimFalse;
            FTilePt front = chair->GetLocation();
            front += FTilePt(chair->GetDirection());
            Pickup();
            Place(front, 1, nullptr, 0);
            SetPersonData(kIdleStateEntry, 0);
            return kPrimTrue;
        }
        case kFeedbackOp:
            feedback.clear();
            for (int i = 0; i < 2 && frame->params && i < frame->GetNbParams(); ++i)
                feedback.push_back(frame->params[i]);
            return kPrimTrue;
        default:
            return cXPerson::TryElement(frame, opcode, operands);
        }
    }
    bool CanPlace(const FTilePt& loc, int level, cXObject* container, int slot) override
    {
        return !refusePlace && cXPerson::CanPlace(loc, level, container, slot);
    }
    std::vector<int> states;
    // (tick, state) of every step.
    std::vector<std::pair<int, int>> steps;
    bool refusePlace = false;
    FTilePt passTo{};
    short passRoom = 0;
    short outcome = 0;
    std::vector<short> feedback;

protected:
    int RunRoutingState(int state, bool& done, int& result) override
    {
        if (states.empty() || states.back() != state)
            states.push_back(state);
        steps.emplace_back(GetSimulator() ? GetSimulator()->GetTicks() : 0, state);
        return cXPerson::RunRoutingState(state, done, result);
    }
};

using lottest::Centre;
using lottest::GridInstaller;
using lottest::Stand;

class Walking : public testing::Test
{
protected:
    static float StoppedClock() { return 0.0f; }

    Walking()
    {
        SetObjectModule(&registry);
        registry.Init();
        SetWorldServices(&ground);
        SetObjectConstructor(ObjectClass::kPerson, &Walker::Construct);
        cXPerson::InstallPersonLotPathServices(true);
        SetSpawnerManager(&spawner);
        SetPersonTownServices(&town);
        SimServices services;
        services.person = &personServices;
        SetSimServices(services);
        PersonQueues::s_RoutingQueue.Clear();
        cXPerson::ResetNumRoutedThisFrame();
        Interaction::sLastUniqueID = 0;
        catalog.Guid(kWalker)->mpBehavior = &walkerTrees;
        catalog.Guid(kChair)->mpBehavior = &chairTrees;
        catalog.Guid(kDoorLead)->mpBehavior = &doorTrees;
        catalog.Guid(kDoorPart)->mpBehavior = &doorTrees;
        catalog.Guid(kLamp)->mpBehavior = &lampTrees;
        catalog.Guid(kMarker)->mpBehavior = &markerTrees;
        catalog.folder.GetTreeTable(catalog.Guid(kMarker));
        Tree(chairTrees, kSitTree, {treetest::Node(kSitOpcode, treetest::T, treetest::F)});
        Tree(chairTrees, kStandTree, {treetest::Node(kStandOpcode, treetest::T, treetest::F)});
        Tree(doorTrees, kDoorTree, {treetest::Node(kPassOpcode, treetest::T, treetest::F)});
        Tree(walkerTrees, kAskTree, {treetest::Node(kTickOpcode, treetest::T, treetest::F)});
        Tree(walkerTrees, kWaitTree, {treetest::Node(kTickOpcode, treetest::T, treetest::F)});
        Tree(walkerTrees, kYesTree, {treetest::Node(kYesOpcode, treetest::T, treetest::F)});
        Tree(walkerTrees, kNoTree, {treetest::Node(kNoOpcode, treetest::T, treetest::F)});
        Tree(lampTrees, kFeedbackTree, {treetest::Node(kFeedbackOp, treetest::T, treetest::F)}, 2);
        simulator.Init();
        simulator.ReleasePause();
        // A search slice ends on its node budget, never on the machine's
        // speed: the tests count ticks, and a loaded or instrumented
        // machine must not stretch a search over more of them.
        LotPathSearch::SetClock(&StoppedClock);
    }
    ~Walking() override
    {
        LotPathSearch::SetClock(nullptr);
        _dt = mSavedDt;
        registry.KillAllObjects();
        for (unsigned int guid : {kWalker, kChair, kDoorLead, kDoorPart, kLamp, kMarker})
            catalog.Guid(guid)->mpBehavior = nullptr;
        registry.Destroy();
        SetObjectModule(nullptr);
        cFixedWorld::DestroyTheWorld();
        SetTownLayout(nullptr);
        SetWorldServices(nullptr);
        SetObjectConstructor(ObjectClass::kPerson, nullptr);
        cXPerson::InstallPersonLotPathServices(false);
        SetSpawnerManager(nullptr);
        SetPersonTownServices(nullptr);
        SetSimServices(SimServices{});
        cXPerson::DeleteCollisionGrid();
        PersonQueues::s_RoutingQueue.Clear();
        cXPerson::ResetNumRoutedThisFrame();
        cXObject::gPlacementError = 0;
        cXObject::gPlacementConflict = nullptr;
        Interaction::sLastUniqueID = 0;
    }

    static void Tree(treetest::TestBehavior& behavior, short id, std::vector<treetest::NodeSpec> nodes, int params = 0)
    {
        treetest::TreeSpec spec;
        spec.nodes = std::move(nodes);
        spec.params = static_cast<std::uint8_t>(params);
        behavior.Add(id, spec);
    }

    void BuildLot(const std::string& statements = "", bool detectRooms = false)
    {
        lottest::BuildLot(layout, kLotId, statements, detectRooms);
    }

    cXObject* Add(unsigned int guid, int x, int y, short facing = 0)
    {
        return lottest::Add(registry, catalog.Guid(guid), x, y, facing);
    }
    // A lamp whose one routing slot stands a person a tile away in the
    // compass direction, facing the lamp.
    cXObject* AddLamp(int x, int y, int direction)
    {
        cXObject* lamp = Add(kLamp, x, y);
        RoutingSlot slot;
        slot.AllowDirection(direction);
        slot.SetDistances(16, 16, 16);
        slot.SetResolution(16);
        slot.SetMultiplier(RoutingSlot::kVerticalLow, 1);
        slot.FaceTowardsObject();
        slot.SetAllowFailureTrees(true);
        lamp->SetRoutingSlot(0, slot);
        return lamp;
    }
    // A spawned, simulated walker whose main tree runs `node` on the target
    // and notes the answer.
    Walker* AddWalker(int x, int y, cXObject* target, const treetest::NodeSpec& node)
    {
        auto* walker = dynamic_cast<Walker*>(Add(kWalker, x, y));
        EXPECT_NE(walker, nullptr);
        walker->SetData(8, static_cast<short>(walker->GetData(8) | 0x8));
        walker->PostInit();
        registry.SetTavFlag(walker->GetID(), ObjectModule::kSimulated, true);
        Go(walker, target, node);
        return walker;
    }
    // Restarts the walker's main tree on a new primitive and target.
    void Go(Walker* walker, cXObject* target, const treetest::NodeSpec& node)
    {
        const short tree = mNextMain++;
        Tree(walkerTrees, tree,
             {node, treetest::Node(kNoteOpcode, 3, 3, {kOutcomeTrue}),
              treetest::Node(kNoteOpcode, 3, 3, {kOutcomeFalse}), treetest::Node(kWaitOpcode, 0, 0)});
        walker->TreeTav::Reset(&walkerTrees, tree);
        walker->GetCurElem()->stackObject = target ? target->GetID() : 0;
        walker->outcome = 0;
        walker->states.clear();
        walker->steps.clear();
    }
    // The go-to-routing-slot node on slot 0 of the stack object.
    static treetest::NodeSpec GotoSlot(short slot = 0, short flags = 0)
    {
        return treetest::Node(45, 1, 2, {slot, 1, static_cast<short>(flags << 8)});
    }

    // Simulator ticks; false when the simulator stops advancing.
    bool RunTicks(int ticks)
    {
        const int target = simulator.GetTicks() + ticks;
        for (int frames = 0; simulator.GetTicks() < target; ++frames)
        {
            if (frames > 4 * ticks)
                return false;
            _dt = cSimulator::kTickMs / 1000.0f;
            simulator.Simulate();
        }
        return true;
    }
    // Ticks until the walker's tree noted an answer, at most `limit`.
    bool RunUntilDone(Walker* walker, int limit = 200)
    {
        for (int i = 0; i < limit && walker->outcome == 0; ++i)
            if (!RunTicks(1))
                return false;
        return walker->outcome != 0;
    }

    float mSavedDt = _dt;
    short mNextMain = kMainTree;
    Ground ground;
    Grid grid;
    GridInstaller installer{&grid};
    cattest::Catalog catalog{cattest::Database(kKinds + ContentMarkerKind())};
    ObjectModule registry;
    LotsLayout layout;
    SpawnerManager spawner;
    PersonTownServices town;
    PersonSimServices personServices;
    cSimulator simulator;
    NamedBehavior walkerTrees;
    NamedBehavior chairTrees;
    NamedBehavior doorTrees;
    NamedBehavior lampTrees;
    RecordBehavior markerTrees{"stepaside.trees"};
};

} // namespace routetest
