// The loader and the linker on the recording host: the host is asked for
// each movie, the test hands the blocks back as a host completing a load
// would, and the linker puts the ready movies into their clips.
#include "uiplayer/timeline/VurLoader.h"
#include "tests/support/uiplayer/VurClipTree.h"
#include "tools/disc/graphics/MovieAssembler.h"
#include "uiplayer/clip/VurCIH.h"
#include "uiplayer/object/VurGC.h"
#include "uiplayer/timeline/VurAnimationTarget.h"
#include "uiplayer/timeline/VurCharacterInst.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace vurloadertest
{

// A imports its button from B; both trace their first frame.
const char kA[] = R"(movie version 8 stage 640 480 frame 20
import 1 "B" "button"
frame
place 1 1 name "b"
action {
  push "A runs"
  trace
}
)";
const char kB[] = R"(movie version 8 stage 640 480 frame 20
sprite 1
frame
end
export 1 "button"
frame
action {
  push "B runs"
  trace
}
)";
// C's first frame places a clip whose init action loads B into level 1: it
// runs while C is put in its level.
const char kC[] = R"(movie version 8 stage 640 480 frame 20
sprite 1
frame
end
frame
initaction 1 {
  push "C runs"
  trace
  push "B.swf", "_level1"
  geturl2
}
place 1 1 name "s"
)";

// D places two clips, "low" under "high"; its script gives "high" a member
// of its own, as a shell's script does to the clip it loads a screen into.
const char kD[] = R"(movie version 8 stage 640 480 frame 20
sprite 1
frame
end
frame
place 2 1 name "low"
place 5 1 name "high"
action {
  pushstringgetvar "high"
  push "slotOf", "screen"
  setmember
  stop
}
)";

class Loading : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tree.run.host.logging = true;
        gVurMovieLoader = [](const char* name, const char* target) { sLinker->Load(name, target); };
        sLinker = &linker;
    }
    void TearDown() override
    {
        gVurMovieLoader = nullptr;
        sLinker = nullptr;
    }

    // Hands the named movie's blocks over as the host's completion.
    void Complete(const std::string& name, const std::string& source)
    {
        tavsdisc::AssembledMovie movie;
        std::string error;
        ASSERT_TRUE(tavsdisc::AssembleMovie(source, movie, error)) << error;
        auto file = loader.findFile(name);
        ASSERT_NE(file, nullptr) << name;
        loader.CompleteLoad(file, movie.image.data(), static_cast<std::uint32_t>(movie.image.size()),
                            movie.constants.data(), static_cast<std::uint32_t>(movie.constants.size()),
                            &hostData[name]);
    }
    int StateOf(const std::string& name) const
    {
        auto file = loader.findFile(name);
        return file ? file->state : 0;
    }
    // The host calls of one slot, by their text.
    std::vector<std::string> Calls(const std::string& slot) const
    {
        std::vector<std::string> out;
        for (const std::string& call : tree.run.host.calls)
        {
            if (call.find(slot) != std::string::npos)
                out.push_back(call.substr(call.find(slot)));
        }
        return out;
    }
    std::vector<std::string> Traces() const
    {
        std::vector<std::string> out;
        for (const std::string& line : const_cast<VurClipTree&>(tree).Traces())
            out.push_back(line);
        return out;
    }

    // The loader outlives the tree: the tree's clips still point into the
    // loader's files while they are taken down.
    VurLoader loader;
    VurClipTree tree;
    std::map<std::string, int> hostData;
    VurLinker linker{loader, tree.Target()};
    static VurLinker* sLinker;
};
VurLinker* Loading::sLinker = nullptr;

TEST(VurLoaderNames, NamesMatchAcrossLetterCaseAndSlashDirectionOnly)
{
    struct Case
    {
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {"menus/Main", "MENUS\\main", true}, {"main", "main", true}, {"main", "mains", false},
        {"m\xe9", "M\xc9", false},           {"", "", true},         {nullptr, "main", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileNameCompare(c.a, c.b), c.same) << (c.a ? c.a : "null") << " " << c.b;
    VurClipTree tree;
    VurLoader loader;
    auto first = loader.Load("menus/Main");
    EXPECT_EQ(loader.Load("MENUS\\main"), first);
    EXPECT_EQ(loader.Files().size(), 1u);
}

TEST_F(Loading, AMovieWaitsForItsImportAndBothBecomeReadyInOneUpdate)
{
    linker.Load("A", "_level0");
    linker.Update();
    EXPECT_EQ(Calls("loadAnimation"), (std::vector<std::string>{"loadAnimation \"A\""}));
    Complete("A", kA);
    EXPECT_EQ(StateOf("A"), VurFile::kStateResolved);
    // The import asks for B; A waits for it update after update.
    linker.Update();
    linker.Update();
    EXPECT_EQ(StateOf("A"), VurFile::kStateResolved);
    EXPECT_EQ(StateOf("B"), VurFile::kStateLoading);
    EXPECT_EQ(Calls("loadAnimation"), (std::vector<std::string>{"loadAnimation \"A\"", "loadAnimation \"B\""}));
    EXPECT_TRUE(Traces().empty());
    Complete("B", kB);
    linker.Update();
    EXPECT_EQ(StateOf("A"), VurFile::kStateReady);
    EXPECT_EQ(StateOf("B"), VurFile::kStateReady);
    // A is in level 0 and its first frame ran; its import is B's button.
    VurCIH* level = VurLevelHolder(tree.Target(), 0, false);
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(level->IsAnimationInst());
    EXPECT_EQ(level->GetAnimationInst()->File()->name, "A");
    EXPECT_EQ(Traces(), (std::vector<std::string>{"VurTrace: A runs"}));
    VurCIH* button = level->GetFirstChild();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetCharacterInst()->Character()->file, loader.findFile("B").get());
}

TEST_F(Loading, AnUnloadFollowedByALoadOfTheSameNameShowsTheMovieAgainWithoutTheHost)
{
    linker.Load("B", "_level0");
    linker.Update();
    Complete("B", kB);
    linker.Update();
    ASSERT_EQ(StateOf("B"), VurFile::kStateReady);
    tree.run.host.calls.clear();
    tree.Traces().clear();

    linker.Load("", "_level0");
    EXPECT_EQ(StateOf("B"), VurFile::kStateUnloading);
    linker.Load("B", "_level0");
    EXPECT_EQ(StateOf("B"), VurFile::kStateReady);
    linker.Update();
    EXPECT_TRUE(Calls("loadAnimation").empty());
    EXPECT_EQ(Traces(), (std::vector<std::string>{"VurTrace: B runs"}));
    VurCIH* level = VurLevelHolder(tree.Target(), 0, false);
    ASSERT_TRUE(level->IsAnimationInst());

    // An unload alone empties the level into a placeholder.
    linker.Load("", "_level0");
    linker.Update();
    EXPECT_TRUE(level->IsLevelInst());
    EXPECT_EQ(level->GetDepth(), 0);
    EXPECT_TRUE(linker.Pending().empty());
    // Nothing holds the file any more: it goes, and its host data goes back
    // to the host once.
    EXPECT_EQ(loader.findFile("B"), nullptr);
    EXPECT_EQ(Calls("freeAnimation").size(), 1u);
}

TEST_F(Loading, AnUnloadedLevelWhoseMovieCodeIsStillReferencedBecomesAZombieAndAnEmptyHolderTakesItsPlace)
{
    linker.Load("B", "_level1");
    linker.Update();
    Complete("B", kB);
    linker.Update();
    VurCIH* shown = VurLevelHolder(tree.Target(), 1, false);
    ASSERT_TRUE(shown && shown->IsAnimationInst());
    shown->AddRef();
    shown->IncZombieCount(); // a function of the movie is still held
    linker.Load("", "_level1");
    linker.Update();
    EXPECT_EQ(shown->GetCIHState(), VurCIH::kZombie);
    EXPECT_EQ(StateOf("B"), VurFile::kStateUnloaded);
    const auto& zombies = VurZombieVector::Zombies();
    EXPECT_NE(std::find(zombies.begin(), zombies.end(), shown), zombies.end());
    VurCIH* now = VurLevelHolder(tree.Target(), 1, false);
    ASSERT_NE(now, nullptr);
    EXPECT_NE(now, shown);
    EXPECT_EQ(now->GetDepth(), 1);
    EXPECT_EQ(now->Name(), shown->Name());
    EXPECT_FALSE(now->IsAnimationInst());
    // Once nothing holds the movie's code the zombie goes: it is a plain
    // holder again and no root, its movie is ready to be shown again without
    // the host, and the update's collection is asked for to sweep the rest.
    auto b = loader.findFile("B");
    ASSERT_NE(b, nullptr);
    gbGarbageCollectThisFrame = false;
    shown->DecZombieCount();
    EXPECT_TRUE(zombies.empty());
    EXPECT_EQ(shown->GetCIHState(), VurCIH::kLive);
    EXPECT_EQ(shown->getGCRoot(), 0u);
    EXPECT_FALSE(shown->IsAnimationInst()) << "its pointers are destroyed";
    EXPECT_EQ(b->state, VurFile::kStateReady);
    EXPECT_TRUE(gbGarbageCollectThisFrame);
    gbGarbageCollectThisFrame = false;
    shown->Release();
}

// Only zombies leave the vector, and a forced pass takes every zombie
// whatever still counts its movie's code.
TEST_F(Loading, TheZombiePassTakesOnlyZombiesAndAForcedOneTakesEveryZombie)
{
    struct Case
    {
        bool force;
        std::vector<std::string> left;
    } kCases[] = {
        {false, {"counted", "cleared"}},
        {true, {"cleared"}},
    };
    for (const Case& c : kCases)
    {
        std::map<std::string, VurCIH*> holders;
        for (const char* name : {"counted", "free", "cleared"})
        {
            VurCIH* h = VurCIH::Create(nullptr, nullptr);
            h->SetName(name);
            h->AddRef(); // the test's
            h->AddRef(); // the vector's
            h->incGCRoot();
            h->SetCIHState(VurCIH::kZombie);
            holders[name] = h;
        }
        holders["counted"]->IncZombieCount();
        holders["cleared"]->SetCIHState(VurCIH::kRemoved);
        for (const char* name : {"counted", "free", "cleared"})
            VurZombieVector::Push(holders[name]);
        VurUpdateZombieVector(c.force);
        std::vector<std::string> left;
        for (VurCIH* z : VurZombieVector::Zombies())
            left.push_back(z->Name().c_str());
        EXPECT_EQ(left, c.left) << "force " << c.force;
        EXPECT_EQ(holders["free"]->GetCIHState(), VurCIH::kLive);
        EXPECT_EQ(holders["free"]->getGCRoot(), 0u);
        EXPECT_EQ(holders["free"]->getRefCount(), 1u) << "the vector's reference went";
        EXPECT_EQ(holders["cleared"]->GetCIHState(), VurCIH::kRemoved) << "no zombie: left alone";
        // Empty the vector for the next case.
        holders["counted"]->DecZombieCount();
        VurUpdateZombieVector(true);
        for (auto& [name, h] : holders)
        {
            if (h->GetCIHState() == VurCIH::kRemoved)
                h->SetCIHState(VurCIH::kZombie);
        }
        VurUpdateZombieVector(true);
        EXPECT_TRUE(VurZombieVector::Zombies().empty());
        for (auto& [name, h] : holders)
            h->Release();
    }
    gbGarbageCollectThisFrame = false;
}

TEST_F(Loading, ANewRequestForAClipReplacesItsPendingOneAndThatFileLosesItsReference)
{
    linker.Load("A", "_level0");
    auto a = loader.findFile("A");
    const long held = a.use_count();
    linker.Load("B", "_level0");
    EXPECT_EQ(a.use_count(), held - 1);
    ASSERT_EQ(linker.Pending().size(), 1u);
    EXPECT_EQ(linker.Pending()[0].file->name, "B");
    // A file the host is still loading goes back to the host with the
    // handle its load slot answered, once, when it is cancelled.
    linker.Update();
    a.reset();
    EXPECT_TRUE(Calls("freeAnimation").empty());
    loader.CancelPreloadedAnimation("B");
    ASSERT_NE(loader.findFile("B"), nullptr); // the pending load holds it
    linker.Load("D", "_level0");
    EXPECT_EQ(loader.findFile("B"), nullptr);
    EXPECT_EQ(Calls("freeAnimation").size(), 1u);
    // A path that leads to no clip asks for nothing.
    linker.Load("C", "nowhere.at.all");
    EXPECT_EQ(loader.findFile("C"), nullptr);
}

TEST_F(Loading, AMovieWhoseFirstFrameAsksForAReadyOneHasBothInstantiatedInOneUpdate)
{
    linker.Load("B", "_level2");
    linker.Update();
    Complete("B", kB);
    linker.Update();
    linker.Load("C", "_level0");
    linker.Update();
    Complete("C", kC);
    tree.Traces().clear();
    linker.Update();
    EXPECT_EQ(Traces(), (std::vector<std::string>{"VurTrace: C runs", "VurTrace: B runs"}));
    VurCIH* one = VurLevelHolder(tree.Target(), 1, false);
    ASSERT_NE(one, nullptr);
    EXPECT_TRUE(one->IsAnimationInst());
}

TEST_F(Loading, ARefusedMovieStaysLoadingAndTheHostHearsWhyWithTheNumbers)
{
    linker.Load("A", "_level0");
    linker.Update();
    auto file = loader.findFile("A");
    const std::uint8_t junk[12] = {'F', 'W', 'S', 8, 0xff, 0xff, 0xff, 0x7f, 0, 0, 0, 0};
    loader.CompleteLoad(file, junk, sizeof(junk), junk, sizeof(junk), &hostData["A"]);
    EXPECT_EQ(file->state, VurFile::kStateLoading);
    ASSERT_FALSE(Traces().empty());
    EXPECT_NE(Traces().back().find("movie \"A\" refused: "), std::string::npos) << Traces().back();
    EXPECT_NE(Traces().back().find_first_of("0123456789"), std::string::npos) << Traces().back();
    // Without an image nothing happens at all.
    loader.CompleteLoad(file, nullptr, 0, nullptr, 0, nullptr);
    EXPECT_EQ(file->state, VurFile::kStateLoading);
}

// A movie loaded into a clip that a script has given members keeps the
// clip's depth, so that it stays over the clips placed under it.
TEST_F(Loading, AMovieLoadedIntoAClipWithMembersKeepsTheClipsDepth)
{
    linker.Load("D", "_level0");
    linker.Update();
    Complete("D", kD);
    linker.Update();
    VurCIH* root = VurLevelHolder(tree.Target(), 0, false);
    ASSERT_NE(root, nullptr);
    VurCIH* high = nullptr;
    VurCIH* low = nullptr;
    for (VurCIH* child = root->GetFirstChild(); child; child = child->Next())
        (child->Name() == "high" ? high : low) = child;
    ASSERT_NE(high, nullptr);
    ASSERT_NE(low, nullptr);
    ASSERT_NE(high->GetNativeHash(), nullptr) << "the script's member";
    ASSERT_EQ(high->GetDepth(), 5);

    linker.Load("B", "_level0.high");
    linker.Update();
    Complete("B", kB);
    linker.Update();
    ASSERT_TRUE(high->IsAnimationInst());
    EXPECT_EQ(high->GetDepth(), 5);
    EXPECT_TRUE(high->CheckIfHigher(low));
}

} // namespace vurloadertest
