#include "tests/support/ResourceDisc.h"

#include "engine/formats/data/ERQuickdata.h"
#include "game/ETavsApp.h"

namespace
{

class GameStart : public ResourceDisc
{
};

TEST_F(GameStart, InitLoadsTheTuningTablesOfTheDemoDiscAndShutdownReleasesThem)
{
    ASSERT_NO_FATAL_FAILURE(StartOnContent(TAVS_CONTENT_DIR));
    Start(_quickdataman, "quickdatas");
    ETavsApp app;
    app.Init();
    ERQuickdata* tuning = app.GetTuning();
    ASSERT_NE(tuning, nullptr);
    ERQTable<> speeds = tuning->getTable("SimSpeeds");
    ERQRow fastest = tuning->getRow(speeds, "Fastest");
    EXPECT_FLOAT_EQ(fastest.F32(4), 30.0f);
    EXPECT_STREQ(fastest.String(8), "Fastest");
    app.Shutdown();
    EXPECT_EQ(app.GetTuning(), nullptr);
    EResource* cached = _quickdataman.GetRef("tuning");
    EXPECT_TRUE(cached == nullptr || cached->GetNumRefs() == 0) << "the game's reference is given back";
}

TEST_F(GameStart, DiscWithoutTuningTablesStartsWithout)
{
    StartOn(tavsdisc::Disc{{tavsdisc::Folder{"binaries", {MakeResource("binaries", "x", "y")}}}, {}});
    Start(_quickdataman, "quickdatas");
    ETavsApp app;
    app.Init();
    EXPECT_EQ(app.GetTuning(), nullptr);
    app.Shutdown();
}

} // namespace
