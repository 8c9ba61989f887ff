// The demo town's wish source compiles, loads, and holds what the demo
// asks of it.
#include "engine/resource/EResourceManager.h"
#include "simulation/life/wishes/WishBookmark.h"
#include "simulation/life/wishes/WishesDatabase.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "tests/simulation/life/WishesFixture.h"
#include "tests/support/CheckedTables.h"
#include "tools/disc/gamedata/ObjectDbCompiler.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace
{

std::string ContentText(const char* file)
{
    std::ifstream in(std::string(TAVS_CONTENT_DIR) + "/" + file);
    EXPECT_TRUE(in.good()) << file;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string DemoSource()
{
    return ContentText("binaries/WANTDATA_GC_WFN.wishes");
}

TEST(DemoWishes, HoldTheEventsTheDemosTreesSendAndItsTrees)
{
    const auto bytes = wishtest::Bytes(3, DemoSource());
    const WishesDatabase db(bytes.data(), bytes.size());
    ASSERT_TRUE(db.IsLoaded()) << db.GetLoadReason().GetText();
    // The fridge's snack tree sends event 1, which carries neither a target
    // nor a number.
    ASSERT_NE(db.GetEvent(1), nullptr);
    EXPECT_EQ(db.GetEvent(1)->GetTargetType(), 0);
    EXPECT_EQ(db.GetEvent(1)->GetNumberType(), 0);

    // Meet someone, then become best friends with that tav (the events the
    // relationships send when two meet in a conversation and when they
    // become best friends); a career, then a promotion; a
    // first skill level, then a further one (the events the skills send);
    // hungry, then a snack.
    const struct
    {
        unsigned short tree;
        unsigned short root;
        unsigned short next;
    } trees[] = {{1, 36495, 53691}, {2, 50318, 63116}, {3, 23847, 45135}, {4, 2095, 1}};
    for (const auto& t : trees)
    {
        const Wishes::Tree* tree = db.GetTree(t.tree);
        ASSERT_NE(tree, nullptr) << t.tree;
        EXPECT_EQ(tree->GetRoot()->GetEventID(), t.root) << t.tree;
        const Wishes::Node* next = tree->GetNthChildOfNode(tree->GetRoot(), 0);
        ASSERT_NE(next, nullptr) << t.tree;
        EXPECT_EQ(next->GetEventID(), t.next) << t.tree;
        for (short n = 0; n < tree->GetNodeCount(); ++n)
            EXPECT_NE(tree->GetNodeById(n)->GetEvent(), nullptr) << "tree " << t.tree << " node " << n;
    }
    EXPECT_EQ(db.GetEvent(2095)->GetWishType(), 95u);
    // A snack at any time: the demo's tavs eat before they are hungry.
    ASSERT_NE(db.GetTree(5), nullptr);
    EXPECT_EQ(db.GetTree(5)->GetRoot()->GetEventID(), 1);
    EXPECT_FALSE(db.GetTree(5)->GetRoot()->IsHidden());
    EXPECT_TRUE(db.GetTree(1)->GetNodeById(1)->InheritsTarget()) << "the friend is the tav met";
    EXPECT_EQ(db.GetNumLifetimeWish(), 2);
    EXPECT_EQ(db.GetCategoryShader(2, 18), EResourceManager::CalcId("wf_career_business", true));
    EXPECT_EQ(db.GetCategoryShader(3, 3), EResourceManager::CalcId("WF_INVALID", true));
}

// Every sentence the demo's trees show, full and short and for a tav of
// either sex, is in the wishes object and uses only tokens the texts know;
// every lifetime wish has its name and descriptions.
TEST(DemoWishes, SentencesOfTheWishesObject)
{
    CheckedTables objects(ContentText("quickdatas/TAVSOBJECTS.json"));
    CheckedTables createATav(ContentText("quickdatas/CREATEATAV.json"));
    tavsdisc::Bytes image;
    std::string error;
    ASSERT_TRUE(tavsdisc::CompileObjectDatabase(ContentText("binaries/allobjects.odf.json"), image, error)) << error;
    ObjectFolder folder;
    ObjectFolder::DatabaseSources sources;
    sources.objects = &objects.Tables();
    sources.createATav = &createATav.Tables();
    sources.image = image.data();
    sources.size = static_cast<unsigned int>(image.size());
    folder.Init("./", true, sources);
    SetObjectFolder(&folder);
    wishtest::InstalledWishes data{wishtest::Bytes(3, DemoSource())};

    const auto plain = [](const BString2& text) {
        std::string out;
        for (const unsigned short* c = text.c_str(); c && *c; ++c)
            out.push_back(static_cast<char>(*c));
        return out;
    };
    for (int t = 0; t < data.Get().GetNumTrees(); ++t)
    {
        const Wishes::Tree* tree = data.Get().GetTreeByIndex(t);
        for (short n = 0; tree && n < tree->GetNodeCount(); ++n)
        {
            const Wishes::Node* node = tree->GetNodeById(n);
            const Wishes::Event* event = node->GetEvent();
            if (node->IsHidden() || event->GetStringSetId() == 0)
                continue;
            const int variants = event->GetTargetType() == Wishes::kTargetTav ? 6 : 2;
            for (int v = 1; v <= variants; ++v)
            {
                const std::string raw = plain(Wishes::GetEventText(event, v));
                EXPECT_FALSE(raw.empty() || raw[0] == '<' || raw.rfind("ERROR", 0) == 0)
                    << "event " << node->GetEventID() << " variant " << v << ": " << raw;
                const Wishes::Bookmark wish(tree->GetTreeId(), 0, 1, 0, node, false, GameTime());
                BString2 out;
                const std::string text =
                    plain(wish.ComposeText(Wishes::GetEventText(event, v).c_str(), out, nullptr, true));
                EXPECT_EQ(text.find('$'), std::string::npos) << "event " << node->GetEventID() << ": " << text;
            }
        }
    }
    for (int i = 0; i < data.Get().GetNumLifetimeWish(); ++i)
    {
        const Wishes::LifetimeWish wish(data.Get().GetLifetimeWishByIndex(i));
        EXPECT_NE(plain(wish.GetName()), "Invalid wish string") << i;
        EXPECT_NE(plain(wish.GetDescription(false)), "Invalid wish string") << i;
    }
    SetObjectFolder(nullptr);
}

} // namespace
