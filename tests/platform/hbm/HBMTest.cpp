// The home menu's files and the menu over them: chosen with the pointer and
// A, closed with HOME, and a layout it cannot read refused with its reason.
#include "platform/hbm/HBM.h"
#include "platform/hbm/HBMFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Each button gives its centre, size, colour and the number it answers with. The centre is
// measured from the middle of the screen with y upwards, so (0, 100) is the top button. Several
// tests below depend on these exact numbers.
HBMLayout ThreeButtons()
{
    HBMLayout layout;
    layout.backdrop = 0x00000080;
    layout.buttons = {
        {0, 100, 300, 60, 0x3060C0FF, 0}, {-150, -60, 200, 80, 0x808080FF, 1}, {150, -60, 200, 80, 0xC04040FF, 2}};
    return layout;
}

TEST(HBMFiles, ALayoutReadsBackAsWritten)
{
    const std::vector<std::uint8_t> bytes = HBMWriteLayout(ThreeButtons());
    // 12 bytes of header and 16 for each button, 60 in all.
    ASSERT_EQ(bytes.size(), kHBMLayoutHeaderSize + 3 * kHBMLayoutButtonSize);
    HBMLayout read;
    std::string error;
    ASSERT_TRUE(HBMReadLayout(bytes.data(), bytes.size(), read, error)) << error;
    ASSERT_EQ(read.buttons.size(), 3u);
    EXPECT_EQ(read.backdrop, 0x00000080u);
    // Negative coordinates show that the sign survives being stored in 16 bits.
    EXPECT_EQ(read.buttons[1].x, -150);
    EXPECT_EQ(read.buttons[1].y, -60);
    EXPECT_EQ(read.buttons[2].colour, 0xC04040FFu);
    EXPECT_EQ(read.buttons[2].result, 2);
}

// The exact bytes of a one-button layout, so a field in the wrong place or
// order fails.
TEST(HBMFiles, ALayoutsBytesAreItsFieldsInOrderBigEndian)
{
    HBMLayout layout;
    layout.backdrop = 0x11223344;
    layout.buttons = {{-150, 100, 300, 60, 0xC04040FF, 2}};
    const std::vector<std::uint8_t> expected = {
        0x48, 0x42, 0x4D, 0x4C, // 'HBML'
        0x00, 0x01,             // version 1
        0x00, 0x01,             // one button
        0x11, 0x22, 0x33, 0x44, // backdrop
        0xFF, 0x6A,             // x -150
        0x00, 0x64,             // y 100
        0x01, 0x2C,             // width 300
        0x00, 0x3C,             // height 60
        0xC0, 0x40, 0x40, 0xFF, // colour
        0x00, 0x00, 0x00, 0x02, // result 2
    };
    EXPECT_EQ(HBMWriteLayout(layout), expected);
    // Reading the hand-written bytes as well keeps a writer and a reader that share the same
    // mistake from passing together.
    HBMLayout read;
    std::string error;
    ASSERT_TRUE(HBMReadLayout(expected.data(), expected.size(), read, error)) << error;
    ASSERT_EQ(read.buttons.size(), 1u);
    EXPECT_EQ(read.backdrop, 0x11223344u);
    EXPECT_EQ(read.buttons[0].x, -150);
    EXPECT_EQ(read.buttons[0].width, 300);
    EXPECT_EQ(read.buttons[0].result, 2);
}

// One way to spoil a valid layout, with the text the refusal must contain.
struct BadLayout
{
    const char* name;
    std::size_t at;     // the byte changed, or the length cut to
    int value;          // -1: cut the file at `at`
    const char* reason; // a part of the error
};

class HBMBadLayouts : public testing::TestWithParam<BadLayout>
{
};

TEST_P(HBMBadLayouts, AreRefusedWithTheirNumbers)
{
    // Starts from a layout that reads well, so the single change below is the only reason for a
    // refusal.
    std::vector<std::uint8_t> bytes = HBMWriteLayout(ThreeButtons());
    const BadLayout& row = GetParam();
    if (row.value < 0)
        bytes.resize(row.at);
    else
        bytes[row.at] = static_cast<std::uint8_t>(row.value);
    // The result is filled beforehand, with a backdrop the file does not contain, so that even a
    // partly stored layout would show.
    HBMLayout read = ThreeButtons();
    read.backdrop = 7;
    std::string error;
    EXPECT_FALSE(HBMReadLayout(bytes.data(), bytes.size(), read, error));
    EXPECT_NE(error.find(row.reason), std::string::npos) << error;
    EXPECT_EQ(read.backdrop, 7u) << "a refused layout leaves the result as it was";
}

// Offsets are the header, whole buttons, then a place within the button. 12 + 16 + 5 is the low
// byte of button 1's width: 200 is 0x00C8, so clearing it gives width 0. 12 + 32 + 12 is the top
// byte of button 2's result, and 0xFF there makes it negative. The names become part of the test
// names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Host, HBMBadLayouts,
    testing::Values(BadLayout{"ShorterThanItsHeader", 11, -1, "11 bytes, shorter than its 12-byte header"},
                    BadLayout{"Empty", 0, -1, "0 bytes"},
                    BadLayout{"WrongMagic", 0, 'X', "magic 0x58424D4C at offset 0"},
                    BadLayout{"WrongVersion", 5, 9, "version 9 at offset 4"},
                    BadLayout{"NoButtons", 7, 0, "0 buttons at offset 6"},
                    BadLayout{"TooManyButtons", 7, 9, "9 buttons at offset 6"},
                    BadLayout{"CutInTheButtons", 40, -1, "3 buttons need 60 bytes, the file has 40"},
                    BadLayout{"EmptyButton", 12 + 16 + 5, 0, "button 1 at offset 28 is 0 by 80"},
                    BadLayout{"NegativeAnswer", 12 + 32 + 12, 0xFF, "button 2 at offset 56 answers"}),
    [](const testing::TestParamInfo<BadLayout>& row) { return std::string(row.param.name); });

TEST(HBMFiles, TheIconTextureAndBitmapHaveTheirSizes)
{
    // 56 * 56 texels of 4 bytes are 12544, and the 12-byte header makes 12556.
    const std::vector<std::uint8_t> texture = HBMWriteIconTexture(56, 56, std::vector<std::uint8_t>(56 * 56 * 4, 200));
    HBMIconTexture icon;
    std::string error;
    ASSERT_TRUE(HBMReadIconTexture(texture.data(), texture.size(), icon, error)) << error;
    EXPECT_EQ(icon.width, 56);
    // The texels point into the caller's buffer and are not a copy, so that buffer has to outlive
    // the icon.
    EXPECT_EQ(icon.texels, texture.data() + kHBMIconHeaderSize);
    EXPECT_FALSE(HBMReadIconTexture(texture.data(), texture.size() - 1, icon, error));
    EXPECT_NE(error.find("need 12556 bytes, the file has 12555"), std::string::npos) << error;

    const std::vector<std::uint8_t> bitmap = HBMWriteIconBitmap(std::vector<std::uint8_t>(56 * 56 * 3, 9));
    // A row is 56 * 3 = 168 bytes, already a multiple of 4, so it needs no padding: 168 * 56 + 54
    // bytes of headers = 9462.
    ASSERT_EQ(bitmap.size(), 9462u);
    EXPECT_EQ(bitmap[0], 'B');
    EXPECT_EQ(bitmap[10], 54) << "the pixels' offset";
    EXPECT_EQ(bitmap[54], 9);
}

// Prepares a valid three-button layout but does not create the menu, so a test can still change
// mInfo first.
class HomeMenu : public testing::Test
{
protected:
    void SetUp() override
    {
        HBMHostReset();
        mLayout = HBMWriteLayout(ThreeButtons());
        // Borrowed from mLayout, which therefore must not be resized or destroyed while the menu
        // may read it.
        mInfo.layoutBuf = mLayout.data();
        mInfo.layoutSize = static_cast<std::uint32_t>(mLayout.size());
        mInfo.region = 3;
    }
    void TearDown() override { HBMHostReset(); }

    // One frame of remote 0 with the pointer at (x, y) and `trig` pressed.
    HBMSelectBtnNum Frame(float x, float y, std::uint32_t trig)
    {
        KPADStatus pad;
        pad.dpdValid = 1;
        pad.posX = x;
        pad.posY = y;
        pad.trig = trig;
        HBMControllerData data;
        // The status is a local, linked in for the length of this one call; no other remote gets
        // one.
        data.wiiCon[0].kpad = &pad;
        return HBMCalc(&data);
    }

    std::vector<std::uint8_t> mLayout;
    HBMDataInfo mInfo;
};

TEST_F(HomeMenu, APointedButtonChosenWithAClosesTheMenuWithItsNumber)
{
    HBMCreate(&mInfo);
    EXPECT_EQ(HBMHostGetRegion(), 3);
    struct Row
    {
        // Pointer coordinates run from -1 to 1 with y downwards, while buttons have y upwards. On
        // 4:3, y = -0.44 is 0.44 * 228 = 100 units up, and x = 0.49 is 0.49 * 304 = 149 units to
        // the right.
        float x, y;
        std::uint32_t trig;
        HBMSelectBtnNum answer;
    };
    // 4:3: x across 608 units, y 456 units upwards from the bottom.
    const Row rows[] = {
        {0.0f, -0.44f, WPAD_BUTTON_A, HBM_SELECT_HOMEBTN}, // the top button, 100 units up
        {-0.49f, 0.26f, WPAD_BUTTON_A, HBM_SELECT_BTN1},
        {0.49f, 0.26f, WPAD_BUTTON_A, HBM_SELECT_BTN2},
        {0.49f, 0.26f, WPAD_BUTTON_HOME, HBM_SELECT_HOMEBTN}, // HOME goes back from anywhere
    };
    for (const Row& row : rows)
    {
        // The menu is created once, but each answer closes it, so every row opens it again.
        HBMInit();
        // Pointing alone sets the hover and gives no answer; only the press in the next frame
        // does.
        EXPECT_EQ(Frame(row.x, row.y, 0), HBM_SELECT_NULL);
        EXPECT_GE(HBMHostGetHover(), 0);
        EXPECT_EQ(Frame(row.x, row.y, row.trig), row.answer);
        // The answer can still be asked for after the frame that gave it.
        EXPECT_EQ(HBMGetSelectBtnNum(), row.answer);
    }
    HBMInit();
    // 0.9 * 304 is 273 units, past the right button's edge at 250.
    EXPECT_EQ(Frame(0.9f, 0.9f, WPAD_BUTTON_A), HBM_SELECT_NULL) << "A beside every button chooses nothing";
    EXPECT_EQ(HBMHostGetHover(), -1);
}

TEST_F(HomeMenu, AWideScreenSpreadsThePointerOverMoreUnits)
{
    HBMCreate(&mInfo);
    HBMSetAdjustFlag(true);
    HBMInit();
    // The right button spans 50 to 250 units: 0.62 of the half-width is 258
    // units on a wide screen (beside it) and 188 on 4:3 (over it).
    EXPECT_EQ(Frame(0.62f, 0.26f, 0), HBM_SELECT_NULL);
    EXPECT_EQ(HBMHostGetHover(), -1);
    // The flag takes effect at the next frame, without opening the menu again.
    HBMSetAdjustFlag(false);
    EXPECT_EQ(Frame(0.62f, 0.26f, 0), HBM_SELECT_NULL);
    EXPECT_EQ(HBMHostGetHover(), 2);
}

TEST_F(HomeMenu, ALayoutItCannotReadGoesStraightBackToTheGame)
{
    // The 12-byte header is still whole at this length, so the button count of 3 can be read and
    // the refusal can say how much was needed.
    mInfo.layoutSize = 20;
    HBMCreate(&mInfo);
    EXPECT_NE(HBMHostGetError().find("3 buttons need 60 bytes, the file has 20"), std::string::npos);
    HBMInit();
    // Nothing is pressed, yet the first frame already answers, so a game waiting for a choice is
    // not held up.
    EXPECT_EQ(Frame(0.0f, 0.0f, 0), HBM_SELECT_HOMEBTN);
}

} // namespace
