// The level's wall posts: the storage owns its posts, the level updates and
// draws them like mid-lot pieces that are no buildings, and a lot world
// takes the level's masks over into the posts' rectangle.
#include "render/window/E3DWindow.h"
#include "tests/level/draw/DrawFixture.h"

using namespace leveldraw;

namespace
{

// A post that notes its updates and its end, and keeps the matrix it is given.
class Post : public Piece
{
public:
    // The counter behind gone must outlive the post, because the destructor writes through it;
    // with the default null the post's end goes uncounted.
    Post(std::vector<std::string>& log, const EBound3& box, int* gone = nullptr) : Piece("post", log, box), mGone(gone)
    {
    }
    ~Post() override
    {
        if (mGone)
            ++*mGone;
    }
    void Update() override { ++updates; }
    void GetOrient(EMat4& orient) const override { orient = matrix; }
    void SetOrient(const EMat4& orient) override { matrix = orient; }

    int updates = 0;
    EMat4 matrix;

private:
    int* mGone;
};

// A volume of 2, far from the 8000 of the huge box that the fade test sets against it.
const EBound3 kSmall{{0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 2.0f}};

// The counter follows each post's end: 1 after a replacement, 3 after Deallocate takes the two
// still held, 4 when the storage itself ends. Slot 1 is never filled, so Deallocate also has to
// pass over an empty slot.
TEST(WallPostStorage, OwnsItsPostsAndSlotsOutsideAreRefused)
{
    std::vector<std::string> log;
    int gone = 0;
    {
        WallPostStorage storage;
        EXPECT_EQ(storage.GetCount(), 0);
        EXPECT_EQ(storage.GetPost(0), nullptr);
        ASSERT_TRUE(storage.Allocate(3));
        EXPECT_EQ(storage.GetCount(), 3);
        auto* first = new Post(log, kSmall, &gone);
        EXPECT_TRUE(storage.SetPost(0, first));
        // With three slots, 3 is the first index past the end. Null is passed so that a refusal
        // leaves no post without an owner.
        EXPECT_FALSE(storage.SetPost(3, nullptr));
        EXPECT_FALSE(storage.SetPost(-1, nullptr));
        EXPECT_EQ(storage.GetPost(3), nullptr);
        // Setting the same post again keeps it; another replaces and destroys it.
        EXPECT_TRUE(storage.SetPost(0, first));
        // Had the second call destroyed the old post before storing the new one, the slot would
        // now hold a dangling pointer.
        EXPECT_EQ(gone, 0);
        EXPECT_TRUE(storage.SetPost(0, new Post(log, kSmall, &gone)));
        EXPECT_EQ(gone, 1);
        EXPECT_TRUE(storage.SetPost(2, new Post(log, kSmall, &gone)));
        storage.SetRect(1, 2, 3, 4);
        storage.Deallocate();
        EXPECT_EQ(gone, 3);
        EXPECT_EQ(storage.GetCount(), 0);
        // Or-ing the four values gives 0 only if each of them is 0, so one check covers the whole
        // rectangle set to 1, 2, 3, 4 above.
        EXPECT_EQ(storage.GetXOffset() | storage.GetYOffset() | storage.GetXSize() | storage.GetYSize(), 0);
        // The emptied storage can be filled again. This post is left in its slot on purpose, so
        // that the closing brace tests the destructor.
        ASSERT_TRUE(storage.Allocate(1));
        EXPECT_TRUE(storage.SetPost(0, new Post(log, kSmall, &gone)));
    }
    EXPECT_EQ(gone, 4) << "the storage's end destroys what it still holds";
}

TEST(WallPostCollection, DeallocateEmptiesTheSlotsAndKeepsTheArray)
{
    std::vector<std::string> log;
    int gone = 0;
    WallPostCollection posts;
    ASSERT_TRUE(posts.Allocate(2));
    posts.SetRect(5, 6, 7, 8);
    posts.SetPost(1, new Post(log, kSmall, &gone));
    // Unlike the plain storage, whose count and rectangle fall to 0, the collection destroys its
    // posts but keeps its two slots and its rectangle.
    posts.Deallocate();
    EXPECT_EQ(gone, 1);
    EXPECT_EQ(posts.GetCount(), 2);
    EXPECT_EQ(posts.GetPost(1), nullptr);
    EXPECT_EQ(posts.GetXSize(), 7);
}

class WallPosts : public testing::Test
{
protected:
    WallPosts() : mLevel(new ERLevel) { mWindow.Select(nullptr); }

    // The level's posts: one slot a post, in the order given.
    std::vector<Post*> Place(std::initializer_list<std::pair<EBound3, float>> posts)
    {
        // The pointers handed back are borrowed: the storage owns the posts, so a test may use one
        // only while its slot still holds it.
        WallPostCollection& storage = mLevel->GetWallPosts();
        EXPECT_TRUE(storage.Allocate(static_cast<std::uint16_t>(posts.size())));
        std::vector<Post*> made;
        for (const auto& [box, alpha] : posts)
        {
            made.push_back(new Post(mLog, box));
            made.back()->SetInstAlpha(alpha);
            // The post has already been pushed, so its slot is the new size less one: the first
            // goes to slot 0.
            storage.SetPost(static_cast<int>(made.size()) - 1, made.back());
        }
        return made;
    }

    FrameState mFrame;
    Scene mScene;
    E3DWindow mWindow;
    Calls mRC;
    std::vector<std::string> mLog;
    // Declared last and so destroyed first: the posts it owns were given mLog by reference, and
    // the log has to outlive them.
    LevelPtr mLevel;
};

TEST_F(WallPosts, TheLevelUpdatesEveryPostThatIsThere)
{
    std::vector<Post*> posts = Place({{kSmall, 1.0f}, {kSmall, 1.0f}});
    // Leaves a hole that the update has to step over. From here on only posts[1] may be read.
    mLevel->GetWallPosts().SetPost(0, nullptr);
    mLevel->Update();
    mLevel->Update();
    EXPECT_EQ(posts[1]->updates, 2);
}

TEST_F(WallPosts, FadeAndDrawLikeMidLotPiecesThatAreNoBuildings)
{
    PyramidFade all;
    all.SetInterestFade(PyramidFade::kInterestFadeOn);
    // Without the point test a box's place does not keep it out of the pyramid, so the rows need
    // no camera set up; only the minimum height still exempts a box.
    all.SetPointTest(false);
    all.SetAlphaMin(0.3f);
    all.SetMinFadeHeight(-100.0f);
    const float dt = 1.0f / 60.0f;
    // 20 x 20 x 20: a building's volume, yet a post is never one.
    const EBound3 kHuge{{0.0f, 0.0f, 0.0f}, {20.0f, 20.0f, 20.0f}};
    // A row's inPyramid chooses between the fade above and a default one, and visibility is the
    // answer the post gives when tested: 0 for in view, 1 for out of view, 4 for bit 2 alone.
    struct Row
    {
        const char* what;
        EBound3 box;
        bool inPyramid;
        bool frontPlane;
        int visibility;
        float alpha;
        float expected;
        bool drawn;
    };
    // At 60 frames a second, one draw moves alpha from 1 to about 0.967 at 2 dt, from 0.5 to 0.55
    // at 3 dt and from 1 to about 0.933 at 4 dt. The last box ends at height -150, under the
    // minimum of -100, so it keeps its 1.
    const Row rows[] = {
        {"in the pyramid, no front-plane fade: at its minimum at once", kSmall, true, false, 0, 1.0f, 0.3f, true},
        {"a building's volume fades all the same", kHuge, true, false, 0, 1.0f, 0.3f, true},
        {"in the pyramid with front-plane fade: the fade step", kSmall, true, true, 0, 1.0f, 1.0f - 2.0f * dt, true},
        {"outside, front-plane fade: comes back", kSmall, false, true, 0, 0.5f, 0.5f + 3.0f * dt, true},
        {"outside, no front-plane fade: keeps its alpha", kSmall, false, false, 0, 0.5f, 0.5f, true},
        {"outside at alpha 0 without front-plane fade: not drawn", kSmall, false, false, 0, 0.0f, 0.0f, false},
        {"bit 2 with front-plane fade: fades out at 4 dt", kSmall, false, true, 4, 1.0f, 1.0f - 4.0f * dt, true},
        {"out of view: untouched and not drawn", kSmall, true, false, 1, 0.7f, 0.7f, false},
        {"a box not above the pyramid's minimum height is not tested",
         {{0, 0, -200}, {1, 1, -150}},
         true,
         false,
         0,
         1.0f,
         1.0f,
         true},
    };
    for (const Row& row : rows)
    {
        // Set anew for each row, since the fade is global and would otherwise carry over from the
        // row before.
        g_pyramidFade = row.inPyramid ? all : PyramidFade();
        Post* post = Place({{row.box, row.alpha}})[0];
        post->ShouldFrontPlaneFade(row.frontPlane);
        post->SetVisibilityAnswer(row.visibility);
        // Emptied after the set-up, so that what is counted below comes from this one draw.
        mLog.clear();
        mLevel->Draw(&mRC);
        EXPECT_NEAR(post->GetInstAlpha(), row.expected, 1e-6f) << row.what;
        EXPECT_EQ(mLog.size(), row.drawn ? 1u : 0u) << row.what;
    }
}

TEST_F(WallPosts, APostStandsAtItsOwnersHeight)
{
    // The fade is global, so it is reset here to keep another test's settings out of this draw.
    g_pyramidFade = PyramidFade();
    std::vector<Post*> posts = Place({{kSmall, 1.0f}, {kSmall, 1.0f}});
    for (Post* post : posts)
        post->matrix.Id().Translate(EVec3(3.0f, 4.0f, 1.0f));
    // Only the first post gets an owner. The second starts from the same matrix and shows that the
    // height changes through the owner alone: 1 becomes 2.5 for the first, while x and y stay 3
    // and 4.
    mScene.postOwners.emplace_back(posts[0], 2.5f);
    mLevel->Draw(&mRC);
    EXPECT_FLOAT_EQ(posts[0]->matrix.m[3][0], 3.0f);
    EXPECT_FLOAT_EQ(posts[0]->matrix.m[3][1], 4.0f);
    EXPECT_FLOAT_EQ(posts[0]->matrix.m[3][2], 2.5f);
    EXPECT_FLOAT_EQ(posts[1]->matrix.m[3][2], 1.0f) << "no owner: where it was";
}

TEST_F(WallPosts, ALotWorldTakesTheMasksOverWhenAllThreeAreThere)
{
    // Each mask gets a rectangle of its own, so the numbers that arrive in the posts tell which
    // mask they came from.
    auto mask = [](unsigned char x, unsigned char y, unsigned char w, unsigned char h) {
        auto* made = new BitArray2D;
        made->Allocate(w, h);
        made->SetOffsets(x, y);
        return made;
    };
    mLevel->SetMask(0, mask(2, 3, 16, 24));
    mLevel->SetMask(1, mask(9, 9, 9, 9));
    // A refusal must change nothing: mask 0 stays with the level and the posts' rectangle stays
    // empty.
    EXPECT_FALSE(mLevel->GiveMasksToWallPosts()) << "a mask is missing";
    EXPECT_NE(mLevel->GetMask(0), nullptr);
    EXPECT_EQ(mLevel->GetWallPosts().GetXSize(), 0);

    mLevel->SetMask(2, mask(1, 1, 1, 1));
    // The rectangle comes from mask 0 (2, 3, 16, 24), not from the nines of mask 1 or the ones of
    // mask 2.
    ASSERT_TRUE(mLevel->GiveMasksToWallPosts());
    const WallPostCollection& posts = mLevel->GetWallPosts();
    EXPECT_EQ(posts.GetXOffset(), 2);
    EXPECT_EQ(posts.GetYOffset(), 3);
    EXPECT_EQ(posts.GetXSize(), 16);
    EXPECT_EQ(posts.GetYSize(), 24);
    for (int m = 0; m < 3; ++m)
        EXPECT_EQ(mLevel->GetMask(m), nullptr) << m;
}

TEST_F(WallPosts, TheLevelsEndDestroysItsPosts)
{
    int gone = 0;
    ASSERT_TRUE(mLevel->GetWallPosts().Allocate(1));
    mLevel->GetWallPosts().SetPost(0, new Post(mLog, kSmall, &gone));
    // Ended by hand while gone is still alive; left to the fixture, the level would go only after
    // the test's locals, and the post would write to a dead counter.
    mLevel.reset();
    EXPECT_EQ(gone, 1);
}

} // namespace
