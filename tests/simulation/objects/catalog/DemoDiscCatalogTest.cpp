// The catalogue made at start-up: its database and tables come from the demo
// disc through the resource managers.
#include "engine/formats/data/ERBinary.h"
#include "engine/formats/data/EROrvikTreeSet.h"
#include "engine/formats/data/ERQuickdata.h"
#include "engine/resource/EResourceManager.h"
#include "simulation/base/tree/AlarmManager.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/catalog/CatalogTables.h"
#include "simulation/objects/catalog/NamedTableViews.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/interaction/Interaction.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/primitives/Fire.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/objects/services/ObjectSceneServices.h"
#include "tests/simulation/objects/FakeWorldGrid.h"
#include "tests/simulation/objects/HeadlessCameraDirector.h"
#include "tests/simulation/objects/RegistryFixture.h"
#include "tests/support/HeldWeather.h"
#include "tests/support/ResourceDisc.h"

namespace
{

class DemoDiscCatalog : public ResourceDisc
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartOnContent(TAVS_CONTENT_DIR));
        StartObjectManagers();
    }
    void TearDown() override
    {
        ReleaseTreeSets();
        ResourceDisc::TearDown();
    }
};

TEST_F(DemoDiscCatalog, LoadsFromTheManagers)
{
    {
        ObjectFolder folder;
        folder.Init("./", true);
        ASSERT_TRUE(folder.IsInitialised());
        EXPECT_EQ(folder.CountSelectors(), 61);
        // The named tables the text tokens read have the rows they expect.
        EXPECT_EQ(FoodResultTable(folder.GetObjectsDatabase()->getTable(FoodResultTable::kName)).Count(), 4u);
        EXPECT_EQ(CompositionsDataTable(folder.GetObjectsDatabase()->getTable(CompositionsDataTable::kName)).Count(),
                  3u);
        const DialogIconTable icons(folder.GetObjectsDatabase()->getTable(DialogIconTable::kName));
        EXPECT_EQ(icons.Count(), 2u);
        EXPECT_EQ(icons.GetWidth(1), 96);
        EXPECT_NE(folder.GetPlaceholder(), nullptr);
        // A rumble row holds a 16-bit strength of 0 to 255, then the seconds.
        const ERQRow light = folder.GetRumbleByName("Light");
        ASSERT_TRUE(light.IsValid());
        EXPECT_EQ(light.I16(0), 64);
        EXPECT_FLOAT_EQ(light.F32(4), 0.2f);
        EXPECT_EQ(folder.GetRumbleByName("Heavy").I16(0), 255);
        EResource* database = _binaryman.GetRef(ObjectDatabase::kResourceName);
        ASSERT_NE(database, nullptr);
        EXPECT_EQ(database->GetNumRefs(), 1);
        EResource* trees = _orviktreesetman.GetRef(_orviktreesetman.GetKeyByIndex(0));
        ASSERT_NE(trees, nullptr);
        EXPECT_EQ(trees->GetNumRefs(), 1);
    }
    // Ending the catalogue lets its resources go.
    for (EResource* held :
         {_quickdataman.GetRef(ObjectFolder::kObjectsDatabase), _quickdataman.GetRef(ObjectFolder::kCreateATav),
          _binaryman.GetRef(ObjectDatabase::kResourceName)})
        EXPECT_TRUE(!held || held->GetNumRefs() == 0);
}

// The television pictures itself in the catalogue and over its actions by
// the shader its display record names; a kind whose record names none has
// no picture.
TEST_F(DemoDiscCatalog, TheTelevisionsCataloguePictureIsTheShaderItsDisplayRecordNames)
{
    ObjectFolder folder;
    folder.Init("./", true);
    ASSERT_TRUE(folder.IsInitialised());
    ObjSelector* television = folder.GetSelectorByGUID(281321485);
    ASSERT_NE(television, nullptr);
    EXPECT_EQ(television->GetShaderId(), EResourceManager::CalcId("ICON_TELEVISION", true));
    ASSERT_NE(television->GetSelectorCatalogName(false), nullptr);
    ObjSelector* chair = folder.GetSelectorByGUID(281321473);
    ASSERT_NE(chair, nullptr);
    EXPECT_EQ(chair->GetShaderId(), EResourceManager::CalcId("ICON_CHAIR", true));
    ObjSelector* door = folder.GetSelectorByGUID(281321481);
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->GetShaderId(), 0u) << "the door is not bought from the catalogue";
}

class Owned : public cXObject
{
public:
    using cXObject::cXObject;
    ~Owned() override { mReleased = true; }
};

TEST_F(DemoDiscCatalog, TheDemoTreesRunOnTheRealInstructionSet)
{
    ObjectClassDataServices services;
    SetObjectDataServices(&services);
    {
        ObjectFolder folder;
        folder.Init("./", true);
        SetObjectFolder(&folder);
        ObjSelector* chair = folder.GetSelectorByGUID(281321473);
        ASSERT_NE(chair, nullptr);
        ASSERT_NE(chair->mpBehavior, nullptr);
        Owned object(chair);
        object.TreeTav::Initialize(8, object.GetTemps());
        EXPECT_EQ(object.RunTree(chair->mpBehavior, 0, "Count", nullptr), 1);
        EXPECT_EQ(object.GetTemp(1), 100);
        EXPECT_EQ(object.GetTemp(0), 0);
        EXPECT_EQ(object.GetError(), 0);
        EXPECT_EQ(object.RunTree(chair->mpBehavior, 0, "CanSit", nullptr), 1);
        SetObjectFolder(nullptr);
    }
    SetObjectDataServices(nullptr);
}

enum DemoKind : unsigned int
{
    kDemoPerson = 241115136,
    kDemoChair = 281321473,
    kDemoLamp = 281321474,
    kDemoFridge = 281321475,
    kDemoPlate = 281321487,
    kDemoBed = 281321476,
    kDemoTelevision = 281321485,
};

// A person as the fridge's trees see one: it has an action queue.
class Diner : public cXObject
{
public:
    using cXObject::cXObject;
    InteractionQueue* GetActionQueue() override { return &queue; }
    InteractionQueue queue;
};

// The demo kinds, registered, tick through the simulator on their own trees:
// the chair counts, the lamp flickers after random idles and its alarm turns
// it off through a tree it calls by name, and the fridge asks a person to
// serve dinner, which sends the server for a snack.
TEST_F(DemoDiscCatalog, TheDemoObjectsTickThroughTheSimulatorOnTheirTrees)
{
    ObjectClassDataServices services;
    SetObjectDataServices(&services);
    {
        ObjectFolder folder;
        folder.Init("./", true);
        SetObjectFolder(&folder);
        regtest::World world;
        regtest::WorldInstaller installer{&world};
        worldtest::FakeWorldGrid grid;
        ObjectModule registry;
        SetObjectModule(&registry);
        registry.Init();
        cSimulator simulator;
        simulator.Init();
        simulator.ReleasePause();
        AlarmManager alarms;
        ASSERT_EQ(GetAlarmManager(), &alarms);

        auto add = [&](cXObject* object) {
            EXPECT_NE(registry.AddObject(object, 0), 0);
            object->Initialize();
            object->Reset(false);
            registry.SetTavFlag(object->GetID(), ObjectModule::kSimulated, true);
            return object;
        };
        auto make = [&](unsigned int guid) {
            return add(registry.ConstructObject(folder.GetSelectorByGUID(static_cast<int>(guid)), nullptr));
        };
        cXObject* chair = make(kDemoChair);
        cXObject* lamp = make(kDemoLamp);
        cXObject* fridge = make(kDemoFridge);
        cXObject* bed = make(kDemoBed);
        // The stand-in person is of the person template's kind, whose start-up
        // tree sets person data a plain object does not have: it is added
        // without being reset, which would run that tree.
        auto* diner = new Diner(folder.GetSelectorByGUID(static_cast<int>(kDemoPerson)));
        EXPECT_NE(registry.AddObject(diner, 0), 0);
        diner->Initialize();
        registry.SetTavFlag(diner->GetID(), ObjectModule::kSimulated, false);
        EXPECT_EQ(lamp->GetData(kFieldLightSource), 1);
        EXPECT_EQ(alarms.GetAlarmCount(), 1);

        // An hour and a half is 2700 ticks of two game seconds.
        int sleptTicks = 0;
        for (int tick = 0; tick < 2699; ++tick)
        {
            if (registry.GetIdleStatus(lamp->GetID()) > 0)
                ++sleptTicks;
            simulator.SimulateOneTick();
        }
        EXPECT_EQ(lamp->GetData(kFieldLightSource), 1);
        EXPECT_EQ(alarms.GetAlarmCount(), 1);
        simulator.SimulateOneTick();
        EXPECT_EQ(lamp->GetData(kFieldLightSource), 0);
        EXPECT_EQ(alarms.GetAlarmCount(), 0);
        // The lamp slept through most ticks and flickered between its naps.
        EXPECT_GT(sleptTicks, 1000);
        EXPECT_GT(lamp->GetTemp(1), 50);
        EXPECT_LT(lamp->GetTemp(1), 2700);
        EXPECT_EQ(lamp->GetError(), 0);
        EXPECT_EQ(chair->GetError(), 0);
        EXPECT_EQ(chair->GetTemp(1), 100);
        EXPECT_EQ(fridge->GetError(), 0);
        EXPECT_EQ(bed->GetError(), 0);

        // At dinner time the fridge asks the person it meets to serve
        // dinner: its entry 1, pushed by an object that is not a person, so
        // at priority 1.
        ASSERT_TRUE(fridge->RunCheckTree(fridge->GetBehavior(), diner->GetID(), 4106, nullptr));
        ASSERT_EQ(diner->queue.Count(), 1u);
        const Interaction* serve = diner->queue.Peek(0);
        EXPECT_EQ(serve->GetObject(), fridge);
        EXPECT_EQ(serve->GetEntryIndex(), 1);
        EXPECT_EQ(serve->GetPriority(), 1);
        EXPECT_EQ(serve->GetActionTreeID(), 4111);
        // The server runs serving dinner on the fridge: it sends itself for a
        // snack at priority 50, to follow serving, and puts a plate out in
        // front of the fridge.
        fridge->SetLocation(FTilePt{5 * 16 + 8, 5 * 16 + 8});
        PlacementSpec spot(fridge->GetLocation(), 1, nullptr, -1);
        fridge->Place(&spot);
        ASSERT_TRUE(diner->RunCheckTree(fridge->GetBehavior(), fridge->GetID(), 4099, nullptr));
        EXPECT_EQ(diner->GetError(), 0);
        ASSERT_EQ(diner->queue.Count(), 2u);
        const Interaction* snack = diner->queue.Peek(1);
        EXPECT_EQ(snack->GetPerson(), diner);
        EXPECT_EQ(snack->GetObject(), fridge);
        EXPECT_EQ(snack->GetEntryIndex(), 0);
        EXPECT_EQ(snack->GetPriority(), 50);
        EXPECT_TRUE(snack->GetContinuation());
        // The snack cooks a stew first, then eats.
        EXPECT_EQ(snack->GetActionTreeID(), 4112);
        int plates = 0;
        for (cXObject* at = registry.GetFirstXObject(); at; at = at->GetNextObject())
            if (at->GetGUID() == kDemoPlate)
            {
                ++plates;
                EXPECT_EQ(at->GetLocation().x >> 4, 5);
                EXPECT_EQ(at->GetLocation().y >> 4, 4);
            }
        EXPECT_EQ(plates, 1);

        registry.Destroy();
        SetObjectModule(nullptr);
        SetObjectFolder(nullptr);
    }
    SetObjectDataServices(nullptr);
}

// Every object of the registry is loaded, as in a headless game.
class EveryObjectLoaded : public SimGameServices
{
public:
    void GetLoadedObjects(std::vector<SimObject*>& out) override
    {
        for (cXObject* at = ObjectModule::Get()->GetFirstXObject(); at; at = at->GetNextObject())
            out.push_back(at);
    }
};

// A fire lit on the lot in front of the lamp burns on its own tree for half
// a game hour, then puts itself out and leaves the lot as it was.
// The demo catalogue's objects alive: a registry on a fake world grid whose
// objects all count as loaded, the simulator ticking them and their alarms.
struct LiveDemoObjects
{
    struct Installed
    {
        explicit Installed(SimGameServices* loaded) : saved(GetSimServices())
        {
            SimServices loading = saved;
            loading.game = loaded;
            SetSimServices(loading);
        }
        ~Installed() { SetSimServices(saved); }
        Installed(const Installed&) = delete;
        Installed& operator=(const Installed&) = delete;
        SimServices saved;
    };
    struct Catalogue
    {
        Catalogue()
        {
            folder.Init("./", true);
            SetObjectFolder(&folder);
        }
        ~Catalogue() { SetObjectFolder(nullptr); }
        Catalogue(const Catalogue&) = delete;
        Catalogue& operator=(const Catalogue&) = delete;
        ObjectFolder folder;
    };
    struct Registry
    {
        Registry()
        {
            SetObjectModule(&registry);
            registry.Init();
        }
        ~Registry()
        {
            registry.Destroy();
            SetObjectModule(nullptr);
        }
        Registry(const Registry&) = delete;
        Registry& operator=(const Registry&) = delete;
        ObjectModule registry;
    };
    struct Ticking
    {
        Ticking()
        {
            simulator.Init();
            simulator.ReleasePause();
        }
        cSimulator simulator;
    };

    Catalogue catalogue;
    ObjectFolder& folder = catalogue.folder;
    regtest::World world;
    regtest::WorldInstaller installer{&world};
    worldtest::FakeWorldGrid grid;
    Registry made;
    ObjectModule& registry = made.registry;
    EveryObjectLoaded game;
    Installed installed{&game};
    Ticking ticking;
    cSimulator& simulator = ticking.simulator;
    AlarmManager alarms;
};

TEST_F(DemoDiscCatalog, AFireLitOnTheLotBurnsOutAndRemovesItself)
{
    ObjectClassDataServices services;
    SetObjectDataServices(&services);
    {
        LiveDemoObjects live;
        ObjectFolder& folder = live.folder;
        ObjectModule& registry = live.registry;
        cSimulator& simulator = live.simulator;

        ObjSelector* fireKind = folder.GetSelectorByGUID(static_cast<int>(Fire::kFireGUID));
        ASSERT_NE(fireKind, nullptr);
        ASSERT_NE(fireKind->mpBehavior, nullptr);
        folder.ForceDataPreload(fireKind, false);
        ASSERT_TRUE(fireKind->IsPreloaded());

        cXObject* lamp = registry.ConstructObject(folder.GetSelectorByGUID(static_cast<int>(kDemoLamp)), nullptr);
        ASSERT_NE(registry.AddObject(lamp, 0), 0);
        lamp->Initialize();
        lamp->Reset(false);
        lamp->SetLocation(FTilePt{5 * 16 + 8, 5 * 16 + 8});
        PlacementSpec spot(lamp->GetLocation(), 1, nullptr, -1);
        lamp->Place(&spot);
        StackElem* frame = lamp->GetCurElem();
        ASSERT_NE(frame, nullptr);
        frame->stackObject = lamp->GetID();
        XPrimParam inFront{};
        inFront.bytes[0] = 1;
        ASSERT_EQ(lamp->TryElement(frame, 9, &inFront), 1);

        auto fires = [&registry]() {
            std::vector<cXObject*> found;
            for (cXObject* at = registry.GetFirstXObject(); at; at = at->GetNextObject())
                if (at->GetGUID() == Fire::kFireGUID)
                    found.push_back(at);
            return found;
        };
        ASSERT_EQ(fires().size(), 1u);
        const cXObject* fire = fires().front();
        EXPECT_EQ(fire->GetLocation().x >> 4, 5);
        EXPECT_EQ(fire->GetLocation().y >> 4, 4);
        // A second fire does not start on the same tile.
        EXPECT_EQ(lamp->TryElement(frame, 9, &inFront), 0);

        for (int tick = 0; tick < 880 && !fires().empty(); ++tick)
            simulator.SimulateOneTick();
        EXPECT_EQ(fires().size(), 1u);
        for (int tick = 0; tick < 40 && !fires().empty(); ++tick)
            simulator.SimulateOneTick();
        EXPECT_TRUE(fires().empty());
        EXPECT_EQ(lamp->GetError(), 0);
    }
    SetObjectDataServices(nullptr);
}

// Every kind the catalogue sells sets, when it is made, how a bought one may
// be put down: its placement flags (floor and lawn, the lawn alone for the
// hedge, indoors alone for the painting), any height, quarter turns, and
// that the player may pick it up and sell it. A kind without them could be
// bought but never put down: every try is refused as off its ground.
TEST_F(DemoDiscCatalog, EveryBuyableKindSetsHowItIsPutDownWhenMade)
{
    ObjectClassDataServices services;
    SetObjectDataServices(&services);
    {
        LiveDemoObjects live;
        const struct
        {
            const char* kind;
            unsigned int guid;
            int placement;
        } kinds[] = {
            {"chair", 0x10c4a001u, 3},
            {"lamp", 0x10c4a002u, 3},
            {"fridge", 0x10c4a003u, 3},
            {"bed", 0x10c4a004u, 3},
            {"toilet", 0x10c4a00au, 3},
            {"shower", 0x10c4a00bu, 3},
            {"table", 0x10c4a00cu, 3},
            {"television", 0x10c4a00du, 3},
            {"bookshelf", 0x10c4a012u, 3},
            {"computer", 0x10c4a013u, 3},
            {"counter", 0x10c4a01du, 3},
            {"sink", 0x10c4a01eu, 3},
            {"painting", 0x10c4a01fu, 1},
            {"blue painting", 0x10c4a024u, 1},
            {"red painting", 0x10c4a025u, 1},
            {"hedge", 0x10c4a020u, 2},
            {"sofa's first part", 0x10c4a022u, 3},
        };
        for (const auto& k : kinds)
        {
            ObjSelector* kind = live.folder.GetSelectorByGUID(static_cast<int>(k.guid));
            ASSERT_NE(kind, nullptr) << k.kind;
            cXObject* object = live.registry.ConstructObject(kind, nullptr);
            ASSERT_NE(object, nullptr) << k.kind;
            ASSERT_NE(live.registry.AddObject(object, 0), 0) << k.kind;
            object->Initialize();
            object->Reset(false);
            EXPECT_EQ(object->GetData(kFieldPlacementFlags), k.placement) << k.kind;
            EXPECT_EQ(object->GetData(4), -1) << k.kind << ": any height";
            EXPECT_EQ(object->GetData(23), 2) << k.kind << ": quarter turns";
            EXPECT_EQ(object->GetData(kFieldUserFlags), 10) << k.kind << ": picked up and sold";
        }
    }
    SetObjectDataServices(nullptr);
}

// The mark the karma powers leave on a person's tile.
constexpr unsigned int kMark = 0x829242E3u;

TEST_F(DemoDiscCatalog, TheKarmaMarkLetsPeopleThroughAndGoesByItself)
{
    ObjectClassDataServices services;
    SetObjectDataServices(&services);
    {
        LiveDemoObjects live;
        ObjectFolder& folder = live.folder;
        ObjectModule& registry = live.registry;
        cSimulator& simulator = live.simulator;

        ObjSelector* kind = folder.GetSelectorByGUID(static_cast<int>(kMark));
        ASSERT_NE(kind, nullptr);
        folder.ForceDataPreload(kind, false);
        const short id = registry.MakeNewOutOfWorldObject(kind, nullptr);
        cXObject* mark = registry.GetXObjectFromID(id);
        ASSERT_NE(mark, nullptr);
        EXPECT_TRUE(mark->CanIntersectPeople()) << "it stands where the person it marks stands";
        const FTilePt at{5 * 16 + 8, 5 * 16 + 8};
        ASSERT_TRUE(mark->CanPlace(at, 1, nullptr, 0)) << cXObject::gPlacementError;
        ASSERT_TRUE(mark->Place(at, 1, nullptr, 0));
        auto marks = [&registry]() {
            int n = 0;
            for (cXObject* each = registry.GetFirstXObject(); each; each = each->GetNextObject())
                n += each->GetGUID() == kMark;
            return n;
        };
        for (int tick = 0; tick < 100; ++tick)
            simulator.SimulateOneTick();
        EXPECT_EQ(marks(), 1);
        for (int tick = 0; tick < 40 && marks() != 0; ++tick)
            simulator.SimulateOneTick();
        EXPECT_EQ(marks(), 0);
    }
    SetObjectDataServices(nullptr);
}

// Every room is known and the weather is the test's.
class OneWeather : public ObjectSceneServices
{
public:
    bool HasRoom(cXObject*, int) override { return true; }
    WeatherControl* GetWeatherManager() override { return &weather; }
    HeldWeather weather;
};

// The television's evening news reads the weather, and its camera shot
// (taken as it is switched on) blends in and back, which the director
// completes. While another shot holds the camera, none is taken: two
// watchers switching the set on a moment apart would interleave theirs.
TEST_F(DemoDiscCatalog, TheTelevisionReadsTheWeatherAndTakesACameraShot)
{
    ObjectClassDataServices services;
    SetObjectDataServices(&services);
    {
        ObjectFolder folder;
        folder.Init("./", true);
        SetObjectFolder(&folder);
        regtest::World world;
        regtest::WorldInstaller installer{&world};
        ObjectModule registry;
        SetObjectModule(&registry);
        registry.Init();
        OneWeather scene;
        HeadlessCameraDirector director;
        struct Installed
        {
            Installed(ObjectSceneServices* services, HeadlessCameraDirector* camera)
            {
                SetObjectSceneServices(services);
                SetCameraDirector(camera);
            }
            ~Installed()
            {
                SetCameraDirector(nullptr);
                SetObjectSceneServices(nullptr);
            }
        } installed(&scene, &director);

        cXObject* tv = registry.ConstructObject(folder.GetSelectorByGUID(static_cast<int>(kDemoTelevision)), nullptr);
        ASSERT_NE(registry.AddObject(tv, 0), 0);
        tv->Initialize();
        tv->Reset(false);
        scene.weather.SetNumWeatherSequences(2, 2);
        scene.weather.SetWeatherState("rainy", 1, false);
        scene.weather.SetRainLevel(3);
        EXPECT_TRUE(tv->RunCheckTree(tv->GetBehavior(), 0, 4122, nullptr));
        EXPECT_EQ(tv->GetError(), 0);
        EXPECT_EQ(tv->GetTemp(3), 2);
        EXPECT_EQ(tv->GetTemp(1), 1);
        EXPECT_EQ(tv->GetTemp(0), 3);

        cXObject* viewer = registry.ConstructObject(folder.GetSelectorByGUID(static_cast<int>(kDemoPerson)), nullptr);
        ASSERT_NE(viewer, nullptr);
        ASSERT_NE(registry.AddObject(viewer, 0), 0);
        viewer->Initialize();
        ASSERT_TRUE(viewer->GosubObjectTree(tv, nullptr, 4123, false, true));
        // The camera free, blending in, the set's own shot (a plain cut
        // here: this scene has no camera animations to name), blending
        // back: one node a tick, the director stepping after each.
        int ticks = 0;
        while (viewer->GetCurElem() && viewer->GetCurElem()->GetTreeID() == 4123 && viewer->GetCurElem()->node < 4 &&
               ticks < 10)
        {
            viewer->Simulate(ticks++);
            director.Update();
        }
        EXPECT_EQ(ticks, 5);
        EXPECT_EQ(director.GetShots(), 2);
        EXPECT_EQ(director.GetReleases(), 1);
        EXPECT_FALSE(director.IsInControl());

        // Another's shot animating: the tree ends at once, taking none.
        director.SetState(ICameraDirector::kAnimating);
        ASSERT_TRUE(viewer->GosubObjectTree(tv, nullptr, 4123, false, true));
        for (int tick = 0; tick < 3 && viewer->GetCurElem() && viewer->GetCurElem()->GetTreeID() == 4123; ++tick)
            viewer->Simulate(ticks++);
        EXPECT_EQ(director.GetShots(), 2);
        EXPECT_EQ(director.GetReleases(), 1);
        EXPECT_EQ(director.GetState(), ICameraDirector::kAnimating);

        registry.Destroy();
        SetObjectModule(nullptr);
        SetObjectFolder(nullptr);
    }
    SetObjectDataServices(nullptr);
}

} // namespace
