#include "platform/gx/GD.h"
#include "platform/gx/GX.h"
#include "platform/gx/GXBackend.h"
#include "platform/gx/GXTexture.h"
#include "platform/gx/gl/GXGLBackend.h"
#include "platform/os/OS.h"
#include "platform/vi/VI.h"
#include "tests/support/GXBoxScene.h"
#include "tests/support/PictureMatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{

using gxscene::Box;
using gxscene::DrawFrame;
using gxscene::kHeight;
using gxscene::kWidth;

std::string Golden(const char* name)
{
    return std::string(TAVS_GOLDEN_DIR) + "/" + name;
}

class GXGLPicture : public testing::Test
{
protected:
    void SetUp() override
    {
        if (picture::Skipped())
            GTEST_SKIP() << "TAVS_NO_GL=1";
        // Tests run side by side; llvmpipe would take every core.
        setenv("LP_NUM_THREADS", "2", 0);
        std::string error;
        mBackend = GXGLBackend::Create(kWidth, kHeight, error);
        ASSERT_NE(mBackend, nullptr) << error << " (TAVS_NO_GL=1 skips picture tests)";
        GXHostReset();
        GXHostSetBackend(mBackend.get());
    }
    void TearDown() override
    {
        GXHostReset();
        mBackend.reset();
    }

    std::unique_ptr<GXGLBackend> mBackend;
};

TEST_F(GXGLPicture, TexturedLitBoxThroughTheDisplayCopyAndThePngSink)
{
    Box box;
    std::vector<std::uint16_t> xfb(VIPadFrameBufferWidth(kWidth) * kHeight, VI_XFB_BLACK);
    DrawFrame(box, xfb.data());
    std::filesystem::path png =
        std::filesystem::temp_directory_path() / ("tavs-gx-box-" + std::to_string(getpid()) + ".png");
    ASSERT_TRUE(VIHostWriteFramePNG(xfb.data(), kWidth, kHeight, png.c_str()));
    picture::Image image;
    std::string error;
    ASSERT_TRUE(picture::ReadPng(png.string(), image, error)) << error;
    std::filesystem::remove(png);
    std::string report;
    EXPECT_TRUE(picture::MatchesGolden(image, Golden("box.png"), report)) << report;
}

TEST(GXRecordedFrame, TheBoxFrameRecordsAsExpected)
{
    GXRecordingBackend recording;
    GXHostReset();
    GXHostSetBackend(&recording);
    Box box;
    std::vector<std::uint16_t> xfb(VIPadFrameBufferWidth(kWidth) * kHeight, VI_XFB_BLACK);
    DrawFrame(box, xfb.data());
    GXHostReset();
    std::ostringstream text;
    for (const std::string& line : recording.TakeLines())
        text << line << '\n';
    std::string path = Golden("box.txt");
    if (const char* update = std::getenv("TAVS_UPDATE_GOLDEN"); update != nullptr && std::string(update) == "1")
    {
        std::ofstream(path) << text.str();
        return;
    }
    std::ifstream file(path);
    std::stringstream expected;
    expected << file.rdbuf();
    EXPECT_EQ(text.str(), expected.str());
}

} // namespace

namespace
{

TEST_F(GXGLPicture, PokesWriteOnePixelInsideTheFrameBufferAndNothingOutside)
{
    GXSetCopyClear(GXColor{0, 0, 0, 0}, 0xFFFFFF);
    std::vector<std::uint16_t> xfb(VIPadFrameBufferWidth(kWidth) * kHeight, VI_XFB_BLACK);
    GXSetDispCopySrc(0, 0, kWidth, kHeight);
    GXSetDispCopyDst(kWidth, kHeight);
    GXCopyDisp(xfb.data(), true);

    GXPokeARGB(3, 2, 0xFF102030);
    GXPokeZ(3, 2, 0x123456);
    GXPokeARGB(kWidth, 0, 0xFFFFFFFF);
    GXPokeZ(0, kHeight, 0);
    std::uint32_t colour = 0;
    std::uint32_t depth = 0;
    GXPeekARGB(3, 2, &colour);
    GXPeekZ(3, 2, &depth);
    EXPECT_EQ(colour, 0xFF102030u);
    EXPECT_NEAR(static_cast<double>(depth), static_cast<double>(0x123456), 2.0);
    GXPeekARGB(4, 2, &colour);
    EXPECT_EQ(colour, 0u);
    GXPeekZ(0, static_cast<std::uint16_t>(kHeight - 1), &depth);
    EXPECT_EQ(depth, 0xFFFFFFu);
    // Outside the embedded frame buffer a peek reads 0.
    GXPeekARGB(static_cast<std::uint16_t>(kWidth), 0, &colour);
    GXPeekZ(0, static_cast<std::uint16_t>(kHeight), &depth);
    EXPECT_EQ(colour, 0u);
    EXPECT_EQ(depth, 0u);
}

} // namespace
