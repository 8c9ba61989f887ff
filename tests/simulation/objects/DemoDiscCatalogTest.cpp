// The catalogue made at start-up: its database and tables come from the demo
// disc through the resource managers.
#include "engine/formats/ERBinary.h"
#include "engine/formats/EROrvikTreeSet.h"
#include "engine/formats/ERQuickdata.h"
#include "simulation/objects/CatalogTables.h"
#include "simulation/objects/ObjSelector.h"
#include "simulation/objects/ObjectFolder.h"
#include "simulation/objects/cXObject.h"
#include "tests/support/ResourceDisc.h"

namespace
{

// Reads the demo content into a disc and starts the three managers on it, so that a folder
// initialised without explicit sources can load through them.
class DemoDiscCatalog : public ResourceDisc
{
protected:
    void SetUp() override
    {
        tavsdisc::Disc disc;
        std::string error;
        // A fatal failure here makes the test framework skip the test body, but TearDown still
        // runs.
        ASSERT_TRUE(tavsdisc::ReadContent(std::string(TAVS_CONTENT_DIR), disc, error)) << error;
        StartOn(disc);
        Start(_quickdataman, "quickdatas");
        Start(_binaryman, "binaries");
        Start(_orviktreesetman, "orviktreesets");
    }
    void TearDown() override
    {
        // The catalogue keeps every tree set for the rest of the run; the
        // run ends here.
        for (int i = 0; i < _orviktreesetman.GetIndexSize(); ++i)
            _orviktreesetman.DelRef(_orviktreesetman.GetKeyByIndex(i), kDelRefDefault);
        // The base goes last because the loop above still needs the tree set manager and its
        // index.
        ResourceDisc::TearDown();
    }
};

TEST_F(DemoDiscCatalog, LoadsFromTheManagers)
{
    {
        // The inner scope ends the folder before the reference counts are checked again below.
        ObjectFolder folder;
        folder.Init("./", true);
        ASSERT_TRUE(folder.IsInitialised());
        EXPECT_EQ(folder.CountSelectors(), 9);
        EXPECT_NE(folder.GetPlaceholder(), nullptr);
        EXPECT_TRUE(folder.GetRumbleByName("Light").IsValid());
        // With the folder alive the database must have exactly one reference; the same is asked of
        // the first tree set.
        EResource* database = _binaryman.GetRef(ObjectDatabase::kResourceName);
        ASSERT_NE(database, nullptr);
        EXPECT_EQ(database->GetNumRefs(), 1);
        EResource* trees = _orviktreesetman.GetRef(_orviktreesetman.GetKeyByIndex(0));
        ASSERT_NE(trees, nullptr);
        EXPECT_EQ(trees->GetNumRefs(), 1);
    }
    // Ending the catalogue lets its resources go.
    for (EResource* held : {_quickdataman.GetRef(ObjectFolder::kObjectsDatabase),
                            _quickdataman.GetRef(ObjectFolder::kCreateATav),
                            _binaryman.GetRef(ObjectDatabase::kResourceName)})
        EXPECT_TRUE(!held || held->GetNumRefs() == 0);
}

class Owned : public cXObject
{
public:
    using cXObject::cXObject;
    // A derived destructor's body runs before the base destructor, so the flag is already set when
    // cXObject's own clean-up begins.
    ~Owned() override { mReleased = true; }
};

TEST_F(DemoDiscCatalog, TheDemoTreesRunOnTheRealInstructionSet)
{
    // Declared outside the inner scope, so the services outlive both the folder and the object
    // that runs trees.
    ObjectClassDataServices services;
    SetObjectDataServices(&services);
    {
        ObjectFolder folder;
        folder.Init("./", true);
        SetObjectFolder(&folder);
        ObjSelector* chair = folder.GetSelectorByGUID(281321473);
        ASSERT_NE(chair, nullptr);
        ASSERT_NE(chair->mpBehavior, nullptr);
        // Declared after the folder and so destroyed before it; the chair's selector stays valid
        // for the object's whole life.
        Owned object(chair);
        object.TreeTav::Initialize(8, object.GetTemps());
        // A result of 1 alone would not show that the tree did its work, so the temps and the
        // error code are checked too.
        EXPECT_EQ(object.RunTree(chair->mpBehavior, 0, "Main", nullptr), 1);
        EXPECT_EQ(object.GetTemp(1), 100);
        EXPECT_EQ(object.GetTemp(0), 0);
        EXPECT_EQ(object.GetError(), 0);
        EXPECT_EQ(object.RunTree(chair->mpBehavior, 0, "CanSit", nullptr), 1);
        // Uninstalled before the brace below destroys the folder, so the global is not left
        // pointing at a dead local.
        SetObjectFolder(nullptr);
    }
    SetObjectDataServices(nullptr);
}

} // namespace
