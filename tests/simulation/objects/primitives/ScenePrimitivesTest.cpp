// The room effect and weather, camera and object animation primitives, with
// a fake scene: rooms, a weather manager, display models and camera
// animations as the tests set them, and the headless camera director.
#include "simulation/base/tree/BehaviorTree.h"
#include "simulation/objects/services/ObjectSceneServices.h"
#include "tests/simulation/objects/HeadlessCameraDirector.h"
#include "tests/simulation/objects/PrimitiveFixture.h"
#include "tests/support/HeldWeather.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

namespace
{

using namespace primtest;

// The first five constants are the primitive numbers that the tests pass to Run.
constexpr short kRoomEffect = 52;
constexpr short kCamera = 40;
constexpr short kAnimate = 44;
constexpr short kAnimateObject = 55;
constexpr short kParticles = 61;
// kLiteral and kTemps are operand scopes. With kLiteral the number in the record is itself the
// value; with kTemps it picks a temporary, so scope 8 with number 2 reads temp 2.
constexpr int kLiteral = 7;
constexpr int kTemps = 8;

class FakeModel : public IObjectAnimationModel
{
public:
    // The event pointer is stored as given, so a test can compare it with the frame's locals and
    // see exactly where the events would be written, or that null was passed.
    int TryAnimateObject(unsigned int anim, short* eventArray, short tagTarget) override
    {
        played.push_back(anim);
        events = eventArray;
        tag = tagTarget;
        return 1;
    }
    int TryAnimateObjectOverlay(const XPrimParam&) override
    {
        ++overlays;
        return 1;
    }
    int PreloadAnimationById(unsigned int anim) override
    {
        preloaded.push_back(anim);
        return 1;
    }
    // Indices 1 to 5 map to 101 to 105 and the rest give 0, which stands for no entry. The range
    // starting at 100 keeps a table reference distinct from the 1000 range below.
    unsigned int GetAnimRefByIndex(int index, bool) override { return index >= 1 && index <= 5 ? 100u + index : 0u; }
    // An animation named by number rather than by table index shows up as 1000 plus that number,
    // so a preload of 7 is recorded as 1007.
    unsigned int GetAnimDefAnimationID(int index) override { return 1000u + static_cast<unsigned int>(index); }

    std::vector<unsigned int> played;
    std::vector<unsigned int> preloaded;
    short* events = nullptr;
    short tag = 0;
    int overlays = 0;
};

class Scene : public ObjectSceneServices
{
public:
    // An object missing from the map has no model. That is a different state from having no
    // display instance, and Show with a null model sets up exactly this case.
    IObjectAnimationModel* GetObjectModel(cXObject* object) override
    {
        auto found = models.find(object);
        return found == models.end() ? nullptr : found->second;
    }
    bool IsObjectInViewingRange(cXObject*) override { return inView; }
    // Objects made from kPlate are the ones without a table, which lets a test give a plate a
    // model and still have it refused.
    bool HasAnimationTable(cXObject* object) override { return object->GetGUID() != kPlate; }
    // A zero in resolved plays the part of a failed lookup: the output is still written, but the
    // answer is -1 instead of 1.
    int ResolvePassiveInfluenceAnim(cXObject*, StackElem*, const XPrimParam&, unsigned int* anim) override
    {
        *anim = resolved;
        return resolved != 0 ? 1 : -1;
    }
    void SetSkillNameID(cXObject* target, unsigned int anim) override { skills[target] = anim; }
    bool HasRoom(cXObject*, int room) override { return rooms.count(room) != 0; }
    // Channel -1 marks a scale for the whole room, so a test can tell it from the colour call
    // below, which records the channel it was given.
    void SetRoomIntensityScale(cXObject*, int room, bool, float scale) override
    {
        lit = room;
        channel = -1;
        light = scale;
    }
    void SetRoomIntensityColorScale(cXObject*, int room, bool, int colour, float scale) override
    {
        lit = room;
        channel = colour;
        light = scale;
    }
    WeatherControl* GetWeatherManager() override { return &weather; }
    bool IsCameraControlBlocked() override { return blocked; }
    // The namespace of each lookup is logged so that tests can check which file the name came
    // from. The result is 500 plus the index, so index 2 becomes animation 502.
    unsigned int LookupCameraAnim(unsigned int ns, int index) override
    {
        looked.push_back(ns);
        return 500u + static_cast<unsigned int>(index);
    }
    bool IsCameraAnimLoaded(unsigned int anim) override { return loaded.count(anim) != 0; }
    void RequestCameraAnim(unsigned int anim) override { requests.push_back(anim); }
    void ReleaseCameraAnim(unsigned int anim) override { released.push_back(anim); }

    std::vector<unsigned int> looked;
    std::map<cXObject*, IObjectAnimationModel*> models;
    bool inView = false;
    unsigned int resolved = 0;
    std::map<cXObject*, unsigned int> skills;
    // Room 0 exists from the start, while other rooms have to be inserted before a room effect can
    // succeed in them.
    std::set<int> rooms{0};
    int lit = -1;
    int channel = -1;
    float light = 0.0f;
    HeldWeather weather;
    bool blocked = false;
    std::set<unsigned int> loaded;
    std::vector<unsigned int> requests;
    std::vector<unsigned int> released;
};

// A person whose every commodity reads one float.
class MotivePerson : public TestPerson
{
public:
    using TestPerson::TestPerson;
    static cXObject* Make(ObjSelector* selector, cXMTObject*) { return new MotivePerson(selector); }
    // Whatever commodity is asked for, the same float is handed out by address, so a test sets
    // motive once and need not care which index the record names.
    float* GetCommodityRef(int) override { return &motive; }
    float motive = 0.0f;
};

// A non-null marker for "has a display instance". There is no real instance behind the address, so
// it may be compared with null but must not be called through.
ITavInstance* FakeInstance()
{
    static char instance;
    return reinterpret_cast<ITavInstance*>(&instance);
}

class ScenePrimitives : public Primitives
{
protected:
    ScenePrimitives()
    {
        // The scene and the director are members of this fixture but are reached through global
        // setters, so the destructor has to clear both pointers before the members go away.
        SetObjectSceneServices(&scene);
        SetCameraDirector(&director);
        // Weather 2 gets three sequences, which makes 0 to 2 the valid range in the sequence test.
        scene.weather.SetNumWeatherSequences(2, 3);
    }
    ~ScenePrimitives() override
    {
        // The marker instances are taken off again here, before the base fixture's teardown runs,
        // so that nothing later treats them as real display instances.
        for (cXObject* object : withInstance)
            object->SetInstance(nullptr);
        SetCameraDirector(nullptr);
        SetObjectSceneServices(nullptr);
        // These two are static and would otherwise carry over from one test into the next.
        cXObject::sCameraAnimPending = 0;
        cXObject::sbModalDialogDisplayed = false;
    }
    // Gives the object a display instance and, when model is not null, a model too. Passing null
    // leaves an object that is displayed but whose model is not there yet.
    void Show(cXObject* object, IObjectAnimationModel* model)
    {
        object->SetInstance(FakeInstance());
        withInstance.push_back(object);
        if (model)
            scene.models[object] = model;
    }

    Scene scene;
    HeadlessCameraDirector director;
    std::vector<cXObject*> withInstance;
};

// Operation, parameter 0 and 1 as literals.
XPrimParam Effect(int op, short p0 = 0, short p1 = 0, int flags = 0)
{
    // The block starts zeroed, so bytes not set below are 0.
    XPrimParam block{};
    block.bytes[0] = static_cast<std::uint8_t>(op);
    block.bytes[1] = static_cast<std::uint8_t>(flags);
    block.bytes[2] = kLiteral;
    block.bytes[3] = kLiteral;
    // Parameters are stored high byte first: 256 becomes 1 and 0, and -1 becomes 0xFF and 0xFF,
    // which is how negative values reach the primitive.
    block.bytes[4] = static_cast<std::uint8_t>((p0 >> 8) & 0xFF);
    block.bytes[5] = static_cast<std::uint8_t>(p0 & 0xFF);
    block.bytes[6] = static_cast<std::uint8_t>((p1 >> 8) & 0xFF);
    block.bytes[7] = static_cast<std::uint8_t>(p1 & 0xFF);
    return block;
}

// One row sets a value with op and then reads it back with readOp. For a refused value, expect is
// what the setting held before, which shows that the refusal changed nothing.
struct EffectCase
{
    // Used as the test's name suffix, so it must be unique in the table and made of letters,
    // digits or underscores.
    const char* name;
    int op;
    short p0;
    short p1;
    int result;   // 1 true, -1 error 13
    int readOp;   // the operation that reads back, -1 none
    short expect; // what it reads into temp 0
};

class WeatherTable : public ScenePrimitives, public testing::WithParamInterface<EffectCase>
{
};

// For RainFiveRefused, operation 8 with 5 answers -1 with error 13, and operation 7 then reads 0.
// For RainFour the same pair gives 1 and 4.
TEST_P(WeatherTable, SetsWithinItsLimits)
{
    const EffectCase& c = GetParam();
    const int result = Run(kRoomEffect, Effect(c.op, c.p0, c.p1));
    EXPECT_EQ(result, c.result);
    if (c.result == -1)
    {
        EXPECT_EQ(me->GetError(), 13);
    }
    if (c.readOp >= 0)
    {
        // Temp 0 is preset to a value that no row expects, so a read operation that wrote nothing
        // would be noticed.
        me->SetTemp(0, -99);
        EXPECT_EQ(Run(kRoomEffect, Effect(c.readOp)), 1);
        EXPECT_EQ(me->GetTemp(0), c.expect);
    }
}

// A negative value for a setting that picks a table entry is refused too.
INSTANTIATE_TEST_SUITE_P(
    Table, WeatherTable,
    testing::Values(
        EffectCase{"RainFiveRefused", 8, 5, 0, -1, 7, 0}, EffectCase{"RainFour", 8, 4, 0, 1, 7, 4},
        EffectCase{"RainNegativeRefused", 8, -1, 0, -1, 7, 0}, EffectCase{"WindFour", 10, 4, 0, 1, 9, 4},
        EffectCase{"WindFiveRefused", 10, 5, 0, -1, 9, 0}, EffectCase{"WindSpeed99", 12, 99, 0, 1, 11, 99},
        EffectCase{"WindSpeed100Refused", 12, 100, 0, -1, 11, 0}, EffectCase{"WindFromFacing6", 14, 6, 0, 1, 13, 6},
        EffectCase{"FacingEightRefused", 14, 8, 0, -1, -1, 0},
        EffectCase{"FacingNegativeRefused", 14, -2, 0, -1, -1, 0}, EffectCase{"Gloom250", 16, 250, 0, 1, 15, 250},
        EffectCase{"Fog40", 18, 40, 0, 1, 17, 40}, EffectCase{"CloudsTwo", 20, 2, 0, 1, 19, 2},
        EffectCase{"CloudsThreeRefused", 20, 3, 0, -1, 19, 0},
        EffectCase{"CloudsNegativeRefused", 20, -1, 0, -1, 19, 0}, EffectCase{"ScaleIsAThousand", 3, 0, 0, 1, 21, 1000},
        EffectCase{"MayNotChange", 24, 0, 0, 1, 23, 0}, EffectCase{"ColourChannel3Refused", 1, 3, 256, -1, -1, 0},
        EffectCase{"ColourChannelNegativeRefused", 1, -1, 256, -1, -1, 0}),
    [](const auto& row) { return std::string(row.param.name); });

// Operation 6 takes the weather in parameter 0 and the sequence in parameter 1; operation 5 puts
// the current pair into temps 0 and 1.
TEST_F(ScenePrimitives, WeatherStateAndSequence)
{
    // Rainy has three sequences here: 3 is one too many.
    EXPECT_EQ(Run(kRoomEffect, Effect(6, 2, 3)), -1);
    EXPECT_EQ(me->GetError(), 13);
    // Here the weather itself is out of range, while the next line has a valid weather with a
    // negative sequence.
    EXPECT_EQ(Run(kRoomEffect, Effect(6, 4, 0)), -1);
    EXPECT_EQ(Run(kRoomEffect, Effect(6, 2, -1)), -1);
    EXPECT_EQ(Run(kRoomEffect, Effect(6, 2, 2)), 1);
    EXPECT_FALSE(scene.weather.GetSetImmediately());
    EXPECT_EQ(Run(kRoomEffect, Effect(5)), 1);
    EXPECT_EQ(me->GetTemp(0), 2);
    EXPECT_EQ(me->GetTemp(1), 2);
    EXPECT_EQ(Run(kRoomEffect, Effect(2)), 1);
    EXPECT_EQ(scene.weather.GetLightningCount(), 1);
    // No rain reads 0 even with a level kept; wind off reads 0.
    scene.weather.SetWindLevel(3);
    // The level of 3 set above stays stored, yet operation 9 has to report 0 while the wind is
    // off.
    scene.weather.SetWindOff(true);
    EXPECT_EQ(Run(kRoomEffect, Effect(9)), 1);
    EXPECT_EQ(me->GetTemp(0), 0);
    EXPECT_EQ(Run(kRoomEffect, Effect(24, 1)), 1);
    EXPECT_TRUE(scene.weather.GetWeatherCanChange());
}

TEST_F(ScenePrimitives, AFractionPassesTheLimitAndIsCutOff)
{
    // The constructor must be registered before Add, because the object Add creates has to be a
    // MotivePerson for its motive to exist.
    SetObjectConstructor(ObjectClass::kPerson, &MotivePerson::Make);
    auto* person = Add<MotivePerson>(kPerson);
    person->TreeTav::Initialize(4, person->GetTemps());
    StackElem* at = person->GetStack().GetNewFrame();
    person->motive = 2.5f;
    // Parameter 0 from the person's first motive.
    XPrimParam clouds = Effect(20);
    clouds.bytes[2] = 72;
    clouds.bytes[4] = 0;
    clouds.bytes[5] = 1;
    // 2.5 is below the first refused level, 3, so it is accepted and then truncated to 2.
    // Truncating does not rescue 3.0, which is refused just like the literal 3 in the table.
    EXPECT_EQ(Run(person, kRoomEffect, clouds, at), 1);
    EXPECT_EQ(scene.weather.GetCloudLevel(), 2);
    person->motive = 3.0f;
    EXPECT_EQ(Run(person, kRoomEffect, clouds, at), -1);
    EXPECT_EQ(person->GetError(), 13);
}

TEST_F(ScenePrimitives, RoomLight)
{
    me->SetData(kFieldRoom, 4);
    scene.rooms.insert(4);
    // The scale is the parameter divided by 512: 256 gives 0.5, and the 128 used with colour
    // channel 2 gives 0.25.
    EXPECT_EQ(Run(kRoomEffect, Effect(0, 256)), 1);
    EXPECT_EQ(scene.lit, 4);
    EXPECT_FLOAT_EQ(scene.light, 0.5f);
    EXPECT_EQ(Run(kRoomEffect, Effect(1, 2, 128)), 1);
    EXPECT_EQ(scene.channel, 2);
    EXPECT_FLOAT_EQ(scene.light, 0.25f);
    // Bit 1: the stack object's room.
    cXObject* other = Add(kPlate);
    other->SetData(kFieldRoom, 9);
    Target(other);
    // This object's own room 4 exists and would have succeeded. Error 40 therefore shows that the
    // check used room 9 of the stack object, which is not in the set.
    EXPECT_EQ(Run(kRoomEffect, Effect(0, 512, 0, 0x2)), -1);
    EXPECT_EQ(me->GetError(), 40);
}

// The room is checked before the operation is looked at, so reads, writes and even the unknown
// operation 25 all give error 40 in room 7. Back in room 0, unknown operations merely answer
// false.
TEST_F(ScenePrimitives, AnObjectOutsideEveryRoomIsRefusedEvenForTheWeather)
{
    me->SetData(kFieldRoom, 7);
    for (int op : {5, 7, 8, 24, 25})
    {
        EXPECT_EQ(Run(kRoomEffect, Effect(op, 1)), -1) << op;
        EXPECT_EQ(me->GetError(), 40);
    }
    me->SetData(kFieldRoom, 0);
    EXPECT_EQ(Run(kRoomEffect, Effect(25)), 0);
    EXPECT_EQ(Run(kRoomEffect, Effect(255)), 0);
}

// Camera: byte 0 mode, 2 target, 3 animation + 1, 4 and 6 flags, 5 blend.
XPrimParam Shot(int mode, int target = 0, int anim = 0, int flags = 0, int more = 0, int blend = 0)
{
    XPrimParam block{};
    block.bytes[0] = static_cast<std::uint8_t>(mode);
    block.bytes[2] = static_cast<std::uint8_t>(target);
    // Zero means no animation, so the stored number is one higher than the index: 3 asks for index
    // 2, which the fake scene turns into 502.
    block.bytes[3] = static_cast<std::uint8_t>(anim);
    block.bytes[4] = static_cast<std::uint8_t>(flags);
    block.bytes[5] = static_cast<std::uint8_t>(blend);
    block.bytes[6] = static_cast<std::uint8_t>(more);
    return block;
}

// A result of 2 keeps the tree on this node and 1 ends it. The first run places the camera and the
// second ends the shot, with no director update needed because there is no dummy to settle on.
TEST_F(ScenePrimitives, ACutWithoutTargetEndsAfterOneSettleStep)
{
    EXPECT_EQ(Run(kCamera, Shot(0)), 2);
    EXPECT_TRUE(director.IsInControl());
    EXPECT_FALSE(director.HasDummy());
    EXPECT_EQ(Run(kCamera, Shot(0)), 1);
    // The state must be back at 0 when the node ends, since the frame's next primitive starts from
    // the same field.
    EXPECT_EQ(frame->primitiveState, 0);
}

TEST_F(ScenePrimitives, ABlendOnTheStackObjectSettlesThenEnds)
{
    cXObject* tv = Add(kPlate);
    // Positions are in sixteenths of a tile, so the added 8 puts the object at the centre of tile
    // 3, 4.
    Put(tv, 3 * 16 + 8, 4 * 16 + 8, 2);
    Target(tv);
    EXPECT_EQ(Run(kCamera, Shot(1, 1, 0, 0x10, 0x10)), 2);
    EXPECT_TRUE(director.HasDummy());
    EXPECT_EQ(me->GetTemp(1), 1);
    // Still moving: the node waits until the director holds.
    EXPECT_EQ(Run(kCamera, Shot(1, 1, 0, 0x10)), 2);
    director.Update();
    // The update has brought the director to its hold, but one more settle step is spent before
    // the shot ends on the following run.
    EXPECT_EQ(Run(kCamera, Shot(1, 1, 0, 0x10)), 2);
    EXPECT_EQ(Run(kCamera, Shot(1, 1, 0, 0x10)), 1);
    EXPECT_TRUE(director.IsInControl());
}

TEST_F(ScenePrimitives, AShotOnTheStackObjectStandsAtTheObjectUprightWithItsFrontAndUp)
{
    // The set's model is drawn turned by its facing, at its tile, with the
    // tile axes crossing the world's (x and y exchanged). The shot's frame
    // stands where the model stands, its front (-y) and up (z) the model's,
    // and is no mirror image, in which a camera would stand on its head.
    struct Row
    {
        int facing;
        int x, y;
    };
    for (const Row& row : {Row{0, 20, 12}, Row{2, 20, 12}, Row{5, 3, 30}})
    {
        SCOPED_TRACE(testing::Message() << "facing " << row.facing << " at " << row.x << " " << row.y);
        cXObject* tv = Add(kPlate);
        Put(tv, row.x * 16 + 8, row.y * 16 + 8, row.facing);
        Target(tv);
        // The frame is reused for all rows, so the state is cleared to make each run start a new
        // shot instead of continuing the last one.
        frame->primitiveState = 0;
        director.RegisterCurrentCamera(nullptr, false);
        ASSERT_EQ(Run(kCamera, Shot(0, 9, 0, 0x10)), 2);
        ASSERT_TRUE(director.HasDummy());
        EMat4 drawn;
        // A facing counts eighths of a turn: 2 is 90 degrees and 5 is 225.
        drawn.RotateZ(static_cast<float>(row.facing) * 3.14159265f / 4.0f);
        drawn.SetRow(3, EVec3(static_cast<float>(row.x), static_cast<float>(row.y), 0.0f), 1.0f);
        // Swapping the first two columns exchanges world x and y for the axes and the position
        // alike. It also turns the rotation into a mirror image, so the expected matrix cannot
        // simply be compared whole with the shot's.
        for (auto& r : drawn.m)
            std::swap(r[0], r[1]);
        const EMat4& shot = director.GetDummy();
        // The three points are the origin, one in front and one above. All have a local x of 0,
        // because the sideways axis is where the shot must differ from the mirrored drawing
        // matrix.
        for (const EVec3& local : {EVec3(0.0f, 0.0f, 0.0f), EVec3(0.0f, -2.0f, 0.0f), EVec3(0.0f, 0.0f, 3.0f)})
        {
            const EVec3 got = local * shot;
            const EVec3 want = local * drawn;
            EXPECT_NEAR(got.x, want.x, 1e-4f) << local.y << " " << local.z;
            EXPECT_NEAR(got.y, want.y, 1e-4f) << local.y << " " << local.z;
            EXPECT_NEAR(got.z, want.z, 1e-4f) << local.y << " " << local.z;
        }
        const EVec3 x = shot.GetRow(0);
        const EVec3 y = shot.GetRow(1);
        const EVec3 z = shot.GetRow(2);
        // The triple product of the three axes is +1 for a rotation and -1 for a mirror image. The
        // point checks above cannot tell the two apart.
        EXPECT_NEAR((x / y) * z, 1.0f, 1e-4f) << "a turn, not a mirror";
    }
}

// Bounds of display instances, as the test gives them.
class Bounded : public Services
{
public:
    // While known is false the output is left untouched and the caller is told there are no
    // bounds, as for a person whose model is not available.
    bool GetInstanceBounds(cXObject*, EBound3* out) override
    {
        if (!known)
            return false;
        *out = bounds;
        return true;
    }
    bool known = false;
    EBound3 bounds;
};

TEST_F(ScenePrimitives, ACornerOfThePersonsBoundsNeedsItsModel)
{
    Bounded bounded;
    SetObjectPrimitiveServices(&bounded);
    // No bounds: no dummy, the shot ends after the placing step.
    EXPECT_EQ(Run(kCamera, Shot(0, 3)), 2);
    EXPECT_FALSE(director.HasDummy());
    EXPECT_EQ(Run(kCamera, Shot(0, 3)), 1);
    // With bounds a corner carries the dummy, and the shot settles first.
    bounded.known = true;
    bounded.bounds = EBound3(EVec3(0.0f, 0.0f, 0.0f), EVec3(1.0f, 1.0f, 2.0f));
    EXPECT_EQ(Run(kCamera, Shot(0, 3)), 2);
    EXPECT_TRUE(director.HasDummy());
    // With a dummy the node moves to its settling state, so it has to wait for the director's
    // update instead of ending on the second run.
    EXPECT_EQ(frame->primitiveState, 3);
    director.Update();
    EXPECT_EQ(Run(kCamera, Shot(0, 3)), 2);
    EXPECT_EQ(Run(kCamera, Shot(0, 3)), 1);
    // The model's origin needs a display instance.
    frame->primitiveState = 0;
    EXPECT_EQ(Run(kCamera, Shot(0, 9)), 2);
    EXPECT_FALSE(director.HasDummy());
    frame->primitiveState = 0;
    Show(me, nullptr);
    EXPECT_EQ(Run(kCamera, Shot(0, 9)), 2);
    EXPECT_TRUE(director.HasDummy());
    // The local bounded object is about to go out of scope, so the fixture's own services must be
    // put back first.
    SetObjectPrimitiveServices(&services);
}

// Modes 2 and 3 both give the camera back. Each takes three runs: ask for the release, wait, then
// end once an update has taken control away.
TEST_F(ScenePrimitives, ReleasingWaitsOnceThenEndsWhenControlIsGivenUp)
{
    director.SetState(ICameraDirector::kHold);
    for (int mode : {2, 3})
    {
        EXPECT_EQ(Run(kCamera, Shot(mode)), 2);
        EXPECT_EQ(Run(kCamera, Shot(mode)), 2);
        director.Update();
        EXPECT_EQ(Run(kCamera, Shot(mode)), 1);
        EXPECT_FALSE(director.IsInControl());
    }
    // One release per mode, although each node ran three times. Mode 3 began with control already
    // given up and still counts as a release.
    EXPECT_EQ(director.GetReleases(), 2);
}

TEST_F(ScenePrimitives, AnUnloadedAnimationIsRequestedOnceAndWaitedFor)
{
    // The display instance matters: without one the shot would end at once and request nothing.
    Show(me, nullptr);
    const XPrimParam shot = Shot(0, 0, 3);
    EXPECT_EQ(Run(kCamera, shot), 2);
    EXPECT_EQ(cXObject::sCameraAnimPending, 502u);
    EXPECT_EQ(Run(kCamera, shot), 2);
    EXPECT_EQ(Run(kCamera, shot), 2);
    // Three runs have passed by now, yet a single request is logged, because the pending animation
    // is remembered between runs.
    EXPECT_EQ(scene.requests, std::vector<unsigned int>{502});
    scene.loaded.insert(502);
    // Loaded: the reference is let go and the shot starts at once.
    EXPECT_EQ(Run(kCamera, shot), 2);
    EXPECT_EQ(scene.released, std::vector<unsigned int>{502});
    EXPECT_EQ(cXObject::sCameraAnimPending, 0u);
    EXPECT_EQ(director.GetAnim(), 502u);
    // Placed: the animation starts under a letterbox and runs to its lock.
    EXPECT_EQ(Run(kCamera, shot), 2);
    EXPECT_TRUE(director.GetLetterBox());
    EXPECT_EQ(Run(kCamera, shot), 2);
    director.Update();
    EXPECT_EQ(Run(kCamera, shot), 1);
    EXPECT_EQ(scene.requests.size(), 1u);
}

TEST_F(ScenePrimitives, AnimationNamesComeFromTheRunningTreesFileOrTheGlobalOne)
{
    Behavior tree;
    tree.SetNamespaces(77, 78);
    frame->behavior = &tree;
    const unsigned int global = Behavior::GetGlobNamespaceID();
    // Guards the test itself: if the global namespace were also 77, both cases would pass
    // whichever one was used.
    ASSERT_NE(global, 77u);
    struct Case
    {
        int flags;
        unsigned int ns;
    } kCases[] = {{0, 77u}, {0x04, global}};
    for (const Case& c : kCases)
    {
        scene.looked.clear();
        // Flag 0x40 turns the node into a busy test, which must answer without touching the
        // animation tables.
        Run(kCamera, Shot(0, 0, 1, c.flags | 0x40));
        EXPECT_EQ(scene.looked, std::vector<unsigned int>{}) << "the busy test looks nothing up";
        Run(kCamera, Shot(0, 0, 1, c.flags));
        EXPECT_EQ(scene.looked, std::vector<unsigned int>{c.ns}) << "flags " << c.flags;
        // The lookup may leave a request pending and a shot half started, so both are cleared
        // before the next case.
        cXObject::sCameraAnimPending = 0;
        frame->primitiveState = 0;
    }
    // The tree is a local variable, so the frame must let go of it before the test returns.
    frame->behavior = nullptr;
}

TEST_F(ScenePrimitives, APendingAnimationOfAnUnseenObjectIsNotWaitedFor)
{
    // The fixture's object has no display instance here, since Show was not called. The pending 77
    // stands for a request left by an earlier node.
    cXObject::sCameraAnimPending = 77;
    EXPECT_EQ(Run(kCamera, Shot(0, 0, 3)), 1);
    // Its request is given back, so its next node gives the camera back.
    EXPECT_EQ(cXObject::sCameraAnimPending, 0u);
    EXPECT_EQ(scene.released, std::vector<unsigned int>{77});
    director.SetState(ICameraDirector::kLocked);
    EXPECT_EQ(Run(kCamera, Shot(3)), 2);
    EXPECT_EQ(director.GetReleases(), 1);
}

// A shot of an object nobody sees ends at once without asking for its
// animation: the tree that takes it keeps the timing it has without the
// shot.
TEST_F(ScenePrimitives, AnUnseenObjectsAnimatedShotAsksForNothingAndEndsAtOnce)
{
    for (int mode : {0, 1})
    {
        EXPECT_EQ(Run(kCamera, Shot(mode, 0, 3)), 1) << "mode " << mode;
        EXPECT_EQ(cXObject::sCameraAnimPending, 0u);
        EXPECT_TRUE(scene.requests.empty());
        EXPECT_EQ(director.GetShots(), 0);
        EXPECT_EQ(frame->primitiveState, 0);
    }
}

TEST_F(ScenePrimitives, TheBusyTestNeverMovesTheCamera)
{
    // With the director idle the test answers true, the camera is free. During a cut it answers
    // false, and in a hold it answers true again, all without starting a shot or a release.
    EXPECT_EQ(Run(kCamera, Shot(0, 0, 0, 0x40)), 1);
    EXPECT_EQ(director.GetShots(), 0);
    director.SetState(ICameraDirector::kCut);
    EXPECT_EQ(Run(kCamera, Shot(1, 0, 0, 0x40)), 0);
    director.SetState(ICameraDirector::kHold);
    EXPECT_EQ(Run(kCamera, Shot(2, 0, 0, 0x40)), 1);
    EXPECT_EQ(director.GetShots(), 0);
    EXPECT_EQ(director.GetReleases(), 0);
    EXPECT_EQ(director.GetState(), ICameraDirector::kHold);
}

TEST_F(ScenePrimitives, CameraRefusals)
{
    scene.blocked = true;
    // Starts as if in the middle of a shot, to show that a blocked camera ends the node and also
    // clears its state.
    frame->primitiveState = 3;
    EXPECT_EQ(Run(kCamera, Shot(0)), 0);
    EXPECT_EQ(frame->primitiveState, 0);
    scene.blocked = false;
    // Cancelled by the player while cancelling was allowed.
    director.CancelEnable();
    director.TriggerCancel();
    EXPECT_EQ(Run(kCamera, Shot(0)), 0);
    // Clears the cancel triggered above, so that the next false comes from the unsupported mode 5
    // and not from the cancel.
    director.SetCancelWord(ICameraDirector::kCancelDisabled);
    EXPECT_EQ(Run(kCamera, Shot(5)), 0);
    Target(nullptr);
    // Flag 0x10 aims at the stack object; with none set, the node fails with error 21.
    EXPECT_EQ(Run(kCamera, Shot(0, 1, 0, 0x10)), -1);
    EXPECT_EQ(me->GetError(), 21);
    // The selected person under direct control keeps the camera.
    TestPerson* person = AddPerson();
    world.selected = person;
    services.direct = true;
    EXPECT_EQ(Run(person, kCamera, Shot(0, 0, 0, 0x80), frame), 0);
    // The same shot goes ahead once bit 0x04 of byte 6 is set, so that bit overrides the refusal.
    EXPECT_EQ(Run(person, kCamera, Shot(0, 0, 0, 0x80, 0x04), frame), 2);
}

// Animate object: byte 0 flags, 1 first event local, 2-3 scope, 4-5 number,
// 6 tag target, 7 overlay and mirror.
XPrimParam Animation(int flags, int scope, short number, int firstLocal = 0, int byte6 = 0, int byte7 = 0)
{
    XPrimParam block{};
    // Byte 2, the high half of the scope, stays 0, so scopes up to 255 can be written here.
    block.bytes[0] = static_cast<std::uint8_t>(flags);
    block.bytes[1] = static_cast<std::uint8_t>(firstLocal);
    block.bytes[3] = static_cast<std::uint8_t>(scope);
    block.bytes[4] = static_cast<std::uint8_t>((number >> 8) & 0xFF);
    block.bytes[5] = static_cast<std::uint8_t>(number & 0xFF);
    block.bytes[6] = static_cast<std::uint8_t>(byte6);
    block.bytes[7] = static_cast<std::uint8_t>(byte7);
    return block;
}

// Three cases are told apart: no display instance ends at once, an instance without a model waits
// while in view, and out of view it ends so the tree is not held up.
TEST_F(ScenePrimitives, AnObjectWithoutAModelWaitsWhileInView)
{
    // No display instance at all: done.
    EXPECT_EQ(Run(kAnimateObject, Animation(0, kLiteral, 3)), 1);
    Show(me, nullptr);
    scene.inView = true;
    EXPECT_EQ(Run(kAnimateObject, Animation(0, kLiteral, 3)), 2);
    scene.inView = false;
    EXPECT_EQ(Run(kAnimateObject, Animation(0, kLiteral, 3)), 1);
}

TEST_F(ScenePrimitives, AnimationsFromTheTableOrAnOperand)
{
    FakeModel model;
    Show(me, &model);
    me->SetData(0, 42);
    me->SetTemp(0, 4);
    // Table index 0 in the record takes temp 0.
    EXPECT_EQ(Run(kAnimateObject, Animation(0x10, 0, 0)), 1);
    EXPECT_EQ(me->GetData(35), 4);
    EXPECT_EQ(model.played, std::vector<unsigned int>{42});
    EXPECT_EQ(me->GetData(kFieldAnimFlags) & 0xF, 1 | 4 | 8);
    EXPECT_EQ(model.events, frame->locals);
    // From an operand, run now, mirrored, no events.
    me->SetTemp(2, 9);
    EXPECT_EQ(Run(kAnimateObject, Animation(0x20 | 0x02, kTemps, 2, 0, 0, 0x1)), 1);
    EXPECT_EQ(model.played.back(), 9u);
    // An animation taken from an operand has no table index, so the field left at 4 by the
    // previous run must be cleared.
    EXPECT_EQ(me->GetData(35), 0);
    EXPECT_EQ(me->GetData(kFieldAnimFlags) & 0x1F, 2 | 4 | 8 | 16);
    EXPECT_EQ(model.events, nullptr);
    // Preloads and overlays answer for the model.
    EXPECT_EQ(Run(kAnimateObject, Animation(0x10 | 0x04, 0, 2)), 1);
    // Table index 2 is preloaded as 102, whereas the plain number 7 below goes through the
    // definition lookup and becomes 1007.
    EXPECT_EQ(model.preloaded, std::vector<unsigned int>{102});
    EXPECT_EQ(Run(kAnimateObject, Animation(0x04, kLiteral, 7)), 1);
    EXPECT_EQ(model.preloaded.back(), 1007u);
    EXPECT_EQ(Run(kAnimateObject, Animation(0, kLiteral, 7, 0, 0, 0x2)), 1);
    EXPECT_EQ(model.overlays, 1);
}

TEST_F(ScenePrimitives, EventsNeverReachPastTheFramesLocals)
{
    FakeModel model;
    Show(me, &model);
    // The first event local is an offset into the frame's locals: 1 still leaves one local to
    // write to, so the model gets the address of local 1.
    EXPECT_EQ(Run(kAnimateObject, Animation(0, kLiteral, 1, 1)), 1);
    EXPECT_EQ(model.events, frame->locals + 1);
    // The frame has two locals: from local 2 there is nothing to hand over.
    EXPECT_EQ(Run(kAnimateObject, Animation(0, kLiteral, 1, 2)), 1);
    EXPECT_EQ(model.events, nullptr);
}

TEST_F(ScenePrimitives, AnimateObjectRefusals)
{
    FakeModel model;
    Show(me, &model);
    me->SetTemp(0, 0);
    // Temp 0 is 0, which names no table entry, so the node fails with error 66 instead of playing
    // something.
    EXPECT_EQ(Run(kAnimateObject, Animation(0x10, 0, 0)), -1);
    EXPECT_EQ(me->GetError(), 66);
    EXPECT_EQ(Run(kAnimateObject, Animation(0x01, kLiteral, 1)), -1);
    EXPECT_EQ(me->GetError(), 21);
    cXObject* plate = Add(kPlate);
    Show(plate, &model);
    Target(plate);
    // The same record as before, now with a stack object. The plate has an instance and a model,
    // so error 131 comes from its missing animation table.
    EXPECT_EQ(Run(kAnimateObject, Animation(0x01, kLiteral, 1)), -1);
    EXPECT_EQ(me->GetError(), 131);
}

TEST_F(ScenePrimitives, TheAnimatePrimitiveOfAnObject)
{
    // Behaviour 7 (byte 3 = 4) names this object, 8 the stack object.
    XPrimParam mine{};
    mine.bytes[3] = 4;
    scene.resolved = 12;
    EXPECT_EQ(Run(kAnimate, mine), 1);
    EXPECT_EQ(scene.skills[me], 12u);
    XPrimParam stacked{};
    stacked.bytes[3] = 5;
    cXObject* plate = Add(kPlate);
    Target(plate);
    EXPECT_EQ(Run(kAnimate, stacked), 1);
    EXPECT_EQ(scene.skills[plate], 12u);
    scene.resolved = 0;
    // A failed lookup makes the primitive fail, unlike the next case, where the behaviour number
    // itself is not supported and error 5 is set.
    EXPECT_EQ(Run(kAnimate, mine), -1);
    XPrimParam other{};
    other.bytes[3] = 6;
    EXPECT_EQ(Run(kAnimate, other), -1);
    EXPECT_EQ(me->GetError(), 5);
}

TEST_F(ScenePrimitives, ParticlesAnswerFalseForAPersonAndFailForAnObject)
{
    TestPerson* person = AddPerson();
    EXPECT_EQ(Run(person, kParticles, Words({1, 2, 3, 4}), frame), 0);
    EXPECT_EQ(Run(kParticles, Words({1, 2, 3, 4})), -1);
    EXPECT_EQ(me->GetError(), 28);
}

// A change of state takes effect at the next Update: a cut is in control at once but holds after
// one update, and a return to the game camera keeps control until the update that follows.
TEST(CameraDirectorTest, TakesHoldsLocksAndReleasesOneUpdateAtATime)
{
    HeadlessCameraDirector director;
    EXPECT_FALSE(director.IsInControl());
    director.SetCameraCut(nullptr);
    EXPECT_TRUE(director.IsInControl());
    EXPECT_FALSE(director.IsHoldState());
    director.Update();
    EXPECT_TRUE(director.IsHoldState());
    director.StartAnim(3, false, false);
    director.Update();
    EXPECT_TRUE(director.IsLockedState());
    director.InterpToGameCamera(1.0f, 0);
    EXPECT_TRUE(director.IsInControl());
    director.Update();
    EXPECT_FALSE(director.IsInControl());
    // The social state does not count as control, although the director is not idle in it.
    director.SetState(ICameraDirector::kSocial);
    EXPECT_FALSE(director.IsInControl());
    // Cancelling only counts while it is enabled.
    director.TriggerCancel();
    EXPECT_FALSE(director.IsCancelTriggered());
    director.CancelEnable();
    director.TriggerCancel();
    EXPECT_TRUE(director.IsCancelTriggered());
}

} // namespace
