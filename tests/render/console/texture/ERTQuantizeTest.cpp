// The palette builders: few colours come back as themselves, many are
// reduced to the maximum, nearest-colour answers are memoised, and alpha
// tells pixels apart only in the 4-D form.
#include "render/console/texture/ERTQuantize.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <type_traits>
#include <unistd.h>
#include <vector>

namespace
{

using Pixel = std::vector<unsigned char>;

template <typename Q>
std::unique_ptr<Q> Make(unsigned int maxColours, unsigned int memory = 64 * 1024, bool yuv = true)
{
    auto q = std::make_unique<Q>();
    EXPECT_TRUE(q->Init(maxColours, memory, nullptr, nullptr, yuv));
    return q;
}

void ExpectNear(const unsigned char* got, const Pixel& want, int components)
{
    for (int k = 0; k < components; ++k)
        EXPECT_LE(std::abs(got[k] - want[static_cast<std::size_t>(k)]), 1) << "component " << k;
}

template <typename Q>
class Quantizers : public testing::Test
{
protected:
    static constexpr int kComponents = std::is_same_v<Q, ERTQuantize4D> ? 4 : 3;
};

using Forms = testing::Types<ERTQuantize, ERTQuantize4D>;
TYPED_TEST_SUITE(Quantizers, Forms);

TYPED_TEST(Quantizers, ThreeColoursComeBackAsTheThreeEntries)
{
    for (bool yuv : {true, false})
    {
        SCOPED_TRACE(yuv ? "yuv" : "rgb");
        auto q = Make<TypeParam>(256, 64 * 1024, yuv);
        const std::vector<Pixel> colours = {{200, 30, 40, 255}, {20, 180, 60, 128}, {90, 90, 220, 0}};
        for (int n = 0; n < 50; ++n)
            for (const Pixel& c : colours)
                q->AddPixel(c.data());
        q->Compute();
        ASSERT_EQ(q->GetPaletteSize(), 3);
        for (const Pixel& c : colours)
        {
            int index = q->GetClosestColor(c.data());
            ASSERT_GE(index, 0);
            ASSERT_LT(index, 3);
            unsigned char entry[4] = {};
            q->GetPaletteEntry(index, entry);
            ExpectNear(entry, c, TestFixture::kComponents);
        }
    }
}

TYPED_TEST(Quantizers, ManyColoursAreReducedToTheMaximumAndEveryPixelMapsIntoThePalette)
{
    auto q = Make<TypeParam>(255);
    std::vector<Pixel> colours;
    for (int i = 0; i < 300; ++i)
        colours.push_back({static_cast<unsigned char>(i * 37), static_cast<unsigned char>(i * 11 + i / 7),
                           static_cast<unsigned char>(i * 3), static_cast<unsigned char>(255 - i % 200)});
    for (const Pixel& c : colours)
        q->AddPixel(c.data());
    q->Compute();
    int size = q->GetPaletteSize();
    EXPECT_GT(size, 0);
    EXPECT_LE(size, 255);
    for (const Pixel& c : colours)
    {
        int index = q->GetClosestColor(c.data());
        EXPECT_GE(index, 0);
        EXPECT_LT(index, size);
    }
}

TYPED_TEST(Quantizers, AColourAddedEarlierFindsItsEntryAndTheSecondAnswerComesFromTheCache)
{
    auto q = Make<TypeParam>(256);
    // More than 16 colours, so that the answer comes from the tree walk.
    std::vector<Pixel> colours;
    for (int i = 0; i < 40; ++i)
        colours.push_back({static_cast<unsigned char>(i * 6), static_cast<unsigned char>(250 - i * 5),
                           static_cast<unsigned char>(i * i % 251), 255});
    for (const Pixel& c : colours)
        q->AddPixel(c.data());
    q->Compute();
    ASSERT_EQ(q->GetPaletteSize(), 40);
    const Pixel& probe = colours[17];
    EXPECT_FALSE(q->IsCached(probe.data()));
    int first = q->GetClosestColor(probe.data());
    unsigned char entry[4] = {};
    q->GetPaletteEntry(first, entry);
    ExpectNear(entry, probe, TestFixture::kComponents);
    EXPECT_TRUE(q->IsCached(probe.data()));
    EXPECT_EQ(q->GetClosestColor(probe.data()), first);
}

TYPED_TEST(Quantizers, RefusesNoColoursAndAPoolWithoutRoomForATree)
{
    TypeParam q;
    EXPECT_FALSE(q.Init(0, 64 * 1024, nullptr, nullptr, true));
    EXPECT_FALSE(q.Init(256, 100, nullptr, nullptr, true));
    // Queries before a successful Compute answer nothing and do not walk.
    unsigned char pixel[4] = {1, 2, 3, 4};
    EXPECT_EQ(q.GetPaletteSize(), 0);
    EXPECT_EQ(q.GetClosestColor(pixel), 0);
    EXPECT_TRUE(q.Init(400, 64 * 1024, nullptr, nullptr, true));
    EXPECT_EQ(q.GetFullPaletteSize(), 256);
}

TYPED_TEST(Quantizers, ASmallPoolPrunesWholeLevelsAndStillBuildsAPalette)
{
    // Room for a few dozen nodes: the tree must coarsen as colours arrive.
    auto q = Make<TypeParam>(255, 60 * 80);
    int startDepth = q->GetDepth();
    for (int i = 0; i < 4000; ++i)
    {
        unsigned char pixel[4] = {static_cast<unsigned char>(i * 13), static_cast<unsigned char>(i * 7),
                                  static_cast<unsigned char>(i * 29), static_cast<unsigned char>(i)};
        q->AddPixel(pixel);
    }
    q->Compute();
    EXPECT_LT(q->GetDepth(), startDepth);
    EXPECT_LT(q->GetNodesInUse(), q->GetNodeCount());
    EXPECT_GT(q->GetPaletteSize(), 0);
    EXPECT_LE(q->GetPaletteSize(), 255);
}

// Quantizes a few dozen colours in a pool of the given node count; the
// process's exit code says how it ended (0: coarsened to one level with a
// palette).
template <typename Q, typename Node>
[[noreturn]] void QuantizeInAPoolOf(unsigned int nodes)
{
    alarm(10);
    Q q;
    const unsigned int memory = (nodes + 1) * static_cast<unsigned int>(sizeof(Node));
    if (!q.Init(16, memory, nullptr, nullptr, true) || q.GetNodeCount() != static_cast<int>(nodes))
        _exit(2);
    for (int i = 0; i < 64; ++i)
    {
        unsigned char pixel[4] = {static_cast<unsigned char>(i * 37), static_cast<unsigned char>(i * 91),
                                  static_cast<unsigned char>(i * 53), static_cast<unsigned char>(i * 5)};
        q.AddPixel(pixel);
    }
    q.Compute();
    _exit(q.GetDepth() == 1 && q.GetPaletteSize() > 0 ? 0 : 3);
}

TYPED_TEST(Quantizers, APoolOfAFewNodesCoarsensToOneLevelAndStops)
{
    // A pool of at most eleven nodes is "running low" from its first node
    // on: the coarsening must stop at the root's children, or it never
    // ends. The child's alarm turns such a hang into a failure.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    using Node = std::conditional_t<std::is_same_v<TypeParam, ERTQuantize4D>, ERTQ4Node, ERTQNode>;
    for (unsigned int nodes : {3u, 7u, 11u})
        EXPECT_EXIT((QuantizeInAPoolOf<TypeParam, Node>(nodes)), testing::ExitedWithCode(0), "") << nodes << " nodes";
}

TEST(Quantizer, AlphaMakesTwoKeysOnlyInTheFourComponentForm)
{
    const unsigned char opaque[4] = {10, 20, 30, 255};
    const unsigned char clear[4] = {10, 20, 30, 0};
    EXPECT_NE(ERTQuantize4D::Key(opaque), ERTQuantize4D::Key(clear));
    EXPECT_EQ(ERTQuantize::Key(opaque), ERTQuantize::Key(clear));

    auto four = Make<ERTQuantize4D>(256);
    auto three = Make<ERTQuantize>(256);
    for (auto* q : {static_cast<IRTQuantize*>(four.get()), static_cast<IRTQuantize*>(three.get())})
    {
        q->AddPixel(opaque);
        q->AddPixel(clear);
        q->Compute();
    }
    EXPECT_EQ(four->GetPaletteSize(), 2);
    EXPECT_EQ(three->GetPaletteSize(), 1);
    EXPECT_NE(four->GetClosestColor(opaque), four->GetClosestColor(clear));
}

} // namespace
