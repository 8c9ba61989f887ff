// A model's scene cameras: placed at a point, and turned to look at another
// one when the source names it. A model's lights: placed where they shine
// from.
#include "tools/disc/graphics/ModelWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{

const std::string kBox = "submodel -1\npart demo_grass\nstrip\nv 0 0 0\nv 1 0 0\nv 0 1 0\n";

TEST(ModelMarkers, ACameraLooksDownUnlessItIsAimed)
{
    tavsdisc::ModelDesc desc;
    std::string error;
    ASSERT_TRUE(
        tavsdisc::CompileModelText(kBox + "camera down 1 2 3 0.5\ncamera shot 0 -4 3 0.7 at 0 0 0\n", desc, error))
        << error;
    ASSERT_EQ(desc.cameras.size(), 2u);
    const auto& down = desc.cameras[0].points[0];
    EXPECT_EQ(down.transform[10], 1.0f);
    EXPECT_EQ(down.transform[12], 1.0f);
    EXPECT_FLOAT_EQ(down.fieldOfView, 0.5f);
    // The aimed one: its backward row points from the target to the eye,
    // its side row is level and its up row leans up.
    const auto& shot = desc.cameras[1].points[0];
    EXPECT_NEAR(shot.transform[8], 0.0f, 1e-6f);
    EXPECT_NEAR(shot.transform[9], -0.8f, 1e-6f);
    EXPECT_NEAR(shot.transform[10], 0.6f, 1e-6f);
    EXPECT_NEAR(shot.transform[2], 0.0f, 1e-6f);
    EXPECT_NEAR(std::fabs(shot.transform[0]), 1.0f, 1e-6f);
    EXPECT_GT(shot.transform[6], 0.0f);
    EXPECT_EQ(shot.transform[13], -4.0f);
    EXPECT_EQ(shot.transform[15], 1.0f);
}

TEST(ModelMarkers, ACameraThatCannotBeAimedIsRefused)
{
    for (const char* line : {"camera c 0 0 3 0.7 at 0 0\n", "camera c 0 0 3 0.7 toward 1 1 1\n",
                             "camera c 0 0 3 0.7 at 0 0 3\n", "camera c 0 0 3 0.7 at 0 0 0\n"})
    {
        tavsdisc::ModelDesc desc;
        std::string error;
        EXPECT_FALSE(tavsdisc::CompileModelText(kBox + line, desc, error)) << line;
        EXPECT_NE(error.find("camera"), std::string::npos) << error;
    }
}

TEST(ModelMarkers, ALightShinesFromItsPlaceOrFromTheModelsFoot)
{
    tavsdisc::ModelDesc desc;
    std::string error;
    ASSERT_TRUE(tavsdisc::CompileModelText(kBox + "light point 1 0.9 0.8 1 at 0.1 -0.2 1.5\nlight ambient 1 1 1 0.5\n",
                                           desc, error))
        << error;
    ASSERT_EQ(desc.lights.size(), 2u);
    EXPECT_EQ(desc.lights[0].position, (std::array<float, 3>{0.1f, -0.2f, 1.5f}));
    EXPECT_EQ(desc.lights[1].position, (std::array<float, 3>{0.0f, 0.0f, 0.0f}));
    for (const char* line :
         {"light point 1 1 1 1 at 0 0\n", "light point 1 1 1 1 over 0 0 1\n", "light point 1 1 1 1 at 0 0 1 2\n"})
    {
        tavsdisc::ModelDesc refused;
        EXPECT_FALSE(tavsdisc::CompileModelText(kBox + line, refused, error)) << line;
        EXPECT_NE(error.find("light"), std::string::npos) << error;
    }
}

} // namespace
