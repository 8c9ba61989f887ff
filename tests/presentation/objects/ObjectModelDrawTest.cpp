// What an object model hands the level when it is drawn: a roof stays out
// while the walls are down, and a see-through object leaves its digests to
// the level's order table, a placement cursor's with the callback that
// tests depth by the placement's validity.
#include "tests/level/instances/ModelWorld.h"
#include "tests/presentation/objects/ObjectModelFixture.h"

#include "level/resource/ERLevel.h"

#include <algorithm>
#include <memory>

namespace
{

using namespace objmodeltest;

// The engine's managers with the models drawn here, set up and taken down
// by the fixture around each test.
class Graphics : public modelworld::ModelWorld
{
public:
    void TestBody() override {}
    using ModelWorld::AddModel;
    using ModelWorld::AddShader;
    using ModelWorld::Parts;
    using ModelWorld::SetUp;
    using ModelWorld::TearDown;
};

class ObjectModelDrawing : public Fixture
{
protected:
    void SetUp() override
    {
        graphics.SetUp();
        graphics.AddShader("plain", 0);
        for (const char* name : {"roof", "m10", "cursor"})
            graphics.AddModel(name, Graphics::Parts({"plain", "plain"}));
    }
    void TearDown() override
    {
        for (auto& model : models)
            if (model->GetLevel())
                level.RemoveInstance(model.get());
        models.clear();
        graphics.TearDown();
    }

    // The object's model in the level, in its first graphic state.
    Model& Shown(cXObject* object)
    {
        auto& model = models.emplace_back(std::make_unique<Model>());
        model->SetXOb(object);
        model->SetInitalObjectState();
        EXPECT_TRUE(model->HasModel());
        EXPECT_TRUE(level.InsertInstance(model.get()));
        return *model;
    }

    // The game makes no single-tile object of the cursor's type itself; the
    // build tools' cursor is made as a plain object.
    cXObject* AddCursor()
    {
        auto* object = new cXObject(catalog.Guid(kCursor));
        EXPECT_NE(registry.AddObject(object, 0), 0);
        object->Initialize();
        return object;
    }

    // The display lists the model draws at once.
    int DrawnAtOnce(Model& model)
    {
        rc.calls.clear();
        level.GetDrawData().Setup(&rc, nullptr, EVec3());
        model.Draw(level.GetDrawData());
        return static_cast<int>(std::count_if(rc.calls.begin(), rc.calls.end(),
                                              [](const std::string& c) { return c.starts_with("List"); }));
    }

    Graphics graphics;
    ERLevel level;
    modelworld::CallLog rc;
    std::vector<std::unique_ptr<Model>> models;
};

TEST_F(ObjectModelDrawing, ARoofIsNotDrawnWhileTheWallsAreDown)
{
    Model& roof = Shown(Add(kRoof));
    Model& plain = Shown(Add(kPlain));
    struct Case
    {
        EWallUpDownStateType fade;
        int roofLists;
    } const cases[] = {{0, 2}, {1, 2}, {2, 0}};
    for (const Case& c : cases)
    {
        level.SetWallFadeState(c.fade);
        EXPECT_EQ(DrawnAtOnce(roof), c.roofLists) << "fade state " << c.fade;
        // Only the roof's record says so: other objects stay.
        EXPECT_EQ(DrawnAtOnce(plain), 2) << "fade state " << c.fade;
    }
}

TEST_F(ObjectModelDrawing, BelowFullAlphaTheDigestsGoToTheOrderTableACursorsWithItsOwnCallback)
{
    struct Case
    {
        const char* what;
        unsigned int guid;
        float alpha;
        int atOnce;
        int sorted;
        EOrderTableCallback callback;
    } const cases[] = {
        {"opaque", kPlain, 1.0f, 2, 0, nullptr},
        {"see-through", kPlain, 0.5f, 0, 2, &EIStaticModel::AnimOrderTableCallback},
        {"a see-through cursor", kCursor, 0.99f, 0, 2, &ITavsObjectModel::CursorOrderTableCallback},
    };
    for (const Case& c : cases)
    {
        level.FreeOrderTable();
        Model& model = Shown(c.guid == kCursor ? AddCursor() : Add(c.guid));
        model.SetInstAlpha(c.alpha);
        EXPECT_EQ(DrawnAtOnce(model), c.atOnce) << c.what;
        ASSERT_EQ(level.GetOrderTableCount(), c.sorted) << c.what;
        for (const EOrderTableData* entry = level.GetOrderTableHead(); entry; entry = entry->next)
        {
            EXPECT_EQ(entry->instance, &model) << c.what;
            EXPECT_EQ(entry->callback, c.callback) << c.what;
            EXPECT_NE(entry->displayList, nullptr) << c.what;
            EXPECT_NE(entry->lights, nullptr) << c.what;
        }
    }
}

// The cursor's entry tests depth by the placement: mode 1 where it may not
// go, 2 where it may, and leaves mode 2 behind.
TEST_F(ObjectModelDrawing, TheCursorsEntryTestsDepthByThePlacementsValidity)
{
    struct Case
    {
        unsigned short flags;
        std::vector<std::string> calls;
    } const cases[] = {
        {0x4, {"ZTest 1", "List 0", "ZTest 2"}},
        {0x2, {"ZTest 2", "List 0", "ZTest 2"}},
        {0x0, {"List 0", "ZTest 2"}},
    };
    cXObject* object = AddCursor();
    Model& model = Shown(object);
    model.SetInstAlpha(0.5f);
    for (const Case& c : cases)
    {
        level.FreeOrderTable();
        object->SetCurFlags(c.flags);
        DrawnAtOnce(model);
        ASSERT_GT(level.GetOrderTableCount(), 0);
        EOrderTableData entry = *level.GetOrderTableHead();
        entry.displayList = modelworld::FakeList(0);
        rc.calls.clear();
        entry.callback(level.GetDrawData(), &entry);
        std::vector<std::string> depth;
        std::copy_if(rc.calls.begin(), rc.calls.end(), std::back_inserter(depth),
                     [](const std::string& call) { return call.starts_with("ZTest") || call.starts_with("List"); });
        EXPECT_EQ(depth, c.calls) << "cursor flags " << c.flags;
    }
}

} // namespace
