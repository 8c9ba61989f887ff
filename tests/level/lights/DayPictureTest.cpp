// The demo disc's island from the fixed camera over the demo lot at four
// hours of a clear day, lit by the world lighting from the disc's day/night
// table and the clear state's day curve: the morning, noon, dusk and night
// (the lamp posts lit and the lamps' light plane in the level) each match
// their golden.
#include "engine/core/EEngine.h"
#include "level/instances/EIStaticModel.h"
#include "level/lights/WorldLighting.h"
#include "level/resource/EMidLotInstance.h"
#include "level/resource/ERLevel.h"
#include "render/context/ERC.h"
#include "tests/support/PictureScene.h"
#include "tools/disc/gamedata/CompiledTableSet.h"
#include "tools/disc/level/WeatherWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>

namespace
{

std::string ContentFile(const std::string& path)
{
    std::ifstream in(std::string(TAVS_SOURCE_DIR) + "/content/" + path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Pixels of a lantern's light: near white, warm.
int ShiningPixels(const picture::Image& frame)
{
    int count = 0;
    for (std::size_t p = 0; p + 2 < frame.rgb.size(); p += 3)
        if (frame.rgb[p] > 230 && frame.rgb[p + 1] > 200 && frame.rgb[p] >= frame.rgb[p + 2])
            ++count;
    return count;
}

class ClearDay : public WorldLightingWeather
{
public:
    int GetWeatherStateType() override { return 0; }
    void GetClock(short& h, short& m) override
    {
        h = hour;
        m = minute;
    }
    short hour = 9;
    short minute = 0;
};

class DayPicture : public IslandScene
{
protected:
    DayPicture() : IslandScene(320, 240, std::string(TAVS_SOURCE_DIR) + "/content", TAVS_GOLDEN_DIR) {}
    void SetUp() override
    {
        IslandScene::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        _pEngine = &mEngine;
        mEngine.SetCurrentLevel(mLevel);
        WorldLighting::SetWeather(&mClock);
    }
    void TearDown() override
    {
        WorldLighting::SetWeather(nullptr);
        mEngine.SetCurrentLevel(nullptr);
        if (_pEngine == &mEngine)
            _pEngine = nullptr;
        IslandScene::TearDown();
    }

    // The level at the hour under the lighting, as the island picture draws
    // it, with the light plane when it is in the level.
    void Draw(WorldLighting& lighting, float hours, const EVec3& eye, const EVec3& at)
    {
        Level::LightingEntry entry;
        lighting.OutsideLightsUpdate(hours, entry, true);
        lighting.UpdateLightingEtc(1);
        mLevel->SetLightQueries(&lighting);

        BeginFrame(GXColor{0, 0, 0, 255});
        E3DWindow camera;
        Aim(camera, eye, at);
        ERC* rc = Open(camera);
        ASSERT_NE(rc, nullptr);
        ELevelDrawData& data = mLevel->GetDrawData();
        data.Setup(rc, &camera, EVec3(0.0f, 0.0f, -1.0f));
        for (int i = 0; i < mLevel->GetNumInstances(); ++i)
        {
            EInstance* instance = mLevel->GetInstance(i);
            if (instance && (instance->AsStaticSubModel() || instance == lighting.GetLightPlane()))
                instance->Draw(data);
        }
        std::vector<EOrderTableData*> entries;
        for (const EOrderTableData* e = mLevel->GetOrderTableHead(); e; e = e->next)
            entries.push_back(const_cast<EOrderTableData*>(e));
        std::stable_sort(entries.begin(), entries.end(), [](const EOrderTableData* a, const EOrderTableData* b) {
            return a->cameraDistance > b->cameraDistance;
        });
        for (EOrderTableData* e : entries)
        {
            data.ModelMatrix(e->modelMatrix);
            data.Lights(e->lights);
            e->callback(data, e);
        }
        mLevel->FreeOrderTable();
        for (EMidLotInstance* post : mPosts)
        {
            post->LightingCalculation();
            post->Draw(rc);
        }
        Execute(rc);
        mLevel->SetLightQueries(nullptr);
    }

    EEngine mEngine;
    ClearDay mClock;
    std::vector<EMidLotInstance*> mPosts;
};

} // namespace

TEST_F(DayPicture, TheIslandAtMorningNoonDuskAndNightMatchesItsGoldens)
{
    tavsdisc::CompiledTableSet world(ContentFile("quickdatas/WORLD.json"));
    ASSERT_TRUE(world.Error().empty()) << world.Error();
    Level::LightingSequence table;
    EReadReason reason;
    ASSERT_TRUE(Level::ReadLightingSequence(&world.Tables(), "Default", table, reason)) << reason.GetText();
    tavsdisc::WeatherEffectsDesc curves;
    std::string error;
    ASSERT_TRUE(tavsdisc::CompileWeatherEffectsText(ContentFile("binaries/WEATHER_BIN.weather"), curves, error))
        << error;
    const auto bytes = tavsdisc::WriteWeatherEffects(curves);

    WorldLighting lighting;
    ASSERT_TRUE(lighting.ReadSunMoonLightingData(bytes.data(), bytes.size(), reason)) << reason.GetText();
    lighting.SetDayNightLightTable(&table);
    // The lamps are the lamp posts' lights, each where its post stands, as
    // the streaming makes the posts' instances in the game.
    mLevel->SetWorldLighting(&lighting);
    std::vector<std::unique_ptr<EMidLotInstance>> posts;
    const unsigned int post = EResourceManager::CalcId("OUTDOORLAMP", true);
    for (MidLotObject* object : mLevel->GetMidLotObjects())
    {
        if (object->GetLowResModelId() != post)
            continue;
        posts.emplace_back(MidLotInstanceFactory::CreateMidLotInstance(*object, MidLotObject::kLowLOD));
        posts.back()->SetupLights();
        mPosts.push_back(posts.back().get());
        const std::vector<EILight*>& lights = posts.back()->GetLights();
        ASSERT_EQ(lights.size(), 1u);
        EVec3 at;
        lights[0]->GetPosition(at);
        EXPECT_NEAR(at.x, object->m_position.x, 1e-4f);
        EXPECT_NEAR(at.y, object->m_position.y, 1e-4f);
        EXPECT_GT(at.z, object->m_position.z + 1.5f) << "at the lantern";
        EXPECT_GT(lights[0]->GetColor().x, lights[0]->GetColor().z) << "warm";
    }
    ASSERT_EQ(posts.size(), 3u);
    lighting.InitializeLightingGrid();

    // Over the island from afar, then close by the lamp post east of the
    // lot at night. The light plane is flat squares of lamplight colour, one
    // under each post, lit as any model by the lamps beside them: from afar
    // they are the small warm squares at the lot's corner.
    const EVec3 kFar(-30.0f, -50.0f, 60.0f);
    const EVec3 kFarAt(200.0f, 200.0f, 0.0f);
    const struct
    {
        short hour, minute;
        float hours;
        bool lampsLit;
        EVec3 eye, at;
        const char* golden;
    } kHours[] = {
        {9, 0, 9.0f, false, kFar, kFarAt, "day-0900.png"},
        {13, 0, 13.0f, false, kFar, kFarAt, "day-1300.png"},
        {19, 0, 19.0f, false, kFar, kFarAt, "day-1900.png"},
        {25, 0, 25.0f, true, kFar, kFarAt, "day-0100.png"},
        {25, 0, 25.0f, true, EVec3(41.0f, -3.0f, 6.0f), EVec3(34.0f, 6.0f, 2.5f), "night-lamp-post.png"},
    };
    for (const auto& at : kHours)
    {
        mClock.hour = at.hour;
        mClock.minute = at.minute;
        Draw(lighting, at.hours, at.eye, at.at);
        EXPECT_EQ(lighting.AreOutdoorLightsOn(), at.lampsLit) << at.golden;
        EXPECT_EQ(lighting.GetLightPlane() && lighting.GetLightPlane()->GetLevel() == mLevel, at.lampsLit) << at.golden;
        const picture::Image frame = ExpectGolden(at.golden);
        // Close by at night the post's lantern shines, lit by the lamp inside
        // it: its hundred-odd pixels are near what a golden's tolerance lets by.
        if (at.lampsLit && at.eye.x > 0.0f)
        {
            EXPECT_GE(ShiningPixels(frame), 50) << at.golden;
        }
    }
    mPosts.clear();
    posts.clear();
    mLevel->SetWorldLighting(nullptr);
}
