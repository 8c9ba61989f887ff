// The demo house's furniture, each piece the display model of its object,
// placed from its tile and facing, drawn from a fixed window with the
// television highlighted (tinted, its cursor ring under it); the frame
// matches its golden.
#include "tests/presentation/objects/ObjectModelFixture.h"

#include "engine/formats/graphics/ERModel.h"
#include "level/instances/ELightQueries.h"
#include "level/resource/ERLevel.h"
#include "render/context/ERC.h"
#include "tests/support/PictureScene.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using namespace objmodeltest;

// The demo's furniture records, by the models the content gives them.
constexpr const char* kPieces[] = {"OBJ_BED",       "OBJ_TABLE",  "OBJ_CHAIR",  "OBJ_TELEVISION", "OBJ_LAMP",
                                   "OBJ_BOOKSHELF", "OBJ_FRIDGE", "OBJ_SHOWER", "OBJ_COMPUTER"};

std::string Furniture()
{
    std::string extensions;
    std::string objects;
    unsigned int guid = 0x3100;
    for (const char* piece : kPieces)
    {
        extensions += std::string(extensions.empty() ? "" : ",") + R"({"name": ")" + piece +
                      R"(", "animDefs": [{"model": ")" + piece + R"("}]})";
        objects += std::string(",") + R"({"name": ")" + piece + R"(", "definitions": [{"id": 1, "guid": )" +
                   std::to_string(guid++) + R"(, "extension": ")" + piece + R"("}]})";
    }
    return R"({"props": [], "extensions": [)" + extensions + R"(], "objects": [
    {"name": "global", "definitions": [{"id": 1, "guid": 1000}]},
    {"name": "template_person", "definitions": [{"id": 128, "guid": 2144955220, "type": 2, "typeAttributeCount": 3}]},
    {"name": "qlm7_baby", "definitions": [{"id": 128, "guid": 3000, "type": 2}]})" +
           objects + "]}";
}

class FurniturePicture : public PictureScene
{
protected:
    FurniturePicture() : PictureScene(640, 448, std::string(TAVS_SOURCE_DIR) + "/content", TAVS_GOLDEN_DIR) {}
    void SetUp() override
    {
        PictureScene::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The models are held loaded for the test: the display models find
        // them at once.
        for (const char* name : {"TRACKING_CURSOR", "OBJ_BED", "OBJ_TABLE", "OBJ_CHAIR", "OBJ_TELEVISION", "OBJ_LAMP",
                                 "OBJ_BOOKSHELF", "OBJ_FRIDGE", "OBJ_SHOWER", "OBJ_COMPUTER"})
        {
            EResource* held = _modelman.AddRef(name);
            ASSERT_NE(held, nullptr) << name;
            mHeld.push_back(held);
        }
        mCatalog = std::make_unique<cattest::Catalog>(Furniture());
        SetObjectWorldServices(&mWorld);
        SetWorldGrid(&mGrid);
        SetObjectModelServices(&mServices);
        SetObjectModule(&mRegistry);
        mRegistry.Init();
    }
    void TearDown() override
    {
        for (auto& model : mModels)
            if (model->GetLevel())
                model->GetLevel()->RemoveInstance(model.get());
        mModels.clear();
        if (mCatalog)
        {
            mRegistry.Destroy();
            SetObjectModule(nullptr);
            SetObjectModelServices(nullptr);
            SetWorldGrid(nullptr);
            SetObjectWorldServices(nullptr);
            mCatalog.reset();
        }
        for (EResource* held : mHeld)
            _modelman.DelRef(held, kDelRefDefault);
        mHeld.clear();
        PictureScene::TearDown();
    }

    // The piece's object on its tile, facing `direction`, and its display
    // model placed from it in the level.
    ITavsObjectModel& Place(unsigned int guid, int x, int y, int direction, ERLevel& level)
    {
        cXObject* object = mRegistry.ConstructObject(mCatalog->Guid(guid), nullptr);
        EXPECT_NE(object, nullptr);
        EXPECT_NE(mRegistry.AddObject(object, 0), 0);
        object->Initialize();
        object->SetData(kFieldDirection, static_cast<short>(direction));
        object->SetLocation(FTilePt{x * 16 + 8, y * 16 + 8});
        PlacementSpec spec(object->GetLocation(), 1, nullptr, -1);
        object->Place(&spec);
        object->SetElevation(0.0f);
        auto& model = mModels.emplace_back(std::make_unique<ITavsObjectModel>());
        model->SetXOb(object);
        model->SetObjOrient();
        model->SetInitalObjectState();
        EXPECT_TRUE(model->HasModel()) << guid;
        EXPECT_TRUE(level.InsertInstance(model.get()));
        return *model;
    }

    World mWorld;
    Grid mGrid;
    Services mServices;
    ObjectModule mRegistry;
    std::unique_ptr<cattest::Catalog> mCatalog;
    std::vector<EResource*> mHeld;
    std::vector<std::unique_ptr<ITavsObjectModel>> mModels;
};

TEST_F(FurniturePicture, TheFurnitureWithTheTelevisionHighlightedMatchesItsGolden)
{
    BeginFrame(GXColor{90, 110, 140, 255});

    RoomDaylight lights(EVec3(0.45f, 0.45f, 0.5f));
    ERLevel level;
    level.SetRoomCount(0);
    level.SetLightQueries(&lights);
    // Two rows of furniture in the room (tiles from x 8 on), the pieces
    // facing the window's side.
    struct Piece
    {
        int x;
        int y;
        int direction;
    } const pieces[] = {{9, 2, 0},  {9, 4, 0},  {9, 5, 0},  {11, 3, 4}, {11, 5, 4},
                        {12, 2, 4}, {12, 4, 4}, {12, 6, 4}, {9, 7, 0}};
    ITavsObjectModel* television = nullptr;
    for (std::size_t i = 0; i < std::size(pieces); ++i)
    {
        ITavsObjectModel& model =
            Place(0x3100 + static_cast<unsigned int>(i), pieces[i].x, pieces[i].y, pieces[i].direction, level);
        if (std::string(kPieces[i]) == "OBJ_TELEVISION")
            television = &model;
    }
    ASSERT_NE(television, nullptr);
    television->GetXOb()->SetCurFlags(0x1);
    // Part of a pulse: the ring between its smallest and largest.
    mServices.frame = 0.2f;

    E3DWindow camera;
    Aim(camera, EVec3(0.5f, 7.0f, 4.5f), EVec3(4.0f, 10.5f, 0.6f), 0.5f, 100.0f);

    ERC* rc = Open(camera);
    ASSERT_NE(rc, nullptr);
    ELevelDrawData& data = level.GetDrawData();
    data.Setup(rc, &camera, EVec3(0.5f, 0.3f, -0.8f));
    for (auto& model : mModels)
        model->Draw(data);
    Execute(rc);
    EXPECT_GT(television->GetLastRingScale(), 1.1f);

    ExpectGolden("furniture.png");
}

} // namespace
