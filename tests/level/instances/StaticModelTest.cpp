// Whole-model instances: the digests they keep, their bounds (shadows
// among them), the draw matrix across model changes, what they draw at once
// and what they leave to the order table, and texture replacement by
// cloned shaders.
#include "foundation/io/EChecksum.h"
#include "level/instances/EIStaticModel.h"
#include "level/resource/ERLevel.h"
#include "tests/level/instances/ModelWorld.h"
#include "tests/level/weather/WeatherFixture.h"

#include <algorithm>
#include <cstdio>

using namespace modelworld;

namespace
{

// Runs EIStaticModel against made-up shaders, models and textures, and judges it by what reaches a
// CallLog, the level's order table and the instance's own data. A test registers its shaders and
// models first, since SetModel looks the model up by id, and then hands the instance to a level or
// draws it directly. Where the level's draw data is used, Setup has to bind the CallLog before
// Draw. Drawn lists are named by part position, so "List 2" is the third part of a model. The
// later tests follow shader clones through texture replacement, and then the cloud skies a level
// makes and the weather fades.
class StaticModel : public ModelWorld
{
};

// Compares whole strings, so "List 1" does not count a "List 10", and a call that was not made
// gives 0.
int Count(const std::vector<std::string>& calls, const std::string& what)
{
    return static_cast<int>(std::count(calls.begin(), calls.end(), what));
}

TEST_F(StaticModel, AModelOfFloorShadersOnlyKeepsNoDigestsAndDrawsThroughTheFloorLists)
{
    AddShader("floor", 0x800);
    AddModel("tiles", Parts({"floor", "floor"}));
    auto* model = new EIStaticModel;
    model->SetModel(Id("tiles"), false, nullptr, nullptr);
    EXPECT_EQ(model->GetInstanceData()->digestCount, 0);
    EXPECT_TRUE(model->GetFlags() & EIStaticModel::kInstHasFloorDigests);

    // Floor entries are read for room 0 although the room count is set to 0. The flag goes on
    // before InsertInstance because the entries are looked for straight after it, with no draw in
    // between.
    ERLevel level;
    level.SetRoomCount(0);
    model->AddFlags(EInstance::kInstFloorEntries);
    ASSERT_TRUE(level.InsertInstance(model));
    int entries = 0;
    // The entries form a linked list ended by null. Two floor parts give two entries, both naming
    // this instance and the shared static callback.
    for (const EOrderTableData* e = level.GetRoomFloorEntries(0); e; e = e->next)
    {
        ++entries;
        EXPECT_EQ(e->instance, model);
        EXPECT_EQ(e->callback, &EIStaticModel::AnimOrderTableCallback);
    }
    EXPECT_EQ(entries, 2);

    CallLog rc;
    level.GetDrawData().Setup(&rc, nullptr, EVec3());
    model->Draw(level.GetDrawData());
    // Neither count can be negative, so a sum of 0 means that Draw sent neither of the two parts
    // itself.
    EXPECT_EQ(Count(rc.calls, "List 0") + Count(rc.calls, "List 1"), 0);
    // The floor entries hold a pointer to the instance, so it has to leave the level, and its
    // entries with it, before it is deleted.
    level.RemoveInstance(model);
    EXPECT_EQ(level.GetRoomFloorEntries(0), nullptr);
    delete model;
}

// The model's flags switch the instance's front-plane fade, interest fade
// and culling off; a flag it does not carry leaves each on.
TEST_F(StaticModel, TheModelsFlagsSwitchItsFadesAndCullingOff)
{
    AddShader("plain", 0);
    struct Row
    {
        const char* name;
        unsigned char flags;
        bool frontPlane, interest, tested;
    };
    // Each of the first three flags clears one column and leaves the other two true. The last row
    // joins them: 0x80 + 0x40 + 0x04 = 0xC4, and all three turn false.
    const Row rows[] = {{"none", 0x00, true, true, true},
                        {"nofrontplanefade", 0x04, false, true, true},
                        {"dontinterestfade", 0x40, true, false, true},
                        {"dontcull", 0x80, true, true, false},
                        {"every one", 0xC4, false, false, false}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        tavsdisc::ModelDesc desc = Parts({"plain"});
        desc.flags = row.flags;
        // Each row registers its model under its own name, so SetModel finds that row's flags and
        // not those of an earlier row.
        AddModel(row.name, desc);
        auto* model = new EIStaticModel;
        model->SetModel(Id(row.name), false, nullptr, nullptr);
        EXPECT_EQ(model->ShouldFrontPlaneFade(), row.frontPlane);
        EXPECT_EQ(model->ShouldInterestFade(), row.interest);
        EXPECT_EQ(model->IsVisibilityTested(), row.tested);
        delete model;
    }
}

// The third argument of SetModel, the owner, is what makes the instance a shadow. The ground box
// is square, with sides of ten times the model's longest side plus 1: 10 * 3 + 1 = 31 in both x
// and y.
TEST_F(StaticModel, AShadowIsAFlatWideBoxOnTheGround)
{
    AddShader("plain", 0);
    // The model's box is 2 x 1 x 3.
    AddModel("thing", Parts({"plain"}));
    EInstance owner;
    EIStaticModel shadow;
    EMat4 at;
    at.Translate(EVec3(10, 20, 30));
    // The position is set before the model, and the bounds that SetModel leaves behind are already
    // centred on it.
    shadow.SetDrawMatrix(at);
    shadow.SetModel(Id("thing"), false, &owner, nullptr);
    ASSERT_TRUE(shadow.IsShadow());
    const EBound3& box = shadow.GetBounds();
    EXPECT_FLOAT_EQ(box.max.x - box.min.x, 10 * 3.0f + 1.0f);
    EXPECT_FLOAT_EQ(box.max.y - box.min.y, 10 * 3.0f + 1.0f);
    // The height stays at -1 to 1 although the instance stands at z 30: the box lies on the
    // ground, not at the instance.
    EXPECT_FLOAT_EQ(box.min.z, -1.0f);
    EXPECT_FLOAT_EQ(box.max.z, 1.0f);
    // The centre is the position plus half the model's box: 10 + 2 / 2 = 11 in x and 20 + 1 / 2 =
    // 20.5 in y.
    EXPECT_FLOAT_EQ((box.min.x + box.max.x) / 2, 11.0f);
    EXPECT_FLOAT_EQ((box.min.y + box.max.y) / 2, 20.5f);

    // A wall's shadow is not widened.
    EIStaticModel wallShadow;
    // The wall mark is set before SetModel, so it is in place when the bounds are worked out. The
    // width is then 10 * 3 = 30, without the extra 1.
    wallShadow.SetIsWall(true);
    wallShadow.SetModel(Id("thing"), false, &owner, nullptr);
    EXPECT_FLOAT_EQ(wallShadow.GetBounds().max.x - wallShadow.GetBounds().min.x, 30.0f);
}

TEST_F(StaticModel, TheDrawMatrixFollowsTheModelsScale)
{
    AddShader("plain", 0);
    AddModel("small", Parts({"plain"}, 0.5f));
    AddModel("large", Parts({"plain"}, 2.0f));
    EIStaticModel model;
    model.SetModel(Id("small"), false, nullptr, nullptr);
    EXPECT_FLOAT_EQ(model.GetDrawMatrix().m[0][0], 0.5f);
    // The new scale takes the place of the old one. Were it multiplied onto the 0.5 already in the
    // matrix, the result would be 1.
    model.SetModel(Id("large"), false, nullptr, nullptr);
    EXPECT_FLOAT_EQ(model.GetDrawMatrix().m[0][0], 2.0f);
    EXPECT_FLOAT_EQ(model.GetDrawMatrix().m[1][1], 2.0f);
    // The same model again changes nothing.
    model.SetModel(Id("large"), false, nullptr, nullptr);
    // Applying the scale a second time would give 4 here.
    EXPECT_FLOAT_EQ(model.GetDrawMatrix().m[0][0], 2.0f);
    // The orientation keeps unit rows.
    EMat4 orient;
    // The draw matrix carries the model's scale of 2, while GetOrient hands back the rotation with
    // that scale taken out.
    model.GetOrient(orient);
    EXPECT_FLOAT_EQ(orient.m[0][0], 1.0f);
}

TEST_F(StaticModel, AModelThatCannotBeHadDrawsNothingAndHasNoName)
{
    EIStaticModel model;
    EMat4 at;
    at.Translate(EVec3(1, 2, 3));
    model.SetDrawMatrix(at);
    model.SetModel(Id("missing"), false, nullptr, nullptr);
    EXPECT_EQ(model.GetModel(), nullptr);
    // Starts at zero, so the 3 expected below must have been written by GetInstName.
    EInstance::InstType type{};
    EXPECT_STREQ(model.GetInstName(type), "Unnamed Model");
    EXPECT_EQ(static_cast<int>(type), 3);
    // Radius 2 around the position, widened by half a unit on the ground.
    EXPECT_FLOAT_EQ(model.GetBounds().min.x, 1 - 2.5f);
    // Only the ground axes get the extra half unit: x starts at 1 - 2.5 = -1.5, but z ends at 3 +
    // 2 = 5.
    EXPECT_FLOAT_EQ(model.GetBounds().max.z, 3 + 2.0f);
    ERLevel level;
    CallLog rc;
    level.GetDrawData().Setup(&rc, nullptr, EVec3());
    model.Draw(level.GetDrawData());
    model.DrawShadow(level.GetDrawData());
    // Not even a matrix is sent when there is no model.
    EXPECT_TRUE(rc.calls.empty());
}

TEST_F(StaticModel, OpaqueDigestsDrawAtOnceAndSortedOnesGoToTheOrderTable)
{
    AddShader("plain", 0);
    // The middle part carries the sorting flags and a sort key of 7, which is how its order table
    // entry is recognised below.
    AddShader("glass", 0x10000 | 0x2000 | 0x1, "none", 7);
    AddModel("house", Parts({"plain", "glass", "plain"}));
    auto* model = new EIStaticModel;
    model->SetModel(Id("house"), false, nullptr, nullptr);
    ERLevel level;
    ASSERT_TRUE(level.InsertInstance(model));
    CallLog rc;
    level.GetDrawData().Setup(&rc, nullptr, EVec3());
    model->Draw(level.GetDrawData());
    EXPECT_EQ(Count(rc.calls, "List 0"), 1);
    EXPECT_EQ(Count(rc.calls, "List 2"), 1);
    EXPECT_EQ(Count(rc.calls, "List 1"), 0);
    // The matrix is sent once for the whole instance.
    EXPECT_EQ(Count(rc.calls, "Matrix 1"), 1);
    ASSERT_EQ(level.GetOrderTableCount(), 1);
    const EOrderTableData* entry = level.GetOrderTableHead();
    EXPECT_EQ(entry->displayList, FakeList(1));
    // Of the three flag bits given to the glass shader, the entry keeps 0x2000 alone. Its key of 7
    // appears both as an integer and as a float.
    EXPECT_EQ(entry->flags, 0x2000u);
    EXPECT_EQ(entry->sortKey, 7);
    EXPECT_FLOAT_EQ(entry->floatKey, 7.0f);

    // Translucent, every digest is sorted.
    level.FreeOrderTable();
    model->SetInstAlpha(0.5f);
    rc.calls.clear();
    model->Draw(level.GetDrawData());
    EXPECT_EQ(level.GetOrderTableCount(), 3);
    EXPECT_EQ(Count(rc.calls, "List 0"), 0);

    // Its shadow leaves out the digests kept out of shadows.
    rc.calls.clear();
    // The shadow draw sends its lists at once even though the instance is still at alpha 0.5,
    // which sent each part to the order table a moment ago.
    model->DrawAsShadow(level.GetDrawData());
    EXPECT_EQ(Count(rc.calls, "List 0") + Count(rc.calls, "List 2"), 2);
    EXPECT_EQ(Count(rc.calls, "List 1"), 0);
    // Taking the instance out also drops its three waiting entries, which would otherwise point at
    // a deleted model.
    level.RemoveInstance(model);
    EXPECT_EQ(level.GetOrderTableCount(), 0);
    delete model;
}

TEST_F(StaticModel, AWallFlaggedModelIsNotDrawnWhileTheWallsAreDown)
{
    AddShader("plain", 0);
    AddModel("wall", Parts({"plain"}));
    auto* model = new EIStaticModel;
    // The second argument marks the model as a wall, and the fade state is looked at on each Draw:
    // the same instance sends nothing in state 2 and is drawn again in state 0.
    model->SetModel(Id("wall"), true, nullptr, nullptr);
    ERLevel level;
    level.InsertInstance(model);
    CallLog rc;
    level.GetDrawData().Setup(&rc, nullptr, EVec3());
    level.SetWallFadeState(2);
    model->Draw(level.GetDrawData());
    EXPECT_TRUE(rc.calls.empty());
    level.SetWallFadeState(0);
    model->Draw(level.GetDrawData());
    EXPECT_EQ(Count(rc.calls, "List 0"), 1);
    level.RemoveInstance(model);
    delete model;
}

// Rebuilds the id a clone is expected to get: the checksum of "clone" and its number, started from
// the source shader's id, so that the clones of different shaders are kept apart. The buffer holds
// numbers of up to six digits; the tests go no higher than 100.
unsigned int CloneId(int n, unsigned int source)
{
    char name[12];
    std::snprintf(name, sizeof name, "clone%i", n);
    return EChecksum::ComputeSymbol(name, source);
}

TEST_F(StaticModel, ReplacingTheBaseTextureClonesOnlyTheShadersThatNeedIt)
{
    ERTexture* brick = AddTexture("brick");
    ERTexture* stone = AddTexture("stone");
    ERShader* wall = AddShader("wall", 0, "brick");
    ASSERT_EQ(wall->GetTexture(0), brick);
    AddModel("hut", Parts({"wall"}));
    EIStaticModel model;
    model.SetModel(Id("hut"), false, nullptr, nullptr);

    // Every shader has the base already: no clone.
    model.ReplaceBaseTexture(brick, nullptr, 0, nullptr, EIStaticModel::kReplacePass0);
    EXPECT_EQ(model.GetInstanceData()->digests[0].shader, wall);

    // Clone numbers start at 1, and the digest is pointed at the clone while the shared shader is
    // left alone for other users of the model.
    model.ReplaceBaseTexture(stone, nullptr, 0, nullptr, EIStaticModel::kReplacePass0);
    ERShader* clone = model.GetInstanceData()->digests[0].shader;
    ASSERT_NE(clone, wall);
    EXPECT_EQ(clone->GetResId(), CloneId(1, Id("wall")));
    EXPECT_EQ(clone->GetTexture(0), stone);
    // The source keeps its texture.
    EXPECT_EQ(wall->GetTexture(0), brick);
    model.DeallocateModel();
}

// A device whose shaders hand their first pass's texture to the context
// when selected, as the console's do.
class TexturingGraphics : public TestGraphics
{
public:
    EShader* CreateShader(EShaderDef& def) override
    {
        class Texturing : public EShader
        {
        public:
            // Reports texture 0 whichever pass is selected, so the log shows the texture of the
            // shader that was really used.
            void Select(ERC* rc, unsigned int) override { rc->Texture(GetTexture(0), 0); }
        };
        auto* shader = new Texturing;
        shader->Create(def);
        return shader;
    }
};

// Drawn at once (a person's part), the instance draws with the texture put
// on it, not with its model's shared shader.
TEST_F(StaticModel, ADrawAtOnceShowsTheReplacedTexture)
{
    TexturingGraphics graphics;
    // Opened before the textures and the shader are made, because they have to come from this
    // device for the log to show their textures. The device is declared first and so outlives the
    // scope.
    GraphicsScope scope(graphics);
    ETextureDef def;
    def.width = def.height = 4;
    def.format = kTexFormatRGBA32;
    def.bitsPerPixel = 32;
    ERTexture* brick = AddTexture("brick");
    ERTexture* stone = AddTexture("stone");
    // Each resource gets a device texture of its own, so the two pointers compared below tell
    // brick from stone.
    brick->Attach(_pGfx->CreateTexture(def, false));
    stone->Attach(_pGfx->CreateTexture(def, false));
    AddShader("wall", 0, "brick");
    AddModel("hut", Parts({"wall"}));
    EIStaticModel model;
    model.SetModel(Id("hut"), false, nullptr, nullptr);
    CallLog rc;
    model.DrawImmediate(&rc, nullptr);
    EXPECT_EQ(rc.textures, std::vector<ETexture*>{brick->GetTexture()});
    model.ReplaceBaseTexture(stone, nullptr, 0, nullptr, EIStaticModel::kReplacePass0);
    // Without this the brick from the first draw would still stand in front of the stone, and the
    // whole-list comparison would fail.
    rc.textures.clear();
    model.DrawImmediate(&rc, nullptr);
    EXPECT_EQ(rc.textures, std::vector<ETexture*>{stone->GetTexture()});
    model.DeallocateModel();
}

// A part whose shader is not to be had is not drawn at once: it would take
// the textures, material and stages of whatever was drawn before it (a
// person's body tinted by the ring drawn under it the frame before).
TEST_F(StaticModel, ADrawAtOnceLeavesOutAPartWithoutItsShader)
{
    AddShader("wall", 0);
    // "nowhere" is not registered as a shader, so the middle part has none.
    AddModel("hut", Parts({"wall", "nowhere", "wall"}));
    EIStaticModel model;
    model.SetModel(Id("hut"), false, nullptr, nullptr);
    CallLog rc;
    model.DrawImmediate(&rc, nullptr);
    std::vector<std::string> lists;
    // A search from position 0 matches at the very start of the string or not at all, which keeps
    // the list calls and leaves out matrices and the rest.
    for (const std::string& call : rc.calls)
        if (call.rfind("List ", 0) == 0)
            lists.push_back(call);
    EXPECT_EQ(lists, (std::vector<std::string>{"List 0", "List 2"}));
    model.DeallocateModel();
}

TEST_F(StaticModel, WithEveryCloneNameTakenTheReplacementStops)
{
    AddTexture("brick");
    ERTexture* stone = AddTexture("stone");
    ERShader* wall = AddShader("wall", 0, "brick");
    // Takes the numbers 1 to 99 before the replacement looks for a free one. The digest then keeps
    // its shared shader, and number 100, though free, is not tried.
    for (int n = 1; n < 100; ++n)
        TakeShaderId(CloneId(n, Id("wall")));
    AddModel("hut", Parts({"wall"}));
    EIStaticModel model;
    model.SetModel(Id("hut"), false, nullptr, nullptr);
    model.ReplaceBaseTexture(stone, nullptr, 0, nullptr, EIStaticModel::kReplacePass0);
    EXPECT_EQ(model.GetInstanceData()->digests[0].shader, wall);
    EXPECT_FALSE(_shaderman.IsLoaded(CloneId(100, Id("wall"))));
}

// A replacement with a detail texture clones the kept skin. Released, the
// skin has its reference back, and the next replacement takes the skin the
// manager holds then rather than one it has since let go of.
TEST_F(StaticModel, TheSkinKeptForDetailedReplacementsIsGivenBackOnRelease)
{
    ERTexture* stone = AddTexture("stone");
    ERTexture* grain = AddTexture("grain");
    ERTexture* first = AddTexture("first");
    ERTexture* second = AddTexture("second");
    AddShader("wall", 0, "brick");
    // The skin's own texture, "first" here and "second" later, shows which skin a clone was made
    // from.
    ERShader* skin = AddShader("MultiPassSkin", 0, "first");
    AddModel("body", Parts({"wall"}));
    const int refs = skin->GetNumRefs();
    {
        EIStaticModel model;
        model.SetModel(Id("body"), false, nullptr, nullptr);
        // With a detail texture and kReplacePass1 the clone comes from the skin instead of from
        // "wall", so its texture 0 is the skin's and not stone.
        model.ReplaceBaseTexture(stone, grain, 0, nullptr, EIStaticModel::kReplacePass1);
        EXPECT_EQ(model.GetInstanceData()->digests[0].shader->GetTexture(0), first);
        EXPECT_EQ(skin->GetNumRefs(), refs + 1);
        model.DeallocateModel();
    }
    // The kept reference belongs to no single instance: it is counted while the instance lives and
    // is given back here, after the instance is gone.
    ReleaseSkinMultipassShader();
    EXPECT_EQ(skin->GetNumRefs(), refs);

    // Detached so that another shader can be registered under the same name. A skin pointer still
    // kept from before would make the next clone show "first".
    _shaderman.Detach(skin);
    AddShader("MultiPassSkin", 0, "second");
    EIStaticModel model;
    model.SetModel(Id("body"), false, nullptr, nullptr);
    model.ReplaceBaseTexture(stone, grain, 0, nullptr, EIStaticModel::kReplacePass1);
    EXPECT_EQ(model.GetInstanceData()->digests[0].shader->GetTexture(0), second);
    model.DeallocateModel();
}

TEST_F(StaticModel, ACloudSkydomeOfTheLevelDrawsItsSortedPiecesWithoutFog)
{
    AddShader("cloud", 0x10000);
    AddModel("SKYDOMECLEARA", Parts({"cloud"}));
    // The weather asks for the model before the level makes its skydome.
    ASSERT_NE(_modelman.AddRef(Id("SKYDOMECLEARA")), nullptr);
    ERLevel level;
    level.Init();
    EInstance* dome = level.GetCloudSkydome(Weather::kClear);
    ASSERT_NE(dome, nullptr);
    // Asking again returns the same instance and does not make a second dome.
    EXPECT_EQ(level.GetCloudSkydome(Weather::kClear), dome);
    EXPECT_TRUE(dome->GetInstanceData()->digests[0].shaderFlags & DigestFlags::kCloudLit);
    CallLog rc;
    // Writes the fog switches into the same log as the draw calls, so that their order relative to
    // the list can be checked.
    FogLog fog(rc.calls);
    level.GetDrawData().Setup(&rc, nullptr, EVec3());
    dome->Draw(level.GetDrawData());
    ASSERT_EQ(level.GetOrderTableCount(), 1);
    // Draw left the piece in the order table. The callback is run by hand on a copy of the entry,
    // after clearing the log, so the three calls below are its own.
    EOrderTableData entry = *level.GetOrderTableHead();
    rc.calls.clear();
    entry.callback(level.GetDrawData(), &entry);
    EXPECT_EQ(rc.calls, (std::vector<std::string>{"FogOff", "List 0", "FogOn"}));
    // The entry was made for the dome, so the table is emptied before the dome is unloaded.
    level.FreeOrderTable();
    level.UnLoadCloudSkydome(Weather::kClear);
    EXPECT_EQ(level.PeekCloudSkydome(Weather::kClear), nullptr);
    EXPECT_EQ(level.GetNumInstances(), 0);
}

// The weather hands its cloud skies to the level it is shown in.
class LevelHost : public weathertest::RecordingHost
{
public:
    // Keeps a plain pointer and does not own the level, which has to outlive the host.
    explicit LevelHost(ERLevel* shown) : mLevel(shown) {}
    ERLevel* GetLevel() override { return mLevel; }

private:
    ERLevel* mLevel;
};

TEST_F(StaticModel, TheWeatherCrossFadesTheCloudSkiesAndTheRainOfItsLevel)
{
    AddShader("cloud", 0x10000);
    AddModel("SKYDOMECLEARA", Parts({"cloud"}));
    AddModel("SKYDOMERAINYA", Parts({"cloud"}));
    // Loaded already: the asynchronous requests the weather makes find them in.
    ASSERT_NE(_modelman.AddRef(Id("SKYDOMECLEARA")), nullptr);
    ASSERT_NE(_modelman.AddRef(Id("SKYDOMERAINYA")), nullptr);
    ERLevel level;
    level.Init();
    LevelHost host(&level);
    SetWeatherHost(&host);
    auto source = weathertest::BlankTables();
    tavsdisc::WeatherStepSource step;
    // The transition of 1000 sets the pace of the fade: time 500 is half way, 500 / 1000 = 0.5,
    // and time 1000 is its end.
    step.duration = 86400;
    step.transition = 1000;
    step.rain = 2;
    source.states.push_back({"rainy", Weather::kRainy, {step}, std::vector<int>(12, 1)});
    tavsdisc::CompiledTableSet tables;
    ASSERT_TRUE(tables.Compile(tavsdisc::WeatherTablesJson(source))) << tables.Error();
    {
        // The inner block ends the weather while the tables, the host and the level it uses still
        // exist.
        WeatherManager weather;
        weather.Init(&tables.Tables(), nullptr, 0, nullptr, 0);
        weather.SetCurrentTime(GameTime(0));
        weather.SetWeatherState("clear", 0, true);
        weather.SetWeatherState("rainy", 0, false);
        weather.Update(GameTime(500));
        // Peek reports a sky without making one, so null can later prove that the sky was
        // unloaded. The clear pointer must not be used after the update to 1000.
        EInstance* clear = level.PeekCloudSkydome(Weather::kClear);
        EInstance* rainy = level.PeekCloudSkydome(Weather::kRainy);
        ASSERT_NE(clear, nullptr);
        ASSERT_NE(rainy, nullptr);
        EXPECT_FLOAT_EQ(clear->GetInstAlpha(), 0.5f);
        EXPECT_FLOAT_EQ(rainy->GetInstAlpha(), 0.5f);
        EXPECT_FLOAT_EQ(level.GetRainBlend(), 0.5f);
        weather.Update(GameTime(1000));
        EXPECT_EQ(level.PeekCloudSkydome(Weather::kClear), nullptr) << "the sky left behind goes at the end";
        EXPECT_FLOAT_EQ(rainy->GetInstAlpha(), 1.0f);
        EXPECT_FLOAT_EQ(level.GetRainBlend(), 1.0f);
        // Suspending takes the rain off the level at once, from 1 to 0, with no further update.
        weather.Suspend();
        EXPECT_EQ(level.GetRainBlend(), 0.0f);
    }
    SetWeatherHost(nullptr);
    // The rainy sky is unloaded by hand, after the weather has ended and before the level goes out
    // of scope.
    level.UnLoadCloudSkydome(Weather::kRainy);
}

} // namespace
