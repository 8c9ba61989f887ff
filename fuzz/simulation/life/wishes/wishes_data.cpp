// The wishes resource read from any bytes, then a sequence of lookups, walks
// and bookmark saves chosen by the input's operation bytes. A resource that
// reads leads only to its own nodes, saves and reloads every bookmark to
// the same node, and written back by the tools' compiler reads alike; one
// that does not read answers none to everything.
#include "fuzz/FuzzOps.h"

#include "simulation/base/save/ReconBuffer.h"
#include "simulation/life/wishes/WishBookmark.h"
#include "simulation/life/wishes/WishesDatabase.h"
#include "tools/disc/gamedata/WishesWriter.h"

#include <cstdint>
#include <vector>

namespace
{

using fuzzops::Check;

// Copies one loaded event field by field into the form the tools' compiler takes. The wish type
// narrows to an unsigned byte and the target and number types to signed ones, so a value outside
// those ranges would not survive the trip.
tavsdisc::WishEventDesc Describe(const Wishes::Event& e)
{
    tavsdisc::WishEventDesc d;
    d.id = e.GetEventId();
    d.wishType = static_cast<std::uint8_t>(e.GetWishType());
    d.stringSet = e.GetStringSetId();
    d.targetType = static_cast<std::int8_t>(e.GetTargetType());
    d.numberType = static_cast<std::int8_t>(e.GetNumberType());
    d.icon = e.GetIconShaderId();
    d.score = e.GetScore();
    return d;
}

// Rebuilds the whole database as a description for WriteWishes. Events, lifetime wishes, trees and
// nodes are appended in index order, because the child links stored below are positions in the
// node list and would point elsewhere if a node were skipped or moved.
tavsdisc::WishesDesc Describe(const WishesDatabase& db)
{
    tavsdisc::WishesDesc desc;
    for (int i = 0; i < db.GetNumEvents(); ++i)
        desc.events.push_back(Describe(*db.GetEventByIndex(i)));
    for (int i = 0; i < db.GetNumLifetimeWish(); ++i)
        desc.lifetimeWishes.push_back(Describe(*db.GetLifetimeWishByIndex(i)));
    for (int t = 0; t < db.GetNumTrees(); ++t)
    {
        const Wishes::Tree& tree = *db.GetTreeByIndex(t);
        tavsdisc::WishTreeDesc out;
        out.id = tree.GetTreeId();
        for (short n = 0; n < tree.GetNodeCount(); ++n)
        {
            const Wishes::Node& node = *tree.GetNodeById(n);
            tavsdisc::WishNodeDesc d;
            d.eventId = node.GetEventID();
            d.defaultTarget = node.GetDefaultTarget();
            d.defaultNumber = node.GetDefaultNumber();
            // A child is stored as its distance from the root, so a child three nodes past the
            // root becomes 3. The subtraction only has meaning for nodes of this tree, which the
            // entry point checks for every branch before it calls Describe.
            for (short k = 0; k < node.GetNumBranches(); ++k)
                d.children.push_back(static_cast<std::int16_t>(tree.GetNthChildOfNode(&node, k) - tree.GetRoot()));
            out.nodes.push_back(d);
        }
        desc.trees.push_back(out);
    }
    return desc;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    // The shift binds before the comparison, so inputs up to and including 1048576 bytes go on.
    if (size > 1 << 20)
        return 0;
    const fuzzops::Input input = fuzzops::Split(bytes, size);
    WishesDatabase db(input.data.data(), input.data.size());
    // The pointer installed here is to a local, so both later returns clear it first; otherwise it
    // would dangle into the next input.
    SetWishes(&db);
    if (!db.IsLoaded())
    {
        Check(db.GetLoadReason().IsSet(), "a refused resource says why");
        Check(db.GetNumEvents() == 0 && db.GetNumTrees() == 0 && db.GetNumLifetimeWish() == 0,
              "a refused resource is empty");
        Check(db.GetTree(0) == nullptr && db.GetEvent(0) == nullptr, "a refused resource finds nothing");
        SetWishes(nullptr);
        return 0;
    }
    for (int t = 0; t < db.GetNumTrees(); ++t)
    {
        const Wishes::Tree& tree = *db.GetTreeByIndex(t);
        for (short n = 0; n < tree.GetNodeCount(); ++n)
        {
            const Wishes::Node* node = tree.GetNodeById(n);
            for (short k = 0; k < node->GetNumBranches(); ++k)
                Check(tree.Holds(tree.GetNthChildOfNode(node, k)), "a child is a node of its tree", k);
        }
    }
    fuzzops::Ops ops(input.ops);
    while (!ops.Done())
    {
        // Remainders 2 and 3 both fall to the default, which gives bookmarks half of the byte
        // values.
        switch (ops.Byte() % 4)
        {
        case 0:
        {
            // Any 16-bit id is asked for, so finding no event is an ordinary result.
            const Wishes::Event* e = db.GetEvent(ops.U16());
            if (e)
                (void)e->GetIconShaderId();
            break;
        }
        case 1:
            (void)db.GetCategoryShader(ops.Byte(), static_cast<short>(ops.U16()));
            break;
        default:
        {
            // A bookmark on a chosen node, walked one branch and saved at a
            // chosen version; it comes back on the same node.
            const Wishes::Tree* tree = db.GetTreeByIndex(db.GetNumTrees() ? ops.Byte() % db.GetNumTrees() : -1);
            // Stops before the remainder below, which would divide by zero on a tree without
            // nodes.
            if (!tree || tree->GetNodeCount() == 0)
                break;
            // One byte picks the node, so only the first 256 of a tree can start a walk; with 3
            // nodes, byte 7 gives node 1.
            const Wishes::Node* node = tree->GetNodeById(static_cast<short>(ops.Byte() % tree->GetNodeCount()));
            Wishes::Bookmark b(tree->GetTreeId(), static_cast<short>(ops.U16()), ops.U16(), ops.U16(), node, true,
                               GameTime(1000));
            b = b.IsAssigned() && b.GetNumBranches() > 0 ? b.GetNextBookmarkAlongBranch(0) : b;
            const int version = ops.Byte() % 2 ? 218 : 95;
            // The first pass has no storage and serves to measure: its final position sizes the
            // vector exactly. The second pass must use the same version, or the record could
            // differ in length from its space.
            ReconBuffer counter;
            b.DoStream(&counter, version);
            std::vector<std::uint8_t> saved(static_cast<std::size_t>(counter.GetPosition()));
            ReconBuffer out(saved.data(), static_cast<int>(saved.size()), ReconBuffer::kWrite);
            b.DoStream(&out, version);
            ReconBuffer in(saved.data(), static_cast<int>(saved.size()), ReconBuffer::kRead);
            Wishes::Bookmark back;
            back.DoStream(&in, version);
            Check(!in.Failed(), "a saved bookmark reads");
            // A node saves its stored number: it comes back when that is
            // its place and its tree's id finds this tree.
            const Wishes::Node* at = b.GetNode();
            if (at && db.GetTree(b.GetTreeId()) == tree && at->GetNodeId() == at - tree->GetRoot())
                Check(back.GetNode() == at, "a saved bookmark comes back on its node");
            if (!at)
                Check(!back.IsAssigned(), "a cleared bookmark comes back cleared");
            break;
        }
        }
    }
    const std::vector<std::uint8_t> again = tavsdisc::WriteWishes(Describe(db), 3);
    const WishesDatabase copy(again.data(), again.size());
    Check(copy.IsLoaded(), "a read resource written again reads");
    // From here only the counts of events and trees are compared, not their contents.
    Check(copy.GetNumEvents() == db.GetNumEvents(), "the same events", copy.GetNumEvents(), db.GetNumEvents());
    Check(copy.GetNumTrees() == db.GetNumTrees(), "the same trees", copy.GetNumTrees(), db.GetNumTrees());
    SetWishes(nullptr);
    return 0;
}
