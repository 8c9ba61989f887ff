/*
 * Describes a wishes manager's record against a given wishes resource. A WishesResourceScope
 * installs a database built from that resource as the current one and puts the previous one back
 * when it ends. Within it a WishesManager reads the record, and its slots, lists, past wishes and
 * life state are printed if the stream did not fail.
 */
#include "tools/dump/records/life/WishesManagerDump.h"

#include "simulation/base/save/ReconBuffer.h"
#include "simulation/life/wishes/WishesDatabase.h"
#include "simulation/life/wishes/WishesManager.h"

namespace
{

using Simulation::WishesManager;

// An identifier may hold no node, so the pointer is tested before its event id is read.
std::string Wish(const Wishes::NodeIdentifier& id)
{
    if (!id.node)
        return "none";
    return "tree " + std::to_string(id.treeId) + " event " + std::to_string(id.node->GetEventID()) + " target " +
           std::to_string(id.GetTarget());
}

// The text ends with its own line break, so callers add none.
std::string Line(const Wishes::Bookmark& b)
{
    return Wish(b.GetIdentifier()) + " number " + std::to_string(b.GetNumber()) + " countdown " +
           std::to_string(b.GetCountdown()) + (b.IsShown() ? " shown" : "") + " since " +
           std::to_string(b.GetStartTime().GetSeconds()) + " s\n";
}

void List(std::string& text, const char* name, const std::vector<Wishes::Bookmark>& list)
{
    text += "  " + std::string(name) + ": " + std::to_string(list.size()) + "\n";
    for (const Wishes::Bookmark& b : list)
        text += "    " + Line(b);
}

} // namespace

// The previous database is remembered before the body replaces it. Scopes may be nested, provided
// they end in the reverse order of their creation.
WishesResourceScope::WishesResourceScope(const std::vector<std::uint8_t>& resource)
    : mDatabase(std::make_unique<WishesDatabase>(resource.data(), resource.size())), mPrevious(GetWishes())
{
    SetWishes(mDatabase.get());
}

WishesResourceScope::~WishesResourceScope()
{
    SetWishes(mPrevious);
}

// `reason` is written only when the result is false. The database stays installed either way.
bool WishesResourceScope::Loaded(std::string& reason) const
{
    if (mDatabase->IsLoaded())
        return true;
    reason = mDatabase->GetLoadReason().GetText();
    return false;
}

std::string DescribeWishesManagerRecord(const std::vector<unsigned char>& record, int version,
                                        const std::vector<std::uint8_t>& resource, bool* passes)
{
    // Declared before the manager, so the database is in place while the record is read and is
    // swapped back only after the manager is gone.
    WishesResourceScope scope(resource);
    std::string text =
        "wishes manager record, version " + std::to_string(version) + ", " + std::to_string(record.size()) + " bytes\n";
    if (std::string reason; !scope.Loaded(reason))
        text += "  the wishes resource is refused (" + reason + "): no wish is known\n";
    WishesManager manager;
    std::vector<unsigned char> copy(record);
    ReconBuffer stream(copy.data(), static_cast<int>(copy.size()), ReconBuffer::kRead);
    manager.DoStream(&stream, version);
    const bool read = !stream.Failed();
    if (read)
    {
        for (int s = 0; s < WishesManager::kSlotCount; ++s)
        {
            // A negative index means the slot's wish is not promised. A promised one reads "slot 2
            // promised 0: " and then its wish.
            const int promise = manager.FindActiveSlotIndex(s);
            text += "  slot " + std::to_string(s) +
                    (promise >= 0 ? " promised " + std::to_string(promise) : std::string()) + ": " +
                    (manager.GetSlot(s).IsAssigned() ? Line(manager.GetSlot(s)) : std::string("empty\n"));
        }
        List(text, "candidates", manager.GetCandidates());
        List(text, "hidden", manager.GetHiddenWishes());
        List(text, "timers", manager.GetTimerWishes());
        List(text, "conditions", manager.GetConditionWishes());
        static const char* const kStates[] = {"available", "dismissed", "fulfilled"};
        text += "  gone: " + std::to_string(manager.GetInactiveWishes().size()) + "\n";
        // The state is checked before it indexes the names: 1 prints "dismissed", while 5 prints
        // "state 5".
        for (const InactiveWish& w : manager.GetInactiveWishes())
            text += "    " + Wish(w.identifier) + " " +
                    (w.state >= 0 && w.state <= 2 ? kStates[w.state] : "state " + std::to_string(w.state)) + " at " +
                    std::to_string(w.time.GetSeconds()) + " s, dropped " + std::to_string(w.dismissCount) +
                    " times, type " + std::to_string(w.wishType) + "\n";
        const WishesManager::LifeState& life = manager.GetLifeState();
        text += "  saved at " + std::to_string(life.savedTime) + " s; lifetime wish " +
                std::to_string(life.lifetimeWish.GetEventId()) + (life.lifetimeWishCompleted ? " completed" : "") +
                "\n";
    }
    // Depends on the stream alone, so a refused resource is mentioned in the text but does not by
    // itself make `passes` false.
    const bool whole = read && stream.GetPosition() == static_cast<int>(record.size());
    if (!read)
        text += std::string("  refused: ") + stream.GetReason().GetText() + "\n";
    else if (!whole)
        text += "  " + std::to_string(record.size() - static_cast<std::size_t>(stream.GetPosition())) +
                " bytes after the record\n";
    if (passes)
        *passes = whole;
    return text;
}
