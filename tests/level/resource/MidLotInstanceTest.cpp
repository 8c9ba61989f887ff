// The mid-lot instance: the notes its animation fires, the effects they
// start and stop, what it draws at once and what it sorts, and its lights.
#include "level/lights/EILight.h"
#include "level/lights/WorldLighting.h"
#include "level/resource/EMidLotInstance.h"
#include "level/resource/ERLevel.h"
#include "level/resource/MidLotObject.h"
#include "render/console/exec/ENgcRenderer.h"
#include "tests/level/instances/ModelWorld.h"

#include <algorithm>
#include <memory>

using namespace modelworld;

namespace
{

struct Recorded
{
    std::vector<std::string> sounds;
    int made = 0;
    int deleted = 0;
    bool failCreate = false;
};
// The hooks are free functions with no context of their own, so they report into this one global.
Recorded g_rec;

// The sound's name is kept and its second argument dropped; true tells the caller that it played.
bool PlaySound(const char* name, unsigned int)
{
    g_rec.sounds.push_back(name);
    return true;
}

void* CreateEffect(const EMat4&, unsigned int)
{
    // A null result is how a failed creation is reported, and it is not counted as made.
    if (g_rec.failCreate)
        return nullptr;
    ++g_rec.made;
    // The address serves as a handle that is not null. All effects share it, which works because
    // DeleteEffect counts without looking at it.
    return &g_rec;
}

void DeleteEffect(void*)
{
    ++g_rec.deleted;
}

// Holds the hooks for one scope. The record is cleared first, so counts start at zero whatever ran
// before.
class Hooked
{
public:
    Hooked()
    {
        g_rec = Recorded();
        EMidLotInstance::Hooks hooks;
        hooks.playSound = PlaySound;
        hooks.createEffect = CreateEffect;
        hooks.deleteEffect = DeleteEffect;
        EMidLotInstance::SetHooks(hooks);
    }
    // Default hooks are empty, so later tests find neither a sound player nor an effect maker.
    ~Hooked() { EMidLotInstance::SetHooks(EMidLotInstance::Hooks()); }
    // A copy's destructor would clear the hooks while the first object still counts on them.
    Hooked(const Hooked&) = delete;
    Hooked& operator=(const Hooked&) = delete;
};

class Notes
{
public:
    // The list holds raw pointers made by Add, so they are freed here; the list must stay alive as
    // long as ProcessNotes reads it.
    ~Notes()
    {
        for (int i = 0; i < list.GetSize(); ++i)
            delete list[i];
    }
    // Returns itself so that a test can write its notes as one chain.
    Notes& Add(int time, int kind, const char* text)
    {
        auto* note = new EAnimNote;
        note->time = time;
        note->kind = kind;
        note->text = text;
        list.Add(note);
        return *this;
    }
    EAnimNoteList list;
};

// One step of the cursor over a single note: it starts at cursor, advances by step, and fires
// tells whether the note goes off on the way.
struct NoteCase
{
    const char* name;
    int time;
    int kind;
    unsigned int cursor;
    unsigned int step;
    bool fires;
};

class MidLotNotes : public testing::TestWithParam<NoteCase>
{
};

// A sound at 900 is due at 500, so a step from 400 to 600 fires it. A sound at 300 is due at -100,
// which wraps to 900: the step from 900 to 1100 fires it, while one from 0 to 500 does not.
// Effects have no lead, and the end of a step counts: 200 plus 100 fires an effect at 300.
TEST_P(MidLotNotes, FireWhenTheCursorPassesThem)
{
    Hooked hooked;
    const NoteCase& c = GetParam();
    Notes notes;
    notes.Add(c.time, c.kind, "cue");
    EMidLotInstance instance;
    instance.SetNoteCursor(c.cursor);
    instance.ProcessNotes(notes.list, 1000, c.step);
    // A note can show up as a sound or as an effect, so the sum covers both kinds.
    const int fired = static_cast<int>(g_rec.sounds.size()) + g_rec.made;
    EXPECT_EQ(fired, c.fires ? 1 : 0);
    // The cursor wraps past the length, not on it: 900 plus 200 becomes 100, whereas a sum of
    // exactly 1000 would stay 1000.
    EXPECT_EQ(instance.GetNoteCursor(), (c.cursor + c.step) > 1000 ? (c.cursor + c.step) % 1000 : c.cursor + c.step);
}

// Animations 1,000 ms long; a sound is played 400 ms ahead of its time.
INSTANTIATE_TEST_SUITE_P(Cursor, MidLotNotes,
                         testing::Values(NoteCase{"SoundAt900WhenPassing500", 900, 5, 400, 200, true},
                                         NoteCase{"SoundAt900NotBefore", 900, 5, 200, 200, false},
                                         NoteCase{"SoundAt900NotAfter", 900, 5, 600, 200, false},
                                         NoteCase{"SoundAt300NotOnItsTime", 300, 5, 200, 200, false},
                                         NoteCase{"SoundAt300NotFromTheStart", 300, 5, 0, 500, false},
                                         NoteCase{"SoundAt300WhenTheCursorWraps", 300, 5, 900, 200, true},
                                         NoteCase{"EffectAt300WhenPassing300", 300, 10, 200, 100, true},
                                         NoteCase{"EffectAt300NotAfter", 300, 10, 400, 200, false},
                                         NoteCase{"EffectAt300AfterAWrapPastIt", 300, 16, 900, 500, true},
                                         NoteCase{"OtherKindsAreIgnored", 300, 7, 200, 200, false}),
                         [](const testing::TestParamInfo<NoteCase>& row) { return std::string(row.param.name); });

TEST(MidLotEffects, OneAttachmentRunsOnceUntilItsStopNote)
{
    // Declared first and so destroyed last: the hooks are still in place when the instance goes.
    Hooked hooked;
    Notes notes;
    notes.Add(100, 10, "smoke").Add(200, 17, "smoke").Add(300, 16, "steam").Add(400, 18, "smoke");
    EMidLotInstance instance;
    // From 0 to 250 the cursor passes two notes that both name smoke, kind 10 at 100 and kind 17
    // at 200. The second finds the attachment running and makes nothing.
    instance.ProcessNotes(notes.list, 1000, 250);
    EXPECT_EQ(g_rec.made, 1);
    ASSERT_EQ(instance.GetEffects().size(), 1u);
    // From 250 to 450 it passes the steam note at 300 and the kind 18 note at 400. Steam is made,
    // smoke is deleted, and one effect remains.
    instance.ProcessNotes(notes.list, 1000, 200);
    EXPECT_EQ(g_rec.made, 2);
    EXPECT_EQ(g_rec.deleted, 1);
    ASSERT_EQ(instance.GetEffects().size(), 1u);
    EXPECT_EQ(instance.GetEffects().front().attachmentId, EResourceManager::CalcId("steam"));
    // An effect that cannot be made is not listed.
    g_rec.failCreate = true;
    // From 450 by 700 the cursor wraps to 150 and passes the smoke note at 100 again. Creation
    // fails, so steam stays the one entry.
    instance.ProcessNotes(notes.list, 1000, 700);
    EXPECT_EQ(instance.GetEffects().size(), 1u);
}

TEST(MidLotEffects, WithoutASoundPlayerSoundNotesAreIgnored)
{
    EMidLotInstance::SetHooks(EMidLotInstance::Hooks());
    Notes notes;
    notes.Add(500, 5, "bell").Add(500, 10, "smoke");
    EMidLotInstance instance;
    // The step covers both notes, the sound due at 100 and the effect at 500. With no hook for
    // either, nothing is listed, yet the cursor still advances.
    instance.ProcessNotes(notes.list, 1000, 600);
    EXPECT_TRUE(instance.GetEffects().empty());
    EXPECT_EQ(instance.GetNoteCursor(), 600u);
}

class MidLotInstanceDraw : public ModelWorld
{
protected:
    // Counts the log entries that begin with List, one for each display list drawn; searching
    // backwards from position 0 is a prefix test.
    int Lists() const
    {
        return static_cast<int>(std::count_if(rc.calls.begin(), rc.calls.end(),
                                              [](const std::string& c) { return c.rfind("List", 0) == 0; }));
    }
    CallLog rc;
};

TEST_F(MidLotInstanceDraw, OpaqueDrawsAtOnceTranslucentSortsEveryDigestAndZeroDrawsNothing)
{
    AddShader("plain", 0);
    AddModel("tower", Parts({"plain", "plain"}));
    MidLotObject record;
    record.SetScale(EVec3(1, 1, 1));
    record.SetLowResModelId(Id("tower"), 0);
    ERLevel level;
    level.GetDrawData().Setup(&rc, nullptr, EVec3());
    // Tried before the allocator is installed, to show that the record answers null instead of
    // failing.
    EMidLotInstance* instance = record.AllocMidLotInstance(MidLotObject::kLowLOD);
    ASSERT_EQ(instance, nullptr) << "no factory installed";
    SetMidLotInstanceAllocator(MidLotInstanceFactory::CreateMidLotInstance);
    instance = record.AllocMidLotInstance(MidLotObject::kLowLOD);
    ASSERT_NE(instance, nullptr);
    // Registration connects the instance to the level whose order table is read below.
    level.RegisterMidLotInstance(instance);
    ASSERT_EQ(instance->GetInstanceData()->digestCount, 2);
    EXPECT_TRUE(instance->IsDrawable()) << "a record without skeleton draws unanimated";

    // The instance is still opaque, so both digests go straight to the context and the order table
    // stays empty.
    instance->Draw(&rc);
    EXPECT_EQ(Lists(), 2);
    EXPECT_EQ(level.GetOrderTableCount(), 0);

    rc.calls.clear();
    // Half alpha sends each digest to the order table as an entry of its own, with nothing drawn
    // yet: two entries for two digests.
    instance->SetInstAlpha(0.5f);
    instance->Draw(&rc);
    EXPECT_EQ(Lists(), 0);
    ASSERT_EQ(level.GetOrderTableCount(), 2);
    // The sorted entry draws its one digest by itself.
    EOrderTableData entry = *level.GetOrderTableHead();
    // Called by hand in place of the level's sorted pass; one entry must yield one list, not the
    // whole model.
    entry.callback(level.GetDrawData(), &entry);
    EXPECT_EQ(Lists(), 1);

    // Emptied so that the count after the next draw can come from that draw alone.
    level.FreeOrderTable();
    rc.calls.clear();
    instance->SetInstAlpha(0.0f);
    instance->Draw(&rc);
    // The log is empty altogether: with alpha 0 not even matrices or lights are set.
    EXPECT_TRUE(rc.calls.empty());
    EXPECT_EQ(level.GetOrderTableCount(), 0);

    // The level lets go of the pointer before the record destroys the instance behind it.
    level.UnRegisterMidLotInstance(instance);
    record.DestroyMidLotInstance();
    SetMidLotInstanceAllocator(nullptr);
}

TEST_F(MidLotInstanceDraw, WithoutAModelNothingIsDrawnOrBounded)
{
    MidLotObject record;
    record.SetLowResModelId(Id("missing"), 0);
    // The id matches no loaded model, yet the factory still returns an instance, which has to cope
    // with having no digests. Its bounds stay those of a default box.
    std::unique_ptr<EMidLotInstance> instance(MidLotInstanceFactory::CreateMidLotInstance(record, 0));
    instance->Draw(&rc);
    EXPECT_TRUE(rc.calls.empty());
    EXPECT_EQ(instance->GetBounds().min.x, EBound3().min.x);
}

// Receiving the sun's shadow, the instance draws opaque with the shadow map
// on stage 0: the shadow's alpha is its darkness, handed to the shader, not
// the context's alpha.
TEST_F(MidLotInstanceDraw, ItReceivesShadowsOpaqueWithTheShadowMapOnTheFirstStage)
{
    // Adds an entry for each alpha change, so that one would show up in the log and break the
    // expected length.
    class AlphaLog : public CallLog
    {
    public:
        void SetAlpha(float alpha) override
        {
            calls.push_back("Alpha");
            CallLog::SetAlpha(alpha);
        }
    } log;
    AddShader("plain", 0);
    AddModel("tower", Parts({"plain", "plain"}));
    MidLotObject record;
    record.SetScale(EVec3(1, 1, 1));
    record.SetLowResModelId(Id("tower"), 0);
    std::unique_ptr<EMidLotInstance> instance(MidLotInstanceFactory::CreateMidLotInstance(record, 0));
    ERLevel level;
    level.GetDrawData().Setup(&log, nullptr, EVec3());
    const unsigned char before = _ngcRenderer.GetShadowAlpha();
    // Zero beforehand, so any other value afterwards must come from the shadow draw. The old value
    // is put back before the assertions that can end the test.
    _ngcRenderer.SetShadowAlpha(0);
    EMat4 shadow;
    instance->DrawWithShadow(level.GetDrawData(), shadow, 0.5f);
    EXPECT_NE(_ngcRenderer.GetShadowAlpha(), 0);
    _ngcRenderer.SetShadowAlpha(before);
    // Both digests after the state, and no change of the context's alpha.
    const std::vector<std::string> state = {"Matrix 1", "Lights", "Texture 0", "Texture 1", "TexMatrix"};
    // Five state calls and two lists make seven entries; an alpha call anywhere would make eight.
    ASSERT_EQ(log.calls.size(), state.size() + 2) << testing::PrintToString(log.calls);
    EXPECT_EQ(std::vector<std::string>(log.calls.begin(), log.calls.begin() + 5), state);
    EXPECT_EQ(log.calls[5].rfind("List", 0), 0u);
    EXPECT_EQ(log.calls[6].rfind("List", 0), 0u);
}

// Inside a house the light grid lies over the active lot: the instance
// looks its lights up at its centre in the lot's tiles.
TEST_F(MidLotInstanceDraw, ItFindsItsLightsOnTheHousesGrid)
{
    AddShader("plain", 0);
    AddModel("tower", Parts({"plain"}));
    MidLotObject record;
    record.SetScale(EVec3(1, 1, 1));
    record.SetTransform(EVec3(40, 30, 0));
    record.SetLowResModelId(Id("tower"), 0);
    std::unique_ptr<EMidLotInstance> plain(MidLotInstanceFactory::CreateMidLotInstance(record, 0));
    EBoundSphere sphere;
    // The expected position is taken from the instance's own sphere, as the model's centre need
    // not coincide with the record's position.
    plain->GetBoundSphere(sphere);
    EXPECT_EQ(plain->GetLocalPosition(), sphere.centre) << "no house: the world is the grid";
    // Swaps the axes and shifts them by different amounts, so an unconverted position cannot pass
    // by chance: a centre at (40, 30) would become (22, 24, 0).
    WorldLighting::SetGridPositionFn([](const EVec3& world) { return EVec3(world.y - 8, world.x - 16, 0); });
    std::unique_ptr<EMidLotInstance> housed(MidLotInstanceFactory::CreateMidLotInstance(record, 0));
    // Removed before the position is read. The converted value is still expected, so it must have
    // been worked out when the instance was made.
    WorldLighting::SetGridPositionFn(nullptr);
    EXPECT_EQ(housed->GetLocalPosition(), EVec3(sphere.centre.y - 8, sphere.centre.x - 16, 0));
}

// Its shadow leaves out what casts none: digests whose shader says so
// (0x1, 0x800) and parts its animation hides.
TEST_F(MidLotInstanceDraw, ItsShadowLeavesOutWhatCastsNone)
{
    AddShader("plain", 0);
    AddModel("tower", Parts({"plain", "plain", "plain", "plain"}));
    MidLotObject record;
    record.SetScale(EVec3(1, 1, 1));
    record.SetLowResModelId(Id("tower"), 0);
    std::unique_ptr<EMidLotInstance> instance(MidLotInstanceFactory::CreateMidLotInstance(record, 0));
    InstanceData& data = *instance->GetInstanceData();
    ASSERT_EQ(data.digestCount, 4);
    // Three digests are each excluded for a different reason, with the bits added to the flags
    // they already have. The fourth is left alone and must be the one that draws.
    data.digests[0].shaderFlags |= 0x1;
    data.digests[1].shaderFlags |= 0x800;
    data.digests[2].extraFlags |= DigestFlags::kExtraNoShadow;
    ERLevel level;
    level.GetDrawData().Setup(&rc, nullptr, EVec3());
    instance->DrawShadow(level.GetDrawData());
    EXPECT_EQ(Lists(), 1);
    // The count alone would not tell which digest was drawn, so the list's number is compared as
    // well.
    EXPECT_EQ(rc.calls.back(), "List " + std::to_string(ListNumber(data.digests[3].displayList)));
}

// The near detail's model comes with a data set of its own: the instance
// holds it while it lives and lets it go when it is deleted; the far detail
// takes none.
TEST_F(MidLotInstanceDraw, TheNearDetailHoldsItsDataSetUntilItGoes)
{
    AddShader("plain", 0);
    AddModel("tower", Parts({"plain"}));
    _datasetman.Init("datasets");
    auto* set = new ERDataset;
    ASSERT_EQ(_datasetman.AddResource(set, Id("near"), true), set);
    // Read after the manager has taken the set, so later differences come from the instances
    // alone.
    const int held = set->GetNumRefs();
    MidLotObject record;
    record.SetScale(EVec3(1, 1, 1));
    record.SetLowResModelId(Id("tower"), 0);
    record.SetHiResModelId(Id("tower"), 0);
    record.SetHiResDatasetsId(Id("near"), 0);
    // The record names a data set, but the low detail must ignore it and leave the count as it
    // was.
    EMidLotInstance* far = MidLotInstanceFactory::CreateMidLotInstance(record, MidLotObject::kLowLOD);
    EXPECT_EQ(far->GetHiResDataset(), nullptr);
    EXPECT_EQ(set->GetNumRefs(), held);
    far->SafeDelete();
    EMidLotInstance* near = MidLotInstanceFactory::CreateMidLotInstance(record, MidLotObject::kHighLOD);
    // The same record at high detail takes one reference, which its deletion gives back.
    EXPECT_EQ(near->GetHiResDataset(), set);
    EXPECT_EQ(set->GetNumRefs(), held + 1);
    ASSERT_NE(near->GetInstanceData()->model, nullptr);
    near->SafeDelete();
    EXPECT_EQ(set->GetNumRefs(), held);
    // The set leaves the manager before it is deleted, and the manager shuts down last, so it is
    // not left with a pointer to a deleted set.
    _datasetman.Detach(set);
    set->SafeDelete();
    _datasetman.Shutdown();
}

// Deleted as any object is (an owner's smart pointer, not SafeDelete), an
// instance still lets go of what its set-up took: the model, each digest's
// shader and the near detail's data set.
TEST_F(MidLotInstanceDraw, DeletedItLetsGoOfItsModelShadersAndDataSet)
{
    ERShader* shader = AddShader("plain", 0);
    ERModel* model = AddModel("tower", Parts({"plain", "plain"}));
    _datasetman.Init("datasets");
    auto* set = new ERDataset;
    ASSERT_EQ(_datasetman.AddResource(set, Id("near"), true), set);
    // Baselines are read once the model and the manager hold their own references, so what follows
    // measures the instance alone.
    const int modelRefs = model->GetNumRefs();
    const int shaderRefs = shader->GetNumRefs();
    const int setRefs = set->GetNumRefs();
    MidLotObject record;
    record.SetScale(EVec3(1, 1, 1));
    record.SetHiResModelId(Id("tower"), 0);
    record.SetHiResDatasetsId(Id("near"), 0);
    {
        // A plain delete through the smart pointer at the end of this scope, which has to release
        // as much as SafeDelete would.
        std::unique_ptr<EMidLotInstance> instance(
            MidLotInstanceFactory::CreateMidLotInstance(record, MidLotObject::kHighLOD));
        ASSERT_EQ(instance->GetInstanceData()->digestCount, 2);
        EXPECT_EQ(model->GetNumRefs(), modelRefs + 1);
        // Two digests use the one shader and each takes its own reference, so the count rises by 2
        // while the model's rises by 1.
        EXPECT_EQ(shader->GetNumRefs(), shaderRefs + 2);
        EXPECT_EQ(set->GetNumRefs(), setRefs + 1);
    }
    EXPECT_EQ(model->GetNumRefs(), modelRefs);
    EXPECT_EQ(shader->GetNumRefs(), shaderRefs);
    EXPECT_EQ(set->GetNumRefs(), setRefs);
    _datasetman.Detach(set);
    set->SafeDelete();
    _datasetman.Shutdown();
}

TEST_F(MidLotInstanceDraw, APointLightReachesSixtyFourAndLeavesTheLightingItJoined)
{
    AddShader("plain", 0);
    tavsdisc::ModelDesc desc = Parts({"plain"});
    // Kind 0 becomes the point light checked below; the ambient one shows that both kinds join the
    // lighting.
    tavsdisc::ModelLight point;
    point.kind = 0;
    tavsdisc::ModelLight ambient;
    ambient.kind = 3;
    desc.lights = {point, ambient};
    AddModel("lamp", desc);
    MidLotObject record;
    record.SetScale(EVec3(1, 1, 1));
    record.SetTransform(EVec3(10, 20, 0));
    record.SetLowResModelId(Id("lamp"), 0);
    // Declared before the level and so destroyed after it; the instance must still find it when it
    // takes its lights back.
    WorldLighting lighting;
    // The lighting's own lights (sun, moon, ...).
    const int own = lighting.GetLights().GetSize();
    ERLevel level;
    level.SetWorldLighting(&lighting);
    auto* instance = MidLotInstanceFactory::CreateMidLotInstance(record, 0);
    level.RegisterMidLotInstance(instance);
    // The lights are made and joined to the level's lighting here, which is why the instance had
    // to be registered first.
    instance->SetupLights();
    ASSERT_EQ(instance->GetLights().size(), 2u);
    EILight* light = instance->GetLights()[0];
    ASSERT_EQ(light->GetLightType(), EILight::kLightPoint);
    EXPECT_EQ(light->GetFalloffEnd(), 64.0f);
    EVec3 at;
    light->GetPosition(at);
    // The light's position follows the record's transform to (10, 20).
    EXPECT_FLOAT_EQ(at.x, 10.0f);
    EXPECT_FLOAT_EQ(at.y, 20.0f);
    EXPECT_EQ(lighting.GetLights().GetSize(), own + 2);
    // Set up again: the first lights leave before the new ones come.
    instance->SetupLights();
    // Without the removal the count would be 4 above the lighting's own instead of 2.
    EXPECT_EQ(lighting.GetLights().GetSize(), own + 2);
    // Gone from the level, it still takes its lights out of the lighting
    // they joined.
    level.UnRegisterMidLotInstance(instance);
    // By now the instance has no level to ask, so it has to remember which lighting its lights
    // joined. Otherwise the list would keep two lights of a deleted instance.
    instance->SafeDelete();
    EXPECT_EQ(lighting.GetLights().GetSize(), own);
    level.SetWorldLighting(nullptr);
}

} // namespace
