// The wishes manager's record read from any bytes at a version chosen by the
// first operation byte, over a small wishes resource; then promises, drops
// and clean-ups chosen by the other operation bytes. A record that reads
// promises only assigned slots, each once, and written again reads alike.
#include "fuzz/FuzzOps.h"

#include "simulation/base/save/ReconBuffer.h"
#include "simulation/life/wishes/WishesDatabase.h"
#include "simulation/life/wishes/WishesManager.h"
#include "tools/disc/gamedata/WishesWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace
{

using fuzzops::Check;

constexpr int kVersions[] = {159, 160, 170, 179, 182, 193, 206, 208};

// The fixed resource that stands behind each record, so that only the record and the operations
// vary between inputs. It is compiled from text on the first call and kept in a static, so the
// returned reference stays valid for later calls and for the database built on it.
const std::vector<std::uint8_t>& Resource()
{
    static const std::vector<std::uint8_t> bytes = [] {
        tavsdisc::WishesDesc desc;
        std::string error;
        tavsdisc::CompileWishesText("event 10 0 4 0\nevent 20 0 0 2\nevent 95 95 0 0\nlifetime 500\n"
                                    "tree 1\nnode 10 inherit-target children=1\nnode 20 number=3\n"
                                    "tree 2\nnode 95 hidden\n",
                                    desc, error);
        return tavsdisc::WriteWishes(desc, 3);
    }();
    return bytes;
}

// Streams the manager twice at one version: first into a buffer without storage to learn the
// length, then into a vector of exactly that size. The check on the second pass catches a writer
// that needs more room than it counted.
std::vector<std::uint8_t> Save(Simulation::WishesManager& m, int version)
{
    ReconBuffer counter;
    m.DoStream(&counter, version);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(counter.GetPosition()));
    ReconBuffer out(bytes.data(), static_cast<int>(bytes.size()), ReconBuffer::kWrite);
    m.DoStream(&out, version);
    Check(!out.Failed(), "a record writes");
    return bytes;
}

// Counts the slots that some promise names and compares that with the manager's own total. If two
// promises named slot 4, the loop would count it once while the total said 2, and the check would
// fail; a promise naming a slot out of range shows up the same way.
void CheckPromises(const Simulation::WishesManager& m)
{
    int promised = 0;
    for (int s = 0; s < Simulation::WishesManager::kSlotCount; ++s)
        if (m.FindActiveSlotIndex(s) >= 0)
        {
            Check(m.GetSlot(s).IsAssigned(), "a promise names an assigned slot", s);
            ++promised;
        }
    Check(promised == m.CountPromised(), "each promise names its own slot", promised, m.CountPromised());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    if (size > 1 << 20)
        return 0;
    const fuzzops::Input input = fuzzops::Split(bytes, size);
    const std::vector<std::uint8_t>& resource = Resource();
    WishesDatabase db(resource.data(), resource.size());
    SetWishes(&db);
    fuzzops::Ops ops(input.ops);
    // The table has 8 entries, so an operation byte of 10 leaves 2 and picks version 170.
    const int version = kVersions[ops.Byte() % (sizeof kVersions / sizeof kVersions[0])];
    // The input is const, so the buffer gets a copy it can take as writable bytes.
    std::vector<std::uint8_t> data = input.data;
    ReconBuffer in(data.data(), static_cast<int>(data.size()), ReconBuffer::kRead);
    Simulation::WishesManager manager;
    manager.DoStream(&in, version);
    if (in.Failed())
    {
        Check(in.GetReason().IsSet(), "a refused record says why");
        SetWishes(nullptr);
        return 0;
    }
    CheckPromises(manager);
    // Saved at the version it was read at, since the reread below must parse the same layout.
    const std::vector<std::uint8_t> saved = Save(manager, version);
    std::vector<std::uint8_t> copy = saved;
    ReconBuffer again(copy.data(), static_cast<int>(copy.size()), ReconBuffer::kRead);
    Simulation::WishesManager back;
    back.DoStream(&again, version);
    Check(!again.Failed(), "a record written again reads");
    Check(back.CountPromised() == manager.CountPromised(), "the same promises", back.CountPromised(),
          manager.CountPromised());
    Check(back.GetInactiveWishes().size() == manager.GetInactiveWishes().size(), "the same inactive wishes");

    while (!ops.Done())
    {
        const int slot = ops.Byte() % Simulation::WishesManager::kSlotCount;
        // The slot may be unassigned, and its identifier is passed on all the same; CheckPromises
        // after the operation then fails if such a slot became promised.
        const Wishes::NodeIdentifier id = manager.GetSlot(slot).GetIdentifier();
        switch (ops.Byte() % 3)
        {
        case 0:
            manager.Add2ActiveBookmark(id);
            break;
        case 1:
            manager.DeleteFromActiveBookmark(id);
            break;
        default:
            // The slot chosen above plays no part here. The cast makes upper values negative, so
            // 0xFFFF asks for neighbor -1.
            manager.CleanUpWishesReferencingNeighbor(static_cast<short>(ops.U16()));
            break;
        }
        CheckPromises(manager);
        Check(manager.CountPromised() <= Simulation::WishesManager::kPromiseCount, "four promises at most");
    }
    SetWishes(nullptr);
    return 0;
}
