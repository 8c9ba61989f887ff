// The requests' own steps: the cross-fade, the memory budget and a destroy
// that has to wait.
#include "tests/engine/formats/graphics/ModelFixtures.h"
#include "tests/presentation/streaming/StreamingTown.h"

namespace streamtest
{
namespace
{

TEST(Streamable, WithoutTheFadeBitTheNewInstanceIsSwitchedInOnTheFirstFinishingStep)
{
    Town town;
    Thing* lamp = town.Add({3.0f, 3.0f, 0.0f});
    ObjectStreamable load(lamp, Streamable::kLoad);
    load.DoPreLoad();
    load.Load();
    ASSERT_NE(load.GetPrepared(), nullptr);
    // Kept now because the finishing PostLoad hands the instance to the object and GetPrepared is
    // null from then on.
    ITavInstance* made = load.GetPrepared();
    EXPECT_TRUE(load.PostLoad());
    EXPECT_EQ(lamp->GetITavInstance(), made);
    EXPECT_FLOAT_EQ(made->GetInstAlpha(), 1.0f);
    EXPECT_EQ(load.GetPrepared(), nullptr);
    // Being switched in also lights the instance, once, and puts it in the level.
    EXPECT_EQ(static_cast<FakeInstance*>(made)->lights, 1);
    EXPECT_TRUE(town.inLevel.count(made));
}

TEST(Streamable, WithTheFadeBitTheNewComesInOverTheFirstHalfAndTheOldGoesOverTheSecond)
{
    Town town;
    // A whole fade lasts a sixth of a second, so each frame adds (1/60) / (1/6) = 0.1 to it.
    town.frameTime = 1.0f / 60.0f; // ten frames make a fade
    Thing* shell = town.Add({3.0f, 3.0f, 0.0f});
    town.Of(shell).shell = true;
    auto* old = new FakeInstance;
    shell->SetInstance(old);
    old->SetInstAlpha(1.0f);
    ObjectStreamable load(shell, Streamable::kLoad | Streamable::kFade);
    load.DoPreLoad(); // a shell is always built anew
    load.Load();
    ITavInstance* made = load.GetPrepared();
    ASSERT_NE(made, old);

    // The state expected after one PostLoad. The new alpha is twice the fade, held at 1: 0.3 gives
    // 0.6, and 0.5 and beyond give 1. The old alpha is a running product: at 0.6 it is multiplied
    // by 2 x 0.4 = 0.8, and at 0.7 by 2 x 0.3 = 0.6 as well, leaving 0.48. The new instance's own
    // fades stay off until it is opaque.
    struct Step
    {
        float fade, newAlpha, oldAlpha;
        bool newFades;
    };
    // Old alpha is multiplied each frame by 2 x (1 - fade) once that is below 1.
    const Step steps[] = {{0.1f, 0.2f, 1.0f, false},      {0.2f, 0.4f, 1.0f, false}, {0.3f, 0.6f, 1.0f, false},
                          {0.4f, 0.8f, 1.0f, false},      {0.5f, 1.0f, 1.0f, true},  {0.6f, 1.0f, 0.8f, true},
                          {0.7f, 1.0f, 0.8f * 0.6f, true}};
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.fade);
        EXPECT_FALSE(load.PostLoad());
        EXPECT_NEAR(load.GetFade(), step.fade, 1e-5f);
        EXPECT_NEAR(made->GetInstAlpha(), step.newAlpha, 1e-5f);
        EXPECT_NEAR(old->GetInstAlpha(), step.oldAlpha, 1e-5f);
        EXPECT_EQ(made->ShouldInterestFade(), step.newFades);
        EXPECT_EQ(made->ShouldFrontPlaneFade(), step.newFades);
        EXPECT_FALSE(old->ShouldInterestFade());
        EXPECT_EQ(shell->GetITavInstance(), old) << "the old stays until the fade is over";
    }
    // Counts only the calls that return false, so the exact frame on which the summed tenths reach
    // the end does not matter. The step count matches seven plus these, which shows that the
    // finishing call adds no step.
    int frames = 0;
    while (!load.PostLoad())
        ASSERT_LT(++frames, 10);
    EXPECT_EQ(shell->GetITavInstance(), made);
    EXPECT_EQ(load.GetStepCount(), 7u + static_cast<unsigned int>(frames));
}

// Once the new instance is opaque its fades come back on, as far as its
// model lets them: a house shell the camera stands in says it must not fade
// before the camera, or it would fade away around the camera for good.
TEST(Streamable, AfterTheCrossFadeTheFadesComeBackAsFarAsTheModelLetsThem)
{
    // The flags given to the model and the fades expected once the load is over. Bit 0x04 keeps
    // the front-plane fade off and bit 0x40 the interest fade, each without touching the other.
    struct Row
    {
        const char* name;
        unsigned char flags;
        bool frontPlane, interest;
    };
    // No display lists (0x10): nothing is built for a graphics device.
    const Row rows[] = {{"plain", 0x10, true, true},
                        {"no front-plane fade", 0x10 | 0x04, false, true},
                        {"no interest fade", 0x10 | 0x40, true, false}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Town town;
        town.frameTime = 1.0f / 60.0f;
        Thing* shell = town.Add({3.0f, 3.0f, 0.0f});
        town.Of(shell).shell = true;
        ObjectStreamable load(shell, Streamable::kLoad | Streamable::kFade);
        load.DoPreLoad();
        load.Load();
        ITavInstance* made = load.GetPrepared();
        ASSERT_NE(made, nullptr);
        tavsdisc::ModelDesc desc = OnePartModel({FloatStrip({0, 0, 0, 1, 0, 0, 0, 1, 0})});
        desc.flags = row.flags;
        ResourcePtr<ERModel> model = LoadModelBytes(tavsdisc::WriteModel(desc));
        ASSERT_TRUE(model);
        // Set between Load and the first PostLoad, so the model is there for every step of the
        // fade. It is a bare pointer, and the ResourcePtr is destroyed before the town at the end
        // of the pass, which is why it is cleared again below.
        made->GetInstanceData()->model = model.get();
        int frames = 0;
        while (!load.PostLoad())
            ASSERT_LT(++frames, 20);
        EXPECT_EQ(made->ShouldFrontPlaneFade(), row.frontPlane);
        EXPECT_EQ(made->ShouldInterestFade(), row.interest);
        // The test holds the model, not the instance.
        made->GetInstanceData()->model = nullptr;
    }
}

// Unlike a shell, an object that already has its instance gets no new one: nothing is allocated,
// and the same instance is still there, opaque, at the end.
TEST(Streamable, AnObjectShowingItsInstanceOnlyFadesItBackIn)
{
    Town town;
    Thing* lamp = town.Add({3.0f, 3.0f, 0.0f});
    auto* own = new FakeInstance;
    lamp->SetInstance(own);
    ObjectStreamable load(lamp, Streamable::kLoad | Streamable::kFade);
    load.DoPreLoad();
    load.Load();
    EXPECT_EQ(town.allocations.load(), 0);
    // Starts at 1 so that the finishing call is counted too. Each frame adds 0.042 x 6 = 0.252, so
    // the fade stands at 0.756 after three frames and passes 1 on the fourth.
    int frames = 1;
    while (!load.PostLoad())
        ++frames;
    EXPECT_EQ(frames, 4); // 0.042 s frames: ceil((1/6) / 0.042)
    EXPECT_EQ(lamp->GetITavInstance(), own);
    EXPECT_FLOAT_EQ(own->GetInstAlpha(), 1.0f);
}

// One state of the three heaps, in bytes: what is free in each and, for textures and models, the
// largest single block. Both matter, since a heap can have enough free in total and still no block
// that is big enough.
struct BudgetRow
{
    const char* name;
    int resourceFree;
    int textureFree;
    unsigned int textureBlock;
    int modelFree;
    unsigned int modelBlock;
    bool person;
    bool ready;
};

class Budget : public testing::TestWithParam<BudgetRow>
{
};

TEST_P(Budget, DecidesWhetherARequestIsReady)
{
    const BudgetRow& row = GetParam();
    Town town;
    town.heapFree[StreamingServices::kResourceHeap] = row.resourceFree;
    town.heapFree[StreamingServices::kTextureHeap] = row.textureFree;
    town.largest[StreamingServices::kTextureHeap] = row.textureBlock;
    town.heapFree[StreamingServices::kModelHeap] = row.modelFree;
    town.largest[StreamingServices::kModelHeap] = row.modelBlock;
    Thing* thing = town.Add({1.0f, 1.0f, 0.0f});
    // Called on the class and not on a request, so what it resets is shared between tests. It
    // comes after the town's heaps are set and before the request asks about them.
    StreamableBudget::ResetLargestFreeBlock();
    ObjectStreamable request(thing, Streamable::kLoad | (row.person ? Streamable::kPerson : 0u));
    EXPECT_EQ(request.IsLoadingReady(), row.ready);
}

constexpr int kMB = 1 << 20;
// Unsigned, yet it also fills int fields: braces allow that because each product is a constant
// that fits.
constexpr unsigned int kKB = 1024;
// Several rows sit on a limit or just past it. The resource heap accepts its limit of 1835008
// bytes, which is 1.75 MB, while the model heap at exactly 64 KB, its block at 25 KB and a texture
// block of 128 KB are refused. PersonNeedsMore repeats the figures of Roomy and fails only because
// a person asks for more. The lambda names each case after its row, so names must be letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Streamable, Budget,
    testing::Values(
        // 1.7 MB in the resource heap: nothing, however full the others.
        BudgetRow{"ResourceHeapShort", 1782579, 8 * kMB, 4 * kMB, 8 * kMB, 4 * kMB, false, false},
        BudgetRow{"ResourceHeapShortPerson", 1782579, 8 * kMB, 4 * kMB, 8 * kMB, 4 * kMB, true, false},
        BudgetRow{"ResourceHeapAtTheLimit", 1835008, 8 * kMB, 4 * kMB, 8 * kMB, 4 * kMB, false, true},
        BudgetRow{"Roomy", 2 * kMB, 129 * kKB, 129 * kKB, 65 * kKB, 26 * kKB, false, true},
        // Textures go to the model heap when it has more than 64 KB and a
        // block over 25 KB.
        BudgetRow{"TexturesInTheModelHeap", 2 * kMB, 10 * kKB, 10 * kKB, 65 * kKB, 26 * kKB, false, true},
        BudgetRow{"ModelHeapExactly64KB", 2 * kMB, 10 * kKB, 10 * kKB, 64 * kKB, 26 * kKB, false, false},
        BudgetRow{"ModelBlockExactly25KB", 2 * kMB, 10 * kKB, 10 * kKB, 65 * kKB, 25 * kKB, false, false},
        BudgetRow{"TextureBlockTooSmall", 2 * kMB, 200 * kKB, 128 * kKB, 64 * kKB, 26 * kKB, false, false},
        BudgetRow{"PersonNeedsMore", 2 * kMB, 129 * kKB, 129 * kKB, 65 * kKB, 26 * kKB, true, false},
        BudgetRow{"PersonRoomy", 2 * kMB, 401 * kKB, 257 * kKB, 451 * kKB, 101 * kKB, true, true}),
    [](const testing::TestParamInfo<BudgetRow>& row) { return row.param.name; });

TEST(Streamable, ADestroyRequestWhoseObjectCannotGoRepeatsEveryFrame)
{
    Town town;
    Thing* vase = town.Add({1.0f, 1.0f, 0.0f});
    vase->SetInstance(new FakeInstance);
    vase->destroyable = false;
    int handled = 0;
    // Counts finished unloads into the test's own variable. It is declared before the request that
    // is given its address, so it outlives that request.
    struct Counter : StreamableHandle
    {
        explicit Counter(int& count) : n(count) {}
        void OnLoadCompleted(Streamable*) override {}
        void OnUnLoadCompleted(Streamable*) override { ++n; }
        int& n;
    } counter(handled);
    ObjectStreamable destroy(vase, Streamable::kUnload | Streamable::kDestroy);
    destroy.AddHandle(&counter);
    destroy.PreUnload();
    destroy.DoUnLoad();
    // PreUnload and DoUnLoad ran once; only PostUnLoad is repeated. While the object refuses to
    // go, each call returns false and adds one step.
    for (unsigned int frame = 0; frame < 5; ++frame)
    {
        EXPECT_FALSE(destroy.PostUnLoad());
        EXPECT_EQ(destroy.GetStepCount(), frame + 1);
    }
    EXPECT_EQ(vase->GetITavInstance(), nullptr) << "the display goes at once";
    EXPECT_EQ(handled, 0);
    // The next call finishes the request, and only then is the handle told, once, after five
    // frames of silence.
    vase->destroyable = true;
    EXPECT_TRUE(destroy.PostUnLoad());
    EXPECT_EQ(handled, 1);
    EXPECT_TRUE(town.gone.count(vase));
}

// An unload of such a shell prepares a replacement at level 0, where a load asks for level 1. With
// the destroy bit the same shell gets no replacement.
TEST(Streamable, AShellUnloadsToItsLowDetailInstanceAndADestroyNever)
{
    Town town;
    Thing* shell = town.Add({1.0f, 1.0f, 0.0f});
    town.Of(shell).shell = true;
    town.Of(shell).shellLOD = true;
    ObjectStreamable unload(shell, Streamable::kUnload);
    unload.DoUnLoad();
    ASSERT_NE(unload.GetPrepared(), nullptr);
    // The town remembers just the latest level asked for, so it is read before the next request
    // overwrites it.
    EXPECT_EQ(town.lastLevelOfDetail.load(), 0);
    ObjectStreamable load(shell, Streamable::kLoad);
    load.DoLoad();
    EXPECT_EQ(town.lastLevelOfDetail.load(), 1);
    ObjectStreamable destroy(shell, Streamable::kUnload | Streamable::kDestroy);
    destroy.DoUnLoad();
    EXPECT_EQ(destroy.GetPrepared(), nullptr);
}

// A lower number is more urgent. The forced and urgent objects differ from the plain one by a
// single data value, which moves them from 2 to 0.
TEST(Streamable, PriorityFollowsUrgency)
{
    Town town;
    Thing* plain = town.Add({1.0f, 1.0f, 0.0f});
    Thing* forced = town.Add({1.0f, 1.0f, 0.0f});
    town.SetObjectData(forced, 65, 1);
    Thing* urgent = town.Add({1.0f, 1.0f, 0.0f});
    town.SetObjectData(urgent, 59, 68);
    Thing* me = town.AddPerson({1.0f, 1.0f, 0.0f});
    Thing* other = town.AddPerson({1.0f, 1.0f, 0.0f});
    Thing* shell = town.Add({1.0f, 1.0f, 0.0f});
    town.Of(shell).shell = true;
    Thing* placed = town.Add({1.0f, 1.0f, 0.0f});
    // Being selected takes a person from 4 to 0, and being placed takes a plain object from 2 to
    // 0. Both are set before any request is made.
    town.selected = me;
    town.placement = placed;
    const std::pair<cXObject*, int> rows[] = {{plain, 2}, {forced, 0}, {urgent, 0}, {me, 0},
                                              {other, 4}, {shell, 1},  {placed, 0}};
    for (const auto& [object, priority] : rows)
        EXPECT_EQ(ObjectStreamable(object, Streamable::kLoad).GetPriority(), priority) << object->GetID();
    // The last argument decides: true ranks with a house shell at 1, false comes after plain
    // objects but before other people.
    MidLotObject* building = town.AddMidLot({0.0f, 0.0f, 0.0f}, true);
    MidLotObject* tree = town.AddMidLot({0.0f, 0.0f, 0.0f}, false);
    EXPECT_EQ(MidLotStreamable(building, Streamable::kLoad).GetPriority(), 1);
    EXPECT_EQ(MidLotStreamable(tree, Streamable::kLoad).GetPriority(), 3);
}

} // namespace
} // namespace streamtest
