// The object model's graphic states: which definition a state picks, a
// change that waits for its model and animation, a state without a model,
// effects of a hidden object, the highlight tints and the cursor ring, the
// tree substitutes, and the lights each state switches.
#include "tests/presentation/objects/ObjectModelFixture.h"

#include "level/lights/EILight.h"

#include <gtest/gtest.h>

namespace
{

using namespace objmodeltest;

class ObjectModelStates : public Fixture
{
};

TEST_F(ObjectModelStates, StatesAreFoundByIdOrByPositionAndUnknownOnesTakeTheFirst)
{
    // State 1 of plain takes the first definition, not the second: a list with state ids is
    // searched by id and the number is not used as an index. In positional the number is the
    // index, and with three definitions both 3 and -1 fall outside and give p0.
    cXObject* plain = Add(kPlain);
    cXObject* positional = Add(kPositional);
    struct Case
    {
        cXObject* object;
        int state;
        unsigned int model;
    } const cases[] = {
        {plain, 10, Id("m10")},     {plain, 20, 0},
        {plain, 30, Id("m30")},     {plain, 99, Id("m10")},
        {plain, 1, Id("m10")},      {positional, 0, Id("p0")},
        {positional, 2, Id("p2")},  {positional, 3, Id("p0")},
        {positional, -1, Id("p0")},
    };
    for (const Case& c : cases)
    {
        // A new model for each case, so no state carries over.
        Model model;
        model.SetXOb(c.object);
        EXPECT_EQ(model.GetAnimDef(c.state, false).GetModelID(), c.model) << c.state;
    }
}

TEST_F(ObjectModelStates, AChangeWaitsForItsModelAndAnimationTheOldStateShownMeanwhile)
{
    cXObject* object = Add(kPlain);
    // Data field 0 is the graphic state that the model reads from its object.
    object->SetData(0, 10);
    Model model;
    model.SetXOb(object);
    // The first state is taken without waiting: neither loaded set holds anything, yet state 10
    // and its model are in place.
    model.SetInitalObjectState();
    EXPECT_EQ(model.GetCurrentState(), 10);
    EXPECT_EQ(model.GetModelId(), Id("m10"));
    EXPECT_EQ(model.GetCurrentDef().GetShaderID(), Id("s10"));

    object->SetData(0, 30);
    model.Update();
    EXPECT_EQ(model.GetCurrentState(), 10) << "model not loaded";
    // The wanted state is kept as pending and its model asked for ahead, while the current state,
    // model and definition stay as they were.
    EXPECT_EQ(model.GetPendingState(), 30);
    EXPECT_EQ(model.GetPreloadedModel(), Id("m30"));
    model.loadedModels.insert(Id("m30"));
    // The model alone is not enough. Showing m30 before a30 has arrived would put the new model up
    // without its animation.
    model.Update();
    EXPECT_EQ(model.GetCurrentState(), 10) << "animation not loaded";
    EXPECT_EQ(model.GetModelId(), Id("m10"));
    model.loadedAnims.insert(Id("a30"));
    model.Update();
    EXPECT_EQ(model.GetCurrentState(), 30);
    EXPECT_EQ(model.GetModelId(), Id("m30"));
    EXPECT_EQ(model.GetCurrentDef().GetLight(), 1u);
    // The first state does not count as a change, nor do the two updates that only waited.
    EXPECT_EQ(model.GetStateChangeCount(), 1);
}

// A model whose lights are given by the test.
class LitModel : public Model
{
public:
    EILight* GiveLight()
    {
        // Call this before SetInitalObjectState(), or the light misses the first state's
        // switching.
        m_lights.push_back(new EIPointLight());
        return m_lights.back();
    }
};

// The lights shine exactly in the states that say so, from the first state
// on: an object entered in a dark state does not glow until its first
// change.
TEST_F(ObjectModelStates, TheLightsShineOnlyInALitStateFromTheFirstStateOn)
{
    // Of plain's states only 30 sets "light". The cases cover dark to lit, lit to dark, and dark
    // to dark.
    struct Case
    {
        int first;
        bool firstLit;
        int then;
        bool thenLit;
    } const cases[] = {{10, false, 30, true}, {30, true, 10, false}, {10, false, 20, false}};
    for (const Case& c : cases)
    {
        cXObject* object = Add(kPlain);
        object->SetData(0, static_cast<short>(c.first));
        LitModel model;
        model.SetXOb(object);
        EILight* light = model.GiveLight();
        model.SetInitalObjectState();
        EXPECT_EQ(light->IsEnabled(), c.firstLit) << c.first;
        object->SetData(0, static_cast<short>(c.then));
        // Everything is loaded beforehand, so a single Update() completes the change.
        model.loadedModels = {Id("m10"), Id("m30")};
        model.loadedAnims = {Id("a30")};
        model.Update();
        // Makes sure the new state was really entered; a change still waiting would leave the
        // light as the old state had it.
        ASSERT_EQ(model.GetCurrentState(), c.then);
        EXPECT_EQ(light->IsEnabled(), c.thenLit) << c.first << " then " << c.then;
    }
}

TEST_F(ObjectModelStates, AStateWithoutAModelKeepsTheModelAndClearsShaderAndAnimation)
{
    cXObject* object = Add(kPlain);
    object->SetData(0, 10);
    Model model;
    model.SetXOb(object);
    model.SetInitalObjectState();
    object->SetData(0, 20);
    // Nothing is inserted into the loaded sets: state 20 has model 0 and no animation, and id 0
    // counts as loaded, so one update is enough.
    model.Update();
    EXPECT_EQ(model.GetCurrentState(), 20);
    // m10 stays from state 10, while the shader, search shader and animation come from the new
    // definition and become 0.
    EXPECT_EQ(model.GetModelId(), Id("m10"));
    EXPECT_EQ(model.GetCurrentDef().GetShaderID(), 0u);
    EXPECT_EQ(model.GetCurrentDef().GetSearchShaderID(), 0u);
    EXPECT_EQ(model.GetCurrentDef().GetAnimationID(), 0u);
}

TEST_F(ObjectModelStates, AHiddenObjectDropsItsEffectsAndGetsThemBack)
{
    cXObject* object = Add(kPlain);
    object->SetData(0, 10);
    Model model;
    model.SetXOb(object);
    model.SetInitalObjectState();
    ASSERT_EQ(model.GetEffectCount(), 1);
    EXPECT_EQ(model.GetEffectId(0), Id("fx10"));

    // The graphic state stays at 10 throughout: the effects go and come back by this field alone,
    // without a state change.
    object->SetData(kFieldNoInteractions, 1);
    model.Update();
    EXPECT_EQ(model.GetEffectCount(), 0);
    EXPECT_NE(model.GetModelFlags() & ITavsObjectModel::kEffectsHidden, 0u);
    // A second update while hidden must neither bring the effects back nor lose track of the fact
    // that they were hidden.
    model.Update();
    EXPECT_EQ(model.GetEffectCount(), 0);

    object->SetData(kFieldNoInteractions, 0);
    model.Update();
    ASSERT_EQ(model.GetEffectCount(), 1);
    EXPECT_EQ(model.GetEffectId(0), Id("fx10"));
    EXPECT_EQ(model.GetModelFlags() & ITavsObjectModel::kEffectsHidden, 0u);
}

TEST_F(ObjectModelStates, TheCursorFlagsAndThePieMenuTintTheObject)
{
    // The bits seen here are 0x1 highlight, 0x2 placement valid, 0x4 placement invalid and 0x8
    // highlight in the second view. Invalid beats valid, valid beats highlight, and highlight
    // beats the pie menu, so 0x4 | 0x2 | 0x1 gives red.
    cXObject* object = Add(kPlain);
    cXObject* other = Add(kPlain);
    struct Case
    {
        const char* what;
        unsigned short flags;
        cXObject* pie;
        EVec3 ambient;
    } const cases[] = {
        {"highlighted", 0x1, nullptr, EVec3(0.8f, 1.0f, 1.0f)},
        {"highlighted in the second view", 0x8, nullptr, EVec3(0.8f, 1.0f, 1.0f)},
        {"placement invalid wins", 0x4 | 0x2 | 0x1, nullptr, EVec3(2.0f, 0.0f, 0.0f)},
        {"placement valid", 0x2 | 0x1, nullptr, EVec3(0.0f, 2.0f, 0.0f)},
        {"selected in the pie menu", 0, object, EVec3(0.8f, 0.2f, 0.2f)},
        {"highlight beats the pie menu", 0x1, object, EVec3(0.8f, 1.0f, 1.0f)},
    };
    for (const Case& c : cases)
    {
        Model model;
        model.SetXOb(object);
        // Object and services are shared by all cases, so each case sets both the flags and the
        // pie menu object.
        object->SetCurFlags(c.flags);
        services.pie = c.pie;
        model.DoLightingCalculation();
        const ELights& lights = model.GetObjectLights();
        EXPECT_EQ(lights.ambient.colour.x, c.ambient.x) << c.what;
        EXPECT_EQ(lights.ambient.colour.y, c.ambient.y) << c.what;
        EXPECT_EQ(lights.ambient.colour.z, c.ambient.z) << c.what;
        // The tint is ambient light alone; a directional light would shade it.
        EXPECT_EQ(lights.numDirLights, 0) << c.what;
    }
    // Another object in the pie menu leaves this one to its room's light.
    object->SetCurFlags(0);
    services.pie = other;
    Model model;
    model.SetXOb(object);
    model.DoLightingCalculation();
    // 0.2 is the green of the pie menu tint. The test asks only that the tint is absent, not what
    // the room's light is.
    EXPECT_NE(model.GetObjectLights().ambient.colour.y, 0.2f);
}

TEST_F(ObjectModelStates, TheRingPulsesFrom1Point1To1Point6AndBackEvery800Milliseconds)
{
    // The way between 1.1 and 1.6 is eased, not straight. At 100 ms, a quarter of the 400 ms rise,
    // t is 0.25 and 3t² - 2t³ is 0.15625, giving about 1.178 where a straight line would give
    // 1.225. 1200 ms is one full period plus 400.
    struct Case
    {
        int ms;
        float scale;
    } const cases[] = {
        {0, 1.1f}, {200, 1.35f}, {400, 1.6f}, {600, 1.35f}, {800, 1.1f}, {1200, 1.6f}, {100, 1.1f + 0.5f * 0.15625f}};
    for (const Case& c : cases)
        EXPECT_NEAR(ITavsObjectModel::CursorRingScale(c.ms), c.scale, 1e-5f) << c.ms;

    cXObject* object = Add(kPlain);
    Model model;
    model.SetXOb(object);
    ELevelDrawData data;
    // 0.4 s for each draw. The time is moved on before the scale is taken, so the first draw
    // already shows 400 ms, the ring at its widest, and the second shows 800 ms, back at 1.1.
    services.frame = 0.4f;
    model.DrawCursorHighLight(data, EVec3(), true);
    EXPECT_NEAR(model.GetLastRingScale(), 1.6f, 1e-5f);
    EXPECT_EQ(model.GetLastRingColour().x, 1.0f) << "the marker's colour";
    model.DrawCursorHighLight(data, EVec3(), true);
    EXPECT_NEAR(model.GetLastRingScale(), 1.1f, 1e-5f);
    // The second view's ring stands still, cyan.
    model.DrawCursorHighLight(data, EVec3(), false);
    EXPECT_NEAR(model.GetLastRingScale(), 1.1f, 1e-5f);
    EXPECT_EQ(model.GetCursorTime(), 0.0f);
    EXPECT_EQ(model.GetLastRingColour().x, 0.0f);
    EXPECT_EQ(model.GetLastRingColour().y, 1.0f);
    EXPECT_EQ(model.GetLastRingColour().z, 1.0f);
    // The debug option switches the ring off: nothing moves.
    services.options.insert("disable_object_highlighting");
    // With the option off this draw would move the time on by 0.4 s.
    model.DrawCursorHighLight(data, EVec3(), true);
    EXPECT_EQ(model.GetCursorTime(), 0.0f);
}

TEST_F(ObjectModelStates, TheRingShowsOnlyInTheMainViewOutsideTheSocialCamera)
{
    // The placement flag tints the object but draws no ring. Flag 0x8 does draw one in the main
    // pass, while pass 1 draws none even for 0x1.
    cXObject* object = Add(kPlain);
    cXObject* other = Add(kPlain);
    struct Case
    {
        const char* what;
        unsigned short flags;
        cXObject* pie;
        int drawPass;
        bool socialCamera;
        bool ring;
    } const cases[] = {
        {"highlighted", 0x1, nullptr, 0, false, true},
        {"highlighted in the second view", 0x8, nullptr, 0, false, true},
        {"selected in the pie menu", 0, object, 0, false, true},
        {"another object in the pie menu", 0, other, 0, false, false},
        {"placement only", 0x2, nullptr, 0, false, false},
        {"the second view's pass", 0x1, nullptr, 1, false, false},
        {"the social camera", 0x1, nullptr, 0, true, false},
    };
    for (const Case& c : cases)
    {
        // The model must be new in each case: the last ring scale is kept, and a ring from the
        // case before would pass for one drawn now.
        Model model;
        model.SetXOb(object);
        object->SetCurFlags(c.flags);
        services.pie = c.pie;
        services.drawPass = c.drawPass;
        services.socialCamera = c.socialCamera;
        ELevelDrawData data;
        model.Draw(data);
        // The smallest ring is 1.1, so a last scale of 0 means that none was drawn.
        EXPECT_EQ(model.GetLastRingScale() > 0.0f, c.ring) << c.what;
    }
}

// A stand-in for a person: only that it is one matters here.
class Holder : public cXObject
{
public:
    using cXObject::cXObject;
    bool IsPerson() const override { return true; }
    // Has the signature that SetObjectConstructor() takes; the second argument is not needed for a
    // person who only holds things.
    static cXObject* Construct(ObjSelector* selector, cXMTObject*) { return new Holder(selector); }
};

TEST_F(ObjectModelStates, AnObjectInAPersonsHandsShowsNoRing)
{
    // Set just around the one Add() and taken back at once, since the constructor table is not the
    // fixture's and would keep Holder for later tests. The person already made stays a Holder.
    SetObjectConstructor(ObjectClass::kPerson, &Holder::Construct);
    // The guid of template_person in the fixture's records, whose type 2 makes it a person.
    cXObject* person = Add(2144955220u);
    SetObjectConstructor(ObjectClass::kPerson, nullptr);
    ASSERT_TRUE(person->IsPerson());
    cXObject* table = Add(kTable);
    cXObject* object = Add(kPlain);
    struct Case
    {
        const char* what;
        cXObject* holder;
        bool ring;
    } const cases[] = {
        {"standing alone", nullptr, true},
        {"on a table", table, true},
        {"in a person's hands", person, false},
    };
    for (const Case& c : cases)
    {
        // Writes the parent field directly instead of placing the object in a slot, as only the
        // kind of holder matters here. 0 stands for no holder.
        object->SetData(kFieldParentID, c.holder ? c.holder->GetID() : 0);
        // Checks that the written id leads back to the holder; otherwise the person case would be
        // tested on an object standing alone.
        ASSERT_EQ(object->GetContainer(), c.holder) << c.what;
        object->SetCurFlags(0x1);
        Model model;
        model.SetXOb(object);
        ELevelDrawData data;
        model.Draw(data);
        EXPECT_EQ(model.GetLastRingScale() > 0.0f, c.ring) << c.what;
    }
    // After the loop the object is still in the person's hands; it is let go before the fixture
    // takes the registry down.
    object->SetData(kFieldParentID, 0);
}

// An object whose record names a skeleton animates on its own controller,
// which the object answers while the model lives; others have none.
TEST_F(ObjectModelStates, AnObjectWithASkeletonAnimatesOnItsOwnController)
{
    cXObject* plain = Add(kPlain);
    cXObject* rigged = Add(kRigged);
    {
        // The plain record has character 0, so neither the model nor the object has a controller.
        // The rigged one names "rig".
        Model still;
        still.SetXOb(plain);
        still.SetInitalObjectState();
        EXPECT_EQ(still.GetController(), nullptr);
        EXPECT_EQ(plain->GetAnimController(), nullptr);
        Model moving;
        moving.SetXOb(rigged);
        moving.SetInitalObjectState();
        ASSERT_NE(moving.GetController(), nullptr);
        // The object answers with the model's own controller, not a second one.
        EXPECT_EQ(rigged->GetAnimController(), moving.GetController());
    }
    // Both models died with the block. The object lives on and must not answer with a controller
    // that is gone.
    EXPECT_EQ(rigged->GetAnimController(), nullptr) << "gone with its model";
}

TEST_F(ObjectModelStates, TreesTakeTheirSubstitutesAndABananaTreeAlwaysPlaysItsPose)
{
    // Types 0 to 3 are palm, date palm, banana and papaya. A known trunk keeps its fruit ending in
    // the substitute's name; a model that is no known trunk, "chair" here, takes the plain trunk
    // of its type. Type 4 means no tree, and it and the out-of-range 7 leave the model alone.
    struct Case
    {
        int type;
        const char* model;
        const char* expected;
    } const models[] = {
        {2, "ISBANANATREETRUNK", "ISBANANATREEWIITRUNK"},
        {2, "ISBANANATREETRUNKFRUITSOME", "ISBANANATREEWIITRUNKFRUITSOME"},
        {2, "chair", "ISBANANATREEWIITRUNK"},
        {0, "ISPALMTREETRUNKORVIKFRUITFULL", "ISPALMTREEWIITRUNKORVIKFRUITFULL"},
        {0, "chair", "ISPALMTREEWIITRUNK"},
        {1, "ISDATEPALMTREETRUNK", "ISDATEPALMTREEWIITRUNK"},
        {3, "ISPAPAYATREETRUNKFRUITFULL", "ISPAPAYATREEWIITRUNKFRUITFULL"},
        {4, "chair", "chair"},
        {7, "chair", "chair"},
    };
    for (const Case& c : models)
        EXPECT_EQ(ITavsObjectModel::GetTreeModelId(c.type, Id(c.model)), Id(c.expected)) << c.type << c.model;
    // The banana's pose replaces the record's own animation and also fills in for none, whereas
    // type 4 keeps what the record gives.
    EXPECT_EQ(ITavsObjectModel::GetTreeAnimationId(2, Id("a_any")), Id("O_ISTREEWIIBANANAPOSE"));
    EXPECT_EQ(ITavsObjectModel::GetTreeAnimationId(2, 0), Id("O_ISTREEWIIBANANAPOSE"));
    EXPECT_EQ(ITavsObjectModel::GetTreeAnimationId(1, 0), Id("O_TREECLIMBABLEWII2"));
    EXPECT_EQ(ITavsObjectModel::GetTreeAnimationId(4, Id("a_any")), Id("a_any"));

    Model banana;
    banana.SetXOb(Add(kBanana));
    // The record holds 3 in field 156, one more than the type. Plain leaves the field unset and
    // reads as 4, no tree.
    EXPECT_EQ(banana.GetTreeType(), 2);
    banana.SetInitalObjectState();
    EXPECT_EQ(banana.GetModelId(), Id("ISBANANATREEWIITRUNK"));
    Model plain;
    plain.SetXOb(Add(kPlain));
    EXPECT_EQ(plain.GetTreeType(), 4);
}

} // namespace

namespace
{

using namespace objmodeltest;

class ObjectModelClasses : public Fixture
{
};

TEST_F(ObjectModelClasses, TheObjectManagerMakesTheClassTheRecordAsksForAndThePrimitiveFindsIt)
{
    // Must come before the manager is asked for an instance. It leaves global hooks behind, which
    // the end of the test clears.
    InitObjectModels();
    EIObjectMan manager(nullptr);
    // The painting and the counter carry a flag in their records. The hedge has none and is set
    // apart by its model, BOXWOOD_HEDGE.
    struct Case
    {
        unsigned int guid;
        const char* name;
    } const cases[] = {
        {kPlain, "ITavsObjectModel"},        {kPainting, "ITavsWallObjectModel"},       {kHedge, "IShrubObject"},
        {kCounter, "ITavsCounterTopObject"}, {kSofaRight, "ITavsMultiTileObjectModel"},
    };
    for (const Case& c : cases)
    {
        cXObject* object = nullptr;
        if (c.guid == kSofaRight)
        {
            // A sofa tile is not added alone: making the master builds the group, and the right
            // tile is then looked up by its guid.
            registry.MakeNewOutOfWorldObject(catalog.Guid(kSofaMaster), nullptr);
            for (cXObject* at = registry.GetFirstXObject(); at; at = at->GetNextObject())
                if (at->GetGUID() == kSofaRight)
                    object = at;
        }
        else
            object = Add(c.guid);
        ASSERT_NE(object, nullptr) << c.name;
        ITavInstance* instance = manager.AllocTavsObjectInstance(object, EIObjectMan::kLODHigh);
        auto* model = dynamic_cast<ITavsObjectModel*>(instance);
        ASSERT_NE(model, nullptr) << c.name;
        EXPECT_STREQ(model->GetModelClassName(), c.name);
        EXPECT_EQ(model->GetXOb(), object);
        // The finder is asked only once the object knows its instance.
        object->SetInstance(instance);
        EXPECT_EQ(GetObjectSceneServices().GetObjectModel(object), static_cast<IObjectAnimationModel*>(model))
            << c.name;
        // Detached before the delete, so the object is not left pointing at a dead instance when
        // the registry goes down.
        object->SetInstance(nullptr);
        instance->SafeDelete();
    }
    // Both hooks are global; cleared, they do not reach into later tests.
    EIObjectMan::SetModelFactory(nullptr);
    SetObjectModelFinder(nullptr);
}

} // namespace
