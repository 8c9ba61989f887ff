/*
 * Checks which references the picture table holds and what it answers for pictures that are
 * loading, changing state or unknown, then how the display table owns and updates its objects.
 * Tests of the picture table alone build a local UI2D over the fixture's fake pictures, so
 * reference counts can be read straight from the fake. Tests that install through screens use the
 * process-wide tables instead, so they depend on the screens' destructors to take their entries
 * out again.
 */
#include "ui/core/base/UI2D.h"

#include "engine/resource/EResourceManager.h"
#include "game/globals/UnlockDisplay.h"
#include "tests/ui/core/base/FakePictures.h"
#include "tests/ui/core/base/TestScreen.h"
#include "ui/core/base/UI3D.h"
#include "ui/core/base/UIFrameTables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using uitest::FakePictures;
using uitest::TestScreen;

const unsigned int kEmpty = EResourceManager::CalcId(UI2D::kDefaultPictureName);

struct Pictures : ::testing::Test
{
    // The blank picture has to be known to the fake before a test builds its UI2D, which holds a
    // reference to it from construction on.
    Pictures() { pictures.Add(kEmpty, true); }

    // As a fixture member it outlives the local tables of the test bodies, which still release
    // references into it when they are destroyed.
    FakePictures pictures;
};

TEST_F(Pictures, TheBlankPictureIsHeldWhileTheTableLives)
{
    {
        UI2D table(pictures);
        EXPECT_EQ(table.GetDefaultPicture(), pictures.Of(kEmpty));
        EXPECT_EQ(pictures.Refs(kEmpty), 1);
    }
    EXPECT_EQ(pictures.Refs(kEmpty), 0);
}

TEST_F(Pictures, AReinstallReleasesTheOldPicture)
{
    UI2D table(pictures);
    pictures.Add(10, true);
    pictures.Add(11, true);
    EXPECT_TRUE(table.InstallEntry("ICON", 10u, "owner", 0));
    EXPECT_EQ(pictures.Refs(10), 1);
    // Installing under a name already in use replaces the picture: 10 drops from one reference to
    // none while 11 gains one.
    EXPECT_TRUE(table.InstallEntry("ICON", 11u, "owner", 0));
    EXPECT_EQ(pictures.Refs(10), 0);
    EXPECT_EQ(pictures.Refs(11), 1);
    EXPECT_EQ(table.GetShader("ICON"), pictures.Of(11));
    // A ready picture takes a reference of its own.
    EXPECT_TRUE(table.InstallEntry("ICON", pictures.Of(10), "owner", 0));
    EXPECT_EQ(pictures.Refs(10), 1);
    EXPECT_EQ(pictures.Refs(11), 0);
    // The refused null leaves the entry as it was, still answering picture 10.
    EXPECT_FALSE(table.InstallEntry("ICON", static_cast<ERShader*>(nullptr), "owner", 0));
    EXPECT_EQ(table.GetShader("ICON"), pictures.Of(10));
}

TEST_F(Pictures, ALoadingEntryAnswersTheBlankPictureUntilItArrives)
{
    UI2D table(pictures);
    pictures.Add(20, false);
    table.InstallEntry("PORTRAIT", 20u, "owner", 0);
    EXPECT_EQ(table.GetShader("PORTRAIT"), pictures.Of(kEmpty));
    // Asking again while the picture loads must cost nothing: the count after the arrival is still
    // the 1 taken by the install.
    EXPECT_EQ(table.GetShader("PORTRAIT"), pictures.Of(kEmpty));
    pictures.Arrive(20);
    EXPECT_EQ(table.GetShader("PORTRAIT"), pictures.Of(20));
    // The request's one reference, nothing more taken on the way.
    EXPECT_EQ(pictures.Refs(20), 1);
    // An unknown name gives null rather than the blank picture, so a caller can tell a missing
    // entry from one still loading.
    EXPECT_EQ(table.GetShader("NOBODY"), nullptr);
}

TEST_F(Pictures, APictureThatNeverArrivesGivesItsRequestBackWithTheEntry)
{
    UI2D table(pictures);
    pictures.Add(21, false);
    table.InstallEntry("LATE", 21u, "owner", 0);
    // The request is counted from the install on, before any picture has arrived, so removing the
    // entry has a reference to give back.
    EXPECT_EQ(pictures.Refs(21), 1);
    EXPECT_TRUE(table.UnInstallEntry("LATE"));
    EXPECT_EQ(pictures.Refs(21), 0);
    EXPECT_FALSE(table.UnInstallEntry("LATE"));
}

TEST_F(Pictures, AMultiStatePictureAnswersBlankUntilItReachesItsState)
{
    struct Case
    {
        const char* what;
        bool arrived;
        int steps;
    };
    // The fixture's pictures are shared by both passes, so each pass ends by removing its entry
    // and seeing the counts return to 0.
    for (const Case& c : {Case{"in memory", true, 2}, Case{"loading", false, 3}})
    {
        SCOPED_TRACE(c.what);
        UI2D table(pictures);
        // The picture starts in state 0, while the install asks for 0x103 & 0xFF = 3, so a state
        // change is always needed.
        pictures.Add(30, c.arrived, true).current = 0;
        pictures.stepsPerChange = c.steps;
        // The low byte selects the state.
        table.InstallEntry("MOOD", 30u, "owner", 0x103);
        if (!c.arrived)
        {
            EXPECT_EQ(table.GetShader("MOOD"), pictures.Of(kEmpty));
            pictures.Arrive(30);
        }
        std::vector<bool> shown;
        for (int i = 0; i < 4; ++i)
            shown.push_back(table.GetShader("MOOD") == pictures.Of(30));
        // Both cases must end in the same sequence: with the picture in memory, the first read is
        // still blank and the second already shows it.
        EXPECT_EQ(shown, (std::vector<bool>{false, true, true, true}));
        // The state's own picture is held while the entry lives.
        EXPECT_EQ(pictures.Refs(3003), 1);
        table.UnInstallEntry("MOOD");
        EXPECT_EQ(pictures.Refs(3003), 0);
        EXPECT_EQ(pictures.Refs(30), 0);
    }
}

TEST_F(Pictures, AStateRequestThePictureRefusesAnswersBlank)
{
    UI2D table(pictures);
    // The picture is in memory but turns down the state change, so the blank answer here does not
    // come from loading.
    pictures.Add(31, true, true).refuse = true;
    table.InstallEntry("BUSY", 31u, "owner", 2);
    EXPECT_EQ(table.GetShader("BUSY"), pictures.Of(kEmpty));
    EXPECT_EQ(table.GetShader("BUSY"), pictures.Of(kEmpty));
}

TEST_F(Pictures, AFullTableIgnoresFurtherInstalls)
{
    UI2D table(pictures);
    pictures.Add(40, true);
    std::vector<std::string> names;
    // One name more than the table has records. They are all built before the first install,
    // because growing the vector later could move the strings and invalidate pointers already
    // handed out.
    for (int i = 0; i <= UI2D::kRecords; ++i)
        names.push_back("P" + std::to_string(i));
    for (int i = 0; i < UI2D::kRecords; ++i)
        ASSERT_TRUE(table.InstallEntry(names[i].c_str(), 40u, "owner", 0));
    EXPECT_FALSE(table.InstallEntry(names[UI2D::kRecords].c_str(), 40u, "owner", 0));
    // Every entry shares picture 40 and holds one reference of its own; the refused install adds
    // none.
    EXPECT_EQ(pictures.Refs(40), UI2D::kRecords);
}

TEST_F(Pictures, ACleanUpRemovesOnlyTheEntriesOfItsOwnNamePointer)
{
    // Screens install through UI2D::Instance(), so the process-wide table is swapped for one over
    // this fixture's pictures, where the counts can be seen.
    UI2D::Install(new UI2D(pictures));
    pictures.Add(50, true);
    pictures.Add(51, true);
    {
        static const char kMine[] = "Twin";
        // Equal text at a different address: a clean-up comparing text would also take the twin's
        // entry when the first screen goes.
        const std::string sameText = kMine;
        TestScreen twin(sameText.c_str());
        {
            TestScreen mine(kMine);
            EXPECT_TRUE(mine.Install2DObject("MINE", 50u, 0));
            EXPECT_TRUE(twin.Install2DObject("TWIN", 51u, 0));
            // An id of 0 is the blank picture.
            EXPECT_TRUE(mine.Install2DObject("BLANK", 0u, 0));
            EXPECT_EQ(UI2D::Instance()->GetShader("BLANK"), pictures.Of(kEmpty));
        }
        EXPECT_EQ(UI2D::Instance()->FindEntry("MINE"), nullptr);
        EXPECT_EQ(UI2D::Instance()->FindEntry("BLANK"), nullptr);
        EXPECT_NE(UI2D::Instance()->FindEntry("TWIN"), nullptr);
        EXPECT_EQ(pictures.Refs(50), 0);
    }
    EXPECT_EQ(pictures.Refs(51), 0);
    // The fixture's pictures end with this test, so the process-wide table goes back to the
    // pictures that live as long as the program.
    UI2D::Install(new UI2D(uitest::DefaultPictures()));
}

// A display that notes its end.
int gDisplaysGone = 0;
struct NotedDisplay : CUnlockDisplay
{
    ~NotedDisplay() override { ++gDisplaysGone; }
};

TEST(DisplayObjects, TheTableUpdatesItsDisplaysEveryFrameAndDestroysThemWithTheirOwner)
{
    // The counter is global, so it is reset here for the counts below to be exact.
    gDisplaysGone = 0;
    auto* first = new NotedDisplay;
    first->SetMode(CUnlockDisplay::kFraming);
    {
        TestScreen screen("UNLOCK");
        TestScreen other("OTHER");
        EXPECT_TRUE(screen.Install3DObject("SHOWCASE", first));
        // The table takes ownership even when it refuses: the name is taken, so the new display is
        // destroyed at once and the count becomes 1.
        EXPECT_FALSE(other.Install3DObject("SHOWCASE", new NotedDisplay));
        EXPECT_EQ(gDisplaysGone, 1);
        EXPECT_TRUE(other.Install3DObject("OTHER_VIEW", new NotedDisplay));
        EXPECT_EQ(UI3D::Instance()->GetDisplayObject("SHOWCASE"), first);
        EXPECT_EQ(UI3D::Instance()->GetDisplayObject("NONE"), nullptr);

        // The table's own update runs before the movie advances.
        EXPECT_EQ(first->GetState(), CUnlockDisplay::kIdle);
        UIUpdateTable::Instance()->ExecuteUpdatesPostFlash();
        EXPECT_EQ(first->GetState(), CUnlockDisplay::kIdle);
        // Only the pass before the movie advances moves the display from idle to starting; the
        // pass after it, run first, left it idle.
        UIUpdateTable::Instance()->ExecuteUpdatesPreFlash();
        EXPECT_EQ(first->GetState(), CUnlockDisplay::kStarting);
    }
    // One refused display plus the two destroyed with their screens make 3.
    EXPECT_EQ(gDisplaysGone, 3);
    EXPECT_EQ(UI3D::Instance()->GetHead(), nullptr);
}

} // namespace
