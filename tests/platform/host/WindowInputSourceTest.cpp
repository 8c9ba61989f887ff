// The window's keyboard and mouse as remote 0, without a window: what its
// thread sets between two of the game's reads, and what the reads show.
#include "platform/host/WindowInputSource.h"

#include "platform/pad/PAD.h"
#include "platform/wpad/WPAD.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

constexpr std::uint32_t kA = WPAD_BUTTON_A;
constexpr std::uint32_t kB = WPAD_BUTTON_B;

// One change the window's thread makes: a button down or up.
struct Change
{
    std::uint32_t button;
    bool down;
};

class WindowRemote : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WPADHostReset();
        PADHostReset();
        InputHostSetSource(remote);
    }
    void TearDown() override
    {
        InputHostSetSource(nullptr);
        WPADHostReset();
        PADHostReset();
    }

    // The changes before each read, and the held, newly pressed and let go
    // words each read gave.
    struct Read
    {
        std::uint32_t hold;
        std::uint32_t trig;
        std::uint32_t release;
    };
    std::vector<Read> Play(const std::vector<std::vector<Change>>& frames)
    {
        std::vector<Read> seen;
        for (const std::vector<Change>& changes : frames)
        {
            for (const Change& change : changes)
                remote->SetButton(change.button, change.down);
            KPADStatus sample;
            EXPECT_EQ(KPADRead(0, &sample, 1), 1);
            seen.push_back({sample.hold, sample.trig, sample.release});
        }
        return seen;
    }

    std::shared_ptr<WindowInputSource> remote = std::make_shared<WindowInputSource>();
};

// A key tapped between two frames reaches the game as a press on the next
// read and a release on the one after; a key let go and pressed again
// between two frames shows up and then down again; a key held across
// frames is pressed once.
TEST_F(WindowRemote, EachReadShowsOneMoreChangeOfAButtonSoThatNoTapIsLost)
{
    struct Case
    {
        const char* name;
        std::vector<std::vector<Change>> frames;
        std::vector<Read> reads;
    };
    const Case cases[] = {
        {"a tap between two reads", {{{kA, true}, {kA, false}}, {}, {}}, {{kA, kA, 0}, {0, 0, kA}, {0, 0, 0}}},
        {"held over reads", {{{kA, true}}, {}, {{kA, false}}}, {{kA, kA, 0}, {kA, 0, 0}, {0, 0, kA}}},
        {"let go and pressed again between two reads",
         {{{kA, true}}, {{kA, false}, {kA, true}}, {}, {{kA, false}}},
         {{kA, kA, 0}, {0, 0, kA}, {kA, kA, 0}, {0, 0, kA}}},
        {"two buttons tapped in the same frame, one of them still held",
         {{{kA, true}, {kB, true}, {kA, false}}, {}, {{kB, false}}},
         {{kA | kB, kA | kB, 0}, {kB, 0, kA}, {0, 0, kB}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        WPADHostReset();
        remote = std::make_shared<WindowInputSource>();
        InputHostSetSource(remote);
        const std::vector<Read> seen = Play(c.frames);
        ASSERT_EQ(seen.size(), c.reads.size());
        for (std::size_t i = 0; i < seen.size(); ++i)
        {
            EXPECT_EQ(seen[i].hold, c.reads[i].hold) << "read " << i;
            EXPECT_EQ(seen[i].trig, c.reads[i].trig) << "read " << i;
            EXPECT_EQ(seen[i].release, c.reads[i].release) << "read " << i;
        }
    }
}

// A remote the program switches off reads as gone and then absent; the
// player's next key brings it back with that key pressed, not with what was
// held before it went.
TEST_F(WindowRemote, SwitchedOffItComesBackWithTheNextKeyOnly)
{
    remote->SetButton(kA, true);
    Play({{}});
    WPADDisconnect(0);
    KPADStatus sample;
    ASSERT_EQ(KPADRead(0, &sample, 1), 1);
    EXPECT_EQ(sample.wpadErr, WPAD_ERR_NO_CONTROLLER);
    EXPECT_EQ(KPADRead(0, &sample, 1), 0);
    remote->SetButton(kA, false);
    remote->SetButton(kB, true);
    const std::vector<Read> seen = Play({{}});
    EXPECT_EQ(seen[0].hold, kB);
    EXPECT_EQ(seen[0].trig, kB);
}

} // namespace
